// The structure print's layout: units from the text height, sections, pagination of a long
// section with its continuation chain.
#include "core/reports/StructurePrintPlan.h"
#include "core/structure/StructureTree.h"

#include <QtTest>

using namespace dv;

namespace {

// Builds a tree from lines "level type name" (level 1 = child of the root).
class TreeBuilder
{
public:
    explicit TreeBuilder(StructureTree &tree) : m_tree(tree)
    {
        TStructItemData root;
        root.Type = 0;
        m_stack = {tree.createRoot(root)};
    }
    StructureNode *add(int level, int type, const QString &name)
    {
        m_stack.resize(level);
        TStructItemData d;
        d.Type = type;
        d.Name = name;
        StructureNode *n = m_tree.addChild(m_stack.last(), d);
        m_stack.append(n);
        return n;
    }

private:
    StructureTree &m_tree;
    QList<StructureNode *> m_stack;
};

QStringList rowNames(const StructurePrintPage &page)
{
    QStringList out;
    for (const StructurePrintRow &r : page.rows)
        out << (r.continuation ? u'(' + r.node->item.Name + u')' : r.node->item.Name);
    return out;
}

} // namespace

class TestStructurePrintPlan : public QObject
{
    Q_OBJECT
private slots:
    void units_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("pitch");
        QTest::addColumn<double>("icon");
        QTest::addColumn<double>("indent");
        QTest::newRow("12 dots") << 12.0 << 14.0 << 13.0 << 21.0;     // 13.8, 12.6, 1.5 x 14
        QTest::newRow("100 dots") << 100.0 << 115.0 << 105.0 << 173.0; // 172.5 rounds up
        QTest::newRow("7 dots") << 7.0 << 8.0 << 7.0 << 12.0;         // 8.05, 7.35
    }
    void units()
    {
        QFETCH(double, t);
        const auto u = StructurePrintUnits::fromTextHeight(t);
        QTEST(u.pitch, "pitch");
        QTEST(u.iconSize, "icon");
        QTEST(u.indent, "indent");
    }

    void statusWords_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("shows");
        for (int t : {5, 6, 7, 8, 9, 10, 12, 13, 14, 16, 17, 45, 46, 47})
            QTest::addRow("type %d", t) << t << true;
        for (int t : {0, 1, 2, 3, 4, 11, 15, 23, 24, 44})
            QTest::addRow("type %d", t) << t << false;
    }
    void statusWords()
    {
        QFETCH(int, type);
        QTEST(showsStatusWord(type), "shows");
    }

    void statusKeys()
    {
        QCOMPARE(QByteArray(statusWordKey(0)), "text23_B");
        QCOMPARE(QByteArray(statusWordKey(7)), "text22_B");
        QCOMPARE(QByteArray(statusWordKey(1)), "text20_B");
        QCOMPARE(QByteArray(statusWordKey(5)), "");
    }

    void singleSectionOnOnePage()
    {
        StructureTree tree;
        TreeBuilder b(tree);
        b.add(1, 1, "Object");
        b.add(2, 2, "Block");
        b.add(3, 5, "Fuse 1");
        b.add(4, 23, "result"); // result nodes are left out
        b.add(3, 5, "Fuse 2");
        const auto u = StructurePrintUnits::fromTextHeight(10);
        const auto pages = planStructurePrint(tree, u, 1000);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(rowNames(pages[0]), (QStringList{"Block", "Fuse 1", "Fuse 2"}));
        QCOMPARE(pages[0].dashedLineY, -1.0);
        // x = left + level x I, y = top + L x position; the left and top offsets are L.
        QCOMPARE(pages[0].rows[0].pos, QPointF(12, 12));
        QCOMPARE(pages[0].rows[2].pos, QPointF(12 + 18, 12 + 2 * 12));
        QVERIFY(!pages[0].rows[0].hasParent);
        QVERIFY(pages[0].rows[2].hasParent);
        QCOMPARE(pages[0].rows[2].parentPos, QPointF(12, 12));
    }

    void sectionsAndCopies()
    {
        StructureTree tree;
        TreeBuilder b(tree);
        b.add(1, 1, "Object");
        b.add(2, 2, "Block A");
        b.add(3, 11, "Floor");     // drawn in Block A and again as a section of its own
        b.add(4, 5, "Fuse F");
        b.add(3, 2, "Block B");    // not in Block A's section; its own section
        b.add(4, 5, "Fuse B");
        b.add(3, 3, "Rod");        // kept without its children in Block A's section
        b.add(4, 7, "Electrode");
        const auto u = StructurePrintUnits::fromTextHeight(10);
        const auto pages = planStructurePrint(tree, u, 1000);
        QCOMPARE(pages.size(), 4);
        QCOMPARE(rowNames(pages[0]), (QStringList{"Block A", "Floor", "Fuse F", "Rod"}));
        QCOMPARE(rowNames(pages[1]), (QStringList{"Floor", "Fuse F"}));
        QCOMPARE(rowNames(pages[2]), (QStringList{"Block B", "Fuse B"}));
        QCOMPARE(rowNames(pages[3]), (QStringList{"Rod", "Electrode"}));
    }

    void longSectionContinues_data()
    {
        QTest::addColumn<double>("band");
        QTest::addColumn<QList<int>>("rowsPerPage"); // items (not chain rows) per page
        // L = 12: rows fit while y + L <= band - 3 L. First page: y = 12 + 12 k.
        // band 240: limit 204, k = 0..15 -> 16 items. Continuation pages carry a chain of
        // two (Block, Fuse) and start at 12 + 24 + 6 = 42: k = 0..12 -> 13 items.
        QTest::newRow("240 dots") << 240.0 << QList<int>{16, 13, 13};
        // A band that holds little still prints one item per page.
        QTest::newRow("tiny band") << 60.0 << QList<int>(42, 1);
    }
    void longSectionContinues()
    {
        QFETCH(double, band);
        QFETCH(QList<int>, rowsPerPage);
        StructureTree tree;
        TreeBuilder b(tree);
        b.add(1, 1, "Object");
        b.add(2, 2, "Block");
        b.add(3, 5, "Fuse");
        for (int i = 1; i <= 40; ++i)
            b.add(4, 14, QStringLiteral("Socket %1").arg(i));
        const auto u = StructurePrintUnits::fromTextHeight(10);
        const auto pages = planStructurePrint(tree, u, band);
        QList<int> counts;
        for (const auto &p : pages) {
            int n = 0;
            for (const auto &r : p.rows)
                n += r.continuation ? 0 : 1;
            counts << n;
        }
        QCOMPARE(counts, rowsPerPage);
        if (band < 100)
            return;
        const StructurePrintPage &second = pages[1];
        QCOMPARE(rowNames(second).mid(0, 3), (QStringList{"(Block)", "(Fuse)", "Socket 15"}));
        QCOMPARE(second.rows[0].pos, QPointF(12, 12));
        QCOMPARE(second.rows[1].pos, QPointF(12 + 18, 24));
        QVERIFY(second.rows[1].hasParent); // the chain has its own connectors
        QCOMPARE(second.dashedLineY, 12 + 24 + 3.0);
        QCOMPARE(second.rows[2].pos, QPointF(12 + 36, 42));
        QCOMPARE(second.rows[2].parentPos, QPointF(12 + 18, 24)); // from the grey Fuse
    }
};

QTEST_MAIN(TestStructurePrintPlan)
#include "tst_structureprintplan.moc"
