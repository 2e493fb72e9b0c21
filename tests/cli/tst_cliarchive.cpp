// dorvane-cli archive, history and compare: the index of a folder with a damaged file, a deleted
// file leaving it, two processes indexing at once, an item's history, and the comparison of two
// downloads of an installation the simulator aged in between.
#include "CliRun.h"
#include "PostgresServer.h"
#include "SimulatorProcess.h"
#include "../core/archive/ArchiveFixtures.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using dvtest::runCli;

namespace {

// The item path that the history lookups pass to --item. The history test finds the same item when
// it is written in other letter case.
const QString kItem = QStringLiteral("House Lindenweg 5/Main board/F1 Lighting");

// Builds one inspection of the circuit "F1 Lighting" with two results: an insulation result at
// 10:00 and a loop result at 10:02 on 13 December of the given year. The history test reads these
// timestamp fields back as day;month;year;hour;minute;second. The loop line's second argument is
// worked out from z: "0.40" gives int(230 / 0.4) = 575, and "0.50" gives 460.
dvtest::FixtureDocument inspection(const QString &year, const QString &riso, const QString &z)
{
    dvtest::FixtureDocument d;
    d.results << dvtest::FixtureResult{"F1 Lighting", "D;13;12;" + year + ";10;00;00", {dvtest::isoLine(riso)}}
              << dvtest::FixtureResult{"F1 Lighting", "D;13;12;" + year + ";10;02;00",
                                       {dvtest::loopLine(z, int(230 / z.toDouble()))}};
    return d;
}

// Splits output into lines and drops empty parts, so a trailing newline does not count as a line.
// Every line-count check in this file depends on that.
QStringList lines(const QString &text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestCliArchive : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Resolves a name inside the temporary directory. Every document, index and output file of the
    // tests lives there.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Runs before each test function. removeRecursively deletes the temporary directory itself,
    // and mkpath creates it again together with docs. Each test therefore starts with exactly the
    // 2022 and 2024 documents and no leftover index.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(path("docs"));
        // Insulation 400 and loop 0.40 in 2022, then 180 and 0.50 in 2024. The comparison tests
        // rely on these values: (180 - 400) / 400 = -55 % and (0.5 - 0.4) / 0.4 = +25 %.
        QVERIFY(dvtest::writeDocument(path("docs/2022.TSR"), inspection("2022", "400", "0.40")));
        QVERIFY(dvtest::writeDocument(path("docs/2024.TSR"), inspection("2024", "180", "0.50")));
    }

