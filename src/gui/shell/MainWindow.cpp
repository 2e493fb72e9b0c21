/*
 * Builds the program's frame from the menu and toolbar tables, connects every entry to its
 * handler, and keeps the enabled state of all commands in step with the open documents, the
 * instrument link and the checked model. Actions, menus and toolbars are created once and then
 * found by object name through action(), menu() and toolBar(), so later code depends on the names
 * in the tables. Construction runs startUp, which creates the name lists, the document controller,
 * the menus and bars, the instrument commands and finally the command handlers. After that,
 * updateMainControls recomputes the enabled states from a CommandSnapshot whenever documents,
 * focus, transfers or the model change. Closing asks once, closes the documents one by one and
 * saves the model and recent files.
 */
#include "MainWindow.h"

#include "AboutDialog.h"
#include "CommandAction.h"
#include "HelpWindow.h"
#include "MainMenu.h"
#include "MessageBoxes.h"
#include "core/app/AppContext.h"
#include "core/commands/CommandState.h"
#include "core/instrument/InstrumentTable.h"
#include "core/names/StructureNames.h"
#include "gui/archive/ArchivePassword.h"
#include "gui/i18n/LanguageDialog.h"
#include "gui/names/InstallationNamesDialog.h"
#include "gui/names/StructNamesDialog.h"
#include "gui/structure/DocumentWindow.h"
#include "gui/structure/NameLists.h"
#include "print/Icons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

namespace dv {
namespace {
// A file name or path as a menu entry: long ones shortened in the middle, "&" kept literal.
QString elidedMenuText(const QString &text)
{
    // The width limit is sixty average characters of the menu font. The ampersands are doubled
    // only after eliding, so the extra characters don't count against that width, and a name like
    // "A&B" is shown as typed rather than as a mnemonic.
    const QFontMetrics fm(QApplication::font("QMenu"));
    return fm.elidedText(text, Qt::ElideMiddle, fm.averageCharWidth() * 60).replace(u'&', QStringLiteral("&&"));
}
} // namespace

MainWindow::MainWindow(AppContext &ctx, QWidget *parent) : QMainWindow(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmMainForm"));
    setWindowTitle(QString::fromLatin1(EditionProfile::ApplicationTitle));
    setWindowIcon(appIcon());
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_mdi);
    // A null window means none is active; it is ignored and leaves the controls as they are.
    // Otherwise the document is told first, so the snapshot taken by updateMainControls already
    // sees it as active.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
        if (!w)
            return;
        if (auto *doc = qobject_cast<DocumentWindow *>(w->widget()))
            doc->activated();
        updateMainControls();
    });
    // Runs last, because the document controller built there needs m_mdi.
    startUp();
}

MainWindow::~MainWindow()
{
    // Widgets going away move the focus; nothing may refresh the commands from here on.
    disconnect(qApp, nullptr, this, nullptr);
    // Document windows refer to the name lists and the dialogs to the link; they go first.
    for (QMdiSubWindow *w : m_mdi->subWindowList())
        delete w;
    // Nulled so that commandSnapshot, which returns early when there is no instrument object,
    // stays usable if anything asks for the states during the rest of the teardown.
    delete m_instrument;
    m_instrument = nullptr;
}

