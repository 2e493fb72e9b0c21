// Waiting on the real serial line sleeps: a loop that waits for the rest of a header or block while
// a part of it already sits in the receive queue must not spin. Measured as the CPU time this
// process spends against the wall time of a failing transfer with the simulator on a
// pseudo-terminal (a spinning wait burns a whole core: a ratio near 1).
#include "SimulatorProcess.h"
#include "core/instrument/InstrumentTable.h"
#include "core/link/LinkClock.h"
#include "core/link/LinkSession.h"
#include "core/serial/QtSerialLine.h"

#include <QElapsedTimer>
#include <QtTest>


using namespace dv;

class TestLinkWaits : public QObject
{
    Q_OBJECT

private slots:
    // The identification block breaks off halfway: its first bytes wait in the queue for the
    // whole block allowance.
    void shortBlockIsWaitedForAsleep()
    {
        const int baud = 38400;
        dvtest::Simulator sim({"--model", "NV300B", "--cut", "MWH"});
        QVERIFY2(!sim.path().isEmpty(), "dorvane-sim is not built or did not start");

        QtSerialLine line;
        SteadyClock clock;
        LinkSession session(line, clock);
        line.setPortName(sim.path());
        line.setBaudRate(baud);
        session.setCurrentBaud(baud);

        QElapsedTimer wall;
        wall.start();
        const qint64 cpuStart = dvtest::processCpuMs();
        LinkStatus status = session.connectInstrument(LinkFamily::B);
        QVERIFY(isOk(status));
        status = session.identifyFramed(true);
        session.closeLink(LinkFamily::B);
        const qint64 cpu = dvtest::processCpuMs() - cpuStart;
        const qint64 elapsed = wall.elapsed();

        QVERIFY(!isOk(status));
        QVERIFY2(elapsed > 1000, qPrintable(QStringLiteral("the failure came after %1 ms").arg(elapsed)));
        // A sleeping wait costs a few per cent; a spinning one most of a core. The bound is loose
        // so that a busy machine cannot make a sound wait look like a spin.
        QVERIFY2(cpu * 4 < elapsed, qPrintable(QStringLiteral("%1 ms of CPU in %2 ms").arg(cpu).arg(elapsed)));
    }
};

QTEST_GUILESS_MAIN(TestLinkWaits)
#include "tst_linkwaits.moc"
