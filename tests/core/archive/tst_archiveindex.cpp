// The archive index: scanning folders (changed files only, damaged files listed, vanished files
// dropped), search, the history of an item, rebuilding, schema versions and concurrent writers.
// The whole suite runs twice: on a SQLite file and on a throw-away PostgreSQL server.
#include "ArchiveFixtures.h"
#include "PostgresServer.h"

#include "core/archive/ArchiveIndex.h"
#include "core/archive/ArchiveSchema.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace dv;
using namespace dvtest;

namespace {

// Messages as their keys, with room for the arguments the reader's messages fill in.
QString keyText(const char *key)
{
    // Three placeholders follow the key so that messages the reader fills with up to three
    // arguments still have somewhere to put them; the key stays at the start, which lets a test
    // look for it inside a problem text.
    return QString::fromLatin1(key) + QStringLiteral(" %1 %2 %3");
}

// Three results, all on the same day of the given year: an insulation and a loop result on the
// first circuit two minutes apart, then an insulation on a second circuit. Only the first
// insulation carries the failed flag. The loop's second value is 230 divided by z, truncated, so
// "0.50" would give 460.
FixtureDocument inspection(const QString &year, const QString &riso, const QString &z, bool failed = false)
{
    FixtureDocument d;
    d.results << FixtureResult{"F1 Lighting", "D;13;12;" + year + ";10;00;00", {isoLine(riso, failed)}}
              << FixtureResult{"F1 Lighting", "D;13;12;" + year + ";10;02;00", {loopLine(z, int(230 / z.toDouble()))}}
              << FixtureResult{"F2 Kitchen", "D;13;12;" + year + ";10;04;00", {isoLine("500")}};
    return d;
}

// main sets g_engine before each run of the suite; g_server points at the server main owns and
// lives for the whole process.
enum class Engine { SQLite, PostgreSQL };
Engine g_engine = Engine::SQLite;
PostgresServer *g_server = nullptr;

// Each test builds its own Fixture: a temporary folder holding two valid documents (one in a
// subfolder, with a lower-case extension), one damaged document and one file that is not a
// document. On PostgreSQL it also gets a database of its own, so tests never see each other's
// rows.
class Fixture
{
public:
    Fixture()
    {
        if (g_engine == Engine::PostgreSQL) {
            database = g_server->createDatabase();
            // An empty name means the server could not create a database; the whole run stops
            // rather than testing against nothing.
            if (database.isEmpty())
                qFatal("%s", qPrintable(g_server->problem()));
        }
        // mkpath creates docs as well as docs/sub.
        QDir(dir.path()).mkpath(QStringLiteral("docs/sub"));
        writeDocument(docs("2022.TSR"), inspection("2022", "400", "0.40"));
        writeDocument(docs("sub/2024.tsr"), inspection("2024", "200", "0.46", true));
        QFile damaged(docs("damaged.TSR"));
        damaged.open(QIODevice::WriteOnly);
        // Only a header fragment is written, so the reader has to reject the file and the scan
        // lists it among the skipped files.
        damaged.write("Version: 7\r\n$StructureItems%\r\nID: x1\r\nPID: -1\r\n");
        damaged.close();
        // Neither indexed nor listed as skipped: the scan test expects two indexed documents and
        // exactly one skipped file.
        QFile other(docs("notes.txt"));
        other.open(QIODevice::WriteOnly);
        other.write("not a document");
    }
    QString docs(const QString &name = {}) const { return QDir(dir.path()).filePath(QStringLiteral("docs/") + name); }
    // On PostgreSQL the same path serves as the local queue.
    QString indexFile() const { return QDir(dir.path()).filePath(QStringLiteral("index.sqlite")); }
    // Opens target on the engine under test (on the server with indexFile() as the local queue).
    bool open(ArchiveIndex &target) const
    {
        if (g_engine == Engine::SQLite)
            return target.open(indexFile());
        ArchiveLocation where;
        QString problem;
        if (!ArchiveLocation::parse(g_server->location(database), &where, &problem))
            qFatal("%s", qPrintable(problem));
        // An open that leaves the index offline counts as a failure here, so every PostgreSQL test
        // really runs against the server and not only the local queue.
        return target.open(where, indexFile()) && !target.isOffline();
    }
    // The index, opened and filled from the documents folder.
    ArchiveIndex &scanned()
    {
        index = std::make_unique<ArchiveIndex>(texts, keyText);
        if (!open(*index))
            qFatal("%s", qPrintable(index->problem()));
        // The report is ignored; tests check the outcome through search and history.
        index->indexFolders({docs()});
        return *index;
    }
    // Runs a statement on the index's database behind the index's back.
    bool sql(const QString &statement) const
    {
        if (g_engine == Engine::PostgreSQL)
            return g_server->sql(database, statement);
        // The connection and query live in an inner scope so that both handles are gone before
        // removeDatabase; Qt warns and keeps the connection if it is still in use.
        bool done = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("behind"));
            db.setDatabaseName(indexFile());
            QSqlQuery q(db);
            done = db.open() && q.exec(statement);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("behind"));
        return done;
    }
    // Deletes the index (all of it: the file, or the server's tables).
    bool drop() const
    {
        // The file is removed first and && short-circuits, so if the file is not there this
        // returns false and the server's tables are left alone.
        return QFile::remove(indexFile())
               && (g_engine == Engine::SQLite || g_server->sql(database, QStringLiteral("DROP SCHEMA public CASCADE; CREATE SCHEMA public")));
    }

    QTemporaryDir dir;
    KeyTexts texts;
    QString database; // on the server
    std::unique_ptr<ArchiveIndex> index;
};

