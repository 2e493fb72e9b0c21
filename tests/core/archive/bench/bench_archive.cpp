// The archive index at two sizes: indexing N and 2N generated documents (30 results each) into
// fresh indexes, and an item's history looked up in an index and in one with ten times as many
// results. Prints the times and their ratios (linear indexing gives about 2; the look-up uses the
// item index, so ten times the results should cost little more).
//
// bench_archive [N]   (default 1000)
#include "../ArchiveFixtures.h"

#include "core/archive/ArchiveIndex.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace dv;
using namespace dvtest;

namespace {

QString keyText(const char *key)
{
    return QString::fromLatin1(key);
}

// Document i: one Object of its own (a different installation each), ten circuits with three
// results each.
FixtureDocument generated(int i, const QString &site)
{
    FixtureDocument d;
    d.object = site + QString::number(i % 200);
    const QString year = QString::number(2000 + i / 200);
    for (int c = 0; c < 10; ++c) {
        const QString circuit = QStringLiteral("F%1").arg(c + 1);
        const QString time = QStringLiteral(";%1;00").arg(c, 2, 10, QLatin1Char('0'));
        d.results << FixtureResult{circuit, "D;13;12;" + year + ";10" + time, {isoLine(QString::number(200 + (i + c) % 50))}}
                  << FixtureResult{circuit, "D;13;12;" + year + ";11" + time, {loopLine("0.45", 511)}}
                  << FixtureResult{circuit, "D;13;12;" + year + ";12" + time, {continuityLine("0.21")}};
    }
    return d;
}

void generate(const QString &folder, int from, int count, const QString &site = QStringLiteral("Site "))
{
    QDir().mkpath(folder);
    for (int i = from; i < from + count; ++i)
        writeDocument(QDir(folder).filePath(QStringLiteral("doc%1.TSR").arg(i)), generated(i, site));
}

double indexSeconds(const QString &folder, const QString &indexFile)
{
    KeyTexts texts;
    ArchiveIndex index(texts, keyText);
    if (!index.open(indexFile))
        qFatal("%s", qPrintable(index.problem()));
    QElapsedTimer t;
    t.start();
    const IndexReport r = index.indexFolders({folder});
    if (!r.problem.isEmpty())
        qFatal("%s", qPrintable(r.problem));
    return t.nsecsElapsed() / 1e9;
}

double historyMicroseconds(const QString &indexFile, int *found)
{
    KeyTexts texts;
    ArchiveIndex index(texts, keyText);
    index.open(indexFile);
    constexpr int kRounds = 200;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kRounds; ++i)
        *found = int(index.history(QStringLiteral("Site 7/Main board/F3")).size());
    return t.nsecsElapsed() / 1e3 / kRounds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("n"));
    const QString large = dir.filePath(QStringLiteral("2n"));
    generate(small, 0, n);
    generate(large, 0, 2 * n);
    const double a = indexSeconds(small, dir.filePath(QStringLiteral("n.sqlite")));
    const double b = indexSeconds(large, dir.filePath(QStringLiteral("2n.sqlite")));
    std::printf("index %5d documents (%6d results): %7.2f s\n", n, n * 30, a);
    std::printf("index %5d documents (%6d results): %7.2f s   ratio %.2f (goal <= 2.2)\n", 2 * n, 2 * n * 30, b, b / a);

    // The history of one item with ten times the results around it: the 2N index against one of
    // 20N documents (nine more folders of other installations; the item's own results stay).
    for (int k = 1; k < 10; ++k)
        generate(dir.filePath(QStringLiteral("more%1").arg(k)), k * 2 * n, 2 * n, QStringLiteral("Other %1 site ").arg(k));
    QStringList folders{large};
    for (int k = 1; k < 10; ++k)
        folders << dir.filePath(QStringLiteral("more%1").arg(k));
    {
        KeyTexts texts;
        ArchiveIndex index(texts, keyText);
        index.open(dir.filePath(QStringLiteral("20n.sqlite")));
        for (const QString &f : folders)
            index.indexFolders({f});
    }
    int foundSmall = 0, foundLarge = 0;
    const double h1 = historyMicroseconds(dir.filePath(QStringLiteral("2n.sqlite")), &foundSmall);
    const double h2 = historyMicroseconds(dir.filePath(QStringLiteral("20n.sqlite")), &foundLarge);
    std::printf("history in %7d results: %8.0f us (%d entries)\n", 2 * n * 30, h1, foundSmall);
    std::printf("history in %7d results: %8.0f us (%d entries)   ratio %.2f (goal <= 2)\n", 20 * n * 30, h2, foundLarge,
                h2 / h1);
    return 0;
}
