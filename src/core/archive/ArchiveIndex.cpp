/*
 * Keeps an index of .TSR document files and their results, either in a local SQLite file or on a
 * PostgreSQL server, with the local file as a fallback and send queue. The open overloads set up
 * the named connections; m_connection always names the one that reads and writes, and goOffline
 * switches it to the local one when the server stops answering. Indexing runs indexFolders or
 * indexFiles, then indexList, then indexOne, which chooses between skipping, updating the time
 * stamp, writeSkipped and writeDocument; every write goes through inTransaction, which retries.
 * While offline, written paths go into pending_documents, and retryServer and sendQueue later
 * index them again on the server. The search, history, item-alias and skipped-file queries read
 * through the same active connection, so open must succeed before any of them.
 */
#include "ArchiveIndex.h"
#include "ArchiveSchema.h"

#include "core/settings/AppPaths.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMultiHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <numeric>

namespace dv {
namespace {

// This is handed to SQLite, so a statement blocked by another process's lock waits up to 10 s
// before it fails.
constexpr int kBusyTimeoutMs = 10000;
// The same count serves schema migration and transactions. With pauses of 20 + 10·attempt ms,
// openFile can sleep 8.6 s in total; inTransaction, with 10 + 10·attempt ms, can sleep 8.2 s.
constexpr int kAttempts = 40;

// An invalid date is written as an empty text, which fromIso does not turn back into a valid date.
QString isoDate(const QDateTime &at)
{
    return at.isValid() ? at.toString(Qt::ISODate) : QString();
}

// A NULL column and a text that does not parse both give an invalid QDateTime.
QDateTime fromIso(const QVariant &v)
{
    return v.isNull() ? QDateTime() : QDateTime::fromString(v.toString(), Qt::ISODate);
}

// NaN means that there is no limit. It is bound as a typed null double, so the column holds NULL
// rather than NaN, and history leaves the limit at its default when it reads that NULL back.
QVariant orNull(double limit)
{
    return std::isnan(limit) ? QVariant(QMetaType(QMetaType::Double)) : QVariant(limit);
}

// The match ignores case, so "x.tsr" counts as well.
bool isDocumentName(const QString &name)
{
    return name.endsWith(QLatin1String(".TSR"), Qt::CaseInsensitive);
}

// One statement with its values bound in order; false leaves the error in the query.
bool run(QSqlQuery &q, const char *sql, std::initializer_list<QVariant> values)
{
    if (!q.prepare(QString::fromLatin1(sql)))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

// How long an offline index waits before it tries the server again on its own.
constexpr qint64 kRetryServerMs = 30000;

// The file's SHA-256 as hex; empty when it cannot be read.
QByteArray contentHash(const QString &path)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // If the file cannot be opened or read, the hash is empty. indexOne never treats an empty hash
    // as a match, so such a file is parsed again.
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f))
        return {};
    return hash.result().toHex();
}

// Whether path is one of the scope's files or lies in one of its folders.
bool inScope(const QString &path, const QStringList &scope)
{
    // Each scope entry is made absolute first, and a folder only matches with a slash after it.
    // With the scope "/data/arch", the path "/data/arch/a.TSR" is in scope, but
    // "/data/archive2/a.TSR" is not.
    for (const QString &s : scope) {
        const QString absolute = QFileInfo(s).absoluteFilePath();
        if (path == absolute || path.startsWith(absolute.endsWith(u'/') ? absolute : absolute + u'/'))
            return true;
    }
    return false;
}

