// The German PRO report as a user meets it: Create from a document with results, the sheets and
// their navigation, typing once and seeing it on every sheet, the question before a second
// Create, table copy and paste, Enter rules, save and reopen with Preview, printing to PDF; the
// Options dialog and the Config, Toolbars entries.
#include "GuiTestSupport.h"
#include "PdfPages.h"
#include "core/structure/ItemType.h"
#include "gui/proreport/OptionsDialog.h"
#include "gui/proreport/ProReportWindow.h"
#include "gui/proreport/SheetView.h"
#include "gui/shell/MainWindow.h"
#include "gui/structure/DocumentWindow.h"
#include "print/ProReportPrint.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSet>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace dv;

namespace {
// Walks the whole structure tree and returns the first node visited whose item Name equals name,
// or nullptr when no node matches; later nodes with the same name are ignored because found is set
// only once.
StructureNode *find(DocumentWindow *d, const QString &name)
{
    StructureNode *found = nullptr;
    d->structure().tree.walk([&](StructureNode &n) {
        if (!found && n.item.Name == name)
            found = &n;
    });
    return found;
}

void shot(QWidget *w, const QString &name)
{
    // Screenshots are optional: when DV_SCREENSHOT_DIR is unset or empty, nothing is grabbed or
    // written.
    if (qEnvironmentVariableIsEmpty("DV_SCREENSHOT_DIR"))
        return;
    // Queued events are handled first so the grab shows the widget after the layout and repaints
    // the test has just caused.
    QApplication::processEvents();
    // The image is saved under the given name in that directory. For a ProReportWindow, the
    // current sheet view is saved a second time with "-page.png" in place of ".png", e.g.
    // pro-sheet1.png and pro-sheet1-page.png.
    w->grab().save(qEnvironmentVariable("DV_SCREENSHOT_DIR") + u'/' + name);
    // The whole sheet, also where the window shows only part of it.
    if (auto *r = qobject_cast<ProReportWindow *>(w))
        r->currentView()->grab().save(qEnvironmentVariable("DV_SCREENSHOT_DIR") + u'/' + QString(name).replace(".png", "-page.png"));
}

// Every sheet drawn as an image, as the printed pages show it.
QList<QImage> pages(const StructureTree &tree, const QList<TPageData_DE> &sheets, const ProPrintSetup &setup)
{
    // Each sheet is rendered offscreen with the same layout and painting code the print path uses.
    // This lets two reports be compared pixel for pixel without a printer.
    QList<QImage> out;
    for (const TPageData_DE &s : sheets) {
        const SheetLayout &l = sheetLayout(s.kind, setup.form);
        // The image has 4 pixels per unit of the layout's page size, and its resolution is set to
        // 4000 dots per metre, i.e. 4 dots per millimetre.
        QImage img((l.pageSize * 4).toSize(), QImage::Format_RGB32);
        img.setDotsPerMeterX(4000);
        img.setDotsPerMeterY(4000);
        // A QImage starts with undefined pixel data. The white fill makes areas that paintSheet
        // leaves untouched equal between two renders.
        img.fill(Qt::white);
        QPainter p(&img);
        ReportCanvas canvas(p, img);
        // Every sheet receives the same total count, the size of the sheet list, alongside its own
        // sheet data.
        paintSheet(canvas, l, sheetValues(tree, s, int(sheets.size()), setup));
        out << img;
    }
    return out;
}

// Field numbers are the sheet's own field indices. For example, field 11 of sheet 1 reads "NV 310"
// for the site fixture.
QString fieldText(SheetView *v, int field) { return v->fieldText(field); }

// Simulates typing. For a QLineEdit the old text is selected first, so the keys replace it. Other
// editors, such as the QPlainTextEdit customer field, get the keys at the cursor, so the text is
// added to what is there.
void type(QWidget *editor, const QString &text)
{
    editor->setFocus();
    if (auto *le = qobject_cast<QLineEdit *>(editor))
        le->selectAll();
    // Real key events go through the editor's own key handling, including any Enter rule, unlike
    // setting the text directly.
    QTest::keyClicks(editor, text);
}

// Reads cells as QRect(column, row, columns, rows). For example, QRect(2, 4, 4, 4) selects rows 4
// to 7 and columns 2 to 5, since QRect's bottom and right are top + height - 1 and left + width -
// 1.
void select(QTableWidget *t, const QRect &cells)
{
    // Clearing first keeps a range from an earlier call from staying selected alongside the new
    // one.
    t->clearSelection();
    t->setCurrentCell(cells.top(), cells.left());
    t->setRangeSelected(QTableWidgetSelectionRange(cells.top(), cells.left(), cells.bottom(), cells.right()), true);
}
} // namespace

