// Undo's view of a tree: paths that name a node in a given state, moves to a final row, and
// subtree copies that go back where they came from with their records and identifiers.
#include "core/structure/ItemType.h"
#include "core/structure/TreeSnapshot.h"

#include <QTest>

using namespace dv;

namespace {
// Sets the ID by hand so the "#ID" part of shape() is known. addChild appends, so children follow
// the order of the calls.
StructureNode *add(StructureTree &tree, StructureNode *parent, int type, const QString &name, qint32 id)
{
    TStructItemData d;
    d.Type = type;
    d.Name = name;
    d.ID = id;
    return tree.addChild(parent, d);
}

// One token per node in walk order: a dot for each level, then Name#ID. The root has level 0 and
// no dots, and shows ID -1 because plant() sets no root ID. Two trees with equal shape strings
// match in order, depth, names and IDs.
QString shape(const StructureTree &tree)
{
    QStringList out;
    // The expected strings list a parent right before its children, so walk visits nodes parent
    // first, in row order.
    tree.walk([&out](StructureNode &n) { out << QStringLiteral("%1%2#%3").arg(QString(n.level(), u'.'), n.item.Name).arg(n.item.ID); });
    return out.join(u' ');
}

// root - A(1) - A1(2), A2(3) ; root - B(4)
void plant(StructureTree &t)
{
    TStructItemData r;
    r.Name = QStringLiteral("root");
    t.createRoot(r);
    StructureNode *a = add(t, t.root(), ItemType::Object, "A", 1);
    add(t, a, ItemType::Block, "A1", 2);
    add(t, a, ItemType::Block, "A2", 3);
    add(t, t.root(), ItemType::Object, "B", 4);
}
} // namespace

class TestTreeSnapshot : public QObject
{
    Q_OBJECT
private slots:
    void pathsNameNodes()
    {
        StructureTree t;
        plant(t);
        const StructureNode *a2 = t.root()->child(0)->child(1);
        // A path lists the child rows from the root down: A2 is row 1 of A, which is row 0 of the
        // root. The root's own path is empty.
        QCOMPARE(pathOf(a2), (TreePath{0, 1}));
        QCOMPARE(pathOf(t.root()), TreePath{});
        QCOMPARE(nodeAt(t, {0, 1}), a2);
        QCOMPARE(nodeAt(t, {}), t.root());
        // nodeAt returns nullptr for a row past the end, for a negative row and for any path in a
        // tree with no root.
        QCOMPARE(nodeAt(t, {0, 2}), nullptr);
        QCOMPARE(nodeAt(t, {-1}), nullptr);
        StructureTree empty;
        QCOMPARE(nodeAt(empty, {0}), nullptr);
    }

    void moveToRow_data()
    {
        QTest::addColumn<TreePath>("node");
        QTest::addColumn<TreePath>("parent");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expected");
        // row is the row the node must end on after the move, not an index counted before it is
        // taken out. A1 at row 0 moved to row 1 gives A2, A1.
        QTest::newRow("down among siblings") << TreePath{0, 0} << TreePath{0} << 1 << "root#-1 .A#1 ..A2#3 ..A1#2 .B#4";
        QTest::newRow("up among siblings") << TreePath{0, 1} << TreePath{0} << 0 << "root#-1 .A#1 ..A2#3 ..A1#2 .B#4";
        // A move onto the row the node already has still returns true and leaves the tree as it
        // was.
        QTest::newRow("same place") << TreePath{0, 1} << TreePath{0} << 1 << "root#-1 .A#1 ..A1#2 ..A2#3 .B#4";
        QTest::newRow("to another parent") << TreePath{0, 0} << TreePath{1} << 0 << "root#-1 .A#1 ..A2#3 .B#4 ..A1#2";
        QTest::newRow("first among the root's") << TreePath{1} << TreePath{} << 0 << "root#-1 .B#4 .A#1 ..A1#2 ..A2#3";
    }
    void moveToRow()
    {
        QFETCH(TreePath, node);
        QFETCH(TreePath, parent);
        QFETCH(int, row);
        QFETCH(QString, expected);
        StructureTree t;
        plant(t);
        StructureNode *n = nodeAt(t, node);
        QVERIFY(dv::moveToRow(t, n, nodeAt(t, parent), row));
        // Checks that the moved node ends up on the requested row under the new parent.
        QCOMPARE(n->row(), row);
        QCOMPARE(shape(t), expected);
    }

    void aSnapshotGoesBackWhereItWas()
    {
        StructureTree t;
        plant(t);
        const QString before = shape(t);
        StructureNode *a = t.root()->child(0);
        // stateImage is set on A1 to show that the snapshot keeps node fields beyond the item
        // record.
        a->child(0)->stateImage = 76;
        SubtreeSnapshot kept(*a);
        t.removeSubtree(a);
        QCOMPARE(shape(t), QStringLiteral("root#-1 .B#4"));
        // restoreInto rebuilds the subtree at the given row with the original IDs, so the shape
        // matches the state before removal exactly.
        StructureNode *back = kept.restoreInto(t, t.root(), 0);
        QCOMPARE(back->row(), 0);
        QCOMPARE(shape(t), before);
        QCOMPARE(back->child(0)->stateImage, 76);
        // The snapshot stays usable: a second restore is another copy.
        kept.restoreInto(t, t.root(), 2);
        // The second copy is placed at row 2, after B, so the root has A, B and the new A.
        QCOMPARE(t.root()->childCount(), 3);
    }

    void aRootSnapshotReplacesTheTree()
    {
        StructureTree t;
        plant(t);
        const QString before = shape(t);
        SubtreeSnapshot kept(*t.root());
        t.clear();
        TStructItemData fresh;
        fresh.Name = QStringLiteral("fresh");
        t.createRoot(fresh);
        // replaceTree discards the fresh root: the shape afterwards is the snapshot's tree, root
        // name included.
        kept.replaceTree(t);
        QCOMPARE(shape(t), before);
    }
};

// QTEST_MAIN builds an application object that can have a GUI, unlike the guiless main of the
// other tests.
QTEST_MAIN(TestTreeSnapshot)
#include "tst_treesnapshot.moc"
