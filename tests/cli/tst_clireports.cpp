// dorvane-cli report: the printed reports and the PDF description from the command line, and the
// converter dorvane-pdf on that description.
#include "CliRun.h"
#include "PdfPages.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using dvtest::runCli;

namespace {
// Runs dorvane-cli report against one test plant document and checks the outcome. Each PDF kind
// must exit 0, fall within a page range and have ink on every page. The description must carry its
// CRLF-separated fields, and dorvane-pdf must turn it into a PDF beside it. Each bad argument must
// map to its expected exit status with a message on stderr. plant() supplies the shared input
// path, and runCli and the dvtest PDF helpers do the running, page counting and rasterising.
QString plant()
{
    return dvtest::testData(QStringLiteral("reports/plant.TSR"));
}
} // namespace

class TestCliReports : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the report kind first, then any further options, then the inclusive page
    // range the PDF must fall within; the structure report is held to exactly four pages.
    void pdfReports_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("minPages");
        QTest::addColumn<int>("maxPages");
        QTest::newRow("structure") << QStringList{"structure"} << 4 << 4;
        QTest::newRow("light") << QStringList{"light"} << 3 << 20;
        QTest::newRow("light of one board, low")
            << QStringList{"light", "--item", "Wohnanlage Lindenhof/Verteilung OG", "--level", "low"} << 1 << 3;
    }
    void pdfReports()
    {
        QFETCH(QStringList, args);
        QFETCH(int, minPages);
        QFETCH(int, maxPages);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        // takeFirst moves the kind out of args, so the command reads report KIND PLANT, then the
        // remaining options, then -o; for the one-board row the rest is --item and --level low.
        QStringList all{QStringLiteral("report"), args.takeFirst(), plant()};
        all << args << QStringLiteral("-o") << pdf;
        const auto r = runCli(all);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const int pages = dvtest::pdfPageCount(pdf);
        // The failure message is the counted page number, so an out-of-range run shows what it
        // got.
        QVERIFY2(pages >= minPages && pages <= maxPages, qPrintable(QString::number(pages)));
        // Every rasterised page must have an inkShare above 0.002, so a page count reached with
        // blank pages still fails.
        for (const QImage &page : dvtest::pdfPages(pdf))
            QVERIFY(dvtest::inkShare(page) > 0.002);
    }

    void descriptionAndConverter()
    {
        QTemporaryDir dir;
        const QString txt = dir.filePath(QStringLiteral("ExportForPDFPrint.txt"));
        // English and a fixed --date keep the text the same from run to run for the byte checks
        // that follow.
        const auto r = runCli({"--language", "en", "report", "description", plant(), "--date", "2026-12-13", "-o", txt});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QByteArray bytes = dvtest::readAll(txt);
        QVERIFY(bytes.startsWith("Title_caption: "));
        // Lines are separated by CRLF, so each check wraps its field in \r\n to match a whole line
        // rather than part of one.
        QVERIFY(bytes.contains("\r\nOperator value_1: Anna Berger\r\n"));
        QVERIFY(bytes.contains("\r\nTestSite value_1: Wohnanlage Lindenhof\r\n"));
        QVERIFY(bytes.contains("\r\nTestSite_value_2: Haus B, Lindenstra\xC3\x9F" "e 4\r\n")); // UTF-8
        QVERIFY(bytes.contains("\r\nComment_value_3: N\xC3\xA4" "chste Pr\xC3\xBC" "fung: 12/2030\r\nFooter_value: "));
        QVERIFY(bytes.contains("\r\n===\r\n"));
        QVERIFY(bytes.contains(" #EBA056\t"));
        QVERIFY(!bytes.endsWith("\r\n"));

        // The converter writes the PDF beside the description.
        QProcess p;
        // The converter is looked up in the same folder as the CLI binary DV_CLI and gets only the
        // description's path.
        p.start(QFileInfo(QStringLiteral(DV_CLI)).dir().filePath(QStringLiteral("dorvane-pdf")), {txt});
        // Waits up to 60 seconds; a converter still running then fails the test.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString pdf = dir.filePath(QStringLiteral("ExportForPDFPrint.pdf"));
        QVERIFY(dvtest::pdfPageCount(pdf) >= 2);
    }

    // Expected statuses: 1 for usage mistakes (no -o, unknown kind, bad level, date not in the
    // accepted form), 2 when the document or the named item is not found, 3 when the output cannot
    // be written.
    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("no output") << QStringList{"report", "light", plant()} << 1;
        QTest::newRow("unknown kind") << QStringList{"report", "fancy", plant(), "-o", "x.pdf"} << 1;
        QTest::newRow("bad level") << QStringList{"report", "light", plant(), "--level", "max", "-o", "x.pdf"} << 1;
        QTest::newRow("bad date") << QStringList{"report", "light", plant(), "--date", "13.12.2026", "-o", "x.pdf"} << 1;
        QTest::newRow("no such item") << QStringList{"report", "light", plant(), "--item", "Nowhere", "-o", "x.pdf"} << 2;
        QTest::newRow("missing document") << QStringList{"report", "structure", "/no/such.TSR", "-o", "x.pdf"} << 2;
        QTest::newRow("unwritable output")
            << QStringList{"report", "structure", plant(), "-o", "/no/such/folder/x.pdf"} << 3;
    }
    void errors()
    {
        QFETCH(QStringList, args);
        const auto r = runCli(args);
        // QTEST compares with the status column of the current row.
        QTEST(r.status, "status");
        // Every failing run must also say something on stderr.
        QVERIFY(!r.err.isEmpty());
    }
};

QTEST_MAIN(TestCliReports)
#include "tst_clireports.moc"