// init builds a fresh context, recorder and main window before each test slot, and cleanup
// destroys them after it. The program folder and temporary directory live as long as the test
// object.
class TestProReportWindow : public QObject
{
    Q_OBJECT
    dvtest::ProgramFolder m_pf;
    // Holds the working copy of the fixture and every file the tests write, such as saved.TSR and
    // the PDFs. It is removed with the test object.
    QTemporaryDir m_dir;
    std::unique_ptr<AppContext> m_ctx;
    std::unique_ptr<MainWindow> m_main;
    // The tests queue answers in answers before an action that asks a question, and read shown
    // message texts from texts.
    std::unique_ptr<dvtest::MessageRecorder> m_messages;

    // Each test works on a fresh copy of the fixture, so edits and saves never reach the test
    // data.
    DocumentWindow *openSite()
    {
        const QString path = m_dir.filePath(QStringLiteral("site.TSR"));
        // QFile::copy does not overwrite an existing file. Without the removal, a copy left by an
        // earlier test would be opened as that test left it.
        QFile::remove(path);
        QFile::copy(dvtest::testData(QStringLiteral("protocol/site.TSR")), path);
        // The copy is made readable and writable by the owner, whatever permissions came with the
        // fixture.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        DocumentWindow *d = m_main->documentController().openDocument(path);
        // The root is selected before prepare. After Create, createShowsTheSheets expects the
        // root's first child to be selected.
        d->selectNode(d->structure().tree.root());
        return d;
    }

private slots:
    // Runs before each test slot, so every test starts with new settings and a new main window.
    void init()
    {
        m_messages = std::make_unique<dvtest::MessageRecorder>();
        m_ctx = dvtest::makeContext(m_pf);
        m_main = std::make_unique<MainWindow>(*m_ctx);
        m_main->resize(1200, 800);
        m_main->show();
    }
    void cleanup()
    {
        // The main window is built from *m_ctx, so it goes first and never outlives the context it
        // refers to.
        m_main.reset();
        m_ctx.reset();
        m_messages.reset();
    }