// One line per entry, in the order history returns them: minute-precise time, a blank, the
// document's file name.
QStringList historyDates(ArchiveIndex &index, const QString &path)
{
    QStringList out;
    for (const HistoryEntry &e : index.history(path))
        out << e.measuredAt.toString(QStringLiteral("yyyy-MM-dd hh:mm")) + u' ' + QFileInfo(e.documentPath).fileName();
    return out;
}

} // namespace

class TestArchiveIndex : public QObject
{
    Q_OBJECT
private slots:
    void scanSkipsDamagedAndRereadsOnlyChanges()
    {
        Fixture fx;
        KeyTexts texts;
        ArchiveIndex index(texts, keyText);
        QVERIFY2(fx.open(index), qPrintable(index.problem()));
        IndexReport r = index.indexFolders({fx.docs()});
        QVERIFY2(r.problem.isEmpty(), qPrintable(r.problem));
        // Two valid documents; the damaged file is skipped, and the text file is neither indexed
        // nor skipped.
        QCOMPARE(r.indexed, 2);
        QCOMPARE(r.skipped.size(), 1);
        QCOMPARE(r.skipped.first().path, QFileInfo(fx.docs("damaged.TSR")).absoluteFilePath());
        QVERIFY(r.skipped.first().problem.contains(QLatin1String("msgDoc"))); // worded by the reader's message
        QCOMPARE(index.skippedFiles().size(), 1);

        // Nothing changed, so nothing is read; the damaged file stays in the skipped list without
        // being read again.
        r = index.indexFolders({fx.docs()});
        QCOMPARE(r.indexed, 0);
        QCOMPARE(r.unchanged, 2);
        QCOMPARE(r.skipped.size(), 1); // still listed, not read again

        // A changed document is read again; its old results go.
        writeDocument(fx.docs("2022.TSR"), inspection("2022", "410", "0.40"));
        {
            QFile touched(fx.docs("2022.TSR"));
            QVERIFY(touched.open(QIODevice::ReadWrite));
            // The modification time is pushed five seconds ahead so it surely differs from the
            // recorded one, even when the rewrite lands within the same clock tick.
            QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        }
        r = index.indexFolders({fx.docs()});
        QCOMPARE(r.indexed, 1);
        QCOMPARE(r.unchanged, 1);
        // The path is given in another case and still matches. Four entries: the two first-circuit
        // results of each document, with the rewritten 2022 insulation first.
        const QList<HistoryEntry> h = index.history(QStringLiteral("house lindenweg 5/main board/F1 LIGHTING"));
        QCOMPARE(h.size(), 4);
        QCOMPARE(h.first().quantities.first().shown, QStringLiteral("410 MΩ"));

        // A repaired damaged file enters the index.
        writeDocument(fx.docs("damaged.TSR"), inspection("2023", "300", "0.42"));
        // Only the repaired file is read (the other two are unchanged), and it leaves the skipped
        // list.
        r = index.indexFolders({fx.docs()});
        QCOMPARE(r.indexed, 1);
        QVERIFY(r.skipped.isEmpty());
        QVERIFY(index.skippedFiles().isEmpty());
    }

