#pragma once
// The archive index: a database of the documents in the archive folders (and those the program
// opened or saved), with the named quantities of every result. It is only an index: the
// documents stay the truth, and a deleted index is rebuilt by the next scan.
//
// One SQLite file through Qt SQL, or a PostgreSQL database shared by several computers (QPSQL),
// with the same schema and statements. Several processes may use it at once (the program indexing
// in the background while dorvane-cli searches, several computers indexing into one server): each
// document is written in one transaction keyed by its path (an upsert of its row, then its
// results), so a second writer of the same document replaces it rather than adding a copy, and a
// lost connection leaves nothing half-written; a transaction that meets a busy database or a
// conflicting writer is tried again. Every value goes in as a bound parameter.
//
// A shared server that cannot be reached is not an error: the documents are indexed into the
// local SQLite file instead and queued there (pending_documents); sendQueue() indexes them into the
// server once it answers again. A role that may only read searches and shows history; indexing
// says "read-only" instead of failing.
#include "ArchiveLocation.h"
#include "DocumentFacts.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace dv {

class AppPaths;

// The index file: DORVANE_ARCHIVE_INDEX, else "ArchiveIndex.sqlite" in the per-user data folder.
QString archiveIndexPath(const AppPaths &paths);

struct SkippedFile
{
    QString path;
    QString problem;
};

struct IndexReport
{
    int indexed = 0;   // read and (re)written
    int unchanged = 0; // size and time stamp as indexed
    int removed = 0;   // gone from the disk, so gone from the index
    bool cancelled = false;
    QList<SkippedFile> skipped; // damaged or unreadable: not in the index
    QString problem;   // the index itself failed (the scan stopped)
    bool readOnly = false; // the shared archive only lets this role read: nothing was indexed
    int queued = 0;    // indexed locally and queued: the shared server could not be reached
};

struct ArchiveSearch
{
    QString object;   // part of an Object's name (case and blanks ignored); empty: any
    QString serial;   // the instrument's serial number; empty: any
    bool failedOnly = false; // documents with a failed result
    QDate since, until;      // measurement dates overlapping the range; invalid: open
};

struct ArchivedDocument
{
    QString path;
    QString model, serial;
    QStringList objects;
    QDateTime firstDate, lastDate;
    int resultCount = 0;
    int failedCount = 0;
};

struct HistoryEntry
{
    QString documentPath;
    QString itemPath; // as that document names the item (another name where it was renamed)
    QDateTime measuredAt;
    int nodeId = -1;
    QString resultName;
    int functionCode = -1;
    int status = 5;
    QList<QuantityFact> quantities;
};

class ArchiveIndex
{
public:
    // text words read problems (language keys), texts decodes result lines.
    ArchiveIndex(const ResultTexts &texts, std::function<QString(const char *)> text);
    ~ArchiveIndex();
    ArchiveIndex(const ArchiveIndex &) = delete;
    ArchiveIndex &operator=(const ArchiveIndex &) = delete;

    // Opens (creating or migrating) the index file. False with problem() set.
    bool open(const QString &file);
    // Opens the archive at location. For a shared server, localFile is this computer's index
    // that queues documents while the server cannot be reached (and answers searches meanwhile);
    // password (may be empty: libpq then reads PGPASSWORD and ~/.pgpass) is kept for reconnecting,
    // in memory only. False with problem() when the server refused the login or the local file
    // cannot be opened; an unreachable server opens offline().
    bool open(const ArchiveLocation &location, const QString &localFile, const QString &password = {});
    QString problem() const { return m_problem; }
    // The index file, or the shared server's connection text (never with a password).
    QString file() const { return m_file; }