void MainWindow::startUp()
{
    // Set before the menus are built.
    m_ctx.switches().setForThisEdition();
    // The name lists are settled once: default names into the lists, current names into the
    // settings, then both read.
    m_names = std::make_unique<StructureNames>(m_ctx);
    m_names->ensureDefaultNames();
    m_names->ensureCurrentNames();
    m_names->loadNameLists();
    m_names->loadCurrentNames();
    // Created before connectCommands, which calls its connectCommands and uses its recent-file
    // list.
    m_documents = new DocumentController(m_ctx, *this, m_mdi);
    connect(m_documents, &DocumentController::stateChanged, this, &MainWindow::updateMainControls);

    // The menus come first: the toolbar buttons, the model menu and every connect below look
    // actions up by name and would get null for an entry not yet built.
    buildMenus();
    buildToolBars();
    // Menus and toolbar buttons connect to their commands too; only handlers added from here on
    // carry a command out.
    for (QAction *a : std::as_const(m_actions))
        if (auto *c = qobject_cast<CommandAction *>(a))
            c->settleShownIn();
    // The serial line with its buffers, the stored port and baud rate; the model menu.
    m_instrument = new InstrumentCommands(m_ctx, *this);
    connect(m_instrument, &InstrumentCommands::stateChanged, this, &MainWindow::updateMainControls);
    // The model menu's actions are added after settleShownIn has run, so that step never sees
    // them; they are still registered by name for enabling and shortcuts.
    for (QAction *a : m_instrument->buildModelMenu(menu(QStringLiteral("mmInstrModel"))))
        m_actions.insert(a->objectName(), a);
    connectCommands();

    // Help, Index exists only for the help file that has an index.
    const QString indexed = m_ctx.paths().dataFile(QString::fromLatin1(EditionProfile::IndexedHelpFileName));
    action(QStringLiteral("mmHelpIndex"))->setVisible(m_ctx.language().helpFilePath == indexed);
    if (m_ctx.switches().optionsSwitch()) {
        action(QStringLiteral("mmConfigOptions"))->setVisible(true);
        action(QStringLiteral("mmConfigSepOptions"))->setVisible(true);
    }

    // With -1 the controls are computed from an empty AddItemControls, which switches the add
    // commands off until an item is selected.
    updateAddItemControls(-1);

    // Needs m_instrument, so it can only run after the instrument commands exist. The recent-file
    // list is not loaded here.
    loadRegistrySetting(QStringLiteral("InstrModel"));
    m_textCodes.fill(m_ctx.texts());
    // Copy follows the focus (the results table's); everything else follows the commands.
    connect(qApp, &QApplication::focusChanged, this, [this] { updateMainControls(); });
    updateMainControls();
}

void MainWindow::buildMenus()
{
    // Entries are read in table order, and a parent is looked up in m_menus by name, so every
    // submenu must come earlier in the table than the entries placed in it.
    for (const MenuEntry &e : mainMenuEntries()) {
        const QString name = QString::fromLatin1(e.name);
        const QString parentName = QString::fromLatin1(e.parent);
        // An empty parent means the menu bar. Only submenus are placed there; separators and plain
        // entries need a parent menu.
        QMenu *parentMenu = parentName.isEmpty() ? nullptr : m_menus.value(parentName);
        if (e.tag == 100) {
            QAction *sep = parentMenu->addSeparator();
            if (!name.isEmpty()) {
                sep->setObjectName(name);
                m_actions.insert(name, sep);
            }
            sep->setVisible(e.shown);
            continue;
        }
        // A null key builds the key from the name, for example "mmFileExit" becomes
        // "mmFileExit_15"; an empty key gives an empty caption, and any other key is looked up as
        // it is.
        const QString caption = e.key == nullptr ? m_ctx.text(QByteArray(e.name) + "_15")
            : *e.key ? m_ctx.text(QByteArray(e.key))
                     : QString();
        if (e.submenu) {
            auto *m = new QMenu(caption, this);
            m->setObjectName(name);
            QAction *a = parentMenu ? parentMenu->addMenu(m) : menuBar()->addMenu(m);
            a->setObjectName(name);
            a->setVisible(e.shown);
            m_menus.insert(name, m);
            m_actions.insert(name, a);
            continue;
        }
        auto *a = new CommandAction(caption, this);
        a->setObjectName(name);
        // The tag stays on the action as data. For add entries it is the item type that
        // addItemOfType later receives.
        a->setData(e.tag);
        a->setVisible(e.shown);
        if (e.shortcut != QKeySequence::UnknownKey)
            a->setShortcuts(e.shortcut);
        parentMenu->addAction(a);
        m_actions.insert(name, a);
        // Only the entries of the Add Item menu get an item icon and join m_addActions, the list
        // that updateAddItemControls enables by type.
        if (parentName == u"mmStructAddItem") {
            a->setIcon(itemIcon(e.tag));
            m_addActions.append(a);
        }
    }
    // Redo answers to both usual keys, whatever the platform's own is.
    action(QStringLiteral("mmEditRedo"))->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y),
                                                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Toolbar toggles keep a check mark.
    for (const char *n : {"mmStandard", "mmStructInst_AN", "mmReport"}) {
        action(QString::fromLatin1(n))->setCheckable(true);
        action(QString::fromLatin1(n))->setChecked(true);
    }
    // The Window menu's document entries: File_2..File_13 list up to twelve documents.
    QMenu *window = menu(QStringLiteral("mmWindow"));
    // File_1 is created but never filled; refreshWindowMenu uses File_2 to File_13, so at most
    // twelve documents are listed.
    for (int i = 1; i <= 13; ++i) {
        auto *a = window->addAction(QString());
        a->setObjectName(QStringLiteral("File_%1").arg(i));
        a->setCheckable(true);
        a->setVisible(false);
        m_actions.insert(a->objectName(), a);
        // The tag is read when the entry is clicked, not when it is made, so it follows whatever
        // refreshWindowMenu last stored in the entry's data.
        connect(a, &QAction::triggered, this, [this, a] { activateWindowByTag(a->data().toInt()); });
    }
    connect(menu(QStringLiteral("mmFile")), &QMenu::aboutToShow, this, &MainWindow::refreshFileMenu);
    connect(menu(QStringLiteral("mmWindow")), &QMenu::aboutToShow, this, &MainWindow::refreshWindowMenu);
}

