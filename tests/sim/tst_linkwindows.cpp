// Every wait of the link ends within its window whatever the instrument sends, Cancel ends it
// sooner, failures keep their error numbers, a vanished line is reported in one way, and waiting
// sleeps on the line instead of spinning.
#include "LinkRig.h"

#include <QElapsedTimer>
#include <ctime>

using dv::LinkFamily;
using dv::LinkStatus;

Q_DECLARE_METATYPE(dv::LinkFamily)

namespace {

// CPU time of the calling thread (the link runs on it; the simulator has its own).
double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// An instrument that stays busy: "%" lines every 100 ms, for ever.
dvsim::SimInstrument busyForEver()
{
    dvsim::SimInstrument ins = dvtest::example("NV310");
    ins.busyLines = 100000;
    ins.busyIntervalMs = 100;
    return ins;
}

} // namespace

class TestLinkWindows : public QObject
{
    Q_OBJECT
private slots:
    // Real busy instruments answer within seconds; one that never stops is given up at the end of
    // the window (8.64 s for the wake-up, 4.32 s for the automatic identification; scaled here).
    void busyLinesNeverOutlastTheWindow_data()
    {
        QTest::addColumn<bool>("autoIdentify");
        QTest::newRow("wake-up") << false;
        QTest::newRow("automatic identification") << true;
    }
    void busyLinesNeverOutlastTheWindow()
    {
        QFETCH(bool, autoIdentify);
        const double scale = 0.25;
        dvtest::LinkRig rig(busyForEver(), {}, scale);
        QElapsedTimer t;
        t.start();
        QString key;
        const LinkStatus s = autoIdentify ? rig.session.autoIdentify(key) : rig.session.connectInstrument(LinkFamily::A);
        const qint64 elapsed = t.elapsed();
        QCOMPARE(s, LinkStatus::Timeout);
        QCOMPARE(rig.observer.messageKeys(), QStringList{"msgConnectError_35"});
        QVERIFY(!rig.line.isOpen());
        const int window = autoIdentify ? dv::LinkTimes::IdentifyWindow : dv::LinkTimes::ConnectWindow;
        // window + the fixed pauses around it + one line read of slack
        const qint64 bound = qint64((window + dv::LinkTimes::AfterConnect + dv::LinkTimes::BeforeIdentify + 1296) * scale) + 600;
        QVERIFY2(elapsed < bound, qPrintable(QStringLiteral("%1 ms, bound %2 ms").arg(elapsed).arg(bound)));
        QVERIFY(elapsed >= qint64(window * scale) - 50);
    }