// What the driver says when the server is not there (rather than refusing this login).
bool isUnreachable(const QString &message)
{
    // These phrases are matched anywhere in the message, ignoring case. Any other failure counts
    // as a refusal, such as a bad password or missing rights, and that does not take the index
    // offline.
    static const char *const kSigns[] = {"could not connect", "Connection refused", "timeout expired",
                                         "could not translate host name", "No such file or directory",
                                         "server closed the connection", "Is the server running", "Network is unreachable",
                                         "No route to host", "the database system is starting up",
                                         "the database system is shutting down"};
    for (const char *sign : kSigns)
        if (message.contains(QLatin1String(sign), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

// The environment variable, when set and non-empty, replaces the per-user writable file.
QString archiveIndexPath(const AppPaths &paths)
{
    const QString chosen = qEnvironmentVariable("DORVANE_ARCHIVE_INDEX");
    return chosen.isEmpty() ? paths.writableFile(QStringLiteral("ArchiveIndex.sqlite")) : chosen;
}

// A process-wide atomic counter gives every instance its own pair of connection names, so two
// indexes, even on different threads, never share a QSqlDatabase connection. The index starts on
// its local connection.
ArchiveIndex::ArchiveIndex(const ResultTexts &texts, std::function<QString(const char *)> text)
    : m_texts(texts), m_text(std::move(text))
{
    static QAtomicInt counter;
    m_localConnection = QStringLiteral("dv-archive-%1").arg(counter.fetchAndAddRelaxed(1));
    m_serverConnection = m_localConnection + QStringLiteral("-server");
    m_connection = m_localConnection;
}

ArchiveIndex::~ArchiveIndex()
{
    // database(name, false) gets the handle without opening it. The temporary handle is gone
    // before removeDatabase runs, so Qt does not see the connection still in use.
    for (const QString &name : {m_localConnection, m_serverConnection}) {
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
}

bool ArchiveIndex::open(const QString &file)
{
    m_file = file;
    m_location = ArchiveLocation::sqliteFile(file);
    m_connection = m_localConnection;
    // This clears any state left by an earlier open of the same object.
    m_offline = m_readOnly = m_needsPassword = false;
    if (!openFile(m_localConnection, file))
        return false;
    m_problem.clear();
    return true;
}

bool ArchiveIndex::openFile(const QString &connection, const QString &file)
{
    // The connection name is reused across opens, and closing it first lets the same object reopen
    // on another file.
    QSqlDatabase db = QSqlDatabase::contains(connection) ? QSqlDatabase::database(connection, false)
                                                         : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    if (!db.isValid()) {
        m_problem = QStringLiteral("the SQLite driver of Qt SQL is not installed (libqt6sql6-sqlite)");
        return false;
    }
    db.close();
    // The per-user data folder may not exist yet on a first run.
    QDir().mkpath(QFileInfo(file).absolutePath());
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open()) {
        m_problem = db.lastError().text();
        return false;
    }
    // The driver's own settings (not part of the schema): readers do not wait for a writer, and a
    // commit need not reach the disk before the next one (the index can always be rebuilt).
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // Another process may hold the lock while it migrates the same file, so migration is retried.
    // A "newer version" error cannot change by waiting, so the loop stops on it. The final error
    // is prefixed with the file path.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (migrateArchiveSchema(db, &m_problem))
            return true;
        if (m_problem.contains(QLatin1String("newer version")))
            break;
        QThread::msleep(20 + 10 * attempt);
    }
    m_problem = file + QStringLiteral(": ") + m_problem;
    return false;
}

// The local file is opened even for a server, because it is both the fallback index and the queue.
// An unreachable server still returns true, now offline on the local file. A refused login returns
// false with the reason in m_problem.
bool ArchiveIndex::open(const ArchiveLocation &location, const QString &localFile, const QString &password)
{
    if (!location.isServer())
        return open(location.file);
    m_location = location;
    m_password = password;
    // m_file holds the location's text, which prefixes the server error messages.
    m_file = location.text();
    m_offline = m_readOnly = m_needsPassword = false;
    m_offlineReason.clear();
    if (!openFile(m_localConnection, localFile))
        return false;
    if (connectServer()) {
        m_connection = m_serverConnection;
        m_problem.clear();
        return true;
    }
    if (!m_offline) // refused, not unreachable
        return false;
    m_connection = m_localConnection;
    m_problem.clear();
    return true;
}

bool ArchiveIndex::connectServer()
{
    QSqlDatabase db = QSqlDatabase::contains(m_serverConnection) ? QSqlDatabase::database(m_serverConnection, false)
                                                                 : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_serverConnection);
    if (!db.isValid()) {
        m_problem = QStringLiteral("the PostgreSQL driver of Qt SQL is not installed (libqt6sql6-psql)");
        return false;
    }
    db.close();
    db.setHostName(m_location.host);
    db.setPort(m_location.port);
    db.setDatabaseName(m_location.database);
    db.setUserName(m_location.user);
    db.setPassword(m_password);
    db.setConnectOptions(m_location.connectOptions());
    const bool opened = db.open();
    // The password stays in this object only: the connection forgets it once connected.
    db.setPassword(QString());
    if (!opened) {
        const QString message = db.lastError().text();
        if (isUnreachable(message)) {
            goOffline(message);
        } else {
            // A message that mentions "password" sets m_needsPassword, so the caller can ask for
            // one and open again.
            m_needsPassword = message.contains(QLatin1String("password"), Qt::CaseInsensitive);
            m_problem = m_file + QStringLiteral(": ") + message;
        }
        return false;
    }
    QString problem;
    bool migrated = false;
    // Besides "newer version", "permission denied" also ends the retries, since waiting will not
    // grant rights.
    for (int attempt = 0; attempt < kAttempts && !migrated; ++attempt) {
        migrated = migrateArchiveSchema(db, &problem);
        if (!migrated && (problem.contains(QLatin1String("newer version")) || problem.contains(QLatin1String("permission denied"))))
            break;
        if (!migrated)
            QThread::msleep(20 + 10 * attempt);
    }
    if (!migrated) {
        // A server that drops away during migration is handled like one that was never reached.
        if (isUnreachable(problem))
            goOffline(problem);
        else
            m_problem = m_file + QStringLiteral(": ") + problem;
        db.close();
        return false;
    }
    // Rights are the server's: a role that may not insert documents reads only.
    QSqlQuery q(db);
    // The role is read-only if the privilege query fails for any reason, not only when it answers
    // false.
    m_readOnly = !q.exec(QStringLiteral("SELECT has_table_privilege('documents', 'INSERT')")) || !q.next() || !q.value(0).toBool();
    m_offline = false;
    m_lostServer = false;
    return true;
}

// This is a cheap probe that inTransaction uses to tell a lost server from an ordinary failed
// write.
bool ArchiveIndex::serverAnswers()
{
    QSqlQuery q(QSqlDatabase::database(m_serverConnection, false));
    return q.exec(QStringLiteral("SELECT 1")) && q.next();
}

// The current time is recorded so that retryServer waits 30 s before it tries again. An empty or
// blank reason is replaced by a fixed message.
void ArchiveIndex::goOffline(const QString &reason)
{
    m_offline = true;
    m_offlineReason = reason.trimmed().isEmpty() ? QStringLiteral("the connection to the archive server was lost") : reason.trimmed();
    m_connection = m_localConnection;
    m_lastRetryMs = QDateTime::currentMSecsSinceEpoch();
    if (QSqlDatabase::contains(m_serverConnection))
        QSqlDatabase::database(m_serverConnection, false).close();
}

// The queue always lives in the local file, whichever connection is active. The count is 0 when
// the index is not shared or the query fails.
int ArchiveIndex::waitingCount()
{
    if (!isShared())
        return 0;
    QSqlQuery q(QSqlDatabase::database(m_localConnection, false));
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM pending_documents")) && q.next() ? q.value(0).toInt() : 0;
}

// Because path conflicts are ignored, a document queued twice is sent once. Called from
// writeDocument while offline, this runs on the same local connection and so inside its
// transaction.
bool ArchiveIndex::queueDocument(const QString &path)
{
    QSqlQuery q(QSqlDatabase::database(m_localConnection, false));
    return run(q, "INSERT INTO pending_documents (path) VALUES (?) ON CONFLICT (path) DO NOTHING", {path});
}

// This returns the number of documents sent, 0 when the role is read-only, or -1 when the server
// cannot be reached or is lost on the way. Documents that are not sent stay queued.
int ArchiveIndex::sendQueue()
{
    if (!isShared())
        return 0;
    if (m_offline) {
        if (!connectServer())
            return -1;
        m_connection = m_serverConnection;
    }
    if (m_readOnly)
        return 0;
    QSqlDatabase local = QSqlDatabase::database(m_localConnection, false);
    QStringList paths;
    QSqlQuery q(local);
    if (q.exec(QStringLiteral("SELECT path FROM pending_documents ORDER BY path")))
        while (q.next())
            paths << q.value(0).toString();
    // All paths are read before any are deleted. finish releases the read so the same query object
    // can run the DELETE statements.
    q.finish();
    int sent = 0;
    for (const QString &path : std::as_const(paths)) {
        // A queued file that no longer exists is not sent, but it is still taken out of the queue.
        if (QFileInfo::exists(path)) {
            IndexReport report;
            // indexOne now runs on the server connection, and a file the server already holds with
            // the same size and time counts as sent. A lost server returns -1; any other failure
            // returns the count so far and stops at this path.
            if (indexOne(path, report) == Change::Failed) {
                if (m_lostServer)
                    goOffline(m_problem);
                return m_offline ? -1 : sent;
            }
            ++sent;
        }
        // Sent (or gone from the disk): out of the queue. A crash before this line sends it again,
        // which replaces the server's copy by the same document.
        run(q, "DELETE FROM pending_documents WHERE path = ?", {path});
    }
    return sent;
}

// While online, every call tries to send the queue. While offline, a call only reconnects once 30
// s have passed since goOffline or the last try: one at 10 s returns at once, and one at 31 s
// reconnects.
void ArchiveIndex::retryServer()
{
    if (!isShared())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_offline && now - m_lastRetryMs < kRetryServerMs)
        return;
    m_lastRetryMs = now;
    sendQueue();
}

