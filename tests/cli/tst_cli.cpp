// dorvane-cli as a script uses it: output, exit status and messages.
#include "CliRun.h"
#include "TestSupport.h"

#include <QtTest>

namespace {

using Run = dvtest::CliRun;
// Each call starts dorvane-cli as its own process; a crash or a run past a minute shows as status
// -1, which no test accepts.
Run cli(const QStringList &args) { return dvtest::runCli(args); }

// One document serves dump, info and convert, so their expected text and counts describe the same
// tree.
const QString kFixture = dvtest::testData("document/roundtrip_v7.TSR");

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    // With --no-decode, each level adds two spaces of indentation, each item shows two numbers and
    // its name, and "|" and ">" lines follow it; the whole text is compared, so any change of
    // spacing or order fails.
    void dumpFormat()
    {
        const Run r = cli({"--no-decode", "dump", kFixture});
        QCOMPARE(r.status, 0);
        QVERIFY(r.err.isEmpty());
        const QString expected = QStringLiteral(
            "0 0 All items\n"
            "  1 1 OBJEKT1\n"
            "    2 2 VERTEILER1\n"
            "      3 5 SICHERUNG1\n"
            "        4 23 Messung \u0081\n"
            "          | X#PNSteckdose Küche\n"
            "          | X#PD13.12.2026  10:22:33\n"
            "          | A;1;2;0\n"
            "          > F;101;1;0;0.12;µA;!3F2A\n"
            "          > F;102;0;1;230;V\n"
            "      5 6 RCD1\n"
            "    6 3 BLITZ 1/2\n"
            "      | X#PNNotiz\n"
            "  7 1 OBJEKT2\n");
        QCOMPARE(r.out, expected);
        // --fields adds "- Name: value" lines indented under their item.
        QVERIFY(cli({"dump", "--fields", kFixture}).out.contains("      - ShowIndex: 2\n      - Created: True\n"));
        // By default the display lines are built from the raw lines, as the program shows them.
        const Run decoded = cli({"dump", kFixture});
        QCOMPARE(decoded.status, 0);
        // Decoding adds display lines such as "X#PR#L1" right after the A line, which the
        // --no-decode output lacks.
        QVERIFY(decoded.out.contains("          | A;1;2;0\n          | X#PR#L1"));
    }

