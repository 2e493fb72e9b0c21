#pragma once
// Edit, Undo and Redo of structure edits: one command per edit on the document window's
// QUndoStack. Each command is pushed after its edit was done by the core operation
// (AddStructureItem, DeleteStructureItem, changeItemType, dropSubtree ...), so the first redo()
// does nothing. Commands name nodes by their rows from the root (TreePath), never by pointer:
// a node put back by an undo is a new object, and the path names it again in every later state.
#include "core/structure/StructItemData.h"
#include "core/structure/TreeSnapshot.h"

#include <QUndoCommand>
#include <memory>

namespace dv {

class DocumentWindow;
struct StructureDocument;

class StructureCommand : public QUndoCommand
{
public:
    void redo() final;
    void undo() final;
    // Brings the tree into the state after (forward) or before the edit and shows it, whatever
    // the history says (for a step that two histories share).
    void applyStep(bool forward);

protected:
    explicit StructureCommand(DocumentWindow &window);
    // Brings the tree into the state after (forward) or before the edit; returns the item to
    // select afterwards.
    virtual StructureNode *apply(bool forward) = 0;
    StructureDocument &structure();

    DocumentWindow &m_window;

private:
    bool m_pushed = true; // the edit is in the tree already
};

// An item with its subtree added (Inserted) or removed (Removed): adding, deleting, a drop into
// or out of another document.
class SubtreeCommand : public StructureCommand
{
public:
    enum Kind { Inserted, Removed };
    // Built after the insertion, or before the removal, of node. idsBefore/idsAfter: the
    // document's identifier counter before and after the edit.
    SubtreeCommand(DocumentWindow &window, Kind kind, const StructureNode &node, qint32 idsBefore,
                   qint32 idsAfter, bool renumber);

protected:
    StructureNode *apply(bool forward) override;

private:
    Kind m_kind;
    TreePath m_parent;
    int m_row;
    SubtreeSnapshot m_snapshot;
    qint32 m_idsBefore, m_idsAfter;
    bool m_renumber; // drops keep ShowIndex in tree order
};

// The whole tree before and after an edit (deleting the root leaves a fresh one).
class TreeCommand : public StructureCommand
{
public:
    // Built before the edit; call done() after it.
    TreeCommand(DocumentWindow &window);
    void done();

protected:
    StructureNode *apply(bool forward) override;

private:
    SubtreeSnapshot m_before;
    std::unique_ptr<SubtreeSnapshot> m_after;
    qint32 m_idsBefore, m_idsAfter = -1;
};

// Type changes of one or more items (the type button, Redefine All).
class TypeCommand : public StructureCommand
{
public:
    struct Change
    {
        TreePath path;
        int before, after;
    };
    TypeCommand(DocumentWindow &window, QList<Change> changes);

protected:
    StructureNode *apply(bool forward) override;

private:
    QList<Change> m_changes;
};

// One field of one item: its name, a setting, the number, the comment or a check-list bit.
// Typing in a box makes one step per box, not one per key.
class FieldCommand : public StructureCommand
{
public:
    enum Field { Name, Setting, Number, Comment, Measure };
    FieldCommand(DocumentWindow &window, const StructureNode &node, Field field, int index,
                 const QString &before, const QString &after, int session);

    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand *other) override;

    static QString value(const TStructItemData &item, Field field, int index);
    static void setValue(TStructItemData &item, Field field, int index, const QString &value);

protected:
    StructureNode *apply(bool forward) override;

private:
    TreePath m_path;
    Field m_field;
    int m_index;
    QString m_before, m_after;
    int m_session; // edits merge only within one visit of the box
};

// An item moved within its document (a move or reorder drop).
class MoveCommand : public StructureCommand
{
public:
    // Built after the move: the node where it is now, where it was before.
    MoveCommand(DocumentWindow &window, const StructureNode &node, const StructureNode &oldParent, int oldRow);

protected:
    StructureNode *apply(bool forward) override;

private:
    TreePath m_node;        // where the item is now
    TreePath m_otherParent; // where it goes back (or forth) to
    int m_otherRow;
};

// A subtree moved from one document into another: one step that both windows' histories hold.
// Undoing it in either window takes the subtree out of the target and puts it back into the
// source, and the other window's history goes back to before the move with it (its later edits
// first); redo moves it again in both. With the target closed an undo restores the source; with
// the source closed the target keeps the subtree, so that nothing is lost.
class CrossMoveCommand : public QUndoCommand
{
public:
    struct Move;
    // The two steps to push: the first on the source's history, the second on the target's.
    static std::pair<QUndoCommand *, QUndoCommand *> make(DocumentWindow &source, std::unique_ptr<SubtreeCommand> removal,
                                                         DocumentWindow &target, std::unique_ptr<SubtreeCommand> insertion);
    void redo() override;
    void undo() override;

private:
    CrossMoveCommand(std::shared_ptr<Move> move, bool atSource) : m_move(std::move(move)), m_atSource(atSource) {}
    // Brings the other window's history to just before (forward false) or after its step.
    void followInOtherHistory(bool forward);

    std::shared_ptr<Move> m_move;
    bool m_atSource;
    bool m_pushed = true;
};

} // namespace dv
