/*
 * Shows the German report one sheet at a time for the item picked in a document window, and lets
 * the user edit it, print it, set its margins and give it a logo. The constructor builds three
 * SheetViews, one per SheetKind, in a stacked widget whose index equals the kind. The sheet list
 * and the 1-based current number live in the document's ProReportState, and m_doc points at that
 * document only while run() is in progress. prepare creates or rebuilds the list, and loadSheet
 * fills the view for the current sheet with m_loading set, so that the edit handlers do not write
 * back. Once loading is done, those handlers store each edit in the current item, in the settings
 * when the value has a remembered name, and mark the document modified.
 */
#include "ProReportWindow.h"

#include "OptionsDialog.h"
#include "SheetView.h"
#include "core/app/AppContext.h"
#include "core/names/InstallationNames.h"
#include "core/proreport/ProReportResults.h"
#include "core/structure/ItemType.h"
#include "gui/shell/MessageBoxes.h"
#include "gui/structure/DocumentWindow.h"
#include "print/Icons.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace dv {
namespace {
// Shown when printProSheets reports a negative page count.
const char *const kPrinterError = "Printer error!    Please restart the program.";
} // namespace

// options may be null; then sheet 1 uses Zveh, last used texts are loaded, and only the edition
// switch can allow the report.
ProReportWindow::ProReportWindow(AppContext &ctx, OptionsDialog *options, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_options(options)
{
    setObjectName(QStringLiteral("frmProtocols_DE"));
    setWindowTitle(ctx.text("PROReport_B_20"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto lookup = [&ctx](const QString &key) { return ctx.text(key); };
    // Read once here for all three views; later changes reach only the General view, through
    // setForm.
    const ProForm form = options ? options->sheet1Form() : ProForm::Zveh;
    m_stack = new QStackedWidget;
    // k runs from 0 to 2 and is cast to SheetKind, so stack index k holds the view of that kind,
    // as loadSheet and view() expect.
    for (int k = 0; k < 3; ++k) {
        const SheetKind kind = SheetKind(k);
        auto *v = new SheetView(sheetLayout(kind, form), lookup);
        v->setObjectName(QStringLiteral("sbPage%1_DE").arg(k + 1));
        m_views[k] = v;
        // Each lambda captures its view's kind, so the shared handlers know which sheet was
        // edited.
        connect(v, &SheetView::fieldEdited, this, [this, kind](int f, const QString &t) { fieldEdited(kind, f, t); });
        connect(v, &SheetView::boxClicked, this, [this, kind](int b, bool on) { boxClicked(kind, b, on); });
        connect(v, &SheetView::cellEdited, this,
                [this, kind](int r, int c, const QString &t) { cellEdited(kind, r, c, t); });
        connect(v, &SheetView::copyRequested, this, &ProReportWindow::copyCells);
        connect(v, &SheetView::pasteRequested, this, &ProReportWindow::pasteCells);
        // A grey margin around the white sheet, as a page on a desk.
        auto *frame = new QWidget;
        auto *fl = new QVBoxLayout(frame);
        fl->setContentsMargins(12, 12, 12, 12);
        fl->addWidget(v, 0, Qt::AlignHCenter | Qt::AlignTop);
        frame->setStyleSheet(QStringLiteral("background: rgb(128,128,128);"));
        // The frame's grey style has no selector and passes down to its children, so this rule,
        // which names the view's object name, paints the sheet itself white again.
        v->setStyleSheet(v->styleSheet() + QStringLiteral(" SheetView, QWidget#%1 { background: white; }").arg(v->objectName()));
        m_stack->addWidget(frame);
    }
    m_scroll = new QScrollArea;
    m_scroll->setWidget(m_stack);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignHCenter);
    // Must come before the next line, because buildMenus is what creates m_toolBar.
    buildMenus();
    layout->addWidget(m_toolBar);
    layout->addWidget(m_scroll, 1);
    if (options)
        connect(options, &OptionsDialog::sheet1FormChanged, this, &ProReportWindow::setForm);
    // Both margins and logo come back from the settings. An unreadable stored logo path is simply
    // not shown.
    m_margins = storedMargins(ctx.settings());
    const QString logo = ctx.settings().readString(QStringLiteral("LogoImage_Z"));
    if (!logo.isEmpty())
        insertLogo(logo);
}

ProReportWindow::~ProReportWindow() = default;

void ProReportWindow::buildMenus()
{
    auto *bar = new QMenuBar(this);
    static_cast<QVBoxLayout *>(layout())->setMenuBar(bar);
    // Every action is registered under its object name in m_actions, where the toolbar buttons and
    // updateNavigation look it up.
    auto act = [this](const char *name, const QString &caption, auto slot) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        m_actions.insert(a->objectName(), a);
        return a;
    };
    QMenu *report = bar->addMenu(m_ctx.text("pmReport_15"));
    report->addAction(act("pmPageSetup", m_ctx.text("pmPageSetup_15"), &ProReportWindow::pageSetup));
    report->addAction(act("pmReportPrint", m_ctx.text("pmReportPrint_15"), &ProReportWindow::print));
    report->addSeparator();
    report->addAction(act("pmReportClose", m_ctx.text("pmReportClose_15"), &ProReportWindow::accept));
    QMenu *page = bar->addMenu(m_ctx.text("pmPage_15"));
    page->addAction(act("pmPageFirst", m_ctx.text("pmPageFirst_15"), &ProReportWindow::firstSheet));
    page->addAction(act("pmPagePrev", m_ctx.text("pmPagePrev_15"), &ProReportWindow::previousSheet));
    page->addAction(act("pmPageNext", m_ctx.text("pmPageNext_15"), &ProReportWindow::nextSheet));
    page->addAction(act("pmPageLast", m_ctx.text("pmPageLast_15"), &ProReportWindow::lastSheet));
    QMenu *edit = bar->addMenu(m_ctx.text("mmEdit_15"));
    QAction *copy = act("mmEditCopy", m_ctx.text("mmEditCopy_15"), &ProReportWindow::copyCells);
    copy->setShortcut(QKeySequence::Copy);
    QAction *paste = act("mmEditPaste", m_ctx.text("mmEditPaste_15"), &ProReportWindow::pasteCells);
    paste->setShortcut(QKeySequence::Paste);
    // Added to the window as well as the menu, with a widget-with-children context, so Ctrl+C and
    // Ctrl+V work while a sheet's table has the focus.
    for (QAction *a : {copy, paste}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        edit->addAction(a);
        addAction(a);
    }
    QMenu *logo = bar->addMenu(m_ctx.text("pmLogo_15"));
    logo->addAction(act("pmLogoInsert", m_ctx.text("pmLogoInsert_15"), [this] {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                          QStringLiteral("Images (*.bmp *.png *.jpg *.jpeg *.gif *.svg)"));
        if (!path.isEmpty())
            insertLogo(path);
    }));
    logo->addAction(act("pmLogoClear", m_ctx.text("pmLogoClear_15"), &ProReportWindow::clearLogo));
    // This edition shows no E-CHECK mark: the entry is there but hidden, and nothing draws it.
    QAction *echeck = act("mmECheck", m_ctx.text("pmECheck_15"), [] {});
    echeck->setCheckable(true);
    echeck->setVisible(false);
    report->addAction(echeck);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbToolBar_DE"));
    // Each toolbar action only triggers its menu action, so both run the same slot; enabling is
    // kept in step by updateNavigation, which sets both names.
    auto button = [this](const char *name, const char *iconName, const char *hint, QAction *like) {
        auto *a = new QAction(icon(QString::fromLatin1(iconName)), QString(), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(m_ctx.text(hint));
        connect(a, &QAction::triggered, like, &QAction::trigger);
        m_actions.insert(a->objectName(), a);
        m_toolBar->addAction(a);
    };
    button("tbnPrint_DE", "actions/print", "PrintReport_Hint_B_70", m_actions.value("pmReportPrint"));
    button("tbnPageSet_DE", "actions/sheet_page_setup", "ReportPageSetup_Hint_B_70", m_actions.value("pmPageSetup"));
    m_toolBar->addSeparator();
    button("tbnFirst_DE", "actions/sheet_first", "FirstHint_70", m_actions.value("pmPageFirst"));
    button("tbnPrev_DE", "actions/sheet_previous", "PrevHint_70", m_actions.value("pmPagePrev"));
    button("tbnNext_DE", "actions/sheet_next", "NextHint_70", m_actions.value("pmPageNext"));
    button("tbnLast_DE", "actions/sheet_last", "LastHint_70", m_actions.value("pmPageLast"));
}

// Returns false when the report is not allowed, no report item is found for the selection, the
// user declines to overwrite an existing report, or the sheet list comes out empty; on success the
// document is kept and sheet 1 is shown.
bool ProReportWindow::prepare(DocumentWindow &doc, bool create)
{
    // The name being typed belongs to the item before the report reads the names.
    if (QWidget *f = QApplication::focusWidget())
        f->clearFocus();
    // Allowed when the options' German entry is 0 or 2, or when the edition switch is set,
    // whichever the options say.
    const bool chosen = (m_options && m_options->germanReportChosen())
        || m_ctx.switches().isSet(EditionSwitches::GermanProReport);
    if (!chosen)
        return false;
    StructureTree &tree = doc.structure().tree;
    StructureNode *object = findReportObject(tree, doc.selectedNode());
    if (!object)
        return false;
    // The found item becomes the selection, so the document window shows the item that the report
    // belongs to.
    doc.selectNode(object);
    ProReportState &state = doc.proReport();
    if (create) {
        // Overwriting a report that was already created needs the user's consent.
        if (object->item.ProtData_DE.Created
            && !askUser(this, m_ctx.text("msgReportCreated-B_70"), m_ctx.text("mbcWarning_20")))
            return false;
        numberUnindexedItems(tree);
        ProReportResults results(m_ctx, doc.document());
        ProReportInputs in;
        in.loadLastUsed = !m_options || m_options->loadLastUsed();
        SettingsStore &s = m_ctx.settings();
        // Both lookups give nullopt for a missing key, so createProReportData can tell an unset
        // value from an empty text or false. They capture the settings by reference and are used
        // only within this block.
        in.lastUsedText = [&s](const QString &name) -> std::optional<QString> {
            if (!s.contains(name))
                return std::nullopt;
            return s.readString(name);
        };
        in.lastUsedFlag = [&s](const QString &name) -> std::optional<bool> {
            if (!s.contains(name))
                return std::nullopt;
            return s.readBool(name);
        };
        in.instrumentModel = doc.document().instrumentField(DocInstrument::Model);
        in.instrumentSerial = doc.document().instrumentField(DocInstrument::SerialNumber);
        InstallationNames names(m_ctx);
        names.reload();
        // Sheet 3's row and column captions come from the installation names, which are reloaded
        // first so that recent changes are used.
        for (int r = 0; r < kSheet3Rows; ++r)
            in.connectionNames << names.connection(r);
        for (int c = 0; c < kSheet3Columns; ++c)
            in.locationNames << names.location(c);
        state.sheets = createProReportData(results.results(), tree, *object, in);
        doc.setModified(true);
    } else {
        state.sheets = buildSheetList(tree, object, false);
        // A report that already exists is rebuilt from the tree, and the view starts scrolled to
        // the left edge.
        m_scroll->horizontalScrollBar()->setValue(0);
    }
    if (state.sheets.isEmpty())
        return false;
    m_doc = &doc;
    // Sheet numbers are 1-based, here and in sheet(), showSheet and the print range.
    state.current = 1;
    loadSheet();
    sizeToSheet(true);
    return true;
}

void ProReportWindow::run(DocumentWindow &doc, bool create)
{
    if (!prepare(doc, create))
        return;
    exec();
    // Cleared after the dialog closes, so sheetCount and currentSheet give 0 and the edit handlers
    // find no item.
    m_doc = nullptr;
}

int ProReportWindow::sheetCount() const { return m_doc ? int(m_doc->proReport().sheets.size()) : 0; }
int ProReportWindow::currentSheet() const { return m_doc ? m_doc->proReport().current : 0; }

// n is 1-based: n = 3 gives sheets[2], while 0 or anything past the count gives nullptr.
const TPageData_DE *ProReportWindow::sheet(int n) const
{
    if (!m_doc || n < 1 || n > sheetCount())
        return nullptr;
    return &m_doc->proReport().sheets[n - 1];
}

void ProReportWindow::showSheet(int n)
{
    // Out-of-range numbers are ignored, so previous on sheet 1 (n = 0) and next on the last sheet
    // do nothing.
    if (!m_doc || n < 1 || n > sheetCount())
        return;
    m_doc->proReport().current = n;
    loadSheet();
}

void ProReportWindow::previousSheet() { showSheet(currentSheet() - 1); }
void ProReportWindow::nextSheet() { showSheet(currentSheet() + 1); }

SheetView *ProReportWindow::view(SheetKind kind) const
{
    const int k = int(kind);
    return k >= 0 && k < 3 ? m_views[k] : nullptr;
}

SheetView *ProReportWindow::currentView() const
{
    const TPageData_DE *s = sheet(currentSheet());
    return s ? view(s->kind) : nullptr;
}

StructureNode *ProReportWindow::currentItem() const
{
    const TPageData_DE *s = sheet(currentSheet());
    return s && m_doc ? itemByShowIndex(m_doc->structure().tree, s->showIndex) : nullptr;
}

void ProReportWindow::loadSheet()
{
    // sheet() gives a const pointer, but the page text may have to be filled in below.
    TPageData_DE *s = const_cast<TPageData_DE *>(sheet(currentSheet()));
    if (!s)
        return;
    SheetView *v = view(s->kind);
    m_stack->setCurrentIndex(int(s->kind));
    // The scrolled area takes the size of the sheet on show, not that of the widest sheet.
    for (int k = 0; k < m_stack->count(); ++k) {
        const QSizePolicy::Policy p = k == int(s->kind) ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        m_stack->widget(k)->setSizePolicy(p, p);
    }
    m_stack->adjustSize();
    // The default text is made once and then kept in the sheet, so a page text the user edits
    // stays when the sheet is shown again.
    if (s->pageText.isEmpty())
        s->pageText = defaultPageText(*s, sheetCount());
    const SheetValues values = sheetValues(m_doc->structure().tree, *s, sheetCount(), printSetup());
    v->setBoardName(values.board);
    const SheetLayout &l = v->layout();
    // While this is set, fieldEdited, boxClicked and cellEdited return at once, so filling the
    // view neither stores values nor marks the document modified.
    m_loading = true;
    for (const SheetElement &e : l.elements) {
        if (e.kind == ElementKind::Field || e.kind == ElementKind::RoomLabel)
            v->setField(e.number, (e.flags & PageFrame) ? s->pageText : values.field(e.number));
        else if (e.kind == ElementKind::Box)
            v->setBox(e.number, values.box(e.number));
    }
    if (QTableWidget *t = v->table()) {
        const StructureNode *item = currentItem();
        int usable = t->rowCount();
        // The usable rows are this sheet's share of the item's circuit rows. With 25 rows and, for
        // instance, 20 rows per sheet, continuation 0 gives 20, continuation 1 gives 5, and
        // continuation 2 gives 0.
        if (s->kind == SheetKind::Measurements && item)
            usable = std::clamp(int(item->item.ProtData_DE.Rows.size()) - s->continuation * kCircuitRowsPerSheet, 0,
                                kCircuitRowsPerSheet);
        v->setUsableRows(usable);
        // The table's signals are blocked while the cells are filled, in addition to m_loading.
        QSignalBlocker block(t);
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                t->item(r, c)->setText(values.cell(r, c));
    }
    m_loading = false;
    updateNavigation();
    sizeToSheet(false);
}

void ProReportWindow::updateNavigation()
{
    const int n = currentSheet();
    const int count = sheetCount();
    // With one sheet all four moves are disabled; on sheet 2 of 3 all four are enabled.
    for (const char *a : {"pmPageFirst", "pmPagePrev", "tbnFirst_DE", "tbnPrev_DE"})
        m_actions.value(QString::fromLatin1(a))->setEnabled(n >= 2);
    for (const char *a : {"pmPageNext", "pmPageLast", "tbnNext_DE", "tbnLast_DE"})
        m_actions.value(QString::fromLatin1(a))->setEnabled(n < count);
}

void ProReportWindow::sizeToSheet(bool force)
{
    // A maximized window is left at its size.
    if (isMaximized())
        return;
    // A size the user has chosen stays across sheet changes.
    if (!force && !m_autoSize.isEmpty() && size() != m_autoSize)
        return;
    const TPageData_DE *s = sheet(currentSheet());
    // Every sheet that is not a measurement sheet is sized by the General view.
    const SheetView *v = view(s && s->kind == SheetKind::Measurements ? SheetKind::Measurements : SheetKind::General);
    const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // 1.04 × the sheet's width, but never less than the sheet with its grey margin, the scroll
    // area's frame and a vertical scroll bar; on a smaller screen the sheet scrolls.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
    const int frame = 2 * m_scroll->frameWidth();
    const int sheetWidth = v->width() + 24 + frame + scrollBar;
    const int sheetHeight = v->height() + 24 + frame;
    const QWidget *menus = layout()->menuBar();
    const int chrome = (menus ? menus->sizeHint().height() : 0) + m_toolBar->sizeHint().height();
    // With an 800×1100 view, a 16 px scroll bar, a 1 px frame, a 30 px toolbar and a 22 px menu
    // bar on a 1920×1080 screen: w = min(max(832, 842), 1728) = 842 and h = min(max(75 + 1100,
    // 1126 + 52), 972) = 972.
    const int w = std::min(std::max(int(v->width() * 1.04), sheetWidth), int(screen.width() * 0.9));
    const int h = std::min(std::max(int(m_toolBar->sizeHint().height() * 2.5) + v->height(), sheetHeight + chrome),
                           int(screen.height() * 0.9));
    resize(w, h);
    // Remembered so the check above can tell this size from one the user chose.
    m_autoSize = QSize(w, h);
}

void ProReportWindow::setForm(ProForm form)
{
    // Only the General view follows the form; the other two views keep their layouts.
    view(SheetKind::General)->setLayout(sheetLayout(SheetKind::General, form));
}

void ProReportWindow::fieldEdited(SheetKind kind, int field, const QString &text)
{
    StructureNode *item = currentItem();
    if (m_loading || !item)
        return;
    // An edit to the page field also replaces the sheet's page text, so loadSheet shows the edited
    // text and not the default.
    if (field == pageField(kind)) {
        m_doc->proReport().sheets[currentSheet() - 1].pageText = text;
    }
    storeFieldText(*item, kind, field, text, true);
    const QString remembered = rememberedFieldName(kind, field);
    // A field that has a remembered name is also written to the settings under that name, where
    // prepare's lastUsedText lookup reads it when a report is created.
    if (!remembered.isEmpty())
        m_ctx.settings().writeString(remembered, text);
    m_doc->setModified(true);
}

void ProReportWindow::boxClicked(SheetKind kind, int box, bool checked)
{
    StructureNode *item = currentItem();
    if (m_loading || !item)
        return;
    auto store = [&](int b, bool on) {
        storeBoxState(*item, kind, b, on);
        const QString remembered = rememberedBoxName(kind, b);
        if (!remembered.isEmpty())
            m_ctx.settings().writeBool(remembered, on);
    };
    store(box, checked);
    // Ticking one of two boxes that exclude each other clears the other.
    const int partner = exclusiveBox(kind, box);
    if (checked && partner && view(kind)->boxChecked(partner)) {
        view(kind)->setBox(partner, false);
        store(partner, false);
    }
    m_doc->setModified(true);
}

void ProReportWindow::cellEdited(SheetKind kind, int row, int column, const QString &text)
{
    StructureNode *item = currentItem();
    if (m_loading || !item)
        return;
    if (kind == SheetKind::Measurements) {
        // When storeCircuitCell refuses the cell, the document is not marked modified.
        if (!storeCircuitCell(*item, sheet(currentSheet())->continuation, row, column, text))
            return;
    } else if (kind == SheetKind::Installation) {
        storeInstallationCell(*item, row, column, text);
    }
    m_doc->setModified(true);
}

void ProReportWindow::copyCells()
{
    SheetView *v = currentView();
    QTableWidget *t = v ? v->table() : nullptr;
    if (!t)
        return;
    const QList<QTableWidgetSelectionRange> ranges = t->selectedRanges();
    if (ranges.isEmpty())
        return;
    // Only the first selection range is copied, as rows of texts in which cells without an item
    // count as empty.
    const QTableWidgetSelectionRange r = ranges.first();
    m_copied.rows.clear();
    for (int row = r.topRow(); row <= r.bottomRow(); ++row) {
        QStringList cells;
        for (int c = r.leftColumn(); c <= r.rightColumn(); ++c)
            cells << (t->item(row, c) ? t->item(row, c)->text() : QString());
        m_copied.rows << cells;
    }
}

void ProReportWindow::pasteCells()
{
    SheetView *v = currentView();
    QTableWidget *t = v ? v->table() : nullptr;
    if (!t || m_copied.isEmpty())
        return;
    const QList<QTableWidgetSelectionRange> ranges = t->selectedRanges();
    // QRect is given (column, row, width, height), so x is the column and y the row.
    QRect selection;
    if (!ranges.isEmpty()) {
        const auto &r = ranges.first();
        selection = QRect(r.leftColumn(), r.topRow(), r.columnCount(), r.rowCount());
    } else if (t->currentItem()) {
        selection = QRect(t->currentColumn(), t->currentRow(), 1, 1);
    } else {
        return;
    }
    // planPaste checks the copied block against the selection, the table's column count and the
    // sheet's usable rows; when it refuses, nothing is pasted and the user is told.
    const PastePlan plan = planPaste(m_copied, selection, t->columnCount(), v->usableRows());
    if (plan.refused) {
        informUser(this, m_ctx.text("msgPasteDifer_35"));
        return;
    }
    for (const PastedCell &c : plan.cells) {
        t->item(c.row, c.column)->setText(c.text); // stored through the table's change signal
    }
    // The area that the paste covered becomes the new selection.
    if (!plan.covered.isEmpty()) {
        t->clearSelection();
        t->setRangeSelected(QTableWidgetSelectionRange(plan.covered.top(), plan.covered.left(), plan.covered.bottom(),
                                                       plan.covered.right()),
                            true);
    }
}

bool ProReportWindow::insertLogo(const QString &path)
{
    QImage img(path);
    // An unreadable image returns false and changes nothing, neither the views nor the stored
    // path.
    if (img.isNull())
        return false;
    m_logo = img;
    for (SheetView *v : m_views)
        v->setLogo(img);
    m_ctx.settings().writeString(QStringLiteral("LogoImage_Z"), path);
    return true;
}

void ProReportWindow::clearLogo()
{
    m_logo = QImage();
    for (SheetView *v : m_views)
        v->setLogo(QImage());
    // The empty path makes the constructor skip insertLogo the next time.
    m_ctx.settings().writeString(QStringLiteral("LogoImage_Z"), QString());
}

ProPrintSetup ProReportWindow::printSetup() const
{
    ProPrintSetup s;
    // The form is read from the options at each call, so printing follows the current choice.
    s.form = m_options ? m_options->sheet1Form() : ProForm::Zveh;
    s.margins = m_margins;
    s.logo = m_logo;
    s.lookup = [this](const QString &key) { return m_ctx.text(key); };
    return s;
}

void ProReportWindow::setMargins(const QMarginsF &mm)
{
    m_margins = mm;
    storeMargins(m_ctx.settings(), mm);
}

bool ProReportWindow::printSheets(QPrinter &printer, int from, int to)
{
    if (!m_doc)
        return false;
    // The window is disabled while the sheets are printed, so nothing can be edited during
    // printing.
    setEnabled(false);
    const int pages = printProSheets(printer, m_doc->structure().tree, m_doc->proReport().sheets, from, to, printSetup());
    setEnabled(true);
    if (pages < 0) {
        informUser(this, QString::fromLatin1(kPrinterError));
        return false;
    }
    return true;
}

void ProReportWindow::print()
{
    if (!m_doc)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, sheetCount());
    dialog.setFromTo(1, sheetCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // When neither a page range nor the current page was chosen, from stays 1 and to stays 0 when
    // passed to printSheets.
    int from = 1;
    int to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        // A from-page below 1 is raised to 1.
        from = std::max(printer.fromPage(), 1);
        to = printer.toPage();
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = currentSheet();
    }
    printSheets(printer, from, to);
}

