// Saving documents: the file is replaced only when complete, and attachment files follow the
// items' new IDs.
#include "TestSupport.h"
#include "core/document/Attachments.h"
#include "core/document/DocumentReader.h"
#include "core/document/DocumentWriter.h"

#include <QSet>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace dv;

namespace {

// Replaces every LF with CRLF, so the sample texts can be written with plain \n and still reach
// the disk with CRLF line ends, e.g. "ID: 5\n" becomes "ID: 5\r\n".
QByteArray crlf(const char *text)
{
    QByteArray b(text);
    b.replace("\n", "\r\n");
    return b;
}

// O (ID 5) with B (9) and F (17): written as 1, 2, 3.
const char *kGapped = "Version: 7\nCodePage: 1252\n\n\n\n\n$InstrumentData%\n------\n\n$HeaderOperator%\n------\n\n"
                      "$HeaderInstrData%\n------\n\n$EndTableData%\n------\n\n$ReportComments%\n------\n\n$StructureItems%\n"
                      "ID: 5\nPID: -1\nBID: -1\nName: O\nType: 1\n----------5\n"
                      "ID: 17\nPID: 5\nBID: 9\nName: F\nType: 2\n----------17\n"
                      "ID: 9\nPID: 5\nBID: -1\nName: B\nType: 2\n----------9\n";

// The expected lists these tests compare against are written in name order, e.g. "B_2_photo.jpg"
// before "O_1_plan.pdf" before "Old_99_keep.txt".
QStringList filesIn(const QString &folder) { return attachmentFiles(folder); }

// QVERIFY returns only from this helper on failure, so the failure is recorded but the calling
// test goes on to its own checks.
void touch(const QString &path, const QByteArray &content) { QVERIFY(dvtest::writeFile(path, content)); }

// The attachment files of each item of the document on disk, by item name: the part of each
// file name after the ID, and its contents. Files that belong to no item are left out.
QMap<QString, QStringList> attachmentsByItem(const QString &path)
{
    QMap<QString, QStringList> out;
    Document doc;
    // A map no test expects, so every comparison with it fails when the document cannot be read
    // back.
    if (!readDocumentFile(path, doc).ok())
        return {{"unreadable", {}}};
    const QString folder = attachmentFolderFor(path);
    // An ID met a second time adds nothing, so no file is listed twice under two item names.
    QSet<qint32> seen;
    doc.structure.tree.walk([&](StructureNode &n) {
        // The root is skipped; it has no attachment files of its own.
        if (n.isRoot() || seen.contains(n.item.ID))
            return;
        seen.insert(n.item.ID);
        // section(u'_', 2) keeps everything after the second underscore, e.g. "F_17_photo.jpg"
        // with content "f" gives "photo.jpg=f" under item "F".
        for (const QString &f : ListAttachments(folder, n.item.ID))
            out[n.item.Name] << f.section(u'_', 2) + "=" + dvtest::readAll(folder + "/" + f);
    });
    return out;
}

// Files a stopped save may leave beside a document: temporary files and the journal.
QStringList leftBeside(const QString &path)
{
    // For "House.TSR" this matches hidden files such as ".House.TSR.<anything>", but not the
    // attachment folder ".House.TSR_data": that has "_" after the name and is a folder, which
    // QDir::Files leaves out.
    const QString name = QFileInfo(path).fileName();
    QStringList out;
    // QDir::Hidden is needed because these names begin with a dot.
    for (const QString &f : QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden))
        if (f.startsWith("." + name + "."))
            out << f;
    return out;
}

} // namespace