// work runs on the active connection and may run up to 40 times, after a rollback each time, so it
// must be repeatable. When work returns false it should set m_problem, or a generic message is
// used. An online shared server that stops answering sets m_lostServer, and "permission denied"
// sets m_readOnly; both stop the retries at once.
bool ArchiveIndex::inTransaction(const std::function<bool()> &work)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    m_lostServer = false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (db.transaction()) {
            // This clears the message first, so a failure reported afterwards comes from this
            // attempt.
            m_problem.clear();
            const bool done = work();
            if (done && db.commit())
                return true;
            if (done)
                m_problem = db.lastError().text();
            else if (m_problem.isEmpty())
                m_problem = QStringLiteral("the index could not be written");
            db.rollback();
        } else {
            m_problem = db.lastError().text();
        }
        // A shared server gone away is not waited for: the caller queues instead.
        if (isShared() && !m_offline && !serverAnswers()) {
            m_lostServer = true;
            return false;
        }
        if (m_problem.contains(QLatin1String("permission denied"), Qt::CaseInsensitive)) {
            m_readOnly = true;
            return false;
        }
        QThread::msleep(10 + 10 * attempt);
    }
    return false;
}

// This reserves count consecutive IDs by raising the counter and reading it back. With next_id at
// 100 and a count of 4, the counter becomes 104 and first is 100, so the IDs are 100 to 103. It
// returns -1 on failure.
qint64 ArchiveIndex::takeIds(qint64 count)
{
    // A short transaction of its own: parallel writers each take a range and then write their
    // documents side by side (unused IDs of a failed document leave a gap, which is harmless).
    qint64 first = -1;
    const bool taken = inTransaction([&] {
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        if (!run(q, "UPDATE id_counter SET next_id = next_id + ?", {count}) || !q.exec(QStringLiteral("SELECT next_id FROM id_counter"))
            || !q.next()) {
            m_problem = q.lastError().text();
            return false;
        }
        first = q.value(0).toLongLong() - count;
        return true;
    });
    return taken ? first : -1;
}