    void createShowsTheSheets()
    {
        DocumentWindow *d = openSite();
        ProReportWindow *w = m_main->reportCommands().proReportWindow();
        // The second argument true means Create; false means Preview, which
        // recreateAsksAndNoKeepsValues uses without a question.
        QVERIFY(w->prepare(*d, true));
        w->show();
        QVERIFY(d->isModified());
        QCOMPARE(d->selectedNode(), d->structure().tree.root()->child(0));
        // The site fixture yields five sheets, which the page texts show as "1/5" and "3/5".
        QCOMPARE(w->sheetCount(), 5);
        QCOMPARE(w->currentSheet(), 1);
        SheetView *s1 = w->currentView();
        QCOMPARE(s1, w->view(SheetKind::General));
        QCOMPARE(fieldText(s1, 11), QString("NV 310"));
        QCOMPARE(fieldText(s1, 12), QString("2307-0042"));
        QCOMPARE(s1->pageText(), QString("1/5"));
        // On sheet 1 the previous-page action is disabled while Next is enabled; on sheet 5 the
        // last-page action is disabled.
        QVERIFY(!w->action("pmPagePrev")->isEnabled());
        QVERIFY(w->action("tbnNext_DE")->isEnabled());
        shot(w, "pro-sheet1.png");

        w->nextSheet();
        SheetView *s2 = w->currentView();
        QCOMPARE(s2, w->view(SheetKind::Measurements));
        QCOMPARE(fieldText(s2, 4), QString("UV Erdgeschoss"));
        QTableWidget *t = s2->table();
        QCOMPARE(t->item(0, 0)->text(), QString("1"));
        QCOMPARE(t->item(0, 1)->text(), QString("Küche Herd"));
        QCOMPARE(t->item(0, 7)->text(), QString("150"));
        QCOMPARE(t->item(2, 8)->text(), m_ctx->text("Conflict_10"));
        QCOMPARE(t->item(2, 19)->text(), QString("??"));
        QCOMPARE(t->item(1, 17)->text(), QString("12"));
        // The board has five circuits, rows 0 to 4 (copyAndPaste checks Rows.size() is 5), so row
        // 5 of the table is read-only.
        QVERIFY(!(t->item(5, 2)->flags() & Qt::ItemIsEditable)); // beyond the board's circuits
        shot(w, "pro-sheet2.png");

        w->nextSheet();
        SheetView *s3 = w->currentView();
        QCOMPARE(s3, w->view(SheetKind::Installation));
        QCOMPARE(s3->pageText(), QString("3/5"));
        QCOMPARE(fieldText(s3, 9), m_ctx->text("Connect_1"));
        QCOMPARE(fieldText(s3, 31), m_ctx->text("Location_1"));
        shot(w, "pro-sheet3.png");
        // lastSheet and firstSheet jump directly rather than stepping one sheet at a time.
        w->lastSheet();
        QCOMPARE(w->currentSheet(), 5);
        QVERIFY(!w->action("pmPageLast")->isEnabled());
        w->firstSheet();
        QCOMPARE(w->currentSheet(), 1);
        w->hide();
    }

    // "Kunden Nr.:" typed once appears on every sheet; the customer on sheet 1 reaches sheet 3.
    void typedOnceShownEverywhere()
    {
        DocumentWindow *d = openSite();
        ProReportWindow *w = m_main->reportCommands().proReportWindow();
        QVERIFY(w->prepare(*d, true));
        w->show();
        w->showSheet(2);
        // The customer number is typed on sheet 2 but must appear as field 1 on all five sheets.
        type(w->currentView()->editor(1), "K-4711");
        w->showSheet(1);
        type(w->currentView()->editor(4), "Familie Gaertner");
        // Return inside field 4 inserts a line break, giving "Familie Gaertner\nGartenstrasse 5".
        QTest::keyClick(w->currentView()->editor(4), Qt::Key_Return);
        QTest::keyClicks(w->currentView()->editor(4), "Gartenstrasse 5");
        type(w->currentView()->editor(7), "Mieterwechsel");
        for (int n = 1; n <= w->sheetCount(); ++n) {
            w->showSheet(n);
            QCOMPARE(fieldText(w->currentView(), 1), QString("K-4711"));
            // The measurement sheet is skipped because its field 4 holds the board name ("UV
            // Erdgeschoss") instead of the customer.
            if (w->sheet(n)->kind != SheetKind::Measurements)
                QCOMPARE(fieldText(w->currentView(), 4), QString("Familie Gaertner\nGartenstrasse 5"));
        }
        // Remembered for the next report: field 7 of sheet 1, not the customer number.
        QCOMPARE(m_ctx->settings().readString("reEditBoxDE_P1_7"), QString("Mieterwechsel"));
        QVERIFY(!m_ctx->settings().contains("reEditBoxDE_P1_1"));

        // Enter is refused in a one-line field and after the last allowed line break.
        w->showSheet(1);
        // Field 4 already holds one line break. The first Return adds a second, and the second
        // Return is refused, so the count stops at 2.
        auto *customer = qobject_cast<QPlainTextEdit *>(w->currentView()->editor(4));
        QTest::keyClick(customer, Qt::Key_Return);
        QTest::keyClick(customer, Qt::Key_Return);
        QCOMPARE(customer->toPlainText().count(u'\n'), 2);
        // Field 6 is a one-line field; only its editor type is checked here.
        auto *place = qobject_cast<QLineEdit *>(w->currentView()->editor(6));
        QVERIFY(place);
        w->hide();
    }

