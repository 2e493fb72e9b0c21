#pragma once
// The tree of one document's items. The root is always the one top node (type 0); each node
// owns its record and its children in order. No Qt model classes here: the window's item model
// is an adapter over this tree and follows its changes through a StructureTreeListener.
#include "StructItemData.h"

#include <functional>
#include <memory>
#include <vector>

namespace dv {

class StructureTree;

class StructureNode
{
public:
    StructureNode() = default;
    StructureNode(const StructureNode &) = delete;
    StructureNode &operator=(const StructureNode &) = delete;
    ~StructureNode(); // takes deep trees apart without deep recursion

    TStructItemData item;
    bool expanded = false;
    qint16 stateImage = -1; // attachment mark (76 has attachments, 77 none), -1 none

    StructureNode *parent() const { return m_parent; }
    int childCount() const { return int(m_children.size()); }
    StructureNode *child(int row) const;
    StructureNode *lastChild() const { return m_children.empty() ? nullptr : m_children.back().get(); }
    int row() const { return m_row; } // position among the siblings, 0 for the root
    int level() const; // root 0
    StructureNode *previousSibling() const;
    // How many levels the deepest descendant lies below this node (0 without children).
    int subtreeDepth() const;
    bool isRoot() const { return !m_parent; }

    // Depth first from this node: the node, then each child's subtree in row order. Not
    // recursive, so a damaged file's very deep chain cannot exhaust the stack.
    void walk(const std::function<void(StructureNode &)> &visit) const;
    // The same order as a list.
    std::vector<StructureNode *> subtreeInOrder() const;
    // Does the node or anything below it pass the test? Stops at the first that does.
    bool anyInSubtree(const std::function<bool(const StructureNode &)> &test) const;

private:
    friend class StructureTree;
    // Gives the children from the given row on their positions again after an insert or removal.
    void renumberChildren(size_t from);

    // Kept current by every change of the sibling list, so that finding a node's row (the
    // writer's previous siblings, the view model's parents) does not search its siblings.
    // (Declared first: it shares eight bytes with the two fields above; a document has a node
    // per item.)
    int m_row = 0;
    StructureNode *m_parent = nullptr;
    std::vector<std::unique_ptr<StructureNode>> m_children;
};

// Told before and after every change, so a view model can bracket it.
class StructureTreeListener
{
public:
    virtual ~StructureTreeListener() = default;
    virtual void aboutToInsert(StructureNode *parent, int row) = 0; // parent nullptr: the root
    virtual void inserted(StructureNode *node) = 0;
    virtual void aboutToRemove(StructureNode *node) = 0;
    virtual void removed() = 0;
    virtual void aboutToMove(StructureNode *node, StructureNode *newParent, int newRow) = 0;
    virtual void moved(StructureNode *node) = 0;
    virtual void aboutToReset() {}
    virtual void reset() {}
};

class StructureTree
{
public:
    StructureTree() = default;
    StructureTree(const StructureTree &) = delete;
    StructureTree &operator=(const StructureTree &) = delete;

    bool isEmpty() const { return !m_root; }
    StructureNode *root() const { return m_root.get(); }
    // Replaces whatever was there with a single root carrying the record.
    StructureNode *createRoot(const TStructItemData &item);
    void clear();

    // Inserts a node at row (-1 or past the end: last child). nullptr when parent is nullptr.
    StructureNode *addChild(StructureNode *parent, const TStructItemData &item, int row = -1);
    StructureNode *addChild(StructureNode *parent, TStructItemData &&item, int row = -1);
    // Appends a node made outside the tree (e.g. by the reader, which builds each record in its
    // node so that no record is copied) as the last child of parent. Returns it.
    StructureNode *adoptChild(StructureNode *parent, std::unique_ptr<StructureNode> node);
    // Deletes the node with everything below it; deleting the root empties the tree.
    void removeSubtree(StructureNode *node);
    // Moves the node with its subtree under newParent at row (-1: last), keeping the records.
    // Refused (false) for the root, or a new parent inside the moved subtree.
    bool moveSubtree(StructureNode *node, StructureNode *newParent, int row = -1);
    // Copies source with all below it (records copied, measurement items only when asked) as
    // the last child of newParent, which may belong to another tree. Returns the new node; the
    // visitor sees each (source, copy) pair in tree order, e.g. to give new IDs.
    StructureNode *copySubtree(const StructureNode *source, StructureNode *newParent, bool withMeasurements,
                               const std::function<void(const StructureNode &, StructureNode &)> &visit = {});

    // The root's subtree walk (StructureNode::walk); nothing when the tree is empty.
    void walk(const std::function<void(StructureNode &)> &visit) const;
    std::vector<StructureNode *> nodesInTreeOrder() const;
    int count() const;
    // Position in tree order (root 0), -1 when not in this tree.
    int positionOf(const StructureNode *node) const;
    StructureNode *findById(qint32 id) const;
    bool contains(const StructureNode *node) const;

    void setListener(StructureTreeListener *listener) { m_listener = listener; }

private:
    std::unique_ptr<StructureNode> m_root;
    StructureTreeListener *m_listener = nullptr;
};

} // namespace dv
