#pragma once
// The rows of the results table: which result nodes under the selected item are shown, which
// table row each header and result falls on, and the display lines each row draws. The table
// is built once per selection (AssignRows, CountRows) and every cell is drawn or copied from the
// lines GatherRowLines gives for its row; rows are indexed to their nodes when they are
// assigned, so a row's lookup does not walk the document.
#include "DisplayMarkup.h"

#include <QStringList>

#include <vector>

namespace dv {

class ResultTexts;
class StructureNode;
class StructureTree;

enum class DetailLevel { Full = 0, Medium = 1, Low = 2 };

// "full", "medium", "low" and back (the command line and the JSON export use these words).
QString detailLevelName(DetailLevel level);
bool detailLevelFromName(const QString &name, DetailLevel *out);

// Whether a line of the given level is shown at the detail level (R and L lines).
bool lineShownAtLevel(int lineLevel, DetailLevel level);
// Indent steps of a shown R or L line (one step is two character widths).
int lineIndentSteps(int lineLevel, DetailLevel level);

// Header colours of colour codes 0 to 4 (0xRRGGBB) and the suffix a header's number takes in the
// hand-over text.
quint32 rowColour(int code);
QString colourSuffix(int code);

// Text heights of a line's font, for the row heights. The window measures with its font; the
// light report with the printer's.
class LineMetrics
{
public:
    virtual ~LineMetrics() = default;
    // Height of "H" in the font of the run state (name, size, style).
    virtual int textHeight(const TResultText &state) const = 0;
};

class ResultsTable
{
public:
    struct Entry
    {
        int firstRow = 0;
        StructureNode *node = nullptr;
    };

    DetailLevel level() const { return m_level; }
    void setLevel(DetailLevel level) { m_level = level; }
    bool showSub() const { return m_showSub; }
    void setShowSub(bool on) { m_showSub = on; }

    // Clears every node's first row (and its header flags), then numbers the rows of the result
    // nodes under item at the current level, with "SUB Items" as set. item may be null.
    void AssignRows(StructureTree &tree, StructureNode *item);
    // Forgets the rows without touching the tree (before nodes are removed or moved).
    void clear();
    // Total row count at the current level (also the number of the last row).
    int CountRows();
    int rowCount() const { return m_totalRows; }
    int shownNodeCount() const { return int(m_entries.size()); }
    StructureNode *selectedItem() const { return m_item; }
    // The shown nodes in row order.
    const std::vector<Entry> &entries() const { return m_entries; }

    // The node a row belongs to and its position in entries(); nullptr for row 0 or a row past
    // the end. *header tells whether the row is the node's header row.
    StructureNode *nodeAtRow(int row, int *index = nullptr, bool *header = nullptr) const;
    // The markup lines row draws: header rows get colour, number, path and status, and date line;
    // result rows the lines of one result (Full, Medium) or of all (Low).
    QStringList GatherRowLines(int row, const ResultTexts &texts) const;

    // Row heights by row number (index 0 is the title row); see the widget for the columns.
    std::vector<int> BuildGrid(const LineMetrics &metrics, const ResultTexts &texts) const;

private:
    DetailLevel m_level = DetailLevel::Full;
    bool m_showSub = true;
    StructureNode *m_item = nullptr;
    std::vector<Entry> m_entries;
    int m_nextRow = 1;
    int m_totalRows = 0;
};

// The node's path as the header shows it: the depth-1 ancestor, "…" for long chains, the
// grandparent and the parent, joined by " / ".
QString resultNodePath(const StructureNode *node);
// The status word of a status byte in a header (0 PASS, 1 FAIL, 7 the mixed word; else none).
QString statusWord(int status, const ResultTexts &texts);
bool isResultNode(const StructureNode *node);

} // namespace dv
