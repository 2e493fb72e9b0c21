// The printed reports as a user gets them: the structure print and the light report as PDF
// pages (counted and checked for ink), and the PDF hand-over with our converter.
#include "GuiTestSupport.h"
#include "PdfPages.h"
#include "core/document/Document.h"
#include "core/document/DocumentReader.h"
#include "core/reports/PdfDescription.h"
#include "core/settings/SettingsStore.h"
#include "core/structure/StructureTree.h"
#include "core/table/ClipboardBuffer.h"
#include "core/table/ResultsTable.h"
#include "gui/reports/HeaderDialog.h"
#include "gui/reports/PdfHandOver.h"
#include "gui/reports/ReportPreview.h"
#include "gui/results/ResultsPanel.h"
#include "gui/shell/MainWindow.h"
#include "gui/structure/DocumentWindow.h"
#include "gui/structure/ResultRendering.h"
#include "print/ReportHeaderData.h"
#include "print/ReportTable.h"
#include "print/StructurePrint.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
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
    // language: the settings' language section ("ENGLISH", "DEUTSCH"); empty for a first start.
    explicit Shown(DetailLevel level = DetailLevel::Full, const QString &language = {})
    {
        // The language is written into the settings file before the context is made, so the
        // context starts in that language; with an empty language the settings stay as on a first
        // start.
        if (!language.isEmpty())
            SettingsStore(QStringLiteral("P"), pf.settingsFile()).writeString(QStringLiteral("Language"), language);
        ctx = dvtest::makeContext(pf);
        ReadOptions options;
        // The reader asks for a result decoder per document it reads; this one is built from the
        // fixture's own context, so results decode with that context's texts.
        options.decoderFor = [this](const Document &d) { return makeResultDecoder(*ctx, d); };
        ok = readDocumentFile(plant(), doc, options).ok();
        // The panel is built on the context, the document and the clipboard buffer of this
        // fixture; it then shows the root at the given level, so its table covers the whole plant
        // document.
        panel = std::make_unique<ResultsPanel>(*ctx, doc, buffer);
        panel->setLevel(level);
        panel->rollUpStatus();
        panel->showItem(doc.structure.tree.root());
    }
    // Adapts the context's text lookup to the ReportText callable the report builders take; the
    // lambda captures this, so the fixture must outlive every use of the returned callable.
    ReportText text() const
    {
        return [this](const char *k) { return ctx->text(k); };
    }
    dvtest::ProgramFolder pf;
    std::unique_ptr<AppContext> ctx;
    Document doc;
    ClipboardBuffer buffer;
    // Declared after ctx, doc and buffer, so it is destroyed before the objects it was built on.
    std::unique_ptr<ResultsPanel> panel;
    // False when the plant file could not be read; each test that uses Shown checks it before
    // touching the panel.
    bool ok = false;
};

} // namespace

class TestReports : public QObject
{
    Q_OBJECT
private slots:
    // Test: the structure print of the plant document comes out as exactly 4 PDF pages, each with
    // visible content.
    void structurePrintPages()
    {
        Document doc;
        QVERIFY(readDocumentFile(plant(), doc).ok());
        Output out;
        const QString pdf = out.file(QStringLiteral("structure.pdf"));
        // The text lookup returns every key unchanged, so the print does not depend on any
        // language file.
        QVERIFY(writeReportPdf(pdf, PageSetup(), structurePrint(doc.structure.tree, [](const char *k) {
                                   return QString::fromLatin1(k);
                               })));
        // Sections: two Blocks, the Lightning rod and the MPE, each from a new page.
        const int pages = dvtest::pdfPageCount(pdf);
        QCOMPARE(pages, 4);
        const QList<QImage> images = dvtest::pdfPages(pdf);
        QCOMPARE(images.size(), pages);
        // An ink share above 0.002 on each page means no page is blank, for example a page break
        // that left an empty sheet.
        for (const QImage &page : images)
            QVERIFY(dvtest::inkShare(page) > 0.002);
    }

    // Test: one Block with 150 Fuses makes a section too long for one page, and the print
    // continues it on the following pages.
    void longSectionRunsOverPages()
    {
        Document doc;
        TStructItemData root;
        // The root item is left default; only the Object, Block and Fuse types and names below it
        // matter to the print.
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
        // At least 3 pages rather than an exact count, because the count depends on row heights
        // and page size.
        QVERIFY(dvtest::pdfPageCount(pdf) >= 3);
    }

