/*
 * Moves a subtree within one document or between two. The move is checked and then done by
 * dropSubtree, and each item's old ID is paired with its new one. Between documents, the arrived
 * items get the target's marks. When the source has an attachment folder, their files follow and
 * mark their items again.
 */
#include "SubtreeMove.h"

#include "Document.h"
#include "core/structure/TreeEditing.h"

namespace dv {
DropCheck checkSubtreeMove(const Document &from, const StructureNode *source, const Document &to,
                           const StructureNode *target, DropMode mode)
{
    const DropCheck check = checkDrop(source, target, mode);
    // Only NotAllowed returns here; any other result goes on to the attachment check.
    if (check == DropCheck::NotAllowed)
        return check;
    // Attached files can only follow into a document that has a folder for them.
    if (&from != &to && from.structure.hasAttachmentFolder && !to.hasFile && subtreeHasAttachments(from, source))
        return DropCheck::NotAllowed;
    return check;
}

SubtreeMove moveSubtree(Document &from, StructureNode *source, Document &to, StructureNode *target, DropMode mode,
                        const SubtreeMoveHooks &hooks)
{
    SubtreeMove out;
    // A null node, or a node outside its document's tree, gives the default result and changes
    // nothing.
    if (!source || !target || !from.structure.tree.contains(source) || !to.structure.tree.contains(target))
        return out;
    out.check = checkSubtreeMove(from, source, to, target, mode);
    if (out.check != DropCheck::Accepted)
        return out;
    const bool between = &from != &to;
    // The source path is taken before the drop, which moves the subtree.
    out.sourcePath = pathOf(source);
    // The IDs the items had in the source document, for their attachment files.
    QList<qint32> oldIds;
    source->walk([&oldIds](StructureNode &n) { oldIds << n.item.ID; });

    if (hooks.beforeMove)
        hooks.beforeMove(*source, *target);
    const DropOutcome dropped = dropSubtree(from.structure, source, to.structure, target, mode);
    out.check = dropped.check; // accepted: it asks what checkSubtreeMove asked
    out.node = dropped.node;
    if (out.check != DropCheck::Accepted || !out.node)
        return out;
    out.targetPath = pathOf(out.node);
    int i = 0;
    // Pairs by position: both walks visit the same subtree, so the i-th old ID belongs to the i-th
    // node. An index past the old list gives 0.
    out.node->walk([&](StructureNode &n) { out.items.append({oldIds.value(i++), n.item.ID}); });
    if (hooks.afterMove)
        hooks.afterMove(*out.node);
    // Within one document nothing more is done: no marks change and no files move.
    if (!between)
        return out;

    // Arrived items take this document's marks; the files that move mark their items again.
    const int mark = to.structure.hasAttachmentFolder ? kNoAttachmentsImage : -1;
    out.node->walk([mark](StructureNode &n) { n.stateImage = mark; });
    if (!from.structure.hasAttachmentFolder)
        return out;
    const QString folder = attachmentFolderFor(from.path);
    QList<StructureNode *> withFiles;
    i = 0;
    out.node->walk([&](StructureNode &n) {
        const SubtreeMove::Item &item = out.items.at(i++);
        if (!ListAttachments(folder, item.oldId).isEmpty()) {
            out.attachments.append({item.oldId, item.newId, n.item.Name});
            withFiles.append(&n);
        }
    });
    // moveAttachments is called only when some item has files. With no files, or a failed move,
    // filesMoved stays false and the marks set above remain.
    out.filesMoved = !out.attachments.isEmpty() && moveAttachments(from, to, out.attachments, &out.attachmentErrors);
    if (!out.filesMoved)
        return out;
    if (!to.structure.hasAttachmentFolder) {
        to.structure.hasAttachmentFolder = true;
        // The target gains a folder. All its nodes are first marked as having no attachments, and
        // then the loop below marks the nodes whose files arrived. In the other order the
        // whole-tree pass would clear those marks.
        to.structure.tree.walk([](StructureNode &n) { n.stateImage = kNoAttachmentsImage; });
    }
    for (StructureNode *n : std::as_const(withFiles))
        n->stateImage = kHasAttachmentsImage;
    return out;
}

} // namespace dv
