// Identification of simulated instruments: the line family's "MWH" lines, the framed family's
// "SWH" frame with and without the hardware query, and auto-identification.
#include "LinkRig.h"

using dv::InstrumentData;
using dv::LinkFamily;
using dv::LinkStatus;

class TestIdentification : public QObject
{
    Q_OBJECT
private slots:
    void lineIdentificationFillsTheFields()
    {
        // The rig is built around the example instrument; each slot builds its own, so no
        // simulator or session state carries over between slots.
        dvtest::LinkRig rig(dvtest::example("NV310"));
        QCOMPARE(rig.session.connectInstrument(LinkFamily::A), LinkStatus::Ok);
        // RawIdent is filled before identifying so the last check can show that the line path
        // leaves this field as it was.
        rig.session.instrument()[InstrumentData::RawIdent] = QStringLiteral("kept");
        // Line identification needs the family A handshake to have succeeded first; it reads the
        // identification lines on the open link.
        QCOMPARE(rig.session.identifyByLines(), LinkStatus::Ok);
        const InstrumentData &d = rig.session.instrument();
        QCOMPARE(d[InstrumentData::InstrCode], QStringLiteral("86"));
        QCOMPARE(d[InstrumentData::ModelName], QStringLiteral("NV 310"));
        QCOMPARE(d[InstrumentData::FirmwareVersion], QStringLiteral("1.08"));
        QCOMPARE(d[InstrumentData::HardwareVersion], QStringLiteral("2.0-D2"));
        QCOMPARE(d[InstrumentData::IdentLine6], QStringLiteral("1"));
        QCOMPARE(d[InstrumentData::SerialNumber], QStringLiteral("23100417"));
        // The firm data come as several lines and are expected joined with newline characters.
        QCOMPARE(d[InstrumentData::FirmData], QStringLiteral("DORVANE Messtechnik\nAm Hang 3\nMusterstadt"));
        QCOMPARE(d[InstrumentData::CalibrationDate], QStringLiteral("14.03.2026"));
        QCOMPARE(d[InstrumentData::IdentLine12], QStringLiteral("3"));
        QCOMPARE(d[InstrumentData::FirmwareVariant], QStringLiteral("DORVANE"));
        QCOMPARE(d[InstrumentData::RawIdent], QStringLiteral("kept"));
        rig.session.closeLink(LinkFamily::A);
    }

    void lineIdentificationWithoutAcknowledgeFails()
    {
        // The instrument hangs up after its identification lines, before "SER".
        dvsim::SimFaults faults;
        dvsim::SimInstrument ins = dvtest::example("KT1440");
        dvtest::LinkRig rig(ins, faults);
        QCOMPARE(rig.session.connectInstrument(LinkFamily::A), LinkStatus::Ok);
        // The handshake has already returned Ok here, so only the identification step meets the
        // silence.
        rig.host()->stop(); // the instrument stops answering
        QCOMPARE(rig.session.identifyByLines(), LinkStatus::Timeout);
        // A timed-out identification fills no fields: the model name stays empty.
        QVERIFY(rig.session.instrument()[InstrumentData::ModelName].isEmpty());
    }

