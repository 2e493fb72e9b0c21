/*
 * Hosts the results grid with a detail-level radio row and a SUB check box; both are restored from
 * settings and saved to them. The table is rebuilt from the document's tree for the selected node.
 * While it watches a tree model, the panel empties the table before rows go, then rolls statuses
 * up once, queued after the change by a zero-interval timer. A second timer re-lays inspection
 * result lines to the panel's width after resizes and rebuilds. Copy, export and the context menu
 * read the table and the grid's selection.
 */
#include "ResultsPanel.h"

#include "ResultsGrid.h"
#include "core/app/AppContext.h"
#include "core/document/Document.h"
#include "core/link/FirmwareVariant.h"
#include "core/results/DisplayLines.h"
#include "core/structure/StructureTree.h"
#include "core/table/ClipboardBuffer.h"
#include "core/table/ClipBrdText.h"
#include "core/table/StatusRollUp.h"
#include "print/CellRenderer.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace dv {
namespace {
// Raw lines of the visual inspection functions, whose texts are laid out to the table's width.
bool isInspectionLine(const QString &raw)
{
    // Matches raw lines whose third and fourth characters are one of these codes and which either
    // end there or go on with a semicolon; for example, "F023;1" matches and "F0231" does not.
    static const QStringList codes{"22", "23", "36", "37", "38", "39"};
    return raw.size() >= 4 && codes.contains(raw.mid(2, 2)) && (raw.size() == 4 || raw.at(4) == u';');
}

// Text widths in the table's own font, with the room the results column leaves for a text.
class TableTextWidth : public TextWidth
{
public:
    // Measures with the given metrics and reports a fixed room for wrapping.
    TableTextWidth(const QFontMetrics &fm, int room) : m_fm(fm), m_room(room) {}
    int width(const QString &text) const override { return m_fm.horizontalAdvance(text); }
    int available() const override { return m_room; }

private:
    QFontMetrics m_fm;
    int m_room;
};

// Restores the cursor on every way out of the scope, including early returns.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

ResultsPanel::ResultsPanel(AppContext &ctx, Document &doc, ClipboardBuffer &buffer, QWidget *parent)
    : QWidget(parent), m_ctx(ctx), m_doc(doc), m_buffer(buffer), m_lookup(ctx.texts()), m_texts(m_lookup)
{
    setObjectName(QStringLiteral("panTable_FMS"));
    const SettingsStore &settings = ctx.settings();
    // A stored level outside 0 to 2 falls back to Full.
    const int stored = settings.readInt(QStringLiteral("FML_State"), 0);
    m_table.setLevel(stored >= 0 && stored <= 2 ? DetailLevel(stored) : DetailLevel::Full);
    m_table.setShowSub(settings.readBool(QStringLiteral("SUB_State"), true));

    auto *levels = new QWidget(this);
    levels->setObjectName(QStringLiteral("rgShowFML"));
    auto *levelsLayout = new QHBoxLayout(levels);
    levelsLayout->setContentsMargins(0, 0, 0, 0);
    m_levels = new QButtonGroup(levels);
    const char *names[] = {"Full", "Medium", "Low"};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(QString::fromLatin1(names[i]), levels);
        b->setObjectName(QStringLiteral("rbShow") + QString::fromLatin1(names[i]));
        m_levels->addButton(b, i);
        levelsLayout->addWidget(b);
    }
    // Button ids equal the DetailLevel values, so the level checks its own button directly.
    m_levels->button(int(m_table.level()))->setChecked(true);
    m_sub = new QCheckBox(QStringLiteral("SUB Items"), this);
    m_sub->setObjectName(QStringLiteral("cbShowSUB"));
    m_sub->setChecked(m_table.showSub());

