// The shared archive on a PostgreSQL server: connection texts, two computers indexing into one
// server, a role that may only read, a document that cannot be written whole, and the server
// going away in the middle of a scan (the queue, sent once it is back).
#include "ArchiveFixtures.h"
#include "PostgresServer.h"

#include "core/archive/ArchiveIndex.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;
using namespace dvtest;

namespace {

QString keyText(const char *key)
{
    return QString::fromLatin1(key) + QStringLiteral(" %1 %2 %3");
}

FixtureDocument inspection(const QString &year, const QString &riso)
{
    FixtureDocument d;
    d.results << FixtureResult{"F1 Lighting", "D;13;12;" + year + ";10;00;00", {isoLine(riso)}}
              << FixtureResult{"F1 Lighting", "D;13;12;" + year + ";10;02;00", {loopLine("0.40", 575)}}
              << FixtureResult{"F2 Kitchen", "D;13;12;" + year + ";10;04;00", {isoLine("500")}};
    return d;
}

const QString kItem = QStringLiteral("House Lindenweg 5/Main board/F1 Lighting");

} // namespace

class TestSharedArchive : public QObject
{
    Q_OBJECT

    PostgresServer m_server;
    QTemporaryDir m_dir;
    KeyTexts m_texts;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    ArchiveLocation location(const QString &database, const QString &user = PostgresServer::superuser())
    {
        ArchiveLocation l;
        QString problem;
        if (!ArchiveLocation::parse(m_server.location(database, user), &l, &problem))
            qFatal("%s", qPrintable(problem));
        return l;
    }
    // Documents year0 .. year0 + count - 1 in the folder.
    void writeDocuments(const QString &folder, int year0, int count)
    {
        QDir().mkpath(path(folder));
        for (int i = 0; i < count; ++i)
            QVERIFY(writeDocument(path(QStringLiteral("%1/%2.TSR").arg(folder).arg(year0 + i)),
                                  inspection(QString::number(year0 + i), QString::number(100 + i))));
    }
    // "documents|distinct paths|results" as the server holds them.
    QString serverCounts(const QString &database)
    {
        QString out;
        m_server.sql(database, QStringLiteral("SELECT (SELECT COUNT(*) FROM documents) || '|' || (SELECT COUNT(DISTINCT path)"
                                              " FROM documents) || '|' || (SELECT COUNT(*) FROM results)"),
                     &out);
        return out.trimmed();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.running(), qPrintable(m_server.problem()));
        QVERIFY(m_dir.isValid());
    }

    void connectionTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");    // engine|host|port|database|user|sslmode, or file
        QTest::addColumn<QString>("problem"); // a part of the message when refused
        QTest::newRow("file") << "/data/index.sqlite" << "file /data/index.sqlite" << "";
        QTest::newRow("full") << "postgresql://anna@db.example:6543/archive?sslmode=require"
                              << "pg db.example|6543|archive|anna|require" << "";
        QTest::newRow("defaults") << "postgres://server/archive" << "pg server|5432|archive||prefer" << "";
        QTest::newRow("socket folder, percent-encoded") << "postgresql://anna@%2Fvar%2Frun%2Fpostgresql:5433/archive"
                                                        << "pg /var/run/postgresql|5433|archive|anna|prefer" << "";
        QTest::newRow("IPv6") << "postgresql://anna@[::1]:5432/archive" << "pg ::1|5432|archive|anna|prefer" << "";
        QTest::newRow("password in the user part") << "postgresql://anna:secret@server/archive" << "" << "password";
        QTest::newRow("password as a setting") << "postgresql://anna@server/archive?password=secret" << "" << "password";
        QTest::newRow("no database") << "postgresql://anna@server:5432" << "" << "no database";
        QTest::newRow("bad port") << "postgresql://anna@server:http/archive" << "" << "port";
        QTest::newRow("bad sslmode") << "postgresql://server/archive?sslmode=always" << "" << "sslmode";
        QTest::newRow("unknown setting") << "postgresql://server/archive?options=-c" << "" << "unknown";
        QTest::newRow("other scheme") << "mysql://server/archive" << "" << "postgresql://";
    }
    void connectionTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, read);
        QFETCH(QString, problem);
        ArchiveLocation l;
        QString why;
        const bool parsed = ArchiveLocation::parse(text, &l, &why);
        QCOMPARE(parsed, problem.isEmpty());
        if (!parsed) {
            QVERIFY2(why.contains(problem), qPrintable(why));
            QVERIFY(!why.contains(QLatin1String("secret"))); // the refused password is not repeated
            return;
        }
        const QString got = l.isServer() ? QStringLiteral("pg %1|%2|%3|%4|%5").arg(l.host).arg(l.port).arg(l.database, l.user, l.sslMode)
                                         : QStringLiteral("file ") + l.file;
        QCOMPARE(got, read);
        // The text written back reads as the same location.
        ArchiveLocation again;
        QVERIFY(ArchiveLocation::parse(l.text(), &again, &why));
        QVERIFY(again == l);
        if (l.isServer())
            QVERIFY(l.connectOptions().contains(QStringLiteral("sslmode=") + l.sslMode));
    }

    void twoComputersShareOneArchive()
    {
        // Two programs, each with its own documents and local index, index into one server: each
        // shows the history measured by the other, and a scan of one's folder keeps the other's.
        const QString db = m_server.createDatabase();
        writeDocuments(QStringLiteral("anna"), 2020, 2);
        writeDocuments(QStringLiteral("ben"), 2022, 2);
        ArchiveIndex anna(m_texts, keyText);
        ArchiveIndex ben(m_texts, keyText);
        QVERIFY2(anna.open(location(db), path("anna.sqlite")), qPrintable(anna.problem()));
        QVERIFY2(ben.open(location(db), path("ben.sqlite")), qPrintable(ben.problem()));
        QVERIFY(anna.isShared() && !anna.isOffline() && !anna.isReadOnly());
        QCOMPARE(anna.indexFolders({path("anna")}).indexed, 2);
        QCOMPARE(ben.indexFolders({path("ben")}).indexed, 2);
        for (ArchiveIndex *index : {&anna, &ben}) {
            QStringList years;
            for (const HistoryEntry &e : index->history(kItem))
                years << QString::number(e.measuredAt.date().year());
            QCOMPARE(years, (QStringList{"2020", "2020", "2021", "2021", "2022", "2022", "2023", "2023"}));
        }
        QCOMPARE(anna.indexFolders({path("anna")}).removed, 0);
        QCOMPARE(anna.search({}).size(), 4);
        // What leaves anna's folder leaves the archive; ben's documents stay.
        QVERIFY(QFile::remove(path("anna/2020.TSR")));
        QCOMPARE(anna.indexFolders({path("anna")}).removed, 1);
        QCOMPARE(ben.search({}).size(), 3);
        QCOMPARE(serverCounts(db), QStringLiteral("3|3|9"));
    }

    void writersOfTheSameDocumentsAddNoCopies()
    {
        // Four writers index the same folder at once; then one of them again after the files
        // were touched (same content): every document and result is on the server once.
        const QString db = m_server.createDatabase();
        writeDocuments(QStringLiteral("same"), 2000, 25);
        std::vector<std::unique_ptr<QThread>> threads;
        QList<IndexReport> reports(4);
        for (int n = 0; n < 4; ++n) {
            threads.emplace_back(QThread::create([&, n] {
                ArchiveIndex index(m_texts, keyText);
                if (index.open(location(db), path(QStringLiteral("writer%1.sqlite").arg(n))))
                    reports[n] = index.indexFolders({path("same")});
                else
                    reports[n].problem = index.problem();
            }));
            threads.back()->start();
        }
        for (auto &t : threads)
            QVERIFY(t->wait(120000));
        int indexed = 0;
        for (const IndexReport &r : reports) {
            QVERIFY2(r.problem.isEmpty(), qPrintable(r.problem));
            indexed += r.indexed;
        }
        QVERIFY(indexed >= 25);
        QCOMPARE(serverCounts(db), QStringLiteral("25|25|75"));
        for (int i = 0; i < 25; ++i) {
            QFile touched(path(QStringLiteral("same/%1.TSR").arg(2000 + i)));
            QVERIFY(touched.open(QIODevice::ReadWrite));
            QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        }
        ArchiveIndex again(m_texts, keyText);
        QVERIFY(again.open(location(db), path("again.sqlite")));
        const IndexReport r = again.indexFolders({path("same")});
        QCOMPARE(r.indexed, 0); // the content is the same: only the time stamps are updated
        QCOMPARE(r.unchanged, 25);
        QCOMPARE(serverCounts(db), QStringLiteral("25|25|75"));
    }

    void readOnlyRoleSearchesButDoesNotIndex()
    {
        const QString db = m_server.createDatabase();
        writeDocuments(QStringLiteral("ro"), 2010, 2);
        {
            ArchiveIndex writer(m_texts, keyText);
            QVERIFY(writer.open(location(db), path("writer.sqlite")));
            QCOMPARE(writer.indexFolders({path("ro")}).indexed, 2);
        }
        QVERIFY2(m_server.sql(db, QStringLiteral("CREATE ROLE office LOGIN; GRANT USAGE ON SCHEMA public TO office;"
                                                 " GRANT SELECT ON ALL TABLES IN SCHEMA public TO office")),
                 qPrintable(m_server.problem()));
        writeDocuments(QStringLiteral("ro"), 2012, 1);
        ArchiveIndex reader(m_texts, keyText);
        QVERIFY2(reader.open(location(db, QStringLiteral("office")), path("office.sqlite")), qPrintable(reader.problem()));
        QVERIFY(reader.isReadOnly());
        const IndexReport r = reader.indexFolders({path("ro")});
        QVERIFY(r.readOnly);
        QVERIFY2(r.problem.isEmpty(), qPrintable(r.problem));
        QCOMPARE(r.indexed, 0);
        QCOMPARE(reader.waitingCount(), 0); // nothing queued that could never be sent
        QCOMPARE(reader.search({}).size(), 2);
        QCOMPARE(reader.history(kItem).size(), 4);
        QVERIFY(!reader.setSameItem(kItem, QStringLiteral("House Lindenweg 5/Main board/F2 Kitchen")));
        QCOMPARE(reader.problem(), QStringLiteral("read-only archive"));
        QCOMPARE(serverCounts(db), QStringLiteral("2|2|6"));
    }

    void documentWrittenWholeOrNotAtAll()
    {
        // A role that may write documents and results but not their quantities: the document's
        // transaction fails in its middle and leaves no row behind.
        const QString db = m_server.createDatabase();
        {
            ArchiveIndex owner(m_texts, keyText);
            QVERIFY(owner.open(location(db), path("owner.sqlite")));
        }
        QVERIFY2(m_server.sql(db, QStringLiteral("CREATE ROLE halfway LOGIN; GRANT USAGE ON SCHEMA public TO halfway;"
                                                 " GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO halfway;"
                                                 " REVOKE INSERT ON quantities FROM halfway")),
                 qPrintable(m_server.problem()));
        writeDocuments(QStringLiteral("half"), 2015, 1);
        ArchiveIndex index(m_texts, keyText);
        QVERIFY2(index.open(location(db, QStringLiteral("halfway")), path("half.sqlite")), qPrintable(index.problem()));
        QVERIFY(!index.isReadOnly());
        const IndexReport r = index.indexFolders({path("half")});
        QCOMPARE(r.indexed, 0);
        QVERIFY(r.readOnly);
        QCOMPARE(serverCounts(db), QStringLiteral("0|0|0"));
    }

    void serverStoppedInTheMiddle()
    {
        // The server stops after three of eight documents: the rest is indexed locally and
        // queued, searches answer from the local index, and once the server is back the queue is
        // sent: every document on the server once.
        const QString db = m_server.createDatabase();
        writeDocuments(QStringLiteral("mid"), 2030, 8);
        ArchiveIndex index(m_texts, keyText);
        QVERIFY(index.open(location(db), path("mid.sqlite")));
        bool stopped = false;
        const IndexReport r = index.indexFolders({path("mid")}, [&](int done, int, const QString &) {
            if (done == 3 && !stopped)
                stopped = m_server.stop();
            return true;
        });
        QVERIFY(stopped);
        QVERIFY2(r.problem.isEmpty(), qPrintable(r.problem));
        QCOMPARE(r.indexed, 8);
        QCOMPARE(r.queued, 5);
        QVERIFY(index.isOffline());
        QVERIFY(!index.offlineReason().isEmpty());
        QCOMPARE(index.waitingCount(), 5);
        QCOMPARE(index.search({}).size(), 5);
        QCOMPARE(index.sendQueue(), -1); // still away
        QCOMPARE(index.waitingCount(), 5);

        QVERIFY2(m_server.start(), qPrintable(m_server.problem()));
        QCOMPARE(index.sendQueue(), 5);
        QVERIFY(!index.isOffline());
        QCOMPARE(index.waitingCount(), 0);
        QCOMPARE(serverCounts(db), QStringLiteral("8|8|24"));
        QCOMPARE(index.sendQueue(), 0);
        const IndexReport again = index.indexFolders({path("mid")});
        QCOMPARE(again.unchanged, 8);
        QCOMPARE(serverCounts(db), QStringLiteral("8|8|24"));
    }

    void unreachableServerOpensOffline()
    {
        writeDocuments(QStringLiteral("away"), 2040, 2);
        ArchiveLocation nowhere = location(QStringLiteral("archive"));
        nowhere.port = m_server.port() + 1; // no socket there
        ArchiveIndex index(m_texts, keyText);
        QVERIFY2(index.open(nowhere, path("away.sqlite")), qPrintable(index.problem()));
        QVERIFY(index.isOffline());
        QVERIFY(!index.offlineReason().isEmpty());
        const IndexReport r = index.indexFolders({path("away")});
        QCOMPARE(r.queued, 2);
        QCOMPARE(index.waitingCount(), 2);
        QCOMPARE(index.history(kItem).size(), 4);
    }
};

QTEST_GUILESS_MAIN(TestSharedArchive)
#include "tst_sharedarchive.moc"
