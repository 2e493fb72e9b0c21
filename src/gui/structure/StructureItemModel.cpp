/*
 * Adapts a StructureTree to Qt's item model. Each index carries its StructureNode pointer, so
 * index, parent and data read the tree directly and keep no copy of it. The model registers as the
 * tree's listener and turns the tree's before and after notifications into Qt's begin and end row
 * calls, so each tree change must arrive as a matched pair. The top level shows one row, the root.
 * A bulk fill or a root swap reaches the views as a single reset. Icons with an attachment mark
 * are painted once per type and mark and then kept in a cache.
 */
#include "StructureItemModel.h"

#include "core/structure/StructureDocument.h"
#include "print/Icons.h"

#include <QHash>
#include <QPainter>

namespace dv {
namespace {
// The item's picture with the attachment mark beside it (76 has files, 77 has none).
QIcon markedIcon(int type, int stateImage)
{
    // Any other state image shows the plain item picture, which is not cached.
    if (stateImage != kHasAttachmentsImage && stateImage != kNoAttachmentsImage)
        return itemIcon(type);
    // Function-local static: every model shares it and it is never emptied. It grows by at most
    // one entry per item type and mark.
    static QHash<qint64, QIcon> cache;
    // Type and mark are packed into one key. For example, type 5 with mark m gives 5000 + m.
    const qint64 key = qint64(type) * 1000 + stateImage;
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    const QIcon mark = icon(stateImage == kHasAttachmentsImage ? QStringLiteral("state/attachment")
                                                               : QStringLiteral("state/attachment_readonly"));
    QIcon composed;
    // One pixmap per common icon size, each twice as wide as it is high: the mark goes in the left
    // square and the item picture in the right, so the view can pick a sharp one at its icon size.
    for (int size : {16, 20, 24, 32, 48}) {
        QPixmap pm(size * 2, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        mark.paint(&p, QRect(0, 0, size, size));
        itemIcon(type).paint(&p, QRect(size, 0, size, size));
        // The painter must end before the pixmap is copied into the icon.
        p.end();
        composed.addPixmap(pm);
    }
    return *cache.insert(key, composed);
}
} // namespace

StructureItemModel::StructureItemModel(StructureTree &tree, QString header, QObject *parent)
    : QAbstractItemModel(parent), m_tree(tree), m_header(std::move(header))
{
    // From here on the tree reports every insert, removal, move and reset to this model. The
    // destructor unregisters, so the tree never calls a destroyed model.
    m_tree.setListener(this);
}

StructureItemModel::~StructureItemModel() { m_tree.setListener(nullptr); }

StructureNode *StructureItemModel::node(const QModelIndex &index) const
{
    // Every index this model makes carries its node in internalPointer, so no lookup is needed.
    return index.isValid() ? static_cast<StructureNode *>(index.internalPointer()) : nullptr;
}

QModelIndex StructureItemModel::indexOf(const StructureNode *n) const
{
    if (!n)
        return {};
    // The column is always 0, because the model has a single column.
    return createIndex(n->row(), 0, const_cast<StructureNode *>(n));
}

void StructureItemModel::beginFilling()
{
    // The reset begins before the listener is dropped, so the views stop reading first. Inserts
    // made during the fill then send no row signals.
    beginResetModel();
    m_tree.setListener(nullptr);
}

void StructureItemModel::endFilling()
{
    m_tree.setListener(this);
    endResetModel();
}

void StructureItemModel::nodeChanged(const StructureNode *n)
{
    const QModelIndex i = indexOf(n);
    if (i.isValid())
        emit dataChanged(i, i);
}

QModelIndex StructureItemModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    // The top level has exactly one row, the root, and only while the tree has a root.
    if (!parent.isValid()) {
        if (row == 0 && m_tree.root())
            return createIndex(0, 0, m_tree.root());
        return {};
    }
    StructureNode *p = node(parent);
    StructureNode *c = p ? p->child(row) : nullptr;
    return c ? createIndex(row, 0, c) : QModelIndex();
}

QModelIndex StructureItemModel::parent(const QModelIndex &child) const
{
    StructureNode *c = node(child);
    // The root and invalid indexes both get the invisible top as their parent.
    if (!c || !c->parent())
        return {};
    return indexOf(c->parent());
}

int StructureItemModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_tree.root() ? 1 : 0;
    if (parent.column() != 0)
        return 0;
    StructureNode *p = node(parent);
    return p ? p->childCount() : 0;
}

int StructureItemModel::columnCount(const QModelIndex &) const { return 1; }

QVariant StructureItemModel::data(const QModelIndex &index, int role) const
{
    StructureNode *n = node(index);
    if (!n)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return n->item.Name;
    case Qt::DecorationRole:
        return markedIcon(n->item.Type, n->stateImage);
    case TypeRole:
        return n->item.Type;
    default:
        return {};
    }
}

QVariant StructureItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_header;
    return {};
}

Qt::ItemFlags StructureItemModel::flags(const QModelIndex &index) const
{
    StructureNode *n = node(index);
    // The empty area below the items accepts drops but is not an item.
    if (!n)
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    // The root can be selected and can take drops, but it can never be dragged.
    if (!n->isRoot())
        f |= Qt::ItemIsDragEnabled;
    return f;
}

// The tree makes and drops its root through a reset; inserts and removals are below the root.
void StructureItemModel::aboutToInsert(StructureNode *parent, int row)
{
    // Inserts and removals each cover a single row, one node at a time.
    beginInsertRows(indexOf(parent), row, row);
}

void StructureItemModel::inserted(StructureNode *) { endInsertRows(); }

void StructureItemModel::aboutToRemove(StructureNode *n)
{
    // This is called before the node is detached, while its parent and row are still valid.
    beginRemoveRows(indexOf(n->parent()), n->row(), n->row());
}

void StructureItemModel::removed() { endRemoveRows(); }

void StructureItemModel::aboutToMove(StructureNode *n, StructureNode *newParent, int newRow)
{
    const QModelIndex from = indexOf(n->parent());
    const QModelIndex to = indexOf(newParent);
    // The tree and Qt both count the destination row before the node leaves its place.
    const int dest = newRow < 0 ? newParent->childCount() : newRow;
    // beginMoveRows refuses moves that Qt counts as no-ops or invalid, such as row 2 to
    // destination 3 under the same parent, or a move into the node's own subtree. Such a move is
    // reported as a full reset, and m_resetMove tells moved() which end call to make.
    if (!beginMoveRows(from, n->row(), n->row(), to, dest)) {
        beginResetModel();
        m_resetMove = true;
    }
}

void StructureItemModel::moved(StructureNode *)
{
    if (m_resetMove) {
        m_resetMove = false;
        endResetModel();
    } else {
        endMoveRows();
    }
}

void StructureItemModel::aboutToReset() { beginResetModel(); }

void StructureItemModel::reset() { endResetModel(); }

} // namespace dv
