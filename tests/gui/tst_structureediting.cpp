// Editing a structure in its window: add commands and their enabling, deleting with its
// question, the type popup, renaming, drag and drop through real drag events, and saving and
// opening the document again.
#include "GuiTestSupport.h"
#include "core/names/StructureNames.h"
#include "core/structure/ItemType.h"
#include "gui/shell/MainWindow.h"
#include "gui/structure/DocumentWindow.h"
#include "gui/structure/SettingsPanel.h"
#include "gui/structure/StructureItemModel.h"
#include "gui/structure/StructureTreeView.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QTemporaryDir>

using namespace dv;

namespace {
// Walks the whole tree and keeps the first node whose Name equals name. Later nodes with the same
// name are ignored, and the result is nullptr when no node matches, which lets tests use it both
// to fetch a node and to check that one is gone.
StructureNode *find(DocumentWindow *d, const QString &name)
{
    StructureNode *found = nullptr;
    d->structure().tree.walk([&](StructureNode &n) {
        // The !found check keeps the first match even though walk still visits every remaining
        // node.
        if (!found && n.item.Name == name)
            found = &n;
    });
    return found;
}

// Drags source over target of the view and drops it there, with the view's own event handlers.
// Returns whether the move was accepted; colour receives the drop indicator's colour.
bool dragAndDrop(StructureTreeView *from, StructureNode *source, StructureTreeView *to, StructureNode *target,
                 QColor *colour = nullptr, const QString &shot = {})
{
    // The MIME payload below is only a marker, so the dragged node and its view are registered
    // here before any event is sent. They are cleared again at the end so that a later drag does
    // not start with a leftover source.
    StructureTreeView::setDragSource(from, source);
    // Assumes the view's model is a StructureItemModel, which every document tree in these tests
    // uses.
    auto *m = static_cast<StructureItemModel *>(to->model());
    // Scrolls first so that the target row lies inside the viewport, because the drop position is
    // taken from its visual rectangle.
    to->scrollTo(m->indexOf(target));
    const QPoint pos = to->visualRect(m->indexOf(target)).center();
    QMimeData mime;
    // Only the format matters to the view's handlers. The content "x" carries nothing.
    mime.setData(QString::fromLatin1(StructureTreeView::kMimeType), "x");
    // Enter and then move, in the same order as a real drag. The move event is the one whose
    // acceptance decides whether a drop follows.
    QDragEnterEvent enter(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to->viewport(), &enter);
    QDragMoveEvent move(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to->viewport(), &move);
    // Read right after the move, while the view still shows the indicator for this target. An
    // invalid QColor means that no indicator is shown.
    if (colour)
        *colour = to->showsDropIndicator() ? to->dropIndicatorColor() : QColor();
    // A screenshot is taken only when a file name is given and the screenshot folder variable is
    // set, so normal runs write nothing.
    if (!shot.isEmpty() && !qEnvironmentVariableIsEmpty("DV_SCREENSHOT_DIR"))
        to->window()->grab().save(qEnvironmentVariable("DV_SCREENSHOT_DIR") + u'/' + shot);
    // A refused move never gets a drop event. In that case the result is false without any drop
    // being tried.
    bool accepted = move.isAccepted();
    if (accepted) {
        QDropEvent drop(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(to->viewport(), &drop);
        // A move can be accepted while the drop itself is refused, so the final answer is the
        // drop's own acceptance.
        accepted = drop.isAccepted();
    } else {
        // After a refusal the view gets a leave event, as in a real drag, so that its hover and
        // indicator state is reset.
        QDragLeaveEvent leave;
        QApplication::sendEvent(to->viewport(), &leave);
    }
    // Always cleared, whether the drop was accepted or refused.
    StructureTreeView::setDragSource(nullptr, nullptr);
    return accepted;
}
} // namespace

// Each test slot runs on a fresh main window, context and message recorder, which init creates and
// cleanup destroys. Because of that, no state passes from one test to the next through these
// members.
class TestStructureEditing : public QObject
{
    Q_OBJECT
    dvtest::ProgramFolder m_pf;
    // The MainWindow is built on *m_ctx, so the context must outlive it. cleanup resets the window
    // first for this reason.
    std::unique_ptr<AppContext> m_ctx;
    std::unique_ptr<MainWindow> m_main;
    // Records the message texts that are shown and supplies queued answers such as Yes or No to
    // the questions the program asks.
    std::unique_ptr<dvtest::MessageRecorder> m_messages;

    // Builds the same small plant for many tests. Afterwards, the first Block holds Fuse 1, Fuse 2
    // and RCD 1 in that order, and the LightningRod comes after the Block under the object.
    DocumentWindow *plant()
    {
        // OBJECT1 - BLOCK1 - FUSE1, FUSE2, RCD1 ; OBJECT1 - LIGHTNING ROD1
        DocumentWindow *d = m_main->documentController().newStructure();
        // A new structure already contains one object under the root, which is the node taken
        // here.
        StructureNode *object = d->structure().tree.root()->child(0);
        d->selectNode(object);
        m_main->action("tbnBlock")->trigger();
        d->selectNode(object->child(0)); // adding keeps the parent selected
        m_main->action("tbnFuse")->trigger();
        m_main->action("tbnFuse")->trigger();
        m_main->action("tbnRCD")->trigger();
        // The object is selected again so that the LightningRod is added beside the Block rather
        // than inside it.
        d->selectNode(object);
        m_main->action("tbnLightnRod")->trigger();
        return d;
    }

    // Names and types of the items in tree order, one "name/type" each.
    static QStringList snapshot(DocumentWindow *d)
    {
        // Gives one line per node in walk order, with the indent, name, type and ID. Comparing two
        // snapshots therefore checks the shape of the tree and the IDs as well as the names.
        QStringList out;
        d->structure().tree.walk([&out](StructureNode &n) {
            // The first arg call fills %1 and %2, and the next two calls fill %3 and %4. For
            // example, a node at level 1 named FUSE1 with ID 5 gives two spaces, then "FUSE1/",
            // its type, "/5".
            out << QStringLiteral("%1%2/%3/%4").arg(QString(n.level() * 2, u' '), n.item.Name).arg(n.item.Type).arg(n.item.ID);
        });
        return out;
    }

private slots:
    void init()
    {
        // The recorder is created before the context and the window, so every message from their
        // construction on is recorded.
        m_messages = std::make_unique<dvtest::MessageRecorder>();
        m_ctx = dvtest::makeContext(m_pf);
        m_main = std::make_unique<MainWindow>(*m_ctx);
        // Showing the window at a fixed size gives the tree views real geometry. The drag helpers
        // and the row-height test depend on that geometry.
        m_main->resize(1200, 800);
        m_main->show();
    }
    void cleanup()
    {
        // The window goes before the context it refers to, and the recorder goes last.
        m_main.reset();
        m_ctx.reset();
        m_messages.reset();
    }

