#pragma once
// The program's archive indexing, away from the window: one worker thread with its own index
// connection (Qt SQL connections belong to the thread that made them) works through the jobs in
// the order they came: the documents the program opens, saves and downloads, and the scans of the
// archive folders. Progress and results come back to the window's thread as signals.
#include "core/archive/ArchiveIndex.h"

#include <QObject>
#include <QStringList>
#include <QThread>

#include <atomic>

namespace dv {

class ArchiveIndexer : public QObject
{
    Q_OBJECT
public:
    // indexFile: the index database; languageFile: the texts of read problems and results.
    ArchiveIndexer(const QString &indexFile, const QString &languageFile, QObject *parent = nullptr);
    ~ArchiveIndexer() override; // cancels what runs and waits for the worker

    QString indexFile() const { return m_indexFile; }

    // Queue a job; each returns its number, which the signals carry.
    int indexFiles(const QStringList &files);
    int indexFolders(const QStringList &folders);
    // Stops the job (a queued one does not start; a running one stops after its current file).
    void cancel(int job);

    // Whether a job is queued or running.
    bool isBusy() const { return m_lastQueued != m_lastFinished; }
    // Runs the event loop until every queued job has finished or timeoutMs passed (tests, exit).
    bool waitUntilIdle(int timeoutMs);

signals:
    void progress(int job, int done, int total, const QString &path);
    void finished(int job, const dv::IndexReport &report);

private:
    enum class Kind { Files, Folders };
    int queue(Kind kind, const QStringList &paths);
    // In the worker thread.
    void run(int job, Kind kind, const QStringList &paths);

    QString m_indexFile;
    QString m_languageFile;
    QThread m_thread;
    QObject *m_worker = nullptr; // lives in m_thread; the jobs run in its context
    int m_lastQueued = 0;
    int m_lastFinished = 0;
    std::atomic<int> m_cancelUpTo{0}; // jobs up to this number stop
    std::atomic<int> m_cancelOne{0};  // this job stops
};

} // namespace dv
