/*
 * Edits a document's structure tree without any window. It deletes a subtree, putting back a root
 * when the root itself goes, changes one item's type, gives undefined items a type from their
 * level, and renumbers ShowIndex in walk order. dropSubtree asks checkDrop first and returns
 * before touching either tree when the drop is refused; after an accepted drop it renumbers
 * ShowIndex.
 */
#include "TreeEditing.h"

#include "ItemType.h"

namespace dv {

StructureNode *DeleteStructureItem(StructureDocument &doc, StructureNode *item, const QString &rootCaption)
{
    // A null item means the whole tree from its root; an empty tree then gives nullptr.
    if (!item)
        item = doc.tree.root();
    if (!item)
        return nullptr;
    // The parent and the root flag are read before removeSubtree, because the item no longer sits
    // in the tree afterwards.
    StructureNode *parent = item->parent();
    const bool wasRoot = item->isRoot();
    doc.tree.removeSubtree(item);
    if (wasRoot) {
        // The tree is empty now; an add on an empty tree makes just its root.
        AddStructureItem(doc, ItemType::Object, nullptr, ItemTemplateSource{}, rootCaption);
        return doc.tree.root();
    }
    return parent;
}

bool changeItemType(StructureNode *item, int newType)
{
    if (!CanChangeType(item, newType))
        return false;
    item->item.Type = newType;
    return true;
}

int RedefineUndefinedItems(StructureDocument &doc)
{
    int changed = 0;
    doc.tree.walk([&changed](StructureNode &n) {
        if (n.item.Type != ItemType::Undefined)
            return;
        // Only Undefined items are looked at; one whose level still yields Undefined is left alone
        // and not counted.
        const int t = redefinedTypeForLevel(n.level());
        if (t != n.item.Type) {
            n.item.Type = t;
            ++changed;
        }
    });
    return changed;
}

void renumberShowIndex(StructureTree &tree)
{
    int position = 0;
    tree.walk([&position](StructureNode &n) { n.item.ShowIndex = position++; });
}

DropOutcome dropSubtree(StructureDocument &sourceDoc, StructureNode *source, StructureDocument &targetDoc,
                        StructureNode *target, DropMode mode)
{
    DropOutcome out;
    out.check = checkDrop(source, target, mode);
    if (out.check != DropCheck::Accepted)
        return out;
    if (mode == DropMode::Reorder) {
        StructureNode *parent = source->parent();
        const int from = source->row();
        // Example: the source is at row 1 and the target at row 3 under the same parent, so the
        // tree gets 4 and the source ends at row 3; moving up to row 0 passes 0 unchanged.
        const int to = target->row();
        // The tree counts the destination before the source leaves its place.
        sourceDoc.tree.moveSubtree(source, parent, to > from ? to + 1 : to);
        out.node = source;
    } else if (&sourceDoc == &targetDoc) {
        sourceDoc.tree.moveSubtree(source, target, -1);
        out.node = source;
    } else {
        // Across documents the subtree is copied, and each copy takes the next ID from the
        // target's LastItemId. The source subtree is then removed and the source tree's ShowIndex
        // renumbered.
        out.node = targetDoc.tree.copySubtree(source, target, true, [&targetDoc](const StructureNode &, StructureNode &copy) {
            copy.item.ID = ++targetDoc.LastItemId;
        });
        sourceDoc.tree.removeSubtree(source);
        renumberShowIndex(sourceDoc.tree);
    }
    renumberShowIndex(targetDoc.tree);
    return out;
}

} // namespace dv
