/*
 * Names nodes by their row path from the root, and keeps detached copies of subtrees so that an
 * undo can put them back. A SubtreeSnapshot owns a private tree whose bare root holds the copy as
 * child 0. restoreInto copies it under a parent and moves it to the asked row, and replaceTree
 * rebuilds a whole tree from a snapshot of a root.
 */
#include "TreeSnapshot.h"

namespace dv {

TreePath pathOf(const StructureNode *node)
{
    TreePath path;
    // The root adds no row, so the root's path is empty, and so is a null node's.
    for (const StructureNode *n = node; n && !n->isRoot(); n = n->parent())
        path.prepend(n->row());
    return path;
}

StructureNode *nodeAt(const StructureTree &tree, const TreePath &path)
{
    StructureNode *n = tree.root();
    for (int row : path) {
        if (!n || row < 0 || row >= n->childCount())
            return nullptr;
        n = n->child(row);
    }
    return n;
}

bool moveToRow(StructureTree &tree, StructureNode *node, StructureNode *newParent, int finalRow)
{
    if (!node || !newParent)
        return false;
    // Example: under the same parent, with the node at row 1 and finalRow 3, the tree gets 4.
    const int row = node->parent() == newParent && node->row() < finalRow ? finalRow + 1 : finalRow;
    return tree.moveSubtree(node, newParent, row);
}

SubtreeSnapshot::SubtreeSnapshot(const StructureNode &node) : m_holder(std::make_unique<StructureTree>())
{
    m_holder->createRoot(TStructItemData{});
    m_holder->copySubtree(&node, m_holder->root(), true);
}

const StructureNode &SubtreeSnapshot::top() const { return *m_holder->root()->child(0); }

StructureNode *SubtreeSnapshot::restoreInto(StructureTree &tree, StructureNode *parent, int row) const
{
    StructureNode *copy = tree.copySubtree(&top(), parent, true);
    if (copy && copy->row() != row)
        moveToRow(tree, copy, parent, row);
    return copy;
}

void SubtreeSnapshot::replaceTree(StructureTree &tree) const
{
    const StructureNode &kept = top();
    StructureNode *root = tree.createRoot(kept.item);
    root->expanded = kept.expanded;
    root->stateImage = kept.stateImage;
    for (int i = 0; i < kept.childCount(); ++i)
        tree.copySubtree(kept.child(i), root, true);
}

} // namespace dv
