// Download speed: the simulated instrument holds 1000 results and talks at 115200 baud with
// pacing; the download's wall time is compared with the time its bytes need on the wire plus the
// pauses the protocol prescribes. A ratio near 1 means no waiting beyond what the protocol needs.
// Prints figures; not run by ctest.
#include "LinkRig.h"

#include "core/download/Download.h"
#include "core/link/HexLogLine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

struct Figures
{
    double wallS = 0;
    double wireS = 0;
    double pausesS = 0;
    int received = 0;
    qint64 bytes = 0;
};

Figures measure(const char *model, int baud, int results, double pausesS)
{
    dvsim::SimInstrument ins = dvtest::example(model);
    ins.baud = baud;
    dvtest::LinkRig rig(ins, dvsim::SimMemory::bulk(results), {}, 1.0);
    qint64 programBytes = 0;
    dv::HexLogLine counted(rig.line, [&](const QString &line) {
        if (line.startsWith(u'>'))
            programBytes += (line.size() - 1) / 3;
    });
    dv::LinkSession session(counted, rig.clock, &rig.observer);
    session.setCurrentBaud(baud);
    session.setProtocolVariant(dv::modelVariant(QString::fromLatin1(model)));
    rig.observer.checkedKey = QString::fromLatin1(model);
    dv::DownloadContext ctx{session, [](const char *key) { return QString::fromLatin1(key); }};
    QElapsedTimer t;
    t.start();
    const dv::DownloadOutcome r = dv::runDownload(ctx);
    Figures f;
    f.wallS = t.elapsed() / 1000.0;
    f.bytes = rig.host()->bytesSent() + programBytes;
    f.wireS = double(f.bytes) * 10.0 / baud;
    f.pausesS = pausesS;
    f.received = r.received;
    return f;
}

void print(const char *path, const Figures &f)
{
    std::printf("%-14s %6d results %9lld bytes  wall %6.2f s  wire %6.2f s  pauses %5.2f s  ratio %.2f\n", path, f.received,
                f.bytes, f.wallS, f.wireS, f.pausesS, f.wallS / (f.wireS + f.pausesS));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int results = argc > 1 ? std::atoi(argv[1]) : 1000;
    // Prescribed pauses. Both: 200 ms before the first probe, 1000 ms after the acknowledge.
    // Record path: 500 ms before the count, 200 ms between two of the 45 names of the bulk memory.
    const double recordPauses = 0.2 + 1.0 + 0.5 + 0.2 * 44;
    // Framed path: 300 ms after the wake-up, 300 ms after the count.
    const double framedPauses = 0.2 + 1.0 + 0.3 + 0.3;
    print("record path", measure("NV310", 115200, results, recordPauses));
    print("framed path", measure("NV300B", 115200, results, framedPauses));
    return 0;
}
