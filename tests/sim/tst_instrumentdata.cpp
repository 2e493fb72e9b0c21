// The instrument data end to end: Receive and Send of each link family against the simulated
// instrument over the real serial line.
#include "LinkRig.h"
#include "core/link/InstrumentDataTransfer.h"

#include <QRegularExpression>

using dv::InstrumentData;
using dv::InstrumentDataToSend;
using dv::LinkStatus;

// Each slot runs Receive or Send against its own simulated instrument over the serial line that
// the rig opens.
class TestInstrumentData : public QObject
{
    Q_OBJECT
private slots:
    void receiveEachFamily_data()
    {
        // Rows cover the three link families, with the expected instrument name, serial number and
        // firm data; only the line family's firm data span several lines.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("firm");
        QTest::newRow("line family") << "NV310" << "Installation tester" << "23100417"
                                     << "DORVANE Messtechnik\nAm Hang 3\nMusterstadt";
        QTest::newRow("framed family") << "NV300B" << "Installation tester" << "19007734" << "DORVANE Messtechnik";
        QTest::newRow("single characters") << "WF3300" << "WF 3300" << "3300123" << "Service center";
    }
    void receiveEachFamily()
    {
        QFETCH(QString, model);
        QFETCH(QString, name);
        QFETCH(QString, serial);
        QFETCH(QString, firm);
        // The 362-byte block at 9600 baud needs the real block allowance.
        const double timeScale = model == QLatin1String("WF3300") ? 1.0 : 0.25;
        // The other models run at a quarter of the time limits to keep the test short.
        dvtest::LinkRig rig(dvtest::example(model.toLatin1().constData()), dvsim::SimFaults(), timeScale);
        // With a checked key the receive uses that model instead of identifying it, and returns it
        // as the key.
        rig.observer.checkedKey = model;
        // Stale user data must be replaced by the received block.
        rig.session.instrument()[InstrumentData::UserData] = QStringLiteral("stale");
        QString key;
        QCOMPARE(dv::receiveInstrumentData(rig.session, key), LinkStatus::Ok);
        QCOMPARE(key, model);
        const InstrumentData &d = rig.session.instrument();
        QCOMPARE(d[InstrumentData::InstrName], name);
        QCOMPARE(d[InstrumentData::SerialNumber], serial);
        QCOMPARE(d[InstrumentData::FirmData], firm);
        QVERIFY(d[InstrumentData::UserData] != QStringLiteral("stale"));
        QVERIFY(rig.observer.messages.isEmpty());
        // Receive closes the line itself when it is done.
        QVERIFY(!rig.line.isOpen());
    }

    void receiveWithAutoFind()
    {
        // No checked key is set, so receive has to identify the instrument on its own before
        // reading the data.
        dvtest::LinkRig rig(dvtest::example("NV310"));
        QString key;
        QCOMPARE(dv::receiveInstrumentData(rig.session, key), LinkStatus::Ok);
        QCOMPARE(key, QStringLiteral("NV310"));
        QCOMPARE(rig.session.instrument()[InstrumentData::ModelName], QStringLiteral("NV 310"));
    }

    void sendSetsTheClockAndUserData()
    {
        dvtest::LinkRig rig(dvtest::example("NV310"));
        rig.observer.checkedKey = QStringLiteral("NV310");
        const QDateTime when(QDate(2031, 2, 3), QTime(4, 5, 6));
        InstrumentDataToSend data;
        data.clock = when;
        // The simulator stores the line break as "_", and it is restored when read back.
        data.userData = QStringLiteral("ab\ncd");
        data.firmData = QString();
        // An empty memo together with the default flag is what makes the maker's name be sent.
        data.firmDataDefault = true;
        QCOMPARE(dv::sendInstrumentData(rig.session, data), LinkStatus::Ok);
        QVERIFY(rig.observer.messages.isEmpty());
        // Five seconds of tolerance cover the time the transfer takes.
        QVERIFY(qAbs(rig.host()->clock().secsTo(when)) < 5);
        const dvsim::SimInstrument ins = rig.host()->instrument();
        QCOMPARE(ins.value("UserData"), QStringLiteral("ab_cd"));
        // An empty firm data memo is sent as the maker's name.
        QCOMPARE(ins.value("FirmData"), QStringLiteral("DORVANE"));
        // Read back, the user data have their line break again.
        QString key;
        QCOMPARE(dv::receiveInstrumentData(rig.session, key), LinkStatus::Ok);
        QCOMPARE(rig.session.instrument()[InstrumentData::UserData], QStringLiteral("ab\ncd"));
    }

