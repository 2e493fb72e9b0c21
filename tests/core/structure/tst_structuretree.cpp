// The tree container and the drop rules that move subtrees in it.
#include "core/structure/ItemHierarchy.h"
#include "core/structure/ItemType.h"
#include "core/structure/StructureTree.h"

#include <QtTest>

using namespace dv;
namespace T = dv::ItemType;

namespace {

// The ID is the node count before insertion, so IDs follow creation order after the root's 0: in
// Sample, O1 is 1 and B2 is 8. row goes straight to addChild; -1 appends, as the rows below show.
StructureNode *add(StructureTree &tree, StructureNode *parent, int type, const QString &name, int row = -1)
{
    TStructItemData d;
    d.Type = type;
    d.Name = name;
    d.ID = tree.count();
    return tree.addChild(parent, d, row);
}

// Walks the tree root first, each node before its children, and prefixes each name with one dot
// per level, root at level 0; "..B1" is a level-2 node.
QString names(const StructureTree &tree)
{
    QStringList out;
    tree.walk([&out](StructureNode &n) { out << QString(n.level(), '.') + n.item.Name; });
    return out.join(' ');
}

// root
//   O1
//     B1
//       F1
//         F2
//       F3
//     LR
//   O2
//     B2
struct Sample
{
    StructureTree tree;
    // One pointer per node of the diagram above, so tests can name nodes directly.
    StructureNode *root, *o1, *b1, *f1, *f2, *f3, *lr, *o2, *b2;
    Sample()
    {
        TStructItemData r;
        r.Name = "root";
        r.ID = 0;
        root = tree.createRoot(r);
        o1 = add(tree, root, T::Object, "O1");
        b1 = add(tree, o1, T::Block, "B1");
        f1 = add(tree, b1, T::Fuse, "F1");
        f2 = add(tree, f1, T::Fuse, "F2");
        f3 = add(tree, b1, T::Fuse, "F3");
        lr = add(tree, o1, T::LightningRod, "LR");
        o2 = add(tree, root, T::Object, "O2");
        b2 = add(tree, o2, T::Block, "B2");
    }
};

// Logs each listener callback as text, so a test can check that every change is reported before it
// happens and again once it is done, in the right order.
class Recorder : public StructureTreeListener
{
public:
    QStringList log;
    void aboutToInsert(StructureNode *p, int row) override { log << QString("+%1@%2").arg(p->item.Name).arg(row); }
    void inserted(StructureNode *n) override { log << "inserted " + n->item.Name; }
    void aboutToRemove(StructureNode *n) override { log << "-" + n->item.Name; }
    void removed() override { log << "removed"; }
    void aboutToMove(StructureNode *n, StructureNode *p, int row) override
    {
        log << QString("move %1 to %2@%3").arg(n->item.Name, p->item.Name).arg(row);
    }
    void moved(StructureNode *n) override { log << "moved " + n->item.Name; }
};

} // namespace

class TestStructureTree : public QObject
{
    Q_OBJECT

private slots:
    // The raw result lines of a record come back as they were put in, whatever they hold.
    void rawResultLinesKeepEveryLine_data()
    {
        // The rows hold empty strings, non-ASCII text, an embedded NUL, CR/LF and a
        // 20000-character line; a LineBlock must keep each of them unchanged, with no splitting at
        // line ends and no trimming.
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("none") << QStringList();
        QTest::newRow("instrument lines") << QStringList{"F;101;1;0;0.12;ohm;!3F2A", "F;202;2;0;", "G;7"};
        QTest::newRow("not ASCII") << QStringList{QString::fromUtf8("F;101;1;0;0.12;\u00b5A;"), QString::fromUtf8("\u0160\u0105\u0416")};
        QTest::newRow("empty lines") << QStringList{"", "F", ""};
        QTest::newRow("long line") << QStringList{QString(200, u'x'), QString(20000, u';')};
        QTest::newRow("NUL and line ends") << QStringList{QString::fromUtf8("a\0b", 3), "c\r\nd", "\n"};
    }
    // Covers conversion both ways, iteration, indexing, equality with a QStringList, building with
    // <<, inequality after one extra line, and clear().
    void rawResultLinesKeepEveryLine()
    {
        QFETCH(QStringList, lines);
        LineBlock raw = lines;
        QCOMPARE(raw.toList(), lines);
        QCOMPARE(raw.size(), lines.size());
        QCOMPARE(raw.isEmpty(), lines.isEmpty());
        QStringList walked;
        for (const QString &line : raw)
            walked << line;
        QCOMPARE(walked, lines);
        for (qsizetype i = 0; i < lines.size(); ++i)
            QCOMPARE(raw[i], lines[i]);
        QVERIFY(raw == lines);
        LineBlock appended;
        for (const QString &line : lines)
            appended << line;
        QVERIFY(appended == raw);
        appended << QStringLiteral("more");
        QVERIFY(!(appended == raw));
        appended.clear();
        QVERIFY(appended.isEmpty());
    }

