#pragma once
// The archive index's tables, as versioned migrations in portable SQL (no statement that only
// SQLite knows), so that a shared database server can hold the same index. The table
// "schema_version" holds the version the database is at; each migration brings it one further.
// Both engines (SQLite, PostgreSQL) run the same statements.
#include <QSqlDatabase>
#include <QString>

namespace dv {

// The newest schema version this program knows.
int archiveSchemaVersion();

// Brings the database to the newest version. False with a message when a statement fails or the
// database was made by a newer program (its version is above the one known here).
bool migrateArchiveSchema(QSqlDatabase &db, QString *problem);

} // namespace dv
