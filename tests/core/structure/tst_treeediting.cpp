// Tree editing without a window: drops in move and reorder mode, within and between documents,
// the depth limit, deleting, redefining undefined items and changing types.
#include "TreeBuilding.h"
#include "core/structure/ItemType.h"
#include "core/structure/TreeEditing.h"

#include <QTest>

using namespace dv;

namespace {
using dvtest::add;
using dvtest::makeRoot;

// Reads the Name of each direct child in row order, so a QCOMPARE against a list checks both which
// children a node has and their order; grandchildren are not included.
QStringList names(const StructureNode *parent)
{
    QStringList out;
    for (int i = 0; i < parent->childCount(); ++i)
        out << parent->child(i)->item.Name;
    return out;
}

// root - OBJ1 - BLOCK1 - FUSE1 (CONN1), FUSE2, RCD1 ; OBJ1 - ROD1 ; OBJ1 - BLOCK2 - FUSE3
struct Plant
{
    StructureDocument doc;
    // Raw pointers into doc's tree. A move within the same document keeps them valid: after the
    // RCD drop, rcd1->child(0) still carries the ID of fuse1. Each test builds its own Plant, so
    // no test sees another test's edits.
    StructureNode *obj, *block1, *fuse1, *conn1, *fuse2, *rcd1, *rod, *block2, *fuse3;
    Plant()
    {
        // makeRoot has to run first, because the first add hangs OBJ1 under doc.tree.root().
        makeRoot(doc);
        obj = add(doc, doc.tree.root(), ItemType::Object, "OBJ1");
        block1 = add(doc, obj, ItemType::Block, "BLOCK1");
        fuse1 = add(doc, block1, ItemType::Fuse, "FUSE1");
        conn1 = add(doc, fuse1, ItemType::Connection, "CONN1");
        fuse2 = add(doc, block1, ItemType::Fuse, "FUSE2");
        rcd1 = add(doc, block1, ItemType::RCD, "RCD1");
        rod = add(doc, obj, ItemType::LightningRod, "ROD1");
        block2 = add(doc, obj, ItemType::Block, "BLOCK2");
        fuse3 = add(doc, block2, ItemType::Fuse, "FUSE3");
    }
};
} // namespace

class TestTreeEditing : public QObject
{
    Q_OBJECT
private slots:
    void moveModeFollowsTheTypeRules()
    {
        Plant p;
        // The ID is read before the move so that the later check proves a move inside one document
        // keeps the item's ID.
        const qint32 id = p.fuse1->item.ID;
        // Onto a lightning rod: refused, nothing changes.
        QCOMPARE(dropSubtree(p.doc, p.fuse1, p.doc, p.rod, DropMode::Move).check, DropCheck::NotAllowed);
        // After a refused drop, BLOCK1's children and their order are unchanged.
        QCOMPARE(names(p.block1), (QStringList{"FUSE1", "FUSE2", "RCD1"}));
        // Onto its own parent or into its own subtree: refused.
        QCOMPARE(dropSubtree(p.doc, p.fuse1, p.doc, p.block1, DropMode::Move).check, DropCheck::NotAllowed);
        // Onto an RCD: moved with its children, IDs kept.
        const DropOutcome o = dropSubtree(p.doc, p.fuse1, p.doc, p.rcd1, DropMode::Move);
        QCOMPARE(o.check, DropCheck::Accepted);
        QCOMPARE(names(p.block1), (QStringList{"FUSE2", "RCD1"}));
        QCOMPARE(names(p.rcd1), QStringList{"FUSE1"});
        QCOMPARE(p.rcd1->child(0)->item.ID, id);
        QCOMPARE(names(p.rcd1->child(0)), QStringList{"CONN1"});
        // ShowIndex is the position in tree order.
        QCOMPARE(p.doc.tree.root()->item.ShowIndex, 0);
        // The moved node's ShowIndex must equal its tree position, so dropSubtree has to renumber
        // the tree after a move; the root stays at 0.
        QCOMPARE(p.rcd1->child(0)->item.ShowIndex, p.doc.tree.positionOf(p.rcd1->child(0)));
    }

    // In Reorder mode the dragged item takes the target sibling's row. Onto RCD1 at row 2, FUSE1
    // goes from row 0 to row 2 (FUSE2, RCD1, FUSE1). Onto FUSE2 at row 0, it goes back to row 0.
    void reorderModeStaysAmongSiblings()
    {
        Plant p;
        QCOMPARE(dropSubtree(p.doc, p.fuse1, p.doc, p.rcd1, DropMode::Reorder).check, DropCheck::Accepted);
        QCOMPARE(names(p.block1), (QStringList{"FUSE2", "RCD1", "FUSE1"}));
        QCOMPARE(dropSubtree(p.doc, p.fuse1, p.doc, p.fuse2, DropMode::Reorder).check, DropCheck::Accepted);
        QCOMPARE(names(p.block1), (QStringList{"FUSE1", "FUSE2", "RCD1"}));
        // A Fuse of another Block is no sibling.
        QCOMPARE(dropSubtree(p.doc, p.fuse1, p.doc, p.fuse3, DropMode::Reorder).check, DropCheck::NotAllowed);
        QCOMPARE(names(p.block1), (QStringList{"FUSE1", "FUSE2", "RCD1"}));
    }