    m_grid = new ResultsGrid(m_texts, this);
    m_grid->setTable(&m_table);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(4, 2, 4, 2);
    top->addWidget(levels);
    top->addSpacing(16);
    top->addWidget(m_sub);
    top->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);

    connect(m_levels, &QButtonGroup::idClicked, this, [this](int id) { setLevel(DetailLevel(id)); });
    connect(m_sub, &QCheckBox::clicked, this, [this](bool on) { setShowSub(on); });
    connect(m_grid, &ResultsGrid::focusChanged, this, &ResultsPanel::focusChanged);
    connect(m_grid, &ResultsGrid::contextMenuWanted, this, &ResultsPanel::showPopup);

    // Resizing re-lays inspection texts once the user has stopped dragging.
    m_rewrap = new QTimer(this);
    // Each resize restarts the timer, so only a pause of 150 ms after the last one triggers
    // rewrapping.
    m_rewrap->setSingleShot(true);
    m_rewrap->setInterval(150);
    connect(m_rewrap, &QTimer::timeout, this, &ResultsPanel::rewrapInspections);
    // A zero interval runs the refresh after the model's change has finished; several changes
    // while one is pending give one run.
    m_refresh = new QTimer(this);
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(0);
    // After the tree changed: statuses may have changed with it.
    connect(m_refresh, &QTimer::timeout, this, [this] {
        // The item comes from the selection callback when one is set, because the old pointer was
        // dropped before the change.
        m_item = m_selection ? m_selection() : m_item;
        rollUpStatus();
    });
}

void ResultsPanel::watch(QAbstractItemModel *model, std::function<StructureNode *()> selection)
{
    m_selection = std::move(selection);
    auto forget = [this] {
        // The rows point at nodes that are about to go or move; nothing may draw them meanwhile.
        m_table.clear();
        m_item = nullptr;
        m_grid->rebuild();
    };
    auto later = [this] { m_refresh->start(); };
    // Removals, moves and resets empty the table before they happen; after them, and after
    // inserts, one queued status roll-up follows.
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget);
    connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, forget);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, forget);
    connect(model, &QAbstractItemModel::rowsRemoved, this, later);
    connect(model, &QAbstractItemModel::rowsMoved, this, later);
    connect(model, &QAbstractItemModel::rowsInserted, this, later);
    connect(model, &QAbstractItemModel::modelReset, this, later);
}

void ResultsPanel::showItem(StructureNode *item)
{
    m_item = item;
    // keepTop is false, so the previous top row is not put back for the new item.
    rebuild(false, false);
}

void ResultsPanel::refresh() { rebuild(true, false); }

// Statuses are rolled up through the whole tree first, then the table is rebuilt with the top row
// kept.
void ResultsPanel::rollUpStatus()
{
    updateStatuses();
    refresh();
}

void ResultsPanel::updateStatuses()
{
    WaitCursor wait;
    RollUpStatus(m_doc.structure.tree, m_texts,
                 DeriveFirmwareVariant(m_doc.firmwareVariantSource(), VariantTarget::Child));
}

void ResultsPanel::dropQueuedRefresh() { m_refresh->stop(); }

void ResultsPanel::rebuild(bool keepTop, bool toFirstRow)
{
    WaitCursor wait;
    // Building the grid leaves the table visible (a new structure starts without it).
    if (isHidden())
        show();
    // The top row is read before AssignRows replaces the rows, and it is restored only if the new
    // grid still has that row.
    const int top = m_grid->topRow();
    m_table.AssignRows(m_doc.structure.tree, m_item);
    m_table.CountRows();
    m_grid->rebuild();
    if (keepTop && top < m_grid->rowCount())
        m_grid->setTopRow(top);
    if (toFirstRow)
        m_grid->setTopRow(1);
    // Nodes shown for the first time may still be laid out for another width.
    m_rewrap->start();
}

void ResultsPanel::setLevel(DetailLevel level)
{
    if (QAbstractButton *b = m_levels->button(int(level)))
        b->setChecked(true);
    m_table.setLevel(level);
    // At Low a node with several results shrinks to two rows; the old position means nothing.
    const bool several = level == DetailLevel::Low && m_item
        && m_item->anyInSubtree([](const StructureNode &n) { return n.item.ResultCount > 1; });
    // toFirstRow is applied after keepTop, so when several is true the view ends at row 1.
    rebuild(true, several);
    m_ctx.settings().writeInt(QStringLiteral("FML_State"), int(level));
    if (QAbstractButton *b = m_levels->button(int(level)))
        b->setFocus();
}

void ResultsPanel::setShowSub(bool on)
{
    m_sub->setChecked(on);
    m_table.setShowSub(on);
    // deeper holds when a result node lies more than one level below the item; with the item at
    // level 2, a result at level 4 counts and one at level 3 does not.
    const int base = m_item ? m_item->level() : 0;
    const bool deeper = m_item && m_item->anyInSubtree([base](const StructureNode &n) {
        return isResultNode(&n) && n.level() > base + 1;
    });
    rebuild(true, deeper);
    m_ctx.settings().writeBool(QStringLiteral("SUB_State"), on);
}

