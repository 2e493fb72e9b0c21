#pragma once
// Moving an item with everything below it by drag and drop: within one document (a move under
// another item or a reorder among its siblings) or into another document. Into another document
// the items take new IDs from the target's counter, take the target's attachment marks, and their
// attached files follow them into the target's folder under the new IDs; the source loses them.
// Whatever keeps other state in step with the items (the German report) hears of the move through
// hooks, before and after it.
#include "Attachments.h"
#include "core/structure/ItemHierarchy.h"
#include "core/structure/TreeSnapshot.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace dv {

struct Document;
class StructureNode;

// May source (of from) be dropped onto target (of to)? checkDrop's answer; and NotAllowed for a
// subtree with attached files going into a document that has no file yet (no folder for them).
DropCheck checkSubtreeMove(const Document &from, const StructureNode *source, const Document &to,
                           const StructureNode *target, DropMode mode);

struct SubtreeMoveHooks
{
    // Before anything changes: source and target still stand where they were.
    std::function<void(StructureNode &source, StructureNode &target)> beforeMove;
    // After the items moved (before their files do): moved is the item in the target document.
    std::function<void(StructureNode &moved)> afterMove;
};

struct SubtreeMove
{
    struct Item
    {
        qint32 oldId; // in the source document
        qint32 newId; // in the target document (the same within one document)
        bool operator==(const Item &) const = default;
    };

    // Accepted when the subtree moved; anything else left both documents as they were.
    DropCheck check = DropCheck::NotAllowed;
    StructureNode *node = nullptr; // the moved item, in the target tree
    TreePath sourcePath;           // where it stood in the source tree
    TreePath targetPath;           // where it stands now in the target tree
    QList<Item> items;             // every moved item, the moved one first, in tree order
    // Into another document: the moved items that had files, and whether their files moved
    // (files that failed are in attachmentErrors; the rest moved all the same).
    QList<AttachmentMove> attachments;
    bool filesMoved = false;
    QStringList attachmentErrors;
};

// Drops source onto target as dropSubtree does, when checkSubtreeMove accepts it; IDs, attachment
// marks and files follow as described above. Nothing changes (and no hook runs) otherwise.
SubtreeMove moveSubtree(Document &from, StructureNode *source, Document &to, StructureNode *target, DropMode mode,
                        const SubtreeMoveHooks &hooks = {});

} // namespace dv