    void addCommandsFollowTheSelection()
    {
        DocumentWindow *d = m_main->documentController().newStructure();
        StructureNode *object = d->structure().tree.root()->child(0);
        d->selectNode(object);
        // With the object selected, Block and LightningRod can be added there but Fuse cannot.
        QVERIFY(m_main->action("tbnBlock")->isEnabled());
        QVERIFY(m_main->action("tbnLightnRod")->isEnabled());
        QVERIFY(!m_main->action("tbnFuse")->isEnabled());
        m_main->action("tbnBlock")->trigger();
        QCOMPARE(d->selectedNode(), object); // the parent stays selected
        StructureNode *block = object->child(0);
        QCOMPARE(block->item.Type, ItemType::Block);
        d->selectNode(block);
        // A Fuse becomes possible once a Block is selected.
        QVERIFY(m_main->action("tbnFuse")->isEnabled());
        // Adding an item is a change, so the document counts as modified.
        QVERIFY(d->isModified());
        // The name comes from the type's current name and is numbered among the siblings.
        QCOMPARE(block->item.Name, m_main->structureNames()->currentName(ItemType::Block) + u'1');
    }

    void deleteAsksWithTheNameFirstInGerman()
    {
        DocumentWindow *d = plant();
        // The plant has exactly one Block, so its name ends in 1.
        StructureNode *block = find(d, m_main->structureNames()->currentName(ItemType::Block) + u'1');
        QVERIFY(block);
        const QString name = block->item.Name;
        d->selectNode(block);
        // No is answered, so this delete must show its question and then leave the item in place.
        m_messages->answers = {QMessageBox::No};
        m_main->action("mmStructDelete")->trigger();
        // The exact text is the item name, two spaces, the confirmation text, and then " ?".
        QCOMPARE(m_messages->texts.last(), name + QStringLiteral("  ") + m_ctx->text("msgDelItemConfirm_3") + QStringLiteral(" ?"));
        QVERIFY(find(d, name));
        const int before = d->structure().tree.count();
        // No answer is queued for this second action, yet the Block is removed.
        m_main->action("tbnDeleteInst")->trigger();
        QVERIFY(!find(d, name));
        // The 4 nodes are the Block itself, its two Fuses and its RCD, all removed as one subtree.
        QCOMPARE(d->structure().tree.count(), before - 4); // the Block with two Fuses and an RCD
    }

    void typePopupAndRenaming()
    {
        DocumentWindow *d = plant();
        SettingsPanel *panel = d->settingsPanel();
        // The root can be neither retyped nor renamed, so both controls are disabled.
        d->selectNode(d->structure().tree.root());
        QVERIFY(!panel->typeButton()->isEnabled());
        QVERIFY(!panel->nameBox()->isEnabled());

        StructureNode *fuse = find(d, m_main->structureNames()->currentName(ItemType::Fuse) + u'2');
        d->selectNode(fuse);
        // The type actions are enabled or disabled when the menu is about to show. The signal is
        // emitted here as if the popup opened, because without it the states read below would be
        // out of date.
        emit panel->typeMenu()->aboutToShow();
        QVERIFY(!panel->typeAction(ItemType::Fuse)->isEnabled()); // never its own type
        QVERIFY(panel->typeAction(ItemType::RCD)->isEnabled());
        // An Electrode is not offered for this item, while an RCD is.
        QVERIFY(!panel->typeAction(ItemType::Electrode)->isEnabled());
        panel->typeAction(ItemType::RCD)->trigger();
        QCOMPARE(fuse->item.Type, ItemType::RCD);

        panel->nameBox()->setFocus();
        // Selecting all first makes the typed text replace the old name instead of being appended
        // to it.
        panel->nameBox()->lineEdit()->selectAll();
        QTest::keyClicks(panel->nameBox()->lineEdit(), QStringLiteral("Kitchen lights and sockets"));
        // The name follows the typing without Enter and is cut at 16 characters. "Kitchen lights
        // and sockets" keeps its first 16, which are "Kitchen lights a".
        QCOMPARE(fuse->item.Name, QStringLiteral("Kitchen lights a")); // at most 16 characters
        // The tree's model shows the new name straight away.
        QCOMPARE(d->model()->data(d->model()->indexOf(fuse)).toString(), fuse->item.Name);
        QTest::keyClick(panel->nameBox()->lineEdit(), Qt::Key_Return);
        // The name history gets the name only after Return commits it.
        QVERIFY(d->structure().nameHistory.contains(QStringLiteral("Kitchen lights a")));
    }