// Fills boxes with the four margin spin boxes (left, top, right, bottom); they belong to the
// dialog and stay valid only while it lives. Each takes whole millimetres from 0 to 40.
std::unique_ptr<QDialog> ProReportWindow::makePageSetupDialog(QDoubleSpinBox *boxes[4])
{
    auto d = std::make_unique<QDialog>(this);
    d->setObjectName(QStringLiteral("dlgPageSetup"));
    const QString title = m_ctx.text("ReportPageSetup_Hint_B_70");
    d->setWindowTitle(title);
    auto *form = new QFormLayout(d.get());
    const double values[4] = {m_margins.left(), m_margins.top(), m_margins.right(), m_margins.bottom()};
    const char *labels[4] = {"labMarginLeft_15", "labMarginTop_15", "labMarginRight_15", "labMarginBottom_15"};
    for (int i = 0; i < 4; ++i) {
        boxes[i] = new QDoubleSpinBox(d.get());
        boxes[i]->setObjectName(QString::fromLatin1(labels[i]));
        boxes[i]->setRange(0, 40);
        boxes[i]->setDecimals(0);
        boxes[i]->setSuffix(QStringLiteral(" mm"));
        boxes[i]->setValue(values[i]);
        form->addRow(m_ctx.text(labels[i]), boxes[i]);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d.get());
    connect(buttons, &QDialogButtonBox::accepted, d.get(), &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, d.get(), &QDialog::reject);
    form->addRow(buttons);
    // Wide enough for the whole title in the frame (with room for the frame's buttons).
    d->setMinimumWidth(QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title) + 140);
    return d;
}

void ProReportWindow::pageSetup()
{
    QDoubleSpinBox *boxes[4];
    // The returned pointer keeps the dialog, and so the spin boxes, alive until the margins have
    // been read on the next line.
    const std::unique_ptr<QDialog> d = makePageSetupDialog(boxes);
    if (d->exec() == QDialog::Accepted)
        setMargins(QMarginsF(boxes[0]->value(), boxes[1]->value(), boxes[2]->value(), boxes[3]->value()));
}

} // namespace dv
