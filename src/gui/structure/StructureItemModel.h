#pragma once
// The view's item model over a document's StructureTree. It owns nothing: the tree holds the
// records, this adapter follows the tree's changes and shows each node's name and picture.
#include "core/structure/StructureTree.h"

#include <QAbstractItemModel>

namespace dv {

class StructureItemModel : public QAbstractItemModel, private StructureTreeListener
{
    Q_OBJECT
public:
    static constexpr int TypeRole = Qt::UserRole + 1;

    StructureItemModel(StructureTree &tree, QString header, QObject *parent = nullptr);
    ~StructureItemModel() override;

    StructureNode *node(const QModelIndex &index) const;
    QModelIndex indexOf(const StructureNode *node) const;
    // Tells the views that a node's name or picture changed.
    void nodeChanged(const StructureNode *node);
    // Brackets a read that fills the whole tree: the views hear of it once, as a reset, instead of
    // once per item (a large document has a hundred thousand).
    void beginFilling();
    void endFilling();

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }

private:
    void aboutToInsert(StructureNode *parent, int row) override;
    void inserted(StructureNode *node) override;
    void aboutToRemove(StructureNode *node) override;
    void removed() override;
    void aboutToMove(StructureNode *node, StructureNode *newParent, int newRow) override;
    void moved(StructureNode *node) override;
    void aboutToReset() override;
    void reset() override;

    StructureTree &m_tree;
    QString m_header;
    bool m_resetMove = false;
};

} // namespace dv
