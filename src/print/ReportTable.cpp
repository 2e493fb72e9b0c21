/*
 * Adapts the results table to the report engine in two forms. TablePrintRows answers the light
 * report's row queries (count, heights, header rows, painting) from the table's grid, and paints
 * cells with CellRenderer in printer mode. reportDescription turns the table's text rows into the
 * bytes of the PDF description. Row heights are computed per paint device and cached, so later
 * calls on the same device reuse them. Rows that print nothing at the table's level get height 0.
 */
#include "ReportTable.h"

#include "CellRenderer.h"
#include "core/results/ResultDecoder.h"
#include "core/structure/StructureTree.h"
#include "core/table/ClipBrdText.h"
#include "core/table/DisplayMarkup.h"

#include <QPainter>

namespace dv {
namespace {

// Whether a row prints anything at the table's level: header lines (S, V, D) always, result
// lines by their level marks, colour and hidden lines never.
bool rowVisible(const QStringList &lines, DetailLevel level, const ResultTexts &texts)
{
    // Lines carrying any of these four marks are skipped whatever else they hold, so a row made
    // only of such lines returns false.
    for (const QString &line : lines) {
        if (line.contains(QLatin1String("#PN")) || line.contains(QLatin1String("#PC"))
            || line.contains(QLatin1String("#PT")) || line.contains(QLatin1String("#PZ")))
            continue;
        const LineFormat p = parseLineFormat(line, texts);
        if (p.kind == u'V' || p.kind == u'S' || p.kind == u'D')
            return true;
        if (line.contains(QLatin1String("#L1")))
            return true;
        // Levels add up: #L1 lines count at every level, #L2 lines at any level but Low, and #L3
        // lines only at Full.
        if (level != DetailLevel::Low && line.contains(QLatin1String("#L2")))
            return true;
        if (level == DetailLevel::Full && line.contains(QLatin1String("#L3")))
            return true;
    }
    return false;
}

class TablePrintRows : public LightReportRows
{
public:
    TablePrintRows(const ResultsTable &table, const ResultTexts &texts) : m_table(table), m_texts(texts), m_renderer(texts) {}

    int rowCount() const override { return m_table.rowCount(); }
    int shownNodeCount() const override { return m_table.shownNodeCount(); }
    int failedNodeCount() const override
    {
        int failed = 0;
        for (const ResultsTable::Entry &e : m_table.entries())
            failed += e.node && e.node->item.Status == 1 ? 1 : 0;
        return failed;
    }

    double rowHeight(ReportCanvas &canvas, int row) override
    {
        // The cache is keyed by the device's address. A call on a different device rebuilds the
        // whole grid with that device's font metrics once, and every later row reads from
        // m_heights.
        if (m_device != &canvas.device()) {
            // Row heights follow the text heights of the fonts on the device that prints.
            const DeviceLineMetrics metrics(&canvas.device());
            m_heights = m_table.BuildGrid(metrics, m_texts);
            m_device = &canvas.device();
        }
        // Row 0 and rows past the grid get height 0. Grid heights are in dots and are converted at
        // the canvas resolution: 118 dots at 1200 dpi (about 47.24 dots per mm) give about 2.5 mm.
        if (row < 1 || row >= int(m_heights.size()))
            return 0;
        if (!rowVisible(m_table.GatherRowLines(row, m_texts), m_table.level(), m_texts))
            return 0;
        return canvas.mm(m_heights[size_t(row)]);
    }

    int headerRowOf(int row) const override
    {
        int index = -1;
        bool header = false;
        // A row with no node, a header row itself, or a row without an entry index yields 0;
        // otherwise the first row of that row's entry is returned.
        if (!m_table.nodeAtRow(row, &index, &header) || header || index < 0)
            return 0;
        return m_table.entries()[size_t(index)].firstRow;
    }

    bool isHeaderRow(int row) const override
    {
        bool header = false;
        return m_table.nodeAtRow(row, nullptr, &header) && header;
    }

    void paintRow(ReportCanvas &canvas, const QRectF &column0, const QRectF &column1, int row) override
    {
        QPainter *p = canvas.painter();
        // A measuring canvas has no painter, so nothing is drawn for it.
        if (!p)
            return;
        const QStringList lines = m_table.GatherRowLines(row, m_texts);
        CellOptions o;
        o.mode = CellMode::Printer;
        o.level = m_table.level();
        // Rows run from 1 to rowCount here (row 0 gets no height), so equality marks the bottom
        // row.
        o.lastRow = row == m_table.rowCount();
        // Each column's millimetre rectangle is converted to dots and rounded to whole dots by
        // toRect; the same gathered lines are rendered once per column, with the column index.
        m_renderer.renderCell(*p, canvas.dots(column0).toRect(), 0, lines, o);
        m_renderer.renderCell(*p, canvas.dots(column1).toRect(), 1, lines, o);
    }

private:
    const ResultsTable &m_table;
    const ResultTexts &m_texts;
    CellRenderer m_renderer;
    const QPaintDevice *m_device = nullptr;
    std::vector<int> m_heights;
};

} // namespace

std::shared_ptr<LightReportRows> printedTableRows(const ResultsTable &table, const ResultTexts &texts)
{
    // The adapter keeps references to table and texts; its shared ownership does not extend to
    // either of them.
    return std::make_shared<TablePrintRows>(table, texts);
}

namespace {
// The description is UTF-8: the ohm sign travels as the sign the screen shows ("12Ω", "328MΩ"),
// not as the word the plain-text copy uses.
class HandOverTexts : public ResultTexts
{
public:
    explicit HandOverTexts(const ResultTexts &texts) : m_texts(texts) {}
    QString text(const QByteArray &key) const override
    {
        // Only the "imOhm" key is answered here; every other key goes to the wrapped texts.
        return key == "imOhm" ? QStringLiteral("\u03A9") : m_texts.text(key);
    }

private:
    const ResultTexts &m_texts;
};
} // namespace

QByteArray reportDescription(const ResultsTable &table, const ResultTexts &texts, const PdfDescriptionHeader &header)
{
    const ClipGrid grid = tableTextRows(table, true, HandOverTexts(texts));
    QList<QStringList> rows;
    // Only the first two cells of each grid row are handed on.
    for (int r = 0; r < grid.rowCount(); ++r)
        rows.append({grid.cell(r, 0), grid.cell(r, 1)});
    // The last argument tells the description whether the table shows at least one node.
    return pdfDescriptionBytes(header, rows, table.shownNodeCount() > 0);
}

} // namespace dv
