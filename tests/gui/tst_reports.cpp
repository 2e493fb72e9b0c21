// The printed reports as a user gets them: the structure print and the light report as PDF
// pages (counted and checked for ink), and the PDF hand-over with our converter.
#include "GuiTestSupport.h"
#include "PdfPages.h"
#include "document/Document.h"
#include "document/DocumentReader.h"
#include "reports/PdfDescription.h"
#include "reports/PdfHandOver.h"
#include "reports/ReportHeaderData.h"
#include "reports/ReportPreview.h"
#include "reports/ReportTable.h"
#include "reports/StructurePrint.h"
#include "results/ResultsPanel.h"
#include "shell/MainWindow.h"
#include "structure/DocumentWindow.h"
#include "shell/ClipboardBuffer.h"
#include "structure/ResultRendering.h"
#include "table/ResultsTable.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>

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

// The plant document read as the program reads it, shown in a results panel at a level.
struct Shown
{
    explicit Shown(DetailLevel level = DetailLevel::Full)
    {
        ctx = dvtest::makeContext(pf);
        ReadOptions options;
        options.decoderFor = [this](const Document &d) { return makeResultDecoder(*ctx, d); };
        ok = readDocumentFile(plant(), doc, options).ok();
        panel = std::make_unique<ResultsPanel>(*ctx, doc, buffer);
        panel->setLevel(level);
        panel->rollUpStatus();
        panel->showItem(doc.structure.tree.root());
    }
    ReportText text() const
    {
        return [this](const char *k) { return ctx->text(k); };
    }
    dvtest::ProgramFolder pf;
    std::unique_ptr<AppContext> ctx;
    Document doc;
    ClipboardBuffer buffer;
    std::unique_ptr<ResultsPanel> panel;
    bool ok = false;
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

