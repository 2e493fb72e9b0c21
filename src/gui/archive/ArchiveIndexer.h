#pragma once
// The program's archive indexing, away from the window: one worker thread with its own index
// connection (Qt SQL connections belong to the thread that made them) works through the jobs in
// the order they came: the documents the program opens, saves and downloads, and the scans of the
// archive folders. Progress and results come back to the window's thread as signals.
#include "core/archive/ArchiveIndex.h"

#include <QObject>
#include <QStringList>
#include <QThread>

class QTimer;

#include <atomic>

namespace dv {

// Where the index is: this computer's file, or a shared server with the file as its queue, and
// the server's password (in memory only).
struct ArchiveTarget
{
    ArchiveLocation location;
    QString localFile;
    QString password;
};

// How the archive answered the last job: shared or not, offline with documents waiting, read-only,
// or a login that wants a password.
struct ArchiveStatus
{
    bool shared = false;
    bool offline = false;
    bool readOnly = false;
    bool needsPassword = false;
    int waiting = 0;
    QString problem; // why the server is offline or refused the login
};

class ArchiveIndexer : public QObject
{
    Q_OBJECT
public:
    // indexFile: the index database; languageFile: the texts of read problems and results.
    ArchiveIndexer(const QString &indexFile, const QString &languageFile, QObject *parent = nullptr);
    ~ArchiveIndexer() override; // cancels what runs and waits for the worker

    // The local index file (also the shared server's queue).
    QString indexFile() const { return m_target.localFile; }
    const ArchiveTarget &target() const { return m_target; }
    // Indexes into another archive from the next job on (the worker's connection is dropped),
    // and starts a job that connects at once (which sends a waiting queue).
    void setTarget(const ArchiveTarget &target);
    // The state after the last job.
    const ArchiveStatus &status() const { return m_status; }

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
    void statusChanged(const dv::ArchiveStatus &status);

private:
    enum class Kind { Files, Folders };
    int queue(Kind kind, const QStringList &paths);
    // In the worker thread.
    void run(int job, Kind kind, const QStringList &paths);

    ArchiveTarget m_target;
    ArchiveStatus m_status;
    QString m_languageFile;
    QTimer *m_retry = nullptr; // offline: a job now and then sends the queue once the server is back
    QThread m_thread;
    QObject *m_worker = nullptr; // lives in m_thread; the jobs run in its context
    int m_lastQueued = 0;
    int m_lastFinished = 0;
    std::atomic<int> m_cancelUpTo{0}; // jobs up to this number stop
    std::atomic<int> m_cancelOne{0};  // this job stops
};

} // namespace dv
