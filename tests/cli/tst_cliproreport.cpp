// dorvane-cli report pro: the German report of a document's Object as PDF pages, created first
// with --create and kept with --save; the pages are counted and looked at with poppler's tools.
#include "CliRun.h"
#include "PdfPages.h"
#include "TestSupport.h"
#include "core/document/DocumentReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// m_dir lives as long as the test object, so every slot works in the same temporary folder.
class TestCliProReport : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Gives each test a fresh copy of the site fixture. The old copy is removed first because
    // QFile::copy does not overwrite. The copy is made owner-writable so the --save run can
    // rewrite it.
    QString copySite()
    {
        const QString path = m_dir.filePath(QStringLiteral("site.TSR"));
        QFile::remove(path);
        QFile::copy(dvtest::testData(QStringLiteral("protocol/site.TSR")), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

private slots:
    void createSavePrint()
    {
        const QString doc = copySite();
        const QByteArray before = dvtest::readAll(doc);
        const QString pdf = m_dir.filePath(QStringLiteral("site.pdf"));
        // Without --save the document stays as it was.
        dvtest::CliRun r = dvtest::runCli({"report", "pro", doc, "--create", "-o", pdf});
        QCOMPARE(r.status, 0);
        QCOMPARE(dvtest::readAll(doc), before);
        // Pages are counted twice: once by the PDF page count and once by the rendered images.
        QCOMPARE(dvtest::pdfPageCount(pdf), 5);
        const QList<QImage> pages = dvtest::pdfPages(pdf);
        QCOMPARE(pages.size(), 5);
        QVERIFY(pages[0].height() > pages[0].width()); // sheet 1 portrait
        QVERIFY(pages[1].width() > pages[1].height()); // sheet 2 landscape
        for (const QImage &p : pages)
            QVERIFY(dvtest::inkShare(p) > 0.02);

        // The same run with --save writes the created report into the document, which is then read
        // back.
        r = dvtest::runCli({"report", "pro", doc, "--create", "--save", "-o", pdf});
        QCOMPARE(r.status, 0);
        dv::Document saved;
        QVERIFY(dv::readDocumentFile(doc, saved).ok());
        // The root's first child is the Object and its first child is the board. The checks read
        // the report fields stored on each.
        const dv::StructureNode *object = saved.structure.tree.root()->child(0);
        QVERIFY(object->item.ProtData_DE.Created);
        QCOMPARE(object->item.ProtData_DE.editText(11), QString("NV 310"));
        const dv::StructureNode *board = object->child(0);
        QCOMPARE(board->item.ProtData_DE.Rows.size(), 5);
        QCOMPARE(board->item.ProtData_DE.Rows[2].Columns[18], QString("??"));

        // Printing the saved report again gives the same pages.
        const QString again = m_dir.filePath(QStringLiteral("again.pdf"));
        // The third run has no --create. It selects the Object by name and prints the saved
        // report, whose pages must match the first run's pixel for pixel.
        r = dvtest::runCli({"report", "pro", doc, "--object", "Wohnhaus Gartenstraße 5", "-o", again});
        QCOMPARE(r.status, 0);
        QVERIFY(!r.err.contains("dorvane-cli"));
        const QList<QImage> second = dvtest::pdfPages(again);
        QCOMPARE(second.size(), pages.size());
        for (int i = 0; i < second.size(); ++i)
            QVERIFY2(second[i] == pages[i], qPrintable(QStringLiteral("page %1 differs").arg(i + 1)));
    }

    void errors_data()
    {
        // The SITE, MISSING and OUT placeholders are replaced with real paths in errors().
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("no output") << QStringList{"report", "pro", "SITE"} << 1;
        QTest::newRow("save without create") << QStringList{"report", "pro", "SITE", "--save", "-o", "OUT"} << 1;
        QTest::newRow("no such object") << QStringList{"report", "pro", "SITE", "--object", "Nirgends", "-o", "OUT"} << 2;
        QTest::newRow("missing document") << QStringList{"report", "pro", "MISSING", "-o", "OUT"} << 2;
        QTest::newRow("unwritable output") << QStringList{"report", "pro", "SITE", "-o", "/nonexistent/dir/x.pdf"} << 3;
    }
    void errors()
    {
        QFETCH(QStringList, args);
        const QString doc = copySite();
        // Each row gets a fresh site copy, and MISSING points to a file that is never created.
        args.replaceInStrings("SITE", doc);
        args.replaceInStrings("MISSING", m_dir.filePath("missing.TSR"));
        args.replaceInStrings("OUT", m_dir.filePath("out.pdf"));
        const dvtest::CliRun r = dvtest::runCli(args);
        // QTEST compares against the row's "status" column.
        QTEST(r.status, "status");
        QVERIFY(!r.err.isEmpty());
        // Refused runs other than status 3 must leave no PDF at the OUT path.
        if (r.status != 3)
            QVERIFY(!QFile::exists(m_dir.filePath("out.pdf")));
    }
};

QTEST_GUILESS_MAIN(TestCliProReport)
#include "tst_cliproreport.moc"
