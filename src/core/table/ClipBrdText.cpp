/*
 * Turns results-table rows into plain text in a two-column ClipGrid. renderRows gets each row's
 * display lines and lets renderCell write each chosen column from the same start row. It then goes
 * on from the furthest row any cell reached. CopyCells joins the grid with tabs and CR LF, while
 * tableTextRows adds a title row and returns the grid.
 */
#include "ClipBrdText.h"

#include "core/results/ResultDecoder.h"

namespace dv {

namespace {
// Appends a right-aligned run; the gap goes in front of the first of several in a row.
void appendRightRun(QString &s, const QString &t, bool afterRightRun)
{
    if (!afterRightRun)
        s += kRightRunGap;
    s += t;
}
} // namespace

QString joinTitleRuns(const ParsedLine &line)
{
    QString s;
    bool right = false;
    for (int i = 0; i < line.runCount; ++i) {
        const TResultText &run = line.run(i);
        // Empty runs are skipped and leave the right-run flag as it was, so a right run after an
        // empty one still counts as following the run before it.
        if (run.Text.isEmpty())
            continue;
        if (run.Alignment == AlignRight)
            appendRightRun(s, run.Text, right);
        else
            s += run.Text;
        right = run.Alignment == AlignRight;
    }
    return s;
}

QString joinResultRuns(const ParsedLine &line)
{
    QString s;
    bool right = false;
    for (int i = 0; i < line.runCount; ++i) {
        QString t = line.run(i).Text;
        if (t.isEmpty())
            continue;
        if (line.run(i).Alignment == AlignRight) {
            appendRightRun(s, t, right);
            right = true;
            continue;
        }
        right = false;
        // Overlap trimming: when the text so far ends in "ab" and the run starts with "ab", those
        // two characters go. Otherwise a single repeated character goes, so "x:" then ":y" gives
        // "x:y".
        if (s.size() >= 2 && t.size() >= 2 && QStringView(s).right(2) == QStringView(t).left(2))
            t.remove(0, 2);
        else if (!s.isEmpty() && s.back() == t.front())
            t.remove(0, 1);
        else if ((s.endsWith(u'F') || s.endsWith(QLatin1String("F ")) || s.endsWith(QLatin1String("A ")))
                 && t.startsWith(u'A'))
            t.remove(0, 1);
        s += t;
    }
    return s;
}

QString ClipGrid::cell(int row, int column) const
{
    if (row < 0 || row >= int(m_rows.size()) || column < 0 || column > 1)
        return {};
    return m_rows[size_t(row)][size_t(column)];
}

void ClipGrid::setCell(int row, int column, const QString &text)
{
    if (row < 0 || column < 0 || column > 1)
        return;
    // Writing past the end grows the grid, and the rows skipped over hold two empty cells.
    if (row >= int(m_rows.size()))
        m_rows.resize(size_t(row) + 1);
    m_rows[size_t(row)][size_t(column)] = text;
}

int ClipGrid::renderCell(const QStringList &rowLines, int column, int start, DetailLevel level, bool withColourSuffix,
                         const ResultTexts &texts)
{
    int r = start;
    if (column == 0) {
        // Column 0 writes at most one row. "C" lines only note a colour code from 2 to 4, and the
        // first "S" line sets the cell. Any other line ends the cell, taking one row but writing
        // nothing, and colourCode stays -1 unless a valid C line came first.
        int colourCode = -1;
        for (const QString &l : rowLines) {
            const ParsedLine p = ParseLine(l, ParseMode::ClipBrd, texts);
            if (p.kind == u'C') {
                const int code = p.firstText().toInt();
                if (code >= 2 && code <= 4)
                    colourCode = code;
                continue;
            }
            if (p.kind == u'S') {
                setCell(r, 0, p.firstText() + (withColourSuffix ? colourSuffix(colourCode) : QString()));
                return r + 1;
            }
            return r + 1;
        }
        return r;
    }
    for (const QString &l : rowLines) {
        const ParsedLine p = ParseLine(l, ParseMode::ClipBrd, texts);
        switch (p.kind.unicode()) {
        case u'V':
            setCell(r++, 1, joinTitleRuns(p));
            break;
        case u'D':
            setCell(r, 0, QString());
            setCell(r++, 1, p.firstText());
            break;
        case u'R':
        case u'L':
            // Result and L lines hidden at this detail level take no row; shown ones are indented
            // by two spaces per indent step.
            if (!lineShownAtLevel(p.level, level))
                break;
            setCell(r, 0, QString());
            setCell(r++, 1, QString(2 * lineIndentSteps(p.level, level), u' ') + joinResultRuns(p));
            break;
        case 0:
            setCell(r++, 1, QString());
            break;
        default:
            break; // charts, colour, note and number lines give no text
        }
    }
    return r;
}

QString ClipGrid::join(int from, int to, int firstColumn, int lastColumn, const QString &delimiter, const QString &eol) const
{
    QString out;
    for (int i = from; i < to; ++i) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            out += cell(i, c);
            if (c < lastColumn)
                out += delimiter;
        }
        // No eol follows the last row, and an empty range (from >= to) gives an empty string.
        if (i + 1 < to)
            out += eol;
    }
    return out;
}

int renderRows(const ResultsTable &table, ClipGrid &grid, int start, int firstRow, int lastRow, int firstColumn,
               int lastColumn, bool withColourSuffix, const ResultTexts &texts)
{
    int m = start;
    for (int row = firstRow; row <= lastRow; ++row) {
        // Every column of one table row starts at the same grid row, so the row ends after its
        // tallest cell. Example: starting at 5, cells of 1 and 3 rows leave m at 8.
        const int begin = m;
        const QStringList lines = table.GatherRowLines(row, texts);
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const int r = grid.renderCell(lines, c, begin, table.level(), withColourSuffix, texts);
            m = std::max(m, r);
        }
    }
    return m;
}

QString CopyCells(const ResultsTable &table, int firstRow, int lastRow, int firstColumn, int lastColumn,
                  const ResultTexts &texts)
{
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, 1);
    ClipGrid grid;
    // Table rows are clamped to 1..rowCount, so row 0 is never copied; columns are clamped to
    // 0..1.
    const int m = renderRows(table, grid, 0, std::max(firstRow, 1), std::min(lastRow, table.rowCount()), firstColumn,
                             lastColumn, false, texts);
    return grid.join(0, m, firstColumn, lastColumn, QStringLiteral("\t"), QStringLiteral("\r\n"));
}

ClipGrid tableTextRows(const ResultsTable &table, bool withColourSuffix, const ResultTexts &texts)
{
    ClipGrid grid;
    if (table.shownNodeCount() == 0)
        return grid;
    grid.setCell(0, 0, texts.text("No_3"));
    grid.setCell(0, 1, texts.text("Results_10"));
    const int m = renderRows(table, grid, 1, 1, table.rowCount(), 0, 1, withColourSuffix, texts);
    // A cell may end with rows it only skipped; they belong to the text as empty rows.
    if (m > grid.rowCount())
        grid.setCell(m - 1, 0, QString());
    return grid;
}

} // namespace dv