    void cancelEndsABusyWaitSooner()
    {
        dvtest::LinkRig rig(busyForEver(), {}, 1.0); // the real 8.64 s window
        QElapsedTimer t;
        t.start();
        rig.observer.onPump = [&] {
            if (t.elapsed() > 600)
                rig.observer.cancel = true;
        };
        QCOMPARE(rig.session.connectInstrument(LinkFamily::A), LinkStatus::Cancelled);
        QVERIFY2(t.elapsed() < 600 + dv::LinkTimes::AfterConnect + 1000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(rig.observer.messages.isEmpty()); // Cancel never shows an error
        QVERIFY(!rig.line.isOpen());
    }

    // The single-character family tells about itself only in its 362-byte instrument data.
    void singleCharacterIdentificationReadsTheInstrumentData()
    {
        dvtest::LinkRig rig(dvtest::example("WF3300"), {}, 1.0); // 362 bytes at 9600 baud take their time
        QCOMPARE(rig.session.connectInstrument(LinkFamily::C), LinkStatus::Ok);
        QCOMPARE(rig.session.identifySingleChar(), LinkStatus::Ok);
        rig.session.closeLink(LinkFamily::C);
        const dv::InstrumentData &d = rig.session.instrument();
        QCOMPARE(d[dv::InstrumentData::InstrName], QStringLiteral("WF 3300"));
        QCOMPARE(d[dv::InstrumentData::FirmwareVersion], QStringLiteral("1.2"));
        QCOMPARE(d[dv::InstrumentData::SerialNumber], QStringLiteral("3300123"));
        QCOMPARE(d[dv::InstrumentData::FirmData], QStringLiteral("Service center")); // leading blanks go
        QVERIFY(rig.host()->commands().contains(QStringLiteral("t")));
    }

    // Failures keep the number a support call asks for.
    void failuresKeepTheirErrorNumbers_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("mute");
        QTest::addColumn<QStringList>("cut");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("no header") << "NV300B" << QStringList{"MWH"} << QStringList{} << "   Error #2C";
        QTest::newRow("short block") << "NV300B" << QStringList{} << QStringList{"MWH"} << "   Error #3";
        QTest::newRow("short instrument data") << "WF3300" << QStringList{} << QStringList{"t"} << "   Error #3";
        QTest::newRow("no instrument data") << "WF3300" << QStringList{"t"} << QStringList{} << "   Error #3";
    }
    void failuresKeepTheirErrorNumbers()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, mute);
        QFETCH(QStringList, cut);
        QFETCH(QString, suffix);
        dvsim::SimFaults faults;
        faults.mute = mute;
        faults.cut = cut;
        dvtest::LinkRig rig(dvtest::example(model.toLatin1().constData()), faults);
        const bool framed = model == QLatin1String("NV300B");
        rig.observer.checkedKey = model;
        QCOMPARE(rig.session.connectInstrument(framed ? LinkFamily::B : LinkFamily::C), LinkStatus::Ok);
        const LinkStatus s = framed ? rig.session.identifyFramed(false) : rig.session.identifySingleChar();
        QVERIFY(!isOk(s));
        QCOMPARE(rig.observer.messages.size(), 1);
        const dv::LinkMessage &m = rig.observer.messages.first();
        QCOMPARE(m.key, QByteArray("msgCommunFail_35"));
        QCOMPARE(m.suffix, suffix);
        QVERIFY(m.text.endsWith(suffix));
    }

    // A plug pulled right after the acknowledge is the same message on every family's path.
    void vanishedLineIsReportedOneWay_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<LinkFamily>("family");
        QTest::addColumn<qint64>("ackBytes");
        QTest::newRow("lines") << "NV310" << LinkFamily::A << qint64(4);          // "SER\r"
        QTest::newRow("framed") << "NV300B" << LinkFamily::B << qint64(5);        // "SER" 0 0
        QTest::newRow("single characters") << "WF3300" << LinkFamily::C << qint64(1); // "E"
    }
    void vanishedLineIsReportedOneWay()
    {
        QFETCH(QString, model);
        QFETCH(LinkFamily, family);
        QFETCH(qint64, ackBytes);
        dvsim::SimFaults faults;
        faults.disconnectAfter = ackBytes;
        dvtest::LinkRig rig(dvtest::example(model.toLatin1().constData()), faults);
        rig.observer.checkedKey = model;
        QCOMPARE(rig.session.connectInstrument(family), LinkStatus::Ok);
        LinkStatus s = LinkStatus::Ok;
        if (family == LinkFamily::A)
            s = rig.session.identifyByLines();
        else if (family == LinkFamily::B)
            s = rig.session.identifyFramed(false);
        else
            s = rig.session.identifySingleChar();
        QCOMPARE(s, LinkStatus::PortLost);
        QCOMPARE(rig.observer.messageKeys(), QStringList{"msgPortLost_35"});
    }

    // Waiting for a silent instrument sleeps on the line: a small share of one core, few turns.
    void waitingDoesNotSpin()
    {
        dvsim::SimFaults faults;
        faults.silent = true;
        dvtest::LinkRig rig(dvtest::example("NV310"), faults, 0.3);
        QElapsedTimer t;
        t.start();
        const double cpu0 = threadCpuSeconds();
        QCOMPARE(rig.session.connectInstrument(LinkFamily::A), LinkStatus::Timeout);
        const double cpu = threadCpuSeconds() - cpu0;
        const double wall = t.elapsed() / 1000.0;
        QVERIFY(wall > 2.0);
        QVERIFY2(cpu < 0.2 * wall, qPrintable(QStringLiteral("%1 s CPU in %2 s").arg(cpu).arg(wall)));
        // At most one turn per idle slice (plus the probes and the fixed pauses).
        QVERIFY2(rig.observer.pumps < int(wall * 1000 / dv::LinkTimes::IdleSlice) * 2 + 50,
                 qPrintable(QString::number(rig.observer.pumps)));
    }
};

QTEST_GUILESS_MAIN(TestLinkWindows)
#include "tst_linkwindows.moc"