    void recreateAsksAndNoKeepsValues()
    {
        DocumentWindow *d = openSite();
        ProReportWindow *w = m_main->reportCommands().proReportWindow();
        QVERIFY(w->prepare(*d, true));
        w->showSheet(2);
        QTableWidget *t = w->currentView()->table();
        // An edit in the table writes straight into the board's ProtData_DE. Table column 2 maps
        // to Columns[1], one column to the left.
        t->item(0, 2)->setText("NYM-J");
        QCOMPARE(find(d, "UV Erdgeschoss")->item.ProtData_DE.Rows[0].Columns[1], QString("NYM-J"));
        // The second Create asks first. Answering No makes prepare return false, shows
        // msgReportCreated-B_70 and leaves the entered value in place.
        m_messages->answers << QMessageBox::No;
        QVERIFY(!w->prepare(*d, true));
        QCOMPARE(m_messages->texts.last(), m_ctx->text("msgReportCreated-B_70"));
        QCOMPARE(find(d, "UV Erdgeschoss")->item.ProtData_DE.Rows[0].Columns[1], QString("NYM-J"));
        // Preview shows what was entered.
        QVERIFY(w->prepare(*d, false));
        w->showSheet(2);
        QCOMPARE(w->currentView()->table()->item(0, 2)->text(), QString("NYM-J"));
    }

    void copyAndPaste()
    {
        DocumentWindow *d = openSite();
        ProReportWindow *w = m_main->reportCommands().proReportWindow();
        QVERIFY(w->prepare(*d, true));
        w->show();
        w->showSheet(3);
        QTableWidget *t = w->currentView()->table();
        t->item(0, 0)->setText("1");
        t->item(0, 1)->setText("2");
        t->item(1, 0)->setText("3");
        t->item(1, 1)->setText("4");
        // Copies the 2 x 2 block of rows 0 to 1 and columns 0 to 1, holding 1, 2 / 3, 4.
        select(t, QRect(0, 0, 2, 2));
        w->copyCells();
        // The 4 x 4 target at rows 4 to 7 and columns 2 to 5 is filled with the block repeated.
        // Row 4, column 2 gets "1", and row 7, column 5 (offset 3, 3, i.e. 1, 1 within the block)
        // gets "4".
        select(t, QRect(2, 4, 4, 4));
        w->pasteCells();
        StructureNode *board = find(d, "UV Erdgeschoss");
        QCOMPARE(installationCell(*board, 4, 2), QString("1"));
        QCOMPARE(installationCell(*board, 7, 5), QString("4"));
        QCOMPARE(t->selectedRanges().first().rowCount(), 4);
        const int before = int(m_messages->texts.size());
        // A 3 x 3 target, unlike the 4 x 4 one, is refused with msgPasteDifer_35, and one message
        // is added with nothing written.
        select(t, QRect(10, 10, 3, 3));
        w->pasteCells();
        QCOMPARE(m_messages->texts.size(), before + 1);
        QCOMPARE(m_messages->texts.last(), m_ctx->text("msgPasteDifer_35"));
        QCOMPARE(installationCell(*board, 10, 10), QString());
        shot(w, "pro-sheet3-pasted.png");

        // On a measurement sheet nothing lands below the board's circuits.
        w->showSheet(2);
        t = w->currentView()->table();
        // One cell, row 3 column 2, is copied and pasted into rows 3 to 6. The board has rows 0 to
        // 4, so only rows 3 and 4 receive "NYM", row 5 stays empty and Rows stays at 5.
        select(t, QRect(2, 3, 1, 1));
        t->item(3, 2)->setText("NYM");
        w->copyCells();
        select(t, QRect(2, 3, 1, 4));
        w->pasteCells();
        QCOMPARE(board->item.ProtData_DE.Rows.size(), 5);
        QCOMPARE(board->item.ProtData_DE.Rows[4].Columns[1], QString("NYM"));
        QCOMPARE(t->item(5, 2)->text(), QString());
        w->hide();
    }

