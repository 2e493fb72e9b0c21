// The shared archive under load: P processes (default 4) index N generated documents each
// (default 1,000; 10 results each) into one throw-away PostgreSQL server at the same time, against
// one process indexing all P x N; then the same with the server stopped for a few seconds in the
// middle. Prints the rows expected and found (goal: equal, no duplicates), the time ratio (goal:
// <= 0.6, the server takes the parallel work) and the outcome of the stop (goal: every document
// once in the end).
//
// bench_sharedarchive [N [P]]
// (bench_sharedarchive --worker URL LOCALFILE FOLDER... is one of the processes it starts.)
#include "../ArchiveFixtures.h"
#include "PostgresServer.h"

#include "core/archive/ArchiveIndex.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using namespace dv;
using namespace dvtest;

namespace {

QString keyText(const char *key)
{
    return QString::fromLatin1(key);
}

constexpr int kResults = 10;

// Document i of writer w: an installation of its own, five circuits with two results each.
FixtureDocument generated(int w, int i)
{
    FixtureDocument d;
    d.object = QStringLiteral("Site %1-%2").arg(w).arg(i % 100);
    const QString year = QString::number(2000 + i / 100);
    for (int c = 0; c < kResults / 2; ++c) {
        const QString circuit = QStringLiteral("F%1").arg(c + 1);
        const QString time = QStringLiteral(";%1;00").arg(c, 2, 10, QLatin1Char('0'));
        d.results << FixtureResult{circuit, "D;13;12;" + year + ";10" + time, {isoLine(QString::number(200 + (i + c) % 50))}}
                  << FixtureResult{circuit, "D;13;12;" + year + ";11" + time, {loopLine("0.45", 511)}};
    }
    return d;
}

// One writer process: indexes the folders, then sends what it queued while the server was away.
int worker(const QStringList &args)
{
    KeyTexts texts;
    ArchiveIndex index(texts, keyText);
    ArchiveLocation where;
    QString problem;
    if (args.size() < 3 || !ArchiveLocation::parse(args[0], &where, &problem)) {
        std::fprintf(stderr, "worker: %s\n", qPrintable(problem));
        return 2;
    }
    if (!index.open(where, args[1])) {
        std::fprintf(stderr, "worker: %s\n", qPrintable(index.problem()));
        return 3;
    }
    const IndexReport r = index.indexFolders(args.mid(2));
    if (!r.problem.isEmpty()) {
        std::fprintf(stderr, "worker: %s\n", qPrintable(r.problem));
        return 3;
    }
    QElapsedTimer waited;
    waited.start();
    while (index.waitingCount() > 0 && waited.elapsed() < 120000) {
        if (index.sendQueue() < 0)
            QThread::msleep(500);
    }
    std::printf("%d %d %d\n", r.indexed, r.queued, index.waitingCount());
    return index.waitingCount() == 0 ? 0 : 4;
}

struct Run
{
    double seconds = 0;
    int queued = 0;  // documents the writers queued (server away)
    bool ok = true;
};

// Starts one writer per folder list at once and waits for all; during calls in the middle.
Run runWriters(const QString &url, const QString &dir, const QList<QStringList> &folders, const std::function<void()> &during = {})
{
    Run run;
    QList<QProcess *> writers;
    QElapsedTimer t;
    t.start();
    for (qsizetype w = 0; w < folders.size(); ++w) {
        auto *p = new QProcess;
        p->start(QCoreApplication::applicationFilePath(),
                 QStringList{"--worker", url, QDir(dir).filePath(QStringLiteral("local%1-%2.sqlite").arg(w).arg(t.nsecsElapsed()))}
                     + folders[w]);
        writers << p;
    }
    if (during)
        during();
    for (QProcess *p : writers) {
        if (!p->waitForFinished(600000) || p->exitCode() != 0) {
            std::fprintf(stderr, "a writer failed: %s\n", p->readAllStandardError().constData());
            run.ok = false;
        }
        const QList<QByteArray> said = p->readAllStandardOutput().simplified().split(' ');
        if (said.size() == 3)
            run.queued += said[1].toInt();
        delete p;
    }
    run.seconds = t.nsecsElapsed() / 1e9;
    return run;
}

// "documents distinct-paths results" on the server.
QString counts(PostgresServer &server, const QString &db)
{
    QString out;
    server.sql(db, QStringLiteral("SELECT COUNT(*) || ' ' || COUNT(DISTINCT path) || ' ' || (SELECT COUNT(*) FROM results) FROM documents"),
               &out);
    return out.trimmed();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args.first() == u"--worker")
        return worker(args.mid(1));
    const int n = args.size() > 0 ? args[0].toInt() : 1000;
    const int writers = args.size() > 1 ? args[1].toInt() : 4;

    PostgresServer server;
    if (!server.running()) {
        std::fprintf(stderr, "the server did not start: %s\n", qPrintable(server.problem()));
        return 1;
    }
    QTemporaryDir dir;
    QList<QStringList> each;
    QStringList all;
    for (int w = 0; w < writers; ++w) {
        const QString folder = dir.filePath(QStringLiteral("writer%1").arg(w));
        QDir().mkpath(folder);
        for (int i = 0; i < n; ++i)
            writeDocument(QDir(folder).filePath(QStringLiteral("doc%1.TSR").arg(i)), generated(w, i));
        each << QStringList{folder};
        all << folder;
    }
    const QString expected = QStringLiteral("%1 %1 %2").arg(writers * n).arg(writers * n * kResults);
    std::printf("%d processes x %d documents (%d results each); rows as \"documents distinct-paths results\"\n", writers, n, kResults);

    const QString one = server.createDatabase();
    const Run single = runWriters(server.location(one), dir.path(), {all});
    std::printf("one process, %5d documents: %7.2f s   rows expected %s, found %s\n", writers * n, single.seconds, qPrintable(expected),
                qPrintable(counts(server, one)));

    const QString many = server.createDatabase();
    const Run parallel = runWriters(server.location(many), dir.path(), each);
    std::printf("%d processes at once:          %7.2f s   rows expected %s, found %s   ratio %.2f (goal <= 0.6)\n", writers,
                parallel.seconds, qPrintable(expected), qPrintable(counts(server, many)), parallel.seconds / single.seconds);

    // The server stops a third of the way in for three seconds.
    const QString stopped = server.createDatabase();
    QString atStop;
    const Run interrupted = runWriters(server.location(stopped), dir.path(), each, [&] {
        QThread::msleep(qMax<qint64>(200, qint64(parallel.seconds * 1000 / 3)));
        atStop = counts(server, stopped);
        server.stop();
        QThread::sleep(3);
        server.start();
    });
    std::printf("stopped and started in the middle (at \"%s\"): %7.2f s, %d documents queued and sent; rows expected %s, found %s%s\n",
                qPrintable(atStop), interrupted.seconds, interrupted.queued, qPrintable(expected), qPrintable(counts(server, stopped)),
                interrupted.ok ? "" : "   (a writer failed)");
    return single.ok && parallel.ok && interrupted.ok ? 0 : 1;
}
