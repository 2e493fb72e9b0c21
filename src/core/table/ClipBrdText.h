#pragma once
// The results table as text rows ("ClipBrd" mode): the same rows and cells the screen shows,
// one text line per line of a cell, for the Edit menu's copy, the text export and the report
// hand-over. A cell writes its lines into a two-column scratch grid from a start row; the rows of
// one table row end where its longest cell ends.
#include "ResultsTable.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace dv {

class ResultTexts;

// What stands in front of a right-aligned run (a status word) when a line is written as text:
// on screen the run sits against the right edge, in text it must not touch the words before it.
inline constexpr QStringView kRightRunGap = u"      ";

// The joined text of a result line's runs: a left-aligned run that repeats the last one or two
// characters of the text so far loses them (and an "A" after "F", "F " or "A " its first
// letter); a right-aligned run follows kRightRunGap.
QString joinResultRuns(const ParsedLine &line);
// The joined text of a title line's runs: as they are, a right-aligned run after kRightRunGap.
QString joinTitleRuns(const ParsedLine &line);

class ClipGrid
{
public:
    void clear() { m_rows.clear(); }
    int rowCount() const { return int(m_rows.size()); }
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);

    // Writes the text lines of one cell of a table row (its lines from GatherRowLines) from row
    // start on and returns the row after the last one written. Only the colour-suffix flag of
    // column 0 depends on the caller (the report hand-over asks for it).
    int renderCell(const QStringList &rowLines, int column, int start, DetailLevel level, bool withColourSuffix,
                   const ResultTexts &texts);

    // The rows from..to-1, selected columns joined with delimiter, each row followed by eol
    // except the last.
    QString join(int from, int to, int firstColumn, int lastColumn, const QString &delimiter, const QString &eol) const;

private:
    std::vector<std::array<QString, 2>> m_rows;
};

// Fills grid with the rows of table rows firstRow..lastRow over columns firstColumn..lastColumn,
// starting at grid row start; returns the high-water row.
int renderRows(const ResultsTable &table, ClipGrid &grid, int start, int firstRow, int lastRow, int firstColumn,
               int lastColumn, bool withColourSuffix, const ResultTexts &texts);

// The copy of a selection (rows and columns inclusive) as clipboard text: columns joined by
// TAB, rows by CR LF, no line end after the last row.
QString CopyCells(const ResultsTable &table, int firstRow, int lastRow, int firstColumn, int lastColumn,
                  const ResultTexts &texts);

// The whole table as rows of text, title row first ("No_3", "Results_10"), as the text export
// and the report hand-over write it. Empty when no result node is shown.
ClipGrid tableTextRows(const ResultsTable &table, bool withColourSuffix, const ResultTexts &texts);

} // namespace dv
