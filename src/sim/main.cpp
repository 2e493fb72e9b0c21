// dorvane-sim: plays an instrument on a pseudo-terminal (or a real serial device), so that the
// program's instrument functions can be used without an instrument.
//
//   dorvane-sim --model NV310                 prints the device to open, e.g. /dev/pts/5
//   dorvane-sim --instrument my.ini --baud 9600 --busy 3
//   dorvane-sim --model WF3300 --device /dev/ttyUSB0
#include "PseudoTerminal.h"
#include "SimHost.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {
// Points at the host while it runs, so the signal handler can reach it; it stays null until just
// before the handlers are installed, and the host it points to lives until main returns.
dvsim::SimHost *g_host = nullptr;
// SIGINT and SIGTERM (Ctrl+C or a kill) call hangUp on the running host instead of the default
// action, which would end the process at once.
void onSignal(int) { if (g_host) g_host->hangUp(); }

// Prints one line, prefixed with the program name, to standard error and gives 2, which main
// returns as the exit status for every setup failure.
int fail(const QString &text)
{
    std::fprintf(stderr, "dorvane-sim: %s\n", qPrintable(text));
    return 2;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dorvane-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DV_VERSION));
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral(
        "Plays an installation tester on a pseudo-terminal or a serial device.\n"
        "Without --device it opens a pseudo-terminal and prints the device the program opens."));
    cli.addHelpOption();
    cli.addVersionOption();
    // The help text is built from the keys the example table knows, so the list it shows is the
    // one example() accepts.
    const QCommandLineOption model(QStringLiteral("model"), QStringLiteral("Example instrument: %1 (default NV310).")
                                       .arg(dvsim::SimInstrument::exampleKeys().join(QStringLiteral(", "))), QStringLiteral("key"));
    const QCommandLineOption file(QStringLiteral("instrument"), QStringLiteral("Instrument file (see src/sim/SimInstrument.h)."), QStringLiteral("file"));
    const QCommandLineOption firmware(QStringLiteral("firmware"), QStringLiteral("Firmware version text to report."), QStringLiteral("text"));
    const QCommandLineOption hardware(QStringLiteral("hardware"), QStringLiteral("Hardware version text to report."), QStringLiteral("text"));
    const QCommandLineOption baud(QStringLiteral("baud"), QStringLiteral("Baud rate the instrument talks at."), QStringLiteral("rate"));
    const QCommandLineOption device(QStringLiteral("device"), QStringLiteral("Use this serial device instead of a pseudo-terminal."), QStringLiteral("path"));
    const QCommandLineOption link(QStringLiteral("link"), QStringLiteral("Also make a symbolic link with this name to the pseudo-terminal."), QStringLiteral("path"));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("Never answer (an instrument that is switched off)."));
    const QCommandLineOption garble(QStringLiteral("garble"), QStringLiteral("Damage the bytes of the first n answers."), QStringLiteral("n"));
    const QCommandLineOption busy(QStringLiteral("busy"), QStringLiteral("Send n \"%\" busy lines before acknowledging a wake-up."), QStringLiteral("n"));
    const QCommandLineOption noHw(QStringLiteral("no-hw-query"), QStringLiteral("Framed family: do not answer the hardware query (older firmware)."));
    const QCommandLineOption disconnect(QStringLiteral("disconnect-after"), QStringLiteral("Hang up after sending n bytes."), QStringLiteral("n"));
    const QCommandLineOption mute(QStringLiteral("mute"), QStringLiteral("Ignore this command (repeatable), e.g. MWH."), QStringLiteral("command"));
    const QCommandLineOption cut(QStringLiteral("cut"), QStringLiteral("Break the answer to this command off halfway (repeatable)."), QStringLiteral("command"));
    const QCommandLineOption memory(QStringLiteral("memory"),
        QStringLiteral("What the instrument holds: house (a house with boards, fuses, RCDs and results; the default), "
                       "house4 (the same on four levels, with sockets), empty, or bulk:N (N results)."), QStringLiteral("kind"));
    // The three record faults share the form K or K:N, read by recordFault below; their default
    // repeat counts differ: 6 for SER2, 1 for the other two.
    const QCommandLineOption ser2(QStringLiteral("ser2"), QStringLiteral("Answer record K with \"SER2\" N times (K or K:N, N default 6)."), QStringLiteral("K[:N]"));
    const QCommandLineOption badCheck(QStringLiteral("bad-check"), QStringLiteral("Send record K with a wrong check value N times (K or K:N, N default 1)."), QStringLiteral("K[:N]"));
    const QCommandLineOption stall(QStringLiteral("stall"), QStringLiteral("Break record K off after its first line N times (K or K:N, N default 1)."), QStringLiteral("K[:N]"));
    const QCommandLineOption measure(QStringLiteral("measure-after-upload"),
        QStringLiteral("After a structure upload, store results of several functions under the uploaded items. "
                       "Typing \"measure\" and Enter does the same at any time."));
    const QCommandLineOption fullAfter(QStringLiteral("memory-full-after"),
        QStringLiteral("The memory is full after n uploaded items (answered \"SER99\")."), QStringLiteral("n"));
    const QCommandLineOption anyBaud(QStringLiteral("any-baud"),
        QStringLiteral("Understand the program at whatever baud rate it opens the pseudo-terminal (the demo)."));
    const QCommandLineOption age(QStringLiteral("age-per-download"),
        QStringLiteral("The installation is n years older at every download after a complete one: the results are "
                       "measured again, dated n years later, insulation lower, loop impedance and trip times higher. "
                       "Typing \"age N\" and Enter ages it N years at any time."), QStringLiteral("n"));
    const QCommandLineOption log(QStringLiteral("log"), QStringLiteral("Print every byte received and sent."));
    cli.addOptions({model, file, firmware, hardware, baud, device, link, silent, garble, busy, noHw, disconnect, mute, cut, memory, ser2, badCheck, stall, anyBaud, measure, fullAfter, age, log});
    // process() prints and exits on --help, --version or an unknown option, so those end the
    // program before any device is opened.
    cli.process(app);

    dvsim::SimInstrument instrument;
    QString error;
    // An instrument file wins over --model: when both are given, the model key is never looked at.
    if (cli.isSet(file)) {
        if (!dvsim::SimInstrument::load(cli.value(file), instrument, error))
            return fail(error);
    } else {
        const QString key = cli.isSet(model) ? cli.value(model) : QStringLiteral("NV310");
        if (!dvsim::SimInstrument::example(key, instrument))
            return fail(QStringLiteral("no example instrument %1; known: %2").arg(key, dvsim::SimInstrument::exampleKeys().join(u' ')));
    }
    // These overrides are applied after loading, so they replace what the file or the example set.
    if (cli.isSet(firmware))
        instrument.ident[QStringLiteral("Firmware")] = cli.value(firmware);
    if (cli.isSet(hardware))
        instrument.ident[QStringLiteral("Hardware")] = cli.value(hardware);
    if (cli.isSet(baud))
        instrument.baud = cli.value(baud).toInt();
    // Checked after the override, so it catches a bad --baud as well as a bad file value; a
    // non-numeric --baud turns into 0 through toInt, e.g. --baud fast gives 0 and exit status 2.
    if (instrument.baud < 50)
        return fail(QStringLiteral("the baud rate must be a number such as 9600"));
    if (cli.isSet(noHw))
        instrument.hardwareQuery = false;
    dvsim::SimFaults faults;
    faults.silent = cli.isSet(silent);
    // Without --garble the value is empty and toInt gives 0.
    faults.garbleReplies = cli.value(garble).toInt();
    if (cli.isSet(busy))
        faults.busyLines = cli.value(busy).toInt();
    // Fills a record fault from K or K:N: "--ser2 3" gives record 3 with the default 6 repeats,
    // "--ser2 3:2" record 3 twice; when the option is absent, record and times keep their
    // SimFaults values.
    auto recordFault = [&](const QCommandLineOption &o, int &record, int &times, int defaultTimes) {
        if (!cli.isSet(o))
            return;
        const QStringList parts = cli.value(o).split(u':');
        record = parts.value(0).toInt();
        times = parts.size() > 1 ? parts.value(1).toInt() : defaultTimes;
    };
    recordFault(ser2, faults.ser2Record, faults.ser2Times, 6);
    recordFault(badCheck, faults.badCheckRecord, faults.badCheckTimes, 1);
    recordFault(stall, faults.stallRecord, faults.stallTimes, 1);
    dvsim::SimMemory stored;
    // The default is the three-level house; for bulk:N, mid(5) takes what follows the colon, e.g.
    // bulk:500 gives 500 results, and a non-numeric N becomes 0; "empty" keeps the
    // default-constructed memory.
    const QString memoryKind = cli.isSet(memory) ? cli.value(memory) : QStringLiteral("house");
    if (memoryKind == u"house")
        stored = dvsim::SimMemory::demoHouse(false);
    else if (memoryKind == u"house4")
        stored = dvsim::SimMemory::demoHouse(true);
    else if (memoryKind.startsWith(u"bulk:"))
        stored = dvsim::SimMemory::bulk(memoryKind.mid(5).toInt());
    else if (memoryKind != u"empty")
        return fail(QStringLiteral("--memory must be house, house4, empty or bulk:N"));
    // values() keeps every occurrence of a repeatable option, so --mute MWH --mute MNM mutes both.
    faults.mute = cli.values(mute);
    faults.cut = cli.values(cut);
    if (cli.isSet(measure))
        instrument.measureAfterUpload = true;
    if (cli.isSet(age))
        instrument.agePerDownload = cli.value(age).toInt();
    if (cli.isSet(fullAfter))
        faults.memoryFullAfter = cli.value(fullAfter).toInt();
    if (cli.isSet(disconnect))
        faults.disconnectAfter = cli.value(disconnect).toLongLong();

    // fd is the descriptor the host talks over; keepFd stays -1 for a serial device and holds the
    // pseudo-terminal's slave end otherwise, and both are handed to the host.
    int fd = -1;
    int keepFd = -1;
    QString path;
    if (cli.isSet(device)) {
        path = cli.value(device);
        fd = dvsim::openSerialDevice(path, instrument.baud, error);
        if (fd < 0)
            return fail(QStringLiteral("cannot open %1: %2").arg(path, error));
    } else {
        // Only the descriptors and the path are copied out of pty before it leaves this scope.
        dvsim::PseudoTerminal pty;
        if (!dvsim::openPseudoTerminal(pty, error))
            return fail(QStringLiteral("cannot open a pseudo-terminal: %1").arg(error));
        fd = pty.master;
        keepFd = pty.slave;
        path = pty.path;
        if (cli.isSet(link)) {
            // Anything already at the link path is removed first, since symlink fails when the
            // link name exists, so a link left by an earlier run does not stop the start.
            QFile::remove(cli.value(link));
            if (::symlink(pty.path.toLocal8Bit().constData(), cli.value(link).toLocal8Bit().constData()) != 0)
                return fail(QStringLiteral("cannot create the link %1").arg(cli.value(link)));
            // With --link the printed path is the link, so a script can open a fixed name.
            path = cli.value(link);
        }
    }

    // The third argument is true only for a pseudo-terminal without --any-baud.
    dvsim::SimHost host(fd, dvsim::SimEngine(instrument, faults, stored), !cli.isSet(device) && !cli.isSet(anyBaud), keepFd);
    if (cli.isSet(log))
        host.setLog([](const QString &line) { std::fprintf(stderr, "%s\n", qPrintable(line)); });
    g_host = &host;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    // Standard output carries only the device path, flushed at once so a script waiting for that
    // line gets it while the simulator keeps running; all other messages go to standard error.
    std::printf("%s\n", qPrintable(path));
    std::fflush(stdout);
    std::fprintf(stderr, "dorvane-sim: %s (family %c) at %d baud on %s; Ctrl+C ends.\n",
                 qPrintable(instrument.value("Model")), instrument.family, instrument.baud, qPrintable(path));
    // Commands typed while the instrument runs: "measure" measures on the stored structure,
    // "age N" makes the installation N years older.
    std::thread([&host] {
        // fgets reads at most 255 characters per call, so a longer typed line arrives in pieces
        // and each piece is tested on its own.
        char buf[256];
        // The loop ends when standard input closes; the thread is detached, so main never waits
        // for it.
        while (std::fgets(buf, sizeof buf, stdin)) {
            const QByteArray typed = QByteArray(buf).trimmed();
            // After trimming only exact words count: "measure" reports how many results were
            // added, and "age N" is acted on only for a positive N, so "age 0" or "age x" is
            // ignored without a message.
            if (typed == "measure")
                std::fprintf(stderr, "dorvane-sim: measured, %d results added\n", host.measure());
            else if (typed.startsWith("age ") && typed.mid(4).toInt() > 0)
                std::fprintf(stderr, "dorvane-sim: now %d years older\n", host.age(typed.mid(4).toInt()));
        }
    }).detach();
    host.run();
    // The link is removed only after run() returns, so it exists for as long as the host runs.
    if (cli.isSet(link))
        QFile::remove(cli.value(link));
    return 0;
}
