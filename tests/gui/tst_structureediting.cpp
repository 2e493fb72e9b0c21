// Editing a structure in its window: add commands and their enabling, deleting with its
// question, the type popup, renaming, drag and drop through real drag events, and saving and
// opening the document again.
#include "GuiTestSupport.h"
#include "names/StructureNames.h"
#include "shell/MainWindow.h"
#include "structure/DocumentWindow.h"
#include "structure/ItemType.h"
#include "structure/SettingsPanel.h"
#include "structure/StructureItemModel.h"
#include "structure/StructureTreeView.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

using namespace dv;

namespace {
StructureNode *find(DocumentWindow *d, const QString &name)
{
    StructureNode *found = nullptr;
    d->structure().tree.walk([&](StructureNode &n) {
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
    StructureTreeView::setDragSource(from, source);
    auto *m = static_cast<StructureItemModel *>(to->model());
    to->scrollTo(m->indexOf(target));
    const QPoint pos = to->visualRect(m->indexOf(target)).center();
    QMimeData mime;
    mime.setData(QString::fromLatin1(StructureTreeView::kMimeType), "x");
    QDragEnterEvent enter(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to->viewport(), &enter);
    QDragMoveEvent move(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to->viewport(), &move);
    if (colour)
        *colour = to->showsDropIndicator() ? to->dropIndicatorColor() : QColor();
    if (!shot.isEmpty() && !qEnvironmentVariableIsEmpty("DV_SCREENSHOT_DIR"))
        to->window()->grab().save(qEnvironmentVariable("DV_SCREENSHOT_DIR") + u'/' + shot);
    bool accepted = move.isAccepted();
    if (accepted) {
        QDropEvent drop(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(to->viewport(), &drop);
        accepted = drop.isAccepted();
    } else {
        QDragLeaveEvent leave;
        QApplication::sendEvent(to->viewport(), &leave);
    }
    StructureTreeView::setDragSource(nullptr, nullptr);
    return accepted;
}
} // namespace

class TestStructureEditing : public QObject
{
    Q_OBJECT
    dvtest::ProgramFolder m_pf;
    std::unique_ptr<AppContext> m_ctx;
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<dvtest::MessageRecorder> m_messages;

    DocumentWindow *plant()
    {
        // OBJECT1 - BLOCK1 - FUSE1, FUSE2, RCD1 ; OBJECT1 - LIGHTNING ROD1
        DocumentWindow *d = m_main->newStructure();
        d->selectNode(d->structure().tree.root()->child(0));
        m_main->action("tbnBlock")->trigger();
        m_main->action("tbnFuse")->trigger();
        d->selectNode(d->selectedNode()->parent());
        m_main->action("tbnFuse")->trigger();
        d->selectNode(d->selectedNode()->parent());
        m_main->action("tbnRCD")->trigger();
        d->selectNode(d->structure().tree.root()->child(0));
        m_main->action("tbnLightnRod")->trigger();
        return d;
    }

private slots:
    void init()
    {
        m_messages = std::make_unique<dvtest::MessageRecorder>();
        m_ctx = dvtest::makeContext(m_pf);
        m_main = std::make_unique<MainWindow>(*m_ctx);
        m_main->resize(1200, 800);
        m_main->show();
    }
    void cleanup()
    {
        m_main.reset();
        m_ctx.reset();
        m_messages.reset();
    }

    void addCommandsFollowTheSelection()
    {
        DocumentWindow *d = m_main->newStructure();
        StructureNode *object = d->structure().tree.root()->child(0);
        d->selectNode(object);
        QVERIFY(m_main->action("tbnBlock")->isEnabled());
        QVERIFY(m_main->action("tbnLightnRod")->isEnabled());
        QVERIFY(!m_main->action("tbnFuse")->isEnabled());
        m_main->action("tbnBlock")->trigger();
        StructureNode *block = d->selectedNode();
        QCOMPARE(block->item.Type, ItemType::Block);
        QCOMPARE(block->parent(), object);
        QVERIFY(m_main->action("tbnFuse")->isEnabled());
        QVERIFY(d->isModified());
        // The name comes from the type's current name and is numbered among the siblings.
        QCOMPARE(block->item.Name, m_main->structureNames()->currentName(ItemType::Block) + u'1');
    }

    void deleteAsksWithTheNameFirstInGerman()
    {
        DocumentWindow *d = plant();
        StructureNode *block = find(d, m_main->structureNames()->currentName(ItemType::Block) + u'1');
        QVERIFY(block);
        const QString name = block->item.Name;
        d->selectNode(block);
        m_messages->answers = {QMessageBox::No};
        m_main->action("mmStructDelete")->trigger();
        QCOMPARE(m_messages->texts.last(), name + QStringLiteral("  ") + m_ctx->text("msgDelItemConfirm_3") + QStringLiteral(" ?"));
        QVERIFY(find(d, name));
        const int before = d->structure().tree.count();
        m_main->action("tbnDeleteInst")->trigger();
        QVERIFY(!find(d, name));
        QCOMPARE(d->structure().tree.count(), before - 4); // the Block with two Fuses and an RCD
    }

    void typePopupAndRenaming()
    {
        DocumentWindow *d = plant();
        SettingsPanel *panel = d->settingsPanel();
        d->selectNode(d->structure().tree.root());
        QVERIFY(!panel->typeButton()->isEnabled());
        QVERIFY(!panel->nameBox()->isEnabled());

        StructureNode *fuse = find(d, m_main->structureNames()->currentName(ItemType::Fuse) + u'2');
        d->selectNode(fuse);
        emit panel->typeMenu()->aboutToShow();
        QVERIFY(!panel->typeAction(ItemType::Fuse)->isEnabled()); // never its own type
        QVERIFY(panel->typeAction(ItemType::RCD)->isEnabled());
        QVERIFY(!panel->typeAction(ItemType::Electrode)->isEnabled());
        panel->typeAction(ItemType::RCD)->trigger();
        QCOMPARE(fuse->item.Type, ItemType::RCD);

        panel->nameBox()->setFocus();
        panel->nameBox()->lineEdit()->selectAll();
        QTest::keyClicks(panel->nameBox()->lineEdit(), QStringLiteral("Kitchen lights and sockets"));
        QCOMPARE(fuse->item.Name, QStringLiteral("Kitchen lights a")); // at most 16 characters
        QCOMPARE(d->model()->data(d->model()->indexOf(fuse)).toString(), fuse->item.Name);
        QTest::keyClick(panel->nameBox()->lineEdit(), Qt::Key_Return);
        QVERIFY(d->structure().nameHistory.contains(QStringLiteral("Kitchen lights a")));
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
        d->tree()->expandAll();

        QColor colour;
        QVERIFY(!dragAndDrop(d->tree(), fuse1, d->tree(), rod, &colour));
        QVERIFY(!colour.isValid()); // no indicator where nothing can be dropped
        QCOMPARE(fuse1->parent(), block);

        QVERIFY(dragAndDrop(d->tree(), fuse1, d->tree(), rcd, &colour, QStringLiteral("drop-move-green.png")));
        QCOMPARE(colour, QColor(0x1e, 0x9a, 0x3c));
        QCOMPARE(fuse1->parent(), rcd);

        m_main->action("tbnMoveUpDn")->setChecked(true); // reorder mode
        QVERIFY(dragAndDrop(d->tree(), rcd, d->tree(), fuse2, &colour, QStringLiteral("drop-reorder-blue.png")));
        QCOMPARE(colour, QColor(0x1f, 0x5f, 0xd0));
        QCOMPARE(block->child(0), rcd);
        QCOMPARE(block->child(1), fuse2);
        QVERIFY(!dragAndDrop(d->tree(), fuse2, d->tree(), rod)); // not a sibling
        m_main->action("tbnMoveUpDn")->setChecked(false);

        // Into another document: new IDs there, gone here.
        DocumentWindow *other = m_main->newStructure();
        StructureNode *otherObject = other->structure().tree.root()->child(0);
        const qint32 nextId = other->structure().LastItemId + 1;
        const QString blockName = block->item.Name;
        QVERIFY(dragAndDrop(d->tree(), block, other->tree(), otherObject));
        QVERIFY(!find(d, blockName));
        StructureNode *moved = otherObject->child(0);
        QCOMPARE(moved->item.Type, ItemType::Block);
        QCOMPARE(moved->item.ID, nextId);
        QVERIFY(other->isModified() && d->isModified());
    }

    void saveAndOpenAgain()
    {
        DocumentWindow *d = plant();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plant.TSR"));
        m_main->presetFileDialogAnswer(path);
        QVERIFY(m_main->saveDocument(d));
        QVERIFY(d->hasFile());
        QVERIFY(!d->isModified());
        QCOMPARE(m_main->mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("plant.TSR"));
        const int count = d->structure().tree.count();

        DocumentWindow *again = m_main->openDocument(path);
        QVERIFY(again);
        QCOMPARE(again->structure().tree.count(), count);
        QVERIFY(find(again, m_main->structureNames()->currentName(ItemType::RCD) + u'1'));
        QCOMPARE(m_main->recentFiles().mostRecent(1), path);

        // A folder that cannot be written: the document keeps its name and its changes.
        again->setModified(true);
        QVERIFY(!m_main->storeDocument(again, QStringLiteral("/proc/nope/plant.TSR")));
        QCOMPARE(again->documentPath(), path);
        QVERIFY(again->isModified());
        QVERIFY(m_messages->texts.last().startsWith(m_ctx->text("msgWriteError_35")));

        // A missing file: a message, no window.
        const int windows = m_main->documents().size();
        QVERIFY(!m_main->openDocument(dir.filePath(QStringLiteral("missing.TSR"))));
        QCOMPARE(m_main->documents().size(), windows);
        QCOMPARE(m_messages->texts.last(), m_ctx->text("msgFileNotExist_35"));
    }

    void attachmentsFollowRenameAndDelete()
    {
        DocumentWindow *d = plant();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("house.TSR"));
        QVERIFY(m_main->storeDocument(d, path));
        StructureNode *rod = find(d, m_main->structureNames()->currentName(ItemType::LightningRod) + u'1');
        const qint32 id = rod->item.ID;
        const QString folder = dir.filePath(QStringLiteral(".house.TSR_data"));
        QVERIFY(QDir().mkpath(folder));
        const QString photo = rod->item.Name + u'_' + QString::number(id) + QStringLiteral("_photo.jpg");
        QVERIFY(dvtest::writeFile(folder + u'/' + photo, "jpeg"));

        DocumentWindow *again = m_main->openDocument(path);
        StructureNode *r = again->structure().tree.findById(id);
        QCOMPARE(r->stateImage, 76);
        QCOMPARE(again->structure().tree.root()->child(0)->stateImage, 77);
        if (!qEnvironmentVariableIsEmpty("DV_SCREENSHOT_DIR")) {
            again->tree()->expandAll();
            QApplication::processEvents();
            m_main->grab().save(qEnvironmentVariable("DV_SCREENSHOT_DIR") + QStringLiteral("/attachment-marks.png"));
        }

        again->selectNode(r);
        SettingsPanel *panel = again->settingsPanel();
        panel->nameBox()->setFocus();
        panel->nameBox()->lineEdit()->selectAll();
        QTest::keyClicks(panel->nameBox()->lineEdit(), QStringLiteral("Mast"));
        QTest::keyClick(panel->nameBox()->lineEdit(), Qt::Key_Return);
        const QString renamed = QStringLiteral("Mast_") + QString::number(id) + QStringLiteral("_photo.jpg");
        QVERIFY(QFileInfo::exists(folder + u'/' + renamed));
        QVERIFY(!QFileInfo::exists(folder + u'/' + photo));

        m_messages->answers = {QMessageBox::Yes};
        again->deleteSelectedItem();
        QVERIFY(!QFileInfo::exists(folder)); // no attachment left: the folder goes too
        QVERIFY(!again->structure().hasAttachmentFolder);
    }

    void openingBuildsTheResultsAndTellsOfUnknownFunctions()
    {
        // A document as a download writes it: a Fuse with one measurement holding a known and an
        // unknown result record.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("results.TSR"));
        QVERIFY(dvtest::writeFile(path,
            "7\r\nCodePage=1252\r\n\r\n\r\n\r\n\r\n$EndTableData%\r\n$StructureItems%\r\n"
            "ID: 1\r\nPID: -1\r\nBID: -1\r\nName: OBJECT1\r\nType: 1\r\n----------1\r\n"
            "ID: 2\r\nPID: 1\r\nBID: -1\r\nName: M1\r\nType: 23\r\n"
            "FP_String: F;3;1;0;0.5;0.12;0.13;0.11;1;\r\nFP_String: F;777;1;0;1;\r\n----------2\r\n"));
        DocumentWindow *d = m_main->openDocument(path);
        QVERIFY(d);
        StructureNode *m = d->structure().tree.findById(2);
        QVERIFY(m);
        QCOMPARE(m->item.FP_Strings.size(), 2);
        QVERIFY(!m->item.ResText.isEmpty()); // display lines built from the first record
        QVERIFY(m->item.ResText.join(u'\n').contains(QStringLiteral("0.12")));
        QCOMPARE(m_messages->texts.count(m_ctx->text("msgNewFunct_35")), 1);
    }

    void importingATransferLogAndAPackage()
    {
        // Open of a ".PTS" file hands over to the import: a new window, never saved.
        const int before = m_main->documents().size();
        DocumentWindow *d = m_main->openDocument(dvtest::testData(QStringLiteral("document/sample.PTS")));
        QVERIFY(d);
        QCOMPARE(m_main->documents().size(), before + 1);
        QVERIFY(!d->hasFile());
        QVERIFY(d->structure().tree.count() > 1);
        QCOMPARE(d->temporaryResultFiles().size(), 1);
        QVERIFY(QFileInfo::exists(d->temporaryResultFiles().first()));

        // A package: extracted beside itself and opened.
        QTemporaryDir dir;
        const QString package = dir.filePath(QStringLiteral("House.TSRX"));
        QVERIFY(QFile::copy(dvtest::testData(QStringLiteral("document/House.TSRX")), package));
        DocumentWindow *house = m_main->importFile(package, true);
        QVERIFY(house);
        QCOMPARE(house->documentPath(), dir.filePath(QStringLiteral("House.TSR")));
        QVERIFY(house->hasFile());

        // An unsafe package extracts nothing and says why.
        const QString unsafe = dir.filePath(QStringLiteral("DotDot.TSRX"));
        QVERIFY(QFile::copy(dvtest::testData(QStringLiteral("document/DotDot.TSRX")), unsafe));
        m_messages->texts.clear();
        QVERIFY(!m_main->importFile(unsafe, true));
        QCOMPARE(m_messages->texts.size(), 1);
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("DotDot.TSR"))));
    }

    void aDamagedDocumentIsNeverSavedOverItsFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("damaged.TSR"));
        const QByteArray bytes =
            "7\r\nCodePage=1252\r\n\r\n\r\n\r\n\r\n$EndTableData%\r\n$StructureItems%\r\n"
            "ID: 1\r\nPID: -1\r\nBID: -1\r\nName: OBJECT1\r\nType: 1\r\n----------1\r\n"
            "ID: two\r\nPID: 1\r\nBID: -1\r\nName: B\r\nType: 2\r\n----------2\r\n"
            "ID: 3\r\nPID: 1\r\nBID: -1\r\nName: BLOCK3\r\nType: 2\r\n----------3\r\n";
        QVERIFY(dvtest::writeFile(path, bytes));
        DocumentWindow *d = m_main->openDocument(path);
        QVERIFY(d);
        QVERIFY(!m_messages->texts.isEmpty()); // the reader's message
        QVERIFY(find(d, QStringLiteral("OBJECT1")));
        QVERIFY(!d->hasFile());
        // Save asks for a name; cancelled, the damaged file stays as it was.
        m_main->presetFileDialogAnswer(QString());
        QVERIFY(!m_main->saveDocument(d));
        QCOMPARE(dvtest::readAll(path), bytes);
    }
};

QTEST_MAIN(TestStructureEditing)
#include "tst_structureediting.moc"
