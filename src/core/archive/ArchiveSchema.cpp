#include "ArchiveSchema.h"

#include <QSqlError>
#include <QSqlQuery>

#include <initializer_list>
#include <iterator>

namespace dv {
namespace {

struct Migration
{
    int version; // the version the database is at afterwards
    std::initializer_list<const char *> statements;
};

// Dates are ISO texts ("2026-12-13T10:22:33", sortable everywhere), file times milliseconds since
// 1970. IDs are given by the program, not by the database, so no auto-increment dialect is needed.
const Migration kMigrations[] = {
    {1,
     {"CREATE TABLE documents (id INTEGER NOT NULL PRIMARY KEY, path VARCHAR(4000) NOT NULL UNIQUE,"
      " file_size BIGINT NOT NULL, modified_ms BIGINT NOT NULL, model VARCHAR(200), serial VARCHAR(200),"
      " first_date VARCHAR(19), last_date VARCHAR(19), result_count INTEGER NOT NULL, failed_count INTEGER NOT NULL)",
      "CREATE TABLE document_objects (document_id INTEGER NOT NULL, name VARCHAR(400) NOT NULL,"
      " name_key VARCHAR(400) NOT NULL)",
      "CREATE INDEX document_objects_document ON document_objects (document_id)",
      "CREATE INDEX document_objects_key ON document_objects (name_key)",
      "CREATE TABLE results (id INTEGER NOT NULL PRIMARY KEY, document_id INTEGER NOT NULL,"
      " object_key VARCHAR(400) NOT NULL, item_path VARCHAR(4000) NOT NULL, item_key VARCHAR(4000) NOT NULL,"
      " node_id INTEGER NOT NULL, result_name VARCHAR(400), item_type INTEGER NOT NULL,"
      " function_code INTEGER NOT NULL, measured_at VARCHAR(19), status INTEGER NOT NULL)",
      "CREATE INDEX results_item ON results (item_key, measured_at)",
      "CREATE INDEX results_document ON results (document_id)",
      "CREATE TABLE quantities (result_id INTEGER NOT NULL, name VARCHAR(40) NOT NULL,"
      " number_value DOUBLE PRECISION NOT NULL, unit VARCHAR(16), shown VARCHAR(60),"
      " limit_value DOUBLE PRECISION, limit_kind INTEGER NOT NULL)",
      "CREATE INDEX quantities_result ON quantities (result_id)",
      "CREATE TABLE skipped_files (path VARCHAR(4000) NOT NULL UNIQUE, file_size BIGINT NOT NULL,"
      " modified_ms BIGINT NOT NULL, problem VARCHAR(2000))",
      "CREATE TABLE schema_version (version INTEGER NOT NULL)",
      "INSERT INTO schema_version (version) VALUES (0)"}},
    // Items renamed between inspections: the item a later inspection calls item_path is the one
    // earlier inspections called same_as_path.
    {2,
     {"CREATE TABLE item_aliases (item_key VARCHAR(4000) NOT NULL UNIQUE, item_path VARCHAR(4000) NOT NULL,"
      " same_as_key VARCHAR(4000) NOT NULL, same_as_path VARCHAR(4000) NOT NULL)"}},
    // Several writers at once (a shared server): IDs come from a counter row, taken in a short
    // transaction of their own, instead of MAX(id) + 1 inside each document's transaction (which
    // only one writer at a time can hold). The content hash lets a document whose time stamp alone
    // changed stay as it is. pending_documents is the queue of documents indexed on this computer
    // while the shared server could not be reached.
    {3,
     {"ALTER TABLE documents ADD COLUMN content_hash VARCHAR(64)",
      "CREATE TABLE id_counter (next_id BIGINT NOT NULL)",
      "INSERT INTO id_counter (next_id) SELECT COALESCE(MAX(t.top), 0) + 1 FROM"
      " (SELECT MAX(id) AS top FROM documents UNION ALL SELECT MAX(id) AS top FROM results) t",
      "CREATE TABLE pending_documents (path VARCHAR(4000) NOT NULL UNIQUE)"}},
};

int storedVersion(QSqlDatabase &db)
{
    if (!db.tables().contains(QStringLiteral("schema_version")))
        return 0;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT version FROM schema_version")) || !q.next())
        return 0;
    return q.value(0).toInt();
}

} // namespace

int archiveSchemaVersion()
{
    return std::prev(std::end(kMigrations))->version;
}

bool migrateArchiveSchema(QSqlDatabase &db, QString *problem)
{
    int version = storedVersion(db);
    if (version > archiveSchemaVersion()) {
        *problem = QStringLiteral("the archive index was made by a newer version of the program (schema %1, this "
                                  "program knows %2)").arg(version).arg(archiveSchemaVersion());
        return false;
    }
    for (const Migration &m : kMigrations) {
        if (m.version <= version)
            continue;
        // Another process may be migrating the same database: the first one to commit wins, the
        // other finds the version raised and goes on.
        if (!db.transaction()) {
            *problem = db.lastError().text();
            return false;
        }
        version = storedVersion(db);
        if (m.version <= version) {
            db.rollback();
            continue;
        }
        QSqlQuery q(db);
        for (const char *statement : m.statements) {
            if (!q.exec(QString::fromLatin1(statement))) {
                *problem = q.lastError().text();
                db.rollback();
                return false;
            }
        }
        q.prepare(QStringLiteral("UPDATE schema_version SET version = ?"));
        q.addBindValue(m.version);
        if (!q.exec() || !db.commit()) {
            *problem = q.lastError().isValid() ? q.lastError().text() : db.lastError().text();
            db.rollback();
            return false;
        }
        version = m.version;
    }
    return true;
}

} // namespace dv
