#pragma once
// The archive index: a database of the documents in the archive folders (and those the program
// opened or saved), with the named quantities of every result. It is only an index: the
// documents stay the truth, and a deleted index is rebuilt by the next scan.
//
// One SQLite file through Qt SQL. Several processes may use it at once (the program indexing in
// the background while dorvane-cli searches): each document is written in one transaction, and a
// transaction that meets a busy database is tried again. Every value goes in as a bound parameter.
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
    QString problem() const { return m_problem; }
    QString file() const { return m_file; }

    // Called per document: (done, total, path); returns false to cancel.
    using Progress = std::function<bool(int, int, const QString &)>;

    // Indexes every document (".TSR", any case) in the folders and their sub-folders, re-reading
    // only those whose size or time stamp changed, and drops documents that no longer exist.
    IndexReport indexFolders(const QStringList &folders, const Progress &progress = {});
    // Indexes the given files (the program's opened and saved documents).
    IndexReport indexFiles(const QStringList &files, const Progress &progress = {});
    // Drops documents (and skipped files) whose file is gone; returns how many.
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
    bool writeDocument(const DocumentFacts &facts, qint64 size, qint64 modifiedMs);
    bool writeSkipped(const QString &path, qint64 size, qint64 modifiedMs, const QString &problem);
    bool removeDocument(const QString &path);
    // Runs work in a transaction, again after a pause when the database was busy.
    bool inTransaction(const std::function<bool()> &work);
    IndexReport indexList(const QStringList &files, const Progress &progress);
    // The keys of the item and of every item linked to it, directly or through others.
    QStringList linkedKeys(const QString &key);

    const ResultTexts &m_texts;
    std::function<QString(const char *)> m_text;
    QString m_connection;
    QString m_file;
    QString m_problem;
};

} // namespace dv
