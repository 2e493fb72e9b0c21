// Imports: transfer logs (".PTS") converted into documents, and packages (".TSRX") extracted
// only when every entry stays inside the package's folder.
#include "TestSupport.h"
#include "document/Attachments.h"
#include "document/LogImport.h"
#include "document/PackageImport.h"

#include <QtTest>

using namespace dv;

namespace {

QString outline(const Document &doc)
{
    QStringList out;
    doc.structure.tree.walk([&out](StructureNode &n) {
        out << QString(n.level() * 2, u' ') + QStringLiteral("%1 %2 %3").arg(n.item.ID).arg(n.item.Type).arg(n.item.Name);
    });
    return out.join(u'\n');
}

const QString kLog = dvtest::testData("document/sample.PTS");

QString copyToTemp(const QTemporaryDir &dir, const QString &fixture)
{
    const QString target = dir.filePath(fixture);
    QFile::copy(dvtest::testData("document/" + fixture), target);
    return target;
}

} // namespace

class TestDocumentImport : public QObject
{
    Q_OBJECT

private slots:
    void convertLog()
    {
        const LogConversion c = ConvertLog(dvtest::readAll(kLog), "Result");
        QVERIFY(c.complete);
        QCOMPARE(c.identification[0], QString("53"));
        QCOMPARE(c.identification[7], QString("Elektro Müller\nHauptstr. 1"));
        QCOMPARE(c.identification[8], QString("xy")); // control characters dropped
        QCOMPARE(c.identification[10], QString("01.02.2026"));
        const QString text = QString::fromLatin1(c.exchange);
        QVERIFY(text.startsWith("Version: 7\r\n\r\n$InstrumentData%\r\n------\r\n\r\n$HeaderOperator%\r\n"));
        QVERIFY(text.contains("ID: 10000\r\nPID: 2\r\nBID: -1\r\nName: FUSE X\r\nType: 22\r\n----------2\r\n"));
        QVERIFY(text.contains("ID: 4\r\nPID: 2\r\nBID: 10000\r\nName: Weird\r\nType: 22\r\n----------3\r\n"));
        QVERIFY(text.contains("ID: 2\r\nPID: 1\r\nBID: -1\r\nName: DB 1\r\nType: 2\r\n"));
        QVERIFY(text.contains("ID: 5000\r\nPID: 2\r\nName: Steckdose Küche\r\nType: 23\r\n"
                              "ResText: X#PN#FBSteckdose Küche\r\nResText: D;13;12;2026;10;22;33\r\n"
                              "FP_String: F;101;1;0;0.12;ohm\r\nFP_String: F;24;0;1;AB;1;\r\n----------5000\r\n"));
        QVERIFY(text.contains("ID: 5001\r\nPID: 3\r\nName: Result\r\nType: 23\r\n"
                              "FP_String: F;22;0;0;AAAAAAAA;1;\r\nFP_String: F;22;0;0;BBBBB;2;\r\n"
                              "FP_String: F;22;0;0;CCCCCCCCCCCCCCCC;3;\r\n"
                              "FP_String: F;22;0;0;DDDDDDDDDDDDDDDDDDDDDDDDDDDDD;4;\r\n"
                              "FP_String: F;22;0;0;EEEEEEEEEEEEEEEE;5;\r\n----------5001\r\n"));
        QVERIFY(text.endsWith("----------5001\r\n"));
    }

    void logEndingEarly()
    {
        QByteArray log = dvtest::readAll(kLog);
        log.truncate(log.indexOf("S0003"));
        const LogConversion c = ConvertLog(log, "Result");
        QVERIFY(!c.complete);
        QVERIFY(c.exchange.contains("Name: Steckdose"));
        QVERIFY(!c.exchange.contains("ID: 5001"));
        QVERIFY(!ConvertLog(QByteArray(), "Result").complete);
    }

