#include "ArchiveIndex.h"
#include "ArchiveSchema.h"

#include "core/settings/AppPaths.h"

#include <QAtomicInt>
#include <QDirIterator>
#include <QFileInfo>
#include <QMultiHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>

namespace dv {
namespace {

constexpr int kBusyTimeoutMs = 10000;
constexpr int kAttempts = 40;

QString isoDate(const QDateTime &at)
{
    return at.isValid() ? at.toString(Qt::ISODate) : QString();
}

QDateTime fromIso(const QVariant &v)
{
    return v.isNull() ? QDateTime() : QDateTime::fromString(v.toString(), Qt::ISODate);
}

QVariant orNull(double limit)
{
    return std::isnan(limit) ? QVariant(QMetaType(QMetaType::Double)) : QVariant(limit);
}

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

qint64 nextId(QSqlDatabase &db, const char *table)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT MAX(id) FROM %1").arg(QLatin1String(table))) || !q.next())
        return -1;
    return q.value(0).toLongLong() + 1;
}

} // namespace

QString archiveIndexPath(const AppPaths &paths)
{
    const QString chosen = qEnvironmentVariable("DORVANE_ARCHIVE_INDEX");
    return chosen.isEmpty() ? paths.writableFile(QStringLiteral("ArchiveIndex.sqlite")) : chosen;
}

ArchiveIndex::ArchiveIndex(const ResultTexts &texts, std::function<QString(const char *)> text)
    : m_texts(texts), m_text(std::move(text))
{
    static QAtomicInt counter;
    m_connection = QStringLiteral("dv-archive-%1").arg(counter.fetchAndAddRelaxed(1));
}

ArchiveIndex::~ArchiveIndex()
{
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool ArchiveIndex::open(const QString &file)
{
    m_file = file;
    QSqlDatabase db = QSqlDatabase::contains(m_connection) ? QSqlDatabase::database(m_connection, false)
                                                           : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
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
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (migrateArchiveSchema(db, &m_problem)) {
            m_problem.clear();
            return true;
        }
        if (m_problem.contains(QLatin1String("newer version")))
            break;
        QThread::msleep(20 + 10 * attempt);
    }
    m_problem = file + QStringLiteral(": ") + m_problem;
    return false;
}

bool ArchiveIndex::inTransaction(const std::function<bool()> &work)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (db.transaction()) {
            if (work() && db.commit())
                return true;
            m_problem = db.lastError().text();
            db.rollback();
        } else {
            m_problem = db.lastError().text();
        }
        QThread::msleep(10 + 10 * attempt);
    }
    return false;
}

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

bool ArchiveIndex::writeDocument(const DocumentFacts &f, qint64 size, qint64 modifiedMs)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    return inTransaction([&] {
        // The deletion comes first, so the transaction holds the write lock before it reads the
        // next free IDs.
        if (!removeDocument(f.path))
            return false;
        const qint64 documentId = nextId(db, "documents");
        qint64 resultId = nextId(db, "results");
        if (documentId < 0 || resultId < 0)
            return false;
        const int failed = int(std::count_if(f.results.begin(), f.results.end(), [](const ResultFact &r) { return r.status == 1; }));
        QSqlQuery q(db);
        if (!run(q, "INSERT INTO documents (id, path, file_size, modified_ms, model, serial, first_date, last_date,"
                    " result_count, failed_count) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {documentId, f.path, size, modifiedMs, f.model, f.serial, isoDate(f.firstDate), isoDate(f.lastDate),
                  int(f.results.size()), failed}))
            return false;
        if (!q.prepare(QStringLiteral("INSERT INTO document_objects (document_id, name, name_key) VALUES (?, ?, ?)")))
            return false;
        for (const QString &o : f.objects) {
            q.addBindValue(documentId);
            q.addBindValue(o);
            q.addBindValue(nameKey(o));
            if (!q.exec())
                return false;
        }
        QSqlQuery r(db);
        QSqlQuery v(db);
        if (!r.prepare(QStringLiteral("INSERT INTO results (id, document_id, object_key, item_path, item_key, node_id,"
                                      " result_name, item_type, function_code, measured_at, status)"
                                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
            || !v.prepare(QStringLiteral("INSERT INTO quantities (result_id, name, number_value, unit, shown, limit_value,"
                                         " limit_kind) VALUES (?, ?, ?, ?, ?, ?, ?)")))
            return false;
        for (const ResultFact &res : f.results) {
            for (const QVariant &value : {QVariant(resultId), QVariant(documentId), QVariant(nameKey(res.object)),
                                          QVariant(res.itemPath), QVariant(itemPathKey(res.itemPath)), QVariant(res.nodeId),
                                          QVariant(res.name), QVariant(res.type), QVariant(res.functionCode),
                                          QVariant(isoDate(res.measuredAt)), QVariant(res.status)})
                r.addBindValue(value);
            if (!r.exec())
                return false;
            for (const QuantityFact &qf : res.quantities) {
                for (const QVariant &value : {QVariant(resultId), QVariant(qf.name), QVariant(qf.value), QVariant(qf.unit),
                                              QVariant(qf.shown), orNull(qf.limit), QVariant(int(qf.limitKind))})
                    v.addBindValue(value);
                if (!v.exec())
                    return false;
            }
            ++resultId;
        }
        return true;
    });
}