// Child rows go before their parents: quantities, then results, then objects, then the document,
// and finally any skipped entry. The chain stops at the first failing statement. There is no
// transaction of its own, so callers wrap it in inTransaction.
bool ArchiveIndex::removeDocument(const QString &path)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    const bool ok = run(q, "DELETE FROM quantities WHERE result_id IN (SELECT r.id FROM results r, documents d"
                           " WHERE r.document_id = d.id AND d.path = ?)", {path})
                    && run(q, "DELETE FROM results WHERE document_id IN (SELECT id FROM documents WHERE path = ?)", {path})
                    && run(q, "DELETE FROM document_objects WHERE document_id IN (SELECT id FROM documents WHERE path = ?)", {path})
                    && run(q, "DELETE FROM documents WHERE path = ?", {path})
                    && run(q, "DELETE FROM skipped_files WHERE path = ?", {path});
    if (!ok)
        m_problem = q.lastError().text();
    return ok;
}

// This takes 1 + n IDs in one committed step: the first for the document and the rest for its
// results. With 3 results it takes 4 IDs, and the results get firstId + 1 to firstId + 3. If the
// path is already indexed, the upsert keeps the old document ID, and firstId is left as a gap.
bool ArchiveIndex::writeDocument(const DocumentFacts &f, const QByteArray &hash, qint64 size, qint64 modifiedMs)
{
    const qint64 firstId = takeIds(1 + qint64(f.results.size()));
    if (firstId < 0)
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // Whether to queue is decided once, before the transaction, so every retry of it does the
    // same.
    const bool queue = isShared() && m_offline;
    return inTransaction([&] {
        // failed_count is the number of results whose status is 1.
        const int failed = int(std::count_if(f.results.begin(), f.results.end(), [](const ResultFact &r) { return r.status == 1; }));
        QSqlQuery q(db);
        const auto fail = [&](const QSqlQuery &query) {
            m_problem = query.lastError().text();
            return false;
        };
        // The document's row first, keyed by its path: a second writer of the same document waits
        // here until the first has committed, then replaces what the first wrote.
        if (!run(q, "INSERT INTO documents (id, path, file_size, modified_ms, content_hash, model, serial, first_date,"
                    " last_date, result_count, failed_count) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                    " ON CONFLICT (path) DO UPDATE SET file_size = excluded.file_size, modified_ms = excluded.modified_ms,"
                    " content_hash = excluded.content_hash, model = excluded.model, serial = excluded.serial,"
                    " first_date = excluded.first_date, last_date = excluded.last_date,"
                    " result_count = excluded.result_count, failed_count = excluded.failed_count",
                 {firstId, f.path, size, modifiedMs, QString::fromLatin1(hash), f.model, f.serial, isoDate(f.firstDate),
                  isoDate(f.lastDate), int(f.results.size()), failed}))
            return fail(q);
        // The ID is read back because the upsert may have kept an existing row's ID instead of
        // firstId.
        if (!run(q, "SELECT id FROM documents WHERE path = ?", {f.path}) || !q.next())
            return fail(q);
        const qint64 documentId = q.value(0).toLongLong();
        q.finish();
        // The old children are removed so that rewriting a document replaces its results instead
        // of adding to them. A skipped entry goes too, since the file can now be read.
        if (!run(q, "DELETE FROM quantities WHERE result_id IN (SELECT id FROM results WHERE document_id = ?)", {documentId})
            || !run(q, "DELETE FROM results WHERE document_id = ?", {documentId})
            || !run(q, "DELETE FROM document_objects WHERE document_id = ?", {documentId})
            || !run(q, "DELETE FROM skipped_files WHERE path = ?", {f.path}))
            return fail(q);
        // One statement is prepared and then rebound for each object, with the values in the order
        // of the question marks.
        if (!q.prepare(QStringLiteral("INSERT INTO document_objects (document_id, name, name_key) VALUES (?, ?, ?)")))
            return fail(q);
        for (const QString &o : f.objects) {
            q.addBindValue(documentId);
            q.addBindValue(o);
            q.addBindValue(nameKey(o));
            if (!q.exec())
                return fail(q);
        }
        QSqlQuery r(db);
        QSqlQuery v(db);
        if (!r.prepare(QStringLiteral("INSERT INTO results (id, document_id, object_key, item_path, item_key, node_id,"
                                      " result_name, item_type, function_code, measured_at, status)"
                                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
            || !v.prepare(QStringLiteral("INSERT INTO quantities (result_id, name, number_value, unit, shown, limit_value,"
                                         " limit_kind) VALUES (?, ?, ?, ?, ?, ?, ?)")))
            return fail(r);
        qint64 resultId = firstId + 1;
        for (const ResultFact &res : f.results) {
            for (const QVariant &value : {QVariant(resultId), QVariant(documentId), QVariant(nameKey(res.object)),
                                          QVariant(res.itemPath), QVariant(itemPathKey(res.itemPath)), QVariant(res.nodeId),
                                          QVariant(res.name), QVariant(res.type), QVariant(res.functionCode),
                                          QVariant(isoDate(res.measuredAt)), QVariant(res.status)})
                r.addBindValue(value);
            if (!r.exec())
                return fail(r);
            for (const QuantityFact &qf : res.quantities) {
                for (const QVariant &value : {QVariant(resultId), QVariant(qf.name), QVariant(qf.value), QVariant(qf.unit),
                                              QVariant(qf.shown), orNull(qf.limit), QVariant(int(qf.limitKind))})
                    v.addBindValue(value);
                if (!v.exec())
                    return fail(v);
            }
            ++resultId;
        }
        // Offline, the local index and the queue change together.
        return !queue || queueDocument(f.path) || fail(q);
    });
}

// Any indexed document at this path is removed first, so the file becomes a skipped entry and
// nothing else; the entry is upserted by path.
bool ArchiveIndex::writeSkipped(const QString &path, qint64 size, qint64 modifiedMs, const QString &problem)
{
    return inTransaction([&] {
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        if (!removeDocument(path))
            return false;
        if (!run(q, "INSERT INTO skipped_files (path, file_size, modified_ms, problem) VALUES (?, ?, ?, ?)"
                         " ON CONFLICT (path) DO UPDATE SET file_size = excluded.file_size,"
                         " modified_ms = excluded.modified_ms, problem = excluded.problem",
                 {path, size, modifiedMs, problem})) {
            m_problem = q.lastError().text();
            return false;
        }
        return true;
    });
}

// Equal size and modification time mean Unchanged, without reading the file. A skipped entry with
// the same size and time is reported again without parsing. Otherwise the file is hashed: a file
// that was only touched, with the same hash, just gets its new time stored. Anything else is
// parsed and written, or recorded as skipped.
ArchiveIndex::Change ArchiveIndex::indexOne(const QString &path, IndexReport &report)
{
    const QFileInfo info(path);
    const qint64 size = info.size();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    QString indexedHash;
    if (run(q, "SELECT file_size, modified_ms, content_hash FROM documents WHERE path = ?", {path}) && q.next()) {
        if (q.value(0).toLongLong() == size && q.value(1).toLongLong() == modified)
            return Change::Unchanged;
        indexedHash = q.value(2).toString();
    }
    // This second lookup reuses q. A skipped entry only counts when its size and time still match
    // the file.
    if (run(q, "SELECT file_size, modified_ms, problem FROM skipped_files WHERE path = ?", {path}) && q.next()
        && q.value(0).toLongLong() == size && q.value(1).toLongLong() == modified) {
        report.skipped << SkippedFile{path, q.value(2).toString()};
        return Change::Skipped;
    }
    q.finish();
    const QByteArray hash = contentHash(path);
    // Only the time stamp changed (copied back, touched): the document stays as it is.
    if (!hash.isEmpty() && QString::fromLatin1(hash) == indexedHash) {
        const bool kept = inTransaction([&] {
            QSqlQuery u(QSqlDatabase::database(m_connection, false));
            return run(u, "UPDATE documents SET modified_ms = ? WHERE path = ?", {modified, path});
        });
        return kept ? Change::Unchanged : Change::Failed;
    }
    DocumentFacts facts;
    QString problem;
    if (!readDocumentFacts(path, m_texts, m_text, &facts, &problem)) {
        report.skipped << SkippedFile{path, problem};
        return writeSkipped(path, size, modified, problem) ? Change::Skipped : Change::Failed;
    }
    if (!writeDocument(facts, hash, size, modified))
        return Change::Failed;
    // report.queued counts the documents that were written locally and queued while offline.
    if (isShared() && m_offline)
        ++report.queued;
    return Change::Indexed;
}

// The server is retried first. A read-only online index returns at once with readOnly set.
// progress receives (index, total, path) before each file, and false cancels the run; a final
// (total, total, empty) marks the end. A failure returns early, and neither a failure nor a cancel
// runs removeMissing.
IndexReport ArchiveIndex::indexList(const QStringList &files, const QStringList &scope, const Progress &progress)
{
    IndexReport report;
    retryServer();
    if (m_readOnly && !m_offline) {
        report.readOnly = true;
        return report;
    }
    for (int i = 0; i < files.size(); ++i) {
        if (progress && !progress(i, int(files.size()), files[i])) {
            report.cancelled = true;
            break;
        }
        Change change = indexOne(files[i], report);
        // When the server is lost mid-run, the same file is indexed again, now locally and queued,
        // and so are the files after it.
        if (change == Change::Failed && m_lostServer) {
            // The server went away: this document and the rest go into the local queue.
            goOffline(m_problem);
            change = indexOne(files[i], report);
        }
        if (change == Change::Failed && m_readOnly && !m_offline) {
            report.readOnly = true;
            return report;
        }
        switch (change) {
        case Change::Unchanged: ++report.unchanged; break;
        case Change::Indexed: ++report.indexed; break;
        // Skipped files are already listed in the report by indexOne.
        case Change::Skipped: break;
        case Change::Failed:
            report.problem = m_problem;
            return report;
        }
    }
    if (progress && !report.cancelled)
        progress(int(files.size()), int(files.size()), QString());
    if (!report.cancelled)
        report.removed = removeMissing(scope);
    return report;
}

// The search recurses into subfolders and keeps only .TSR names, as absolute paths. Sorting gives
// a stable order, and the folders become the scope for removeMissing.
IndexReport ArchiveIndex::indexFolders(const QStringList &folders, const Progress &progress)
{
    QStringList files;
    for (const QString &folder : folders) {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (isDocumentName(path))
                files << QFileInfo(path).absoluteFilePath();
        }
    }
    files.sort();
    return indexList(files, folders, progress);
}

// Here the files themselves are the scope, so only these paths can be removed as missing.
IndexReport ArchiveIndex::indexFiles(const QStringList &files, const Progress &progress)
{
    QStringList absolute;
    for (const QString &f : files)
        absolute << QFileInfo(f).absoluteFilePath();
    return indexList(absolute, absolute, progress);
}

// Without a scope, an online shared index removes nothing; a local or offline one checks every
// indexed path.
int ArchiveIndex::removeMissing()
{
    return removeMissing(QStringList());
}

// Every document or skipped path that no longer exists on disk is removed, each in its own
// transaction. The count is the number of removals that succeeded.
int ArchiveIndex::removeMissing(const QStringList &scope)
{
    // A shared archive holds other computers' documents too: only those under the folders (or
    // the files) being indexed here may be found missing.
    const bool scoped = isShared() && !m_offline;
    if (scoped && scope.isEmpty())
        return 0;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    QStringList gone;
    if (q.exec(QStringLiteral("SELECT path FROM documents UNION SELECT path FROM skipped_files"))) {
        while (q.next()) {
            const QString path = q.value(0).toString();
            if ((!scoped || inScope(path, scope)) && !QFileInfo::exists(path))
                gone << path;
        }
    }
    q.finish();
    int removed = 0;
    for (const QString &path : gone)
        removed += inTransaction([&] { return removeDocument(path); }) ? 1 : 0;
    return removed;
}

// Blank criteria add nothing. The two date criteria select documents whose span overlaps the
// chosen days, with both ends included: since compares last_date with the start of that day, and
// until compares first_date with the start of the next day.
QList<ArchivedDocument> ArchiveIndex::search(const ArchiveSearch &c)
{
    // The statement is made of fixed parts only; what the user typed goes in as bound values.
    QString sql = QStringLiteral("SELECT d.id, d.path, d.model, d.serial, d.first_date, d.last_date, d.result_count,"
                                 " d.failed_count FROM documents d WHERE 1 = 1");
    QVariantList values;
    if (!c.object.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND d.id IN (SELECT o.document_id FROM document_objects o WHERE o.name_key LIKE ? ESCAPE '!')");
        QString pattern = nameKey(c.object);
        // '!' is the LIKE escape, so typed '%' and '_' match themselves. A key "A_1" becomes the
        // pattern "%A!_1%", which matches anywhere in the object key.
        pattern.replace(u'!', QLatin1String("!!")).replace(u'%', QLatin1String("!%")).replace(u'_', QLatin1String("!_"));
        values << QString(u'%' + pattern + u'%');
    }
    if (!c.serial.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND d.serial = ?");
        values << c.serial.trimmed();
    }
    if (c.failedOnly)
        sql += QStringLiteral(" AND d.failed_count > 0");
    if (c.since.isValid()) {
        sql += QStringLiteral(" AND d.last_date >= ?");
        values << c.since.startOfDay().toString(Qt::ISODate);
    }
    if (c.until.isValid()) {
        sql += QStringLiteral(" AND d.first_date < ?");
        values << c.until.addDays(1).startOfDay().toString(Qt::ISODate);
    }
    sql += QStringLiteral(" ORDER BY d.first_date, d.path");
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    QList<ArchivedDocument> out;
    QList<qint64> ids;
    // A failed prepare or exec gives an empty list, the same as finding nothing.
    if (!q.prepare(sql))
        return out;
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        return out;
    // Sorted here as well: a server's collation may order texts otherwise than SQLite does.
    struct Row
    {
        QString firstDate;
        qint64 id;
        ArchivedDocument document;
    };
    QList<Row> rows;
    while (q.next()) {
        ArchivedDocument d;
        d.path = q.value(1).toString();
        d.model = q.value(2).toString();
        d.serial = q.value(3).toString();
        d.firstDate = fromIso(q.value(4));
        d.lastDate = fromIso(q.value(5));
        d.resultCount = q.value(6).toInt();
        d.failedCount = q.value(7).toInt();
        rows << Row{q.value(4).toString(), q.value(0).toLongLong(), d};
    }
    // The rows are ordered by the stored first_date text, then by path.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return a.firstDate != b.firstDate ? a.firstDate < b.firstDate : a.document.path < b.document.path;
    });
    for (const Row &row : std::as_const(rows)) {
        ids << row.id;
        out << row.document;
    }
    QSqlQuery o(db);
    // The objects are fetched per document after sorting, so ids[i] belongs to out[i].
    o.prepare(QStringLiteral("SELECT name FROM document_objects WHERE document_id = ?"));
    for (qsizetype i = 0; i < out.size(); ++i) {
        o.addBindValue(ids[i]);
        if (o.exec())
            while (o.next())
                out[i].objects << o.value(0).toString();
    }
    return out;
}