    void vanishedFilesLeaveTheIndex()
    {
        Fixture fx;
        ArchiveIndex &index = fx.scanned();
        // The second circuit has one result per document.
        QCOMPARE(historyDates(index, "House Lindenweg 5/Main board/F2 Kitchen"),
                 (QStringList{"2022-12-13 10:04 2022.TSR", "2024-12-13 10:04 2024.tsr"}));
        QVERIFY(QFile::remove(fx.docs("sub/2024.tsr")));
        QVERIFY(QFile::remove(fx.docs("damaged.TSR")));
        const IndexReport r = index.indexFolders({fx.docs()});
        // Both the vanished document and the vanished damaged file's listing count as removed.
        QCOMPARE(r.removed, 2); // the document and the listed damaged file
        QCOMPARE(historyDates(index, "House Lindenweg 5/Main board/F2 Kitchen"), QStringList{"2022-12-13 10:04 2022.TSR"});
        QVERIFY(index.skippedFiles().isEmpty());
        // Empty criteria match every document.
        QCOMPARE(index.search({}).size(), 1);
    }

    void history()
    {
        Fixture fx;
        ArchiveIndex &index = fx.scanned();
        // The object is written without blanks and still matches, because blanks in the path are
        // ignored.
        const QList<HistoryEntry> h = index.history(QStringLiteral("HouseLindenweg5/Main board/F1 Lighting"));
        QCOMPARE(h.size(), 4);
        QCOMPARE(h[0].measuredAt, QDateTime(QDate(2022, 12, 13), QTime(10, 0)));
        QCOMPARE(h[0].status, 0);
        // h[2] is the 2024 insulation, written with failed set; the node and function values are
        // the ones isoLine writes.
        QCOMPARE(h[2].status, 1);
        QCOMPARE(h[2].nodeId, 5000);
        QCOMPARE(h[2].functionCode, 55);
        QCOMPARE(h[2].quantities.size(), 1);
        const QuantityFact &iso = h[2].quantities.first();
        QCOMPARE(iso.name, QStringLiteral("ISO_Rln"));
        // The fixture's "200" is in megaohms (shown as "410 MΩ" above), so it reads back as 200e6
        // Ω, against a lower limit of 1e6.
        QCOMPARE(iso.value, 200e6);
        QCOMPARE(iso.unit, QStringLiteral("Ω"));
        QCOMPARE(iso.limit, 1e6);
        QCOMPARE(iso.limitKind, LimitKind::AtLeast);
        const QuantityFact &z = h[3].quantities.first();
        QCOMPARE(z.name, QStringLiteral("Z-LOOP_Z"));
        // The loop result is written without a limit.
        QVERIFY(!z.hasLimit());
        QVERIFY(index.history(QStringLiteral("House Lindenweg 5/Main board/F9")).isEmpty());
    }