    // Saved and opened again, Preview shows the same sheets and prints the same pages.
    void saveReopenPreviewPrint()
    {
        DocumentWindow *d = openSite();
        ProReportWindow *w = m_main->reportCommands().proReportWindow();
        QVERIFY(w->prepare(*d, true));
        w->show();
        type(w->currentView()->editor(1), "K-1");
        // Box 76 is ticked on sheet 1 so that a check flag is saved as well as text.
        w->currentView()->checkBox(76)->click();
        w->showSheet(3);
        w->currentView()->table()->item(2, 3)->setText("x");
        // The same setup renders both documents, so any page difference comes from the stored data
        // alone.
        const ProPrintSetup setup = w->printSetup();
        const QList<QImage> before = pages(d->structure().tree, d->proReport().sheets, setup);
        const QString path = m_dir.filePath(QStringLiteral("saved.TSR"));
        QVERIFY(m_main->documentController().storeDocument(d, path));
        w->hide();

        DocumentWindow *again = m_main->documentController().openDocument(path);
        QVERIFY(again);
        // Selects the object node before Preview, the node Create selects.
        again->selectNode(again->structure().tree.root()->child(0));
        QVERIFY(w->prepare(*again, false));
        QCOMPARE(w->sheetCount(), 5);
        QCOMPARE(fieldText(w->currentView(), 1), QString("K-1"));
        QVERIFY(w->currentView()->boxChecked(76));
        const QList<QImage> after = pages(again->structure().tree, again->proReport().sheets, setup);
        QCOMPARE(after.size(), before.size());
        // Pages must match pixel for pixel after the save and reopen.
        for (int i = 0; i < after.size(); ++i)
            QVERIFY2(after[i] == before[i], qPrintable(QStringLiteral("page %1 differs").arg(i + 1)));

        const QString pdf = m_dir.filePath(QStringLiteral("report.pdf"));
        QVERIFY(writeProReportPdf(pdf, again->structure().tree, again->proReport().sheets, setup));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // Counting "/Type /Page" only when followed by a newline, CR or space skips "/Type
        // /Pages". Five page objects means one per sheet.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 5);
    }

    // The window shows the sheet on screen, not a frame as wide as the widest sheet, and a size
    // the user gives it stays across sheet changes.
    void windowFollowsTheSheetAndKeepsTheUsersSize()
    {
        DocumentWindow *d = openSite();
        ProReportWindow *w = m_main->reportCommands().proReportWindow();
        QVERIFY(w->prepare(*d, true));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto *scroll = w->findChild<QScrollArea *>();
        QVERIFY(scroll);
        auto contentFits = [&] {
            QApplication::processEvents();
            // The scrolled content is the sheet on show with its grey margin.
            const SheetView *v = w->currentView();
            // The content is the sheet width plus 24 pixels of margin, or the viewport width if
            // that is larger. For example, an 800-pixel sheet in a 700-pixel viewport gives 824
            // and scrolls.
            QCOMPARE(scroll->widget()->width(), std::max(v->width() + 24, scroll->viewport()->width()));
            // Scrolled to the right end, the sheet's right edge is in view.
            scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
            QApplication::processEvents();
            // After scrolling to the maximum, the sheet's right edge, mapped into viewport
            // coordinates, must not lie beyond the viewport.
            const QPoint right = v->mapTo(scroll->viewport(), QPoint(v->width(), 0));
            QVERIFY2(right.x() <= scroll->viewport()->width(), qPrintable(QString::number(right.x())));
            scroll->horizontalScrollBar()->setValue(0);
        };
        contentFits();
        const QRect screen = w->screen()->availableGeometry();
        // The width is capped at 90 percent of the available screen width, but reaches 104 percent
        // of the sheet width where the cap allows. On a 1920-pixel screen the cap is 1728, so a
        // 900-pixel sheet needs at least 936.
        QVERIFY(w->width() <= int(screen.width() * 0.9));
        QVERIFY(w->width() >= std::min(int(w->currentView()->width() * 1.04), int(screen.width() * 0.9)));
        w->nextSheet(); // the landscape sheet: its own size while the user has not chosen one
        contentFits();
        // Once the user has resized the window, sheet changes in either direction keep 640 x 480.
        w->resize(640, 480);
        w->nextSheet();
        contentFits();
        QCOMPARE(w->size(), QSize(640, 480));
        w->previousSheet();
        QCOMPARE(w->size(), QSize(640, 480));
        w->hide();
    }

