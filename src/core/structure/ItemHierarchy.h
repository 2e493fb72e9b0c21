#pragma once
// Which item type may stand under which. One relation serves adding (which add commands a
// selected item enables), changing a type (parent and children must fit the new type) and
// moving a subtree by drag and drop (the target must be an allowed parent).
#include <QList>

namespace dv {

class StructureNode;

// The root is level 0; no item stands deeper than this.
inline constexpr int kMaxItemLevel = 10;

// May an item of childType stand directly under an item of parentType?
bool canPlaceUnder(int childType, int parentType);

// What the add and delete commands allow for the selected item (nullptr: nothing selected).
struct AddItemControls
{
    QList<int> enabledAddTypes;          // types whose add command is enabled, ascending
    bool deleteEnabled = false;
    bool addAllMainProtCondEnabled = false; // always off in this edition
    bool isEnabled(int type) const { return enabledAddTypes.contains(type); }
};
AddItemControls UpdateAddItemControls(const StructureNode *selected);

// May the item be given type newType? Not for the root or a measurement item, not under an
// undefined item; the parent must be allowed for newType and every child allowed under it.
bool CanChangeType(const StructureNode *item, int newType);

// Undefined items (22) turned into the type their level implies: 1 Object, 2 Block, 3 Fuse,
// 4 Connection; other levels keep 22.
int redefinedTypeForLevel(int level);

enum class DropMode { Move, Reorder };
enum class DropCheck {
    Accepted,
    NotAllowed, // against the type rules or onto its own parent or subtree: no drop possible
    TooDeep,    // the subtree would end below the deepest level ("msgMaxLevel_35")
};
// Would dropping source onto target be accepted? Both trees may differ (drop into another
// document); reorder mode works only within one tree among siblings.
DropCheck checkDrop(const StructureNode *source, const StructureNode *target, DropMode mode);

} // namespace dv