// Each alias link is treated as running both ways, and the closure is gathered breadth-first from
// key. The result starts with key and has no duplicates. With links a→b and c→b, the key a gives
// [a, b, c].
QStringList ArchiveIndex::linkedKeys(const QString &key)
{
    // The links are few (one per renamed item), so they are followed here rather than in SQL.
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    QMultiHash<QString, QString> links;
    if (q.exec(QStringLiteral("SELECT item_key, same_as_key FROM item_aliases"))) {
        while (q.next()) {
            links.insert(q.value(0).toString(), q.value(1).toString());
            links.insert(q.value(1).toString(), q.value(0).toString());
        }
    }
    QStringList keys{key};
    for (qsizetype i = 0; i < keys.size(); ++i)
        for (const QString &k : links.values(keys[i]))
            if (!keys.contains(k))
                keys << k;
    return keys;
}

QList<HistoryEntry> ArchiveIndex::history(const QString &itemPath)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QList<HistoryEntry> out;
    QHash<qint64, qsizetype> byId;
    const QStringList keys = linkedKeys(itemPathKey(itemPath));
    QStringList marks;
    // One placeholder is made per linked key, such as "?,?,?" for three keys; both statements bind
    // the keys in this order.
    marks.fill(QStringLiteral("?"), keys.size());
    const QString in = marks.join(u',');
    QSqlQuery q(db);
    const auto runWithKeys = [&](const QString &sql) {
        if (!q.prepare(sql))
            return false;
        for (const QString &k : keys)
            q.addBindValue(k);
        return q.exec();
    };
    if (!runWithKeys(QStringLiteral("SELECT r.id, d.path, r.measured_at, r.node_id, r.result_name, r.function_code, r.status,"
                                    " r.item_path FROM results r, documents d WHERE r.document_id = d.id AND r.item_key IN (%1)"
                                    " ORDER BY r.measured_at, d.path, r.node_id").arg(in)))
        return out;
    QList<QPair<qint64, QString>> order; // (result ID, measured_at as stored)
    while (q.next()) {
        HistoryEntry e;
        order << qMakePair(q.value(0).toLongLong(), q.value(2).toString());
        e.documentPath = q.value(1).toString();
        e.measuredAt = fromIso(q.value(2));
        e.nodeId = q.value(3).toInt();
        e.resultName = q.value(4).toString();
        e.functionCode = q.value(5).toInt();
        e.status = q.value(6).toInt();
        e.itemPath = q.value(7).toString();
        out << e;
    }
    // Oldest first, then by document and node, the same on every engine's collation.
    QList<qsizetype> index(out.size());
    std::iota(index.begin(), index.end(), 0);
    std::stable_sort(index.begin(), index.end(), [&](qsizetype a, qsizetype b) {
        if (order[a].second != order[b].second)
            return order[a].second < order[b].second;
        if (out[a].documentPath != out[b].documentPath)
            return out[a].documentPath < out[b].documentPath;
        return out[a].nodeId < out[b].nodeId;
    });
    QList<HistoryEntry> sorted;
    for (qsizetype i : std::as_const(index)) {
        // byId maps each result ID to its position after sorting, so the quantities below land in
        // the right entry.
        byId.insert(order[i].first, sorted.size());
        sorted << out[i];
    }
    out = sorted;
    if (!runWithKeys(QStringLiteral("SELECT q.result_id, q.name, q.number_value, q.unit, q.shown, q.limit_value, q.limit_kind"
                                    " FROM quantities q, results r WHERE q.result_id = r.id AND r.item_key IN (%1)").arg(in)))
        return out;
    while (q.next()) {
        const auto at = byId.constFind(q.value(0).toLongLong());
        // Quantities whose result is not in the first list are ignored.
        if (at == byId.constEnd())
            continue;
        QuantityFact f;
        f.name = q.value(1).toString();
        f.value = q.value(2).toDouble();
        f.unit = q.value(3).toString();
        f.shown = q.value(4).toString();
        if (!q.value(5).isNull())
            f.limit = q.value(5).toDouble();
        f.limitKind = LimitKind(q.value(6).toInt());
        out[*at].quantities << f;
    }
    return out;
}