    // Sheet 2: a long circuit name goes onto two lines and keeps a readable size; the impedance
    // column's header names what it holds. Sheet 3 names its board.
    void printedSheetsNameTheirContents()
    {
        DocumentWindow *d = openSite();
        StructureNode *circuit = find(d, QStringLiteral("Küche Herd"));
        QVERIFY(circuit);
        // The longer name forces the circuit name cell to wrap.
        circuit->item.Name = QStringLiteral("Küche Herd und Backofen mit Dunstabzug Fensterseite");
        ProReportWindow *w = m_main->reportCommands().proReportWindow();
        QVERIFY(w->prepare(*d, true));
        // Kept for looking at when DV_REPORT_DIR is set.
        const QString keep = qEnvironmentVariable("DV_REPORT_DIR");
        // Written to the temporary directory unless DV_REPORT_DIR names a place to keep it.
        const QString pdf = keep.isEmpty() ? m_dir.filePath(QStringLiteral("names.pdf")) : keep + QStringLiteral("/pro-names.pdf");
        QVERIFY(writeProReportPdf(pdf, d->structure().tree, d->proReport().sheets, w->printSetup()));
        const QList<dvtest::PdfWord> sheet2 = dvtest::pdfWords(pdf, 2);
        const dvtest::PdfWord first = dvtest::pdfWord(sheet2, QStringLiteral("Küche"));
        const dvtest::PdfWord last = dvtest::pdfWord(sheet2, QStringLiteral("Fensterseite"));
        QVERIFY(!first.box.isNull() && !last.box.isNull());
        // The last word's box starting below the first word's bottom, with one unit of tolerance,
        // shows the name continues on a later line.
        QVERIFY2(last.box.top() > first.box.bottom() - 1, "the name goes on onto a second line");
        // Word boxes are about 1.2 × the font size: at least 6 pt.
        QVERIFY2(first.box.height() >= 6 * 1.1, qPrintable(QString::number(first.box.height())));
        const QString text2 = dvtest::pdfText(pdf, 2);
        // Neither text may appear in sheet 2's printed text.
        QVERIFY(!text2.contains(QStringLiteral("ΔU")));
        QVERIFY(!text2.contains(QStringLiteral("Ω / A / %")));
        // simplified() collapses line breaks and repeated spaces, so the label and board name
        // match however they were laid out.
        const QString text3 = dvtest::pdfText(pdf, 3).simplified();
        QVERIFY2(text3.contains(QStringLiteral("Stromkreisverteiler: UV Erdgeschoss")), qPrintable(text3));
    }

