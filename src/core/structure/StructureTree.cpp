/*
 * Implements the nodes' queries and the tree's edits. Each edit of a sibling list calls the
 * listener before and after the change, then renumbers the stored rows from the changed position
 * on, so row() stays a plain field read. Every traversal uses an explicit stack and pushes
 * children in reverse, so they pop in row order. This gives walk, subtreeInOrder, positionOf and
 * copySubtree the same depth-first order. Each node owns its children through unique_ptr, so
 * erasing a child from its parent's list destroys its whole subtree.
 */
#include "StructureTree.h"

#include "ItemType.h"

#include <algorithm>

namespace dv {

StructureNode *StructureNode::child(int row) const
{
    // An out-of-range row, -1 included, yields nullptr instead of indexing the vector.
    return row >= 0 && row < childCount() ? m_children[size_t(row)].get() : nullptr;
}

void StructureNode::renumberChildren(size_t from)
{
    for (size_t i = from; i < m_children.size(); ++i)
        m_children[i]->m_row = int(i);
}

int StructureNode::level() const
{
    int level = 0;
    // Counts ancestors by climbing the parent links, so a child of the root is at level 1.
    for (const StructureNode *n = m_parent; n; n = n->m_parent)
        ++level;
    return level;
}

StructureNode *StructureNode::previousSibling() const
{
    const int r = row();
    // The root, which has no parent, and a first child have no previous sibling.
    return m_parent && r > 0 ? m_parent->child(r - 1) : nullptr;
}

StructureNode::~StructureNode()
{
    // Move every descendant into one flat list before it dies, so that no destructor recurses.
    std::vector<std::unique_ptr<StructureNode>> pending = std::move(m_children);
    // Each popped node hands its children to the list before it is destroyed at the end of the
    // pass. It therefore dies childless and no destructor recurses; the list grows with the tree's
    // width instead of its depth.
    while (!pending.empty()) {
        std::unique_ptr<StructureNode> n = std::move(pending.back());
        pending.pop_back();
        for (auto &c : n->m_children)
            pending.push_back(std::move(c));
        n->m_children.clear();
    }
}

int StructureNode::subtreeDepth() const
{
    int deepest = 0;
    std::vector<std::pair<const StructureNode *, int>> stack{{this, 0}};
    while (!stack.empty()) {
        // Each stack entry carries its depth below this node, so a chain of a child and a
        // grandchild gives 2.
        const auto [n, depth] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, depth);
        for (const auto &c : n->m_children)
            stack.emplace_back(c.get(), depth + 1);
    }
    return deepest;
}

void StructureNode::walk(const std::function<void(StructureNode &)> &visit) const
{
    // The walk is const but hands out mutable nodes, which count, positionOf and findById receive
    // through the tree's walk.
    std::vector<StructureNode *> stack{const_cast<StructureNode *>(this)};
    while (!stack.empty()) {
        StructureNode *n = stack.back();
        stack.pop_back();
        visit(*n);
        // Children A, B, C go on the stack as C, B, A, so A is visited next and its whole subtree
        // comes before B.
        for (auto it = n->m_children.rbegin(); it != n->m_children.rend(); ++it)
            stack.push_back(it->get());
    }
}

std::vector<StructureNode *> StructureNode::subtreeInOrder() const
{
    std::vector<StructureNode *> out;
    walk([&out](StructureNode &n) { out.push_back(&n); });
    return out;
}

bool StructureNode::anyInSubtree(const std::function<bool(const StructureNode &)> &test) const
{
    std::vector<const StructureNode *> stack{this};
    while (!stack.empty()) {
        const StructureNode *n = stack.back();
        stack.pop_back();
        if (test(*n))
            return true;
        for (auto it = n->m_children.rbegin(); it != n->m_children.rend(); ++it)
            stack.push_back(it->get());
    }
    return false;
}

StructureNode *StructureTree::createRoot(const TStructItemData &item)
{
    if (m_listener)
        m_listener->aboutToReset();
    // The old root, if any, is destroyed by this assignment, between aboutToReset and reset.
    m_root = std::make_unique<StructureNode>();
    m_root->item = item;
    if (m_listener)
        m_listener->reset();
    return m_root.get();
}

void StructureTree::clear()
{
    if (m_listener)
        m_listener->aboutToReset();
    m_root.reset();
    if (m_listener)
        m_listener->reset();
}

StructureNode *StructureTree::addChild(StructureNode *parent, const TStructItemData &item, int row)
{
    // Copies the record once and then takes the moving overload, so both overloads share one
    // insertion path.
    return addChild(parent, TStructItemData(item), row);
}

StructureNode *StructureTree::addChild(StructureNode *parent, TStructItemData &&item, int row)
{
    if (!parent)
        return nullptr;
    // Out-of-range rows mean append: with three children, both -1 and 7 insert at row 3.
    if (row < 0 || row > parent->childCount())
        row = parent->childCount();
    if (m_listener)
        m_listener->aboutToInsert(parent, row);
    auto node = std::make_unique<StructureNode>();
    node->item = std::move(item);
    node->m_parent = parent;
    StructureNode *raw = node.get();
    parent->m_children.insert(parent->m_children.begin() + row, std::move(node));
    // The new node and each sibling after it get their rows before the listener hears of the
    // insertion.
    parent->renumberChildren(size_t(row));
    if (m_listener)
        m_listener->inserted(raw);
    return raw;
}