void MainWindow::buildToolBars()
{
    // All bars are made before any button, because each button finds its bar by name.
    for (const ToolBarEntry &t : toolBars()) {
        auto *bar = new QToolBar(QString::fromLatin1(t.title), this);
        bar->setObjectName(QString::fromLatin1(t.name));
        bar->setIconSize(QSize(24, 24));
        bar->setVisible(t.shown);
        addToolBar(Qt::TopToolBarArea, bar);
        m_toolBars.insert(bar->objectName(), bar);
    }
    for (const ToolButtonEntry &b : toolButtons()) {
        QToolBar *bar = toolBar(QString::fromLatin1(b.toolbar));
        const QString name = QString::fromLatin1(b.name);
        if (b.tag == 100) {
            QAction *sep = bar->addSeparator();
            sep->setObjectName(name);
            sep->setVisible(b.shown);
            if (!name.isEmpty())
                m_actions.insert(name, sep);
            continue;
        }
        auto *a = new CommandAction(icon(QString::fromLatin1(b.icon)), QString(), this);
        a->setObjectName(name);
        a->setData(b.tag);
        const QString hint = m_ctx.text(QByteArray(b.hintKey));
        a->setToolTip(hint);
        a->setStatusTip(hint);
        a->setIconText(hint);
        a->setVisible(b.shown);
        bar->addAction(a);
        m_actions.insert(name, a);
        // Only tags from 1 to 99 are item types. Delete (0), separators (100) and the standard and
        // report buttons (200 and up) stay out of the add list.
        if (b.tag >= 1 && b.tag < 100)
            m_addActions.append(a);
    }
    action(QStringLiteral("tbnMoveUpDn"))->setCheckable(true);
    // This edition never shows the general bar, not even as an empty strip.
    toolBar(QStringLiteral("tbToolBarGen"))->setMaximumWidth(0);
}