    // A circuit added under a created board gets its row at its place in the tree.
    void newCircuitGetsARow()
    {
        DocumentWindow *d = openSite();
        ProReportWindow *w = m_main->reportCommands().proReportWindow();
        QVERIFY(w->prepare(*d, true));
        StructureNode *board = find(d, "UV Erdgeschoss");
        d->selectNode(board);
        // Adds a fuse under the selected board. The board's rows grow from 5 to 6 with the new
        // circuit's name and its ShowIndex as CircuitKey.
        m_main->action("tbnFuse")->trigger();
        // Adding keeps the board selected; the new fuse is its last child.
        StructureNode *fresh = board->lastChild();
        d->selectNode(fresh);
        QCOMPARE(board->item.ProtData_DE.Rows.size(), 6);
        QCOMPARE(board->item.ProtData_DE.Rows.last().Columns[0], fresh->item.Name);
        QCOMPARE(board->item.ProtData_DE.Rows.last().CircuitKey, fresh->item.ShowIndex);
        // Answers Yes to the delete question; the fuse's row goes with it, back to 5.
        m_messages->answers << QMessageBox::Yes;
        d->deleteSelectedItem();
        QCOMPARE(board->item.ProtData_DE.Rows.size(), 5);
    }

    void optionsDialog()
    {
        OptionsDialog *o = m_main->reportCommands().optionsDialog();
        // With fresh settings the German form entry starts at 0.
        QCOMPARE(o->germanFormEntry(), 0);
        QVERIFY(o->loadLastUsed());
        QCOMPARE(o->group("rgCertType_ZVEH_SINA_OVE")->button(0)->text(), QString("gem. ZVEH    (Deutschland)"));
        QCOMPARE(o->pages()->count(), 4);
        // Each tab names the forms it offers.
        QStringList tabs;
        for (int i = 0; i < o->pages()->count(); ++i)
            tabs << o->pages()->tabText(i);
        QCOMPARE(tabs, QStringList({m_ctx->text("tsNICEICReport_25"), m_ctx->text("tsGeneral_REBT_25"),
                                    m_ctx->text("tsZVEH_SiNa_25"), m_ctx->text("tsGeneral_PV_25")}));
        // A set of size 4 shows the four tab texts are all distinct.
        QCOMPARE(QSet<QString>(tabs.begin(), tabs.end()).size(), 4);
        QVERIFY(!m_main->action("mmConfigOptions")->isVisible());
        // ÖVE switches sheet 1's form; Cancel returns to the entry the dialog was shown with.
        o->show();
        // Entry 2 switches sheet 1 to the Ove form at once, and the open report window's sheet 1
        // view already uses the Ove layout before OK.
        o->setGermanFormEntry(2);
        QCOMPARE(o->sheet1Form(), ProForm::Ove);
        QCOMPARE(&m_main->reportCommands().proReportWindow()->view(SheetKind::General)->layout(),
                 &sheetLayout(SheetKind::General, ProForm::Ove));
        shot(o, "pro-options.png");
        // Cancel restores entry 0 and the Zveh form, and stores nothing under
        // CertType_ZVEH_SiNa_OVE.
        o->reject();
        QCOMPARE(o->germanFormEntry(), 0);
        QCOMPARE(o->sheet1Form(), ProForm::Zveh);
        QVERIFY(!m_ctx->settings().contains("CertType_ZVEH_SiNa_OVE"));
        // OK stores both values; a new start loads them.
        o->show();
        o->setGermanFormEntry(2);
        o->loadTextsBox()->setChecked(false);
        o->accept();
        // Entry 2 and LoadTexts false are written to settings on OK.
        QCOMPARE(m_ctx->settings().readInt("CertType_ZVEH_SiNa_OVE"), 2);
        QCOMPARE(m_ctx->settings().readBool("LoadTexts", true), false);
        // A new dialog reads its entry and load choice from the stored settings.
        OptionsDialog fresh(*m_ctx);
        QCOMPARE(fresh.germanFormEntry(), 2);
        QVERIFY(!fresh.loadLastUsed());
        // A SiNa certificate makes no difference to this edition: its report is always German.
        fresh.setGermanFormEntry(1);
        // Entry 1 does not count as a German report choice, and sheet 1 keeps the Ove form from
        // the stored entry 2.
        QVERIFY(!fresh.germanReportChosen());
        QCOMPARE(fresh.sheet1Form(), ProForm::Ove);
    }

