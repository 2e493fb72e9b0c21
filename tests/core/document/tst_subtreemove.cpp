// Moving a subtree by drag and drop without a window: into another document the items take new
// IDs there, their attached files follow under the new IDs, the marks are the target's, and the
// source loses them; within a document nothing but the place changes; a move that is refused
// leaves both documents and both attachment folders exactly as they were and calls no hook.
// Deleted items take their files along.
#include "TreeBuilding.h"
#include "core/document/Attachments.h"
#include "core/document/Document.h"
#include "core/document/SubtreeMove.h"
#include "core/structure/ItemType.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace dv;

namespace {
using dvtest::add;
using dvtest::makeRoot;

// Every item in tree order with its level, ID and attachment mark, and the ID counter.
QStringList outline(const Document &doc)
{
    QStringList out;
    doc.structure.tree.walk([&out](StructureNode &n) {
        out << QString(n.level() * 2, u' ') + QStringLiteral("%1 #%2 [%3]").arg(n.item.Name).arg(n.item.ID).arg(n.stateImage);
    });
    out << QStringLiteral("last %1, folder %2").arg(doc.structure.LastItemId).arg(doc.structure.hasAttachmentFolder);
    return out;
}

QStringList filesOf(const Document &doc) { return attachmentFiles(attachmentFolderFor(doc.path)); }

void attach(const Document &doc, const StructureNode *item, const QString &rest)
{
    const QString folder = attachmentFolderFor(doc.path);
    QVERIFY(QDir().mkpath(folder));
    QFile f(QDir(folder).filePath(QStringLiteral("%1_%2_%3").arg(item->item.Name).arg(item->item.ID).arg(rest)));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(rest.toUtf8());
}

// Source "A.TSR": OBJ-A with BLOCK1 (FUSE1 (CONN1), FUSE2) and ROD, a deep Block S (S1 (S2 (S3)));
// FUSE1 and CONN1 have files. Target "B.TSR": OBJ-B with BLOCK-B, a Block chain C2..C7 down to
// level 7, and ROD-B.
struct TwoDocuments
{
    QTemporaryDir dir;
    Document a, b;
    StructureNode *objA, *block1, *fuse1, *conn1, *fuse2, *rod, *deep;
    StructureNode *objB, *blockB, *chainEnd, *rodB;

    TwoDocuments()
    {
        a.path = dir.filePath("A.TSR");
        a.hasFile = true;
        makeRoot(a.structure);
        objA = add(a.structure, a.structure.tree.root(), ItemType::Object, "OBJ-A");
        block1 = add(a.structure, objA, ItemType::Block, "BLOCK1");
        fuse1 = add(a.structure, block1, ItemType::Fuse, "FUSE1");
        conn1 = add(a.structure, fuse1, ItemType::Connection, "CONN1");
        fuse2 = add(a.structure, block1, ItemType::Fuse, "FUSE2");
        rod = add(a.structure, objA, ItemType::LightningRod, "ROD");
        deep = add(a.structure, objA, ItemType::Block, "S");
        StructureNode *s1 = add(a.structure, deep, ItemType::Block, "S1");
        StructureNode *s2 = add(a.structure, s1, ItemType::Fuse, "S2");
        add(a.structure, s2, ItemType::Connection, "S3");
        attach(a, fuse1, "photo.jpg");
        attach(a, fuse1, "plan.pdf");
        attach(a, conn1, "note.txt");
        markAttachments(a);

        b.path = dir.filePath("B.TSR");
        b.hasFile = true;
        // B's counter is ahead of A's, so kept IDs would be noticed.
        b.structure.LastItemId = 40;
        makeRoot(b.structure);
        objB = add(b.structure, b.structure.tree.root(), ItemType::Object, "OBJ-B");
        blockB = add(b.structure, objB, ItemType::Block, "BLOCK-B");
        StructureNode *at = objB;
        for (int level = 2; level <= 7; ++level)
            at = add(b.structure, at, ItemType::Block, QStringLiteral("C%1").arg(level));
        chainEnd = at;
        rodB = add(b.structure, objB, ItemType::LightningRod, "ROD-B");
    }
};

// Records the hooks' calls.
struct HookLog
{
    QStringList calls;
    SubtreeMoveHooks hooks(const Document &from, const Document &to)
    {
        SubtreeMoveHooks h;
        h.beforeMove = [this, &from, &to](StructureNode &source, StructureNode &target) {
            calls << QStringLiteral("before %1 in source: %2, onto %3 in target: %4")
                         .arg(source.item.Name)
                         .arg(from.structure.tree.contains(&source))
                         .arg(target.item.Name)
                         .arg(to.structure.tree.contains(&target));
        };
        h.afterMove = [this, &to](StructureNode &moved) {
            calls << QStringLiteral("after %1 in target: %2").arg(moved.item.Name).arg(to.structure.tree.contains(&moved));
        };
        return h;
    }
};
} // namespace

