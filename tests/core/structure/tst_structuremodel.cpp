// Item types, the placement rules and creating items.
#include "core/structure/ItemHierarchy.h"
#include "core/structure/ItemType.h"
#include "core/structure/MeasureChecklist.h"
#include "core/structure/StructureDocument.h"

#include <QtTest>

using namespace dv;
namespace T = dv::ItemType;

// Lets QList<int> serve as a column type in the data-driven tests below, which carry type paths,
// lists of enabled add types and mask bit numbers.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// A small tree built from a path of types below the root: root -> t[0] -> t[1] ...
struct Chain
{
    StructureTree tree;
    QList<StructureNode *> nodes; // nodes[0] is the root

    // Creates a root of type Root, then hangs each listed type below the node before it, so
    // nodes.size() is types.size() + 1 and nodes[i] sits at depth i; {1, 2, 5} gives root ->
    // Object -> Block -> Fuse. Items get only a type, with no name, ID or settings, because the
    // rules tested with a Chain look at types alone.
    explicit Chain(const QList<int> &types)
    {
        TStructItemData root;
        root.Type = T::Root;
        nodes.append(tree.createRoot(root));
        for (int t : types) {
            TStructItemData d;
            d.Type = t;
            nodes.append(tree.addChild(nodes.last(), d));
        }
    }
    // The chain's deepest node, or the root for an empty path; nodes added later with add() are
    // not appended to nodes, so this keeps naming the chain's end.
    StructureNode *last() const { return nodes.last(); }
    // Adds an item of the given type under any parent without recording it in nodes; canChangeType
    // uses it to give the tested item children while last() still returns that item.
    StructureNode *add(StructureNode *parent, int type)
    {
        TStructItemData d;
        d.Type = type;
        return tree.addChild(parent, d);
    }
};

// A template source whose currentNames give base names for four types; UniqueItemName numbers
// them, so the first Object under the root becomes "OBJECT1".
ItemTemplateSource namesSource()
{
    ItemTemplateSource s;
    s.currentNames = {{T::Object, "OBJECT"}, {T::Block, "BLOCK"}, {T::Fuse, "FUSE"}, {T::RCD, "RCD"}};
    return s;
}

} // namespace