    // Each row gives the search criteria and the file names expected, in the order search returns
    // them: 2022 before 2024.
    void search_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QDate>("since");
        QTest::addColumn<QDate>("until");
        QTest::addColumn<QStringList>("found");
        const QStringList both{"2022.TSR", "2024.tsr"};
        QTest::newRow("everything") << "" << "" << false << QDate() << QDate() << both;
        QTest::newRow("object part, case and blanks ignored") << "LINDEN WEG" << "" << false << QDate() << QDate() << both;
        QTest::newRow("other object") << "Garage" << "" << false << QDate() << QDate() << QStringList{};
        QTest::newRow("serial") << "" << "23100417" << false << QDate() << QDate() << both;
        QTest::newRow("other serial") << "" << "999" << false << QDate() << QDate() << QStringList{};
        QTest::newRow("failed") << "" << "" << true << QDate() << QDate() << QStringList{"2024.tsr"};
        QTest::newRow("since") << "" << "" << false << QDate(2023, 1, 1) << QDate() << QStringList{"2024.tsr"};
        // An until date covers that whole day, so results at 10:00 on it are still found.
        QTest::newRow("until (the whole day)") << "" << "" << false << QDate() << QDate(2022, 12, 13) << QStringList{"2022.TSR"};
        QTest::newRow("range without documents") << "" << "" << false << QDate(2023, 1, 1) << QDate(2023, 12, 31) << QStringList{};
        // What a user types is a value, never part of the statement.
        QTest::newRow("quote and SQL") << "x'; DROP TABLE documents; --" << "" << false << QDate() << QDate() << QStringList{};
        QTest::newRow("LIKE wildcards are plain characters") << "%" << "" << false << QDate() << QDate() << QStringList{};
    }
    void search()
    {
        QFETCH(QString, object);
        QFETCH(QString, serial);
        QFETCH(bool, failed);
        QFETCH(QDate, since);
        QFETCH(QDate, until);
        QFETCH(QStringList, found);
        Fixture fx;
        ArchiveIndex &index = fx.scanned();
        QStringList names;
        // Brace order of the criteria: object, serial, failed only, since, until.
        for (const ArchivedDocument &d : index.search({object, serial, failed, since, until}))
            names << QFileInfo(d.path).fileName();
        QCOMPARE(names, found);
        const QList<ArchivedDocument> all = index.search({});
        QCOMPARE(all.size(), 2);
        // all[1] is the 2024 document: three results, one of them the failed insulation.
        QCOMPARE(all[1].objects, QStringList{"House Lindenweg 5"});
        QCOMPARE(all[1].failedCount, 1);
        QCOMPARE(all[1].resultCount, 3);
        QCOMPARE(all[1].model, QStringLiteral("NV 310"));
    }

    void quotesInNamesAndPaths()
    {
        // Names and paths are values, never statements: quotes and SQL in them are just text.
        Fixture fx;
        FixtureDocument d = inspection("2025", "300", "0.40");
        d.object = QStringLiteral("O'Brien's house\"; DELETE FROM results; --");
        QVERIFY(writeDocument(fx.docs("it's \"quoted\".TSR"), d));
        ArchiveIndex &index = fx.scanned();
        // A lower-case part of the object with its quote finds the document.
        const QList<ArchivedDocument> found = index.search({QStringLiteral("o'brien"), {}, false, {}, {}});
        QCOMPARE(found.size(), 1);
        QCOMPARE(QFileInfo(found.first().path).fileName(), QStringLiteral("it's \"quoted\".TSR"));
        QCOMPARE(found.first().objects, QStringList{d.object});
        QCOMPARE(index.history(d.object + QStringLiteral("/Main board/F1 Lighting")).size(), 2);
        // The other object keeps all four entries, so the DELETE inside the name never ran.
        QCOMPARE(index.history(QStringLiteral("House Lindenweg 5/Main board/F1 Lighting")).size(), 4);
    }

    void deletedIndexIsRebuilt()
    {
        Fixture fx;
        KeyTexts texts;
        {
            ArchiveIndex index(texts, keyText);
            QVERIFY(fx.open(index));
            index.indexFolders({fx.docs()});
        }
        // Removes every trace of the index, including its list of what was read, so a fresh open
        // starts empty.
        QVERIFY(fx.drop());
        ArchiveIndex index(texts, keyText);
        QVERIFY(fx.open(index));
        QVERIFY(index.search({}).isEmpty());
        // Both documents are read again, not reported as unchanged.
        QCOMPARE(index.indexFolders({fx.docs()}).indexed, 2);
        QCOMPARE(index.history(QStringLiteral("House Lindenweg 5/Main board/F1 Lighting")).size(), 4);
    }

    void renamedItemsShareTheirHistory()
    {
        // 2026 renamed "F1 Lighting" to "F1 Lights hall"; the user links the two names.
        Fixture fx;
        FixtureDocument renamed = inspection("2026", "150", "0.55");
        renamed.results[0].circuit = renamed.results[1].circuit = QStringLiteral("F1 Lights hall");
        QVERIFY(writeDocument(fx.docs("2026.TSR"), renamed));
        ArchiveIndex &index = fx.scanned();
        const QString now = QStringLiteral("House Lindenweg 5/Main board/F1 Lights hall");
        const QString before = QStringLiteral("House Lindenweg 5/Main board/F1 Lighting");
        // Before linking, the new name has only its own two results from the 2026 document.
        QCOMPARE(index.history(now).size(), 2);
        // The part matches case-insensitively; paths come back sorted, in the spelling the
        // documents use.
        QCOMPARE(index.itemPaths(QStringLiteral("house lindenweg 5")),
                 (QStringList{"House Lindenweg 5/Main board/F1 Lighting", "House Lindenweg 5/Main board/F1 Lights hall",
                              "House Lindenweg 5/Main board/F2 Kitchen"}));
        QVERIFY(index.itemPaths(QStringLiteral("Garage")).isEmpty());

        // The link target may be given in any case; it is stored as given, as sameItemAs shows
        // below.
        QVERIFY(index.setSameItem(now, QStringLiteral("house lindenweg 5/main board/f1 lighting")));
        for (const QString &path : {now, before}) {
            const QList<HistoryEntry> h = index.history(path);
            // Entries from both names are merged in time order, and each keeps the item path of
            // its own document.
            QCOMPARE(h.size(), 6); // from either name: 2022, 2024 (old name) and 2026
            QCOMPARE(h.first().itemPath, before);
            QCOMPARE(h.last().itemPath, now);
        }
        QCOMPARE(index.sameItemAs(QStringLiteral("HOUSE LINDENWEG 5/MAIN BOARD/F1 LIGHTS HALL")),
                 QStringLiteral("house lindenweg 5/main board/f1 lighting"));
        // Links chain: a third name reaches both earlier ones.
        const QString third = QStringLiteral("House Lindenweg 5/Main board/F1 Hall");
        // Linking to the newer name is enough; the chain through it reaches the oldest name too.
        QVERIFY(index.setSameItem(third, now));
        QCOMPARE(index.history(third).size(), 6);
        // An item is never the same as itself; an empty name removes the link.
        QVERIFY(!index.setSameItem(now, QStringLiteral("House Lindenweg 5 / Main board / F1 Lights hall")));
        QVERIFY(index.setSameItem(now, QString()));
        // Without the link the new name shows only its own two results again.
        QCOMPARE(index.history(now).size(), 2);
        QVERIFY(index.sameItemAs(now).isEmpty());
        // The link is kept in the index file.
        QVERIFY(index.setSameItem(now, before));
        ArchiveIndex reopened(fx.texts, keyText);
        QVERIFY(fx.open(reopened));
        QCOMPARE(reopened.history(before).size(), 6);
    }

    // Tables, a column and the version newer than schema 1 are removed behind the index's back;
    // opening must add them again without losing documents.
    void olderSchemaIsMigrated()
    {
        // An index of the first schema (no item links) gets the links table and keeps its documents.
        Fixture fx;
        fx.scanned();
        fx.index.reset();
        QVERIFY(fx.sql(QStringLiteral("DROP TABLE item_aliases")));
        QVERIFY(fx.sql(QStringLiteral("DROP TABLE id_counter")));
        QVERIFY(fx.sql(QStringLiteral("DROP TABLE pending_documents")));
        QVERIFY(fx.sql(QStringLiteral("ALTER TABLE documents DROP COLUMN content_hash")));
        QVERIFY(fx.sql(QStringLiteral("UPDATE schema_version SET version = 1")));
        ArchiveIndex index(fx.texts, keyText);
        QVERIFY2(fx.open(index), qPrintable(index.problem()));
        QCOMPARE(index.search({}).size(), 2);
        QVERIFY(index.setSameItem(QStringLiteral("House Lindenweg 5/Main board/F2 Kitchen"),
                                  QStringLiteral("House Lindenweg 5/Main board/F1 Lighting")));
        // Kitchen's two results plus the four of the first circuit it is now linked to.
        QCOMPARE(index.history(QStringLiteral("House Lindenweg 5/Main board/F2 Kitchen")).size(), 6);
    }

    void newerSchemaIsRefused()
    {
        Fixture fx;
        KeyTexts texts;
        {
            ArchiveIndex index(texts, keyText);
            QVERIFY(fx.open(index));
        }
        // One past the version this code writes; opening must fail rather than touch a layout it
        // does not know.
        QVERIFY(fx.sql(QStringLiteral("UPDATE schema_version SET version = %1").arg(archiveSchemaVersion() + 1)));
        ArchiveIndex index(texts, keyText);
        QVERIFY(!fx.open(index));
        QVERIFY2(index.problem().contains(QLatin1String("newer version")), qPrintable(index.problem()));
    }

    void cancel()
    {
        Fixture fx;
        KeyTexts texts;
        ArchiveIndex index(texts, keyText);
        QVERIFY(fx.open(index));
        // Three files are candidates (the two documents and the damaged one; the text file is not
        // counted). The callback returns true for the call with done 0 and false once one file is
        // done, so exactly one document is indexed before the scan stops.
        const IndexReport r = index.indexFolders({fx.docs()}, [](int done, int total, const QString &) {
            return done < 1 && total == 3;
        });
        QVERIFY(r.cancelled);
        QCOMPARE(r.indexed, 1);
    }

    void twoWritersAtOnce()
    {
        // Two connections in two threads index the same folder into one file at the same time;
        // each document is in the index once, with all its results.
        Fixture fx;
        // Thirty more documents, one per year, give 32 in all with the two from the fixture.
        for (int i = 0; i < 30; ++i)
            writeDocument(fx.docs(QStringLiteral("many%1.TSR").arg(i)), inspection(QString::number(2000 + i), "300", "0.40"));
        KeyTexts texts;
        {
            ArchiveIndex first(texts, keyText);
            // Opened once before the threads start, so both threads find the schema already in
            // place.
            QVERIFY(fx.open(first));
        }
        QList<IndexReport> reports(2);
        // Each thread has its own index and connection and writes only its own report slot, so the
        // list needs no lock.
        auto work = [&](int n) {
            ArchiveIndex index(texts, keyText);
            if (fx.open(index))
                reports[n] = index.indexFolders({fx.docs()});
            else
                reports[n].problem = index.problem();
        };
        std::unique_ptr<QThread> a(QThread::create(work, 0));
        std::unique_ptr<QThread> b(QThread::create(work, 1));
        a->start();
        b->start();
        QVERIFY(a->wait(120000) && b->wait(120000));
        for (const IndexReport &r : reports)
            QVERIFY2(r.problem.isEmpty(), qPrintable(r.problem));
        ArchiveIndex index(texts, keyText);
        QVERIFY(fx.open(index));
        // Each of the 32 documents once, though both threads scanned all of them.
        QCOMPARE(index.search({}).size(), 32);
        // One second-circuit result per document, so duplicates would show up here as more than
        // 32.
        QCOMPARE(index.history(QStringLiteral("House Lindenweg 5/Main board/F2 Kitchen")).size(), 32);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PostgresServer server;
    // Without the server the whole run fails, the SQLite pass included.
    if (!server.running()) {
        qCritical("the test server did not start: %s", qPrintable(server.problem()));
        return 1;
    }
    g_server = &server;
    int failed = 0;
    // A fresh test object per engine; failures from both passes are summed into the exit code.
    for (const Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        g_engine = engine;
        qInfo("engine: %s", engine == Engine::SQLite ? "SQLite" : "PostgreSQL");
        TestArchiveIndex test;
        failed += QTest::qExec(&test, argc, argv);
    }
    return failed;
}
#include "tst_archiveindex.moc"
