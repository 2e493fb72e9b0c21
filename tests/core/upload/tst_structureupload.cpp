// The pieces of the structure upload that need no instrument: numbering, the shape limits and
// the item lines of both dialects.
#include "core/download/DownloadStructure.h"
#include "core/link/LineCrc.h"
#include "core/structure/StructureTree.h"
#include "core/upload/StructureUpload.h"

#include <QTest>

using namespace dv;

namespace {

// Only Type and Name are set; every other field keeps the default of TStructItemData.
TStructItemData itemOf(int type, const QString &name)
{
    TStructItemData d;
    d.Type = type;
    d.Name = name;
    return d;
}

} // namespace

class TestStructureUpload : public QObject
{
    Q_OBJECT
private slots:
    // Root, then House > Board holding Loop, F1, RCD and F2, then Garage: seven items below the
    // root. Both type-23 items stay in the list but take no number, so F1 and F2 get {1,1,1,0} and
    // {1,1,2,0} even with a measurement between them.
    void measurementChildrenAreNotCounted()
    {
        StructureTree tree;
        StructureNode *root = tree.createRoot(itemOf(0, "root"));
        StructureNode *object = tree.addChild(root, itemOf(1, "House"));
        StructureNode *block = tree.addChild(object, itemOf(2, "Board"));
        tree.addChild(block, itemOf(23, "Loop"));
        StructureNode *fuse = tree.addChild(block, itemOf(5, "F1"));
        tree.addChild(block, itemOf(23, "RCD"));
        StructureNode *fuse2 = tree.addChild(block, itemOf(5, "F2"));
        StructureNode *object2 = tree.addChild(root, itemOf(1, "Garage"));

        const QList<UploadItem> items = numberUploadItems(tree);
        QCOMPARE(items.size(), 7);
        QCOMPARE(items[0].location, (std::array<int, 4>{1, 0, 0, 0}));
        QCOMPARE(items[1].location, (std::array<int, 4>{1, 1, 0, 0}));
        QVERIFY(items[2].measurement);
        QCOMPARE(items[3].location, (std::array<int, 4>{1, 1, 1, 0}));
        QCOMPARE(items[5].location, (std::array<int, 4>{1, 1, 2, 0}));
        QCOMPARE(items[6].location, (std::array<int, 4>{2, 0, 0, 0}));
        // The parent is an index into the list: 1 is Board, the second item.
        QCOMPARE(items[5].parent, 1);
        // Numbering also writes each number back into the node as text, one slot further on: the
        // third number of the location lands in Locations[3].
        QCOMPARE(fuse->item.Locations[3], QStringLiteral("1"));
        QCOMPARE(fuse2->item.Locations[3], QStringLiteral("2"));
        QCOMPARE(fuse2->item.Locations[2], QStringLiteral("1"));
        QCOMPARE(object2->item.Locations[1], QStringLiteral("2"));
        QCOMPARE(checkUploadShape(items, 3), UploadShape::Fits);
    }