class TestSubtreeMove : public QObject
{
    Q_OBJECT
private slots:
    void aSubtreeWithFilesMovesIntoAnotherDocument()
    {
        TwoDocuments d;
        QVERIFY(d.a.structure.hasAttachmentFolder);
        const qint32 fuse1Id = d.fuse1->item.ID, conn1Id = d.conn1->item.ID;
        const QList<qint32> oldIds{d.block1->item.ID, fuse1Id, conn1Id, d.fuse2->item.ID};
        const QStringList before = filesOf(d.a);
        QCOMPARE(before.size(), 3);
        HookLog log;

        const SubtreeMove m = moveSubtree(d.a, d.block1, d.b, d.objB, DropMode::Move, log.hooks(d.a, d.b));

        QCOMPARE(m.check, DropCheck::Accepted);
        QCOMPARE(log.calls, (QStringList{"before BLOCK1 in source: 1, onto OBJ-B in target: 1", "after BLOCK1 in target: 1"}));
        // The source lost the subtree, its files and nothing else.
        QCOMPARE(outline(d.a), (QStringList{"All #0 [77]", "  OBJ-A #1 [77]", "    ROD #6 [77]", "    S #7 [77]",
                                            "      S1 #8 [77]", "        S2 #9 [77]", "          S3 #10 [77]",
                                            "last 10, folder 1"}));
        QVERIFY(filesOf(d.a).isEmpty());
        // The target: the subtree as the Object's last child, new IDs from its counter, its marks.
        QVERIFY(m.node && d.b.structure.tree.contains(m.node));
        QCOMPARE(m.node->parent(), d.objB);
        QCOMPARE(outline(d.b).mid(10), (QStringList{"    BLOCK1 #51 [77]", "      FUSE1 #52 [76]", "        CONN1 #53 [76]",
                                                    "      FUSE2 #54 [77]", "last 54, folder 1"}));
        QCOMPARE(outline(d.b).first(), QStringLiteral("All #41 [77]"));
        QSet<qint32> ids;
        int count = 0;
        d.b.structure.tree.walk([&](StructureNode &n) {
            ids.insert(n.item.ID);
            ++count;
        });
        QCOMPARE(ids.size(), count);
        // What moved, as the caller's undo step and messages need it.
        QCOMPARE(m.sourcePath, (TreePath{0, 0}));
        QCOMPARE(m.targetPath, (TreePath{0, 3}));
        QCOMPARE(m.items, (QList<SubtreeMove::Item>{{oldIds[0], 51}, {oldIds[1], 52}, {oldIds[2], 53}, {oldIds[3], 54}}));
        QCOMPARE(m.attachments.size(), 2);
        QCOMPARE(m.attachments[0].oldId, fuse1Id);
        QCOMPARE(m.attachments[0].newId, 52);
        QCOMPARE(m.attachments[0].itemName, QStringLiteral("FUSE1"));
        QCOMPARE(m.attachments[1].oldId, conn1Id);
        QCOMPARE(m.attachments[1].newId, 53);
        QVERIFY(m.filesMoved);
        QVERIFY(m.attachmentErrors.isEmpty());
        // The files carry the new IDs and can be found by them.
        QCOMPARE(filesOf(d.b), (QStringList{"CONN1_53_note.txt", "FUSE1_52_photo.jpg", "FUSE1_52_plan.pdf"}));
        QCOMPARE(ListAttachments(attachmentFolderFor(d.b.path), 52).size(), 2);
    }

    void withoutFilesTheTargetKeepsItsMarks()
    {
        // FUSE2 has no files; the target has no folder: the arrived items carry no mark, no
        // folder appears, and the source's files stay.
        TwoDocuments d;
        const SubtreeMove m = moveSubtree(d.a, d.fuse2, d.b, d.blockB, DropMode::Move);
        QCOMPARE(m.check, DropCheck::Accepted);
        QCOMPARE(m.node->stateImage, -1);
        QVERIFY(m.attachments.isEmpty());
        QVERIFY(!m.filesMoved);
        QVERIFY(!d.b.structure.hasAttachmentFolder);
        QVERIFY(!QFileInfo::exists(attachmentFolderFor(d.b.path)));
        QCOMPARE(filesOf(d.a).size(), 3);
    }

