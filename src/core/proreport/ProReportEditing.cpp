/*
 * Free functions that edit the German report data (ProtData_DE) on structure nodes. An Object item
 * holds sheets 1 and 4 (General, Extra), and each board (Block) holds sheets 2 and 3
 * (Measurements, Installation). Text fields and check boxes are stored on the item. A header field
 * typed on one item is copied to the Object and to every board of the same report. A board's
 * circuit rows are keyed by each circuit's ShowIndex and kept in tree order, so the hooks for
 * adding, removing and renaming must run as the tree changes. planPaste turns a copied block and a
 * grid selection into the cells to write.
 */
#include "ProReportEditing.h"

#include "core/structure/ItemType.h"

#include <algorithm>
#include <climits>

namespace dv {
namespace {
// Sheets whose fields an item of the type holds: the Object sheets 1 and 4, a board 2 and 3.
QList<SheetKind> sheetsOfType(int type)
{
    if (type == ItemType::Object)
        return {SheetKind::General, SheetKind::Extra};
    if (type == ItemType::Block)
        return {SheetKind::Measurements, SheetKind::Installation};
    return {};
}

// The Object and the boards of the report an item belongs to.
QList<StructureNode *> reportItems(StructureNode &item)
{
    QList<StructureNode *> out;
    StructureNode *object = objectOf(&item);
    // An item outside any Object counts as a report of its own.
    if (!object) {
        out.append(&item);
        return out;
    }
    // Every Object or Block node that the Object's subtree yields, in tree order.
    for (StructureNode *n : object->subtreeInOrder())
        if (n->item.Type == ItemType::Object || n->item.Type == ItemType::Block)
            out.append(n);
    return out;
}

TFuseRCD_PrVal_DE *rowOf(StructureNode &board, int key)
{
    // Gives the first row with the circuit's key, or null when the circuit has no row.
    for (TFuseRCD_PrVal_DE &r : board.item.ProtData_DE.Rows)
        if (r.CircuitKey == key)
            return &r;
    return nullptr;
}
} // namespace

QList<StructureNode *> storeFieldText(StructureNode &item, SheetKind kind, int field, const QString &text, bool typed)
{
    // The edited item always comes first, so the caller refreshes it even when nothing spreads.
    QList<StructureNode *> changed{&item};
    item.item.ProtData_DE.setEditText(editTextIndex(kind, field), text);
    if (!typed)
        return changed;
    // Fields 1 to 3 are the shared header; fields 4 and 5 are shared only between General and
    // Installation sheets.
    const bool header = field >= 1 && field <= 3;
    const bool parties = (field == 4 || field == 5) && (kind == SheetKind::General || kind == SheetKind::Installation);
    if (!header && !parties)
        return changed;
    // Example: typing field 2 on a board's Measurements sheet writes field 2 to the Object's
    // General and Extra sheets and to every board's Measurements and Installation sheets. Typing
    // field 4 there spreads nothing, because parties needs General or Installation.
    for (StructureNode *n : reportItems(item)) {
        for (SheetKind k : sheetsOfType(n->item.Type)) {
            if (parties && k != SheetKind::General && k != SheetKind::Installation)
                continue;
            n->item.ProtData_DE.setEditText(editTextIndex(k, field), text);
        }
        if (n != &item)
            changed.append(n);
    }
    return changed;
}

int exclusiveBox(SheetKind kind, int box)
{
    switch (kind) {
    case SheetKind::General:
        // Inspection and function items: i.O. (odd) and n.i.O. (even) from 17 to 58.
        if (box >= 17 && box <= 58)
            return box % 2 ? box + 1 : box - 1;
        if (box == 76 || box == 77)
            return box == 76 ? 77 : 76;
        if (box == 78 || box == 79)
            return box == 78 ? 79 : 78;
        return 0;
    case SheetKind::Installation:
        if (box == 3 || box == 4)
            return box == 3 ? 4 : 3;
        return 0;
    default:
        return 0;
    }
}

void storeBoxState(StructureNode &item, SheetKind kind, int box, bool checked)
{
    // Only this box's flag is stored; the partner given by exclusiveBox is not touched.
    item.item.ProtData_DE.setCheckFlag(checkFlagIndex(kind, box), checked ? 1 : 0);
}

QString rememberedFieldName(SheetKind kind, int field)
{
    // The sheet-1 fields whose last value is remembered; apart from these, only Installation field
    // 5 has one.
    static const QList<int> sheet1{5, 7, 13, 14, 15, 16, 18, 19, 20, 22, 23};
    if ((kind == SheetKind::General && sheet1.contains(field)) || (kind == SheetKind::Installation && field == 5))
        return lastUsedFieldName(kind, field);
    return {};
}

QString rememberedBoxName(SheetKind kind, int box)
{
    const bool kept = (kind == SheetKind::General && box >= 7 && box <= 16)
        || (kind == SheetKind::Measurements && box >= 1 && box <= 2)
        || (kind == SheetKind::Installation && box >= 1 && box <= 4);
    return kept ? lastUsedBoxName(kind, box) : QString();
}

int allowedLineBreaks(SheetKind kind, int field)
{
    // Fields 4 and 5 take up to three lines, General 17 and 18 up to two, and every other field
    // one.
    if ((kind == SheetKind::General || kind == SheetKind::Installation) && (field == 4 || field == 5))
        return 2;
    if (kind == SheetKind::General && (field == 17 || field == 18))
        return 1;
    return 0;
}

bool acceptsText(SheetKind kind, int field, const QString &text)
{
    // Only '\n' counts: "a\nb\nc" has two breaks, so General field 4 takes it and field 17 refuses
    // it.
    return text.count(u'\n') <= allowedLineBreaks(kind, field);
}

QString circuitCell(const StructureNode &board, int continuation, int row, int column)
{
    // Continuation sheets continue one list: row 0 of continuation 1 is row kCircuitRowsPerSheet
    // of the board.
    const int index = continuation * kCircuitRowsPerSheet + row;
    const auto &rows = board.item.ProtData_DE.Rows;
    if (index < 0 || index >= rows.size() || column < 0 || column >= kSheet2Columns)
        return {};
    // Grid column 0 shows the number, and grid column c shows Columns[c - 1].
    if (column == 0)
        return circuitNumberShown(board, index);
    return rows[index].Columns[size_t(column - 1)];
}

bool storeCircuitCell(StructureNode &board, int continuation, int row, int column, const QString &text)
{
    const int index = continuation * kCircuitRowsPerSheet + row;
    auto &rows = board.item.ProtData_DE.Rows;
    if (index < 0 || index >= rows.size() || column < 0 || column >= kSheet2Columns)
        return false;
    if (column == 0)
        rows[index].NumberText = text;
    else
        rows[index].Columns[size_t(column - 1)] = text;
    return true;
}

QString circuitNumberShown(const StructureNode &board, int rowIndex)
{
    const auto &rows = board.item.ProtData_DE.Rows;
    if (rowIndex < 0 || rowIndex >= rows.size())
        return {};
    const QString &n = rows[rowIndex].NumberText;
    // Example: row index 4 with no typed number shows "5".
    return n.isEmpty() ? QString::number(rowIndex + 1) : n;
}

// The installation grid is kept column by column: first index the table column (room).
QString installationCell(const StructureNode &board, int row, int column)
{
    return board.item.ProtData_DE.deviceCell(column, row);
}

void storeInstallationCell(StructureNode &board, int row, int column, const QString &text)
{
    board.item.ProtData_DE.setDeviceCell(column, row, text);
}

// A one-cell selection takes a single copy anchored there. A larger selection must be at least the
// block's size and a whole multiple of it in at least one direction; the other direction then
// takes one copy. Example: a block 2 wide and 3 high into a selection 4 by 5 gives two copies
// across and one down, which is 12 cells; into 3 by 5 it is refused.
PastePlan planPaste(const CellBlock &block, const QRect &selection, int columns, int usableRows)
{
    PastePlan plan;
    if (block.isEmpty() || selection.isEmpty())
        return plan;
    const int bw = block.columnCount();
    const int bh = block.rowCount();
    int timesX = 1;
    int timesY = 1;
    const bool oneCell = selection.width() == 1 && selection.height() == 1;
    if (!oneCell) {
        const bool fitsX = selection.width() % bw == 0;
        const bool fitsY = selection.height() % bh == 0;
        // A selection smaller than the block, or one that holds no whole number of copies
        // either way, cannot take it.
        if (selection.width() < bw || selection.height() < bh || (!fitsX && !fitsY)) {
            plan.refused = true;
            return plan;
        }
        timesX = fitsX ? selection.width() / bw : 1;
        timesY = fitsY ? selection.height() / bh : 1;
    }
    int lastRow = -1;
    int lastColumn = -1;
    for (int ty = 0; ty < timesY; ++ty)
        for (int r = 0; r < bh; ++r) {
            const int row = selection.y() + ty * bh + r;
            // Cells that fall past the last usable row or column are clipped instead of refusing
            // the paste.
            if (row >= usableRows)
                continue;
            for (int tx = 0; tx < timesX; ++tx)
                for (int c = 0; c < bw; ++c) {
                    const int column = selection.x() + tx * bw + c;
                    if (column >= columns)
                        continue;
                    // A block row shorter than the block's width pastes empty text into the cells
                    // it lacks.
                    plan.cells.append({row, column, block.rows[r].value(c)});
                    lastRow = std::max(lastRow, row);
                    lastColumn = std::max(lastColumn, column);
                }
        }
    if (!plan.cells.isEmpty())
        plan.covered = QRect(QPoint(selection.x(), selection.y()), QPoint(lastColumn, lastRow));
    return plan;
}

void sortCircuitRows(const StructureTree &tree, StructureNode &board)
{
    auto &rows = board.item.ProtData_DE.Rows;
    for (TFuseRCD_PrVal_DE &r : rows) {
        const StructureNode *c = itemByShowIndex(tree, r.CircuitKey);
        // A row whose circuit is not found gets INT_MAX and sinks to the end; the stable sort
        // keeps the order of rows that compare equal.
        r.TreeOrder = c ? tree.positionOf(c) : INT_MAX;
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TFuseRCD_PrVal_DE &a, const TFuseRCD_PrVal_DE &b) { return a.TreeOrder < b.TreeOrder; });
}

