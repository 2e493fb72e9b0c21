/*
 * A QTreeView that runs its own drag and drop for structure items. startDrag records the dragged
 * node and its view in file-level statics, and every view, in this document or another, reads them
 * while the drag passes over it. On each drag move the window's drop handler decides whether the
 * item under the mouse can take the drop. The view keeps that item as the drop target and paints
 * the indicator itself. The drop calls the same handler with execute set. A pause over a collapsed
 * item opens it. Enter, F2, a double click and Delete become signals for the window.
 */
#include "StructureTreeView.h"

#include "StructureItemModel.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

namespace dv {
namespace {
// These are set only while a drag runs (or through setDragSource) and are null otherwise. The drop
// handler takes the node from here, not from the mime data.
StructureTreeView *s_dragSource = nullptr;
StructureNode *s_dragNode = nullptr;
const QColor kReorderColor(0x1f, 0x5f, 0xd0);
const QColor kMoveColor(0x1e, 0x9a, 0x3c);

// Rows as high as the larger of the icons and the text, so neither is clipped at any scale.
class RowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        auto *view = qobject_cast<const QAbstractItemView *>(parent());
        // Without a view the icon adds nothing, and only the text height counts.
        const int icon = view ? view->iconSize().height() : 0;
        // For example, a 24-pixel icon with a 16-pixel-high font gives a row at least 28 high.
        s.setHeight(qMax(s.height(), qMax(icon, option.fontMetrics.height()) + 4));
        return s;
    }
};
} // namespace

StructureTreeView::StructureTreeView(QWidget *parent) : QTreeView(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false); // drawn here, in the mode's colour
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // -1 switches off Qt's own auto-expand; m_expandTimer takes its place.
    setAutoExpandDelay(-1);
    setItemDelegate(new RowDelegate(this));
    m_expandTimer.setSingleShot(true);
    // The timer is single shot, so a pause opens an item once. Each newly hovered item restarts
    // the count.
    m_expandTimer.setInterval(kAutoExpandMs);
    connect(&m_expandTimer, &QTimer::timeout, this, &StructureTreeView::hoverExpand);
}

void StructureTreeView::hoverExpand()
{
    // The item may have gone, or been opened already, during the pause.
    if (m_hovered.isValid() && !isExpanded(m_hovered))
        expand(m_hovered);
}

void StructureTreeView::setDragSource(StructureTreeView *view, StructureNode *node)
{
    s_dragSource = view;
    // A null view always clears the node as well, so acceptsAt sees no drag.
    s_dragNode = view ? node : nullptr;
}

StructureNode *StructureTreeView::nodeAt(const QPoint &pos) const
{
    auto *m = qobject_cast<StructureItemModel *>(model());
    return m ? m->node(indexAt(pos)) : nullptr;
}

StructureNode *StructureTreeView::currentNode() const
{
    auto *m = qobject_cast<StructureItemModel *>(model());
    return m ? m->node(currentIndex()) : nullptr;
}

QColor StructureTreeView::dropIndicatorColor() const
{
    // Holding Shift during a drag shows the reorder colour even outside reorder mode.
    return reorderMode() || m_shiftHeld ? kReorderColor : kMoveColor;
}

void StructureTreeView::startDrag(Qt::DropActions)
{
    StructureNode *node = currentNode();
    // Dragging can be switched off, and the root is never dragged.
    if (!m_draggingOn || !node || node->isRoot())
        return;
    s_dragSource = this;
    s_dragNode = node;
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    // The payload is only the node's address. Receivers check just the format and take the node
    // from s_dragNode.
    mime->setData(QString::fromLatin1(kMimeType), QByteArray::number(quintptr(node)));
    drag->setMimeData(mime);
    const QModelIndex i = currentIndex();
    drag->setPixmap(model()->data(i, Qt::DecorationRole).value<QIcon>().pixmap(24, 24));
    // exec blocks until the drop or a cancel. The drop handler runs inside it, so the statics stay
    // set through the drop and are cleared afterwards.
    drag->exec(Qt::MoveAction);
    s_dragSource = nullptr;
    s_dragNode = nullptr;
    // Clearing the target and repainting removes any indicator this view still shows once the drag
    // ends.
    m_dropTarget = QPersistentModelIndex();
    viewport()->update();
}