void MainWindow::connectCommands()
{
    // Looks the action up by name when connecting, so a name missing from the tables gives a null
    // action here.
    auto on = [this](const char *name, auto slot) {
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this, slot);
    };
    m_instrument->connectCommands();
    on("mmFileExit", &MainWindow::close);
    on("tbnExit", &MainWindow::close);
    on("mmConfigLanguage", &MainWindow::chooseLanguage);
    on("mmHelpAbout", &MainWindow::showAbout);
    on("mmHelpContents", &MainWindow::showHelpContents);
    on("mmHelpIndex", &MainWindow::showHelpIndex);
    m_documents->connectCommands();
    on("mmWindowCascade", [this] { m_mdi->cascadeSubWindows(); });
    // The "Vert" entry passes Horizontal, which tileDocuments lays out side by side; "Horz" gives
    // one above the other.
    on("mmWindowTileVert", [this] { tileDocuments(Qt::Horizontal); });
    on("mmWindowTileHorz", [this] { tileDocuments(Qt::Vertical); });
    on("mmWindowMinimizeAll", [this] {
        for (QMdiSubWindow *w : m_mdi->subWindowList())
            w->showMinimized();
    });
    // Each add entry or button sends its own tag, the item type, to the active document.
    for (QAction *a : std::as_const(m_addActions))
        connect(a, &QAction::triggered, this, [this, a] { addItemOfType(a->data().toInt()); });
    on("mmStructName", [this] {
        structNamesDialog()->exec();
        // The name box of the selected item offers the lists as they are now.
        if (DocumentWindow *d = activeDocument())
            d->refreshSelection();
    });
    on("mmStructAddAllMainPrCond", [this] {
        if (DocumentWindow *d = activeDocument())
            d->addAllMainProtectiveConductors();
    });
    on("mmEditUndo", [this] {
        if (DocumentWindow *d = activeDocument())
            d->undoStack()->undo();
    });
    on("mmEditRedo", [this] {
        if (DocumentWindow *d = activeDocument())
            d->undoStack()->redo();
    });
    on("mmStructInstall", [this] { installationNamesDialog()->exec(); });
    on("mmStructRedefineAll", [this] {
        if (DocumentWindow *d = activeDocument())
            d->redefineAll();
    });
    for (const char *del : {"tbnDeleteInst", "tbnDeleteGen", "tbnDelete_AN", "mmStructDelete"}) {
        on(del, [this] {
            if (DocumentWindow *d = activeDocument())
                d->deleteSelectedItem();
        });
    }
    // Each toggle shows or hides its bar and writes all three check marks at once, so the settings
    // always hold the current set.
    auto toggleBar = [this](const char *entry, const char *bar) {
        connect(action(QString::fromLatin1(entry)), &QAction::toggled, this, [this, bar](bool shown) {
            toolBar(QString::fromLatin1(bar))->setVisible(shown);
            saveRegistrySetting(QStringLiteral("TollBar"));
        });
    };
    toggleBar("mmStandard", "tbToolBarBasic");
    toggleBar("mmStructInst_AN", "tbToolBar_AN");
    toggleBar("mmReport", "tbToolBarRep");
    connectShowAllFunctions();
    connectResultsCommands();
    connectPvCommands();
    // The report commands are created only here, so reportCommands() is valid only once the
    // constructor has returned.
    m_reports = new ReportCommands(m_ctx, *this);
    connect(m_reports, &ReportCommands::stateChanged, this, &MainWindow::updateMainControls);
    m_reports->connectCommands();
    connectArchiveCommands();
}

void MainWindow::saveRegistrySetting(const QString &topic)
{
    SettingsStore &s = m_ctx.settings();
    // Unknown topics do nothing. Toolbar state is written under the action names, one bool each.
    if (topic == u"InstrModel") {
        m_instrument->saveModelSetting();
    } else if (topic == u"LastOpFiles") {
        m_documents->recentFiles().save(s);
    } else if (topic == u"TollBar") {
        s.writeBool(QStringLiteral("mmStandard"), action(QStringLiteral("mmStandard"))->isChecked());
        s.writeBool(QStringLiteral("mmStructInst_AN"), action(QStringLiteral("mmStructInst_AN"))->isChecked());
        s.writeBool(QStringLiteral("mmReport"), action(QStringLiteral("mmReport"))->isChecked());
    }
}

void MainWindow::loadRegistrySetting(const QString &topic)
{
    const SettingsStore &s = m_ctx.settings();
    // When there is no settings store yet, everything keeps the state it was given at start-up.
    if (!s.exists())
        return;
    if (topic == u"InstrModel") {
        m_instrument->loadModelSetting();
    } else if (topic == u"LastOpFiles") {
        m_documents->recentFiles().load(s);
    }
    // "TollBar" values are written on every toggle but a start shows what the edition shows.
}

QList<QKeySequence> MainWindow::commandShortcuts() const
{
    QList<QKeySequence> keys;
    for (QAction *a : std::as_const(m_actions))
        keys += a->shortcuts();
    return keys;
}

void MainWindow::updateMainControls()
{
    // The one place that applies which commands are enabled. It runs whenever what it reads
    // changes: a document opened, closed, activated or modified, the selection, a transfer, the
    // checked model, the focus (Copy). Menus only show the result; the rules are commandStates.
    const CommandSnapshot snapshot = commandSnapshot();
    DocumentWindow *doc = snapshot.documentOpen ? activeDocument() : nullptr;
    updateWindowTitle(doc);
    const CommandStates states = commandStates(snapshot);
    // The enabled map is applied first and the unwired pass below runs last, so a command without
    // a handler stays off even when commandStates would enable it.
    for (auto it = states.enabled.cbegin(); it != states.enabled.cend(); ++it)
        action(it.key())->setEnabled(it.value());
    // Unchecking the move toggle happens only when the states ask to release it; otherwise it
    // keeps the user's choice.
    if (states.releaseMoveUpDown)
        action(QStringLiteral("tbnMoveUpDn"))->setChecked(false);

    // A command nothing carries out yet stays off rather than doing nothing on a click.
    for (QAction *a : std::as_const(m_actions))
        if (auto *c = qobject_cast<CommandAction *>(a); c && !c->isWired())
            c->setEnabled(false);
}

