#pragma once
// Edits of a German report: storing a field or box into the item, the copies across sheets of
// the same report, which fields are remembered as last-used contents, the Enter rules, pasting
// table blocks, and keeping circuit rows in step when the structure changes.
#include "ProReportFill.h"

#include <QRect>

namespace dv {

// Stores a field's text into the item shown on a sheet. When typed (the user changed a focused
// field), fields 1-3 go to fields 1-3 of every sheet of the report's Object and boards, and fields
// 4 and 5 of sheets 1 and 3 to fields 4 and 5 of those two sheets. Returns the items changed.
QList<StructureNode *> storeFieldText(StructureNode &item, SheetKind kind, int field, const QString &text,
                                      bool typed);
void storeBoxState(StructureNode &item, SheetKind kind, int box, bool checked);
// The box that cannot be ticked together with box (i.O. and n.i.O. of one inspection item,
// "keine Mängel" and "Mängel festgestellt", the test sticker's JA and NEIN, what the cells of
// the installation table show); 0 for a box without one.
int exclusiveBox(SheetKind kind, int box);

// The stored value name when a typed field or a clicked box is remembered as last-used
// contents; empty when it is not.
QString rememberedFieldName(SheetKind kind, int field);
QString rememberedBoxName(SheetKind kind, int box);

// How many line breaks a field accepts (Enter is refused in the others).
int allowedLineBreaks(SheetKind kind, int field);
// Whether a text typed into a field stays within its line breaks.
bool acceptsText(SheetKind kind, int field, const QString &text);

// Circuit-row cells of a measurement sheet: row r of continuation k is circuit row k*22 + r;
// column 0 is the number text, columns 1-19 the row's columns. Rows beyond the board's rows
// read empty and ignore a store.
QString circuitCell(const StructureNode &board, int continuation, int row, int column);
bool storeCircuitCell(StructureNode &board, int continuation, int row, int column, const QString &text);
// The number column shows the number text, else the running row number.
QString circuitNumberShown(const StructureNode &board, int rowIndex);
// Installation table cells of sheet 3 (25 columns x 22 rows).
QString installationCell(const StructureNode &board, int row, int column);
void storeInstallationCell(StructureNode &board, int row, int column, const QString &text);

// A copied table block (rows of cells).
struct CellBlock
{
    QList<QStringList> rows;
    int rowCount() const { return int(rows.size()); }
    int columnCount() const { return rows.isEmpty() ? 0 : int(rows.first().size()); }
    bool isEmpty() const { return rows.isEmpty() || rows.first().isEmpty(); }
};

struct PastedCell
{
    int row;
    int column;
    QString text;
};

struct PastePlan
{
    bool refused = false; // "msgPasteDifer_35"
    QList<PastedCell> cells;
    QRect covered; // x = column, y = row; empty when nothing was pasted
};

// Pasting a block into a selection (x = first column, y = first row): refused unless the
// selection is one cell or at least the block's size both ways; the block repeats across the
// selection when the selection is a whole multiple of it (each way separately), else once. Cells
// beyond the last column or beyond usableRows are skipped.
PastePlan planPaste(const CellBlock &block, const QRect &selection, int columns, int usableRows);

// Structure changes after a report was created.
// A circuit (or a subtree holding circuits) now stands under a created board: it gets the next
// show index and a row (filled from its results when doc is given, as for a moved circuit), and
// the board's rows follow the tree order again.
void circuitsAdded(const StructureTree &tree, StructureNode &added, ResultDocument *doc = nullptr);
// A circuit's results changed (a result node deleted or moved): its measured columns are built
// anew; what the user typed stays.
void refreshCircuitRow(ResultDocument &doc, StructureNode &circuit);
// A board added under a created Object: numbered, marked created, its rows built.
void boardAdded(ResultDocument &doc, const StructureTree &tree, StructureNode &board);
// A circuit (and the circuits below it) is about to leave its board: its rows go.
void circuitsRemoved(StructureNode &removed);
// After a rename below a created Object: board names on sheet 2 and circuit names in the rows.
void refreshReportNames(StructureNode &object);
// Sorts a board's rows by the tree position of their circuits (rows of unknown circuits last).
void sortCircuitRows(const StructureTree &tree, StructureNode &board);

} // namespace dv
