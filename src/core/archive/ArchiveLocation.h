#pragma once
// Where the archive index lives: a SQLite file on this computer (the default), or a PostgreSQL
// database shared by several computers. Written as a file path or as a connection text
// "postgresql://user@host:port/database?sslmode=require". A connection text never holds a
// password: the password comes from the desktop's keyring, PGPASSWORD, ~/.pgpass or a question
// when connecting, and is kept in memory only.
#include <QString>

namespace dv {

struct ArchiveLocation
{
    enum class Engine { SQLite, PostgreSQL };

    Engine engine = Engine::SQLite;
    QString file;       // SQLite: the index file
    QString host;       // PostgreSQL: a host name, or a folder holding the server's Unix socket
    int port = 5432;
    QString database;
    QString user;       // empty: the login name (libpq's default)
    QString sslMode = QStringLiteral("prefer"); // libpq's sslmode: TLS when the server offers it

    bool isServer() const { return engine == Engine::PostgreSQL; }
    // The file path or the connection text (without a password; parse() reads it back).
    QString text() const;
    // QPSQL's connect options: sslmode and a short connect timeout (an unreachable server is
    // found out quickly, the program queues instead of waiting).
    QString connectOptions() const;

    static ArchiveLocation sqliteFile(const QString &file);
    // A file path or a connection text. False with a message when the text is not understood or
    // holds a password.
    static bool parse(const QString &text, ArchiveLocation *location, QString *problem);
};

bool operator==(const ArchiveLocation &a, const ArchiveLocation &b);

} // namespace dv