StructureNode *StructureTree::adoptChild(StructureNode *parent, std::unique_ptr<StructureNode> node)
{
    // A node that already has a parent is refused; only a detached node can be adopted.
    if (!parent || !node || node->m_parent)
        return nullptr;
    const int row = parent->childCount();
    if (m_listener)
        m_listener->aboutToInsert(parent, row);
    node->m_parent = parent;
    // The node is appended last, so only its own row is set and no sibling needs renumbering.
    node->m_row = row;
    StructureNode *raw = node.get();
    parent->m_children.push_back(std::move(node));
    if (m_listener)
        m_listener->inserted(raw);
    return raw;
}

void StructureTree::removeSubtree(StructureNode *node)
{
    if (!node)
        return;
    if (node == m_root.get()) {
        clear();
        return;
    }
    StructureNode *parent = node->m_parent;
    // A parentless node that is not this tree's root cannot be removed from it, so nothing
    // happens.
    if (!parent)
        return;
    const int r = node->row();
    if (m_listener)
        m_listener->aboutToRemove(node);
    // Erasing the owning pointer destroys the node and its subtree between aboutToRemove and
    // removed.
    parent->m_children.erase(parent->m_children.begin() + r);
    parent->renumberChildren(size_t(r));
    if (m_listener)
        m_listener->removed();
}

bool StructureTree::moveSubtree(StructureNode *node, StructureNode *newParent, int row)
{
    if (!node || !newParent || !node->m_parent)
        return false;
    // Climbing from the new parent rejects moving a node into itself or into any of its
    // descendants.
    for (const StructureNode *n = newParent; n; n = n->m_parent)
        if (n == node)
            return false;
    StructureNode *oldParent = node->m_parent;
    const int oldRow = node->row();
    if (row < 0 || row > newParent->childCount())
        row = newParent->childCount();
    // The listener gets the row the caller asked for, counted before the node leaves. Example:
    // children A, B, C, D with A moved to row 3; after the removal B, C, D remain, the row drops
    // to 2 and A lands before D.
    if (m_listener)
        m_listener->aboutToMove(node, newParent, row);
    std::unique_ptr<StructureNode> owned = std::move(oldParent->m_children[size_t(oldRow)]);
    oldParent->m_children.erase(oldParent->m_children.begin() + oldRow);
    oldParent->renumberChildren(size_t(oldRow));
    // Within one parent the removal shifted the rows behind the old place by one.
    if (oldParent == newParent && row > oldRow)
        --row;
    row = std::min(row, newParent->childCount());
    owned->m_parent = newParent;
    newParent->m_children.insert(newParent->m_children.begin() + row, std::move(owned));
    newParent->renumberChildren(size_t(row));
    if (m_listener)
        m_listener->moved(node);
    return true;
}

StructureNode *StructureTree::copySubtree(const StructureNode *source, StructureNode *newParent, bool withMeasurements,
                                          const std::function<void(const StructureNode &, StructureNode &)> &visit)
{
    if (!source || !newParent)
        return nullptr;
    // A measurement item as the source gives nullptr when measurements are left out; further down,
    // a skipped measurement child takes its whole subtree with it.
    if (!withMeasurements && isMeasurementType(source->item.Type))
        return nullptr;
    // A copy into its own subtree would copy its copies without end.
    for (const StructureNode *n = newParent; n; n = n->m_parent)
        if (n == source)
            return nullptr;
    StructureNode *top = nullptr;
    // (source node, parent of its copy), depth first in tree order.
    std::vector<std::pair<const StructureNode *, StructureNode *>> stack{{source, newParent}};
    while (!stack.empty()) {
        const auto [from, into] = stack.back();
        stack.pop_back();
        // Nodes pop parent before child, so each copy's parent exists when the copy is appended,
        // and siblings are appended in row order.
        StructureNode *copy = addChild(into, from->item);
        copy->expanded = from->expanded;
        copy->stateImage = from->stateImage;
        // The first copy made is the copy of the source itself, and it is returned as the top of
        // the new subtree.
        if (!top)
            top = copy;
        if (visit)
            visit(*from, *copy);
        for (auto it = from->m_children.rbegin(); it != from->m_children.rend(); ++it)
            if (withMeasurements || !isMeasurementType((*it)->item.Type))
                stack.emplace_back(it->get(), copy);
    }
    return top;
}

void StructureTree::walk(const std::function<void(StructureNode &)> &visit) const
{
    if (m_root)
        m_root->walk(visit);
}

std::vector<StructureNode *> StructureTree::nodesInTreeOrder() const
{
    return m_root ? m_root->subtreeInOrder() : std::vector<StructureNode *>{};
}

int StructureTree::count() const
{
    int n = 0;
    walk([&n](StructureNode &) { ++n; });
    return n;
}

int StructureTree::positionOf(const StructureNode *node) const
{
    int pos = 0, found = -1;
    // The walk never stops early; positions count from the root at 0, so with a first child that
    // has one child of its own, the root's second child is at 3.
    walk([&](StructureNode &n) {
        if (&n == node)
            found = pos;
        ++pos;
    });
    return found;
}

StructureNode *StructureTree::findById(qint32 id) const
{
    StructureNode *found = nullptr;
    walk([&](StructureNode &n) {
        // Because the walk cannot stop, the found check keeps the first match in tree order when
        // IDs repeat.
        if (!found && n.item.ID == id)
            found = &n;
    });
    return found;
}

bool StructureTree::contains(const StructureNode *node) const
{
    if (!node)
        return false;
    // Climbs to the topmost ancestor; a node of another tree ends at a different top and does not
    // count as contained.
    while (node->parent())
        node = node->parent();
    return node == m_root.get();
}

} // namespace dv
