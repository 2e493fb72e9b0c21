/*
 * Implements the undo steps of structure edits on QUndoCommand. Each StructureCommand subclass
 * supplies apply(forward), which makes the edit or its reverse on the window's structure and
 * returns the node to select; redo and undo hand that node to DocumentWindow::showUndoStep. Nodes
 * are found again through pathOf and nodeAt paths, not kept as pointers, because undo rebuilds
 * them. A move between two documents is a pair of CrossMoveCommands, one in each window's stack,
 * sharing one Move so that stepping either history steps both.
 */
#include "StructureCommands.h"

#include "DocumentWindow.h"
#include "StructureItemModel.h"
#include "core/structure/TreeEditing.h"

#include <QPointer>
#include <QUndoStack>

namespace dv {

StructureCommand::StructureCommand(DocumentWindow &window) : m_window(window) {}

StructureDocument &StructureCommand::structure() { return m_window.structure(); }

void StructureCommand::redo()
{
    // With m_pushed set, the next redo only clears the flag. This skips the redo that
    // QUndoStack::push makes for an edit already done.
    if (m_pushed) {
        m_pushed = false;
        return;
    }
    m_window.showUndoStep(apply(true));
}

void StructureCommand::undo() { m_window.showUndoStep(apply(false)); }

// Runs one direction outside any undo stack, as Move does with its two subtree commands.
void StructureCommand::applyStep(bool forward) { m_window.showUndoStep(apply(forward)); }

struct CrossMoveCommand::Move
{
    QPointer<DocumentWindow> source, target;
    std::unique_ptr<SubtreeCommand> removal, insertion;
    QUndoCommand *sourceStep = nullptr, *targetStep = nullptr;
    // Starts true because the pair is made after the drop has already moved the subtree.
    bool applied = true;   // the subtree is in the target
    // Set while setIndex runs on the other stack, so the partner's undo or redo does not follow
    // back into this stack.
    bool following = false; // the other history is being brought along