    void lightReportPages_data()
    {
        // Data: the detail level is carried as an int and cast back to DetailLevel in the test;
        // minPages is the least page count the light report must reach at that level.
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
        // More than 20 shown nodes, so the report has enough rows to run over the minimum page
        // count.
        QVERIFY(shown.panel->table().shownNodeCount() > 20);
        // A solid-colour logo gives the header an image to place, which adds ink to the first
        // page.
        QImage logo(120, 40, QImage::Format_RGB32);
        logo.fill(QColor(0x20, 0x50, 0x90));
        // The header values come from the document: one operator name and 3 comment lines are
        // expected from the plant file.
        const LightReportHeader header = lightReportHeader(shown.text(), shown.doc, QDate(2026, 12, 13), logo);
        QCOMPARE(header.operator1, QStringLiteral("Anna Berger"));
        QCOMPARE(header.comments.size(), 3);
        Output out;
        // The data tag goes into the file name, so each data row keeps its own PDF when
        // DV_REPORT_DIR is set.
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
        // The walk keeps the last node of type 4 it meets; showing it leaves the table with no
        // shown node, so the report holds only the header bands.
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
        // An empty image is passed as the logo, so the header is laid out without one.
        QVERIFY(writeReportPdf(pdf, PageSetup(),
                               lightReport(lightReportHeader(shown.text(), shown.doc, QDate(2026, 12, 13), {}),
                                           printedTableRows(shown.panel->table(), shown.panel->texts()))));
        // Exactly one page: with no rows there is nothing to run onto a second page.
        QCOMPARE(dvtest::pdfPageCount(pdf), 1);
    }

    // Every value of the light report's header stays in its column, and the date is written in the
    // form of the program's language with four-digit years.
    void lightReportHeaderKeepsColumns_data()
    {
        // Each row pairs a language section with the date text that language must give: dots for
        // German, slashes for English, both with four digits for the year.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("date");
        QTest::newRow("German") << "DEUTSCH" << "14.12.2026";
        QTest::newRow("English") << "ENGLISH" << "14/12/2026";
    }
    void lightReportHeaderKeepsColumns()
    {
        QFETCH(QString, language);
        QFETCH(QString, date);
        Shown shown(DetailLevel::Low, language);
        QVERIFY(shown.ok);
        LightReportHeader h = lightReportHeader(shown.text(), shown.doc, QDate(2026, 12, 14), {});
        QCOMPARE(h.date, date);
        // The PDF description's header gets the same date text as the light report header.
        QCOMPARE(pdfDescriptionHeader(shown.text(), shown.doc, QDate(2026, 12, 14)).dateValue, date);
        // Producer, operator and test site are overwritten with long values to test the column
        // layout; the operator has exactly the 36 characters the limit allows.
        h.producer = QStringLiteral("DORVANE Messtechnik GmbH");
        h.operator1 = QStringLiteral("Elektroinstallationen Meier und Sohn"); // 36 characters, the limit
        QCOMPARE(h.operator1.size(), 36);
        h.testSite1 = QStringLiteral("Musterstraße 12");
        Output out;
        const QString pdf = out.file(QStringLiteral("light-header-%1.pdf").arg(QTest::currentDataTag()));
        QVERIFY(writeReportPdf(pdf, PageSetup(), lightReport(h, printedTableRows(shown.panel->table(), shown.panel->texts()))));
        // pdfWords reads the words of page 1 with their boxes; a word that is not found, or was
        // cut, comes back with a null box.
        const QList<dvtest::PdfWord> words = dvtest::pdfWords(pdf, 1);
        const dvtest::PdfWord dateWord = dvtest::pdfWord(words, date);
        QVERIFY2(!dateWord.box.isNull(), "the date is printed whole");
        // The producer is broken onto a second line, not cut, and ends before the date column.
        for (const char *word : {"DORVANE", "Messtechnik"}) {
            // Each producer word is found whole and ends left of the date, so the long producer
            // was wrapped inside its own column.
            const dvtest::PdfWord w = dvtest::pdfWord(words, QString::fromLatin1(word));
            QVERIFY2(!w.box.isNull(), word);
            QVERIFY2(w.box.right() < dateWord.box.left(), word);
        }
        const dvtest::PdfWord site = dvtest::pdfWord(words, QStringLiteral("Musterstraße"));
        QVERIFY(!site.box.isNull());
        // Each operator word is found whole and ends left of the test site's first word, so the
        // operator stays in its column.
        for (const QString &word : h.operator1.split(u' ')) {
            const dvtest::PdfWord w = dvtest::pdfWord(words, word);
            QVERIFY2(!w.box.isNull(), qPrintable(word));
            QVERIFY2(w.box.right() < site.box.left(), qPrintable(word));
        }
    }