    // Each row gives the depth of a chain below the root, how many numbered children the top item
    // gets, the instrument's level count, and the expected shape.
    void shapeLimits_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("children");
        QTest::addColumn<int>("levelCount");
        QTest::addColumn<int>("expected");
        QTest::newRow("three levels fit") << 3 << 5 << 3 << int(UploadShape::Fits);
        QTest::newRow("fourth level on three") << 4 << 1 << 3 << int(UploadShape::TooDeep);
        QTest::newRow("fourth level on four") << 4 << 1 << 4 << int(UploadShape::Fits);
        QTest::newRow("fifth level on four") << 5 << 1 << 4 << int(UploadShape::TooDeep);
        QTest::newRow("199 children") << 2 << 199 << 3 << int(UploadShape::Fits);
        QTest::newRow("200 children") << 2 << 200 << 3 << int(UploadShape::TooWide);
    }
    void shapeLimits()
    {
        QFETCH(int, depth);
        QFETCH(int, children);
        QFETCH(int, levelCount);
        QFETCH(int, expected);
        StructureTree tree;
        StructureNode *node = tree.createRoot(itemOf(0, "root"));
        // A chain L1 to Ldepth: the first an object of type 1, each deeper one of type 5 under the
        // one before.
        for (int level = 1; level <= depth; ++level)
            node = tree.addChild(node, itemOf(level == 1 ? 1 : 5, QStringLiteral("L%1").arg(level)));
        // The children hang under the top item; measurements beside them never count.
        StructureNode *top = tree.root()->child(0);
        // The chain's second level is already one child of the top item, so children-1 boards make
        // children in all: the 200 row gets 199 boards plus L2 and is too wide, while 199 still
        // fits.
        for (int i = 1; i < children; ++i) {
            tree.addChild(top, itemOf(23, "m"));
            tree.addChild(top, itemOf(2, QStringLiteral("B%1").arg(i)));
        }
        QCOMPARE(int(checkUploadShape(numberUploadItems(tree), levelCount)), expected);
    }

    // Every row uses location {1,2,3,4} and name F1: three levels use only the first three
    // numbers, four levels add the fourth and a trailing 00 field, and a code of -1 leaves its
    // field empty.
    void numberedLines_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("three levels") << 3 << 5 << QByteArray("MAS;1;2;3;5;F1");
        QTest::newRow("four levels") << 4 << 22 << QByteArray("MAS;1;2;3;4;22;F1;00");
        QTest::newRow("no code") << 3 << -1 << QByteArray("MAS;1;2;3;;F1");
    }
    void numberedLines()
    {
        QFETCH(int, levels);
        QFETCH(int, code);
        QFETCH(QByteArray, body);
        const QByteArray line = numberedItemLine({1, 2, 3, 4}, code, "F1", levels);
        QVERIFY(line.startsWith(QByteArray(body + ";!")));
        // The check value follows ";!" and nothing comes after its four digits, so the line
        // carries no CR.
        const QByteArray check = line.mid(body.size() + 2);
        QCOMPARE(check.size(), 4); // padded to four digits
        QCOMPARE(checkLine(line), LineCheck::Valid);
    }

    void checkValueIsPadded()
    {
        // Find an item whose check value has fewer than four digits and see it padded.
        for (int n = 1; n < 5000; ++n) {
            const QByteArray body = "MAS;1;0;0;1;H" + QByteArray::number(n);
            // Only bodies whose check value is below 0x1000, fewer than four hex digits, test the
            // padding; the body is what numberedItemLine builds for location {1,0,0,0}, code 1 and
            // three levels, without the ";!".
            if (LineCrc(body) >= 0x1000)
                continue;
            const QByteArray line = numberedItemLine({1, 0, 0, 0}, 1, "H" + QByteArray::number(n), 3);
            // The check value is written in upper-case hex, left-padded with zeros to four digits.
            QCOMPARE(line.mid(line.indexOf(";!") + 2), QByteArray::number(LineCrc(body), 16).toUpper().rightJustified(4, '0'));
            return;
        }
        QFAIL("no short check value found");
    }

    void olderLines()
    {
        std::array<quint8, 5> mask{0x01, 0xA0, 0, 0xFF, 0x10};
        // Older lines are CR-terminated fields: FFF0, the code in hex (FFFF for -1), FFF0, the
        // name cut to 16 characters, then the type as two digits and the five mask bytes as
        // upper-case hex, all zeros when the mask is empty.
        QCOMPARE(olderItemLines(-1, "House", 1, mask), QByteArray("FFF0\rFFFF\rFFF0\rHouse\r0101A000FF10\r"));
        QCOMPARE(olderItemLines(0x1A, "A name longer than sixteen", 5, {}),
                 QByteArray("FFF0\r1A\rFFF0\rA name longer th\r050000000000\r"));
    }

    void namesCannotBreakTheLine()
    {
        // Semicolons become commas and line breaks spaces, so a name cannot end or split an item
        // line; the text goes out as Latin-1, so ü becomes the byte FC.
        QCOMPARE(instrumentItemName(QStringLiteral("a;b\nc")), QByteArray("a,b c"));
        QCOMPARE(instrumentItemName(QStringLiteral("Küche")), QByteArray("K\xFC" "che"));
    }

    void dialects()
    {
        QCOMPARE(uploadDialectOf("NV310"), UploadDialect::Numbered);
        QCOMPARE(uploadDialectOf("KT1440"), UploadDialect::Older);
        QCOMPARE(uploadDialectOf("NV300B"), UploadDialect::Framed);
        QCOMPARE(uploadDialectOf("KT1640"), UploadDialect::IdentifyOnly);
        QCOMPARE(uploadDialectOf("KT1510"), UploadDialect::None);
    }
};

QTEST_GUILESS_MAIN(TestStructureUpload)
#include "tst_structureupload.moc"