    bool isShared() const { return m_location.isServer(); }
    // The shared server could not be reached: documents go into the local queue.
    bool isOffline() const { return m_offline; }
    // Why the server could not be reached (the driver's message).
    QString offlineReason() const { return m_offlineReason; }
    // The role may only read the shared archive.
    bool isReadOnly() const { return m_readOnly; }
    // The last open failed because the server wants a password (none or a wrong one was given).
    bool needsPassword() const { return m_needsPassword; }
    // Documents queued locally for the shared server.
    int waitingCount();
    // Connects again when offline and indexes the queued documents into the server, each removed
    // from the queue once the server has it. The number sent; -1 when the server still cannot be
    // reached (or was lost again on the way).
    int sendQueue();

    // Called per document: (done, total, path); returns false to cancel.
    using Progress = std::function<bool(int, int, const QString &)>;

    // Indexes every document (".TSR", any case) in the folders and their sub-folders, re-reading
    // only those whose size or time stamp changed, and drops documents that no longer exist.
    IndexReport indexFolders(const QStringList &folders, const Progress &progress = {});
    // Indexes the given files (the program's opened and saved documents).
    IndexReport indexFiles(const QStringList &files, const Progress &progress = {});
    // Drops documents (and skipped files) whose file is gone; returns how many. On a shared
    // server none (which computer's files they are is not known here): scans drop their own.
    int removeMissing();

    QList<ArchivedDocument> search(const ArchiveSearch &criteria);
    // Every result of the item (its path from the Object down, case and blanks ignored) in every
    // indexed document, oldest first; with the results of the items linked to it by setSameItem.
    QList<HistoryEntry> history(const QString &itemPath);

    // Says that the item itemPath is the item earlier inspections named sameAsPath (the structure
    // was renamed in between): the history of either holds the results of both. An item has one
    // such link; a new one replaces it, an empty sameAsPath removes it. False when it cannot be
    // stored (problem() says why) or both name the same item.
    bool setSameItem(const QString &itemPath, const QString &sameAsPath);
    // The item path itemPath was linked to by setSameItem; empty when none.
    QString sameItemAs(const QString &itemPath);
    // The item paths with results in the documents of an Object (case and blanks ignored), sorted.
    QStringList itemPaths(const QString &object);
    // The files listed as damaged at the last scans.
    QList<SkippedFile> skippedFiles();

private:
    enum class Change { Unchanged, Indexed, Skipped, Failed };
    Change indexOne(const QString &path, IndexReport &report);
    bool writeDocument(const DocumentFacts &facts, const QByteArray &hash, qint64 size, qint64 modifiedMs);
    bool writeSkipped(const QString &path, qint64 size, qint64 modifiedMs, const QString &problem);
    bool removeDocument(const QString &path);
    // Runs work in a transaction, again after a pause when the database was busy or another
    // writer got in the way; not again when the shared server was lost (lostServer() says so).
    bool inTransaction(const std::function<bool()> &work);
    // The first of count fresh IDs, -1 when none could be taken.
    qint64 takeIds(qint64 count);
    // scope: the folders or files being indexed; on a shared server only documents under them
    // may leave the index (the others may be another computer's).
    IndexReport indexList(const QStringList &files, const QStringList &scope, const Progress &progress);
    int removeMissing(const QStringList &scope);
    bool openFile(const QString &connection, const QString &file);
    bool connectServer();
    bool serverAnswers();
    void goOffline(const QString &reason);
    // Tries the server again when offline, at most every little while, and sends the queue.
    void retryServer();
    bool queueDocument(const QString &path);
    // The keys of the item and of every item linked to it, directly or through others.
    QStringList linkedKeys(const QString &key);

    const ResultTexts &m_texts;
    std::function<QString(const char *)> m_text;
    QString m_connection;      // the database in use: the file, the server, or offline the file
    QString m_localConnection; // the local file
    QString m_serverConnection;
    QString m_file;
    QString m_problem;
    ArchiveLocation m_location;
    QString m_password;
    QString m_offlineReason;
    bool m_offline = false;
    bool m_readOnly = false;
    bool m_needsPassword = false;
    bool m_lostServer = false;
    qint64 m_lastRetryMs = 0;
};

} // namespace dv
