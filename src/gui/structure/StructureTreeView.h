#pragma once
// The document's tree with drag and drop. A drag carries the dragged item of this or another
// open document; the window decides whether a drop is possible and carries it out. The drop
// indicator is blue in reorder mode (or while Shift is held) and green in move mode.
#include <QPersistentModelIndex>
#include <QTimer>
#include <QTreeView>
#include <functional>

namespace dv {

class StructureNode;

class StructureTreeView : public QTreeView
{
    Q_OBJECT
public:
    static constexpr const char *kMimeType = "application/x-dorvane-structure-item";
    // Pausing this long over a collapsed item during a drag opens it.
    static constexpr int kAutoExpandMs = 700;

    explicit StructureTreeView(QWidget *parent = nullptr);

    // Whether a drop of source (from sourceView, maybe another document's tree) onto target is
    // possible; with execute set it is carried out. Returns true when accepted.
    using DropHandler = std::function<bool(StructureTreeView *sourceView, StructureNode *source,
                                           StructureNode *target, bool execute)>;
    void setDropHandler(DropHandler handler) { m_dropHandler = std::move(handler); }
    // Reorder mode (the reorder toggle is down) is read at every drag move.
    void setReorderModeSource(std::function<bool()> source) { m_reorderMode = std::move(source); }
    void setDraggingEnabled(bool on) { m_draggingOn = on; }

    StructureNode *nodeAt(const QPoint &pos) const;
    StructureNode *currentNode() const;
    QColor dropIndicatorColor() const;
    bool showsDropIndicator() const { return m_dropTarget.isValid(); }

    // Starts or ends a drag without the platform's drag loop, so that tests can send the drag
    // events themselves (nullptr ends it).
    static void setDragSource(StructureTreeView *view, StructureNode *node);

signals:
    // Enter, F2 or a double click: the name box should take the focus.
    void editNameRequested();
    // The Delete key: delete the selected item (after the usual question).
    void deleteRequested();

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool reorderMode() const { return m_reorderMode && m_reorderMode(); }
    bool acceptsAt(const QPoint &pos, bool execute);
    void hoverExpand();

    DropHandler m_dropHandler;
    std::function<bool()> m_reorderMode;
    QPersistentModelIndex m_dropTarget;
    bool m_shiftHeld = false;
    bool m_draggingOn = true;
    // Qt's own auto-expand toggles, so a pause over an open item would close it; this one only opens.
    QTimer m_expandTimer;
    QPersistentModelIndex m_hovered;
};

} // namespace dv
