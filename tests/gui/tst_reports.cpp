// The printed reports as a user gets them: the structure print and the light report as PDF
// pages (counted and checked for ink), and the PDF hand-over with our converter.
#include "GuiTestSupport.h"
#include "PdfPages.h"
#include "document/Document.h"
#include "document/DocumentReader.h"
#include "reports/PdfDescription.h"
#include "reports/PdfHandOver.h"
#include "reports/StructurePrint.h"

#include <QDir>
#include <QFile>
#include <QTest>

#ifndef Q_OS_WIN
#include <sys/file.h>
#endif

using namespace dv;

namespace {

QString plant()
{
    return dvtest::testData(QStringLiteral("reports/plant.TSR"));
}

// Keeps PDFs for looking at when DV_REPORT_DIR is set, else a temporary folder.
struct Output
{
    QString file(const QString &name)
    {
        const QString keep = qEnvironmentVariable("DV_REPORT_DIR");
        return keep.isEmpty() ? dir.filePath(name) : QDir(keep).filePath(name);
    }
    QTemporaryDir dir;
};

} // namespace

class TestReports : public QObject
{
    Q_OBJECT
private slots:
    void structurePrintPages()
    {
        Document doc;
        QVERIFY(readDocumentFile(plant(), doc).ok());
        Output out;
        const QString pdf = out.file(QStringLiteral("structure.pdf"));
        QVERIFY(writeReportPdf(pdf, PageSetup(), structurePrint(doc.structure.tree, [](const char *k) {
                                   return QString::fromLatin1(k);
                               })));
        // Sections: two Blocks, the Lightning rod and the MPE, each from a new page.
        const int pages = dvtest::pdfPageCount(pdf);
        QCOMPARE(pages, 4);
        const QList<QImage> images = dvtest::pdfPages(pdf);
        QCOMPARE(images.size(), pages);
        for (const QImage &page : images)
            QVERIFY(dvtest::inkShare(page) > 0.002);
    }

    void longSectionRunsOverPages()
    {
        Document doc;
        TStructItemData root;
        StructureNode *r = doc.structure.tree.createRoot(root);
        TStructItemData d;
        d.Type = 1;
        d.Name = QStringLiteral("Object");
        StructureNode *o = doc.structure.tree.addChild(r, d);
        d.Type = 2;
        d.Name = QStringLiteral("Block");
        StructureNode *b = doc.structure.tree.addChild(o, d);
        for (int i = 1; i <= 150; ++i) {
            d.Type = 5;
            d.Name = QStringLiteral("Fuse %1").arg(i);
            doc.structure.tree.addChild(b, d);
        }
        Output out;
        const QString pdf = out.file(QStringLiteral("structure-long.pdf"));
        QVERIFY(writeReportPdf(pdf, PageSetup(), structurePrint(doc.structure.tree, [](const char *k) {
                                   return QString::fromLatin1(k);
                               })));
        QVERIFY(dvtest::pdfPageCount(pdf) >= 3);
    }

    void handOverWithOurConverter()
    {
        dvtest::ProgramFolder pf;
        auto ctx = dvtest::makeContext(pf);
        dvtest::MessageRecorder messages;
        const QString converter = dvtest::builtFile(QStringLiteral("dorvane-pdf"));
        if (!QFileInfo::exists(converter))
            QSKIP("dorvane-pdf is not built");
        ctx->settings().writeString(QStringLiteral("PdfConverter"), converter);
        QString opened;
        PdfHandOver::setOpenHook([&](const QString &pdf) { opened = pdf; });
        PdfHandOver handOver(*ctx, nullptr);

        PdfDescriptionHeader h;
        h.titleCaption = QStringLiteral("TEST REPORT");
        h.operator1 = QStringLiteral("Anna Berger");
        h.comments = {QStringLiteral("checked")};
        const QList<QStringList> rows{{QStringLiteral("No."), QStringLiteral("Results")},
                                      {QStringLiteral("1 #EBA056"), QStringLiteral("Block / F1")},
                                      {QString(), QStringLiteral("Z  0.35 Ohm")}};
        QCOMPARE(handOver.run(false, [&] { return QByteArray(); }), PdfHandOver::Outcome::NoTable);
        QCOMPARE(messages.texts, QStringList{ctx->text("msgNoDatToExp_50")});

        QCOMPARE(handOver.run(true, [&] { return pdfDescriptionBytes(h, rows, true); }), PdfHandOver::Outcome::Opened);
        const QString pdf = QDir(handOver.folder()).filePath(QStringLiteral("ExportForPDFPrint.pdf"));
        QCOMPARE(opened, pdf);
        QCOMPARE(dvtest::pdfPageCount(pdf), 1);
        QCOMPARE(dvtest::readAll(QDir(handOver.folder()).filePath(QStringLiteral("ExportForPDFPrint.txt"))),
                 pdfDescriptionBytes(h, rows, true));

        // A table that shows no result: an empty description, which the converter still turns
        // into a page.
        opened.clear();
        QCOMPARE(handOver.run(true, [] { return QByteArray(); }), PdfHandOver::Outcome::Opened);
        QCOMPARE(opened, pdf);

#ifndef Q_OS_WIN
        // A viewer that holds the PDF: nothing is written, the old PDF stays.
        QFile held(pdf);
        QVERIFY(held.open(QIODevice::ReadOnly));
        QCOMPARE(flock(held.handle(), LOCK_SH | LOCK_NB), 0);
        messages.texts.clear();
        QCOMPARE(handOver.run(true, [&] { return pdfDescriptionBytes(h, rows, true); }), PdfHandOver::Outcome::PdfInUse);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("Close  ExportForPDFPrint.pdf  file before printing!")});
        QVERIFY(QFileInfo::exists(pdf));
        held.close();
#endif

        // A converter that makes nothing.
        ctx->settings().writeString(QStringLiteral("PdfConverter"), pf.file(QStringLiteral("no-such-converter")));
        messages.texts.clear();
        QCOMPARE(handOver.run(true, [&] { return pdfDescriptionBytes(h, rows, true); }), PdfHandOver::Outcome::NoPdf);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("No source file for open PDF report")});
        PdfHandOver::setOpenHook(nullptr);
    }
};

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
