#pragma once
// The two-column grid of the results table: a fixed title row, then the rows of a ResultsTable
// with the heights BuildGrid gives them, each cell drawn on demand by the CellRenderer. Rows can
// be selected as a block (mouse, Shift, arrow keys) for copying. Scrolling is by pixels, so rows
// taller than the window can be read whole.
#include "print/CellRenderer.h"

#include <QAbstractScrollArea>

#include <vector>

namespace dv {

class ResultTexts;
class ResultsTable;

class ResultsGrid : public QAbstractScrollArea
{
    Q_OBJECT
public:
    ResultsGrid(const ResultTexts &texts, QWidget *parent = nullptr);

    // The table the grid shows; it stays the caller's. rebuild() after the rows changed.
    void setTable(const ResultsTable *table) { m_table = table; }
    // BuildGrid: row heights and column widths from the table and the font; selects the first cell.
    void rebuild();

    int rowCount() const { return int(m_heights.size()); } // with the title row
    int rowHeight(int row) const { return row >= 0 && row < rowCount() ? m_heights[size_t(row)] : 0; }
    int columnWidth(int column) const;
    QRect cellRect(int row, int column) const; // in viewport coordinates; empty when not shown
    int topRow() const;
    void setTopRow(int row);

    // Selection: rows top..bottom and columns left..right.
    QRect selection() const;
    void setSelection(int firstRow, int firstColumn, int lastRow, int lastColumn);
    void selectAll();

    // The tooltip at a viewport position: a header row's whole path over its results cell.
    QString toolTipAt(const QPoint &pos) const;

signals:
    void focusChanged(bool focused);
    void contextMenuWanted(const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int rowAtY(int y) const; // viewport y; -1 outside the rows
    int columnAtX(int x) const;
    qint64 rowTop(int row) const { return m_offsets[size_t(row)]; } // row >= 1, from the first row
    void updateScrollBar();
    void moveCurrent(int row, int column, bool extend);
    void ensureVisible(int row);

    const ResultsTable *m_table = nullptr;
    const ResultTexts &m_texts;
    CellRenderer m_renderer;
    std::vector<int> m_heights;
    std::vector<qint64> m_offsets; // top of each row below the title row; [rowCount] = total
    int m_col0Width = 40;
    int m_anchorRow = 1, m_anchorColumn = 0, m_currentRow = 1, m_currentColumn = 0;
};

} // namespace dv