    void info()
    {
        const Run r = cli({"info", kFixture});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains("Version: 7\n"));
        QVERIFY(r.out.contains("Instrument Serial number: 12345678\n"));
        // The counts agree with the dump: seven items below the root, one result node and its two
        // ">" lines.
        QVERIFY(r.out.contains("Items: 7\nResult nodes: 1\nRaw result lines: 2\n"));
    }

    void convertRoundTrip()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("copy.TSR");
        const Run r = cli({"convert", kFixture, out});
        QCOMPARE(r.status, 0);
        // convert must give the file back byte for byte, and save with -o must do the same from
        // the copy.
        QCOMPARE(dvtest::readAll(out), dvtest::readAll(kFixture));
        const QString out2 = dir.filePath("copy2.TSR");
        QCOMPARE(cli({"save", out, "-o", out2}).status, 0);
        QCOMPARE(dvtest::readAll(out2), dvtest::readAll(kFixture));
    }

    // Unusable input: status 2 and one line naming the file (and line).
    void badInput_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: the file does not exist
        QTest::addColumn<QString>("where");
        QTest::newRow("missing") << QByteArray() << "in.TSR: ";
        QTest::newRow("bad number") << QByteArray("Version: x\r\n") << "in.TSR:1: ";
        QTest::newRow("cut short") << QByteArray("Version: 7\r\nCodePage: 1252\r\n$InstrumentData%\r\n") << "in.TSR: ";
    }
    void badInput()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, where);
        QTemporaryDir dir;
        const QString in = dir.filePath("in.TSR");
        if (!content.isEmpty())
            QVERIFY(dvtest::writeFile(in, content));
        // Each reading command must fail the same way on the same input.
        for (const char *command : {"dump", "info", "convert"}) {
            QStringList args{command, in};
            if (QByteArray(command) == "convert")
                args << dir.filePath("out.TSR");
            const Run r = cli(args);
            QCOMPARE(r.status, 2);
            QCOMPARE(r.err.count(u'\n'), 1);
            // in.left(in.size() - 6) drops the six characters of "in.TSR" and where adds them back
            // with the position, e.g. "/tmp/x/" + "in.TSR:1: ".
            QVERIFY2(r.err.startsWith("dorvane-cli: " + in.left(in.size() - 6) + where), qPrintable(r.err));
            // A failed read must leave no output file behind.
            QVERIFY(!QFileInfo::exists(dir.filePath("out.TSR")));
        }
    }

    void cannotWrite()
    {
        QTemporaryDir dir;
        const Run r = cli({"convert", kFixture, dir.filePath("no/such/folder/out.TSR")});
        // A document that reads but cannot be written gives status 3, kept apart from 2 for
        // unusable input.
        QCOMPARE(r.status, 3);
        QVERIFY(r.err.contains("not written: "));
    }

    void importLog()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("log.TSR");
        Run r = cli({"import-log", dvtest::testData("document/sample.PTS"), "-o", out});
        QCOMPARE(r.status, 0);
        r = cli({"dump", out});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains("  3 1 OBJ 1\n    4 2 DB 1\n      5 22 FUSE X\n"));
        QVERIFY(r.out.contains("        > F;24;0;1;AB;1;\n"));
        // A log cut before its end mark: what was read, and status 2.
        QByteArray log = dvtest::readAll(dvtest::testData("document/sample.PTS"));
        // Cutting the log at its ">>MRA<<" mark gives status 2 naming the log, yet what was read
        // is still written, as the dump of cut.TSR shows.
        log.truncate(log.indexOf(">>MRA<<"));
        QVERIFY(dvtest::writeFile(dir.filePath("cut.PTS"), log));
        r = cli({"import-log", dir.filePath("cut.PTS"), "-o", dir.filePath("cut.TSR")});
        QCOMPARE(r.status, 2);
        QVERIFY(r.err.contains("cut.PTS"));
        QVERIFY(cli({"dump", dir.filePath("cut.TSR")}).out.contains("DB 1"));
        QCOMPARE(cli({"import-log", dir.filePath("none.PTS"), "-o", out}).status, 2);
    }

    void importPackage()
    {
        QTemporaryDir dir;
        const QString package = dir.filePath("House.TSRX");
        QVERIFY(QFile::copy(dvtest::testData("document/House.TSRX"), package));
        Run r = cli({"import-package", package});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.trimmed(), dir.filePath("House.TSR"));
        // The document lands next to the package and its path is printed; a second run finds it
        // and stops with 1 until --yes is given.
        QCOMPARE(cli({"import-package", package}).status, 1); // exists: not replaced without --yes
        QCOMPARE(cli({"import-package", "--yes", package}).status, 0);
        const QString evil = dir.filePath("DotDot.TSRX");
        QVERIFY(QFile::copy(dvtest::testData("document/DotDot.TSRX"), evil));
        r = cli({"import-package", evil});
        QCOMPARE(r.status, 2);
        QVERIFY(r.err.contains("Nothing was extracted"));
        QVERIFY(!QFileInfo::exists(dir.filePath("DotDot.TSR")));

        // A package that would also replace a neighbouring document asks for --yes first.
        const QString neighbour = dir.filePath("Neighbour.TSRX");
        QVERIFY(QFile::copy(dvtest::testData("document/Neighbour.TSRX"), neighbour));
        QVERIFY(dvtest::writeFile(dir.filePath("Other.TSR"), "mine"));
        // While confirmation is pending nothing is written: Other.TSR keeps "mine" and
        // Neighbour.TSR is not created; with --yes, Other.TSR holds "theirs".
        r = cli({"import-package", neighbour});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains("Other.TSR"));
        QCOMPARE(dvtest::readAll(dir.filePath("Other.TSR")), QByteArray("mine"));
        QVERIFY(!QFileInfo::exists(dir.filePath("Neighbour.TSR")));
        QCOMPARE(cli({"import-package", "--yes", neighbour}).status, 0);
        QCOMPARE(dvtest::readAll(dir.filePath("Other.TSR")), QByteArray("theirs"));
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        // Misuse gives 1 and help gives 0, for the whole program or for one command.
        QTest::newRow("nothing") << QStringList{} << 1;
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 1;
        QTest::newRow("unknown option") << QStringList{"--bogus", "dump", "x"} << 1;
        QTest::newRow("dump without file") << QStringList{"dump"} << 1;
        QTest::newRow("convert one file") << QStringList{"convert", "x"} << 1;
        QTest::newRow("help") << QStringList{"--help"} << 0;
        QTest::newRow("command help") << QStringList{"dump", "--help"} << 0;
        QTest::newRow("convert help") << QStringList{"save", "--help"} << 0;
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        const Run r = cli(args);
        QCOMPARE(r.status, status);
        // Help must go to standard output and a usage error to standard error, and neither may be
        // empty.
        QVERIFY(!(status ? r.err : r.out).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