bool ArchiveIndex::writeSkipped(const QString &path, qint64 size, qint64 modifiedMs, const QString &problem)
{
    return inTransaction([&] {
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        return removeDocument(path)
               && run(q, "INSERT INTO skipped_files (path, file_size, modified_ms, problem) VALUES (?, ?, ?, ?)",
                      {path, size, modifiedMs, problem});
    });
}

ArchiveIndex::Change ArchiveIndex::indexOne(const QString &path, IndexReport &report)
{
    const QFileInfo info(path);
    const qint64 size = info.size();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (run(q, "SELECT file_size, modified_ms FROM documents WHERE path = ?", {path}) && q.next()
        && q.value(0).toLongLong() == size && q.value(1).toLongLong() == modified)
        return Change::Unchanged;
    if (run(q, "SELECT file_size, modified_ms, problem FROM skipped_files WHERE path = ?", {path}) && q.next()
        && q.value(0).toLongLong() == size && q.value(1).toLongLong() == modified) {
        report.skipped << SkippedFile{path, q.value(2).toString()};
        return Change::Skipped;
    }
    q.finish();
    DocumentFacts facts;
    QString problem;
    if (!readDocumentFacts(path, m_texts, m_text, &facts, &problem)) {
        report.skipped << SkippedFile{path, problem};
        return writeSkipped(path, size, modified, problem) ? Change::Skipped : Change::Failed;
    }
    return writeDocument(facts, size, modified) ? Change::Indexed : Change::Failed;
}

IndexReport ArchiveIndex::indexList(const QStringList &files, const Progress &progress)
{
    IndexReport report;
    for (int i = 0; i < files.size(); ++i) {
        if (progress && !progress(i, int(files.size()), files[i])) {
            report.cancelled = true;
            break;
        }
        switch (indexOne(files[i], report)) {
        case Change::Unchanged: ++report.unchanged; break;
        case Change::Indexed: ++report.indexed; break;
        case Change::Skipped: break;
        case Change::Failed:
            report.problem = m_problem;
            return report;
        }
    }
    if (progress && !report.cancelled)
        progress(int(files.size()), int(files.size()), QString());
    if (!report.cancelled)
        report.removed = removeMissing();
    return report;
}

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
    return indexList(files, progress);
}

IndexReport ArchiveIndex::indexFiles(const QStringList &files, const Progress &progress)
{
    QStringList absolute;
    for (const QString &f : files)
        absolute << QFileInfo(f).absoluteFilePath();
    return indexList(absolute, progress);
}