    // i.O. and n.i.O. of one item exclude each other; the page setup names its margins.
    void exclusiveBoxesAndPageSetup()
    {
        DocumentWindow *d = openSite();
        ProReportWindow *w = m_main->reportCommands().proReportWindow();
        QVERIFY(w->prepare(*d, true));
        w->show();
        SheetView *s1 = w->currentView();
        s1->checkBox(17)->click(); // i.O.
        QVERIFY(s1->boxChecked(17));
        // Clicking n.i.O. unticks i.O. The change also reaches the object's ProtData_DE check
        // flags, looked up through checkFlagIndex.
        s1->checkBox(18)->click(); // n.i.O. of the same item
        QVERIFY(s1->boxChecked(18));
        QVERIFY(!s1->boxChecked(17));
        const StructureNode *object = d->structure().tree.root()->child(0);
        QVERIFY(!object->item.ProtData_DE.checkFlag(checkFlagIndex(SheetKind::General, 17)));
        QVERIFY(object->item.ProtData_DE.checkFlag(checkFlagIndex(SheetKind::General, 18)));
        s1->checkBox(20)->click(); // another item stays apart
        QVERIFY(s1->boxChecked(18) && s1->boxChecked(20));
        // Boxes 76 and 77 form another exclusive pair: ticking 77 and then 76 leaves only 76.
        s1->checkBox(77)->click();
        s1->checkBox(76)->click();
        QVERIFY(s1->boxChecked(76) && !s1->boxChecked(77));
        w->hide();

        // makePageSetupDialog fills the four spin boxes in the order left, top, right, bottom,
        // matching the label keys below.
        QDoubleSpinBox *boxes[4];
        const std::unique_ptr<QDialog> setup = w->makePageSetupDialog(boxes);
        auto *form = qobject_cast<QFormLayout *>(setup->layout());
        QVERIFY(form);
        const char *keys[4] = {"labMarginLeft_15", "labMarginTop_15", "labMarginRight_15", "labMarginBottom_15"};
        for (int i = 0; i < 4; ++i) {
            auto *label = qobject_cast<QLabel *>(form->labelForField(boxes[i]));
            QVERIFY(label);
            QCOMPARE(label->text(), m_ctx->text(keys[i]));
        }
        setup->show();
        // The dialog must be more than 100 pixels wider than its title text, so the title is not
        // cut off.
        QVERIFY(setup->width() > QFontMetrics(setup->font()).horizontalAdvance(setup->windowTitle()) + 100);
        shot(setup.get(), "pro-page-setup.png");
    }

    void toolbarEntries()
    {
        // The toolbar menu entry is hidden, and mmStandard starts checked.
        QVERIFY(!m_main->action("mmConfigToolbars")->isVisible());
        QAction *standard = m_main->action("mmStandard");
        QAction *report = m_main->action("mmReport");
        QVERIFY(standard->isCheckable() && standard->isChecked());
        // Unchecking hides the basic toolbar and stores false. mmReport then reads true even with
        // false as the default, so its state is stored as well.
        standard->trigger();
        QVERIFY(!m_main->toolBar("tbToolBarBasic")->isVisible());
        QCOMPARE(m_ctx->settings().readBool("mmStandard", true), false);
        QCOMPARE(m_ctx->settings().readBool("mmReport", false), true);
        report->trigger();
        QVERIFY(!m_main->toolBar("tbToolBarRep")->isVisible());
        // A second trigger shows the basic toolbar again and stores true.
        standard->trigger();
        QVERIFY(m_main->toolBar("tbToolBarBasic")->isVisible());
        QCOMPARE(m_ctx->settings().readBool("mmStandard", false), true);
    }
};

// QTEST_MAIN creates the application and runs the private slots in declaration order, calling init
// before and cleanup after each.
QTEST_MAIN(TestProReportWindow)
#include "tst_proreportwindow.moc"