    void lightReportPages_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("minPages");
        QTest::newRow("full") << int(DetailLevel::Full) << 3;
        QTest::newRow("low") << int(DetailLevel::Low) << 2;
    }
    void lightReportPages()
    {
        QFETCH(int, level);
        QFETCH(int, minPages);
        Shown shown{DetailLevel(level)};
        QVERIFY(shown.ok);
        QVERIFY(shown.panel->table().shownNodeCount() > 20);
        QImage logo(120, 40, QImage::Format_RGB32);
        logo.fill(QColor(0x20, 0x50, 0x90));
        const LightReportHeader header = lightReportHeader(shown.text(), shown.doc, QDate(2026, 12, 13), logo);
        QCOMPARE(header.operator1, QStringLiteral("Anna Berger"));
        QCOMPARE(header.comments.size(), 3);
        Output out;
        const QString pdf = out.file(QStringLiteral("light-%1.pdf").arg(QTest::currentDataTag()));
        const auto rows = printedTableRows(shown.panel->table(), shown.panel->texts());
        QVERIFY(writeReportPdf(pdf, PageSetup(), lightReport(header, rows)));
        const int pages = dvtest::pdfPageCount(pdf);
        QVERIFY2(pages >= minPages, qPrintable(QString::number(pages)));
        const QList<QImage> images = dvtest::pdfPages(pdf);
        QCOMPARE(images.size(), pages);
        for (const QImage &page : images)
            QVERIFY(dvtest::inkShare(page) > 0.01);
    }

    void lightReportOfAnEmptyTable()
    {
        // Only the header bands: one page, the table's column captions and no rows.
        Shown shown;
        StructureNode *mpe = nullptr;
        shown.doc.structure.tree.walk([&](StructureNode &n) {
            if (n.item.Type == 4)
                mpe = &n;
        });
        QVERIFY(mpe);
        shown.panel->showItem(mpe);
        QCOMPARE(shown.panel->table().shownNodeCount(), 0);
        Output out;
        const QString pdf = out.file(QStringLiteral("light-empty.pdf"));
        QVERIFY(writeReportPdf(pdf, PageSetup(),
                               lightReport(lightReportHeader(shown.text(), shown.doc, QDate(2026, 12, 13), {}),
                                           printedTableRows(shown.panel->table(), shown.panel->texts()))));
        QCOMPARE(dvtest::pdfPageCount(pdf), 1);
    }

    void descriptionAsTheCommandLineWritesIt()
    {
        Shown shown;
        const QByteArray program = reportDescription(shown.panel->table(), shown.panel->texts(),
                                                     pdfDescriptionHeader(shown.text(), shown.doc, QDate(2026, 12, 13)));
        QVERIFY(program.startsWith("Title_caption: "));
        QVERIFY(program.contains("\r\n===\r\n"));
        QVERIFY(program.contains(" #EBA056\t"));
        QVERIFY(!program.endsWith("\r\n"));
        const QString cli = dvtest::builtFile(QStringLiteral("dorvane-cli"));
        if (!QFileInfo::exists(cli))
            QSKIP("dorvane-cli is not built");
        QTemporaryDir dir;
        const QString txt = dir.filePath(QStringLiteral("ExportForPDFPrint.txt"));
        QProcess p;
        p.start(cli, {QStringLiteral("--language"), shown.ctx->languageFilePath(), QStringLiteral("report"),
                      QStringLiteral("description"), plant(), QStringLiteral("--date"), QStringLiteral("2026-12-13"),
                      QStringLiteral("-o"), txt});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(dvtest::readAll(txt), program);
    }

    void previewScreenshot()
    {
        // Under Xvfb, DV_SCREENSHOT_DIR gets a picture of the light report's print preview.
        const QString dir = qEnvironmentVariable("DV_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("DV_SCREENSHOT_DIR not set");
        Shown shown;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const auto rows = printedTableRows(shown.panel->table(), shown.panel->texts());
        std::unique_ptr<QPrintPreviewDialog> preview(makeReportPreview(
            printer, nullptr, shown.ctx->text("qrlPageHeader_50"), PageSetup(),
            lightReport(lightReportHeader(shown.text(), shown.doc, QDate(2026, 12, 13), {}), rows)));
        preview->resize(1000, 1000);
        preview->show();
        QTest::qWait(1500);
        QVERIFY(preview->grab().save(dir + QStringLiteral("/light-report-preview.png")));
    }

    void commandsOfTheMainWindow()
    {
        // As a user: open the document, preview the results report and the structure, hand the
        // table over to PDF.
        dvtest::ProgramFolder pf;
        auto ctx = dvtest::makeContext(pf);
        dvtest::MessageRecorder messages;
        MainWindow w(*ctx);
        DocumentWindow *doc = w.openDocument(plant());
        QVERIFY(doc);
        messages.texts.clear();
        QStringList previews;
        QList<int> pages;
        Output out;
        setReportPreviewHook([&](const QString &title, const PageSetup &setup, const ReportBuilder &build) {
            previews << title;
            const QString pdf = out.file(QStringLiteral("preview-%1.pdf").arg(previews.size()));
            QVERIFY(writeReportPdf(pdf, setup, build));
            pages << dvtest::pdfPageCount(pdf);
        });
        w.action(QStringLiteral("mmFilePreview"))->trigger();
        w.action(QStringLiteral("tbnViewStructure"))->trigger();
        setReportPreviewHook(nullptr);
        QCOMPARE(previews.size(), 2);
        QCOMPARE(previews[0], ctx->text("qrlPageHeader_50"));
        QVERIFY(pages[0] >= 3);
        QCOMPARE(pages[1], 4);
        QVERIFY(messages.texts.isEmpty());

        const QString converter = dvtest::builtFile(QStringLiteral("dorvane-pdf"));
        if (!QFileInfo::exists(converter))
            QSKIP("dorvane-pdf is not built");
        ctx->settings().writeString(QStringLiteral("PdfConverter"), converter);
        QString opened;
        PdfHandOver::setOpenHook([&](const QString &pdf) { opened = pdf; });
        w.action(QStringLiteral("mmFilePrintPROreporttoPDF"))->trigger();
        PdfHandOver::setOpenHook(nullptr);
        QVERIFY(!opened.isEmpty());
        QVERIFY(dvtest::pdfPageCount(opened) >= 3);
        const QByteArray description =
            dvtest::readAll(QFileInfo(opened).dir().filePath(QStringLiteral("ExportForPDFPrint.txt")));
        QVERIFY(description.contains("Operator value_1: Anna Berger\r\n"));
        QVERIFY(messages.texts.isEmpty());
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