// An item links to at most one other item, because its old link is deleted first, and an empty
// sameAsPath only removes the link. An empty key, or a link to the item itself, is refused. An
// online read-only index refuses with a message.
bool ArchiveIndex::setSameItem(const QString &itemPath, const QString &sameAsPath)
{
    const QString key = itemPathKey(itemPath);
    const QString sameAsKey = itemPathKey(sameAsPath);
    if (key.isEmpty() || key == sameAsKey)
        return false;
    if (m_readOnly && !m_offline) {
        m_problem = QStringLiteral("read-only archive");
        return false;
    }
    return inTransaction([&] {
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        if (!run(q, "DELETE FROM item_aliases WHERE item_key = ?", {key}))
            return false;
        return sameAsKey.isEmpty()
               || run(q, "INSERT INTO item_aliases (item_key, item_path, same_as_key, same_as_path) VALUES (?, ?, ?, ?)",
                      {key, itemPath, sameAsKey, sameAsPath});
    });
}

// This returns an empty string when the item has no link or the query fails.
QString ArchiveIndex::sameItemAs(const QString &itemPath)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (run(q, "SELECT same_as_path FROM item_aliases WHERE item_key = ?", {itemPathKey(itemPath)}) && q.next())
        return q.value(0).toString();
    return {};
}

// This gives one path per item key, in key order, taking the first path the query returned for
// each key.
QStringList ArchiveIndex::itemPaths(const QString &object)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    QList<QPair<QString, QString>> found; // (key, path)
    if (run(q, "SELECT item_path, item_key FROM results WHERE object_key = ? ORDER BY item_key", {nameKey(object)}))
        while (q.next())
            found << qMakePair(q.value(1).toString(), q.value(0).toString());
    // By key as SQLite orders them, whatever the server's collation.
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList out;
    QSet<QString> keys;
    for (const auto &[key, path] : std::as_const(found))
        if (!keys.contains(key)) {
            keys.insert(key);
            out << path;
        }
    return out;
}

// Skipped paths come with their recorded problems, ordered by path; a failed query gives an empty
// list.
QList<SkippedFile> ArchiveIndex::skippedFiles()
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    QList<SkippedFile> out;
    if (q.exec(QStringLiteral("SELECT path, problem FROM skipped_files ORDER BY path")))
        while (q.next())
            out << SkippedFile{q.value(0).toString(), q.value(1).toString()};
    return out;
}

} // namespace dv