    void withinOneDocumentOnlyThePlaceChanges()
    {
        TwoDocuments d;
        const QStringList files = filesOf(d.a);
        const qint32 id = d.fuse1->item.ID, connId = d.conn1->item.ID;
        HookLog log;
        const SubtreeMove m = moveSubtree(d.a, d.fuse1, d.a, d.deep, DropMode::Move, log.hooks(d.a, d.a));
        QCOMPARE(m.check, DropCheck::Accepted);
        QCOMPARE(m.node, d.fuse1);
        QCOMPARE(m.node->parent(), d.deep);
        QCOMPARE(m.sourcePath, (TreePath{0, 0, 0}));
        QCOMPARE(m.targetPath, (TreePath{0, 2, 1}));
        QCOMPARE(m.items, (QList<SubtreeMove::Item>{{id, id}, {connId, connId}}));
        QCOMPARE(d.fuse1->stateImage, kHasAttachmentsImage); // marks and files stay as they are
        QVERIFY(m.attachments.isEmpty());
        QCOMPARE(filesOf(d.a), files);
        QCOMPARE(log.calls.size(), 2);
        // Reordering among siblings.
        const SubtreeMove r = moveSubtree(d.a, d.rod, d.a, d.deep, DropMode::Reorder);
        QCOMPARE(r.check, DropCheck::Accepted);
        QCOMPARE(d.objA->child(0), d.block1);
        QCOMPARE(d.objA->child(1), d.deep);
        QCOMPARE(d.objA->child(2), d.rod);
    }

    void aRefusedMoveChangesNothing_data()
    {
        QTest::addColumn<int>("sourceItem");
        QTest::addColumn<int>("targetItem");
        QTest::addColumn<bool>("targetHasFile");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("check");
        enum { Fuse1, Block1, Deep, ObjB, BlockB, ChainEnd, RodB };
        // A Fuse may not stand under a lightning rod.
        QTest::newRow("type not allowed there") << int(Fuse1) << int(RodB) << true << int(DropMode::Move) << int(DropCheck::NotAllowed);
        // A Block chain four levels deep onto level 7 would end below the deepest level.
        QTest::newRow("too deep") << int(Deep) << int(ChainEnd) << true << int(DropMode::Move) << int(DropCheck::TooDeep);
        // Files cannot follow into a document that was never saved.
        QTest::newRow("files into a document without file") << int(Block1) << int(ObjB) << false << int(DropMode::Move)
                                                            << int(DropCheck::NotAllowed);
        QTest::newRow("reorder across documents") << int(Block1) << int(BlockB) << true << int(DropMode::Reorder)
                                                  << int(DropCheck::NotAllowed);
        // The target (a Block the Fuse may go under) is not in the target document.
        QTest::newRow("target in the wrong document") << int(Fuse1) << int(Deep) << true << int(DropMode::Move)
                                                      << int(DropCheck::NotAllowed);
    }

    void aRefusedMoveChangesNothing()
    {
        QFETCH(int, sourceItem);
        QFETCH(int, targetItem);
        QFETCH(bool, targetHasFile);
        QFETCH(int, mode);
        QFETCH(int, check);
        TwoDocuments d;
        d.b.hasFile = targetHasFile;
        StructureNode *const nodes[] = {d.fuse1, d.block1, d.deep, d.objB, d.blockB, d.chainEnd, d.rodB};
        const QStringList a = outline(d.a), b = outline(d.b), files = filesOf(d.a);
        HookLog log;
        const SubtreeMove m = moveSubtree(d.a, nodes[sourceItem], d.b, nodes[targetItem], DropMode(mode), log.hooks(d.a, d.b));
        QCOMPARE(int(m.check), check);
        QVERIFY(!m.node);
        QVERIFY(m.items.isEmpty());
        QVERIFY(m.attachments.isEmpty());
        QVERIFY(log.calls.isEmpty());
        QCOMPARE(outline(d.a), a);
        QCOMPARE(outline(d.b), b);
        QCOMPARE(filesOf(d.a), files);
        QVERIFY(!QFileInfo::exists(attachmentFolderFor(d.b.path)));
    }

    // Deleting items takes their files; the last file takes the folder and every mark with it.
    void deletedItemsTakeTheirFiles()
    {
        TwoDocuments d;
        QVERIFY(!deleteSubtreeAttachments(d.a, d.rod)); // no files below it
        QVERIFY(deleteSubtreeAttachments(d.a, d.conn1));
        QCOMPARE(filesOf(d.a).size(), 2);
        QVERIFY(d.a.structure.hasAttachmentFolder);
        QCOMPARE(d.fuse2->stateImage, kNoAttachmentsImage);
        QVERIFY(deleteSubtreeAttachments(d.a, d.block1));
        QVERIFY(!QFileInfo::exists(attachmentFolderFor(d.a.path)));
        QVERIFY(!d.a.structure.hasAttachmentFolder);
        QVERIFY(!d.a.structure.tree.root()->anyInSubtree([](const StructureNode &n) { return n.stateImage != -1; }));
    }
};

QTEST_GUILESS_MAIN(TestSubtreeMove)
#include "tst_subtreemove.moc"