bool ResultsPanel::hasTableFocus() const
{
    const QWidget *f = QApplication::focusWidget();
    // The table counts as focused when the focus is on the grid or inside it, on the SUB box, or
    // on a level button inside this panel.
    return f && (f == m_grid || f == m_sub || m_grid->isAncestorOf(f) || (f->parentWidget() && f->parentWidget()->objectName() == u"rgShowFML" && isAncestorOf(f)));
}

QString ResultsPanel::copyCells()
{
    WaitCursor wait;
    const QRect sel = m_grid->selection();
    // The text's CR LF rows go into the buffer, with CR LF added back after every row but the
    // last.
    const QString text = CopyCells(m_table, sel.top(), sel.bottom(), sel.left(), sel.right(), m_texts);
    m_buffer.clear();
    const QStringList rows = text.split(QStringLiteral("\r\n"));
    for (int i = 0; i < rows.size(); ++i)
        m_buffer.append(rows[i].toUtf8() + (i + 1 < rows.size() ? QByteArray("\r\n") : QByteArray()));
    // The buffer stops at its size; a larger copy still reaches the clipboard whole.
    QApplication::clipboard()->setText(text);
    return text;
}

void ResultsPanel::selectAllCells() { m_grid->selectAll(); }

QByteArray ResultsPanel::exportBytes(ExportOptions options) const
{
    // The document's code page and firmware variant replace whatever the caller set.
    options.codePage = m_doc.codePage;
    options.firmwareVariant = DeriveFirmwareVariant(m_doc.firmwareVariantSource(), VariantTarget::Child);
    return exportTable(m_table, m_texts, options);
}

void ResultsPanel::showPopup(const QPoint &globalPos)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("pmTable"));
    menu.addAction(m_ctx.text("pmCopy_15"), this, [this] { copyCells(); })->setObjectName(QStringLiteral("pmCopy"));
    menu.addAction(m_ctx.text("pmSelectAll_15"), this, &ResultsPanel::selectAllCells)->setObjectName(QStringLiteral("pmSelectAll"));
    // The tree's Delete is offered but off while the table has the focus.
    QAction *del = menu.addAction(m_ctx.text("pmDelete_15"));
    del->setObjectName(QStringLiteral("pmDelete"));
    del->setEnabled(false);
    menu.exec(globalPos);
}

// The room for inspection text is the panel width less column 0 and a 160-pixel margin; 800 pixels
// with a 60-pixel column leaves 580.
int ResultsPanel::wrapWidth() const { return width() - m_grid->columnWidth(0) - 160; }

void ResultsPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_rewrap->start();
}

void ResultsPanel::rewrapInspections()
{
    const int room = wrapWidth();
    // Nothing is laid out while the panel is hidden or too narrow; the next resize or rebuild
    // starts the timer again.
    if (room <= 0 || !isVisible())
        return;
    const QFontMetrics fm(markupFont(TResultText()), m_grid->viewport());
    TableTextWidth width(fm, room);
    bool changed = false;
    const QString variant = DeriveFirmwareVariant(m_doc.firmwareVariantSource(), VariantTarget::Child);
    // ResText is written through the entries' node pointers, so this changes the document's own
    // items.
    for (const ResultsTable::Entry &e : m_table.entries()) {
        TStructItemData &d = e.node->item;
        // Only nodes with at least one inspection raw line are laid out again.
        if (std::none_of(d.FP_Strings.cbegin(), d.FP_Strings.cend(), isInspectionLine))
            continue;
        // The kept lines are the display lines without the X#PR marker, followed by every raw line
        // starting with F, rendered afresh at the current width.
        QStringList lines;
        for (const QString &l : std::as_const(d.ResText))
            if (!l.contains(QLatin1String("X#PR")))
                lines << l;
        ResultLineRenderer renderer(m_texts, width, variant);
        for (const QString &raw : std::as_const(d.FP_Strings))
            if (raw.startsWith(u'F'))
                lines += renderer.displayLines(raw, d.ProtVer, nullptr);
        // Items are written and the table refreshed only on a real change. Refresh rebuilds, and
        // the rebuild restarts this timer; when the lines come out the same, nothing changes, so
        // no further refresh follows.
        if (lines != d.ResText) {
            d.ResText = lines;
            d.ResultCount = levelOneLineCount(lines);
            changed = true;
        }
    }
    if (changed)
        refresh();
}

} // namespace dv