    void serviceModesWriteSerialAndCalibrationDate()
    {
        dvtest::LinkRig rig(dvtest::example("NV310"));
        rig.observer.checkedKey = QStringLiteral("NV310");
        InstrumentDataToSend data;
        data.serialNumber = QStringLiteral("00001000");
        // The matching check mask lets the serial number be written.
        data.serialCheckMask = quint16(DV_SERIAL_CHECK_MASK);
        data.calibrationDate = QDateTime(QDate(2027, 1, 15), QTime(9, 0));
        QCOMPARE(dv::sendInstrumentData(rig.session, data), LinkStatus::Ok);
        const dvsim::SimInstrument ins = rig.host()->instrument();
        QCOMPARE(ins.value("Serial"), QStringLiteral("00001000"));
        // The calibration date is stored as day.month.year.
        QCOMPARE(ins.value("CalDate"), QStringLiteral("15.01.2027"));
    }

    void wrongSerialCheckIsRefused()
    {
        dvtest::LinkRig rig(dvtest::example("NV310"));
        rig.observer.checkedKey = QStringLiteral("NV310");
        InstrumentDataToSend data;
        data.serialNumber = QStringLiteral("12345678");
        // XOR with 0x0101 flips one bit in each byte, so the mask no longer matches.
        data.serialCheckMask = quint16(DV_SERIAL_CHECK_MASK ^ 0x0101);
        data.userData = QStringLiteral("not sent");
        QList<dv::InstrumentDataStep> written;
        // The written list stays empty: the refused serial step stops the send before any step is
        // written, and the user data never reach the instrument.
        QCOMPARE(dv::sendInstrumentData(rig.session, data, &written), LinkStatus::InstrumentError);
        QVERIFY(written.isEmpty());
        // One message: which step failed and the instrument's result code.
        QCOMPARE(rig.observer.messageKeys(), QStringList{QStringLiteral("msgSendError_35")});
        const QString text = rig.observer.messages.first().text;
        // The message names the failed step by its label and ends with the instrument's numeric
        // result code.
        QVERIFY2(QRegularExpression(QStringLiteral("\n\nlabSerialNum_25  Error: #\\d+$")).match(text).hasMatch(), qPrintable(text));
        const dvsim::SimInstrument ins = rig.host()->instrument();
        QCOMPARE(ins.value("Serial"), QStringLiteral("23100417"));
        QVERIFY(ins.value("UserData") != QStringLiteral("not sent"));
    }

    void sendToOtherFamilies_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("messages");
        // The framed family is refused with a connect error, while the single-character family
        // fails without any message; in both cases the simulator logs no command.
        QTest::newRow("framed") << "NV300B" << QStringList{QStringLiteral("msgConnectError_35")};
        QTest::newRow("single characters") << "WF3300" << QStringList{};
    }
    void sendToOtherFamilies()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, messages);
        dvtest::LinkRig rig(dvtest::example(model.toLatin1().constData()));
        rig.observer.checkedKey = model;
        InstrumentDataToSend data;
        data.clock = QDateTime::currentDateTime();
        QVERIFY(dv::sendInstrumentData(rig.session, data) != LinkStatus::Ok);
        QCOMPARE(rig.observer.messageKeys(), messages);
        QVERIFY(rig.host()->commands().isEmpty());
    }

    void silentInstrumentOnSend()
    {
        dvsim::SimFaults faults;
        // Muting "MDT" leaves the clock step unanswered, so the send times out.
        faults.mute = QStringList{QStringLiteral("MDT")};
        dvtest::LinkRig rig(dvtest::example("NV310"), faults);
        rig.observer.checkedKey = QStringLiteral("NV310");
        InstrumentDataToSend data;
        data.clock = QDateTime::currentDateTime();
        QCOMPARE(dv::sendInstrumentData(rig.session, data), LinkStatus::Timeout);
        QCOMPARE(rig.observer.messageKeys(), QStringList{QStringLiteral("msgSendError_35")});
        // The message ends with the label of the step that failed.
        QVERIFY(rig.observer.messages.first().text.endsWith(QStringLiteral("\n\nlabClock_25")));
    }
};

// The test runs with a core application and no GUI.
QTEST_GUILESS_MAIN(TestInstrumentData)
#include "tst_instrumentdata.moc"