    // What the completer proposes while the user types is no name the user chose: only a name
    // committed (Enter, leaving the box, an entry chosen from the list) can become the base name.
    void theBaseNameChangesOnlyWithACommittedName()
    {
        DocumentWindow *d = plant();
        SettingsPanel *panel = d->settingsPanel();
        StructureNames *names = m_main->structureNames();
        const QString base = names->currentName(ItemType::Fuse);
        StructureNode *fuse = find(d, base + u'1');
        QVERIFY(fuse);
        d->selectNode(fuse);
        QComboBox *box = panel->nameBox();
        // A letter whose first list entry is not the base name: typing it makes the completer
        // propose that entry.
        QString proposed;
        // Looks for an entry that the completer would propose for its first letter, meaning one
        // whose letter first matches the entry itself, and that is not the base name. For example,
        // with [FUSE, Feed] and base FUSE, "F" first matches index 0, so FUSE is skipped as the
        // base and Feed is skipped because index 0 comes first.
        for (int i = 0; i < box->count() && proposed.isEmpty(); ++i) {
            const QString entry = box->itemText(i);
            if (box->findText(entry.left(1), Qt::MatchStartsWith) == i && entry != base)
                proposed = entry;
        }
        // The failure message shows the base name when no such entry exists in the list.
        QVERIFY2(!proposed.isEmpty(), qPrintable(base));
        box->setFocus();
        box->lineEdit()->selectAll();
        // The letter alone would make the completer propose an entry. The following "1 Kitchen"
        // makes the text differ from every proposal.
        QTest::keyClicks(box->lineEdit(), proposed.left(1) + QStringLiteral("1 Kitchen"));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        // The committed name is exactly what was typed, with no completion attached.
        QCOMPARE(fuse->item.Name, proposed.left(1) + QStringLiteral("1 Kitchen"));
        // The base name of the type is unchanged, because a typed name is not a choice from the
        // list.
        QCOMPARE(names->currentName(ItemType::Fuse), base);
        StructureNode *block = fuse->parent();
        d->selectNode(block);
        m_main->action("tbnFuse")->trigger();
        // The newly added Fuse is the Block's last child.
        const QString added = block->child(block->childCount() - 1)->item.Name;
        QVERIFY2(added.startsWith(base), qPrintable(added)); // a new fuse still takes the base name

        // An entry chosen from the list is the user's choice.
        d->selectNode(fuse);
        const int index = box->findText(proposed);
        // setCurrentIndex alone does not emit activated, which QComboBox emits only on user
        // interaction, so the signal is emitted here as a choice from the list would emit it.
        box->setCurrentIndex(index);
        emit box->activated(index);
        QCOMPARE(fuse->item.Name, proposed);
        // Only this choice from the list changes the base name for new Fuses.
        QCOMPARE(names->currentName(ItemType::Fuse), proposed);
    }

    void dragAndDropMovesAndReorders()
    {
        DocumentWindow *d = plant();
        StructureNames *names = m_main->structureNames();
        StructureNode *fuse1 = find(d, names->currentName(ItemType::Fuse) + u'1');
        StructureNode *fuse2 = find(d, names->currentName(ItemType::Fuse) + u'2');
        StructureNode *rcd = find(d, names->currentName(ItemType::RCD) + u'1');
        StructureNode *rod = find(d, names->currentName(ItemType::LightningRod) + u'1');
        StructureNode *block = fuse1->parent();
        // Expanding everything makes every row visible, since the helper drops onto the visual
        // rectangle of each target.
        d->tree()->expandAll();

        QColor colour;
        // A Fuse cannot go under the LightningRod, so the move is refused, no indicator is shown
        // and the Fuse keeps its parent.
        QVERIFY(!dragAndDrop(d->tree(), fuse1, d->tree(), rod, &colour));
        QVERIFY(!colour.isValid()); // no indicator where nothing can be dropped
        QCOMPARE(fuse1->parent(), block);

        // A Fuse can go under an RCD. The move makes Fuse 1 a child of RCD 1 and saves a
        // screenshot if that is requested.
        QVERIFY(dragAndDrop(d->tree(), fuse1, d->tree(), rcd, &colour, QStringLiteral("drop-move-green.png")));
        // The indicator colour expected in move mode.
        QCOMPARE(colour, QColor(0x1e, 0x9a, 0x3c));
        QCOMPARE(fuse1->parent(), rcd);

        // With this action checked, a drop reorders siblings instead of moving the item under the
        // target.
        m_main->action("tbnMoveUpDn")->setChecked(true); // reorder mode
        // After the earlier move, the Block holds Fuse 2 and then RCD. Dropping the RCD on Fuse 2
        // puts it first, so child 0 is the RCD and child 1 is Fuse 2.
        QVERIFY(dragAndDrop(d->tree(), rcd, d->tree(), fuse2, &colour, QStringLiteral("drop-reorder-blue.png")));
        // In reorder mode the indicator colour differs from the one used for moving.
        QCOMPARE(colour, QColor(0x1f, 0x5f, 0xd0));
        QCOMPARE(block->child(0), rcd);
        QCOMPARE(block->child(1), fuse2);
        // Reordering only works between siblings, and Fuse 2 and the LightningRod have different
        // parents.
        QVERIFY(!dragAndDrop(d->tree(), fuse2, d->tree(), rod)); // not a sibling
        // Unchecked again so that the next drag moves items instead of reordering them.
        m_main->action("tbnMoveUpDn")->setChecked(false);

        // Into another document: new IDs there, gone here.
        DocumentWindow *other = m_main->documentController().newStructure();
        StructureNode *otherObject = other->structure().tree.root()->child(0);
        // Items moved into another document get that document's next free IDs. The Block becomes
        // the first of them, so its ID is LastItemId + 1.
        const qint32 nextId = other->structure().LastItemId + 1;
        const QString blockName = block->item.Name;
        // The source is this window's tree and the target is the other window's tree. A successful
        // drop removes the Block and everything under it from this document.
        QVERIFY(dragAndDrop(d->tree(), block, other->tree(), otherObject));
        QVERIFY(!find(d, blockName));
        StructureNode *moved = otherObject->child(0);
        QCOMPARE(moved->item.Type, ItemType::Block);
        QCOMPARE(moved->item.ID, nextId);
        // Both documents have changed, one by losing the subtree and the other by gaining it.
        QVERIFY(other->isModified() && d->isModified());
    }

    void aDropRunsNothingElseMeanwhile()
    {
        // A drop is checked and carried out inside the drag's own event loop. Nothing else may
        // run between the check and the move (a timer, a queued refresh, a window closing), so a
        // drop enters no event loop of its own, within a document or into another one.
        DocumentWindow *d = plant();
        DocumentWindow *other = m_main->documentController().newStructure();
        StructureNode *block = d->structure().tree.root()->child(0)->child(0);
        d->tree()->expandAll();
        // The guard serves as the timer's context object, so the lambda is dropped if the guard is
        // destroyed before the timer fires and can then never touch the local counter.
        QObject guard;
        int ran = 0;
        // A zero-delay timer fires on the next pass of any event loop. It therefore detects any
        // event processing that happens during the drops below.
        QTimer::singleShot(0, &guard, [&ran] { ++ran; });
        // Moves the first child, Fuse 1, under the third child, the RCD, within the same document.
        QVERIFY(dragAndDrop(d->tree(), block->child(0), d->tree(), block->child(2)));
        QVERIFY(dragAndDrop(d->tree(), block, other->tree(), other->structure().tree.root()->child(0)));
        // Zero means neither drop, within one document or across two, processed events.
        QCOMPARE(ran, 0);
        // QTRY_COMPARE spins the event loop, so the timer now fires exactly once. This shows that
        // the zero above came from the drops and not from a broken timer.
        QTRY_COMPARE(ran, 1); // the timer itself works
    }