void circuitsAdded(const StructureTree &tree, StructureNode &added, ResultDocument *doc)
{
    QList<StructureNode *> boards;
    for (StructureNode *c : added.subtreeInOrder()) {
        if (!isCircuitType(c->item.Type))
            continue;
        StructureNode *board = circuitBoard(c);
        // A circuit whose board has no report yet gets no row and no new ShowIndex.
        if (!board || !board->item.ProtData_DE.Created)
            continue;
        // One above the largest in the tree; the same value becomes the row's key, so each new
        // circuit in the loop gets its own key.
        c->item.ShowIndex = largestShowIndex(tree) + 1;
        TFuseRCD_PrVal_DE row;
        // Without a document, the row starts empty apart from the name and the key set below.
        if (doc)
            row = buildCircuitRow(*doc, *c);
        row.Columns[0] = c->item.Name;
        row.CircuitKey = c->item.ShowIndex;
        row.Flag1 = row.Flag2 = 0;
        board->item.ProtData_DE.Rows.append(row);
        c->item.ProtData_DE.Created = true;
        if (!boards.contains(board))
            boards.append(board);
    }
    // Each affected board is sorted once, after all of its rows are appended.
    for (StructureNode *b : boards)
        sortCircuitRows(tree, *b);
}

void boardAdded(ResultDocument &doc, const StructureTree &tree, StructureNode &board)
{
    StructureNode *object = objectOf(&board);
    // A board that arrives with its report (moved from elsewhere) keeps what was typed into it.
    if (board.item.Type != ItemType::Block || !object || !object->item.ProtData_DE.Created
        || board.item.ProtData_DE.Created)
        return;
    // The board and each of its circuits get fresh keys before the rows are built, so the rows
    // match these keys.
    board.item.ShowIndex = largestShowIndex(tree) + 1;
    board.item.ProtData_DE.Created = true;
    for (StructureNode *c : boardCircuits(&board))
        c->item.ShowIndex = largestShowIndex(tree) + 1;
    // Measurements field 4 holds the board's name; refreshReportNames keeps it in step after a
    // rename.
    board.item.ProtData_DE.setEditText(editTextIndex(SheetKind::Measurements, 4), board.item.Name);
    buildCircuitRows(doc, board);
}