    // After the table: the number of results and of failed ones, and the lines to sign; every page
    // counts "page n of m".
    void lightReportSummaryAndPageCount()
    {
        // German texts, so the footer and summary phrases below are compared in German.
        Shown shown(DetailLevel::Full, QStringLiteral("DEUTSCH"));
        QVERIFY(shown.ok);
        // Failed results are counted as entries with Status 1; the summary on the last page must
        // state this count next to the number of shown nodes.
        int failed = 0;
        for (const ResultsTable::Entry &e : shown.panel->table().entries())
            failed += e.node->item.Status == 1 ? 1 : 0;
        Output out;
        const QString pdf = out.file(QStringLiteral("light-summary.pdf"));
        QVERIFY(writeReportPdf(pdf, PageSetup(),
                               lightReport(lightReportHeader(shown.text(), shown.doc, QDate(2026, 12, 14), {}),
                                           printedTableRows(shown.panel->table(), shown.panel->texts()))));
        const int pages = dvtest::pdfPageCount(pdf);
        QVERIFY(pages >= 3);
        // Every page carries "Seite n von m", with m the total page count, for example "Seite 2
        // von 3" on the middle page of three.
        for (int page = 1; page <= pages; ++page)
            QVERIFY2(dvtest::pdfText(pdf, page).contains(QStringLiteral("Seite %1 von %2").arg(page).arg(pages)),
                     qPrintable(QString::number(page)));
        // simplified() folds line breaks and repeated spaces into single spaces, so the summary
        // phrase matches even if it is laid out over two lines.
        const QString last = dvtest::pdfText(pdf, pages).simplified();
        QVERIFY2(last.contains(QStringLiteral("Ergebnisse: %1, davon nicht bestanden: %2")
                                   .arg(shown.panel->table().shownNodeCount())
                                   .arg(failed)),
                 qPrintable(last));
        QVERIFY(last.contains(QStringLiteral("Ort, Datum")));
        // A result whose rows run onto the next page gets its heading again there, marked.
        int marked = 0;
        // Page 1 is skipped: a continued heading marked "(Forts.)" can only appear from the second
        // page on.
        for (int page = 2; page <= pages; ++page)
            marked += dvtest::pdfText(pdf, page).contains(QStringLiteral("(Forts.)")) ? 1 : 0;
        QVERIFY(marked > 0);
        QVERIFY(last.contains(QStringLiteral("Unterschrift des Prüfers")));
    }

