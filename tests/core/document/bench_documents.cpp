// Reading and writing a large structure document, against merely splitting its file into lines.
// Prints figures; it is no pass/fail test. Each phase runs in a child process of its own so that
// its peak memory is its own.
//   bench_documents [items]        (default 100000 items and 200000 raw result lines)
//   bench_documents generate N FILE  writes the generated document of N items (for profiling a
//                                  phase: perf record -g bench_documents --phase read FILE)
//   bench_documents flat           a flat document of 100,000 and of 200,000 items side by side,
//                                  and INI sections of as many keys: twice the items should take
//                                  about twice the time (a ratio near 2; near 4 would be quadratic)
// "peak KiB" of the write phase includes the document read before it. The read phase reads the
// file as the program does (readDocumentFile); "lines" splits the file's bytes read beforehand.
#include "GeneratedDocument.h"
#include "core/document/DocumentReader.h"
#include "core/document/DocumentWriter.h"
#include "core/text/IniFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>

using namespace dv;

namespace {

long peakKiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// CPU time of this process in ms: the machine is shared, and waiting for a core is not work.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

int phase(const QString &which, const QString &path)
{
    double t = cpuMs();
    if (which == u"lines") {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QByteArray bytes(f.size(), Qt::Uninitialized);
        f.read(bytes.data(), bytes.size());
        t = cpuMs();
        const QList<QByteArray> lines = bytes.split('\n');
        std::printf("%.1f %ld %lld\n", cpuMs() - t, peakKiB(), qint64(lines.size()));
    } else if (which == u"read") {
        // As the program opens a document: from its file, a chunk at a time.
        Document doc;
        readDocumentFile(path, doc);
        std::printf("%.1f %ld %d\n", cpuMs() - t, peakKiB(), doc.structure.tree.count());
    } else {
        Document doc;
        readDocumentFile(path, doc);
        t = cpuMs();
        const QByteArray out = WriteDocument(doc);
        std::printf("%.1f %ld %lld\n", cpuMs() - t, peakKiB(), qint64(out.size()));
    }
    return 0;
}

// Every item a direct child of the root: each one's previous sibling is asked for.
QByteArray generateFlat(int items)
{
    QByteArray out = "Version: 7\r\nCodePage: 1252\r\n\r\n\r\n\r\n\r\n$InstrumentData%\r\n------\r\n\r\n"
                     "$HeaderOperator%\r\n------\r\n\r\n$HeaderInstrData%\r\n------\r\n\r\n$EndTableData%\r\n------\r\n\r\n"
                     "$ReportComments%\r\n------\r\n\r\n$StructureItems%\r\n";
    for (int id = 1; id <= items; ++id)
        out += "ID: " + QByteArray::number(id) + "\r\nPID: -1\r\nBID: " + QByteArray::number(id - 1 == 0 ? -1 : id - 1)
               + "\r\nName: Item " + QByteArray::number(id) + "\r\nType: 1\r\n----------" + QByteArray::number(id) + "\r\n";
    return out;
}

QByteArray generateIni(int keys)
{
    QByteArray out = "[FUSE]\r\n";
    for (int k = 0; k < keys; ++k)
        out += "Fuse " + QByteArray::number(k) + "=\r\n";
    return out;
}

int flat()
{
    std::printf("CPU time of each step\n%9s | %8s %8s | %8s %8s |\n", "siblings", "read ms", "write ms", "keys ms", "set ms");
    double first[4] = {};
    for (int items : {100000, 200000}) {
        const QByteArray bytes = generateFlat(items);
        double t = cpuMs();
        Document doc;
        ReadDocument(bytes, doc);
        const double readMs = cpuMs() - t;
        t = cpuMs();
        const QByteArray out = WriteDocument(doc);
        const double writeMs = cpuMs() - t;

        IniFile ini;
        ini.parse(generateIni(items));
        t = cpuMs();
        const QList<QByteArray> keys = ini.keys("FUSE");
        const double keysMs = cpuMs() - t;
        QList<std::pair<QByteArray, QByteArray>> entries;
        for (const QByteArray &k : keys)
            entries.append({k, QByteArray()});
        t = cpuMs();
        ini.setEntries("FUSE", entries);
        const double setMs = cpuMs() - t;

        const double now[4] = {readMs, writeMs, keysMs, setMs};
        if (first[0] == 0) {
            std::copy(now, now + 4, first);
            std::printf("%9d | %8.0f %8.0f | %8.1f %8.1f | (%d items, %lld bytes written)\n", items, readMs, writeMs,
                        keysMs, setMs, doc.structure.tree.count() - 1, qint64(out.size()));
        } else {
            std::printf("%9d | %8.0f %8.0f | %8.1f %8.1f | (%d items, %lld bytes written)\n", items, readMs, writeMs,
                        keysMs, setMs, doc.structure.tree.count() - 1, qint64(out.size()));
            std::printf("%9s | %8.2f %8.2f | %8.2f %8.2f | time ratio, twice the items\n", "ratio", now[0] / first[0],
                        now[1] / first[1], now[2] / first[2], now[3] / first[3]);
        }
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == u"--phase")
        return phase(args[2], args[3]);
    if (args.size() == 2 && args[1] == u"flat")
        return flat();
    if (args.size() == 4 && args[1] == u"generate") {
        // A document to profile a phase with, e.g. perf record bench_documents --phase read FILE.
        QFile f(args[3]);
        return f.open(QIODevice::WriteOnly) && f.write(generatedDocument(args[2].toInt())) > 0 ? 0 : 1;
    }

    const int largest = args.size() > 1 ? args[1].toInt() : 100000;
    QTemporaryDir dir;
    std::printf("CPU time of each phase; peak memory of its process (lines: the file's bytes included)\n");
    std::printf("%9s %9s %10s | %8s | %8s %9s %6s %7s | %8s %6s\n", "items", "raw lines", "file KiB", "lines ms",
                "read ms", "peak KiB", "x time", "x file", "write ms", "x time");
    struct Row
    {
        double lines, read, readKiB, write;
    };
    QList<Row> rows;
    for (int items : {largest / 4, largest / 2, largest}) {
        const QString path = dir.filePath(QStringLiteral("bench%1.TSR").arg(items));
        const qint64 size = writeGeneratedDocument(path, items);
        auto run = [&](const char *which) {
            const QList<double> v = runPhase(app.applicationFilePath(), which, path);
            return std::make_pair(v.value(0), v.value(1));
        };
        const auto lines = run("lines");
        const auto read = run("read");
        const auto write = run("write");
        const double fileKiB = double(size) / 1024;
        std::printf("%9d %9d %10.0f | %8.0f | %8.0f %9.0f %6.1f %7.1f | %8.0f %6.1f\n", items, 2 * items, fileKiB,
                    lines.first, read.first, read.second, read.first / qMax(1.0, lines.first), read.second / fileKiB,
                    write.first, write.first / qMax(1.0, lines.first));
        rows.append({lines.first, read.first, read.second, write.first});
        std::fflush(stdout);
    }
    // Twice the items should cost about twice as much: a ratio near 2 is linear, near 4 quadratic.
    for (qsizetype i = 1; i < rows.size(); ++i)
        std::printf("2N / N (%d -> %d items): lines %.2f, read %.2f, read memory %.2f, write %.2f\n",
                    largest >> (3 - i), largest >> (2 - i), rows[i].lines / qMax(1.0, rows[i - 1].lines),
                    rows[i].read / qMax(1.0, rows[i - 1].read), rows[i].readKiB / qMax(1.0, rows[i - 1].readKiB),
                    rows[i].write / qMax(1.0, rows[i - 1].write));
    return 0;
}