CommandSnapshot MainWindow::commandSnapshot() const
{
    CommandSnapshot s;
    // Both the controller's count and its window list must be non-empty for a document to count as
    // open.
    s.documentOpen = m_documents->openDocumentCount() > 0 && !documents().isEmpty();
    if (DocumentWindow *doc = s.documentOpen ? activeDocument() : nullptr) {
        s.activeDocument = true;
        s.canUndo = doc->undoStack()->canUndo();
        s.canRedo = doc->undoStack()->canRedo();
        s.hasObjectItems = doc->hasObjectItems();
        s.hasSelection = doc->hasSelection();
        // The selection details are read only when something is selected; otherwise they keep
        // their defaults.
        if (s.hasSelection) {
            s.selectedHasCurveData = doc->selectedHasCurveData();
            s.selectedHasTableData = doc->selectedHasTableData();
            s.selectedIsPvAnalysable = doc->selectedIsPvAnalysable();
        }
        s.selectedLevel = doc->selectedLevel();
    }
    if (DocumentWindow *window = activeDocument()) {
        s.resultsTableVisible = window->resultsTableVisible();
        s.resultsTableFocused = s.resultsTableVisible && window->resultsTableHasFocus();
    }
    if (!m_instrument)
        return s; // at start-up and once it is gone
    s.portOpen = m_instrument->isPortOpen();
    s.transferRunning = m_instrument->transferRunning();
    const InstrumentModel *model = modelByKey(m_instrument->checkedModelKey());
    // With no checked model, sending is allowed both ways but the PV module list is not offered.
    s.modelSendsFromButton = !model || model->can(SendFromButton);
    s.modelSendsFromMenu = !model || model->can(SendFromMenu);
    s.modelHasPvModuleList = model && model->can(PvModules);
    return s;
}

void MainWindow::updateWindowTitle(DocumentWindow *doc)
{
    // One product name and the active document. A maximised document window adds its own name
    // to the frame's title, so then the frame shows only the product.
    const QString product = QString::fromLatin1(EditionProfile::ProductName);
    auto *sub = doc ? qobject_cast<QMdiSubWindow *>(doc->parentWidget()) : nullptr;
    // With no sub-window or a maximised one, only the product name is set, unless Qt's own " -
    // [document]" form is already there for a maximised window. For example, "P - [plan.dv]" is
    // left alone.
    if (!sub || sub->isMaximized()) {
        if (windowTitle() != product && !(sub && windowTitle().startsWith(product + QStringLiteral(" - ["))))
            setWindowTitle(product);
        return;
    }
    QString name = sub->windowTitle();
    // The "[*]" marker becomes "*" only while the document is modified. A sub-window title
    // "plan.dv[*]" gives "P — plan.dv*" when changed and "P — plan.dv" when not.
    name.replace(QStringLiteral("[*]"), doc->isModified() ? QStringLiteral("*") : QString());
    setWindowTitle(product + QStringLiteral(" \u2014 ") + name);
}

void MainWindow::updateAddItemControls(int selectedType)
{
    DocumentWindow *doc = activeDocument();
    // A negative type or no active document gives empty controls, so every add command is switched
    // off.
    const AddItemCommandStates states =
        addItemCommandStates(doc && selectedType >= 0 ? doc->addItemControls() : AddItemControls{});
    for (QAction *a : std::as_const(m_addActions))
        a->setEnabled(states.isAddEnabled(a->data().toInt()));
    for (auto it = states.enabled.cbegin(); it != states.enabled.cend(); ++it)
        action(it.key())->setEnabled(it.value());
}

void MainWindow::addItemOfType(int type)
{
    if (DocumentWindow *d = activeDocument())
        d->addItem(type);
}

