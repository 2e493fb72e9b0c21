/*
 * Decides where items may stand in the structure tree from one table of allowed parents per child
 * type, each held as a 64-bit mask with one bit per parent code. canPlaceUnder reads that table.
 * The add controls, type changes and drop checks all go through it, each adding its own tree
 * rules: the lock state, the fit of parent and children, or the tree identity, siblings and depth
 * limit of a drop.
 */
#include "ItemHierarchy.h"

#include "ItemType.h"
#include "StructureTree.h"

#include <initializer_list>

namespace dv {
namespace {

using namespace ItemType;

// A code must lie in 0..63 to fit the mask; canPlaceUnder checks the parent code before it shifts.
constexpr quint64 bit(int code) { return quint64(1) << code; }
constexpr quint64 set(std::initializer_list<int> codes)
{
    quint64 m = 0;
    for (int c : codes)
        m |= bit(c);
    return m;
}
constexpr quint64 range(int from, int to)
{
    quint64 m = 0;
    for (int c = from; c <= to; ++c)
        m |= bit(c);
    return m;
}

struct Placement
{
    int child;
    quint64 parents;
};

// The allowed parents of every type that may stand anywhere but where it was loaded.
// Adding, changing a type and dropping all read this table, so a type that can be added under
// an item can also be moved there and keeps its place when a neighbour changes its type.
constexpr quint64 kAnyBuilt = range(Object, String) | bit(Undefined) | range(Object_AN, Cont_E_AN);
// A child type with no entry here, such as Root or the instrument-level types, fits under nothing;
// only the first entry for a child is ever read.
constexpr Placement kPlacements[] = {
    {Object, set({Root})},
    {Block, set({Object, Block, Fuse, RCD})},
    {LightningRod, set({Object})},
    {MPE, set({Object})},
    {Fuse, set({Block, Fuse, RCD})},
    {RCD, set({Block, Fuse, RCD})},
    {Electrode, set({LightningRod})},
    {ConnectionEl, set({LightningRod})},
    {ConnectionMPE, set({MPE})},
    {Earthing, set({MPE})},
    {Floor, set({Object})},
    {Room, set({Block, Floor})},
    {Table, set({Block, Floor, Room})},
    {Connection, set({Fuse, Circuit_AN})},
    {Inverter, set({Object, Object_AN})},
    {Panel, set({Inverter, String})},
    {String, set({Inverter})},
    {Undefined, range(Object, RCD) | set({Floor, Room, Inverter, Undefined}) | range(Object_AN, Cont_E_AN)},
    {Measurement, kAnyBuilt},
    {MeasurementCurve, kAnyBuilt},
    {Object_AN, set({Root})},
    {DistributionBoard, set({Object_AN})},
    {SubDistributionBoard, set({DistributionBoard, SubDistributionBoard, Circuit_AN})},
    {Circuit_AN, set({DistributionBoard, SubDistributionBoard, Circuit_AN})},
    {Cont_C_AN, set({DistributionBoard})},
    {Cont_M_AN, set({DistributionBoard})},
    {Cont_W_AN, set({DistributionBoard})},
    {Cont_O_AN, set({DistributionBoard})},
    {Cont_L_AN, set({DistributionBoard})},
    {Cont_G_AN, set({DistributionBoard})},
    {Cont_S_AN, set({DistributionBoard})},
    {Cont_I_AN, set({DistributionBoard})},
    {Cont_E_AN, set({DistributionBoard})},
};

bool isRootNode(const StructureNode *node) { return node && !node->parent(); }

const StructureNode *treeRootOf(const StructureNode *node)
{
    while (node && node->parent())
        node = node->parent();
    return node;
}

bool isSameOrBelow(const StructureNode *node, const StructureNode *ancestor)
{
    for (; node; node = node->parent())
        if (node == ancestor)
            return true;
    return false;
}

} // namespace

bool canPlaceUnder(int childType, int parentType)
{
    // Example: Fuse (5) under Block (2) finds Fuse's mask {2, 5, 6}; bit 2 is set, so the result
    // is true.
    if (parentType < 0 || parentType > 63)
        return false;
    for (const Placement &p : kPlacements)
        if (p.child == childType)
            return p.parents & bit(parentType);
    return false;
}

AddItemControls UpdateAddItemControls(const StructureNode *selected)
{
    AddItemControls out;
    if (!selected)
        return out;
    const int type = selected->item.Type;
    const ItemTypeInfo *info = itemTypeInfo(type);
    // An unknown code counts as unlocked; a locked item allows neither adding nor deleting, and
    // the root is never deletable.
    const bool locked = info && info->locked;
    out.deleteEnabled = !isRootNode(selected) && !locked;
    if (locked)
        return out;
    // For a selected Block (2) this gives 2, 5, 6, 12, 13: Block, Fuse, RCD, Room and Table.
    for (int candidate : allItemTypes())
        if (isUserAddableType(candidate) && canPlaceUnder(candidate, type))
            out.enabledAddTypes.append(candidate);
    return out;
}

bool CanChangeType(const StructureNode *item, int newType)
{
    if (!item || isRootNode(item))
        return false;
    const int type = item->item.Type;
    if (newType == type || isMeasurementType(type) || !isTypeChangeTarget(newType))
        return false;
    const int parentType = item->parent()->item.Type;
    if (parentType == Undefined || !canPlaceUnder(newType, parentType))
        return false;
    // A Fuse with a Connection child cannot become an RCD, since Connection allows only Fuse and
    // Circuit_AN parents.
    for (int i = 0; i < item->childCount(); ++i)
        if (!canPlaceUnder(item->child(i)->item.Type, newType))
            return false;
    return true;
}

int redefinedTypeForLevel(int level)
{
    // Index 0 is never read; it keeps the index equal to the level.
    static constexpr int kByLevel[] = {Undefined, Object, Block, Fuse, Connection};
    return level >= 1 && level <= 4 ? kByLevel[level] : Undefined;
}

DropCheck checkDrop(const StructureNode *source, const StructureNode *target, DropMode mode)
{
    if (!source || !target || isRootNode(source))
        return DropCheck::NotAllowed;
    // Nodes from two trees cannot be ancestors of each other, so the parent and subtree checks
    // apply within one tree only.
    const bool sameTree = treeRootOf(source) == treeRootOf(target);
    if (sameTree && (target == source->parent() || isSameOrBelow(target, source)))
        return DropCheck::NotAllowed;
    if (mode == DropMode::Reorder)
        return sameTree && target->parent() == source->parent() ? DropCheck::Accepted : DropCheck::NotAllowed;
    if (!canPlaceUnder(source->item.Type, target->item.Type))
        return DropCheck::NotAllowed;
    const int targetLevel = target->level();
    const int depthBelow = source->subtreeDepth();
    // The source lands one level below the target, so depthBelow may be at most 9 - targetLevel: a
    // target at level 7 accepts 2 and gives TooDeep at 3.
    if (targetLevel >= kMaxItemLevel || depthBelow > kMaxItemLevel - 1 - targetLevel)
        return DropCheck::TooDeep;
    return DropCheck::Accepted;
}

} // namespace dv