    void saveAndOpenAgain()
    {
        DocumentWindow *d = plant();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plant.TSR"));
        // The preset path is used in place of a real file dialog, so the save runs without user
        // input.
        m_main->documentController().presetFileDialogAnswer(path);
        QVERIFY(m_main->documentController().saveDocument(d));
        QVERIFY(d->hasFile());
        QVERIFY(!d->isModified());
        // The "[*]" in the title is Qt's placeholder for the modified mark.
        QCOMPARE(m_main->mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("plant.TSR[*]"));
        const int count = d->structure().tree.count();

        DocumentWindow *again = m_main->documentController().openDocument(path);
        QVERIFY(again);
        QCOMPARE(again->structure().tree.count(), count);
        QVERIFY(find(again, m_main->structureNames()->currentName(ItemType::RCD) + u'1'));
        // Opening the file puts it at the top of the recent files.
        QCOMPARE(m_main->documentController().recentFiles().mostRecent(1), path);
        // Opened by a relative path it is the same file: one entry, under its full path.
        const int recent = m_main->documentController().recentFiles().shownCount();
        const QString cwd = QDir::currentPath();
        // The working directory is restored before any check. A failing QVERIFY returns at once
        // and would otherwise leave later tests running in the temporary folder.
        QDir::setCurrent(dir.path());
        DocumentWindow *relative = m_main->documentController().openDocument(QStringLiteral("plant.TSR"));
        QDir::setCurrent(cwd);
        QVERIFY(relative);
        // The relative name is resolved to the same absolute path.
        QCOMPARE(relative->documentPath(), path);
        QCOMPARE(m_main->documentController().recentFiles().mostRecent(1), path);
        // The count is unchanged, so the relative open added no second entry for the same file.
        QCOMPARE(m_main->documentController().recentFiles().shownCount(), recent);

        // A folder that cannot be written: the document keeps its name and its changes.
        again->setModified(true);
        // The folder in this path does not exist, so writing fails.
        QVERIFY(!m_main->documentController().storeDocument(again, QStringLiteral("/proc/nope/plant.TSR")));
        QCOMPARE(again->documentPath(), path);
        QVERIFY(again->isModified());
        // Only the start is compared, because the message carries more text after the key's text.
        QVERIFY(m_messages->texts.last().startsWith(m_ctx->text("msgWriteError_35")));

        // A missing file: a message, no window.
        const int windows = m_main->documents().size();
        QVERIFY(!m_main->documentController().openDocument(dir.filePath(QStringLiteral("missing.TSR"))));
        QCOMPARE(m_main->documents().size(), windows);
        QCOMPARE(m_messages->texts.last(), m_ctx->text("msgFileNotExist_35"));
    }

    // Another program changed the file since it was opened: saving asks before it replaces that
    // version; No keeps both the file and the window's changes. Another program saving it right
    // now: the save waits, then says who holds it.
    void saveAsksBeforeReplacingAnotherProgramsChange()
    {
        DocumentWindow *d = plant();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plant.TSR"));
        m_main->documentController().presetFileDialogAnswer(path);
        QVERIFY(m_main->documentController().saveDocument(d));
        // The other program's version is the saved file plus one extra line end, so it differs
        // from what this window would write.
        const QByteArray theirs = dvtest::readAll(path) + "\r\n";
        QVERIFY(dvtest::writeFile(path + QStringLiteral(".new"), theirs));
        // The file is replaced by a new one through a rename, so the file on disk is no longer the
        // one this window saved.
        QVERIFY(QFile::remove(path) && QFile::rename(path + QStringLiteral(".new"), path));

        d->setModified(true);
        // The question names the file with the platform's native separators.
        const QString question = m_ctx->text("msgDocChangedOnDisk_35").arg(QDir::toNativeSeparators(path));
        m_messages->answers = {QMessageBox::No};
        // After No, nothing is written, the other program's bytes stay as they were, and the
        // window stays modified.
        QVERIFY(!m_main->documentController().saveDocument(d));
        QCOMPARE(m_messages->texts.last(), question);
        QCOMPARE(dvtest::readAll(path), theirs);
        QVERIFY(d->isModified());

        m_messages->answers = {QMessageBox::Yes};
        // After Yes, the window's version replaces theirs and the document is clean.
        QVERIFY(m_main->documentController().saveDocument(d));
        QCOMPARE(m_messages->texts.last(), question);
        QVERIFY(dvtest::readAll(path) != theirs);
        QVERIFY(!d->isModified());

        // Saved again without a change elsewhere: no question.
        const int shown = m_messages->texts.size();
        d->setModified(true);
        QVERIFY(m_main->documentController().saveDocument(d));
        QCOMPARE(m_messages->texts.size(), shown);

        // The lock file is hidden and sits beside the document, named after it. The test holds it
        // with a zero wait, so it stays held for the rest of this test.
        QLockFile held(dir.filePath(QStringLiteral(".plant.TSR.lock")));
        QVERIFY(held.tryLock(0)); // a live holder: the save waits for it, then gives up
        d->setModified(true);
        const QByteArray before = dvtest::readAll(path);
        QVERIFY(!m_main->documentController().saveDocument(d));
        // Only the text before the first '%' is compared, because the rest depends on the lock
        // holder. For example, "in use by %1" is compared as "in use by ".
        QVERIFY2(m_messages->texts.last().startsWith(m_ctx->text("msgDocInUse_35").section(u'%', 0, 0)),
                 qPrintable(m_messages->texts.last()));
        // The save that gave up left the file's bytes unchanged.
        QCOMPARE(dvtest::readAll(path), before);
        QVERIFY(d->isModified());
    }

