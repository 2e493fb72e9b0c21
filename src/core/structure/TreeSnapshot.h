#pragma once
// What undoing a structure edit needs from the tree: a stable way to name a node (its rows from
// the root down, valid as long as the tree is in the same state) and a detached copy of a subtree
// that can be put back where it was, records, marks and identifiers unchanged.
#include "StructureTree.h"

#include <QList>
#include <memory>

namespace dv {

// Rows from the root down; empty names the root.
using TreePath = QList<int>;

TreePath pathOf(const StructureNode *node);
// nullptr when the tree has no node there.
StructureNode *nodeAt(const StructureTree &tree, const TreePath &path);

// Moves node under newParent so that it ends at finalRow among the new siblings (the tree's own
// moveSubtree counts the row before the node leaves its place).
bool moveToRow(StructureTree &tree, StructureNode *node, StructureNode *newParent, int finalRow);

// A copy of a subtree kept outside any document.
class SubtreeSnapshot
{
public:
    explicit SubtreeSnapshot(const StructureNode &node);
    const StructureNode &top() const;
    // A copy of the kept subtree as child row of parent; returns the new node.
    StructureNode *restoreInto(StructureTree &tree, StructureNode *parent, int row) const;
    // Replaces the whole tree with the kept one (a snapshot of a root).
    void replaceTree(StructureTree &tree) const;

private:
    std::unique_ptr<StructureTree> m_holder; // a bare root holding the copy as its only child
};

} // namespace dv
