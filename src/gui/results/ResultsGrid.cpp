/*
 * Draws a two-column grid with a pinned title row. It caches row heights from the table's
 * BuildGrid and a running sum of row tops, which the vertical scroll bar measures in pixels. Hit
 * testing, cell rectangles, paging and ensureVisible all work from those offsets and the scroll
 * value. The selection is an anchor cell plus a current cell; mouse, keys and setSelection move
 * them, and painting highlights the block between them only while the grid has focus. Call rebuild
 * after any change to the table's rows, because heights, offsets and the column-0 width are
 * cached.
 */
#include "ResultsGrid.h"

#include "core/results/ResultDecoder.h"
#include "core/table/ResultsTable.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace dv {

ResultsGrid::ResultsGrid(const ResultTexts &texts, QWidget *parent)
    : QAbstractScrollArea(parent), m_texts(texts), m_renderer(texts)
{
    setObjectName(QStringLiteral("dgrdDrawTable"));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // A scroll only changes which rows are painted, so a value change just repaints.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    rebuild();
}

void ResultsGrid::rebuild()
{
    DeviceLineMetrics metrics(viewport());
    const int h = metrics.textHeight(TResultText());
    // Without a table, the grid holds only the title row, a third taller than a text line, plus
    // one zero-height row; for example, h 15 gives a 20-pixel title.
    if (m_table)
        m_heights = m_table->BuildGrid(metrics, m_texts);
    else
        m_heights = {h + h / 3, 0};
    // Row 1's top is 0, and each next top adds the previous row's height, so the last entry is the
    // body's total height; heights {20, 15, 30} give offsets {0, 0, 15, 45}.
    m_offsets.assign(m_heights.size() + 1, 0);
    for (size_t r = 1; r < m_heights.size(); ++r)
        m_offsets[r + 1] = m_offsets[r] + m_heights[r];
    // Column 0 holds the title "No." and the largest node number.
    const QFontMetrics fm(markupFont(TResultText()), viewport());
    // The column fits the wider of the caption and the largest shown node number, each with one
    // text height of padding.
    int w = fm.horizontalAdvance(m_texts.text("No_3")) + h;
    if (m_table)
        w = std::max(w, fm.horizontalAdvance(QString::number(m_table->shownNodeCount())) + h);
    m_col0Width = w;
    // The selection resets to row 1, column 0; the scroll value stays, and updateScrollBar's new
    // range clamps it.
    m_anchorRow = m_currentRow = 1;
    m_anchorColumn = m_currentColumn = 0;
    updateScrollBar();
    viewport()->update();
}

int ResultsGrid::columnWidth(int column) const
{
    return column == 0 ? m_col0Width : std::max(0, viewport()->width() - m_col0Width);
}

void ResultsGrid::updateScrollBar()
{
    // The range is the body height less one page, so the last row can end at the viewport's
    // bottom; 1000 pixels of rows, a 420-pixel viewport and a 20-pixel title give a page of 400
    // and a range of 0 to 600.
    const qint64 total = m_offsets.empty() ? 0 : m_offsets.back();
    const int page = std::max(0, viewport()->height() - rowHeight(0));
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(page);
    bar->setSingleStep(std::max(1, rowHeight(0)));
    bar->setRange(0, int(std::max<qint64>(0, total - page)));
}

int ResultsGrid::rowAtY(int y) const
{
    // The title covers the top rowHeight(0) pixels whatever the scroll value; a negative y is
    // outside the grid.
    if (y < rowHeight(0))
        return y >= 0 ? 0 : -1;
    // at is the pixel offset into the body: the y below the title plus the scroll value.
    const qint64 at = qint64(y) - rowHeight(0) + verticalScrollBar()->value();
    // m_offsets[1..] are the row tops in rising order.
    auto it = std::upper_bound(m_offsets.begin() + 1, m_offsets.end(), at);
    const int row = int(it - m_offsets.begin()) - 1;
    return row >= 1 && row < rowCount() ? row : -1;
}

int ResultsGrid::columnAtX(int x) const { return x < m_col0Width ? 0 : 1; }

QRect ResultsGrid::cellRect(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const int x = column == 0 ? 0 : m_col0Width;
    // Body rows sit under the title and are shifted up by the scroll value; the title always stays
    // at y 0.
    const int y = row == 0 ? 0 : int(rowTop(row) - verticalScrollBar()->value()) + rowHeight(0);
    return QRect(x, y, columnWidth(column), rowHeight(row));
}

int ResultsGrid::topRow() const
{
    // The top row is the one just under the title's bottom edge, or 1 when no row is there.
    const int r = rowAtY(rowHeight(0));
    return r < 1 ? 1 : r;
}

void ResultsGrid::setTopRow(int row)
{
    if (row >= 1 && row < rowCount())
        verticalScrollBar()->setValue(int(rowTop(row)));
}

QRect ResultsGrid::selection() const
{
    return QRect(QPoint(std::min(m_anchorColumn, m_currentColumn), std::min(m_anchorRow, m_currentRow)),
                 QPoint(std::max(m_anchorColumn, m_currentColumn), std::max(m_anchorRow, m_currentRow)));
}

void ResultsGrid::setSelection(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    // Rows are clamped to the body and columns to 0 and 1, so the title is never selected; with no
    // body rows, last is still 1.
    const int last = std::max(1, rowCount() - 1);
    m_anchorRow = std::clamp(firstRow, 1, last);
    m_currentRow = std::clamp(lastRow, 1, last);
    m_anchorColumn = std::clamp(firstColumn, 0, 1);
    m_currentColumn = std::clamp(lastColumn, 0, 1);
    viewport()->update();
}

