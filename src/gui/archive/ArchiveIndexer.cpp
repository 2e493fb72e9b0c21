/*
 * Runs archive indexing jobs on one low-priority worker thread. Each public call takes the next
 * job number and posts run() to the worker object, so jobs run one at a time in the order they
 * were queued. IndexWorker opens the index on first use and keeps it until the target changes.
 * Progress and the final report are posted back as queued calls that emit the signals in the
 * indexer's own thread, where m_lastFinished also advances. Cancelling goes through two atomics
 * that the worker reads between files, and a retry timer queues empty jobs while a shared archive
 * is offline or has documents waiting.
 */
#include "ArchiveIndexer.h"

#include "core/i18n/TextLookup.h"
#include "core/results/ResultDecoder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <memory>

namespace dv {
namespace {

// What the worker keeps between jobs: its own text lookup (the window's is not shared across
// threads) and its own index connection, both made and dropped in the worker thread.
class IndexWorker : public QObject
{
public:
    // m_texts is built from m_lookup, so m_lookup must stay declared before m_texts for it to
    // exist first.
    IndexWorker(ArchiveTarget target, QString languageFile)
        : m_target(std::move(target)), m_lookup(std::move(languageFile)), m_texts(m_lookup)
    {
    }

    // The open index, or nullptr with the problem (status says whether a password is wanted).
    ArchiveIndex *index(QString *problem, ArchiveStatus *status)
    {
        // The connection is opened on the first job that needs it and kept for every later job
        // until setTarget drops it. A failed open keeps nothing, so the next job tries again.
        if (!m_index) {
            auto index = std::make_unique<ArchiveIndex>(m_texts, [this](const char *key) { return m_lookup.lookup(key); });
            if (!index->open(m_target.location, m_target.localFile, m_target.password)) {
                *problem = index->problem();
                // Only the failure path fills status here. A successful job fills it from the open
                // index in run().
                status->shared = m_target.location.isServer();
                status->needsPassword = index->needsPassword();
                status->problem = index->problem();
                return nullptr;
            }
            m_index = std::move(index);
        }
        return m_index.get();
    }

    void setTarget(const ArchiveTarget &target)
    {
        // The old connection is dropped here, in the worker thread, and the next index() call
        // opens one with the new target.
        m_index.reset();
        m_target = target;
    }

private:
    ArchiveTarget m_target;
    TextLookup m_lookup;
    LookupResultTexts m_texts;
    std::unique_ptr<ArchiveIndex> m_index;
};

// A minute between attempts to reach an offline server (the index itself waits half of that).
constexpr int kRetryMs = 60000;

} // namespace

// The local index file is the first target. The worker gets its own copy of it before it moves to
// the thread.
ArchiveIndexer::ArchiveIndexer(const QString &indexFile, const QString &languageFile, QObject *parent)
    : QObject(parent), m_languageFile(languageFile)
{
    m_target.location = ArchiveLocation::sqliteFile(indexFile);
    m_target.localFile = indexFile;
    m_retry = new QTimer(this);
    m_retry->setInterval(kRetryMs);
    // A tick queues an empty job only when none is pending. Opening the connection for that job is
    // what reaches the server again.
    connect(m_retry, &QTimer::timeout, this, [this] {
        if (!isBusy())
            indexFiles({});
    });
    m_thread.setObjectName(QStringLiteral("archive-indexer"));
    m_worker = new IndexWorker(m_target, languageFile);
    m_worker->moveToThread(&m_thread);
    // The worker has no parent, so it is deleted when its thread finishes.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start(QThread::LowPriority);
}

ArchiveIndexer::~ArchiveIndexer()
{
    // Every number queued so far now counts as cancelled, so any of those jobs the worker still
    // starts skips its indexing.
    m_cancelUpTo = m_lastQueued;
    m_thread.quit();
    m_thread.wait(); // the worker is deleted as its thread finishes
}

void ArchiveIndexer::setTarget(const ArchiveTarget &target)
{
    // target() shows the new target at once. The worker's copy changes through a queued call, so
    // jobs queued earlier still run against the old target.
    m_target = target;
    QMetaObject::invokeMethod(m_worker, [worker = static_cast<IndexWorker *>(m_worker), target] { worker->setTarget(target); },
                              Qt::QueuedConnection);
    indexFiles({});
}

int ArchiveIndexer::indexFiles(const QStringList &files)
{
    return queue(Kind::Files, files);
}

int ArchiveIndexer::indexFolders(const QStringList &folders)
{
    return queue(Kind::Folders, folders);
}

void ArchiveIndexer::cancel(int job)
{
    // Only one number is kept, so cancelling another job replaces the previous one.
    m_cancelOne = job;
}

int ArchiveIndexer::queue(Kind kind, const QStringList &paths)
{
    // Job numbers start at 1 and rise by one per call, so a job is finished once m_lastFinished
    // has reached it.
    const int job = ++m_lastQueued;
    QMetaObject::invokeMethod(m_worker, [this, job, kind, paths] { run(job, kind, paths); }, Qt::QueuedConnection);
    return job;
}

void ArchiveIndexer::run(int job, Kind kind, const QStringList &paths)
{
    // m_worker lives in the worker thread and is always an IndexWorker, so this call runs there.
    auto *worker = static_cast<IndexWorker *>(m_worker);
    // Example: after the destructor sets m_cancelUpTo to 5, jobs 1 to 5 all stop, while cancel(7)
    // stops only job 7.
    const auto stopped = [this, job] { return job <= m_cancelUpTo || job == m_cancelOne; };
    IndexReport report;
    ArchiveStatus status;
    if (stopped()) {
        report.cancelled = true;
    } else if (ArchiveIndex *index = worker->index(&report.problem, &status)) {
        // Each file's progress is posted to the indexer's thread. Returning false tells the index
        // to stop after the current file.
        const ArchiveIndex::Progress progress = [this, job, stopped](int done, int total, const QString &path) {
            QMetaObject::invokeMethod(this, [this, job, done, total, path] { emit this->progress(job, done, total, path); },
                                      Qt::QueuedConnection);
            return !stopped();
        };
        report = kind == Kind::Files ? index->indexFiles(paths, progress) : index->indexFolders(paths, progress);
        status.shared = index->isShared();
        status.offline = index->isOffline();
        status.readOnly = index->isReadOnly();
        status.waiting = index->waitingCount();
        status.problem = index->offlineReason();
    }
    // A cancelled job still reports finished, so isBusy can become false, but it leaves m_status
    // and the retry timer as they were.
    QMetaObject::invokeMethod(this, [this, job, report, status, wasStopped = report.cancelled] {
        m_lastFinished = job;
        if (!wasStopped) {
            m_status = status;
            // Offline or with documents waiting, a job now and then tries the server again.
            if (status.shared && (status.offline || status.waiting > 0))
                m_retry->start();
            else
                m_retry->stop();
            emit statusChanged(m_status);
        }
        emit finished(job, report);
    }, Qt::QueuedConnection);
}

bool ArchiveIndexer::waitUntilIdle(int timeoutMs)
{
    // The results arrive as queued calls in this thread, so the loop must process events in 20 ms
    // slices, or isBusy would never change. It returns false when the time runs out first.
    const QDeadlineTimer deadline(timeoutMs);
    while (isBusy() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !isBusy();
}

} // namespace dv