class TestDocumentSave : public QObject
{
    Q_OBJECT

private slots:
    void attachmentNames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("renamed"); // to item "Neu", ID 12
        QTest::newRow("plain") << "Fuse_3_photo.jpg" << 3 << "Neu_12_photo.jpg";
        QTest::newRow("underscores in rest") << "A_40_a_b.txt" << 40 << "Neu_12_a_b.txt";
        // Without a second underscore there is no ID, so the whole old name, "A_40.txt", becomes
        // the rest after "Neu_12_".
        QTest::newRow("no second underscore") << "A_40.txt" << 0 << "Neu_12_A_40.txt";
        // "x" is not a number, so the ID is 0, but the part after the second underscore is still
        // kept as the rest.
        QTest::newRow("not a number") << "A_x_y" << 0 << "Neu_12_y";
        QTest::newRow("no underscore") << "photo.jpg" << 0 << "Neu_12_photo.jpg";
    }
    void attachmentNames()
    {
        QFETCH(QString, file);
        QFETCH(int, id);
        QFETCH(QString, renamed);
        QCOMPARE(AttachmentItemId(file), id);
        QCOMPARE(RenameAttachment(file, "Neu", 12), renamed);
    }

    void itemNameCannotLeaveTheFolder()
    {
        // Slashes and backslashes in the item name become dashes, so the new file name cannot
        // point outside the attachment folder.
        QCOMPARE(RenameAttachment("x_1_a.pdf", "../../etc/passwd", 2), QString("..-..-etc-passwd_2_a.pdf"));
        QCOMPARE(RenameAttachment("x_1_a.pdf", "a\\b", 2), QString("a-b_2_a.pdf"));
        // The attachment folder is a hidden sibling of the document: a dot, the file name, then
        // "_data".
        QCOMPARE(attachmentFolderFor("/data/House.TSR"), QString("/data/.House.TSR_data"));
    }

    void saveIntoSameFolderRenumbers()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("House.TSR");
        touch(path, crlf(kGapped));
        const QString folder = attachmentFolderFor(path);
        QVERIFY(QDir().mkpath(folder));
        touch(folder + "/O_5_plan.pdf", "plan");
        touch(folder + "/B_9_photo.jpg", "b");
        touch(folder + "/F_17_photo.jpg", "f");
        // No item has ID 99, so this file must neither be renamed nor deleted.
        touch(folder + "/Old_99_keep.txt", "orphan"); // nobody has ID 99
        Document doc;
        QVERIFY(readDocumentFile(path, doc).ok());
        QVERIFY(doc.structure.hasAttachmentFolder);
        // Reading marks the Object O as having attachments because of O_5_plan.pdf.
        QCOMPARE(doc.structure.tree.root()->child(0)->stateImage, kHasAttachmentsImage);
        // The save renumbers the items in tree order. The expected IDs and the check below show
        // that B is O's first child and F its second.
        const SaveResult r = saveDocument(doc, path);
        QVERIFY(r.ok);
        // O 5 -> 1, B 9 -> 2, F 17 -> 3; the orphan keeps its name.
        QCOMPARE(filesIn(folder), (QStringList{"B_2_photo.jpg", "F_3_photo.jpg", "O_1_plan.pdf", "Old_99_keep.txt"}));
        QCOMPARE(dvtest::readAll(folder + "/F_3_photo.jpg"), QByteArray("f"));
        // Saving again changes nothing and leaves every file writable.
        QVERIFY(saveDocument(doc, path).ok);
        QCOMPARE(filesIn(folder), (QStringList{"B_2_photo.jpg", "F_3_photo.jpg", "O_1_plan.pdf", "Old_99_keep.txt"}));
        // Every file must also be left writable.
        for (const QString &f : filesIn(folder))
            QVERIFY(QFileInfo(folder + "/" + f).isWritable());
        // The IDs in memory follow the new numbering too: F, O's second child, is now 3.
        QCOMPARE(doc.structure.tree.root()->child(0)->child(1)->item.ID, 3);
    }

    void swappedIdsDoNotCollide()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Swap.TSR");
        touch(path, crlf(kGapped));
        Document doc;
        QVERIFY(readDocumentFile(path, doc).ok());
        QVERIFY(saveDocument(doc, path).ok); // IDs 1, 2, 3
        const QString folder = attachmentFolderFor(path);
        QVERIFY(QDir().mkpath(folder));
        touch(folder + "/B_2_b.txt", "B");
        touch(folder + "/F_3_f.txt", "F");
        // The folder was made after reading, so the flag is set by hand for the next save to
        // handle the files.
        doc.structure.hasAttachmentFolder = true;
        // Put F before B: F becomes 2 and B becomes 3.
        StructureNode *object = doc.structure.tree.root()->child(0);
        // Moves F (child 1) to position 0 under O, so the two children's IDs exchange.
        QVERIFY(doc.structure.tree.moveSubtree(object->child(1), object, 0));
        QVERIFY(saveDocument(doc, path).ok);
        // B's file goes to 3 while F's old file is still named with 3; each file must still end up
        // with its own content.
        QCOMPARE(filesIn(folder), (QStringList{"B_3_b.txt", "F_2_f.txt"}));
        QCOMPARE(dvtest::readAll(folder + "/F_2_f.txt"), QByteArray("F"));
    }

    void saveAsIntoAnotherFolderCopies()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("House.TSR");
        touch(path, crlf(kGapped));
        const QString oldFolder = attachmentFolderFor(path);
        QVERIFY(QDir().mkpath(oldFolder));
        touch(oldFolder + "/F_17_photo.jpg", "f");
        QVERIFY(QDir().mkpath(dir.filePath("other")));
        const QString newPath = dir.filePath("other/Copy.TSR");
        const QString newFolder = attachmentFolderFor(newPath);
        QVERIFY(QDir().mkpath(newFolder));
        // A leftover file in the new folder must be gone after the save as.
        touch(newFolder + "/stale_1_x", "stale");
        Document doc;
        QVERIFY(readDocumentFile(path, doc).ok());
        QVERIFY(saveDocument(doc, newPath).ok);
        QCOMPARE(filesIn(oldFolder), QStringList{"F_17_photo.jpg"}); // untouched
        // The copy carries F's new ID 3; the source folder keeps ID 17.
        QCOMPARE(filesIn(newFolder), QStringList{"F_3_photo.jpg"});
        // A successful save to a new path moves the document to that path.
        QCOMPARE(doc.path, newPath);
        QVERIFY(doc.hasFile);
    }

    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("tooBig"); // false: the folder does not exist
        QTest::newRow("missing folder") << false;
        QTest::newRow("disk full while writing") << true;
    }
    void failedSaveKeepsTheOldFile()
    {
        QFETCH(bool, tooBig);
        QTemporaryDir dir;
        // In the "missing folder" row, "gone" is never created, so the save cannot create its file
        // at all.
        const QString path = tooBig ? dir.filePath("House.TSR") : dir.filePath("gone/House.TSR");
        const QByteArray old = "the old document\r\n";
        if (tooBig)
            touch(path, old);
        Document doc;
        QVERIFY(ReadDocument(crlf(kGapped), doc).ok());
        // 200 comments of 100 characters make at least 20,000 bytes, far past the 4096-byte limit
        // set below.
        for (int i = 0; i < 200; ++i)
            doc.reportComments << QString(100, u'x');
        doc.modified = true;
        // Set to 5 so that a renumbering save would visibly change it; the checks at the end
        // expect it unchanged.
        doc.structure.tree.root()->child(0)->item.ID = 5;

        rlimit saved{};
        if (tooBig) {
            // Any write past 4 KiB fails, as on a full disk; the signal would end the test.
            std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &saved);
            rlimit small = saved;
            small.rlim_cur = 4096;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        const SaveResult r = saveDocument(doc, path);
        if (tooBig)
            setrlimit(RLIMIT_FSIZE, &saved);
        QVERIFY(!r.ok);
        QVERIFY(!r.systemError.isEmpty());
        if (tooBig) {
            QCOMPARE(dvtest::readAll(path), old);
            // Nothing but the old document is left in the folder: no temporary file and no
            // journal.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"House.TSR"});
        }
        // The document is as before: not renamed, not renumbered, still modified.
        QVERIFY(doc.path.isEmpty());
        // A failed save leaves the document marked as modified.
        QVERIFY(doc.modified);
        QCOMPARE(doc.structure.tree.root()->child(0)->item.ID, 5);
    }

    // A save stopped after any of its steps (as by a kill) leaves a document whose attachment
    // files each belong to their own item; the next save removes what the stop left behind.
    void stoppedSaveKeepsAttachmentsWithTheirItems_data()
    {
        QTest::addColumn<bool>("swap");      // IDs 1..3 exchanged instead of 5, 9, 17 renumbered
        QTest::addColumn<bool>("elsewhere"); // saved over a document with attachments in another folder
        QTest::newRow("renumbered") << false << false;
        QTest::newRow("swapped") << true << false;
        QTest::newRow("over another document") << false << true;
    }
    void stoppedSaveKeepsAttachmentsWithTheirItems()
    {
        QFETCH(bool, swap);
        QFETCH(bool, elsewhere);
        // F has two files, so a renaming that moved only one of them would show up here.
        const QMap<QString, QStringList> ours{{"O", {"plan.pdf=o"}}, {"B", {"photo.jpg=b"}}, {"F", {"photo.jpg=f", "z.txt=f2"}}};
        const QMap<QString, QStringList> theirs{{"X", {"x.txt=x"}}};
        int stops = 0;
        // Each pass stops the save one step later, until a pass where the hook never stops it and
        // the save runs to the end.
        for (int stopAt = 0;; ++stopAt) {
            // A fresh folder for each pass, so no pass sees another's leftovers.
            QTemporaryDir dir;
            const QString path = dir.filePath("House.TSR");
            const QString folder = attachmentFolderFor(path);
            touch(path, crlf(kGapped));
            QVERIFY(QDir().mkpath(folder));
            touch(folder + "/O_5_plan.pdf", "o");
            touch(folder + "/B_9_photo.jpg", "b");
            touch(folder + "/F_17_photo.jpg", "f");
            touch(folder + "/F_17_z.txt", "f2");
            Document doc;
            QVERIFY(readDocumentFile(path, doc).ok());
            if (swap) {
                // The first save brings the IDs to 1..3; the move then exchanges F and B, which is
                // what the swap row needs.
                QVERIFY(saveDocument(doc, path).ok); // O 1, B 2, F 3
                StructureNode *object = doc.structure.tree.root()->child(0);
                QVERIFY(doc.structure.tree.moveSubtree(object->child(1), object, 0)); // F 2, B 3
            }
            QString target = path;
            if (elsewhere) {
                target = dir.filePath("other/Copy.TSR");
                QVERIFY(QDir().mkpath(attachmentFolderFor(target)));
                // The target's item X has ID 2, one of the IDs our items take, so a stale X_2 file
                // would be counted under our item if it were not cleared.
                touch(target, crlf("Version: 7\nCodePage: 1252\n\n\n\n\n$InstrumentData%\n------\n\n$HeaderOperator%\n"
                                   "------\n\n$HeaderInstrData%\n------\n\n$EndTableData%\n------\n\n$ReportComments%\n"
                                   "------\n\n$StructureItems%\nID: 2\nPID: -1\nBID: -1\nName: X\nType: 1\n----------2\n"));
                touch(attachmentFolderFor(target) + "/X_2_x.txt", "x");
            }
            bool stopped = false;
            // Returning false at step stopAt stops the save there; stopped tells the test whether
            // this pass was interrupted or ran through.
            setSaveStepHook([&stopped, stopAt](int step) {
                stopped = step == stopAt;
                return !stopped;
            });
            const SaveResult r = saveDocument(doc, target);
            // Cleared so the tidy-up save below is never stopped.
            setSaveStepHook({});
            if (!stopped) {
                QVERIFY(r.ok);
                QVERIFY(r.attachmentErrors.isEmpty());
                QCOMPARE(attachmentsByItem(target), ours);
                // Exactly our 4 files remain in the folder: none of the target's old files and no
                // copies.
                QCOMPARE(attachmentFiles(attachmentFolderFor(target)).size(), 4);
                QCOMPARE(leftBeside(target), QStringList());
                break;
            }
            ++stops;
            const QString at = QStringLiteral("stopped at step %1").arg(stopAt);
            // The document on disk is the old or the new one, each file with its own item.
            const QMap<QString, QStringList> found = attachmentsByItem(target);
            // When saving over another document, the file on disk may still be the old one, with
            // X's file.
            QVERIFY2(found == ours || (elsewhere && found == theirs), qPrintable(at));
            if (elsewhere)
                QCOMPARE(attachmentFiles(folder).size(), 4); // the source folder is never touched

            // The next save of what is on disk tidies up.
            Document again;
            QVERIFY(readDocumentFile(target, again).ok());
            // Saving again must succeed after every kind of stop.
            QVERIFY2(saveDocument(again, target).ok, qPrintable(at));
            QVERIFY2(attachmentsByItem(target) == found, qPrintable(at));
            QCOMPARE(leftBeside(target), QStringList());
            int files = 0;
            for (const QStringList &l : found)
                files += int(l.size());
            // After the tidy-up save the folder holds only the files found for items, and nothing
            // left behind by the stop.
            QVERIFY2(attachmentFiles(attachmentFolderFor(target)).size() == files,
                     qPrintable(at + ": " + attachmentFiles(attachmentFolderFor(target)).join(", ")));
            // Bounds the loop in case the hook were never called with a high enough step.
            QVERIFY(stopAt < 40);
        }
        // At least 10 passes must have been stopped, so the test covered that many distinct steps.
        QVERIFY(stops >= 10); // journal, fresh names, two writes, removals
    }

    void renameAndMoveWithItems()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("A.TSR");
        touch(path, crlf(kGapped));
        const QString folder = attachmentFolderFor(path);
        QVERIFY(QDir().mkpath(folder));
        touch(folder + "/F_17_photo.jpg", "f");
        touch(folder + "/O_5_plan.pdf", "o");
        Document a;
        QVERIFY(readDocumentFile(path, a).ok());
        // An empty error list means the rename succeeded.
        QVERIFY(renameItemAttachments(a, 17, "Fuse 1").isEmpty());
        QCOMPARE(filesIn(folder), (QStringList{"Fuse 1_17_photo.jpg", "O_5_plan.pdf"}));
        const StructureNode *object = a.structure.tree.root()->child(0);
        // O's second child is F (ID 17), which has the photo; its first child, B, has none.
        QVERIFY(subtreeHasAttachments(a, object->child(1)));
        QVERIFY(!subtreeHasAttachments(a, object->child(0)));

        Document b; // never saved: cannot take attachments
        // b has no path, so the move is refused before any file is touched.
        QVERIFY(!moveAttachments(a, b, {{17, 40, "Fuse 1"}}));
        b.path = dir.filePath("sub/B.TSR");
        QStringList errors;
        // The expected names below show each entry as the old ID, the new ID and the item name.
        // The folder under "sub" does not exist yet, and the move creates it.
        QVERIFY(moveAttachments(a, b, {{17, 40, "Fuse 1"}, {5, 5, "O"}}, &errors));
        QVERIFY(errors.isEmpty());
        // The files are moved, not copied: the source folder is left empty.
        QCOMPARE(filesIn(folder), QStringList{});
        QCOMPARE(filesIn(attachmentFolderFor(b.path)), (QStringList{"Fuse 1_40_photo.jpg", "O_5_plan.pdf"}));
    }

    void deleteFolderDoesNotFollowLinks()
    {
        QTemporaryDir dir;
        const QString outside = dir.filePath("outside");
        QVERIFY(QDir().mkpath(outside));
        touch(outside + "/precious", "keep");
        const QString folder = dir.filePath(".x.TSR_data");
        QVERIFY(QDir().mkpath(folder + "/sub"));
        touch(folder + "/sub/a", "a");
        // A symbolic link inside the folder that points to a folder outside it.
        QVERIFY(QFile::link(outside, folder + "/link"));
        QVERIFY(DeleteFolder(folder));
        QVERIFY(!QFileInfo::exists(folder));
        // Deleting the folder removes the link but leaves the file it pointed to.
        QCOMPARE(dvtest::readAll(outside + "/precious"), QByteArray("keep"));
    }
};

// Runs the tests with a non-GUI application object.
QTEST_GUILESS_MAIN(TestDocumentSave)
#include "tst_documentsave.moc"
