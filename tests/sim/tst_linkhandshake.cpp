// The wake-up handshake and the end of the link, against simulated instruments of each family.
#include "LinkRig.h"

using dv::LinkFamily;
using dv::LinkStatus;

Q_DECLARE_METATYPE(dv::LinkFamily)
Q_DECLARE_METATYPE(dv::LinkStatus)

class TestLinkHandshake : public QObject
{
    Q_OBJECT
private slots:
    void eachFamilyWakesAndEnds_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<LinkFamily>("family");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("end");
        QTest::newRow("A newer lines") << "NV310" << LinkFamily::A << "MRD" << "MEX";
        QTest::newRow("A older lines") << "KT1440" << LinkFamily::A << "MRD" << "MEX";
        QTest::newRow("B framed") << "NV300B" << LinkFamily::B << "MRD" << "MEX";
        QTest::newRow("C single characters") << "WF3300" << LinkFamily::C << "P" << "";
    }
    void eachFamilyWakesAndEnds()
    {
        QFETCH(QString, model);
        QFETCH(LinkFamily, family);
        QFETCH(QString, probe);
        QFETCH(QString, end);
        dvtest::LinkRig rig(dvtest::example(model.toLatin1().constData()));
        QCOMPARE(rig.session.connectInstrument(family), LinkStatus::Ok);
        QVERIFY(rig.line.isOpen());
        QVERIFY(rig.observer.messages.isEmpty());
        rig.session.closeLink(family);
        QVERIFY(!rig.line.isOpen());
        QTRY_VERIFY(rig.host()->commands().contains(probe));
        if (!end.isEmpty())
            QTRY_COMPARE(rig.host()->commands().last(), end);
    }

    void wrongFamilyGetsNoAcknowledge()
    {
        // A framed instrument does not answer the line probe with a line.
        dvtest::LinkRig rig(dvtest::example("NV300B"));
        QCOMPARE(rig.session.connectInstrument(LinkFamily::C), LinkStatus::Timeout);
        QCOMPARE(rig.observer.messageKeys(), QStringList{"msgConnectError_35"});
    }

    void silentInstrumentTimesOutWithMessage()
    {
        dvsim::SimFaults faults;
        faults.silent = true;
        dvtest::LinkRig rig(dvtest::example("NV310"), faults, 0.1);
        QCOMPARE(rig.session.connectInstrument(LinkFamily::A), LinkStatus::Timeout);
        QVERIFY(!rig.line.isOpen());
        QCOMPARE(rig.observer.messageKeys(), QStringList{"msgConnectError_35"});
        QVERIFY(rig.host()->commands().count(QStringLiteral("MRD")) >= 2); // probed again and again
    }

    void missingPortIsReported()
    {
        dvtest::LinkRig rig(dvtest::example("NV310"));
        rig.line.setPortName(QStringLiteral("/dev/does-not-exist-dorvane"));
        QCOMPARE(rig.session.connectInstrument(LinkFamily::A), LinkStatus::PortUnavailable);
        // The device file is gone: the message says so and names the port.
        QCOMPARE(rig.observer.messageKeys(), QStringList{"msgPortVanished_60"});
    }

    void garbledAcknowledgeIsProbedAgain()
    {
        dvsim::SimFaults faults;
        faults.garbleReplies = 2;
        dvtest::LinkRig rig(dvtest::example("NV310"), faults);
        QCOMPARE(rig.session.connectInstrument(LinkFamily::A), LinkStatus::Ok);
        QVERIFY(rig.host()->commands().count(QStringLiteral("MRD")) >= 3);
    }

    // Real time limits: the busy lines come 0.6 s apart, longer than one 0.864 s wait would allow
    // for two of them, and the instrument is still waited for.
    void busyLinesExtendTheWait()
    {
        dvsim::SimInstrument ins = dvtest::example("KT1470");
        ins.busyLines = 3;
        ins.busyIntervalMs = 600;
        dvtest::LinkRig rig(ins, {}, 1.0);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(rig.session.connectInstrument(LinkFamily::A), LinkStatus::Ok);
        QVERIFY(timer.elapsed() > 1800);
        QCOMPARE(rig.host()->commands().count(QStringLiteral("MRD")), 1); // no second probe needed
        rig.session.closeLink(LinkFamily::A);
    }

    // Real time limits: a silent framed instrument is probed every 0.864 s for 8.64 s.
    void silentInstrumentIsProbedForTheWholeWindow()
    {
        dvsim::SimFaults faults;
        faults.silent = true;
        dvtest::LinkRig rig(dvtest::example("NV300B"), faults, 1.0);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(rig.session.connectInstrument(LinkFamily::B), LinkStatus::Timeout);
        QVERIFY(timer.elapsed() >= 8640);
        const int probes = int(rig.host()->commands().count(QStringLiteral("MRD")));
        QVERIFY2(probes >= 8 && probes <= 11, qPrintable(QString::number(probes)));
        QCOMPARE(rig.observer.messageKeys(), QStringList{"msgConnectError_35"});
    }

    void cancelEndsWithoutErrorBox()
    {
        dvsim::SimFaults faults;
        faults.silent = true;
        dvtest::LinkRig rig(dvtest::example("NV310"), faults);
        rig.observer.onPump = [&] {
            if (rig.observer.pumps == 20)
                rig.observer.cancel = true;
        };
        QCOMPARE(rig.session.connectInstrument(LinkFamily::A), LinkStatus::Cancelled);
        QVERIFY(rig.observer.messages.isEmpty());
        QVERIFY(!rig.observer.cancel); // cleared by the handshake
        QVERIFY(!rig.line.isOpen());
    }

    void vanishedPeerClosesThePort()
    {
        dvsim::SimFaults faults;
        faults.disconnectAfter = 60; // in the middle of the identification lines
        dvtest::LinkRig rig(dvtest::example("NV310"), faults);
        QCOMPARE(rig.session.connectInstrument(LinkFamily::A), LinkStatus::Ok);
        const LinkStatus s = rig.session.identifyByLines();
        QCOMPARE(s, LinkStatus::PortLost);
        QVERIFY(!rig.line.isOpen());
        QVERIFY(rig.line.lost());
        QVERIFY(rig.host()->hungUp());
        // Nothing hangs afterwards: the next handshake reports the missing instrument at once.
        QVERIFY(!isOk(rig.session.connectInstrument(LinkFamily::A)));
    }

    void transfersDoNotOverlap()
    {
        dvtest::LinkRig rig(dvtest::example("NV310"));
        dv::TransferGuard first(rig.session);
        QVERIFY(first.ok());
        dv::TransferGuard second(rig.session);
        QVERIFY(!second.ok());
    }
};

QTEST_GUILESS_MAIN(TestLinkHandshake)
#include "tst_linkhandshake.moc"