    void attachmentsFollowRenameAndDelete()
    {
        DocumentWindow *d = plant();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("house.TSR"));
        // Stored under an explicit path, with no dialog involved.
        QVERIFY(m_main->documentController().storeDocument(d, path));
        StructureNode *rod = find(d, m_main->structureNames()->currentName(ItemType::LightningRod) + u'1');
        const qint32 id = rod->item.ID;
        // The attachment folder is hidden beside the document, named after the file with "_data"
        // added.
        const QString folder = dir.filePath(QStringLiteral(".house.TSR_data"));
        QVERIFY(QDir().mkpath(folder));
        // An attachment file name starts with the item's name and ID, so renaming the item renames
        // the file.
        const QString photo = rod->item.Name + u'_' + QString::number(id) + QStringLiteral("_photo.jpg");
        QVERIFY(dvtest::writeFile(folder + u'/' + photo, "jpeg"));

        // Opened again so that the reader finds the attachment folder it did not see at store
        // time.
        DocumentWindow *again = m_main->documentController().openDocument(path);
        StructureNode *r = again->structure().tree.findById(id);
        QCOMPARE(r->stateImage, 76);
        QCOMPARE(again->structure().tree.root()->child(0)->stateImage, 77);
        if (!qEnvironmentVariableIsEmpty("DV_SCREENSHOT_DIR")) {
            again->tree()->expandAll();
            // Lets the expansion be laid out and painted before the screenshot is grabbed.
            QApplication::processEvents();
            m_main->grab().save(qEnvironmentVariable("DV_SCREENSHOT_DIR") + QStringLiteral("/attachment-marks.png"));
        }

        again->selectNode(r);
        SettingsPanel *panel = again->settingsPanel();
        panel->nameBox()->setFocus();
        panel->nameBox()->lineEdit()->selectAll();
        QTest::keyClicks(panel->nameBox()->lineEdit(), QStringLiteral("Mast"));
        QTest::keyClick(panel->nameBox()->lineEdit(), Qt::Key_Return);
        // Only the name part changes. The ID and the "_photo.jpg" suffix stay as they were.
        const QString renamed = QStringLiteral("Mast_") + QString::number(id) + QStringLiteral("_photo.jpg");
        QVERIFY(QFileInfo::exists(folder + u'/' + renamed));
        QVERIFY(!QFileInfo::exists(folder + u'/' + photo));

        // Yes confirms the delete of the LightningRod, which held the only attachment.
        m_messages->answers = {QMessageBox::Yes};
        again->deleteSelectedItem();
        // With its last attachment gone, the folder is removed and the document records that it
        // has none.
        QVERIFY(!QFileInfo::exists(folder)); // no attachment left: the folder goes too
        QVERIFY(!again->structure().hasAttachmentFolder);
    }

    void openingBuildsTheResultsAndTellsOfUnknownFunctions()
    {
        // A document as a download writes it: a Fuse with one measurement holding a known and an
        // unknown result record.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("results.TSR"));
        // The file is written in the document format as text with CRLF line ends. The second item
        // carries two FP_String records.
        QVERIFY(dvtest::writeFile(path,
            "7\r\nCodePage=1252\r\n\r\n\r\n\r\n\r\n$EndTableData%\r\n$StructureItems%\r\n"
            "ID: 1\r\nPID: -1\r\nBID: -1\r\nName: OBJECT1\r\nType: 1\r\n----------1\r\n"
            "ID: 2\r\nPID: 1\r\nBID: -1\r\nName: M1\r\nType: 23\r\n"
            "FP_String: F;3;1;0;0.5;0.12;0.13;0.11;1;\r\nFP_String: F;777;1;0;1;\r\n----------2\r\n"));
        DocumentWindow *d = m_main->documentController().openDocument(path);
        QVERIFY(d);
        // The ID given in the file text is found again in the loaded tree.
        StructureNode *m = d->structure().tree.findById(2);
        QVERIFY(m);
        // Both records are kept, including the one that is not recognised.
        QCOMPARE(m->item.FP_Strings.size(), 2);
        QVERIFY(!m->item.ResText.isEmpty()); // display lines built from the first record
        QVERIFY(m->item.ResText.join(u'\n').contains(QStringLiteral("0.12")));
        // count() counts only exact matches, so the message appeared exactly once for this
        // document.
        QCOMPARE(m_messages->texts.count(m_ctx->text("msgNewFunct_35")), 1);
    }

    void importingATransferLogAndAPackage()
    {
        // Open of a ".PTS" file hands over to the import: a new window, never saved.
        const int before = m_main->documents().size();
        // The import builds a new, unnamed document from the transfer log.
        DocumentWindow *d = m_main->documentController().openDocument(dvtest::testData(QStringLiteral("document/sample.PTS")));
        QVERIFY(d);
        QCOMPARE(m_main->documents().size(), before + 1);
        QVERIFY(!d->hasFile());
        QVERIFY(d->structure().tree.count() > 1);
        // The import leaves exactly one temporary result file belonging to this window, and the
        // file exists.
        QCOMPARE(d->temporaryResultFiles().size(), 1);
        QVERIFY(QFileInfo::exists(d->temporaryResultFiles().first()));

        // A package: extracted beside itself and opened.
        QTemporaryDir dir;
        const QString package = dir.filePath(QStringLiteral("House.TSRX"));
        QVERIFY(QFile::copy(dvtest::testData(QStringLiteral("document/House.TSRX")), package));
        DocumentWindow *house = m_main->documentController().importFile(package, true);
        QVERIFY(house);
        // The package is extracted into its own folder, and the document opened from it is the
        // ".TSR" of the same name.
        QCOMPARE(house->documentPath(), dir.filePath(QStringLiteral("House.TSR")));
        QVERIFY(house->hasFile());

        // An unsafe package extracts nothing and says why.
        const QString unsafe = dir.filePath(QStringLiteral("DotDot.TSRX"));
        QVERIFY(QFile::copy(dvtest::testData(QStringLiteral("document/DotDot.TSRX")), unsafe));
        // The old messages are cleared, so the size check counts only this import's messages.
        m_messages->texts.clear();
        QVERIFY(!m_main->documentController().importFile(unsafe, true));
        QCOMPARE(m_messages->texts.size(), 1);
        // Nothing was extracted beside the package.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("DotDot.TSR"))));
    }