    // The root is level 0, so O is level 1 and the Blocks B2..B7 take levels 2 to 7. S has three
    // levels below it (S1, S2, S3), so subtreeDepth is 3 and a drop puts its deepest item 4 levels
    // below the target.
    void depthLimit()
    {
        // A Block chain down to level 7, and a Block subtree 3 levels deep elsewhere.
        StructureDocument doc;
        makeRoot(doc);
        StructureNode *at = add(doc, doc.tree.root(), ItemType::Object, "O");
        QList<StructureNode *> chain;
        for (int level = 2; level <= 7; ++level)
            chain << (at = add(doc, at, ItemType::Block, QStringLiteral("B%1").arg(level)));
        StructureNode *obj2 = add(doc, doc.tree.root(), ItemType::Object, "O2");
        StructureNode *src = add(doc, obj2, ItemType::Block, "S");
        StructureNode *s1 = add(doc, src, ItemType::Block, "S1");
        StructureNode *s2 = add(doc, s1, ItemType::Fuse, "S2");
        add(doc, s2, ItemType::Connection, "S3");
        QCOMPARE(src->subtreeDepth(), 3);
        QCOMPARE(chain.last()->level(), 7);
        // Onto level 7 the deepest item would stand at level 11.
        QCOMPARE(dropSubtree(doc, src, doc, chain.last(), DropMode::Move).check, DropCheck::TooDeep);
        // A TooDeep drop changes nothing: S stays under O2.
        QCOMPARE(src->parent(), obj2);
        // Onto level 6 it ends at level 10.
        QCOMPARE(dropSubtree(doc, src, doc, chain.at(chain.size() - 2), DropMode::Move).check, DropCheck::Accepted);
        // Dropped onto B6 at level 6, S lands at level 7 and S3 at level 10. Ten levels are
        // accepted and eleven are refused.
        QCOMPARE(src->level(), 7);
    }

    void dropIntoAnotherDocumentGivesNewIds()
    {
        Plant a;
        StructureDocument b;
        makeRoot(b);
        StructureNode *bObj = add(b, b.tree.root(), ItemType::Object, "OTHER");
        StructureNode *bBlock = add(b, bObj, ItemType::Block, "B");
        // New IDs in the target document count up from its LastItemId. FUSE1 gets before+1 and its
        // child CONN1 gets before+2, and LastItemId ends 2 higher. The source loses FUSE1.
        const qint32 before = b.LastItemId;
        const DropOutcome o = dropSubtree(a.doc, a.fuse1, b, bBlock, DropMode::Move);
        QCOMPARE(o.check, DropCheck::Accepted);
        QCOMPARE(names(a.block1), (QStringList{"FUSE2", "RCD1"}));
        QCOMPARE(names(bBlock), QStringList{"FUSE1"});
        QCOMPARE(o.node->item.ID, before + 1);
        QCOMPARE(o.node->child(0)->item.ID, before + 2);
        QCOMPARE(b.LastItemId, before + 2);
        // Reordering works only within one tree.
        QCOMPARE(dropSubtree(a.doc, a.fuse2, b, o.node, DropMode::Reorder).check, DropCheck::NotAllowed);
    }

    void deleteAndRecreateTheRoot()
    {
        Plant p;
        // Deleting BLOCK1 returns its parent OBJ1 as the next node, and removes BLOCK1 with its
        // subtree from OBJ1's children.
        StructureNode *next = DeleteStructureItem(p.doc, p.block1, "All");
        QCOMPARE(next, p.obj);
        QCOMPARE(names(p.obj), (QStringList{"ROD1", "BLOCK2"}));
        // Deleting the root does not leave an empty tree. A new root named by the last argument
        // ("All") is returned, and the tree holds only that node.
        next = DeleteStructureItem(p.doc, p.doc.tree.root(), "All");
        QVERIFY(next && next->isRoot());
        QCOMPARE(p.doc.tree.count(), 1);
        QCOMPARE(next->item.Name, QStringLiteral("All"));
    }

    void redefineByLevel()
    {
        StructureDocument doc;
        makeRoot(doc);
        StructureNode *at = doc.tree.root();
        QList<StructureNode *> chain;
        // Builds a chain of Undefined items at levels 1 to 5, one under the other.
        for (int level = 1; level <= 5; ++level)
            chain << (at = add(doc, at, ItemType::Undefined, QStringLiteral("U%1").arg(level)));
        // Only levels 1 to 4 have a type to fall back to: Object, Block, Fuse, Connection. The
        // level 5 item stays Undefined, so 4 items are changed and that count is returned.
        QCOMPARE(RedefineUndefinedItems(doc), 4);
        QCOMPARE(chain[0]->item.Type, ItemType::Object);
        QCOMPARE(chain[1]->item.Type, ItemType::Block);
        QCOMPARE(chain[2]->item.Type, ItemType::Fuse);
        QCOMPARE(chain[3]->item.Type, ItemType::Connection);
        QCOMPARE(chain[4]->item.Type, ItemType::Undefined);
    }

    void typeChanges()
    {
        Plant p;
        // The root's type cannot be changed, and the call reports false.
        QVERIFY(!changeItemType(p.doc.tree.root(), ItemType::Object));
        QVERIFY(changeItemType(p.fuse2, ItemType::RCD));
        QCOMPARE(p.fuse2->item.Type, ItemType::RCD);
        // A type change keeps the item's Name.
        QCOMPARE(p.fuse2->item.Name, QStringLiteral("FUSE2"));
        // A Fuse with a Connection below cannot become a Lightning rod's child type.
        QVERIFY(!changeItemType(p.fuse1, ItemType::Electrode));
        QCOMPARE(p.fuse1->item.Type, ItemType::Fuse);
        // fuse2 is an RCD by now, and a Measurement under it is refused the Fuse type.
        StructureNode *m = add(p.doc, p.fuse2, ItemType::Measurement, "M");
        QVERIFY(!changeItemType(m, ItemType::Fuse));
    }
};

// A guiless main builds a core application only, so these tests run without a display.
QTEST_GUILESS_MAIN(TestTreeEditing)
#include "tst_treeediting.moc"