    void framedIdentificationAndHardwareQuery_data()
    {
        // Rows give the firmware the simulator reports, whether it answers the hardware query, how
        // many "MHW" commands are expected and the expected hardware version. Only the "4.1-D2"
        // rows send the query: answered once gives "HW 3.1", and unanswered it is sent twice and
        // the field stays empty.
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<bool>("answersQuery");
        QTest::addColumn<int>("queries");
        QTest::addColumn<QString>("hardware");
        QTest::newRow("4.1 asks, answered") << "4.1-D2" << true << 1 << "HW 3.1";
        QTest::newRow("4.1 asks, older firmware silent") << "4.1-D2" << false << 2 << "";
        QTest::newRow("1.05 does not ask") << "1.05" << true << 0 << "";
        QTest::newRow("unreadable version does not ask") << "V.x" << true << 0 << "";
    }
    void framedIdentificationAndHardwareQuery()
    {
        QFETCH(QString, firmware);
        QFETCH(bool, answersQuery);
        QFETCH(int, queries);
        QFETCH(QString, hardware);
        dvsim::SimInstrument ins = dvtest::example("NV300B");
        // The firmware string is written into the simulated identity, so the session decides on
        // the query from the version it reads back.
        ins.ident[QStringLiteral("Firmware")] = firmware;
        ins.hardwareQuery = answersQuery;
        dvtest::LinkRig rig(ins);
        rig.observer.checkedKey = QStringLiteral("NV300B");
        QCOMPARE(rig.session.connectInstrument(LinkFamily::B), LinkStatus::Ok);
        // The argument true allows the hardware query; the other framed calls pass false.
        QCOMPARE(rig.session.identifyFramed(true), LinkStatus::Ok);
        const InstrumentData &d = rig.session.instrument();
        QCOMPARE(d[InstrumentData::InstrCode], QStringLiteral("70"));
        QCOMPARE(d[InstrumentData::InstrName], QStringLiteral("Installation tester"));
        QCOMPARE(d[InstrumentData::ModelName], QStringLiteral("DORVANE NV 300 B"));
        QCOMPARE(d[InstrumentData::FirmwareVersion], firmware);
        QCOMPARE(d[InstrumentData::SerialNumber], QStringLiteral("19007734"));
        QCOMPARE(d[InstrumentData::IdentLine6], QStringLiteral("1"));
        QCOMPARE(d[InstrumentData::HardwareVersion], hardware);
        // The raw identification begins with the character whose code is 70, the same number as
        // the instrument code.
        QVERIFY(d[InstrumentData::RawIdent].startsWith(QChar(70)));
        // The exact count tells the rows apart: 0 when the firmware does not ask, 1 when answered,
        // 2 when the instrument stays silent.
        QCOMPARE(rig.host()->commands().count(QStringLiteral("MHW")), queries);
        // An unanswered hardware query still shows no message; the hardware version is simply left
        // empty.
        QVERIFY(rig.observer.messages.isEmpty());
        rig.session.closeLink(LinkFamily::B);
    }

    void garbledFrameIsRequestedAgain()
    {
        dvsim::SimFaults faults;
        // With one garbled reply the first "MWH" gets a damaged frame and the second a good one,
        // so exactly two "MWH" are counted.
        faults.garbleReplies = 1; // the first identification frame arrives damaged
        dvtest::LinkRig rig(dvtest::example("KT1610"), faults);
        // The line is opened directly, so no handshake comes before the framed request.
        QVERIFY(rig.line.open());
        QCOMPARE(rig.session.identifyFramed(false), LinkStatus::Ok);
        QCOMPARE(rig.host()->commands().count(QStringLiteral("MWH")), 2);
        QCOMPARE(rig.session.instrument()[InstrumentData::ModelName], QStringLiteral("KT 1610"));
        QCOMPARE(rig.session.instrument()[InstrumentData::FirmwareVariant], QStringLiteral("EU"));
        QVERIFY(rig.observer.messages.isEmpty());
    }

    void framedAnswerThatStaysGarbledIsReported()
    {
        dvsim::SimFaults faults;
        // The reply count is far more than the window allows, so every answer is damaged until the
        // session gives up.
        faults.garbleReplies = 1000;
        dvsim::SimInstrument ins = dvtest::example("KT1610");
        dvtest::LinkRig rig(ins, faults);
        QVERIFY(rig.line.open());
        int length = 0;
        QCOMPARE(rig.session.framedRequest("MWH", "SWH", LinkFamily::B, length), LinkStatus::ProtocolError);
        QCOMPARE(rig.observer.messages.size(), 1);
        // Exactly one message is shown, and it ends with the frame error number "#2C".
        QCOMPARE(rig.observer.messages.first().text, QStringLiteral("msgCommunFail_35   Error #2C"));
        // Asked again once a tick (0.864 s) within the 2.592 s window, not as fast as the damaged
        // answers come back.
        const int asked = rig.host()->commands().count(QStringLiteral("MWH"));
        // 2.592 s is three ticks of 0.864 s, so about three asks; 2 to 4 leaves room for timer
        // jitter.
        QVERIFY2(asked >= 2 && asked <= 4, qPrintable(QString::number(asked)));
    }

