/*
 * Converts an archive location between its written form and its fields. parse() reads a file path
 * or a postgres(ql):// connection text into an ArchiveLocation; text() writes it back, and
 * connectOptions() gives the QPSQL option string. parse() refuses a password, whether written as
 * user:password before the '@' or as a password setting, and fills in host localhost and sslmode
 * prefer where the text leaves them out. text() percent-encodes user, host and database, so
 * parse() decodes them back to the same values.
 */
#include "ArchiveLocation.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace dv {
namespace {

// In seconds, passed to libpq as connect_timeout by connectOptions().
constexpr int kConnectTimeoutS = 5;

// The only sslmode values parse() accepts; any other is refused with this list in the message.
const QStringList kSslModes{QStringLiteral("disable"), QStringLiteral("allow"),     QStringLiteral("prefer"),
                            QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};

QString decoded(const QString &part)
{
    // For example, a socket folder written "%2Ftmp" becomes "/tmp".
    return QUrl::fromPercentEncoding(part.toUtf8());
}

// Percent-encodes what would end the part it stands in (a socket folder's slashes, an '@').
QString encoded(const QString &part)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(part));
}

} // namespace

ArchiveLocation ArchiveLocation::sqliteFile(const QString &file)
{
    ArchiveLocation l;
    l.file = file;
    return l;
}

QString ArchiveLocation::text() const
{
    // A SQLite location is its bare path; parse() reads any text without "://" back as a file.
    if (!isServer())
        return file;
    QString t = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        t += encoded(user) + u'@';
    t += encoded(host) + u':' + QString::number(port) + u'/' + encoded(database);
    if (sslMode != u"prefer")
        t += QStringLiteral("?sslmode=") + sslMode;
    return t;
}

QString ArchiveLocation::connectOptions() const
{
    // For example "sslmode=require;connect_timeout=5;application_name=dorvane".
    return QStringLiteral("sslmode=%1;connect_timeout=%2;application_name=dorvane").arg(sslMode).arg(kConnectTimeoutS);
}

bool ArchiveLocation::parse(const QString &text, ArchiveLocation *location, QString *problem)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *problem = QStringLiteral("no archive location given");
        return false;
    }
    if (!t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        && !t.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive)) {
        if (t.contains(QLatin1String("://"))) {
            *problem = QStringLiteral("\"%1\": the shared archive is a postgresql:// connection").arg(t.section(u':', 0, 0));
            return false;
        }
        *location = sqliteFile(t);
        return true;
    }
    // Captures: 1 the user before '@', 2 host and port, 3 the database after '/', 4 the settings
    // after '?'.
    static const QRegularExpression form(QStringLiteral("^postgres(?:ql)?://(?:([^@/?]*)@)?([^/?]*)(?:/([^?]*))?(?:\\?(.*))?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch()) {
        *problem = QStringLiteral("not a connection text: postgresql://user@host:port/database");
        return false;
    }
    const QString refused = QStringLiteral("the connection text holds a password; give it in PGPASSWORD, ~/.pgpass or "
                                           "when asked, never in the connection text");
    ArchiveLocation l;
    l.engine = Engine::PostgreSQL;
    if (m.captured(1).contains(u':')) {
        *problem = refused;
        return false;
    }
    l.user = decoded(m.captured(1));
    QString hostPort = m.captured(2);
    const qsizetype colon = hostPort.lastIndexOf(u':');
    // The last colon splits off the port unless the text ends in ']', a bracketed IPv6 host
    // without a port: "[::1]:6543" gives port 6543 and host "::1", while "[::1]" keeps port 5432.
    if (colon >= 0 && !hostPort.endsWith(u']')) {
        bool ok = false;
        l.port = hostPort.mid(colon + 1).toInt(&ok);
        if (!ok || l.port <= 0 || l.port > 65535) {
            *problem = QStringLiteral("\"%1\" is not a port").arg(hostPort.mid(colon + 1));
            return false;
        }
        hostPort.truncate(colon);
    }
    if (hostPort.startsWith(u'[') && hostPort.endsWith(u']'))
        hostPort = hostPort.mid(1, hostPort.size() - 2);
    l.host = decoded(hostPort);
    l.database = decoded(m.captured(3));
    const QString query = m.captured(4);
    // Settings override the parts read from the text above, so "?host=%2Ftmp" makes the host
    // "/tmp".
    for (const QString &pair : query.split(u'&', Qt::SkipEmptyParts)) {
        const QString key = pair.section(u'=', 0, 0);
        const QString value = decoded(pair.section(u'=', 1));
        if (key == u"password") {
            *problem = refused;
            return false;
        }
        if (key == u"sslmode") {
            if (!kSslModes.contains(value)) {
                *problem = QStringLiteral("sslmode takes %1, not \"%2\"").arg(kSslModes.join(QStringLiteral(", ")), value);
                return false;
            }
            l.sslMode = value;
        } else if (key == u"host") {
            l.host = value;
        } else if (key == u"port") {
            // A value that is not a number gives 0, which the range check below refuses.
            l.port = value.toInt();
        } else if (key == u"user") {
            l.user = value;
        } else if (key == u"dbname") {
            l.database = value;
        } else {
            *problem = QStringLiteral("unknown connection setting \"%1\" (known: sslmode, host, port, user, dbname)").arg(key);
            return false;
        }
    }
    if (l.host.isEmpty())
        l.host = QStringLiteral("localhost");
    if (l.database.isEmpty()) {
        *problem = QStringLiteral("the connection text names no database: postgresql://user@host:port/database");
        return false;
    }
    // Checked again because a port from the settings is not checked where it is read.
    if (l.port <= 0 || l.port > 65535) {
        *problem = QStringLiteral("the port is not between 1 and 65535");
        return false;
    }
    *location = l;
    return true;
}

bool operator==(const ArchiveLocation &a, const ArchiveLocation &b)
{
    // Every field counts, so the same server with another sslmode is a different location.
    return a.engine == b.engine && a.file == b.file && a.host == b.host && a.port == b.port && a.database == b.database
           && a.user == b.user && a.sslMode == b.sslMode;
}

} // namespace dv