void MainWindow::refreshFileMenu()
{
    // Only the captions of the recent files; command states belong to updateMainControls.
    const RecentFiles &recent = m_documents->recentFiles();
    // Recent entries beyond the shown count are hidden; the separator shows only when at least one
    // is listed.
    const int shown = recent.shownCount();
    action(QStringLiteral("mmFileSepRecent"))->setVisible(shown > 0);
    // Each caption is numbered as a mnemonic ("&1: ", "&2: ", …) and followed by the shortened,
    // elided path.
    for (int k = 1; k <= RecentFiles::kShown; ++k) {
        QAction *a = action(QStringLiteral("mmFile_%1").arg(k));
        a->setVisible(k <= shown);
        if (k <= shown)
            a->setText(QStringLiteral("&%1: ").arg(k) + elidedMenuText(RecentFiles::shortened(recent.mostRecent(k))));
    }
}

void MainWindow::refreshWindowMenu()
{
    for (int i = 1; i <= 13; ++i) {
        QAction *a = action(QStringLiteral("File_%1").arg(i));
        a->setVisible(false);
        a->setChecked(false);
    }
    QMdiSubWindow *active = m_mdi->activeSubWindow();
    // The activation history lists the most recently active window last; reversing it puts the
    // active window in File_2.
    QList<QMdiSubWindow *> list = m_mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
    std::reverse(list.begin(), list.end()); // the active one first
    // Slots run from 2 to 13. Windows without a document and any beyond the twelfth are skipped.
    int slot = 2;
    for (QMdiSubWindow *w : std::as_const(list)) {
        auto *doc = qobject_cast<DocumentWindow *>(w->widget());
        if (!doc || slot > 13)
            continue;
        QAction *a = action(QStringLiteral("File_%1").arg(slot++));
        // The tag stored here is what activateWindowByTag matches when the entry is clicked.
        a->setData(doc->windowTag());
        a->setText(elidedMenuText(QFileInfo(doc->documentPath()).fileName()));
        a->setChecked(w == active);
        a->setVisible(true);
    }
}

void MainWindow::tileDocuments(Qt::Orientation side)
{
    // Side by side (Horizontal) or one above the other (Vertical), each taking an equal share.
    QList<QMdiSubWindow *> windows;
    // Minimised windows are left where they are and get no share of the area.
    for (QMdiSubWindow *w : m_mdi->subWindowList())
        if (!w->isMinimized())
            windows.append(w);
    if (windows.isEmpty())
        return;
    const QRect area = m_mdi->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *w = windows.at(i);
        w->showNormal();
        if (side == Qt::Horizontal) {
            // Integer splitting makes the shares add up to the full width. With a width of 1000
            // and three windows the edges fall at 0, 333, 666 and 1000, giving widths of 333, 333
            // and 334.
            const int x0 = area.width() * i / n, x1 = area.width() * (i + 1) / n;
            w->setGeometry(x0, 0, x1 - x0, area.height());
        } else {
            const int y0 = area.height() * i / n, y1 = area.height() * (i + 1) / n;
            w->setGeometry(0, y0, area.width(), y1 - y0);
        }
    }
}

void MainWindow::activateWindowByTag(int tag)
{
    // Only the first window with that tag is activated. When no tag matches, nothing changes.
    for (QMdiSubWindow *w : m_mdi->subWindowList()) {
        auto *doc = qobject_cast<DocumentWindow *>(w->widget());
        if (doc && doc->windowTag() == tag) {
            if (w->isMinimized())
                w->showNormal();
            // A minimised window is restored before it is made active, raised and given the focus.
            m_mdi->setActiveSubWindow(w);
            w->raise();
            doc->setFocus();
            return;
        }
    }
}

LanguageDialog *MainWindow::languageDialog()
{
    // Created once and kept, so its list stays as it was built at the first use.
    if (!m_languageDialog)
        m_languageDialog = new LanguageDialog(m_ctx, this);
    return m_languageDialog;
}

AboutDialog *MainWindow::aboutDialog()
{
    // Like the other dialogs here, it is made on first use with this window as its Qt parent, so
    // the window's destruction also removes it.
    if (!m_aboutDialog)
        m_aboutDialog = new AboutDialog(m_ctx, this);
    return m_aboutDialog;
}