    // Display lines are a LineBlock too: the table, the export and the reports read them with
    // value(), join() and appends of whole lists, as they read a QStringList.
    void lineBlockAnswersAsAList_data() { rawResultLinesKeepEveryLine_data(); }
    // value(i) is tried from -1 to size + 1, so out-of-range indices must give the same default as
    // QStringList::value. += appends the list after the line already held, and != is tried with
    // the operands in both orders.
    void lineBlockAnswersAsAList()
    {
        QFETCH(QStringList, lines);
        const LineBlock block = lines;
        for (qsizetype i = -1; i <= lines.size() + 1; ++i)
            QCOMPARE(block.value(i), lines.value(i));
        QCOMPARE(block.join(u'\n'), lines.join(u'\n'));
        LineBlock appended{QStringLiteral("X#PNa")};
        appended += lines;
        QCOMPARE(appended.toList(), QStringList{QStringLiteral("X#PNa")} + lines);
        QVERIFY(appended != lines);
        QVERIFY(lines != appended);
    }

    // positionOf counts the walk order from the root as 0, so F3 is 5 (root, O1, B1, F1, F2, F3).
    // level() counts from the root at 0, so F2 is 4. subtreeDepth counts levels below the node, so
    // O1 with B1, F1 and F2 under it gives 3. row() is the index among siblings, and a tree that
    // does not hold a node answers false and -1.
    void treeOrderAndQueries()
    {
        Sample s;
        QCOMPARE(names(s.tree), QString("root .O1 ..B1 ...F1 ....F2 ...F3 ..LR .O2 ..B2"));
        QCOMPARE(s.tree.count(), 9);
        QCOMPARE(s.tree.positionOf(s.f3), 5);
        QCOMPARE(s.tree.findById(s.f2->item.ID), s.f2);
        QVERIFY(!s.tree.findById(99));
        QCOMPARE(s.f2->level(), 4);
        QCOMPARE(s.o1->subtreeDepth(), 3);
        QCOMPARE(s.f3->previousSibling(), s.f1);
        QVERIFY(!s.f1->previousSibling());
        QCOMPARE(s.lr->row(), 1);
        StructureTree other;
        QVERIFY(!other.contains(s.f1));
        QCOMPARE(other.positionOf(s.f1), -1);
        // A subtree's walk: the node first, then each child's subtree in row order.
        QStringList below;
        s.b1->walk([&below](StructureNode &n) { below << n.item.Name; });
        QCOMPARE(below.join(u' '), QString("B1 F1 F2 F3"));
        QCOMPARE(int(s.b1->subtreeInOrder().size()), 4);
        QCOMPARE(s.b1->subtreeInOrder().back(), s.f3);
        QStringList asked;
        QVERIFY(s.o1->anyInSubtree([&asked](const StructureNode &n) { asked << n.item.Name; return n.item.Name == u"F2"; }));
        QCOMPARE(asked.join(u' '), QString("O1 B1 F1 F2")); // stops at the first that passes
        QVERIFY(!s.o2->anyInSubtree([](const StructureNode &n) { return n.item.Name == u"F1"; }));
    }

    // Row 0 puts R0 before F1; row 99 is past the child count and appends R9 at the end instead of
    // failing. A null parent gives a null result.
    void insertAtPosition()
    {
        Sample s;
        add(s.tree, s.b1, T::RCD, "R0", 0);
        add(s.tree, s.b1, T::RCD, "R9", 99);
        QCOMPARE(names(s.tree), QString("root .O1 ..B1 ...R0 ...F1 ....F2 ...F3 ...R9 ..LR .O2 ..B2"));
        QVERIFY(!s.tree.addChild(nullptr, TStructItemData()));
    }

