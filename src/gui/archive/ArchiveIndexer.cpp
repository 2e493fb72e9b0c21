#include "ArchiveIndexer.h"

#include "core/i18n/TextLookup.h"
#include "core/results/ResultDecoder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <memory>

namespace dv {
namespace {

// What the worker keeps between jobs: its own text lookup (the window's is not shared across
// threads) and its own index connection, both made and dropped in the worker thread.
class IndexWorker : public QObject
{
public:
    IndexWorker(QString indexFile, QString languageFile)
        : m_indexFile(std::move(indexFile)), m_lookup(std::move(languageFile)), m_texts(m_lookup)
    {
    }

    // The open index, or nullptr with the problem.
    ArchiveIndex *index(QString *problem)
    {
        if (!m_index) {
            auto index = std::make_unique<ArchiveIndex>(m_texts, [this](const char *key) { return m_lookup.lookup(key); });
            if (!index->open(m_indexFile)) {
                *problem = index->problem();
                return nullptr;
            }
            m_index = std::move(index);
        }
        return m_index.get();
    }

private:
    QString m_indexFile;
    TextLookup m_lookup;
    LookupResultTexts m_texts;
    std::unique_ptr<ArchiveIndex> m_index;
};

} // namespace

ArchiveIndexer::ArchiveIndexer(const QString &indexFile, const QString &languageFile, QObject *parent)
    : QObject(parent), m_indexFile(indexFile), m_languageFile(languageFile)
{
    m_thread.setObjectName(QStringLiteral("archive-indexer"));
    m_worker = new IndexWorker(indexFile, languageFile);
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start(QThread::LowPriority);
}

ArchiveIndexer::~ArchiveIndexer()
{
    m_cancelUpTo = m_lastQueued;
    m_thread.quit();
    m_thread.wait(); // the worker is deleted as its thread finishes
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
    m_cancelOne = job;
}

int ArchiveIndexer::queue(Kind kind, const QStringList &paths)
{
    const int job = ++m_lastQueued;
    QMetaObject::invokeMethod(m_worker, [this, job, kind, paths] { run(job, kind, paths); }, Qt::QueuedConnection);
    return job;
}

void ArchiveIndexer::run(int job, Kind kind, const QStringList &paths)
{
    auto *worker = static_cast<IndexWorker *>(m_worker);
    const auto stopped = [this, job] { return job <= m_cancelUpTo || job == m_cancelOne; };
    IndexReport report;
    if (stopped()) {
        report.cancelled = true;
    } else if (ArchiveIndex *index = worker->index(&report.problem)) {
        const ArchiveIndex::Progress progress = [this, job, stopped](int done, int total, const QString &path) {
            QMetaObject::invokeMethod(this, [this, job, done, total, path] { emit this->progress(job, done, total, path); },
                                      Qt::QueuedConnection);
            return !stopped();
        };
        report = kind == Kind::Files ? index->indexFiles(paths, progress) : index->indexFolders(paths, progress);
    }
    QMetaObject::invokeMethod(this, [this, job, report] {
        m_lastFinished = job;
        emit finished(job, report);
    }, Qt::QueuedConnection);
}

bool ArchiveIndexer::waitUntilIdle(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (isBusy() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !isBusy();
}

} // namespace dv