    // The structure print's footer: document, Object, date and "page n of m" on every page.
    void structurePrintFooter()
    {
        // English texts, so the footer reads "Page n of m" and the date uses slashes.
        Shown shown(DetailLevel::Full, QStringLiteral("ENGLISH"));
        QVERIFY(shown.ok);
        StructurePrintFooter footer;
        footer.document = QStringLiteral("plant.TSR");
        // reportDateText formats the date in the form of the context's language, the same text the
        // footer must show.
        footer.date = reportDateText(QDate(2026, 12, 14), shown.text());
        Output out;
        const QString pdf = out.file(QStringLiteral("structure-footer.pdf"));
        QVERIFY(writeReportPdf(pdf, PageSetup(), structurePrint(shown.doc.structure.tree, shown.text(), footer)));
        const int pages = dvtest::pdfPageCount(pdf);
        QCOMPARE(pages, 4);
        QString object;
        // The first node of type 1 in walk order is the Object whose name the footer must carry on
        // every page.
        shown.doc.structure.tree.walk([&](StructureNode &n) {
            if (object.isEmpty() && n.item.Type == 1)
                object = n.item.Name;
        });
        for (int page = 1; page <= pages; ++page) {
            const QString text = dvtest::pdfText(pdf, page);
            QVERIFY2(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages)), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("plant.TSR")));
            QVERIFY(text.contains(QStringLiteral("14/12/2026")));
            QVERIFY(text.contains(object));
        }
    }

    // Test: the description built in the test process equals, byte for byte, the file the
    // command-line tool writes for the same document, language and date.
    void descriptionAsTheCommandLineWritesIt()
    {
        Shown shown;
        const QByteArray program = reportDescription(shown.panel->table(), shown.panel->texts(),
                                                     pdfDescriptionHeader(shown.text(), shown.doc, QDate(2026, 12, 13)));
        // The description's shape: it starts with the title caption key, a "===" line between CRLF
        // line ends separates header and table, rows carry a colour tag before a tab, and the text
        // has no trailing line end.
        QVERIFY(program.startsWith("Title_caption: "));
        QVERIFY(program.contains("\r\n===\r\n"));
        QVERIFY(program.contains(" #EBA056\t"));
        QVERIFY(!program.endsWith("\r\n"));
        const QString cli = dvtest::builtFile(QStringLiteral("dorvane-cli"));
        // A missing tool fails the test instead of skipping it, so the comparison cannot be passed
        // over silently.
        if (!QFileInfo::exists(cli))
            QFAIL("dorvane-cli is not built");
        QTemporaryDir dir;
        const QString txt = dir.filePath(QStringLiteral("ExportForPDFPrint.txt"));
        QProcess p;
        // The context's language file is passed to the tool, so both sides use the same texts.
        p.start(cli, {QStringLiteral("--language"), shown.ctx->languageFilePath(), QStringLiteral("report"),
                      QStringLiteral("description"), plant(), QStringLiteral("--date"), QStringLiteral("2026-12-13"),
                      QStringLiteral("-o"), txt});
        // The tool gets up to 60 seconds to finish.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(dvtest::readAll(txt), program);
    }

    void previewScreenshot()
    {
        // Under Xvfb, DV_SCREENSHOT_DIR gets a picture of the light report's print preview.
        const QString dir = qEnvironmentVariable("DV_SCREENSHOT_DIR");
        // Skipped, not failed, without the variable: the test only produces a picture.
        if (dir.isEmpty())
            QSKIP("DV_SCREENSHOT_DIR not set");
        Shown shown;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const auto rows = printedTableRows(shown.panel->table(), shown.panel->texts());
        // The preview dialog is built without a parent; the unique_ptr deletes it when the test
        // ends.
        std::unique_ptr<QPrintPreviewDialog> preview(makeReportPreview(
            printer, nullptr, shown.ctx->text("qrlPageHeader_50"), PageSetup(),
            lightReport(lightReportHeader(shown.text(), shown.doc, QDate(2026, 12, 13), {}), rows)));
        preview->resize(1000, 1000);
        preview->show();
        QVERIFY(QTest::qWaitForWindowExposed(preview.get()));
        auto *pages = preview->findChild<QPrintPreviewWidget *>();
        QVERIFY(pages);
        // The preview lays its pages out after being shown; the check waits up to 30 seconds for
        // the first page.
        QTRY_VERIFY_WITH_TIMEOUT(pages->pageCount() > 0, 30000);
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
        // Shown at once: the PDF hand-over later in this test needs the results table on screen.
        w.show(); // the hand-over needs the results table on screen
        DocumentWindow *doc = w.documentController().openDocument(plant());
        QVERIFY(doc);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Waits until the document window shows its results table before any command runs.
        QTRY_VERIFY(doc->resultsTableVisible());
        // Messages from opening the document are cleared, so the later checks see only those of
        // the commands.
        messages.texts.clear();
        QStringList previews;
        QList<int> pages;
        Output out;
        // The hook takes the place of the preview dialog: each report is written to a PDF, and its
        // title and page count are recorded in the order the commands ran.
        setReportPreviewHook([&](const QString &title, const PageSetup &setup, const ReportBuilder &build) {
            previews << title;
            const QString pdf = out.file(QStringLiteral("preview-%1.pdf").arg(previews.size()));
            QVERIFY(writeReportPdf(pdf, setup, build));
            pages << dvtest::pdfPageCount(pdf);
        });
        w.action(QStringLiteral("mmFilePreview"))->trigger();
        w.action(QStringLiteral("tbnViewStructure"))->trigger();
        // The hook is cleared so no later command is intercepted.
        setReportPreviewHook(nullptr);
        QCOMPARE(previews.size(), 2);
        // The first preview is the results report, titled with the light report's page header text
        // and at least 3 pages long; the second is the structure print with its 4 pages.
        QCOMPARE(previews[0], ctx->text("qrlPageHeader_50"));
        QVERIFY(pages[0] >= 3);
        QCOMPARE(pages[1], 4);
        QVERIFY(messages.texts.isEmpty());

        const QString converter = dvtest::builtFile(QStringLiteral("dorvane-pdf"));
        if (!QFileInfo::exists(converter))
            QFAIL("dorvane-pdf is not built");
        // The PdfConverter setting points the hand-over at the built converter.
        ctx->settings().writeString(QStringLiteral("PdfConverter"), converter);
        QString opened;
        // The open hook records the PDF path and reports success, so no viewer is started.
        PdfHandOver::setOpenHook([&](const QString &file) {
            opened = file;
            return true;
        });
        // A header logo, which the PDF carries as the light report does.
        QImage logo(120, 40, QImage::Format_RGB32);
        logo.fill(QColor(0x20, 0x50, 0x90));
        const QString logoFile = out.file(QStringLiteral("logo.png"));
        QVERIFY(logo.save(logoFile));
        // insertLogo reports whether the header dialog took the logo file.
        QVERIFY(w.reportCommands().headerDialog()->insertLogo(logoFile));
        w.action(QStringLiteral("mmConfigShowAll"))->setChecked(true); // the edition hides the hand-over
        // The hand-over runs on the open document's results table and writes the description next
        // to the PDF.
        w.action(QStringLiteral("mmFilePrintPROreporttoPDF"))->trigger();
        PdfHandOver::setOpenHook(nullptr);
        // An empty path means nothing was opened; the recorded messages are printed to show why.
        QVERIFY2(!opened.isEmpty(), qPrintable(messages.texts.join(u'|')));
        QVERIFY(dvtest::pdfPageCount(opened) >= 3);
        // The description file lies in the same folder as the opened PDF.
        const QByteArray description =
            dvtest::readAll(QFileInfo(opened).dir().filePath(QStringLiteral("ExportForPDFPrint.txt")));
        QVERIFY(description.contains("Operator value_1: Anna Berger\r\n"));
        // The ohm sign as the screen shows it, not the word of the plain-text copy.
        const QByteArray table = description.mid(description.indexOf("\r\n===\r\n"));
        // Only the table part, from the "===" separator on, is searched, so the header cannot
        // supply the ohm sign.
        QVERIFY(table.contains("\xce\xa9")); // Ω in UTF-8
        QVERIFY(!table.contains("Ohm"));
        // The header names the logo by the full path given to insertLogo.
        const QByteArray logoLine = "Logo_value: " + logoFile.toUtf8() + "\r\n";
        QVERIFY(description.contains(logoLine));
        const int pdfPages = dvtest::pdfPageCount(opened);
        for (int page = 1; page <= pdfPages; ++page)
            QVERIFY(dvtest::pdfText(opened, page).contains(QStringLiteral("Seite %1 von %2").arg(page).arg(pdfPages)));
        QVERIFY(dvtest::pdfText(opened, 1).contains(QStringLiteral("\u03A9")));
        QProcess images;
        images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), opened});
        QVERIFY(images.waitForFinished(60000));
        // The list output has two heading lines and one line per image, and the trailing newline
        // adds an empty part: with one image the split gives 2 + 1 + 1 = 4 parts, so more than 3
        // means at least one image.
        QVERIFY2(images.readAllStandardOutput().split('\n').size() > 3, "the logo is on the pages"); // two heading lines
        QVERIFY(messages.texts.isEmpty());
    }

    // Test: each outcome of PdfHandOver with the built converter, from no table through an opened
    // PDF to a PDF held open, a viewer that refuses and a missing converter.
    void handOverWithOurConverter()
    {
        dvtest::ProgramFolder pf;
        auto ctx = dvtest::makeContext(pf);
        dvtest::MessageRecorder messages;
        const QString converter = dvtest::builtFile(QStringLiteral("dorvane-pdf"));
        if (!QFileInfo::exists(converter))
            QFAIL("dorvane-pdf is not built");
        ctx->settings().writeString(QStringLiteral("PdfConverter"), converter);
        QString opened;
        PdfHandOver::setOpenHook([&](const QString &file) {
            opened = file;
            return true;
        });
        // The hand-over gets no parent widget.
        PdfHandOver handOver(*ctx, nullptr);

        PdfDescriptionHeader h;
        h.titleCaption = QStringLiteral("TEST REPORT");
        h.operator1 = QStringLiteral("Anna Berger");
        h.comments = {QStringLiteral("checked")};
        // A caption row, then a result header with a colour tag, then one result line.
        const QList<QStringList> rows{{QStringLiteral("No."), QStringLiteral("Results")},
                                      {QStringLiteral("1 #EBA056"), QStringLiteral("Block / F1")},
                                      {QString(), QStringLiteral("Z  0.35 Ohm")}};
        // With false for the table, the outcome is NoTable and exactly one message is shown, the
        // msgNoDatToExp_50 text.
        QCOMPARE(handOver.run(false, [&] { return QByteArray(); }), PdfHandOver::Outcome::NoTable);
        QCOMPARE(messages.texts, QStringList{ctx->text("msgNoDatToExp_50")});

        // The description goes into the hand-over folder as ExportForPDFPrint.txt and is converted
        // to ExportForPDFPrint.pdf, which is opened through the hook; the text file holds exactly
        // the builder's bytes.
        QCOMPARE(handOver.run(true, [&] { return pdfDescriptionBytes(h, rows, true); }), PdfHandOver::Outcome::Opened);
        const QString pdf = QDir(handOver.folder()).filePath(QStringLiteral("ExportForPDFPrint.pdf"));
        QCOMPARE(opened, pdf);
        QCOMPARE(dvtest::pdfPageCount(pdf), 1);
        QCOMPARE(dvtest::readAll(QDir(handOver.folder()).filePath(QStringLiteral("ExportForPDFPrint.txt"))),
                 pdfDescriptionBytes(h, rows, true));

        // A table that shows no result: an empty description, which the converter still turns
        // into a page.
        opened.clear();
        // An empty description still yields a PDF, and the same file path is opened again.
        QCOMPARE(handOver.run(true, [] { return QByteArray(); }), PdfHandOver::Outcome::Opened);
        QCOMPARE(opened, pdf);

#ifndef Q_OS_WIN
        // A viewer that holds the PDF: nothing is written, the old PDF stays.
        QFile held(pdf);
        // A shared, non-blocking flock on the PDF stands for a viewer holding it; run then returns
        // PdfInUse, shows one message and leaves the earlier PDF in place.
        QVERIFY(held.open(QIODevice::ReadOnly));
        QCOMPARE(flock(held.handle(), LOCK_SH | LOCK_NB), 0);
        messages.texts.clear();
        QCOMPARE(handOver.run(true, [&] { return pdfDescriptionBytes(h, rows, true); }), PdfHandOver::Outcome::PdfInUse);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("Close  ExportForPDFPrint.pdf  file before printing!")});
        QVERIFY(QFileInfo::exists(pdf));
        // The lock is released when the file is closed, so later runs can write the PDF again.
        held.close();