bool StructureTreeView::acceptsAt(const QPoint &pos, bool execute)
{
    if (!s_dragSource || !s_dragNode || !m_dropHandler)
        return false;
    StructureNode *target = nodeAt(pos);
    // Empty space below the items never accepts a drop.
    if (!target)
        return false;
    return m_dropHandler(s_dragSource, s_dragNode, target, execute);
}

void StructureTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag in the right format but with no s_dragSource set, meaning it did not start from one
    // of these trees, is ignored.
    if (event->mimeData()->hasFormat(QString::fromLatin1(kMimeType)) && s_dragSource)
        event->acceptProposedAction();
    else
        event->ignore();
}

void StructureTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    // The view scrolls and opens collapsed items under the mouse; whether the drop is
    // possible is decided here.
    QTreeView::dragMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    const QModelIndex hovered = indexAt(pos);
    // The pause timer restarts only when the mouse reaches another item, so small moves over one
    // item do not delay its opening.
    if (hovered != m_hovered) {
        m_hovered = hovered;
        m_expandTimer.start();
    }
    // Shift is read on every move, so pressing or releasing it mid-drag changes the indicator
    // colour at the next move.
    m_shiftHeld = event->modifiers().testFlag(Qt::ShiftModifier);
    // With execute false the handler only answers the question; nothing changes until the drop.
    const bool ok = acceptsAt(pos, false);
    const QModelIndex target = ok ? indexAt(pos) : QModelIndex();
    // The view repaints only when the target changes, not on every mouse move.
    if (target != m_dropTarget) {
        m_dropTarget = target;
        viewport()->update();
    }
    if (ok) {
        // The action is always Move, whatever the base class or the modifiers proposed.
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void StructureTreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_expandTimer.stop();
    m_hovered = QPersistentModelIndex();
    m_dropTarget = QPersistentModelIndex();
    viewport()->update();
    QTreeView::dragLeaveEvent(event);
}

void StructureTreeView::dropEvent(QDropEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // The indicator and hover state are cleared before the handler runs, so nothing stale is
    // shown, whatever the handler does to the tree.
    m_dropTarget = QPersistentModelIndex();
    m_expandTimer.stop();
    m_hovered = QPersistentModelIndex();
    viewport()->update();
    if (acceptsAt(pos, true)) {
        // The move is done; tell Qt not to remove anything itself.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void StructureTreeView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    // The indicator is painted after the base view, so it sits on top of the rows.
    if (!m_dropTarget.isValid())
        return;
    QPainter p(viewport());
    QPen pen(dropIndicatorColor(), 2);
    p.setPen(pen);
    // The rectangle is inset by one pixel so the 2-pixel pen stays inside the row.
    const QRect r = visualRect(m_dropTarget).adjusted(1, 1, -1, -1);
    // The move box is stretched to the viewport's right edge. qMax keeps the widening at zero when
    // the row already reaches past that edge.
    if (reorderMode())
        p.drawLine(r.topLeft(), QPoint(viewport()->width() - 2, r.top())); // takes this place
    else
        p.drawRect(r.adjusted(0, 0, qMax(0, viewport()->width() - r.right() - 3), 0)); // goes under it
}

void StructureTreeView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Shift) {
        // The colour follows Shift at once, without waiting for the next drag move.
        m_shiftHeld = true;
        viewport()->update();
    }
    // These keys never reach QTreeView, so its own edit triggers and Enter handling do not apply
    // to them.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_F2) {
        emit editNameRequested();
        return;
    }
    // Only a bare Delete is handled here; with any modifier the key falls through to QTreeView.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        emit deleteRequested();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void StructureTreeView::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Shift) {
        m_shiftHeld = false;
        viewport()->update();
    }
    QTreeView::keyReleaseEvent(event);
}

void StructureTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler runs first, so the clicked item becomes current (and may expand or
    // collapse) before the name box takes the focus.
    QTreeView::mouseDoubleClickEvent(event);
    emit editNameRequested();
}

} // namespace dv