    void autoIdentification_data()
    {
        // "reported" overrides the model the simulator announces, "key" is the expected model key
        // (empty for an unknown model), "variant" is the expected protocol variant (-1 for none)
        // and "end" is the last command the simulator must log.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("reported");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("end");
        QTest::newRow("line, newer") << "NV310" << "" << "NV310" << 3 << "MEX";
        QTest::newRow("line, older") << "KT1440" << "" << "KT1440" << 2 << "MEX";
        QTest::newRow("line, slow lines") << "KT1470" << "" << "KT1470" << 3 << "MEX";
        QTest::newRow("framed") << "NV300B" << "" << "NV300B" << 1 << "MEX";
        QTest::newRow("framed, older firmware") << "KT1610" << "" << "KT1610" << 1 << "MEX";
        // The reported "D 4471" is expected to come back as the key "D4471", without the blank.
        QTest::newRow("auto-identification only") << "NV310" << "D 4471" << "D4471" << 3 << "MEX";
        QTest::newRow("unknown model") << "NV310" << "XY 999" << "" << -1 << "MEX";
    }
    void autoIdentification()
    {
        QFETCH(QString, model);
        QFETCH(QString, reported);
        QFETCH(QString, key);
        QFETCH(int, variant);
        QFETCH(QString, end);
        dvsim::SimInstrument ins = dvtest::example(model.toLatin1().constData());
        if (!reported.isEmpty())
            ins.ident[QStringLiteral("Model")] = reported;
        ins.busyIntervalMs = 100; // within the shortened line limit
        dvtest::LinkRig rig(ins);
        // The key starts non-empty so the test shows that currentModelKey overwrites it, with an
        // empty string for the unknown model.
        QString found = QStringLiteral("stale");
        QCOMPARE(rig.session.currentModelKey(found), LinkStatus::Ok);
        QCOMPARE(found, key);
        // Auto-identification closes the line itself before returning.
        QVERIFY(!rig.line.isOpen());
        // QTRY_COMPARE polls, because the simulator may log the closing command slightly after the
        // session returns.
        QTRY_COMPARE(rig.host()->commands().last(), end);
        // For an unknown model and for the auto-identification-only model nothing is passed to the
        // observer's model check; every other row must check exactly one model, with its variant.
        if (variant < 0 || key == QLatin1String("D4471")) {
            QVERIFY(rig.observer.checkedModels.isEmpty());
        } else {
            QCOMPARE(rig.observer.checkedModels.size(), 1);
            QCOMPARE(rig.observer.checkedModels.first().first, key);
            QCOMPARE(rig.observer.checkedModels.first().second, variant);
        }
        // Only rows with a positive variant compare the session's protocol variant.
        if (variant > 0)
            QCOMPARE(int(rig.session.protocolVariant()), variant);
        QVERIFY(rig.observer.messages.isEmpty());
    }

    void checkedModelNeedsNoIdentification()
    {
        dvtest::LinkRig rig(dvtest::example("NV310"));
        // The checked key names a different model from the simulated NV310 on purpose: the key is
        // returned as it is, and no command is sent.
        rig.observer.checkedKey = QStringLiteral("KT1440");
        QString key;
        QCOMPARE(rig.session.currentModelKey(key), LinkStatus::Ok);
        QCOMPARE(key, QStringLiteral("KT1440"));
        QVERIFY(rig.host()->commands().isEmpty());
    }

    void autoIdentificationOfInstrumentThatHangsUpFails()
    {
        dvsim::SimFaults faults;
        faults.disconnectAfter = 30; // acknowledges, then dies during the identification lines
        dvtest::LinkRig rig(dvtest::example("NV310"), faults);
        QString key;
        // The handshake is acknowledged, so the failure comes inside auto-identification and is
        // reported as a lost port, not as a timeout.
        QCOMPARE(rig.session.autoIdentify(key), LinkStatus::PortLost);
        QVERIFY(key.isEmpty());
        QVERIFY(!rig.line.isOpen());
        // A line that vanished says so, as on every other path.
        QCOMPARE(rig.observer.messageKeys(), QStringList{"msgPortLost_35"});
    }

    void autoIdentificationOfSilentInstrumentFails()
    {
        dvsim::SimFaults faults;
        faults.silent = true;
        // The third argument 0.1 scales the link's time limits, so the silent windows run out
        // quickly.
        dvtest::LinkRig rig(dvtest::example("NV310"), faults, 0.1);
        QString key;
        QCOMPARE(rig.session.autoIdentify(key), LinkStatus::Timeout);
        QVERIFY(key.isEmpty());
        QVERIFY(!rig.line.isOpen());
        // A silent instrument gives only the connect error message, and the line is left closed.
        QCOMPARE(rig.observer.messageKeys(), QStringList{"msgConnectError_35"});
    }
};

// The test runs with a core application and no GUI.
QTEST_GUILESS_MAIN(TestIdentification)
#include "tst_identification.moc"
