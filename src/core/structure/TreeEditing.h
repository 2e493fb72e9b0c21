#pragma once
// The editing operations on a document's tree that do not depend on a window: deleting, changing
// a type, redefining undefined items, and dropping a subtree (move or reorder, within a document
// or into another one). Each either does all of its work or leaves the trees exactly as they were.
#include "ItemHierarchy.h"
#include "StructureDocument.h"

namespace dv {

// Deletes the item with everything below it. Deleting the root (the only top-level node)
// leaves a fresh root, as an empty tree would get from the next add. Returns the node to
// select afterwards (the parent, or the new root).
StructureNode *DeleteStructureItem(StructureDocument &doc, StructureNode *item, const QString &rootCaption);

// Sets the type when CanChangeType allows it; names and settings stay.
bool changeItemType(StructureNode *item, int newType);

// Undefined items (22) take the type their level implies. Returns how many changed.
int RedefineUndefinedItems(StructureDocument &doc);

// Every item's ShowIndex becomes its position in tree order (root 0).
void renumberShowIndex(StructureTree &tree);

struct DropOutcome
{
    DropCheck check = DropCheck::NotAllowed;
    StructureNode *node = nullptr; // the moved item in the target tree
};

// Drops source onto target. Reorder: the source takes the target's place among its siblings.
// Move: the subtree becomes the target's last child; into another document the copied items
// get new IDs from the target document's counter and the source document loses them; within a
// document IDs are kept. The target tree's ShowIndex values are renumbered after every drop.
DropOutcome dropSubtree(StructureDocument &sourceDoc, StructureNode *source, StructureDocument &targetDoc,
                        StructureNode *target, DropMode mode);

} // namespace dv
