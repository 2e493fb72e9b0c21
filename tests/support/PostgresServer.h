#pragma once
// A throw-away PostgreSQL server for the tests of the shared archive: initdb into a temporary
// folder (as "nobody" when the tests run as root: the server refuses to run as root), listening
// only on a Unix socket in that folder, on a port number of its own; stopped and deleted when the
// object goes. A test that needs it fails when it did not start:
// QVERIFY2(server.running(), qPrintable(server.problem())).
#include <QString>
#include <QTemporaryDir>

namespace dvtest {

class PostgresServer
{
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer &) = delete;
    PostgresServer &operator=(const PostgresServer &) = delete;

    bool running() const { return m_running; }
    QString problem() const { return m_problem; }
    QString socketFolder() const;
    int port() const { return m_port; }
    // The superuser the server was made with (no password: the socket trusts local users).
    static QString superuser() { return QStringLiteral("dv_admin"); }

    // Stops the server (fast: open connections are cut) and starts it again on the same socket.
    bool stop();
    bool start();

    // Runs statements with psql as the superuser in database; false with problem() set.
    bool sql(const QString &database, const QString &statements, QString *output = nullptr);
    // A new empty database with a name of its own.
    QString createDatabase();
    // The connection text of database for user (the superuser by default).
    QString location(const QString &database, const QString &user = superuser()) const;

private:
    bool runTool(const QString &tool, const QStringList &args, QString *output = nullptr, int timeoutMs = 60000);
    QString dataFolder() const;

    QTemporaryDir m_dir;
    QString m_bin;
    int m_port = 0;
    bool m_running = false;
    bool m_asNobody = false;
    int m_databases = 0;
    QString m_problem;
};

} // namespace dvtest
