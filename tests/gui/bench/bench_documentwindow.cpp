// Opening a large document in the program, against the core reading the same file. Each phase
// runs in a child process of its own (offscreen), for the generated document of N/2 and N items:
//   core     readDocumentFile as bench_documents reads (no display lines built)
//   decoded  the read the program makes (its result decoder builds every node's display lines)
//   window   File, Open in a main window until the document's tree is painted: the CPU time of the
//            window's thread (the archive index reads the opened file in a worker thread meanwhile;
//            the process's time with it is printed beside)
// Prints CPU times, the ratio window / core, the memory of the process with the document open
// against the file's size, and the ratio of 2N to N of every figure (2.0 is linear).
//
//   build/tests/bench_documentwindow [N]     (N defaults to 100000)
#include "GeneratedDocument.h"
#include "GuiTestSupport.h"
#include "core/document/DocumentReader.h"
#include "gui/shell/MainWindow.h"
#include "gui/structure/DocumentFiles.h"
#include "gui/structure/DocumentWindow.h"
#include "gui/structure/StructureTreeView.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

using namespace dv;

namespace {

double cpuMs(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The window's own thread: opening a document also queues it for the archive index, which a
// worker thread reads at the same time; that work is not part of showing the tree.
double windowThreadMs() { return cpuMs(CLOCK_THREAD_CPUTIME_ID); }

// The process's resident memory now and at its peak, in KiB.
std::pair<long, long> residentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    long now = 0, peak = 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            now = line.mid(6).trimmed().split(' ').value(0).toLong();
        else if (line.startsWith("VmHWM:"))
            peak = line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return {now, peak};
}

// Prints "cpu-ms resident-KiB peak-KiB resident-before-KiB".
int phase(const QString &which, const QString &path)
{
    dvtest::ProgramFolder pf;
    auto ctx = dvtest::makeContext(pf);
    dvtest::MessageRecorder messages;
    const long before = residentKiB().first;
    double ms = 0;
    int items = 0;
    if (which == u"core") {
        Document doc;
        const double t = cpuMs();
        dv::readDocumentFile(path, doc);
        ms = cpuMs() - t;
        items = doc.structure.tree.count();
        const auto [now, peak] = residentKiB();
        std::printf("%.1f %ld %ld %ld %d\n", ms, now, peak, before, items);
    } else if (which == u"decoded") {
        Document doc;
        const double t = cpuMs();
        dv::readDocumentFile(*ctx, path, doc);
        ms = cpuMs() - t;
        items = doc.structure.tree.count();
        const auto [now, peak] = residentKiB();
        std::printf("%.1f %ld %ld %ld %d\n", ms, now, peak, before, items);
    } else {
        MainWindow w(*ctx);
        w.resize(1000, 700);
        w.show();
        QApplication::processEvents();
        const long shown = residentKiB().first;
        const double t = windowThreadMs();
        const double process = cpuMs();
        DocumentWindow *d = w.documentController().openDocument(path);
        if (!d)
            return 1;
        QApplication::processEvents();
        d->tree()->viewport()->grab(); // the tree painted
        ms = windowThreadMs() - t;
        const double processMs = cpuMs() - process;
        items = d->document().structure.tree.count();
        const auto [now, peak] = residentKiB();
        std::printf("%.1f %ld %ld %ld %d %.1f\n", ms, now, peak, shown, items, processMs);
    }
    return 0;
}

struct Figures
{
    double ms = 0, nowKiB = 0, peakKiB = 0, beforeKiB = 0, processMs = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == u"--phase")
        return phase(args[2], args[3]);

    const int largest = args.size() > 1 ? args[1].toInt() : 100000;
    QTemporaryDir dir;
    std::printf("CPU time of each phase in a process of its own; resident memory with the document open\n");
    std::printf("%8s %9s | %8s %8s %9s | %9s %9s %7s %7s %7s\n", "items", "file KiB", "core ms", "decod ms",
                "window ms", "x core", "x decod", "RSS KiB", "x file", "doc x");
    QList<std::array<Figures, 3>> rows;
    for (int items : {largest / 2, largest}) {
        const QString path = dir.filePath(QStringLiteral("bench%1.TSR").arg(items));
        const qint64 size = writeGeneratedDocument(path, items);
        auto run = [&](const char *which) {
            const QList<double> v = runPhase(app.applicationFilePath(), which, path);
            return Figures{v.value(0), v.value(1), v.value(2), v.value(3), v.value(5)};
        };
        const std::array<Figures, 3> row{run("core"), run("decoded"), run("window")};
        const double fileKiB = double(size) / 1024;
        const Figures &w = row[2];
        // "doc x": what opening the document added to the program's memory, against the file.
        std::printf("%8d %9.0f | %8.0f %8.0f %9.0f | %9.2f %9.2f %7.0f %7.1f %7.1f\n", items, fileKiB, row[0].ms,
                    row[1].ms, w.ms, w.ms / qMax(1.0, row[0].ms), w.ms / qMax(1.0, row[1].ms), w.nowKiB,
                    w.nowKiB / fileKiB, (w.nowKiB - w.beforeKiB) / fileKiB);
        std::printf("%8s %9s | core peak %.0f KiB (%.1f x file), decoded peak %.0f KiB (%.1f x file), window peak %.0f KiB\n",
                    "", "", row[0].peakKiB, row[0].peakKiB / fileKiB, row[1].peakKiB, row[1].peakKiB / fileKiB,
                    w.peakKiB);
        std::printf("%8s %9s | window: the process's CPU time, with the archive index's worker meanwhile, %.0f ms (%.2f x core)\n",
                    "", "", w.processMs, w.processMs / qMax(1.0, row[0].ms));
        rows.append(row);
        std::fflush(stdout);
    }
    const auto &a = rows[0], &b = rows[1];
    std::printf("2N / N (%d -> %d items): core %.2f, decoded %.2f, window %.2f, window memory %.2f\n", largest / 2,
                largest, b[0].ms / qMax(1.0, a[0].ms), b[1].ms / qMax(1.0, a[1].ms), b[2].ms / qMax(1.0, a[2].ms),
                (b[2].nowKiB - b[2].beforeKiB) / qMax(1.0, a[2].nowKiB - a[2].beforeKiB));
    return 0;
}