HelpWindow *MainWindow::helpWindow()
{
    if (!m_helpWindow)
        m_helpWindow = new HelpWindow(m_ctx, this);
    return m_helpWindow;
}

StructNamesDialog *MainWindow::structNamesDialog()
{
    // Needs the name lists, so it can only be used after startUp has created m_names.
    if (!m_structNamesDialog)
        m_structNamesDialog = new StructNamesDialog(m_ctx, *m_names, this);
    return m_structNamesDialog;
}

InstallationNamesDialog *MainWindow::installationNamesDialog()
{
    if (!m_installationDialog)
        m_installationDialog = new InstallationNamesDialog(m_ctx, this);
    return m_installationDialog;
}

void MainWindow::chooseLanguage() { languageDialog()->runAndApply(); }

void MainWindow::showAbout() { aboutDialog()->exec(); }

void MainWindow::showHelpContents() { helpWindow()->showContents(); }

void MainWindow::showHelpIndex() { helpWindow()->showIndex(); }

void MainWindow::placeToolBars()
{
    // Bars fill a row from the left; a bar that would pass the window's right edge starts a new row.
    const QList<const char *> order{"tbToolBarBasic", "tbToolBarInstal", "tbToolBarGen", "tbToolBarRep"};
    int x = 0;
    for (const char *n : order) {
        QToolBar *bar = toolBar(QString::fromLatin1(n));
        if (!bar->isVisible())
            continue;
        // Old breaks are removed first, so running this again after a resize doesn't pile up extra
        // rows.
        removeToolBarBreak(bar);
        const int w = bar->sizeHint().width();
        // The first bar on a row never breaks. For example, with only Basic 400, Instal 300 and
        // Rep 350 visible in a 900-wide window, Basic and Instal share one row (700) and Rep
        // starts a second row.
        if (x > 0 && x + w > width()) {
            insertToolBarBreak(bar);
            x = 0;
        }
        x += w;
    }
}

QMenu *MainWindow::createPopupMenu()
{
    // The toolbar area's menu offers the bars this edition shows, each once.
    auto *m = new QMenu(this);
    // A new menu is built on each call. The basic and report bars use the same check actions as
    // the menu entries, so both places stay in step and toggling here also saves the setting.
    m->setObjectName(QStringLiteral("pmToolBars"));
    m->addAction(action(QStringLiteral("mmStandard")));
    m->addAction(toolBar(QStringLiteral("tbToolBarInstal"))->toggleViewAction());
    m->addAction(action(QStringLiteral("mmReport")));
    return m;
}

void MainWindow::changeEvent(QEvent *event)
{
    // Layout is redone only when the window becomes active; the base class then handles the event
    // as usual.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        placeToolBars();
    QMainWindow::changeEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Runs after the base class so the bars are placed against the new width on every resize.
    placeToolBars();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Once a close has gone through, a second close is accepted without asking again.
    if (m_closing) {
        event->accept();
        return;
    }
    if (!askUser(this, m_ctx.text("msgTerminate_35"), m_ctx.text("mbcConfirmation_20"))) {
        event->ignore();
        return;
    }
    // Close the documents one at a time, the active one first; a document the user keeps stops
    // the shutdown.
    const int atStart = int(m_mdi->subWindowList().size());
    // Bounded by the count at the start, so a window that refuses to close cannot make this loop
    // forever.
    for (int i = 0; i < atStart; ++i) {
        const auto before = m_mdi->subWindowList().size();
        QMdiSubWindow *w = m_mdi->activeSubWindow();
        if (!w)
            w = m_mdi->subWindowList().value(0);
        if (!w)
            break;
        w->close();
        // Windows deleted later would still be listed; delivering the pending deletions lets the
        // count below see whether the close really removed one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // If the count didn't drop, the user kept a document and the loop stops; the check below
        // then cancels the shutdown.
        if (m_mdi->subWindowList().size() >= before)
            break;
    }
    if (!m_mdi->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    // After a language change the current name lists are cleared before the settings are saved.
    if (m_ctx.language().languageChanged())
        clearCurrentNameLists(m_ctx);
    saveRegistrySetting(QStringLiteral("InstrModel"));
    saveRegistrySetting(QStringLiteral("LastOpFiles"));
    // Toolbar choices need no save here, since every toggle has already written them.
    m_closing = true;
    event->accept();
}

} // namespace dv
