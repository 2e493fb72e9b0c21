// A soak of faulty transfers: downloads and uploads in a row, in this one process, with the real
// serial code against dorvane-sim on a pseudo-terminal. Each transfer draws a fault from the
// simulator's menu (or none) and knows what the user must see for it. Prints the share of
// transfers that ended in time and as expected, whether every archived download reads back, the
// CPU time against the wall time, and the resident memory after 50 transfers and at the end.
//
//   soak_transfers [--downloads N] [--uploads N] [--seed S] [--fault NAME] [--verbose]
#include "SimulatorProcess.h"
#include "core/app/AppContext.h"
#include "core/document/DocumentReader.h"
#include "core/download/Download.h"
#include "core/download/DownloadArchive.h"
#include "core/link/LinkClock.h"
#include "core/link/LinkObserver.h"
#include "core/link/LinkSession.h"
#include "core/serial/QtSerialLine.h"
#include "core/upload/StructureUpload.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <unistd.h>

using namespace dv;

namespace {

// Reads /proc/self/statm, whose second field is the resident size in pages, and turns pages into
// KiB with the page size. With 4096-byte pages, 5000 pages give 5000 * 4 = 20000 KiB. It returns 0
// when the file cannot be opened or has fewer than two fields, and main then leaves out the memory
// line.
qint64 residentKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// The model menu says which instrument; messages are kept for the check.
class SoakObserver : public LinkObserver
{
public:
    explicit SoakObserver(QString key) : m_key(std::move(key)) {}
    QString checkedModelKey() const override { return m_key; }
    void message(const LinkMessage &m) override { messages.append(m); }
    // Looks through every kept message for an exact key match, so one matching message is enough.
    bool said(const char *key) const
    {
        for (const LinkMessage &m : messages)
            if (m.key == key)
                return true;
        return false;
    }
    // Every message the session sent during one transfer, in order. `complete` demands that this
    // list stays empty.
    QList<LinkMessage> messages;

private:
    QString m_key;
};

// One menu entry. `fault` is the name `--fault` matches and the verbose line prints, and `simArgs`
// is appended after the model arguments. Each menu fills only the predicate for its own kind, and
// main calls only that one.
struct Transfer
{
    QString fault;
    QStringList simArgs;
    // What the user must see when the transfer ends with this fault.
    std::function<bool(const DownloadOutcome &, const SoakObserver &)> downloadExpected;
    std::function<bool(const UploadOutcome &, const SoakObserver &)> uploadExpected;
};

// A download counts as fine only when it completed and the user saw no message at all. So a fault
// the link recovers from must also stay silent.
bool complete(const DownloadOutcome &r, const SoakObserver &o) { return r.complete() && o.messages.isEmpty(); }

// Faults the download is expected to ride out use `complete`. The rest name the failure the user
// must get: a started download with exactly one drop that did not complete, a lost port, or, for
// silence, nothing started, a failed status and some message shown.
QList<Transfer> downloadMenu()
{
    return {
        {"none", {}, complete, {}},
        {"stall", {"--stall", "3:1"}, complete, {}},
        {"SER2, recovered", {"--ser2", "3:2"}, complete, {}},
        {"SER2, given up", {"--ser2", "3:6"},
         [](const DownloadOutcome &r, const SoakObserver &) { return r.started && r.dropped == 1 && !r.complete(); }, {}},
        {"bad check value", {"--bad-check", "3:1"}, complete, {}},
        {"garble", {"--garble", "2"}, complete, {}},
        {"busy lines", {"--busy", "3"}, complete, {}},
        {"disconnect", {"--disconnect-after", "1500"},
         [](const DownloadOutcome &r, const SoakObserver &) { return !r.complete() && r.status == LinkStatus::PortLost; }, {}},
        {"silence", {"--silent"},
         [](const DownloadOutcome &r, const SoakObserver &o) { return !r.started && !isOk(r.status) && !o.messages.isEmpty(); }, {}},
    };
}

// Recoverable faults only need the result Sent. A full memory must also have said
// msgMemoryFull_35, a disconnect must end not ok with a lost port, and silence must give
// NoInstrument.
QList<Transfer> uploadMenu()
{
    const auto sent = [](const UploadOutcome &r, const SoakObserver &) { return r.result == UploadResult::Sent; };
    return {
        {"none", {}, {}, sent},
        {"garble", {"--garble", "2"}, {}, sent},
        {"busy lines", {"--busy", "3"}, {}, sent},
        {"memory full", {"--memory-full-after", "3"}, {},
         [](const UploadOutcome &r, const SoakObserver &o) { return r.result == UploadResult::MemoryFull && o.said("msgMemoryFull_35"); }},
        {"disconnect", {"--disconnect-after", "100"}, {},
         [](const UploadOutcome &r, const SoakObserver &) { return !r.ok() && r.status == LinkStatus::PortLost; }},
        {"silence", {"--silent"}, {},
         [](const UploadOutcome &r, const SoakObserver &) { return r.result == UploadResult::NoInstrument; }},
    };
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    const QCommandLineOption downloads(QStringLiteral("downloads"), QStringLiteral("Downloads (default 300)."), QStringLiteral("n"), QStringLiteral("300"));
    const QCommandLineOption uploads(QStringLiteral("uploads"), QStringLiteral("Uploads (default 100)."), QStringLiteral("n"), QStringLiteral("100"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the fault draw."), QStringLiteral("s"), QStringLiteral("1"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("A line per transfer."));
    const QCommandLineOption only(QStringLiteral("fault"), QStringLiteral("Only this fault of the menus (\"none\", \"disconnect\", ...)."),
                                  QStringLiteral("name"));
    cli.addOptions({downloads, uploads, seed, verbose, only});
    cli.addHelpOption();
    // Counts and the seed go through toInt/toUInt, so a non-numeric value reads as 0.
    cli.process(app);

    // Holds the archived copies; each one is removed again right after it is read back, so the
    // folder does not grow over the soak.
    QTemporaryDir archive;
    // The program's texts, so that messages read as the user would see them.
    const dvtest::ProgramFolder folder;
    AppContext context(AppPaths(folder.path(), QStringLiteral("DOR_PC-Win_NV_300_Main.ini")),
                       std::make_unique<SettingsStore>(QStringLiteral("P"), folder.settingsFile()));
    context.resolveLanguage();
    // Captures the context by reference; the context lives until main returns, so every download
    // can still call it.
    const TextOf text = [&context](const char *key) { return context.text(key); };
    // The structure sent: a house, a board and eight fuses.
    QByteArray items = "7\r\nCodePage=1252\r\n\r\n\r\n\r\n\r\n$EndTableData%\r\n$StructureItems%\r\n"
                       "ID: 1\r\nPID: -1\r\nBID: -1\r\nName: House\r\nType: 1\r\n----------1\r\n"
                       "ID: 2\r\nPID: 1\r\nBID: -1\r\nName: Board\r\nType: 2\r\n----------2\r\n";
    // Adds eight items under the board (ID 2). Each BID points at the previous ID, and the first
    // gets -1. For example, id 3 gives BID -1 and name F1, and id 4 gives BID 3 and name F2.
    for (int id = 3; id <= 10; ++id)
        items += QStringLiteral("ID: %1\r\nPID: 2\r\nBID: %2\r\nName: F%3\r\nType: 5\r\n----------%1\r\n")
                     .arg(id).arg(id == 3 ? -1 : id - 1).arg(id - 2).toLatin1();
    Document plan;
    // A setup failure exits with 2, which keeps it apart from 1 for a soak that ran but failed.
    if (!ReadDocument(items, plan).ok()) {
        std::fprintf(stderr, "soak: the structure to upload cannot be read\n");
        return 2;
    }
    QList<Transfer> downMenu = downloadMenu();
    QList<Transfer> upMenu = uploadMenu();
    // Keeps only entries whose name equals the option exactly. A fault found in only one menu
    // empties the other one, and the kind choice below then moves every transfer to the menu that
    // is left.
    if (cli.isSet(only)) {
        const auto other = [&](const Transfer &t) { return t.fault != cli.value(only); };
        downMenu.removeIf(other);
        upMenu.removeIf(other);
        if (downMenu.isEmpty() && upMenu.isEmpty()) {
            std::fprintf(stderr, "soak: no fault \"%s\" in the menus\n", qPrintable(cli.value(only)));
            return 2;
        }
    }
    // A fixed seed repeats the same draw for the same counts and menus, so an unexpected transfer
    // can be run again.
    QRandomGenerator random(cli.value(seed).toUInt());

    const int downCount = cli.value(downloads).toInt();
    const int total = downCount + cli.value(uploads).toInt();
    constexpr qint64 kWindowMs = 60000; // no transfer of this size may take longer, whatever the fault
    int inTime = 0, asExpected = 0, archived = 0, readBack = 0;
    qint64 cpuTotal = 0, wallTotal = 0, residentAt50 = 0;
    QStringList unexpected;

    for (int n = 0; n < total; ++n) {
        // The first downCount transfers are downloads and the rest uploads, unless that menu is
        // empty. With `--fault stall` the upload menu is empty, so uploads turn into downloads.
        // With `--fault "memory full"` it goes the other way.
        const bool download = n < downCount ? !downMenu.isEmpty() : upMenu.isEmpty();
        const Transfer &t = download ? downMenu.at(int(random.bounded(downMenu.size())))
                                     : upMenu.at(int(random.bounded(upMenu.size())));
        // A new simulator for each transfer, so no fault state carries over. It is stopped when
        // `sim` goes out of scope at the end of the iteration.
        dvtest::Simulator sim(QStringList{"--model", "NV310"} + t.simArgs);
        if (sim.path().isEmpty()) {
            std::fprintf(stderr, "soak: dorvane-sim did not start\n");
            return 2;
        }
        // The line, clock, observer and session are all made fresh each time. The observer's model
        // key matches the simulator's `--model`, and the same baud rate is set on both the line
        // and the session.
        QtSerialLine line;
        SteadyClock clock;
        SoakObserver observer(QStringLiteral("NV310"));
        LinkSession session(line, clock, &observer);
        session.setTexts(&context.texts());
        line.setPortName(sim.path());
        line.setBaudRate(115200);
        session.setCurrentBaud(115200);

        QElapsedTimer wall;
        wall.start();
        // Both timers start right before the transfer, so the CPU and wall totals cover transfers
        // and not simulator startup.
        const qint64 cpuStart = dvtest::processCpuMs();
        bool expected = false;
        if (download) {
            DownloadContext ctx{session, text, nullptr};
            const DownloadOutcome r = runDownload(ctx);
            expected = t.downloadExpected(r, observer);
            // Only started downloads are archived, which is why the read-back count is compared
            // with `archived` and not with the number of downloads. A copy counts as read back
            // when it saves, parses again and has more than one item in its tree.
            if (r.started) {
                ++archived;
                const SavedFile saved = archiveDownload(archive.path(), exchangeFileBytes(r), QDateTime::currentDateTime(),
                                                        r.modelKey, r.instrument[InstrumentData::SerialNumber]);
                Document back;
                if (saved.ok() && readDocumentFile(saved.path, back).ok() && back.structure.tree.count() > 1)
                    ++readBack;
                QFile::remove(saved.path);
            }
        } else {
            UploadQuestions yes;
            // Answers Yes to every question, so no upload stops waiting for a user.
            yes.ask = [](const char *, bool) { return UploadQuestions::Yes; };
            const UploadOutcome r = uploadStructure(session, plan.structure.tree, yes);
            expected = t.uploadExpected(r, observer);
        }
        // Closing the port falls inside the timed span, so a slow close shows in `elapsed`.
        line.close();
        const qint64 elapsed = wall.elapsed();
        const qint64 cpu = dvtest::processCpuMs() - cpuStart;
        cpuTotal += cpu;
        wallTotal += elapsed;
        // A transfer slower than the window still has its outcome judged; it only fails the
        // in-time count.
        inTime += elapsed <= kWindowMs ? 1 : 0;
        asExpected += expected ? 1 : 0;
        if (!expected)
            unexpected << QStringLiteral("#%1 %2 %3").arg(n + 1).arg(download ? "download" : "upload", t.fault);
        if (cli.isSet(verbose))
            std::printf("%4d %-8s %-16s %6lld ms %5lld ms CPU %s\n", n + 1, download ? "download" : "upload",
                        qPrintable(t.fault), elapsed, cpu, expected ? "as expected" : "UNEXPECTED");
        // Taken after the 50th transfer. With fewer than 50 transfers it stays 0, and the memory
        // line is left out.
        if (n + 1 == 50)
            residentAt50 = residentKiB();
        // Flushed after each transfer so progress shows even when stdout goes to a pipe.
        std::fflush(stdout);
    }
    const qint64 residentEnd = residentKiB();

    std::printf("transfers: %d (%d downloads, %d uploads), seed %u\n", total, downCount, total - downCount, cli.value(seed).toUInt());
    std::printf("ended within %lld s: %d of %d\n", kWindowMs / 1000, inTime, total);
    std::printf("outcome as expected: %d of %d\n", asExpected, total);
    for (const QString &u : std::as_const(unexpected))
        std::printf("  unexpected: %s\n", qPrintable(u));
    std::printf("archive copies read back: %d of %d\n", readBack, archived);
    // For example, 1200 ms of CPU in 60000 ms of transfers prints 2.0 %. A zero wall total prints
    // 0 instead of dividing by zero.
    std::printf("CPU time: %lld ms in %lld ms of transfers (%.1f %%)\n", cpuTotal, wallTotal,
                wallTotal > 0 ? 100.0 * double(cpuTotal) / double(wallTotal) : 0.0);
    if (residentAt50 > 0)
        std::printf("resident memory: %lld KiB after 50, %lld KiB after %d (%+.1f %%)\n", residentAt50, residentEnd, total,
                    100.0 * double(residentEnd - residentAt50) / double(residentAt50));
    // Exits with 0 only when every transfer ended in time, every outcome was as expected and every
    // archived copy read back; otherwise 1.
    return inTime == total && asExpected == total && readBack == archived ? 0 : 1;
}
