#pragma once
// The sheets of one German report: which items get a sheet, in which order, how the items are
// numbered (the show index the sheets and circuit rows refer to), and where each sheet's fields
// and boxes are kept in an item's report data.
#include "core/structure/StructureTree.h"

#include <QList>
#include <QString>

#include <vector>

namespace dv {

// Sheet kinds. The fourth sheet's values are kept in the Object, but no report shows it.
enum class SheetKind : quint8 { General = 0, Measurements = 1, Installation = 2, Extra = 3 };

inline constexpr int kCircuitRowsPerSheet = 22;
inline constexpr int kSheet2Columns = 20;
inline constexpr int kSheet3Columns = 25;
inline constexpr int kSheet3Rows = 22;

// One entry of the sheet list (TPageData_DE).
struct TPageData_DE
{
    SheetKind kind = SheetKind::General;
    int position = 0;     // 1-based
    int showIndex = 0;    // of the item the sheet belongs to
    int continuation = 0; // which group of 22 circuit rows a measurement sheet shows
    QString pageText;     // position "/" count once shown
    quint8 printSelect = 0;
    quint8 printed = 0;

    friend bool operator==(const TPageData_DE &, const TPageData_DE &) = default;
};

// The sheet list of a document's open report and the sheet on screen; kept by the document
// window until the next Create or Preview.
struct ProReportState
{
    QList<TPageData_DE> sheets;
    int current = 1;
};

// Where sheet fields and boxes live: field n of a sheet kind is edit text editTextIndex(kind, n)
// of the item, box n its check flag checkFlagIndex(kind, n). 0 when the sheet has no such field.
int fieldCount(SheetKind kind);
int boxCount(SheetKind kind);
int editTextIndex(SheetKind kind, int field);
int checkFlagIndex(SheetKind kind, int box);
// The field that holds the sheet's page text (29, 5, 60).
int pageField(SheetKind kind);

// Items that are circuits of a board: Fuse, RCD, Connection.
bool isCircuitType(int type);
// The board (type 2) a circuit belongs to: its nearest Block ancestor, or null.
StructureNode *circuitBoard(const StructureNode *circuit);
// The circuits of a board in tree order: items of circuit types whose nearest Block is board.
QList<StructureNode *> boardCircuits(const StructureNode *board);
// The Object a report is made for, from the selection: the item itself when it is an Object,
// the root's first child when the root is selected (if that is an Object), else the nearest
// Object above. Null when there is none.
StructureNode *findReportObject(const StructureTree &tree, StructureNode *selected);
// The Object above (or at) an item, null when none.
StructureNode *objectOf(const StructureNode *item);
StructureNode *itemByShowIndex(const StructureTree &tree, int showIndex);
// Largest show index in the tree (0 when none).
int largestShowIndex(const StructureTree &tree);

// Builds the sheet list for the Object. With create, every item below the Object (and the Object)
// is numbered anew after the largest index kept elsewhere, in tree order; then every item of the
// document still without a number gets the next one.
QList<TPageData_DE> buildSheetList(const StructureTree &tree, StructureNode *object, bool create);

// Gives every item without a show index (0) the next free number, in tree order.
void numberUnindexedItems(const StructureTree &tree);

// The page text a shown sheet gets when it has none: "position/count".
QString defaultPageText(const TPageData_DE &sheet, int sheetCount);

} // namespace dv