void circuitsRemoved(StructureNode &removed)
{
    const std::vector<StructureNode *> below = removed.subtreeInOrder();
    for (StructureNode *c : below) {
        // A ShowIndex of 0 or less means the circuit never got a row key.
        if (!isCircuitType(c->item.Type) || c->item.ShowIndex <= 0)
            continue;
        StructureNode *board = circuitBoard(c);
        // A board inside the removed part keeps its rows (it goes, or moves, with them).
        if (!board || !board->item.ProtData_DE.Created || std::find(below.begin(), below.end(), board) != below.end())
            continue;
        auto &rows = board->item.ProtData_DE.Rows;
        // Every row with the circuit's key is removed.
        rows.removeIf([key = c->item.ShowIndex](const TFuseRCD_PrVal_DE &r) { return r.CircuitKey == key; });
    }
}

void refreshCircuitRow(ResultDocument &doc, StructureNode &circuit)
{
    StructureNode *board = circuitBoard(&circuit);
    if (!board || !board->item.ProtData_DE.Created)
        return;
    TFuseRCD_PrVal_DE *row = rowOf(*board, circuit.item.ShowIndex);
    if (!row)
        return;
    const TFuseRCD_PrVal_DE fresh = buildCircuitRow(doc, circuit);
    // Only these 1-based columns take the newly computed values; columns 2, 3, 4, 6 and 13 keep
    // what was typed.
    for (int c : {1, 5, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19})
        row->Columns[size_t(c - 1)] = fresh.Columns[size_t(c - 1)];
}

void refreshReportNames(StructureNode &object)
{
    for (StructureNode *board : object.subtreeInOrder()) {
        if (board->item.Type != ItemType::Block || !board->item.ProtData_DE.Created)
            continue;
        // Brings the board name in Measurements field 4 and each circuit's name in row column 1 in
        // step after a rename.
        board->item.ProtData_DE.setEditText(editTextIndex(SheetKind::Measurements, 4), board->item.Name);
        for (StructureNode *c : boardCircuits(board))
            if (TFuseRCD_PrVal_DE *row = rowOf(*board, c->item.ShowIndex))
                row->Columns[0] = c->item.Name;
    }
}

} // namespace dv