    // Removing B1 takes F1, F2 and F3 with it; removing the root empties the tree.
    void removeSubtree()
    {
        Sample s;
        s.tree.removeSubtree(s.b1);
        QCOMPARE(names(s.tree), QString("root .O1 ..LR .O2 ..B2"));
        s.tree.removeSubtree(s.tree.root());
        QVERIFY(s.tree.isEmpty());
        QCOMPARE(s.tree.count(), 0);
    }

    // Moving F1 to row 2 among B1's children F1 and F3 lands it after F3. Refused moves (into the
    // node's own subtree, onto itself, or of the root) return false and leave the order exactly as
    // before.
    void moveSubtree_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("result");
        QTest::newRow("to other object") << "B1" << "O2" << -1 << true
                                         << "root .O1 ..LR .O2 ..B2 ..B1 ...F1 ....F2 ...F3";
        QTest::newRow("first among siblings") << "F3" << "B1" << 0 << true
                                              << "root .O1 ..B1 ...F3 ...F1 ....F2 ..LR .O2 ..B2";
        QTest::newRow("down among siblings") << "F1" << "B1" << 2 << true
                                             << "root .O1 ..B1 ...F3 ...F1 ....F2 ..LR .O2 ..B2";
        QTest::newRow("into own subtree") << "B1" << "F2" << -1 << false
                                          << "root .O1 ..B1 ...F1 ....F2 ...F3 ..LR .O2 ..B2";
        QTest::newRow("onto itself") << "B1" << "B1" << -1 << false
                                     << "root .O1 ..B1 ...F1 ....F2 ...F3 ..LR .O2 ..B2";
        QTest::newRow("root") << "root" << "O2" << -1 << false
                              << "root .O1 ..B1 ...F1 ....F2 ...F3 ..LR .O2 ..B2";
    }
    void moveSubtree()
    {
        QFETCH(QString, node);
        QFETCH(QString, parent);
        QFETCH(int, row);
        QFETCH(bool, ok);
        QFETCH(QString, result);
        Sample s;
        // Finds a node by name with a full walk; Sample's names are unique, so the match is
        // unambiguous.
        auto byName = [&s](const QString &n) {
            StructureNode *found = nullptr;
            s.tree.walk([&](StructureNode &x) { if (x.item.Name == n) found = &x; });
            return found;
        };
        QCOMPARE(s.tree.moveSubtree(byName(node), byName(parent), row), ok);
        QCOMPARE(names(s.tree), result);
    }

    // The callback runs for each copied node in walk order, so IDs 100 to 104 go to B1, F1, F2, M
    // and F3, and M gets 103. With false as the third argument the Measurement M is left out. The
    // source keeps its 9 nodes plus M.
    void copySubtreeIntoOtherTree()
    {
        Sample s;
        add(s.tree, s.f1, T::Measurement, "M");
        StructureTree target;
        TStructItemData r;
        r.Name = "root";
        StructureNode *root = target.createRoot(r);
        qint32 nextId = 100;
        StructureNode *copy = target.copySubtree(s.b1, root, true, [&](const StructureNode &, StructureNode &c) {
            c.item.ID = nextId++;
        });
        QVERIFY(copy);
        QCOMPARE(names(target), QString("root .B1 ..F1 ...F2 ...M ..F3"));
        QCOMPARE(target.findById(103)->item.Name, QString("M"));
        QCOMPARE(s.tree.count(), 10); // the source is untouched
        StructureTree noMeasurements;
        noMeasurements.copySubtree(s.b1, noMeasurements.createRoot(r), false);
        QCOMPARE(names(noMeasurements), QString("root .B1 ..F1 ...F2 ..F3"));
        QVERIFY(!s.tree.copySubtree(s.b1, s.f2, true)); // into its own subtree
    }

    // An insert reports parent and row first ("+B2@0", since B2 had no children), then the new
    // node. A move reports node, new parent and row, then the moved node. A remove reports the
    // node, then removed() with no argument.
    void listenerBracketsChanges()
    {
        Sample s;
        Recorder rec;
        s.tree.setListener(&rec);
        add(s.tree, s.b2, T::Fuse, "F9");
        s.tree.moveSubtree(s.f3, s.b2, 0);
        s.tree.removeSubtree(s.lr);
        QCOMPARE(rec.log, (QStringList{"+B2@0", "inserted F9", "move F3 to B2@0", "moved F3", "-LR", "removed"}));
    }

    // Move mode: target type must be an allowed parent and the subtree must fit the depth.
    void checkDrop_data()
    {
        // In Move mode the target must be a type allowed as parent and must not already be the
        // source's parent. Reorder accepts only siblings under the same parent, so F3 in B1 and
        // B2F in B2 are refused. M may go onto a fuse but not onto the root.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("expected");
        const int move = int(DropMode::Move), reorder = int(DropMode::Reorder);
        const int ok = int(DropCheck::Accepted), no = int(DropCheck::NotAllowed);
        QTest::newRow("fuse onto rcd") << "F3" << "R" << move << ok;
        QTest::newRow("fuse onto lightning rod") << "F3" << "LR" << move << no;
        QTest::newRow("fuse onto own parent") << "F3" << "B1" << move << no;
        QTest::newRow("block into own subtree") << "B1" << "F2" << move << no;
        QTest::newRow("block onto other object") << "B1" << "O2" << move << ok;
        QTest::newRow("object onto root") << "O2" << "root" << move << no; // root is its parent
        QTest::newRow("root") << "root" << "O1" << move << no;
        QTest::newRow("reorder siblings") << "F3" << "F1" << reorder << ok;
        QTest::newRow("reorder across blocks") << "F3" << "B2F" << reorder << no;
        QTest::newRow("measurement onto fuse") << "M" << "F3" << move << ok;
        QTest::newRow("measurement onto root") << "M" << "root" << move << no;
    }
    void checkDrop()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(int, mode);
        QFETCH(int, expected);
        Sample s;
        // Extra nodes for the rows: R and B2F under B2, and M under F2.
        add(s.tree, s.b2, T::RCD, "R");
        add(s.tree, s.b2, T::Fuse, "B2F");
        add(s.tree, s.f2, T::Measurement, "M");
        auto byName = [&s](const QString &n) {
            StructureNode *found = nullptr;
            s.tree.walk([&](StructureNode &x) { if (x.item.Name == n) found = &x; });
            return found;
        };
        QCOMPARE(int(dv::checkDrop(byName(source), byName(target), DropMode(mode))), expected);
    }

    // A damaged file may nest items very deep; walking, measuring, copying and freeing such a
    // chain must not exhaust the stack.
    void deepChainIsSafe()
    {
        auto tree = std::make_unique<StructureTree>();
        StructureNode *node = tree->createRoot(TStructItemData());
        StructureNode *first = nullptr;
        for (int i = 0; i < 200000; ++i) {
            node = tree->addChild(node, TStructItemData());
            if (!first)
                first = node;
        }
        QCOMPARE(tree->count(), 200001);
        QCOMPARE(first->subtreeDepth(), 199999);
        QVERIFY(!first->anyInSubtree([](const StructureNode &n) { return n.childCount() > 1; }));
        StructureTree other;
        other.copySubtree(first, other.createRoot(TStructItemData()), true);
        QCOMPARE(other.count(), 200001);
        tree.reset();
    }

    // A subtree three levels deep fits under level 6 but not under level 7.
    void dropDepth()
    {
        // chain[i] holds level i + 2. Under chain[4] (level 6) the source S lands at level 7 and
        // S3 at 10, which is accepted; under chain[5] S3 would reach 11, which gives TooDeep. The
        // source comes from another tree, and Move still accepts it.
        StructureTree tree;
        StructureNode *node = tree.createRoot(TStructItemData());
        node = add(tree, node, T::Object, "O");
        QList<StructureNode *> chain;
        for (int level = 2; level <= 9; ++level) {
            node = add(tree, node, level % 2 ? T::Fuse : T::Block, QString("L%1").arg(level));
            chain.append(node);
        }
        StructureTree other;
        StructureNode *top = add(other, other.createRoot(TStructItemData()), T::Object, "O");
        StructureNode *source = add(other, top, T::Block, "S");
        add(other, add(other, add(other, source, T::Fuse, "S1"), T::Fuse, "S2"), T::Fuse, "S3");
        QCOMPARE(source->subtreeDepth(), 3);
        QCOMPARE(chain[4]->level(), 6);
        QCOMPARE(dv::checkDrop(source, chain[4], DropMode::Move), DropCheck::Accepted);
        QCOMPARE(chain[5]->level(), 7);
        QCOMPARE(dv::checkDrop(source, chain[5], DropMode::Move), DropCheck::TooDeep);
        // Reorder never crosses documents.
        QCOMPARE(dv::checkDrop(source, chain[4], DropMode::Reorder), DropCheck::NotAllowed);
    }
};

QTEST_GUILESS_MAIN(TestStructureTree)
#include "tst_structuretree.moc"