    void addingKeepsTheParentSelected()
    {
        DocumentWindow *d = plant();
        StructureNode *block = d->structure().tree.root()->child(0)->child(0);
        d->selectNode(block);
        // The plant's Block already holds 3 children: two Fuses and an RCD.
        const int before = block->childCount();
        for (int i = 0; i < 3; ++i)
            m_main->action("tbnFuse")->trigger();
        QCOMPARE(d->selectedNode(), block);
        QCOMPARE(block->childCount(), before + 3);
        const QString fuse = m_main->structureNames()->currentName(ItemType::Fuse);
        QStringList names;
        for (int i = before; i < block->childCount(); ++i)
            names << block->child(i)->item.Name;
        // Numbering continues after the existing Fuse 1 and Fuse 2. With before equal to 3,
        // children 3 to 5 are named 3, 4 and 5.
        QCOMPARE(names, (QStringList{fuse + u'3', fuse + u'4', fuse + u'5'}));
        // The Structure menu's entries show the type pictures, as the buttons do.
        QVERIFY(!m_main->action("mmStrAddFuse")->icon().isNull());
    }

    void hoveringDuringADragOnlyExpands()
    {
        DocumentWindow *d = plant();
        StructureNode *object = d->structure().tree.root()->child(0);
        StructureNode *block = object->child(0);
        // The LightningRod serves as the drag source. It is not a descendant of the Block being
        // hovered.
        StructureNode *rod = object->lastChild();
        d->tree()->expandAll();
        const QModelIndex blockIndex = d->model()->indexOf(block);
        StructureTreeView *tree = d->tree();
        QMimeData mime;
        mime.setData(QString::fromLatin1(StructureTreeView::kMimeType), "x");
        // The source is registered again on each enter because leave clears it.
        auto enter = [&](const QModelIndex &over) {
            StructureTreeView::setDragSource(tree, rod);
            const QPoint pos = tree->visualRect(over).center();
            QDragEnterEvent entered(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(tree->viewport(), &entered);
            QDragMoveEvent move(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(tree->viewport(), &move);
        };
        auto leave = [&] {
            QDragLeaveEvent left;
            QApplication::sendEvent(tree->viewport(), &left);
            StructureTreeView::setDragSource(nullptr, nullptr);
        };
        // The Block is expanded at this point, because of expandAll above.
        enter(blockIndex);
        // Nothing may happen here: the whole hover time passes without the open item toggling.
        QTest::qWait(StructureTreeView::kAutoExpandMs + 300);
        leave();
        QVERIFY(tree->isExpanded(blockIndex)); // an open item stays open
        // Collapsed so that the second hover checks the opposite case.
        tree->collapse(blockIndex);
        enter(blockIndex);
        // Retries until the row expands or the time runs out, which allows for a slow event loop.
        QTRY_VERIFY_WITH_TIMEOUT(tree->isExpanded(blockIndex), StructureTreeView::kAutoExpandMs + 5000);
        leave();
        QVERIFY(tree->isExpanded(blockIndex)); // a closed one opens
    }

    void rowsAndTheNameBoxFitTheirContent()
    {
        DocumentWindow *d = plant();
        d->tree()->expandAll();
        // The first Fuse, at three levels below the root.
        const QModelIndex fuse = d->model()->indexOf(d->structure().tree.root()->child(0)->child(0)->child(0));
        // Each row is tall enough for its icon with a small margin and for a line of text.
        QVERIFY(d->tree()->visualRect(fuse).height() >= d->tree()->iconSize().height() + 2);
        QVERIFY(d->tree()->visualRect(fuse).height() >= d->tree()->fontMetrics().height());
        QComboBox *name = d->settingsPanel()->nameBox();
        // The name box has an upper bound: its width must stay below the maximum name length in
        // wide "W" characters plus 80 pixels. The failure message shows the actual width.
        QVERIFY2(name->width() < name->fontMetrics().horizontalAdvance(QString(SettingsPanel::kMaxNameLength, u'W')) + 80,
                 qPrintable(QString::number(name->width())));
    }

    void deleteKeyAndF2()
    {
        // Key clicks reach the tree only when the window is active.
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        DocumentWindow *d = plant();
        StructureNode *rod = d->structure().tree.root()->child(0)->lastChild();
        const QString name = rod->item.Name;
        d->selectNode(rod);
        d->tree()->setFocus();
        m_messages->answers = {QMessageBox::No};
        // The first Delete meets a No answer and removes nothing.
        QTest::keyClick(d->tree(), Qt::Key_Delete);
        QVERIFY(find(d, name)); // the question comes first
        m_messages->answers = {QMessageBox::Yes};
        QTest::keyClick(d->tree(), Qt::Key_Delete);
        QVERIFY(!find(d, name));
        d->selectNode(d->structure().tree.root()->child(0));
        d->tree()->setFocus();
        // F2 moves the focus to the name box. The focus change is waited for with QTRY.
        QTest::keyClick(d->tree(), Qt::Key_F2);
        QTRY_VERIFY(d->settingsPanel()->nameBox()->hasFocus());
    }

    void undoAndRedoEveryEdit()
    {
        DocumentWindow *d = plant();
        d->tree()->expandAll();
        StructureNames *names = m_main->structureNames();
        // Nodes are looked up by name each time they are used, so no pointer is kept across undo
        // and redo.
        auto node = [&](const QString &n) { return find(d, n); };
        const QString fuse1 = names->currentName(ItemType::Fuse) + u'1';
        const QString fuse2 = names->currentName(ItemType::Fuse) + u'2';
        const QString rcd1 = names->currentName(ItemType::RCD) + u'1';
        const QString block1 = names->currentName(ItemType::Block) + u'1';
        SettingsPanel *panel = d->settingsPanel();
        // An edit has a name, shown in failure messages, and an action that changes the document
        // once.
        struct Edit
        {
            const char *name;
            std::function<void()> run;
        };
        // Each entry is one kind of edit. The loop below undoes each one before the next runs, so
        // every entry starts from the plant.
        const std::vector<Edit> edits = {
            {"add", [&] { d->selectNode(node(block1)); m_main->action("tbnRCD")->trigger(); }},
            {"delete", [&] { d->selectNode(node(block1)); m_messages->answers = {QMessageBox::Yes};
                             m_main->action("mmStructDelete")->trigger(); }},
            {"rename", [&] { d->selectNode(node(fuse2)); panel->nameBox()->lineEdit()->selectAll();
                             // Four typed keys, which must still make a single undo step.
                             QTest::keyClicks(panel->nameBox()->lineEdit(), QStringLiteral("Oven")); }},
            {"type", [&] { d->selectNode(node(fuse2)); emit panel->typeMenu()->aboutToShow();
                           panel->typeAction(ItemType::RCD)->trigger(); }},
            {"move", [&] { QVERIFY(dragAndDrop(d->tree(), node(fuse1), d->tree(), node(rcd1))); }},
            {"reorder", [&] { m_main->action("tbnMoveUpDn")->setChecked(true);
                              QVERIFY(dragAndDrop(d->tree(), node(rcd1), d->tree(), node(fuse1)));
                              m_main->action("tbnMoveUpDn")->setChecked(false); }},
            {"delete root", [&] { d->selectNode(nullptr); d->tree()->setCurrentIndex({});
                                  m_messages->answers = {QMessageBox::Yes};
                                  d->deleteSelectedItem(); }},
        };
        // For each edit: apply it, undo it and compare the tree with the state before, redo it and
        // compare with the state after, then undo it again so the next edit starts from the plant.
        for (const Edit &e : edits) {
            const QStringList before = snapshot(d);
            // Undo must also restore the last used ID, so that new items do not skip IDs after an
            // undone add.
            const qint32 ids = d->structure().LastItemId;
            const int steps = d->undoStack()->index();
            e.run();
            const QStringList after = snapshot(d);
            QVERIFY2(after != before, e.name);
            // Exactly one new step, even for the rename, which is typed key by key.
            QVERIFY2(d->undoStack()->index() == steps + 1, e.name); // one step, typing included
            QVERIFY2(m_main->action("mmEditUndo")->isEnabled(), e.name);
            m_main->action("mmEditUndo")->trigger();
            // The failure message shows the undone state next to the expected one, line by line.
            QVERIFY2(snapshot(d) == before, qPrintable(QStringLiteral("%1 undone:\n%2\nexpected\n%3")
                                                           .arg(e.name, snapshot(d).join(u'\n'), before.join(u'\n'))));
            QCOMPARE(d->structure().LastItemId, ids);
            m_main->action("mmEditRedo")->trigger();
            QVERIFY2(snapshot(d) == after, e.name);
            // Undone again so the document is back to the plant before the next edit.
            m_main->action("mmEditUndo")->trigger();
        }

        // A setting typed key by key is one step; undo shows the old text in its box.
        StructureNode *f = node(fuse1);
        d->selectNode(f);
        const int steps = d->undoStack()->index();
        // Two edits in a row, as typing "K" and then "i" would send them, are merged into one
        // step.
        emit panel->commentEdited(QStringLiteral("K"));
        emit panel->commentEdited(QStringLiteral("Ki"));
        QCOMPARE(d->undoStack()->index(), steps + 1);
        m_main->action("mmEditUndo")->trigger();
        // Undo brings back the empty comment.
        QCOMPARE(node(fuse1)->item.Comment, QString());
        m_main->action("mmEditRedo")->trigger();
        QCOMPARE(node(fuse1)->item.Comment, QStringLiteral("Ki"));
    }

    void undoAcrossWindowsAndTheCleanState()
    {
        DocumentWindow *d = plant();
        DocumentWindow *other = m_main->documentController().newStructure();
        // Each window's snapshot is taken before the move, for both the source and the target.
        const QStringList sourceBefore = snapshot(d), targetBefore = snapshot(other);
        StructureNode *block = d->structure().tree.root()->child(0)->child(0);
        QVERIFY(dragAndDrop(d->tree(), block, other->tree(), other->structure().tree.root()->child(0)));
        const QStringList sourceAfter = snapshot(d), targetAfter = snapshot(other);
        QVERIFY(sourceAfter != sourceBefore && targetAfter != targetBefore);
        // One step that both windows share: undone in either, the subtree is back in the source
        // and out of the target (never in both); redone in either, it moves again.
        const int sourceIndex = d->undoStack()->index(), targetIndex = other->undoStack()->index();
        // Undoing in the target alone also restores the source, and the source's stack goes back
        // one step with it.
        other->undoStack()->undo();
        QCOMPARE(snapshot(other), targetBefore);
        QCOMPARE(snapshot(d), sourceBefore);
        QCOMPARE(d->undoStack()->index(), sourceIndex - 1);
        d->undoStack()->redo();
        QCOMPARE(snapshot(d), sourceAfter);
        QCOMPARE(snapshot(other), targetAfter);
        // A redo started from the source also advances the target's stack.
        QCOMPARE(other->undoStack()->index(), targetIndex);
        d->undoStack()->undo();
        QCOMPARE(snapshot(d), sourceBefore);
        QCOMPARE(snapshot(other), targetBefore);
        other->undoStack()->redo();
        QCOMPARE(snapshot(other), targetAfter);
        QCOMPARE(snapshot(d), sourceAfter);
        // An edit in the target after the move goes back first when the source undoes the move.
        StructureNode *moved = other->structure().tree.root()->child(0)->child(0);
        other->selectNode(moved);
        other->settingsPanel()->nameBox()->lineEdit()->selectAll();
        // A rename made in the target after the move, which stays on the target's stack.
        QTest::keyClicks(other->settingsPanel()->nameBox()->lineEdit(), QStringLiteral("Moved"));
        QVERIFY(snapshot(other) != targetAfter);
        // The source undoes the move, which also takes back the target's later rename. Both trees
        // then match their state from before the move.
        d->undoStack()->undo();
        QCOMPARE(snapshot(d), sourceBefore);
        QCOMPARE(snapshot(other), targetBefore);
        d->undoStack()->redo();
        QCOMPARE(snapshot(other), targetAfter);
        // The rename can be redone on the target's stack after the move is redone.
        other->undoStack()->redo(); // the rename again
        QVERIFY(snapshot(other) != targetAfter);
        other->undoStack()->undo();
        QCOMPARE(snapshot(other), targetAfter);

        // Saving marks the clean state; the title shows the modified mark.
        auto *sub = qobject_cast<QMdiSubWindow *>(other->parentWidget());
        QVERIFY(sub->windowTitle().endsWith(QStringLiteral("[*]")));
        QVERIFY(other->isModified() && sub->isWindowModified());
        QTemporaryDir dir;
        // Storing marks the current undo position as clean, so the window is no longer modified.
        QVERIFY(m_main->documentController().storeDocument(other, dir.filePath(QStringLiteral("other.TSR"))));
        QVERIFY(!other->isModified() && !sub->isWindowModified());
        // Stepping away from the clean position marks the document modified, and stepping back
        // clears the mark.
        other->undoStack()->undo();
        QVERIFY(other->isModified() && sub->isWindowModified());
        other->undoStack()->redo();
        QVERIFY(!other->isModified());
        // The stored file's name is now in the title.
        QCOMPARE(sub->windowTitle(), QStringLiteral("other.TSR[*]"));
    }

    void filesThatAreNoDocumentsOpenNoWindow_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << QByteArray() << "msgEmptyFile_35";
        QTest::newRow("blank lines") << QByteArray("\r\n\r\n  \r\n") << "msgEmptyFile_35";
        // The length is given because the bytes contain NULs. Without it the array would end at
        // the first one.
        QTest::newRow("binary") << QByteArray("MZ\x90\0\x03\0\0\0Version", 15) << "msgNotStructDoc_35";
        QTest::newRow("text") << QByteArray("Dear customer,\r\nplease find attached\r\n") << "msgNotStructDoc_35";
    }
    void filesThatAreNoDocumentsOpenNoWindow()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, key);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("random.TSR"));
        QVERIFY(dvtest::writeFile(path, bytes));
        const int windows = m_main->documents().size();
        const int recent = m_main->documentController().recentFiles().shownCount();
        // Old messages are cleared, so exactly one message from this open can be checked.
        m_messages->texts.clear();
        QVERIFY(!m_main->documentController().openDocument(path));
        QCOMPARE(m_main->documents().size(), windows);
        QCOMPARE(m_main->documentController().recentFiles().shownCount(), recent);
        QCOMPARE(m_messages->texts.size(), 1);
        // The row's key is the message text expected at the start of the message.
        QVERIFY(m_messages->texts.first().startsWith(m_ctx->text(key.toLatin1())));
        // The message names the file that could not be opened.
        QVERIFY(m_messages->texts.first().contains(QStringLiteral("random.TSR")));
    }

    void aDamagedDocumentIsOfferedUnderItsOwnName()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("damaged.TSR"));
        // The items are readable up to the last one, whose ID is not a number.
        QVERIFY(dvtest::writeFile(path, "Version: 7\r\n$StructureItems%\r\nID: 1\r\nPID: -1\r\nBID: -1\r\nName: OBJECT1\r\nType: 1\r\n"
                                        "----------1\r\nID: x\r\n"));
        DocumentWindow *d = m_main->documentController().openDocument(path);
        QVERIFY(d);
        // A file that could not be read fully is not added to the recent files.
        QCOMPARE(m_main->documentController().recentFiles().shownCount(), 0); // a failed read is no recent file
        QVERIFY(!d->hasFile());
        // The Save As dialog is offered the file's own name, not "damaged.TSR.TSR".
        QString offered;
        // An empty answer cancels the dialog, so only the name it was offered gets recorded.
        m_main->documentController().presetFileDialogAnswer(QString());
        m_main->documentController().saveDocumentAs(d);
        offered = m_main->documentController().lastOfferedFileName();
        // The name offered is the full path of the damaged file itself.
        QCOMPARE(offered, path);
        // A new structure is offered in Results with one extension.
        DocumentWindow *n = m_main->documentController().newStructure();
        m_main->documentController().presetFileDialogAnswer(QString());
        m_main->documentController().saveDocumentAs(n);
        // A new, unnamed structure is offered under a Results folder, with the ".TSR" extension
        // appearing once.
        QVERIFY(m_main->documentController().lastOfferedFileName().endsWith(QStringLiteral("/Results/Neue Struktur1.TSR")));
    }

    void packagesOpenThroughTheOpenCommand()
    {
        QTemporaryDir dir;
        const QString package = dir.filePath(QStringLiteral("House.TSRX"));
        QVERIFY(QFile::copy(dvtest::testData(QStringLiteral("document/House.TSRX")), package));
        // Opening a ".TSRX" package runs the same extraction as an import.
        DocumentWindow *house = m_main->documentController().openDocument(package);
        QVERIFY(house);
        QCOMPARE(house->documentPath(), dir.filePath(QStringLiteral("House.TSR")));
    }

    void aDamagedDocumentIsNeverSavedOverItsFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("damaged.TSR"));
        // The second item's ID is not a number. The first item and the last one are readable.
        const QByteArray bytes =
            "7\r\nCodePage=1252\r\n\r\n\r\n\r\n\r\n$EndTableData%\r\n$StructureItems%\r\n"
            "ID: 1\r\nPID: -1\r\nBID: -1\r\nName: OBJECT1\r\nType: 1\r\n----------1\r\n"
            "ID: two\r\nPID: 1\r\nBID: -1\r\nName: B\r\nType: 2\r\n----------2\r\n"
            "ID: 3\r\nPID: 1\r\nBID: -1\r\nName: BLOCK3\r\nType: 2\r\n----------3\r\n";
        QVERIFY(dvtest::writeFile(path, bytes));
        DocumentWindow *d = m_main->documentController().openDocument(path);
        QVERIFY(d);
        // The reader reported the problem in a message.
        QVERIFY(!m_messages->texts.isEmpty()); // the reader's message
        // The readable part before the damage is still loaded.
        QVERIFY(find(d, QStringLiteral("OBJECT1")));
        QVERIFY(!d->hasFile());
        // Save asks for a name; cancelled, the damaged file stays as it was.
        m_main->documentController().presetFileDialogAnswer(QString());
        // With the dialog cancelled, the save fails and the damaged file's bytes are untouched.
        QVERIFY(!m_main->documentController().saveDocument(d));
        QCOMPARE(dvtest::readAll(path), bytes);
    }
};

// Creates the application object that the widget tests need and runs every private slot as a test,
// with init before and cleanup after each one.
QTEST_MAIN(TestStructureEditing)
#include "tst_structureediting.moc"