int ArchiveIndex::removeMissing()
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    QStringList gone;
    if (q.exec(QStringLiteral("SELECT path FROM documents UNION SELECT path FROM skipped_files"))) {
        while (q.next()) {
            const QString path = q.value(0).toString();
            if (!QFileInfo::exists(path))
                gone << path;
        }
    }
    q.finish();
    int removed = 0;
    for (const QString &path : gone)
        removed += inTransaction([&] { return removeDocument(path); }) ? 1 : 0;
    return removed;
}

QList<ArchivedDocument> ArchiveIndex::search(const ArchiveSearch &c)
{
    // The statement is made of fixed parts only; what the user typed goes in as bound values.
    QString sql = QStringLiteral("SELECT d.id, d.path, d.model, d.serial, d.first_date, d.last_date, d.result_count,"
                                 " d.failed_count FROM documents d WHERE 1 = 1");
    QVariantList values;
    if (!c.object.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND d.id IN (SELECT o.document_id FROM document_objects o WHERE o.name_key LIKE ? ESCAPE '!')");
        QString pattern = nameKey(c.object);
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
    if (!q.prepare(sql))
        return out;
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        return out;
    while (q.next()) {
        ArchivedDocument d;
        ids << q.value(0).toLongLong();
        d.path = q.value(1).toString();
        d.model = q.value(2).toString();
        d.serial = q.value(3).toString();
        d.firstDate = fromIso(q.value(4));
        d.lastDate = fromIso(q.value(5));
        d.resultCount = q.value(6).toInt();
        d.failedCount = q.value(7).toInt();
        out << d;
    }
    QSqlQuery o(db);
    o.prepare(QStringLiteral("SELECT name FROM document_objects WHERE document_id = ?"));
    for (qsizetype i = 0; i < out.size(); ++i) {
        o.addBindValue(ids[i]);
        if (o.exec())
            while (o.next())
                out[i].objects << o.value(0).toString();
    }
    return out;
}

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
    while (q.next()) {
        HistoryEntry e;
        e.documentPath = q.value(1).toString();
        e.measuredAt = fromIso(q.value(2));
        e.nodeId = q.value(3).toInt();
        e.resultName = q.value(4).toString();
        e.functionCode = q.value(5).toInt();
        e.status = q.value(6).toInt();
        e.itemPath = q.value(7).toString();
        byId.insert(q.value(0).toLongLong(), out.size());
        out << e;
    }
    if (!runWithKeys(QStringLiteral("SELECT q.result_id, q.name, q.number_value, q.unit, q.shown, q.limit_value, q.limit_kind"
                                    " FROM quantities q, results r WHERE q.result_id = r.id AND r.item_key IN (%1)").arg(in)))
        return out;
    while (q.next()) {
        const auto at = byId.constFind(q.value(0).toLongLong());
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

bool ArchiveIndex::setSameItem(const QString &itemPath, const QString &sameAsPath)
{
    const QString key = itemPathKey(itemPath);
    const QString sameAsKey = itemPathKey(sameAsPath);
    if (key.isEmpty() || key == sameAsKey)
        return false;
    return inTransaction([&] {
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        if (!run(q, "DELETE FROM item_aliases WHERE item_key = ?", {key}))
            return false;
        return sameAsKey.isEmpty()
               || run(q, "INSERT INTO item_aliases (item_key, item_path, same_as_key, same_as_path) VALUES (?, ?, ?, ?)",
                      {key, itemPath, sameAsKey, sameAsPath});
    });
}

QString ArchiveIndex::sameItemAs(const QString &itemPath)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (run(q, "SELECT same_as_path FROM item_aliases WHERE item_key = ?", {itemPathKey(itemPath)}) && q.next())
        return q.value(0).toString();
    return {};
}

QStringList ArchiveIndex::itemPaths(const QString &object)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    QStringList out;
    QSet<QString> keys;
    if (run(q, "SELECT item_path, item_key FROM results WHERE object_key = ? ORDER BY item_key", {nameKey(object)}))
        while (q.next())
            if (!keys.contains(q.value(1).toString())) {
                keys.insert(q.value(1).toString());
                out << q.value(0).toString();
            }
    return out;
}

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