    void apply(bool forward)
    {
        // Returns at once when the Move is already in the requested state. When one stack steps,
        // its command steps the other stack first, and the partner there applies the Move. The
        // original command's own call then ends here.
        if (applied == forward || !source)
            return; // without the source the subtree stays where it is
        // Forward removes from the source before inserting into the target, and backward reverses
        // that order. With the target window gone, only the removal side runs.
        if (forward) {
            removal->applyStep(true);
            if (target)
                insertion->applyStep(true);
        } else {
            if (target)
                insertion->applyStep(false);
            removal->applyStep(false);
        }
        applied = forward;
    }
};

std::pair<QUndoCommand *, QUndoCommand *> CrossMoveCommand::make(DocumentWindow &source, std::unique_ptr<SubtreeCommand> removal,
                                                                 DocumentWindow &target, std::unique_ptr<SubtreeCommand> insertion)
{
    // The Move lives as long as either stack still owns one of the two commands.
    auto move = std::make_shared<Move>();
    move->source = &source;
    move->target = &target;
    move->removal = std::move(removal);
    move->insertion = std::move(insertion);
    auto *atSource = new CrossMoveCommand(move, true);
    auto *atTarget = new CrossMoveCommand(move, false);
    move->sourceStep = atSource;
    move->targetStep = atTarget;
    return {atSource, atTarget};
}

void CrossMoveCommand::followInOtherHistory(bool forward)
{
    Move &m = *m_move;
    DocumentWindow *other = m_atSource ? m.target : m.source;
    if (!other || m.following)
        return;
    QUndoStack *stack = other->undoStack();
    const QUndoCommand *step = m_atSource ? m.targetStep : m.sourceStep;
    // If the partner is no longer in the other stack, that history is left alone and only the Move
    // is applied.
    for (int i = 0; i < stack->count(); ++i) {
        if (stack->command(i) != step)
            continue;
        m.following = true;
        // Undo rolls the other stack back to just before the partner, which also undoes every
        // later step there; with index 5 and the partner at 2 this calls setIndex(2). Redo rolls
        // it forward to just after the partner.
        if (!forward && stack->index() > i)
            stack->setIndex(i);
        else if (forward && stack->index() <= i)
            stack->setIndex(i + 1);
        m.following = false;
        return;
    }
}

void CrossMoveCommand::redo()
{
    if (m_pushed) {
        m_pushed = false; // the drop has moved the subtree already
        return;
    }
    followInOtherHistory(true);
    m_move->apply(true);
}

void CrossMoveCommand::undo()
{
    followInOtherHistory(false);
    m_move->apply(false);
}

// Records the parent path, row and snapshot while the node is still in the tree.
SubtreeCommand::SubtreeCommand(DocumentWindow &window, Kind kind, const StructureNode &node, qint32 idsBefore,
                               qint32 idsAfter, bool renumber)
    : StructureCommand(window), m_kind(kind), m_parent(pathOf(node.parent())), m_row(node.row()),
      m_snapshot(node), m_idsBefore(idsBefore), m_idsAfter(idsAfter), m_renumber(renumber)
{
}

StructureNode *SubtreeCommand::apply(bool forward)
{
    StructureTree &tree = structure().tree;
    StructureNode *parent = nodeAt(tree, m_parent);
    if (!parent)
        return nullptr;
    StructureNode *select = parent;
    // Restores the snapshot for Inserted going forward or Removed going back, and removes it in
    // the other two cases.
    if ((m_kind == Inserted) == forward) {
        StructureNode *n = m_snapshot.restoreInto(tree, parent, m_row);
        if (m_kind == Removed)
            select = n; // a deletion undone shows what came back
    } else if (m_row < parent->childCount()) {
        tree.removeSubtree(parent->child(m_row));
    }
    // The id counter moves with the tree, so it matches the state just restored.
    structure().LastItemId = forward ? m_idsAfter : m_idsBefore;
    if (m_renumber)
        renumberShowIndex(tree);
    return select;
}

// Snapshots the whole tree and the id counter before an edit. done must run after the edit and
// before any forward apply, because apply dereferences m_after.
TreeCommand::TreeCommand(DocumentWindow &window)
    : StructureCommand(window), m_before(*window.structure().tree.root()),
      m_idsBefore(window.structure().LastItemId)
{
}

void TreeCommand::done()
{
    m_after = std::make_unique<SubtreeSnapshot>(*structure().tree.root());
    m_idsAfter = structure().LastItemId;
}

StructureNode *TreeCommand::apply(bool forward)
{
    (forward ? *m_after : m_before).replaceTree(structure().tree);
    structure().LastItemId = forward ? m_idsAfter : m_idsBefore;
    return structure().tree.root();
}

TypeCommand::TypeCommand(DocumentWindow &window, QList<Change> changes)
    : StructureCommand(window), m_changes(std::move(changes))
{
}

// Changes whose path no longer resolves are skipped, and the first node found is returned for
// selection.
StructureNode *TypeCommand::apply(bool forward)
{
    StructureNode *first = nullptr;
    for (const Change &c : std::as_const(m_changes)) {
        StructureNode *n = nodeAt(structure().tree, c.path);
        if (!n)
            continue;
        n->item.Type = forward ? c.after : c.before;
        m_window.model()->nodeChanged(n);
        if (!first)
            first = n;
    }
    return first;
}

FieldCommand::FieldCommand(DocumentWindow &window, const StructureNode &node, Field field, int index,
                           const QString &before, const QString &after, int session)
    : StructureCommand(window), m_path(pathOf(&node)), m_field(field), m_index(index), m_before(before),
      m_after(after), m_session(session)
{
}

// Steps merge when field, index, node and session all match, keeping this step's before and the
// newer after. Typing "a", "ab" and "abc" therefore gives one step back to the old name. Measure
// toggles never merge.
bool FieldCommand::mergeWith(const QUndoCommand *other)
{
    const auto *o = static_cast<const FieldCommand *>(other);
    if (m_field == Measure || o->m_field != m_field || o->m_index != m_index || o->m_path != m_path
        || o->m_session != m_session)
        return false;
    m_after = o->m_after;
    return true;
}

QString FieldCommand::value(const TStructItemData &item, Field field, int index)
{
    switch (field) {
    case Name: return item.Name;
    case Setting: return item.setting(ItemSetting(index));
    case Number: return item.Number;
    case Comment: return item.Comment;
    // Measure bits travel as "1" or "0" so that every field fits one string value.
    case Measure: return item.MeasureMask.test(index) ? QStringLiteral("1") : QStringLiteral("0");
    }
    return {};
}

void FieldCommand::setValue(TStructItemData &item, Field field, int index, const QString &value)
{
    switch (field) {
    case Name: item.Name = value; break;
    case Setting: item.setting(ItemSetting(index)) = value; break;
    case Number: item.Number = value; break;
    case Comment: item.Comment = value; break;
    case Measure: item.MeasureMask.set(index, value == u"1"); break;
    }
}

StructureNode *FieldCommand::apply(bool forward)
{
    StructureNode *n = nodeAt(structure().tree, m_path);
    if (!n)
        return nullptr;
    setValue(n->item, m_field, m_index, forward ? m_after : m_before);
    m_window.model()->nodeChanged(n);
    if (m_field == Name)
        m_window.itemRenamedBack(n);
    return n;
}

MoveCommand::MoveCommand(DocumentWindow &window, const StructureNode &node, const StructureNode &oldParent, int oldRow)
    : StructureCommand(window), m_node(pathOf(&node)), m_otherParent(pathOf(&oldParent)), m_otherRow(oldRow)
{
}

StructureNode *MoveCommand::apply(bool)
{
    // Undo and redo are the same swap: the item goes to the other place, and the place it
    // leaves becomes the other place.
    StructureTree &tree = structure().tree;
    StructureNode *node = nodeAt(tree, m_node);
    StructureNode *target = nodeAt(tree, m_otherParent);
    if (!node || !target || node->isRoot())
        return nullptr;
    StructureNode *leaving = node->parent();
    const int leavingRow = node->row();
    // On failure the stored paths stay unchanged.
    if (!moveToRow(tree, node, target, m_otherRow))
        return nullptr;
    // Paths are taken again after the move, so the next apply swaps it back. For example, a node
    // moved from row 2 of A to row 0 of B is then found at B row 0, with A row 2 as its other
    // place.
    m_node = pathOf(node);
    m_otherParent = pathOf(leaving);
    m_otherRow = leavingRow;
    renumberShowIndex(tree);
    return node;
}

} // namespace dv