    void noteLineText_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "X#PNKitchen" << "Kitchen";
        QTest::newRow("codes before") << "X#PN#L1#CR#FB#H9Room 2#CbEnd" << "Room 2";
        QTest::newRow("symbol and text code") << "X#PN#S258#K123Hall" << "Hall";
        QTest::newRow("literal hash") << "X#PNNo ##5" << "No #5";
        QTest::newRow("not a note") << "X#PRKitchen" << "";
    }
    void noteLineText()
    {
        QFETCH(QString, line);
        QFETCH(QString, text);
        QCOMPARE(dv::noteLineText(line), text);
    }

    void importLog()
    {
        QTemporaryDir dir;
        const QString log = copyToTemp(dir, "sample.PTS");
        const QString results = dir.filePath("Results");
        Document doc;
        ReadOptions options;
        const ImportLogResult r = ImportLog(log, results, 1, doc, options, "Result");
        QCOMPARE(r.problem, ImportLogResult::None);
        QVERIFY(r.read.ok());
        QVERIFY(r.complete);
        QCOMPARE(r.exchangeFile, QDir(results).filePath("#Import1#"));
        QVERIFY(QFileInfo::exists(r.exchangeFile));
        QCOMPARE(doc.path, dir.filePath("sample.TSR"));
        QVERIFY(!doc.hasFile);
        QCOMPARE(doc.instrumentField(DocInstrument::SerialNumber), QString("12345678"));
        QCOMPARE(outline(doc), QString("0 0 All items\n"
                                       "  -1 0 Items without a parent\n"
                                       "    5001 23 Result\n"
                                       "  1 1 OBJ 1\n"
                                       "    2 2 DB 1\n"
                                       "      10000 22 FUSE X\n"
                                       "      4 22 Weird\n"
                                       "      5000 23 Steckdose Küche"));
        // The date record became a date display line on reading.
        const StructureNode *m = doc.structure.tree.root()->child(1)->child(0)->child(2);
        QCOMPARE(m->item.ResText.value(1), QString("X#PD13.12.2026  10:22:33"));
        QCOMPARE(ImportLog(log, results, 2, *std::make_unique<Document>(), options, "Result").exchangeFile,
                 QDir(results).filePath("#Import2#"));
    }

    void importLogFailures()
    {
        QTemporaryDir dir;
        Document doc;
        QCOMPARE(ImportLog(dir.filePath("none.PTS"), dir.filePath("Results"), 1, doc, {}, "Result").problem,
                 ImportLogResult::FileNotExist);
        const QString log = copyToTemp(dir, "sample.PTS");
        dvtest::writeFile(dir.filePath("Results"), "a file where the folder should be");
        QCOMPARE(ImportLog(log, dir.filePath("Results"), 1, doc, {}, "Result").problem, ImportLogResult::WriteError);
    }

    void packageExtracts()
    {
        QTemporaryDir dir;
        const QString package = copyToTemp(dir, "House.TSRX");
        const PackageImportResult r = ImportPackage(package, [](const QString &) { return true; });
        QCOMPARE(r.problem, PackageImportResult::None);
        QCOMPARE(r.documentPath, dir.filePath("House.TSR"));
        QCOMPARE(dvtest::readAll(r.documentPath), dvtest::readAll(dvtest::testData("document/roundtrip_v7.TSR")));
        const QString folder = attachmentFolderFor(r.documentPath);
        QCOMPARE(ListAttachments(folder, 3), QStringList{"SICHERUNG1_3_photo.txt"});
        QCOMPARE(ListAttachments(folder, 1), QStringList{"OBJEKT1_1_plan.txt"});
        QCOMPARE(ListAttachments(folder, 2), QStringList{});
    }

    void packageAsksBeforeReplacing()
    {
        QTemporaryDir dir;
        const QString package = copyToTemp(dir, "House.TSRX");
        dvtest::writeFile(dir.filePath("House.TSR"), "mine");
        const QString folder = attachmentFolderFor(dir.filePath("House.TSR"));
        QDir().mkpath(folder);
        dvtest::writeFile(folder + "/OLD_9_x.txt", "old");
        QString asked;
        PackageImportResult r = ImportPackage(package, [&asked](const QString &name) {
            asked = name;
            return false;
        });
        QCOMPARE(r.problem, PackageImportResult::Declined);
        QCOMPARE(asked, QString("House.TSR"));
        QCOMPARE(dvtest::readAll(dir.filePath("House.TSR")), QByteArray("mine"));
        r = ImportPackage(package, [](const QString &) { return true; });
        QCOMPARE(r.problem, PackageImportResult::None);
        QCOMPARE(attachmentFiles(folder), (QStringList{"OBJEKT1_1_plan.txt", "SICHERUNG1_3_photo.txt"}));
    }

    void packageRefused_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("detail");
        QTest::newRow("dot dot") << "DotDot.TSRX" << int(PackageImportResult::UnsafeEntry) << ".DotDot.TSR_data/../../escaped.txt";
        QTest::newRow("absolute") << "Absolute.TSRX" << int(PackageImportResult::UnsafeEntry) << "/tmp/dorvane-escaped.txt";
        QTest::newRow("link") << "Link.TSRX" << int(PackageImportResult::UnsafeEntry) << ".Link.TSR_data/out";
        QTest::newRow("not a zip") << "Broken.TSRX" << int(PackageImportResult::NotAnArchive) << "";
        QTest::newRow("no document inside") << "Empty.TSRX" << int(PackageImportResult::FileNotExist) << "";
    }
    void packageRefused()
    {
        QFETCH(QString, fixture);
        QFETCH(int, problem);
        QFETCH(QString, detail);
        QTemporaryDir outer;
        QDir().mkpath(outer.filePath("in"));
        const QString package = outer.filePath("in/" + fixture);
        QVERIFY(QFile::copy(dvtest::testData("document/" + fixture), package));
        const PackageImportResult r = ImportPackage(package, [](const QString &) { return true; });
        QCOMPARE(int(r.problem), problem);
        if (!detail.isEmpty())
            QCOMPARE(r.detail, detail);
        if (problem == PackageImportResult::UnsafeEntry) {
            // Nothing at all was extracted.
            QCOMPARE(QDir(outer.filePath("in")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList{fixture});
            QVERIFY(!QFileInfo::exists(outer.filePath("escaped.txt")));
            QVERIFY(!QFileInfo::exists("/tmp/dorvane-escaped.txt"));
        }
    }

    void packageLimits()
    {
        QTemporaryDir dir;
        const QString package = copyToTemp(dir, "House.TSRX");
        PackageLimits limits;
        limits.maxTotalBytes = 1000; // the document alone is larger
        QCOMPARE(ImportPackage(package, nullptr, limits).problem, PackageImportResult::TooLarge);
        limits = PackageLimits();
        limits.maxEntries = 2;
        QCOMPARE(ImportPackage(package, nullptr, limits).problem, PackageImportResult::TooLarge);
        QVERIFY(!QFileInfo::exists(dir.filePath("House.TSR")));
    }

    void packageDoesNotWriteThroughExistingLinks()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("pkg"));
        QDir().mkpath(dir.filePath("elsewhere"));
        const QString package = dir.filePath("pkg/House.TSRX");
        QVERIFY(QFile::copy(dvtest::testData("document/House.TSRX"), package));
        // The attachment folder is a link out of the package's folder.
        QVERIFY(QFile::link(dir.filePath("elsewhere"), dir.filePath("pkg/.House.TSR_data")));
        const PackageImportResult r = ImportPackage(package, [](const QString &) { return true; });
        QCOMPARE(r.problem, PackageImportResult::ExtractError);
        QVERIFY(QDir(dir.filePath("elsewhere")).isEmpty());
        QVERIFY(!QFileInfo::exists(dir.filePath("pkg/House.TSR"))); // written before, removed again
    }
};

QTEST_GUILESS_MAIN(TestDocumentImport)
#include "tst_documentimport.moc"