class TestStructureModel : public QObject
{
    Q_OBJECT

private slots:
    // ItemImage gives -1 for the root, for unused type numbers such as 18 and 43, and for values
    // outside the range such as -1 and 1000; some types keep their own number as image (22, 23),
    // while the others map to a separate image index.
    void itemImage_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("image");
        QTest::newRow("root") << 0 << -1;
        QTest::newRow("object") << 1 << 9;
        QTest::newRow("string") << 17 << 74;
        QTest::newRow("connection") << 14 << 71;
        QTest::newRow("undefined") << 22 << 22;
        QTest::newRow("measurement") << 23 << 23;
        QTest::newRow("pv measurement") << 24 << 62;
        QTest::newRow("sub distribution") << 32 << 55;
        QTest::newRow("cont E") << 42 << 50;
        QTest::newRow("level3") << 47 << 88;
        QTest::newRow("gap 18") << 18 << -1;
        QTest::newRow("gap 43") << 43 << -1;
        QTest::newRow("negative") << -1 << -1;
        QTest::newRow("large") << 1000 << -1;
    }
    void itemImage()
    {
        QFETCH(int, type);
        QFETCH(int, image);
        QCOMPARE(ItemImage(type), image);
    }

    // bits lists the exact set bits of a new item's mask: each measurable type owns its own run of
    // bit numbers (Fuse 0 to 7, RCD 8 and 9, up to Earthing 16), and container types such as Block
    // and Object start with an empty mask.
    void defaultMeasureMask_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("bits");
        QTest::newRow("fuse") << int(T::Fuse) << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("rcd") << int(T::RCD) << QList<int>{8, 9};
        QTest::newRow("electrode") << int(T::Electrode) << QList<int>{10, 11, 12};
        QTest::newRow("connection el") << int(T::ConnectionEl) << QList<int>{13};
        QTest::newRow("connection mpe") << int(T::ConnectionMPE) << QList<int>{14, 15};
        QTest::newRow("earthing") << int(T::Earthing) << QList<int>{16};
        QTest::newRow("block") << int(T::Block) << QList<int>{};
        QTest::newRow("object") << int(T::Object) << QList<int>{};
    }
    // All 40 bits are checked both ways, so an extra set bit fails as well as a missing one; 40
    // bits fill the five bytes that measureMaskLayout probes.
    void defaultMeasureMask()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, bits);
        const MeasureMask mask = dv::defaultMeasureMask(type);
        for (int b = 0; b < 40; ++b)
            QCOMPARE(mask.test(b), bits.contains(b));
    }

    // Bit n lives in bytes[n / 8] at position n % 8, least significant first: bit 9 gives bytes[1]
    // == 0x02 and bit 39 gives bytes[4] == 0x80. set(n, false) clears a bit, and bit 40 lies past
    // the fifth byte, so set(40) changes nothing.
    void measureMaskLayout()
    {
        MeasureMask m;
        m.set(0);
        m.set(9);
        m.set(39);
        QCOMPARE(m.bytes[0], quint8(0x01));
        QCOMPARE(m.bytes[1], quint8(0x02));
        QCOMPARE(m.bytes[4], quint8(0x80));
        m.set(9, false);
        QCOMPARE(m.bytes[1], quint8(0));
        m.set(40); // out of range: ignored
        QCOMPARE(m.bytes[4], quint8(0x80));
    }

    // Which add commands a selected item enables, and whether it can be deleted.
    void addItemControls_data()
    {
        // path is built as in Chain; enabled is the exact, ordered list of types the add commands
        // offer for the last item, e.g. the root offers only Object (1) and a Fuse offers Block,
        // Fuse, RCD and Connection (2, 5, 6, 14).
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<QList<int>>("enabled");
        QTest::addColumn<bool>("deletable");
        QTest::newRow("root") << QList<int>{} << QList<int>{1} << false;
        QTest::newRow("object") << QList<int>{1} << QList<int>{2, 3, 4, 11, 15} << true;
        QTest::newRow("block") << QList<int>{1, 2} << QList<int>{2, 5, 6, 12, 13} << true;
        QTest::newRow("lightning rod") << QList<int>{1, 3} << QList<int>{7, 8} << true;
        QTest::newRow("mpe") << QList<int>{1, 4} << QList<int>{9, 10} << true;
        QTest::newRow("fuse") << QList<int>{1, 2, 5} << QList<int>{2, 5, 6, 14} << true;
        QTest::newRow("rcd") << QList<int>{1, 2, 6} << QList<int>{2, 5, 6} << true;
        QTest::newRow("floor") << QList<int>{1, 11} << QList<int>{12, 13} << true;
        QTest::newRow("room") << QList<int>{1, 11, 12} << QList<int>{13} << true;
        QTest::newRow("inverter") << QList<int>{1, 15} << QList<int>{16, 17} << true;
        QTest::newRow("string") << QList<int>{1, 15, 17} << QList<int>{16} << true;
        QTest::newRow("panel") << QList<int>{1, 15, 16} << QList<int>{} << true;
        QTest::newRow("electrode") << QList<int>{1, 3, 7} << QList<int>{} << true;
        QTest::newRow("connection") << QList<int>{1, 2, 5, 14} << QList<int>{} << true;
        QTest::newRow("undefined") << QList<int>{22} << QList<int>{} << true;
        QTest::newRow("measurement") << QList<int>{1, 2, 5, 23} << QList<int>{} << true;
        // Unlike an ordinary measurement (23), a pv measurement and the items of types 30, 31 and
        // 45 in these rows cannot be deleted, and none of them offers any add type.
        QTest::newRow("pv measurement") << QList<int>{1, 15, 24} << QList<int>{} << false;
        QTest::newRow("object_an") << QList<int>{30} << QList<int>{} << false;
        QTest::newRow("distribution board") << QList<int>{30, 31} << QList<int>{} << false;
        QTest::newRow("level1") << QList<int>{45} << QList<int>{} << false;
    }
    // Besides the row's values, every row must leave addAllMainProtCondEnabled off, and a null
    // selection must offer no add types at all.
    void addItemControls()
    {
        QFETCH(QList<int>, path);
        QFETCH(QList<int>, enabled);
        QFETCH(bool, deletable);
        Chain chain(path);
        const AddItemControls c = UpdateAddItemControls(chain.last());
        QCOMPARE(c.enabledAddTypes, enabled);
        QCOMPARE(c.deleteEnabled, deletable);
        QVERIFY(!c.addAllMainProtCondEnabled);
        QVERIFY(UpdateAddItemControls(nullptr).enabledAddTypes.isEmpty());
    }

    // path leads to the item; children are added below it; newType is tried.
    void canChangeType_data()
    {
        // The rows show the rules CanChangeType keeps: the same type is refused; the new type must
        // fit under the current parent; each existing child must still fit under the new type;
        // measurement and undefined children do not block a change; nothing becomes Undefined or
        // Measurement, and a measurement itself never changes.
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<QList<int>>("children");
        QTest::addColumn<int>("newType");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("block to fuse") << QList<int>{1, 2, 2} << QList<int>{5} << 5 << true;
        QTest::newRow("block with room to fuse") << QList<int>{1, 2, 2} << QList<int>{12} << 5 << false;
        QTest::newRow("block with room to rcd") << QList<int>{1, 2, 2} << QList<int>{12} << 6 << false;
        QTest::newRow("same type") << QList<int>{1, 2} << QList<int>{} << 2 << false;
        QTest::newRow("top block to fuse") << QList<int>{1, 2} << QList<int>{} << 5 << false; // parent Object
        QTest::newRow("fuse to connection") << QList<int>{1, 2, 5, 5} << QList<int>{} << 14 << true;
        QTest::newRow("fuse with child to connection") << QList<int>{1, 2, 5, 5} << QList<int>{5} << 14 << false;
        // Children of types 23 and 22 do not stop the fuse becoming an RCD, whereas the Fuse child
        // in the row above stops it becoming a Connection.
        QTest::newRow("fuse keeps measurements") << QList<int>{1, 2, 5, 5} << QList<int>{23, 22} << 6 << true;
        // An item below an Undefined item cannot change at all, not even into an Object.
        QTest::newRow("under undefined") << QList<int>{22, 2} << QList<int>{} << 1 << false;
        QTest::newRow("measurement") << QList<int>{1, 2, 23} << QList<int>{} << 5 << false;
        QTest::newRow("into undefined") << QList<int>{1, 2} << QList<int>{} << 22 << false;
        QTest::newRow("into measurement") << QList<int>{1, 2} << QList<int>{} << 23 << false;
        QTest::newRow("electrode to conn el") << QList<int>{1, 3, 7} << QList<int>{23} << 8 << true;
        QTest::newRow("lightning rod to mpe") << QList<int>{1, 3} << QList<int>{7} << 4 << false;
        QTest::newRow("object to object_an") << QList<int>{1} << QList<int>{} << 30 << true;
        QTest::newRow("circuit_an to sub board") << QList<int>{30, 31, 33} << QList<int>{33} << 32 << true;
        QTest::newRow("cont to circuit_an") << QList<int>{30, 31, 34} << QList<int>{} << 33 << true;
    }
    // Children go under chain.last() through add(), so last() still names the item whose type is
    // tried.
    void canChangeType()
    {
        QFETCH(QList<int>, path);
        QFETCH(QList<int>, children);
        QFETCH(int, newType);
        QFETCH(bool, allowed);
        Chain chain(path);
        for (int c : children)
            chain.add(chain.last(), c);
        QCOMPARE(CanChangeType(chain.last(), newType), allowed);
    }

    // The root refuses every type that allItemTypes returns.
    void rootNeverChangesType()
    {
        Chain chain({});
        for (int t : allItemTypes())
            QVERIFY(!CanChangeType(chain.nodes[0], t));
    }

    // A new name is the base plus one more than the highest number among the parent's children
    // named with that base; with no parent the result is base plus 1.
    void uniqueItemName()
    {
        Chain chain({1, 2});
        StructureNode *block = chain.last();
        QCOMPARE(UniqueItemName(nullptr, "FUSE"), QString("FUSE1"));
        for (const char *expected : {"FUSE1", "FUSE2", "FUSE3"}) {
            const QString name = UniqueItemName(block, "FUSE");
            QCOMPARE(name, QString(expected));
            chain.add(block, T::Fuse)->item.Name = name;
        }
        // The second fuse is renamed from FUSE2 to FUSE7, so the children hold 1, 7 and 3; the
        // next name is FUSE8, and the gap at 2 is not filled.
        block->child(1)->item.Name = "FUSE7";
        QCOMPARE(UniqueItemName(block, "FUSE"), QString("FUSE8"));
        // Rests that are not plain decimal numbers count as 0.
        for (const char *odd : {"FUSE12a", "FUSE-40", "FUSE 99", "FUSE99999999999999999999999"})
            chain.add(block, T::Fuse)->item.Name = odd;
        // The 20-digit suffix counts as 0 like the other odd rests, so the highest number stays 7.
        QCOMPARE(UniqueItemName(block, "FUSE"), QString("FUSE8"));
    }

    // On an empty document the first add creates the root whatever type is asked for, named by the
    // last argument, with ID 0 and ShowIndex -1. The second add puts the Object under the root
    // with ID 1, which LastItemId records, ShowIndex 0 and selectRoot set.
    void newStructure()
    {
        StructureDocument doc;
        const ItemTemplateSource src = namesSource();
        AddItemResult r = AddStructureItem(doc, T::Object, nullptr, src, "All items");
        QVERIFY(r.node && r.node->isRoot());
        QCOMPARE(r.node->item.Type, 0);
        QCOMPARE(r.node->item.Name, QString("All items"));
        QCOMPARE(r.node->item.ID, 0);
        QCOMPARE(r.node->item.ShowIndex, -1);
        r = AddStructureItem(doc, T::Object, nullptr, src, "All items");
        QVERIFY(r.selectRoot);
        QCOMPARE(r.node->parent(), doc.tree.root());
        QCOMPARE(r.node->item.Name, QString("OBJECT1"));
        QCOMPARE(r.node->item.ID, 1);
        QCOMPARE(doc.LastItemId, 1);
        QCOMPARE(r.node->item.ShowIndex, 0);
        // An Object goes under the root whatever is selected.
        StructureNode *object = r.node;
        r = AddStructureItem(doc, T::Object, object, src, "All items");
        QCOMPARE(r.node->parent(), doc.tree.root());
        QCOMPARE(r.node->item.Name, QString("OBJECT2"));
    }

    // Settings, comment and number from the source are copied into a new Block, while the measure
    // mask comes from defaultMeasureMask for the new type: empty for the Block and the RCD bits
    // for the RCD.
    void templateInheritsPanelValues()
    {
        StructureDocument doc;
        ItemTemplateSource src = namesSource();
        AddStructureItem(doc, T::Object, nullptr, src, "root");
        StructureNode *object = AddStructureItem(doc, T::Object, nullptr, src, "root").node;
        src.settings[size_t(ItemSetting::Phase)] = QString("L1");
        src.settings[size_t(ItemSetting::CircuitBreaker)] = QString("B16");
        src.comment = QString("kitchen");
        src.number = QString("3");
        StructureNode *block = AddStructureItem(doc, T::Block, object, src, "root").node;
        QCOMPARE(block->item.setting(ItemSetting::Phase), QString("L1"));
        QCOMPARE(block->item.setting(ItemSetting::CircuitBreaker), QString("B16"));
        QCOMPARE(block->item.Comment, QString("kitchen"));
        QCOMPARE(block->item.Number, QString("3"));
        QVERIFY(block->item.MeasureMask.isEmpty());
        StructureNode *rcd = AddStructureItem(doc, T::RCD, block, src, "root").node;
        QCOMPARE(rcd->item.MeasureMask, dv::defaultMeasureMask(T::RCD));
        QCOMPARE(rcd->item.Name, QString("RCD1"));
        QVERIFY(block->expanded); // parent below the root opens
        // A new Object never inherits settings.
        StructureNode *object2 = AddStructureItem(doc, T::Object, object, src, "root").node;
        QVERIFY(object2->item.setting(ItemSetting::Phase).isEmpty());
        QVERIFY(object2->item.Comment.isEmpty());
        // A type without a names box keeps the previous name.
        src.currentNames.remove(T::Fuse);
        StructureNode *fuse = AddStructureItem(doc, T::Fuse, block, src, "root").node;
        QCOMPARE(fuse->item.Name, QString("OBJECT1"));
    }

    // The report data set on doc.ItemTemplate (the created flags, an edit text and ShowIndex 7)
    // does not reach the new item, whose ShowIndex is 0 as the first Object's.
    void reportDataIsNotInherited()
    {
        StructureDocument doc;
        const ItemTemplateSource src = namesSource();
        AddStructureItem(doc, T::Object, nullptr, src, "root");
        doc.ItemTemplate.ProtData_DE.Created = true;
        doc.ItemTemplate.ProtData_DE.setEditText(5, "x");
        doc.ItemTemplate.reportForm(ReportForm::PV).setCreated(true);
        doc.ItemTemplate.ShowIndex = 7;
        StructureNode *n = AddStructureItem(doc, T::Object, nullptr, src, "root").node;
        QVERIFY(!n->item.ProtData_DE.Created);
        QVERIFY(n->item.ProtData_DE.editText(5).isEmpty());
        QVERIFY(!n->item.reportForm(ReportForm::PV).created());
        QCOMPARE(n->item.ShowIndex, 0);
    }

    // Object sits at level 1 and Block at level 2, then Fuse on odd levels and Block on even ones
    // up to kMaxItemLevel. One level more fails with MaxLevel and leaves LastItemId and the node
    // count as they were, so a refused add uses up no ID.
    void depthLimit()
    {
        StructureDocument doc;
        const ItemTemplateSource src = namesSource();
        AddStructureItem(doc, T::Object, nullptr, src, "root");
        StructureNode *node = AddStructureItem(doc, T::Object, nullptr, src, "root").node;
        node = AddStructureItem(doc, T::Block, node, src, "root").node;
        for (int level = 3; level <= kMaxItemLevel; ++level) {
            node = AddStructureItem(doc, level % 2 ? T::Fuse : T::Block, node, src, "root").node;
            QVERIFY(node);
            QCOMPARE(node->level(), level);
        }
        const qint32 lastId = doc.LastItemId;
        const int count = doc.tree.count();
        const AddItemResult r = AddStructureItem(doc, T::Fuse, node, src, "root");
        QCOMPARE(r.error, AddItemError::MaxLevel);
        QVERIFY(!r.node);
        QCOMPARE(doc.LastItemId, lastId);
        QCOMPARE(doc.tree.count(), count);
    }

    // A Fuse straight under an Object is refused; LastItemId stays at 1, the Object's ID, so the
    // refused add takes no ID.
    void addWhereNotAllowed()
    {
        StructureDocument doc;
        const ItemTemplateSource src = namesSource();
        AddStructureItem(doc, T::Object, nullptr, src, "root");
        StructureNode *object = AddStructureItem(doc, T::Object, nullptr, src, "root").node;
        const AddItemResult r = AddStructureItem(doc, T::Fuse, object, src, "root");
        QCOMPARE(r.error, AddItemError::NotAllowedHere);
        QCOMPARE(doc.LastItemId, 1);
    }

    // With hasAttachmentFolder set, a new item starts with kNoAttachmentsImage as its state image.
    void attachmentMark()
    {
        StructureDocument doc;
        doc.hasAttachmentFolder = true;
        const ItemTemplateSource src = namesSource();
        AddStructureItem(doc, T::Object, nullptr, src, "root");
        QCOMPARE(AddStructureItem(doc, T::Object, nullptr, src, "root").node->stateImage, kNoAttachmentsImage);
    }

    // Names are remembered newest first and the oldest fall off: after N0 to N11 the expected list
    // runs N11 down to N2, ten names. Adding N11 again leaves a single copy at the front rather
    // than pushing N2 out.
    void nameHistory()
    {
        StructureDocument doc;
        for (int i = 0; i < 12; ++i)
            rememberItemName(doc, QString("N%1").arg(i));
        rememberItemName(doc, "N11");
        QCOMPARE(doc.nameHistory.size(), kNameHistoryLength);
        QCOMPARE(doc.nameHistory.first(), QString("N11"));
        QCOMPARE(doc.nameHistory.last(), QString("N2"));
    }

    // Levels 1 to 4 map to Object, Block, Fuse and Connection; levels 0 and 5 both give Undefined.
    void redefinedTypes()
    {
        QCOMPARE(redefinedTypeForLevel(1), int(T::Object));
        QCOMPARE(redefinedTypeForLevel(2), int(T::Block));
        QCOMPARE(redefinedTypeForLevel(3), int(T::Fuse));
        QCOMPARE(redefinedTypeForLevel(4), int(T::Connection));
        QCOMPARE(redefinedTypeForLevel(5), int(T::Undefined));
        QCOMPARE(redefinedTypeForLevel(0), int(T::Undefined));
    }
};

QTEST_GUILESS_MAIN(TestStructureModel)
#include "tst_structuremodel.moc"