#endif

        // No viewer takes the PDF: the user is told where it is and may open its folder.
        QStringList asked;
        // A hook that records every path it is asked for and refuses each one; the hand-over asks
        // first for the PDF, then for its folder.
        PdfHandOver::setOpenHook([&](const QString &path) {
            asked << path;
            return false;
        });
        messages.texts.clear();
        QCOMPARE(handOver.run(true, [&] { return pdfDescriptionBytes(h, rows, true); }), PdfHandOver::Outcome::NotOpened);
        QCOMPARE(asked, QStringList({pdf, QFileInfo(pdf).absolutePath(), }));
        // Two messages: the first names the PDF, the second its folder, both with native
        // separators.
        QCOMPARE(messages.texts.size(), 2);
        QVERIFY(messages.texts.first().contains(QDir::toNativeSeparators(pdf)));
        QVERIFY(messages.texts.last().contains(QDir::toNativeSeparators(QFileInfo(pdf).absolutePath())));
        // The recording hook is restored for the last case.
        PdfHandOver::setOpenHook([&](const QString &file) {
            opened = file;
            return true;
        });

        // A converter that makes nothing.
        ctx->settings().writeString(QStringLiteral("PdfConverter"), pf.file(QStringLiteral("no-such-converter")));
        messages.texts.clear();
        // With the converter setting pointing at a path where no program exists, no PDF is made:
        // the outcome is NoPdf with one message.
        QCOMPARE(handOver.run(true, [&] { return pdfDescriptionBytes(h, rows, true); }), PdfHandOver::Outcome::NoPdf);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("No source file for open PDF report")});
        // The static hook is cleared, so it does not outlive the locals its lambda captured.
        PdfHandOver::setOpenHook(nullptr);
    }
};

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
