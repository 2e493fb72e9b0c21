/*
 * Lays out where each sheet kind keeps its fields and boxes in an item's report data, finds
 * boards, circuits and Objects in the tree, and builds the sheet list. buildSheetList walks the
 * Object's subtree in tree order. An Object gets a General sheet; a board gets one Measurements
 * sheet per 22 circuits (at least one) followed by its Installation sheet. With create set, the
 * items are renumbered first, so sheets and circuit rows refer to fresh show indexes.
 */
#include "ProReportSheets.h"

#include "core/structure/ItemType.h"

#include <algorithm>

namespace dv {
namespace {
struct SheetSlots
{
    int fields;
    int firstEdit; // edit text of field 1
    int boxes;
    int firstFlag; // check flag of box 1
    int pageField;
};
// Sheet 1: texts 1-29, flags 1-84; sheet 2: texts 30-34, flags 78-79; sheet 3: texts 35-94,
// flags 80-87; sheet 4: texts 95-98. Flags 78-87 overlap sheet 1's, but sheet 1 belongs to the
// Object and sheets 2 and 3 to boards, so one item never uses both.
constexpr SheetSlots kSlots[] = {
    {29, 1, 84, 1, 29},
    {5, 30, 2, 78, 5},
    {60, 35, 8, 80, 60},
    {4, 95, 0, 0, 0},
};
// The SheetKind value indexes kSlots, so the enum order must match the rows above.
const SheetSlots &slotsOf(SheetKind k) { return kSlots[int(k)]; }
} // namespace

int fieldCount(SheetKind kind) { return slotsOf(kind).fields; }
int boxCount(SheetKind kind) { return slotsOf(kind).boxes; }

// Example: Installation field 9 is edit text 35 + 9 - 1 = 43; field 61 or field 0 gives 0.
int editTextIndex(SheetKind kind, int field)
{
    const SheetSlots &s = slotsOf(kind);
    return field >= 1 && field <= s.fields ? s.firstEdit + field - 1 : 0;
}

// Example: Measurements box 2 is flag 78 + 2 - 1 = 79; Extra has no boxes, so it always gives 0.
int checkFlagIndex(SheetKind kind, int box)
{
    const SheetSlots &s = slotsOf(kind);
    return box >= 1 && box <= s.boxes ? s.firstFlag + box - 1 : 0;
}

int pageField(SheetKind kind) { return slotsOf(kind).pageField; }

bool isCircuitType(int type)
{
    return type == ItemType::Fuse || type == ItemType::RCD || type == ItemType::Connection;
}

// The search starts at the parent, so a Block passed in yields the Block above it; the nearest
// Block wins, so a circuit under a nested Block belongs to the inner one.
StructureNode *circuitBoard(const StructureNode *circuit)
{
    for (StructureNode *p = circuit ? circuit->parent() : nullptr; p; p = p->parent())
        if (p->item.Type == ItemType::Block)
            return p;
    return nullptr;
}

namespace {
template <typename F>
void walkBelow(StructureNode *start, F &&visit)
{
    start->walk([&visit](StructureNode &n) { visit(&n); });
}
} // namespace

QList<StructureNode *> boardCircuits(const StructureNode *board)
{
    QList<StructureNode *> out;
    if (!board)
        return out;
    // The visitor only reads. The circuitBoard check leaves out circuits of nested Blocks, while
    // circuits below circuits (a Fuse under an RCD) are kept.
    walkBelow(const_cast<StructureNode *>(board), [&](StructureNode *n) {
        if (n != board && isCircuitType(n->item.Type) && circuitBoard(n) == board)
            out.append(n);
    });
    return out;
}

StructureNode *objectOf(const StructureNode *item)
{
    for (const StructureNode *p = item; p; p = p->parent())
        if (p->item.Type == ItemType::Object)
            return const_cast<StructureNode *>(p);
    return nullptr;
}

StructureNode *findReportObject(const StructureTree &tree, StructureNode *selected)
{
    // Also rejects a node that belongs to another tree.
    if (!selected || !tree.contains(selected))
        return nullptr;
    if (selected->item.Type == ItemType::Object)
        return selected;
    if (selected->isRoot()) {
        StructureNode *first = selected->childCount() ? selected->child(0) : nullptr;
        return first && first->item.Type == ItemType::Object ? first : nullptr;
    }
    return objectOf(selected);
}

// Returns the first match in walk order; 0 and below mean unnumbered and find nothing.
StructureNode *itemByShowIndex(const StructureTree &tree, int showIndex)
{
    StructureNode *found = nullptr;
    if (showIndex <= 0)
        return nullptr;
    tree.walk([&](StructureNode &n) {
        if (!found && n.item.ShowIndex == showIndex)
            found = &n;
    });
    return found;
}

int largestShowIndex(const StructureTree &tree)
{
    int largest = 0;
    tree.walk([&](StructureNode &n) { largest = std::max(largest, int(n.item.ShowIndex)); });
    return largest;
}

void numberUnindexedItems(const StructureTree &tree)
{
    // New numbers continue after the largest kept one; the root is never numbered.
    int next = largestShowIndex(tree);
    tree.walk([&](StructureNode &n) {
        if (!n.isRoot() && n.item.ShowIndex == 0)
            n.item.ShowIndex = ++next;
    });
}

QList<TPageData_DE> buildSheetList(const StructureTree &tree, StructureNode *object, bool create)
{
    QList<TPageData_DE> sheets;
    if (!object)
        return sheets;
    int next = 0;
    // Zeroing the subtree first makes largestShowIndex return the largest index outside it.
    // Example: indexes elsewhere up to 40 give the Object 41 and its first board 42.
    if (create) {
        walkBelow(object, [](StructureNode *n) { n->item.ShowIndex = 0; });
        next = largestShowIndex(tree);
    }
    auto number = [&](StructureNode *n) {
        if (create)
            n->item.ShowIndex = ++next;
    };
    auto addSheet = [&](SheetKind kind, const StructureNode *n, int continuation) {
        TPageData_DE s;
        s.kind = kind;
        // Positions are 1-based in list order.
        s.position = int(sheets.size()) + 1;
        s.showIndex = n->item.ShowIndex;
        s.continuation = continuation;
        sheets.append(s);
    };
    // These items get a number but no sheet.
    static const QList<int> numberedOnly{ItemType::LightningRod, ItemType::MPE, ItemType::Electrode,
                                         ItemType::ConnectionEl, ItemType::ConnectionMPE, ItemType::Earthing,
                                         ItemType::Floor, ItemType::Room, ItemType::Table, ItemType::Undefined};
    walkBelow(object, [&](StructureNode *n) {
        const int type = n->item.Type;
        if (type == ItemType::Object) {
            number(n);
            addSheet(SheetKind::General, n, 0);
        } else if (type == ItemType::Block) {
            number(n);
            addSheet(SheetKind::Measurements, n, 0);
            // A board's circuits are numbered right after the board, so they get consecutive
            // numbers even when other items stand between them in the tree.
            const QList<StructureNode *> circuits = boardCircuits(n);
            for (StructureNode *c : circuits)
                number(c);
            // One sheet per 22 circuits minus the one already added: 0 or 22 circuits give no
            // extra sheet, 23 give one (continuation 1), 45 give two.
            const int extra = (int(circuits.size()) + kCircuitRowsPerSheet - 1) / kCircuitRowsPerSheet - 1;
            for (int k = 1; k <= extra; ++k)
                addSheet(SheetKind::Measurements, n, k);
            addSheet(SheetKind::Installation, n, 0);
        } else if (numberedOnly.contains(type)) {
            number(n);
        }
    });
    // Items of other types, inside or outside the Object, get numbers after all others; without
    // create no number changes.
    if (create)
        numberUnindexedItems(tree);
    return sheets;
}

QString defaultPageText(const TPageData_DE &sheet, int sheetCount)
{
    // Example: the third of seven sheets gives "3/7".
    return QString::number(sheet.position) + u'/' + QString::number(sheetCount);
}

} // namespace dv
