/*
 * Sets up a throw-away PostgreSQL server. The constructor finds the newest server programs, hands
 * the temporary folder to nobody when running as root, picks a port, runs initdb and then start.
 * Every tool runs through runTool, which records the reason in m_problem on failure, so an early
 * return leaves running() false with problem() filled. sql, createDatabase and location all reach
 * the server through the Unix socket in the temporary folder. The destructor stops a running
 * server before QTemporaryDir deletes the folder.
 */
#include "PostgresServer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

namespace dvtest {
namespace {

// The newest server's programs (Debian keeps them out of PATH).
QString serverBin()
{
    // Version folders are sorted as numbers and tried newest first, so "16" wins over "13". The
    // first folder with an initdb is returned, or an empty string when none has one.
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*it);
        if (QFileInfo::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    return {};
}

} // namespace

PostgresServer::PostgresServer()
{
    m_bin = serverBin();
    if (m_bin.isEmpty()) {
        m_problem = QStringLiteral("no PostgreSQL server under /usr/lib/postgresql (scripts/install-deps.sh installs it)");
        return;
    }
    if (!m_dir.isValid()) {
        m_problem = QStringLiteral("no temporary folder: ") + m_dir.errorString();
        return;
    }
    // As root every tool runs as nobody, so the folder must belong to nobody for initdb and the
    // server to write into it.
    m_asNobody = geteuid() == 0;
    if (m_asNobody) {
        const passwd *nobody = getpwnam("nobody");
        if (!nobody || chown(QFile::encodeName(m_dir.path()).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
            m_problem = QStringLiteral("cannot hand %1 to the user nobody").arg(m_dir.path());
            return;
        }
    }
    // The port only names the socket file: the server listens on no network address.
    m_port = 20000 + int(QRandomGenerator::global()->bounded(40000));
    // Trust authentication lets the superuser connect over the socket without a password. On
    // failure runTool has already set m_problem, and the server is never started.
    if (!runTool(QStringLiteral("initdb"), {QStringLiteral("-D"), dataFolder(), QStringLiteral("-U"), superuser(),
                                            QStringLiteral("--auth=trust"), QStringLiteral("--no-locale"),
                                            QStringLiteral("--encoding=UTF8"), QStringLiteral("--no-sync")}))
        return;
    start();
}

PostgresServer::~PostgresServer()
{
    // A failed stop leaves m_running true, which is why the destructor checks it before calling
    // stop again.
    if (m_running)
        stop();
}

QString PostgresServer::socketFolder() const
{
    return m_dir.path();
}

QString PostgresServer::dataFolder() const
{
    return m_dir.filePath(QStringLiteral("data"));
}

bool PostgresServer::runTool(const QString &tool, const QStringList &args, QString *output, int timeoutMs)
{
    QProcess p;
    // Merged channels let a failure message carry the tool's error output too.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(m_dir.path());
    const QString program = m_bin + u'/' + tool;
    if (m_asNobody)
        p.start(QFileInfo::exists(QStringLiteral("/usr/sbin/runuser")) ? QStringLiteral("/usr/sbin/runuser") : QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), program} + args);
    else
        p.start(program, args);
    // After a timeout the process is killed and reaped before the report, so no tool outlives the
    // call.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        m_problem = tool + QStringLiteral(" did not finish: ") + p.errorString();
        return false;
    }
    // The output is handed back even when the tool failed, so a caller can see what psql said.
    const QString said = QString::fromLocal8Bit(p.readAll());
    if (output)
        *output = said;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_problem = tool + QStringLiteral(" failed: ") + said;
        return false;
    }
    return true;
}

bool PostgresServer::start()
{
    // fsync off: the data are thrown away anyway.
    const QString options = QStringLiteral("-k %1 -p %2 -c listen_addresses= -F").arg(m_dir.path()).arg(m_port);
    // `-w` makes pg_ctl wait until the server accepts connections, so running() is true only for a
    // server a test can use.
    m_running = runTool(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dataFolder(), QStringLiteral("-o"), options, QStringLiteral("-l"),
                                                  m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("start")});
    return m_running;
}

bool PostgresServer::stop()
{
    const bool stopped = runTool(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dataFolder(), QStringLiteral("-m"),
                                                           QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")});
    // m_running is cleared only on success; a failed stop keeps the server counted as running.
    if (stopped)
        m_running = false;
    return stopped;
}

bool PostgresServer::sql(const QString &database, const QString &statements, QString *output)
{
    // `-A -t` print bare values without headers, so output can be compared directly. ON_ERROR_STOP
    // turns a failing statement into a non-zero exit and thus false. A path for `-h` means the
    // Unix socket.
    return runTool(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                                            QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
                                            m_dir.path(), QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-U"),
                                            superuser(), QStringLiteral("-d"), database, QStringLiteral("-c"), statements},
                   output);
}

QString PostgresServer::createDatabase()
{
    // The counter gives archive_1, archive_2 and so on. An empty name is returned when CREATE
    // DATABASE failed.
    const QString name = QStringLiteral("archive_%1").arg(++m_databases);
    return sql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(name)) ? name : QString();
}

QString PostgresServer::location(const QString &database, const QString &user) const
{
    return QStringLiteral("postgresql://%1@%2:%3/%4")
        .arg(user, QString::fromLatin1(QUrl::toPercentEncoding(m_dir.path())), QString::number(m_port), database);
}

} // namespace dvtest