void ResultsGrid::selectAll()
{
    setSelection(1, 0, rowCount() - 1, 1);
    // Focus is taken because the selection is only drawn while the grid has focus.
    setFocus();
}

void ResultsGrid::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::white);
    const QRect sel = selection();
    const bool focused = hasFocus();
    const int last = rowCount() - 1;
    // Painting starts at the first row under the title and stops at the first row whose top lies
    // below the viewport.
    const int first = std::max(1, rowAtY(rowHeight(0)));
    for (int row = first; row <= last; ++row) {
        const QRect r0 = cellRect(row, 0);
        if (r0.top() >= viewport()->height())
            break;
        // Zero-height rows, such as the placeholder row when there is no table, draw nothing.
        if (r0.height() <= 0)
            continue;
        const QStringList lines = m_table ? m_table->GatherRowLines(row, m_texts) : QStringList();
        for (int c = 0; c < 2; ++c) {
            CellOptions o;
            o.level = m_table ? m_table->level() : DetailLevel::Full;
            o.selected = focused && sel.contains(c, row);
            // lastRow is set only for the final row of a table that has rows.
            o.lastRow = row == last && m_table && m_table->rowCount() > 0;
            m_renderer.renderCell(p, cellRect(row, c), c, lines, o);
        }
    }
    // The title row stays on top while the rows scroll below it.
    const QRect t0 = cellRect(0, 0), t1 = cellRect(0, 1);
    // The title is painted last, over any body row that has scrolled under it.
    p.fillRect(t0.united(t1), palette().button());
    m_renderer.renderTitleCell(p, t0, 0);
    m_renderer.renderTitleCell(p, t1, 1);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(t0.bottomLeft(), t1.bottomRight());
    p.drawLine(m_col0Width - 1, 0, m_col0Width - 1, viewport()->height());
}

void ResultsGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void ResultsGrid::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const int row = rowAtY(event->position().toPoint().y());
    if (row < 1)
        return;
    moveCurrent(row, columnAtX(event->position().toPoint().x()), event->modifiers() & Qt::ShiftModifier);
}

void ResultsGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // The y is clamped into the body, so dragging above or below it still reaches the edge row,
    // and moveCurrent then scrolls that row into view.
    const int row = rowAtY(std::clamp(event->position().toPoint().y(), rowHeight(0), viewport()->height() - 1));
    if (row >= 1)
        moveCurrent(row, columnAtX(event->position().toPoint().x()), true);
}

void ResultsGrid::keyPressEvent(QKeyEvent *event)
{
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // A page is the number of title-height rows that fit below the title, at least 1; 420 pixels
    // with a 20-pixel title gives 20.
    const int page = std::max(1, (viewport()->height() - rowHeight(0)) / std::max(1, rowHeight(0)));
    int row = m_currentRow, column = m_currentColumn;
    switch (event->key()) {
    case Qt::Key_Up: row -= 1; break;
    case Qt::Key_Down: row += 1; break;
    case Qt::Key_Left: column = 0; break;
    case Qt::Key_Right: column = 1; break;
    case Qt::Key_PageUp: row -= page; break;
    case Qt::Key_PageDown: row += page; break;
    case Qt::Key_Home: row = 1; break;
    case Qt::Key_End: row = rowCount() - 1; break;
    // Other keys are passed on to the base class.
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Moves are clamped to the body rows, so Up on row 1, or End with no rows, stays on row 1.
    moveCurrent(std::clamp(row, 1, std::max(1, rowCount() - 1)), column, extend);
}

void ResultsGrid::moveCurrent(int row, int column, bool extend)
{
    m_currentRow = row;
    m_currentColumn = column;
    // Without Shift, the anchor follows the current cell and the selection collapses to one cell.
    if (!extend) {
        m_anchorRow = row;
        m_anchorColumn = column;
    }
    ensureVisible(row);
    viewport()->update();
}

void ResultsGrid::ensureVisible(int row)
{
    if (row < 1 || row >= rowCount())
        return;
    QScrollBar *bar = verticalScrollBar();
    const qint64 top = rowTop(row), bottom = top + rowHeight(row);
    const int page = bar->pageStep();
    // A row above the view scrolls to its top. A row below scrolls until its bottom meets the
    // page's bottom, but never past its top, so a row taller than the page shows its start.
    if (top < bar->value())
        bar->setValue(int(top));
    else if (bottom > bar->value() + page)
        bar->setValue(int(std::min<qint64>(top, bottom - page)));
}

void ResultsGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    // Focus changes repaint because the selection highlight depends on focus.
    emit focusChanged(true);
}

void ResultsGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
    emit focusChanged(false);
}

QString ResultsGrid::toolTipAt(const QPoint &pos) const
{
    const int row = rowAtY(pos.y());
    // Tips appear only over the results column of a body row, and only when there is a table.
    if (!m_table || row < 1 || columnAtX(pos.x()) != 1)
        return {};
    return m_renderer.fullTitle(m_table->GatherRowLines(row, m_texts));
}

bool ResultsGrid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // A header row may show its path shortened: the tip gives it whole.
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        // Tooltip events are always consumed here, so the base class never shows its own tip.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void ResultsGrid::contextMenuEvent(QContextMenuEvent *event)
{
    setFocus(Qt::PopupFocusReason);
    emit contextMenuWanted(event->globalPos());
}

} // namespace dv