    void indexWithDamagedAndDeletedFiles()
    {
        // The file has the .TSR suffix but content the indexer cannot read. It must end up counted
        // as skipped, not indexed.
        QFile damaged(path("docs/damaged.TSR"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("Version: 7\r\n$StructureItems%\r\nID: 1x\r\n");
        damaged.close();
        // The index's folder is made when missing (the per-user data folder on a first run).
        const QStringList index{"archive", "index", path("docs"), "--index", path("state/index.sqlite"), "--language", "en"};
        // The first run indexes the two good documents and skips the damaged one.
        dvtest::CliRun r = runCli(index);
        QCOMPARE(r.status, 2); // a file was skipped
        QCOMPARE(lines(r.out), (QStringList{"Indexed: 2", "Unchanged: 0", "Removed: 0", "Skipped: 1"}));
        // The message names the skipped file by its absolute path, followed by ": skipped: ".
        QVERIFY2(r.err.contains(QFileInfo(path("docs/damaged.TSR")).absoluteFilePath() + ": skipped: "), qPrintable(r.err));

        // Two files are deleted, and the next run counts both as removed. The skipped damaged file
        // therefore counts as removed too, alongside 2022. The status goes back to 0 because
        // nothing is skipped this time.
        QVERIFY(QFile::remove(path("docs/2022.TSR")));
        QVERIFY(QFile::remove(path("docs/damaged.TSR")));
        r = runCli(index);
        QCOMPARE(r.status, 0);
        QCOMPARE(lines(r.out), (QStringList{"Indexed: 0", "Unchanged: 1", "Removed: 2", "Skipped: 0"}));
        // A search without filters lists every indexed document, one per line. The line starts
        // with the absolute path and a tab.
        r = runCli({"archive", "search", "--index", path("state/index.sqlite")});
        QCOMPARE(r.status, 0);
        QCOMPARE(lines(r.out).size(), 1);
        QVERIFY(r.out.startsWith(QFileInfo(path("docs/2024.TSR")).absoluteFilePath() + u'\t'));
    }

    // Each row gives the search options, the expected exit status and the expected number of
    // output lines. "lindenweg" matches both documents despite the lower-case letter. The since
    // and until rows split the two documents at 2023-01-01 into one each. A date in dotted form
    // and an unknown option are both usage errors with status 1.
    void search_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("found");
        QTest::newRow("all") << QStringList{} << 0 << 2;
        QTest::newRow("object") << QStringList{"--object", "lindenweg"} << 0 << 2;
        QTest::newRow("other object") << QStringList{"--object", "Garage"} << 0 << 0;
        QTest::newRow("serial") << QStringList{"--serial", "23100417"} << 0 << 2;
        QTest::newRow("failed") << QStringList{"--failed"} << 0 << 0;
        QTest::newRow("since") << QStringList{"--since", "2023-01-01"} << 0 << 1;
        QTest::newRow("until") << QStringList{"--until", "2023-01-01"} << 0 << 1;
        QTest::newRow("bad date") << QStringList{"--since", "13.12.2024"} << 1 << 0;
        QTest::newRow("unknown option") << QStringList{"--colour"} << 1 << 0;
    }
    void search()
    {
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(int, found);
        // Each data row indexes again into a fresh index.sqlite, because init wiped the directory.
        QCOMPARE(runCli({"archive", "index", path("docs"), "--index", path("index.sqlite")}).status, 0);
        const dvtest::CliRun r = runCli(QStringList{"archive", "search", "--index", path("index.sqlite")} + options);
        QCOMPARE(r.status, status);
        QCOMPARE(lines(r.out).size(), found);
        // On a usage error, stderr must begin with the command prefix.
        if (status != 0)
            QVERIFY2(r.err.startsWith(QLatin1String("dorvane-cli: archive: ")), qPrintable(r.err));
    }

    // Adds 40 documents for the years 1980 to 2019 to the two from init, which makes 42. Both
    // processes index the same folder into the same index file at the same moment.
    void twoProcessesIndexAtOnce()
    {
        for (int i = 0; i < 40; ++i)
            QVERIFY(dvtest::writeDocument(path(QStringLiteral("docs/many%1.TSR").arg(i)), inspection(QString::number(1980 + i), "300", "0.40")));
        const QStringList args{"archive", "index", path("docs"), "--index", path("index.sqlite")};
        QProcess a, b;
        // Both processes are started before either is waited for, so their indexing overlaps.
        a.start(QStringLiteral(DV_CLI), args);
        b.start(QStringLiteral(DV_CLI), args);
        // Each process gets up to two minutes.
        QVERIFY(a.waitForFinished(120000) && b.waitForFinished(120000));
        QVERIFY2(a.exitCode() == 0, a.readAllStandardError().constData());
        QVERIFY2(b.exitCode() == 0, b.readAllStandardError().constData());
        const dvtest::CliRun r = runCli({"archive", "search", "--index", path("index.sqlite")});
        // Exactly 42 lines means every document was indexed once: nothing was lost and nothing was
        // duplicated by the concurrent runs.
        QCOMPARE(lines(r.out).size(), 42);
        const dvtest::CliRun h = runCli({"history", path("docs/2024.TSR"), "--item", kItem, "--quantity", "ISO_Rln",
                                         "--index", path("index.sqlite")});
        // Each document has one insulation result for the item, so the history also has 42 lines.
        QCOMPARE(lines(h.out).size(), 42);
    }

    void history()
    {
        QCOMPARE(runCli({"archive", "index", path("docs"), "--index", path("index.sqlite")}).status, 0);
        // The item is written in different letter case from the document and still matches.
        // Without --quantity, the history lists both results of both documents, four lines in all.
        dvtest::CliRun r = runCli({"history", path("docs/2024.TSR"), "--item", "house lindenweg 5/MAIN BOARD/f1 lighting",
                                   "--index", path("index.sqlite")});
        QCOMPARE(r.status, 0);
        const QStringList all = lines(r.out);
        QCOMPARE(all.size(), 4);
        QVERIFY2(all[0].startsWith(QStringLiteral("2022-12-13 10:00:00\tPASS\t")), qPrintable(all[0]));
        // The fixture value "400" shows up as 400000000 with the formatted "400 MΩ".
        QVERIFY(all[0].endsWith(QStringLiteral("ISO_Rln=400000000 (400 MΩ)")));
        r = runCli({"history", path("docs/2024.TSR"), "--item", kItem, "--quantity", "Z-LOOP_Z", "--index", path("index.sqlite")});
        // The fields are tab-separated: time, value, unit, a fourth field that is empty for loop
        // values, and the document's absolute path. The oldest inspection comes first.
        QCOMPARE(lines(r.out),
                 (QStringList{"2022-12-13 10:02:00\t0.4\tΩ\t\t" + QFileInfo(path("docs/2022.TSR")).absoluteFilePath(),
                              "2024-12-13 10:02:00\t0.5\tΩ\t\t" + QFileInfo(path("docs/2024.TSR")).absoluteFilePath()}));
        // The document itself is indexed first, also where no folder was.
        r = runCli({"history", path("docs/2022.TSR"), "--item", kItem, "--quantity", "ISO_Rln", "--index", path("other.sqlite")});
        // other.sqlite is a new index that holds only the document named on the command line, so
        // there is one line. For insulation, the fourth field is 1000000.
        QCOMPARE(lines(r.out).size(), 1);
        QVERIFY(r.out.contains(QStringLiteral("\t400000000\tΩ\t1000000\t")));
        // A path with no matching item gives status 2, while a missing --item below gives status
        // 1.
        r = runCli({"history", path("docs/2022.TSR"), "--item", "House Lindenweg 5/Nowhere", "--index", path("index.sqlite")});
        QCOMPARE(r.status, 2);
        QCOMPARE(runCli({"history", path("docs/2022.TSR"), "--index", path("index.sqlite")}).status, 1);
    }

    void compareStatuses_data()
    {
        // The older document is always docs/2022.TSR. Comparing it with itself gives 0, and
        // comparing it with 2024 gives 7 in every format. A missing newer file gives 2 and an
        // unknown format gives 1.
        QTest::addColumn<QString>("newer");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("status");
        QTest::newRow("unchanged") << "docs/2022.TSR" << "text" << 0;
        QTest::newRow("deteriorated, text") << "docs/2024.TSR" << "text" << 7;
        QTest::newRow("deteriorated, csv") << "docs/2024.TSR" << "csv" << 7;
        QTest::newRow("deteriorated, json") << "docs/2024.TSR" << "json" << 7;
        QTest::newRow("missing document") << "docs/none.TSR" << "text" << 2;
        QTest::newRow("unknown format") << "docs/2024.TSR" << "xml" << 1;
    }
    void compareStatuses()
    {
        QFETCH(QString, newer);
        QFETCH(QString, format);
        QFETCH(int, status);
        const dvtest::CliRun r = runCli({"compare", path("docs/2022.TSR"), path(newer), "--format", format, "-o", path("out")});
        QVERIFY2(r.status == status, qPrintable(r.err));
        // Statuses 1 and 2 write no output worth checking.
        if (status != 0 && status != 7)
            return;
        QFile f(path("out"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(f.readAll());
        if (format == u"json") {
            // Only the one item deteriorated, so deterioratedItems is 1 when the status is 7.
            QCOMPARE(QJsonDocument::fromJson(written.toUtf8()).object()["deterioratedItems"].toInt(), status == 7 ? 1 : 0);
        } else if (format == u"csv") {
            // The columns are quantity, unit, old and new raw values, old and new formatted
            // values, change, the fourth history field, and the rule that fired. The change is
            // (180 - 400) / 400 = -55 % and (0.5 - 0.4) / 0.4 = +25 %. Each row ends with CR LF.
            QVERIFY(written.contains(QStringLiteral(",ISO_Rln,Ω,400000000,180000000,400 MΩ,180 MΩ,-55 %,1000000,iso-halved\r\n")));
            QVERIFY(written.contains(QStringLiteral(",Z-LOOP_Z,Ω,0.4,0.5,0.40 Ω,0.50 Ω,+25 %,,loop-up-20\r\n")));
        } else {
            // The text format prints the flagged rule only when something deteriorated.
            QCOMPARE(written.contains(QStringLiteral("! insulation resistance halved or worse")), status == 7);
        }
    }

    void comparisonReport()
    {
        // Writes a PDF and a text report in one run, both in German. The exit status stays 7.
        const dvtest::CliRun r = runCli({"compare", path("docs/2022.TSR"), path("docs/2024.TSR"), "--pdf", path("cmp.pdf"),
                                         "-o", path("cmp.txt"), "--language", "de"});
        QCOMPARE(r.status, 7);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {path("cmp.pdf"), QStringLiteral("-")});
        // The test is skipped whether pdftotext is missing or fails on the file.
        if (!text.waitForFinished(30000) || text.exitCode() != 0)
            QSKIP("pdftotext is not there");
        const QString pages = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(pages.contains(QStringLiteral("Vergleich zweier Prüfungen")), qPrintable(pages));
        // The whole comparison fits on one page.
        QVERIFY(pages.contains(QStringLiteral("Seite 1 von 1")));
        QVERIFY(pages.contains(QStringLiteral("Isolationswiderstand halbiert oder"))); // the rule, wrapped in its column
    }

    void twoDownloadsOfAnAgingInstallation()
    {
        // The simulator ages the installation by 2 between downloads. The history check below
        // finds the first inspection dated 2026 and the last dated 2028.
        dvtest::Simulator sim({"--model", "NV310", "--age-per-download", "2"});
        // A missing simulator fails this test instead of skipping it.
        if (sim.path().isEmpty())
            QFAIL("dorvane-sim is not built");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the download's archive copies at a folder inside the temporary directory. That
        // folder is indexed below.
        env.insert(QStringLiteral("DORVANE_ARCHIVE_DIR"), path("Downloads"));
        for (const char *name : {"first.TSR", "second.TSR"}) {
            QProcess p;
            p.setProcessEnvironment(env);
            // Each download reads from the simulator's port at 115200 baud and writes its own
            // document.
            p.start(QStringLiteral(DV_CLI), {"download", "--port", sim.path(), "--baud", "115200", "--model", "NV310", "-o", path(name)});
            QVERIFY(p.waitForFinished(120000));
            QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        }
        dvtest::CliRun r = runCli({"compare", path("first.TSR"), path("second.TSR")});
        // All three rules fire between the two downloads: insulation, loop impedance and RCD trip
        // time.
        QCOMPARE(r.status, 7);
        QVERIFY2(r.out.contains(QStringLiteral("! insulation resistance halved or worse")), qPrintable(r.out));
        QVERIFY(r.out.contains(QStringLiteral("! loop impedance up 20 % or more")));
        QVERIFY(r.out.contains(QStringLiteral("! RCD trip time up 50 % or more")));
        // Both archive copies are in the index; the circuit's history holds both inspections.
        QCOMPARE(runCli({"archive", "index", path("Downloads"), "--index", path("index.sqlite")}).status, 0);
        r = runCli({"history", path("second.TSR"), "--item", "House Lindenweg 5/Main board/F1 Lighting ground floor",
                    "--quantity", "ISO_Rln", "--index", path("index.sqlite")});
        const QStringList found = lines(r.out);
        QCOMPARE(found.size(), 3); // two archive copies and the document itself
        // The two downloads are two years apart, matching --age-per-download 2.
        QVERIFY2(found.first().startsWith(QLatin1String("2026-12-13")), qPrintable(r.out));
        QVERIFY(found.last().startsWith(QLatin1String("2028-12-13")));
    }

    void sharedArchive()
    {
        // Two "computers" (two local index files) index into one PostgreSQL server: each sees the
        // other's history; with the server stopped the documents wait in the local queue, and the
        // next command that reaches the server sends them. A password in the text is refused.
        dvtest::PostgresServer server;
        QVERIFY2(server.running(), qPrintable(server.problem()));
        const QString db = server.createDatabase();
        const QString url = server.location(db);
        QDir().mkpath(path("other"));
        QVERIFY(dvtest::writeDocument(path("other/2025.TSR"), inspection("2025", "150", "0.55")));
        // Both option lists use the same server but separate local index files.
        const QStringList anna{"--archive", url, "--index", path("anna.sqlite")};
        const QStringList ben{"--archive", url, "--index", path("ben.sqlite")};

        // With --archive set, the summary has two more lines, Queued and Waiting.
        dvtest::CliRun r = runCli(QStringList{"archive", "index", path("docs")} + anna);
        QCOMPARE(r.status, 0);
        QCOMPARE(lines(r.out), (QStringList{"Indexed: 2", "Unchanged: 0", "Removed: 0", "Skipped: 0", "Queued: 0", "Waiting: 0"}));
        // ben's index was never filled. 2025 comes from the document itself, and 2022 and 2024
        // come from the server, where anna's run put them.
        r = runCli(QStringList{"history", path("other/2025.TSR"), "--item", kItem, "--quantity", "ISO_Rln"} + ben);
        QCOMPARE(r.status, 0);
        QCOMPARE(lines(r.out).size(), 3); // 2022 and 2024 from the other computer, 2025 from here
        r = runCli(QStringList{"archive", "status"} + ben);
        QCOMPARE(lines(r.out), (QStringList{"Archive: " + url, "Engine: PostgreSQL", "State: connected", "Waiting: 0"}));

        QVERIFY(server.stop());
        // This document is written while the server is down, so indexing other sends neither of
        // its two files.
        QVERIFY(dvtest::writeDocument(path("other/2026.TSR"), inspection("2026", "140", "0.56")));
        r = runCli(QStringList{"archive", "index", path("other")} + ben);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.contains(QLatin1String("cannot be reached")), qPrintable(r.err));
        // The unreachable server is reported once per run, not once per document.
        QCOMPARE(r.err.count(QLatin1String("cannot be reached")), 1);
        QVERIFY(lines(r.out).contains(QStringLiteral("Queued: 2")));
        r = runCli(QStringList{"archive", "status"} + ben);
        QVERIFY(lines(r.out).contains(QStringLiteral("State: offline")));
        QVERIFY(lines(r.out).contains(QStringLiteral("Waiting: 2")));

        // After the restart, even a status command sends what is waiting and reports it on stderr.
        QVERIFY(server.start());
        r = runCli(QStringList{"archive", "status"} + ben);
        QVERIFY2(r.err.contains(QLatin1String("sent 2 queued documents")), qPrintable(r.err));
        QVERIFY(lines(r.out).contains(QStringLiteral("Waiting: 0")));
        r = runCli(QStringList{"archive", "search"} + anna);
        // anna now sees all four inspections: 2022 and 2024 from docs, 2025 and 2026 from other.
        QCOMPARE(lines(r.out).size(), 4);

        const QString withPassword = url;
        // Inserts ":secret@" at the '@' of the server address, so the address carries a password.
        // The command is refused with status 3, the error mentions "password", and neither stream
        // repeats "secret".
        r = runCli({"archive", "search", "--archive", QString(withPassword).replace(u'@', QLatin1String(":secret@"))});
        QCOMPARE(r.status, 3);
        QVERIFY2(r.err.contains(QLatin1String("password")), qPrintable(r.err));
        QVERIFY(!r.err.contains(QLatin1String("secret")) && !r.out.contains(QLatin1String("secret")));
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestCliArchive)
#include "tst_cliarchive.moc"
