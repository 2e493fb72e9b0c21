/*
 * Shows one structure document: a tree on the left with a settings panel under it, and the results
 * of the selected item on the right. Every edit is applied to the document first; pushEdit() then
 * records an undo command and tells the host. The undo stack's clean state decides the modified
 * mark. The tree's current index is the only record of the selection; selectionChanged() passes it
 * on to the host, the settings panel and the results panel. Edits that move or delete attachment
 * files on disk drop the undo history instead of recording a step. Closing asks the host unless
 * the window is loading or being discarded.
 */
#include "DocumentWindow.h"

#include "DocumentHost.h"
#include "SettingsPanel.h"
#include "StructureCommands.h"
#include "StructureItemModel.h"
#include "StructureTreeView.h"
#include "core/app/AppContext.h"
#include "core/document/Attachments.h"
#include "core/document/SubtreeMove.h"
#include "core/graphs/ItemGraphs.h"
#include "core/names/StructureNames.h"
#include "core/proreport/ProReportEditing.h"
#include "core/proreport/ProReportResults.h"
#include "core/pv/PvAnalysis.h"
#include "core/results/ResultDecoder.h"
#include "core/structure/ItemType.h"
#include "core/structure/TreeEditing.h"
#include "gui/results/ResultsPanel.h"
#include "gui/shell/MessageBoxes.h"
#include "print/Icons.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace dv {
DocumentWindow::DocumentWindow(AppContext &ctx, DocumentHost &host, int windowTag, const QString &path,
                               QWidget *parent)
    : QWidget(parent), m_ctx(ctx), m_host(host), m_windowTag(windowTag)
{
    setObjectName(QStringLiteral("frmChildForm"));
    // The window is deleted once a close is accepted, and closeEvent decides whether that happens.
    setAttribute(Qt::WA_DeleteOnClose);
    m_doc.path = path;
    m_model = new StructureItemModel(m_doc.structure.tree, ctx.text("Structure_15"), this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(m_splitter);

    auto *left = new QWidget(m_splitter);
    left->setObjectName(QStringLiteral("panTree"));
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(2, 2, 2, 2);
    m_tree = new StructureTreeView(left);
    m_tree->setObjectName(QStringLiteral("tlTreeList"));
    m_tree->setModel(m_model);
    m_tree->setUniformRowHeights(true);
    m_tree->setIconSize(QSize(20, 20));
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->header()->setStretchLastSection(true);
    // Asked at each drag, so a change of the host's reorder mode applies at once.
    m_tree->setReorderModeSource([this] { return m_host.reorderMode(); });
    // The view passed in is the one the drag started in. Walking up its parents finds the window
    // that owns the source node, which may be another document's window. A drop with no such
    // window is refused.
    m_tree->setDropHandler([this](StructureTreeView *view, StructureNode *source, StructureNode *target, bool execute) {
        DocumentWindow *sourceWindow = nullptr;
        for (QWidget *w = view; w && !sourceWindow; w = w->parentWidget())
            sourceWindow = qobject_cast<DocumentWindow *>(w);
        return sourceWindow && handleDrop(sourceWindow, source, target, execute);
    });
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this, &DocumentWindow::showContextMenu);
    leftLayout->addWidget(m_tree, 1);
    m_settings = new SettingsPanel(ctx, left);
    leftLayout->addWidget(m_settings);
    // Hidden until a structure is started or a document is loaded.
    m_settings->hide();

    m_results = new ResultsPanel(ctx, m_doc, host.clipboardBuffer(), m_splitter);
    // The results panel reads the selection through this window rather than keeping its own.
    m_results->watch(m_model, [this] { return selectedNode(); });
    connect(m_results, &ResultsPanel::focusChanged, this, [this] { m_host.controlsChanged(); });
    m_splitter->addWidget(left);
    m_splitter->addWidget(m_results);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 1);

    // Every change of the current index, whether by click, keyboard or selectNode(), runs
    // selectionChanged().
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { selectionChanged(); });
    connect(m_tree, &StructureTreeView::editNameRequested, this, [this] {
        if (m_settings->nameBox()->isEnabled())
            m_settings->nameBox()->setFocus();
    });
    connect(m_settings, &SettingsPanel::nameEnterPressed, this, [this] { m_tree->setFocus(); });
    connect(m_settings, &SettingsPanel::nameEdited, this, &DocumentWindow::nameEdited);
    connect(m_settings, &SettingsPanel::nameEditingFinished, this, &DocumentWindow::nameEditingFinished);
    connect(m_settings, &SettingsPanel::typeChosen, this, &DocumentWindow::changeSelectedType);
    connect(m_settings->typeMenu(), &QMenu::aboutToShow, this, [this] {
        StructureNode *n = selectedNode();
        // The type menu is prepared each time it opens, with a check of CanChangeType for the item
        // selected at that moment.
        m_settings->prepareTypeMenu([n](int type) { return CanChangeType(n, type); });
    });
    connect(m_settings, &SettingsPanel::settingEdited, this, [this](ItemSetting s, const QString &v) {
        // Settings, number, comment and measure bits all go through editField as strings; a
        // measure bit becomes "1" or "0".
        editField(FieldCommand::Setting, int(s), v);
    });
    connect(m_settings, &SettingsPanel::numberEdited, this, [this](int v) {
        editField(FieldCommand::Number, 0, QString::number(v));
    });
    connect(m_settings, &SettingsPanel::commentEdited, this, [this](const QString &v) {
        editField(FieldCommand::Comment, 0, v);
    });
    connect(m_settings, &SettingsPanel::measureToggled, this, [this](int bit, bool on) {
        editField(FieldCommand::Measure, bit, on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(m_tree, &StructureTreeView::deleteRequested, this, &DocumentWindow::deleteSelectedItem);

    m_undo = new QUndoStack(this);
    // The document is modified exactly when the history is away from its clean (saved) state.
    connect(m_undo, &QUndoStack::indexChanged, this, [this] {
        m_doc.modified = !m_undo->isClean();
        updateModifiedMark();
        m_host.controlsChanged();
    });
}

void DocumentWindow::setModified(bool on)
{
    // Moving the clean index keeps the mark right on later undos. With on, resetClean leaves no
    // clean index, so undoing never clears the mark. With off, the current index becomes the saved
    // state.
    m_doc.modified = on;
    if (on)
        m_undo->resetClean();
    else
        m_undo->setClean();
    updateModifiedMark();
    m_host.controlsChanged(); // the frame's title shows the mark too
}

void DocumentWindow::updateModifiedMark()
{
    // Only a window hosted in an MDI subwindow shows the mark. The [*] placeholder is appended to
    // the title once, so Qt can show or hide the mark there.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        if (!sub->windowTitle().contains(QStringLiteral("[*]")))
            sub->setWindowTitle(sub->windowTitle() + QStringLiteral("[*]"));
        sub->setWindowModified(m_doc.modified);
    }
}

void DocumentWindow::pushEdit(QUndoCommand *command)
{
    // The edit is already in the document when this runs. After recording it, the host's add
    // commands and controls are refreshed.
    m_undo->push(command);
    changed();
}

void DocumentWindow::forgetUndoHistory()
{
    // The emptied stack counts as clean, which would clear the mark, so an unsaved document is
    // marked modified again.
    const bool wasModified = m_doc.modified;
    m_undo->clear();
    if (wasModified)
        setModified(true);
}

void DocumentWindow::editField(int field, int index, const QString &value)
{
    StructureNode *n = selectedNode();
    if (!n)
        return;
    const auto f = FieldCommand::Field(field);
    // No step is recorded when the value is unchanged, e.g. when the same entry is chosen again.
    const QString before = FieldCommand::value(n->item, f, index);
    if (before == value)
        return;
    FieldCommand::setValue(n->item, f, index, value);
    // The command carries the current edit session, which changes on each selection change and
    // each finished name edit.
    pushEdit(new FieldCommand(*this, *n, f, index, before, value, m_editSession));
}

void DocumentWindow::showUndoStep(StructureNode *select)
{
    // With no node given, the root is used. All its ancestors are expanded so the item is visible,
    // and the root is expanded too.
    if (!select)
        select = m_doc.structure.tree.root();
    for (StructureNode *p = select ? select->parent() : nullptr; p; p = p->parent())
        m_tree->expand(m_model->indexOf(p));
    if (select && select->isRoot())
        m_tree->expand(m_model->indexOf(select));
    const QModelIndex i = m_model->indexOf(select);
    if (i.isValid() && i != m_tree->currentIndex())
        selectNode(select); // runs the selection change
    else
        selectionChanged(); // the same item: show its restored values
    m_tree->viewport()->update();
}

void DocumentWindow::itemRenamedBack(StructureNode *node)
{
    // Repeats what a finished rename does, for a name put back: the type's base name follows it
    // and, where the item has attachments, its files are renamed.
    if (StructureNames *names = m_host.structureNames())
        names->adoptTypedName(node->item.Type, node->item.Name);
    if (m_doc.structure.hasAttachmentFolder && node->stateImage == kHasAttachmentsImage)
        renameItemAttachments(m_doc, node->item.ID, node->item.Name); // file errors are not reported
}

DocumentWindow::~DocumentWindow()
{
    // The undo stack empties itself when it goes, after this window's own members: it must not
    // report to a window that is half gone.
    disconnect(m_undo, nullptr, this, nullptr);
    delete m_undo;
    m_undo = nullptr;
    // The view and the model refer to the document; they go before it does.
    m_tree->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
}

void DocumentWindow::discard()
{
    // The flag makes closeEvent skip the host's save question. The close goes to the parent
    // widget, the subwindow holding this one.
    m_discarding = true;
    parentWidget()->close();
}

void DocumentWindow::changed()
{
    const StructureNode *n = selectedNode();
    // -1 when nothing is selected.
    m_host.selectedTypeChanged(n ? n->item.Type : -1);
    m_host.controlsChanged();
}

void DocumentWindow::loadValueLists()
{
    if (StructureNames *names = m_host.structureNames())
        m_settings->loadValueLists([names](const QString &section) { return names->valueList(section); });
}

void DocumentWindow::startNewStructure()
{
    m_settings->show();
    showResultsTable(false);
    loadValueLists();
    StructureDocument &s = m_doc.structure;
    s.tree.clear();
    // The id counter is reset together with the tree.
    s.LastItemId = -1;
    const ItemTemplateSource src = itemTemplateSource(m_host.structureNames(), m_ctx.texts());
    const QString rootCaption = m_ctx.text("AllItems_15");
    // The first add makes the root, the second the first Object.
    AddStructureItem(s, ItemType::Object, nullptr, src, rootCaption);
    AddItemResult r = AddStructureItem(s, ItemType::Object, nullptr, src, rootCaption);
    // When the multi-object switch is on, a third add gives a second Object. Either way the first
    // Object, r.node, is selected.
    if (m_ctx.switches().multiObjectSwitch())
        AddStructureItem(s, ItemType::Object, nullptr, src, rootCaption);
    m_tree->expandAll();
    selectNode(r.node ? r.node : s.tree.root());
}

void DocumentWindow::beginReading() { m_model->beginFilling(); }

void DocumentWindow::endReading() { m_model->endFilling(); }

void DocumentWindow::documentLoaded()
{
    updateAttachmentLook();
    m_settings->show();
    loadValueLists();
    m_tree->expandAll();
    // The statuses before the first table, so that the table is built once and with them.
    m_results->updateStatuses();
    // When selecting the root does not change the current index, no selection change runs, so the
    // results panel is pointed at it explicitly.
    selectNode(m_doc.structure.tree.root());
    if (m_results->shownItem() != selectedNode())
        m_results->showItem(selectedNode());
    // The refresh the read queued would build the same table again.
    m_results->dropQueuedRefresh();
}

StructureNode *DocumentWindow::selectedNode() const { return m_model->node(m_tree->currentIndex()); }

int DocumentWindow::selectedLevel() const
{
    const StructureNode *n = selectedNode();
    return n ? n->level() : -1;
}

void DocumentWindow::selectNode(const StructureNode *node)
{
    const QModelIndex i = m_model->indexOf(node);
    if (!i.isValid())
        return;
    m_tree->setCurrentIndex(i);
    m_tree->scrollTo(i);
}

AddItemControls DocumentWindow::addItemControls() const { return UpdateAddItemControls(selectedNode()); }

bool DocumentWindow::selectedHasCurveData() const
{
    const StructureNode *n = selectedNode();
    return n && canDrawGraph(n->item);
}

bool DocumentWindow::selectedHasTableData() const
{
    const StructureNode *n = selectedNode();
    return n && canShowTable(n->item);
}

bool DocumentWindow::selectedIsPvAnalysable() const
{
    const StructureNode *n = selectedNode();
    PvAnalysisMode mode;
    // The mode found is discarded; only whether an analysis mode exists is returned.
    return n && pvAnalysisModeOf(m_doc, *n, LookupResultTexts(m_ctx.texts()), &mode);
}

bool DocumentWindow::hasObjectItems() const
{
    const StructureNode *root = m_doc.structure.tree.root();
    // True when any item in the tree is an Object or Object_AN; an empty tree gives false.
    return root && root->anyInSubtree([](const StructureNode &n) {
        return n.item.Type == ItemType::Object || n.item.Type == ItemType::Object_AN;
    });
}

QStringList DocumentWindow::nameBoxList(int type) const
{
    QStringList list;
    StructureNames *names = m_host.structureNames();
    // A type with a names box gets the box's name list followed by at most kNameHistoryLength
    // names from this document's name history.
    if (names && names->hasBox(type)) {
        list = names->nameList(type);
    } else {
        // A type without a names box keeps the list the box shows.
        for (int i = 0; i < m_settings->nameBox()->count(); ++i)
            list << m_settings->nameBox()->itemText(i);
        return list;
    }
    list += m_doc.structure.nameHistory.mid(0, kNameHistoryLength);
    return list;
}

void DocumentWindow::addItem(int type)
{
    StructureNode *selected = selectedNode();
    // The counter before the add and after it give the insert command the id range the add used.
    const qint32 idsBefore = m_doc.structure.LastItemId;
    const ItemTemplateSource src = itemTemplateSource(m_host.structureNames(), m_ctx.texts());
    const AddItemResult r = AddStructureItem(m_doc.structure, type, selected, src, m_ctx.text("AllItems_15"));
    // An add below the deepest allowed level is refused with a message. An add that returns no
    // node, or returns the root, records no undo step.
    if (r.error == AddItemError::MaxLevel) {
        informUser(this, m_ctx.text("msgMaxLevel_35"));
        return;
    }
    if (!r.node || r.node->isRoot())
        return;
    // The PRO report learns of the new item before the step is recorded.
    proReportItemsArrived(m_ctx, m_doc, r.node);
    m_tree->expand(m_model->indexOf(r.node->parent()));
    // The selection stays where it was, so clicking Fuse three times under a Block gives three
    // Fuses under that Block. The new item is only scrolled into view.
    m_tree->scrollTo(m_model->indexOf(r.node));
    pushEdit(new SubtreeCommand(*this, SubtreeCommand::Inserted, *r.node, idsBefore, m_doc.structure.LastItemId, false));
    // When the add asks for it, or nothing was selected, the root becomes the selection and the
    // tree takes the focus.
    if (r.selectRoot || !selected) {
        selectNode(m_doc.structure.tree.root());
        m_tree->setFocus();
    }
}

void DocumentWindow::addAllMainProtectiveConductors()
{
    StructureNode *parent = selectedNode();
    // One undo step for all eight. Main equipotential bonding (Cont_M_AN) is not one of them.
    m_undo->beginMacro(QString());
    for (int type : {ItemType::Cont_C_AN, ItemType::Cont_W_AN, ItemType::Cont_O_AN, ItemType::Cont_L_AN,
                     ItemType::Cont_G_AN, ItemType::Cont_S_AN, ItemType::Cont_I_AN, ItemType::Cont_E_AN}) {
        // The parent is selected again before each add, in case an earlier add moved the selection
        // to the root.
        selectNode(parent);
        addItem(type);
    }
    m_undo->endMacro();
}

void DocumentWindow::deleteSelectedItem()
{
    StructureNode *n = selectedNode();
    // With nothing selected, the root is the item deleted.
    if (!n)
        n = m_doc.structure.tree.root();
    if (!n)
        return;
    const QString question = m_ctx.text("msgDelItemConfirm_3");
    // German puts the name first.
    const QString text = m_ctx.language().section == u"DEUTSCH"
        ? QString(n->item.Name + QStringLiteral("  ") + question + QStringLiteral(" ?"))
        : QString(question + QStringLiteral("  ") + n->item.Name + QStringLiteral(" ?"));
    if (!askUser(this, text, m_ctx.text("mbcConfirmation_20")))
        return;
    // Deleted attachment files cannot come back, so such a delete cannot be undone.
    const bool filesGo = deleteSubtreeAttachments(m_doc, n);
    if (filesGo)
        updateAttachmentLook();
    const qint32 ids = m_doc.structure.LastItemId;
    std::unique_ptr<SubtreeCommand> removal;
    std::unique_ptr<TreeCommand> wholeTree;
    // There are three cases, and each command is built before the delete, while the subtree still
    // exists. Deleting the root without files records a whole-tree command; any other item without
    // files records a removal command. When files were deleted no command is made, and the history
    // is dropped with the document marked modified.
    if (!filesGo && n->isRoot())
        wholeTree = std::make_unique<TreeCommand>(*this);
    else if (!filesGo)
        removal = std::make_unique<SubtreeCommand>(*this, SubtreeCommand::Removed, *n, ids, ids, false);
    proReportItemsLeaving(n);
    // Removing a measurement changes its parent's results, so the parent is remembered; the PRO
    // report is told only if the parent is still in the tree after the delete.
    StructureNode *resultsOf = isMeasurementType(n->item.Type) ? n->parent() : nullptr;
    StructureNode *next = DeleteStructureItem(m_doc.structure, n, m_ctx.text("AllItems_15"));
    if (resultsOf && m_doc.structure.tree.contains(resultsOf))
        proReportResultsChanged(m_ctx, m_doc, resultsOf);
    m_tree->viewport()->update();
    if (wholeTree)
        m_tree->expandAll();
    selectNode(next);
    if (wholeTree) {
        wholeTree->done();
        pushEdit(wholeTree.release());
    } else if (removal) {
        pushEdit(removal.release());
    } else {
        forgetUndoHistory();
        setModified(true);
        changed();
    }
}

void DocumentWindow::changeSelectedType(int type)
{
    StructureNode *n = selectedNode();
    const int before = n ? n->item.Type : -1;
    // changeItemType refuses some changes; nothing is refreshed or recorded then.
    if (!changeItemType(n, type))
        return;
    m_model->nodeChanged(n);
    m_settings->typeButton()->setIcon(itemIcon(type));
    // One change, keyed by the item's path with its old and new type.
    pushEdit(new TypeCommand(*this, {{pathOf(n), before, type}}));
    m_results->rollUpStatus(); // group colours and statuses follow the types
}

void DocumentWindow::redefineAll()
{
    // The undefined items are collected first, with their types, so that comparing afterwards
    // finds which ones RedefineUndefinedItems changed.
    QList<std::pair<StructureNode *, int>> undefined;
    m_doc.structure.tree.walk([&undefined](StructureNode &n) {
        if (n.item.Type == ItemType::Undefined)
            undefined.append({&n, n.item.Type});
    });
    // Only when nothing was redefined and nothing is selected does it return early. With a
    // selection, the rows and the type icon are refreshed even when no type changed.
    if (RedefineUndefinedItems(m_doc.structure) == 0 && !selectedNode())
        return;
    QList<TypeCommand::Change> changes;
    for (const auto &[n, before] : std::as_const(undefined))
        if (n->item.Type != before)
            changes.append({pathOf(n), before, n->item.Type});
    // Every row is refreshed, since any item may have been redefined.
    m_doc.structure.tree.walk([this](StructureNode &n) { m_model->nodeChanged(&n); });
    if (StructureNode *n = selectedNode())
        m_settings->typeButton()->setIcon(itemIcon(n->item.Type));
    if (!changes.isEmpty())
        pushEdit(new TypeCommand(*this, changes));
}

bool DocumentWindow::handleDrop(DocumentWindow *sourceWindow, StructureNode *source, StructureNode *target, bool execute)
{
    const DropMode mode = m_host.reorderMode() ? DropMode::Reorder : DropMode::Move;
    Document &from = sourceWindow->m_doc;
    const DropCheck check = checkSubtreeMove(from, source, m_doc, target, mode);
    // With execute false this only answers whether the drop may happen. TooDeep still counts as
    // allowed then; its message comes on the drop itself.
    if (check == DropCheck::NotAllowed)
        return false;
    if (!execute)
        return true;
    // From the check to the move nothing returns to an event loop, so no timer or queued call can
    // change either tree in between.
    if (check == DropCheck::TooDeep) {
        informUser(this, m_ctx.text("msgMaxLevel_35"));
        return false;
    }
    // Undo steps: a move within this document; or, between documents, a removal there and an
    // insertion here, one step that both histories share.
    StructureNode *oldParent = source->parent();
    const int oldRow = source->row();
    const bool within = sourceWindow == this;
    std::unique_ptr<SubtreeCommand> removal;
    const qint32 sourceIds = from.structure.LastItemId;
    // The removal command for the source document is built before the move, while the subtree is
    // still in the source tree.
    if (!within)
        removal = std::make_unique<SubtreeCommand>(*sourceWindow, SubtreeCommand::Removed, *source, sourceIds, sourceIds, true);
    const qint32 idsBefore = m_doc.structure.LastItemId;
    const SubtreeMove moved = moveSubtree(from, source, m_doc, target, mode, proReportMoveHooks(m_ctx, from, m_doc));
    if (moved.check != DropCheck::Accepted)
        return false;
    if (moved.filesMoved)
        updateAttachmentLook();
    if (!moved.attachmentErrors.isEmpty())
        warnUser(this, m_ctx.text("msgAttachNotMoved_35") + u'\n' + moved.attachmentErrors.join(u'\n'));
    if (moved.filesMoved) {
        // Files moved on disk do not move back on an undo; the histories before the drop go.
        for (DocumentWindow *w : {sourceWindow, this}) {
            w->forgetUndoHistory();
            w->setModified(true);
        }
    } else if (within) {
        pushEdit(new MoveCommand(*this, *moved.node, *oldParent, oldRow));
    } else {
        // One step in both histories: undone in either window, the subtree goes back.
        const auto [atSource, atTarget] = CrossMoveCommand::make(
            *sourceWindow, std::move(removal), *this,
            std::make_unique<SubtreeCommand>(*this, SubtreeCommand::Inserted, *moved.node, idsBefore, m_doc.structure.LastItemId, true));
        sourceWindow->pushEdit(atSource);
        pushEdit(atTarget);
    }
    // The target is expanded so the dropped subtree is visible.
    m_tree->expand(m_model->indexOf(target));
    // The source window's panels are refilled, since its selection may have been inside the
    // subtree that left.
    if (sourceWindow != this)
        sourceWindow->selectionChanged();
    selectNode(moved.node);
    // Runs even when the moved node was already current, so the panels show the item at its new
    // place.
    selectionChanged();
    return true;
}

QString DocumentWindow::attachmentFolder() const { return attachmentFolderFor(m_doc.path); }

void DocumentWindow::updateAttachmentLook()
{
    // With an attachment folder the icons are twice as wide, 40 instead of 20, to hold the
    // attachment mark, and the indentation shrinks from 25 to 20.
    const bool marks = m_doc.structure.hasAttachmentFolder;
    m_tree->setIconSize(marks ? QSize(40, 20) : QSize(20, 20));
    m_tree->setIndentation(marks ? 20 : 25);
    m_tree->viewport()->update();
}

void DocumentWindow::showContextMenu(const QPoint &pos)
{
    // A right-click on an item selects it first; on empty space the existing selection stays.
    StructureNode *n = m_tree->nodeAt(pos);
    if (n)
        selectNode(n);
    n = selectedNode();
    QMenu menu(this);
    QMenu *add = menu.addMenu(m_host.addItemMenuTitle());
    add->setObjectName(QStringLiteral("pmAddItem"));
    add->addActions(m_host.addItemMenuEntries());
    QAction *del = menu.addAction(m_ctx.text("pmDelete_15"), this, &DocumentWindow::deleteSelectedItem);
    del->setObjectName(QStringLiteral("pmDelete"));
    // Delete is offered for a selected item that is not the root.
    del->setEnabled(n && !n->isRoot());
    QMenu *files = menu.addMenu(m_ctx.text("pmAttachments_15"));
    files->setObjectName(QStringLiteral("pmAttachments"));
    // The Attachments submenu is shown only for an item marked as having attachments, with one
    // entry per listed file. A file gone by the time it is clicked gives a message instead of
    // being opened.
    files->menuAction()->setVisible(n && n->stateImage == kHasAttachmentsImage);
    if (n && n->stateImage == kHasAttachmentsImage) {
        const QString folder = attachmentFolder();
        for (const QString &file : ListAttachments(folder, n->item.ID)) {
            const QString path = QDir(folder).filePath(file);
            files->addAction(file, this, [this, path] {
                if (!QFileInfo::exists(path))
                    informUser(this, m_ctx.text("msgFileNotExist_35"));
                else
                    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
            });
        }
    }
    // exec() blocks until the menu closes, so the actions' captured paths stay valid while it is
    // open.
    menu.exec(m_tree->viewport()->mapToGlobal(pos));
}

bool DocumentWindow::resultsTableVisible() const { return m_results->isVisible(); }

bool DocumentWindow::resultsTableHasFocus() const { return m_results->hasTableFocus(); }

void DocumentWindow::showResultsTable(bool on) { m_results->setVisible(on); }

void DocumentWindow::selectionChanged()
{
    // Starts a new edit session before anything else; later FieldCommands carry the new value.
    ++m_editSession;
    // Dragging is switched off while the host and the panels are refilled, and switched on again
    // afterwards.
    m_tree->setDraggingEnabled(false);
    const StructureNode *n = selectedNode();
    m_host.selectedTypeChanged(n ? n->item.Type : -1);
    m_settings->showItem(n, n ? nameBoxList(n->item.Type) : QStringList());
    m_results->showItem(selectedNode());
    m_host.controlsChanged();
    m_tree->setDraggingEnabled(true);
}

void DocumentWindow::nameEdited(const QString &name)
{
    StructureNode *n = selectedNode();
    // The root and measurement items keep their names, and an unchanged name records nothing.
    if (!n || n->isRoot() || isMeasurementType(n->item.Type))
        return;
    const QString before = n->item.Name;
    if (before == name)
        return;
    n->item.Name = name;
    m_model->nodeChanged(n);
    pushEdit(new FieldCommand(*this, *n, FieldCommand::Name, 0, before, name, m_editSession));
}

void DocumentWindow::nameEditingFinished()
{
    ++m_editSession; // the next typing is a new undo step
    StructureNode *n = selectedNode();
    if (!n || n->isRoot())
        return;
    // Only a committed name that equals a list entry becomes the base name of new items; what the
    // completer proposed while the user was typing never does.
    if (StructureNames *names = m_host.structureNames(); names && !isMeasurementType(n->item.Type))
        names->adoptTypedName(n->item.Type, n->item.Name);
    // Every committed name goes into the document's name history, including a measurement's name.
    rememberItemName(m_doc.structure, n->item.Name);
    if (m_doc.structure.hasAttachmentFolder && n->stateImage == kHasAttachmentsImage)
        renameItemAttachments(m_doc, n->item.ID, n->item.Name); // file errors are not reported
    // The PRO report is told of the committed name last, after the names list and the attachment
    // files.
    proReportRenamed(n);
}

void DocumentWindow::activated()
{
    const StructureNode *n = selectedNode();
    m_host.selectedTypeChanged(n ? n->item.Type : -1);
}

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    // A window being read into stays; the host asks whether changes are to be saved.
    if (m_loading || (!m_discarding && !m_host.mayCloseDocument(*this))) {
        event->ignore();
        return;
    }
    event->accept();
    // The host learns of the close only once it has been accepted.
    m_host.documentClosed(*this);
}

} // namespace dv
