/*
 * Drives the main window through a fixed series of states and saves a PNG of each, returning how
 * many files were written. saveScreenshots photographs the empty window, then builds a small
 * structure in the second of two new documents. It then opens menus, dialogs and the help window
 * one after another, grabbing each and hiding it again. Only when the port dialog has a selected
 * port does it also run a search and a check, with message boxes answered automatically, and then
 * download twice to photograph the archive history and comparison windows. Every grab first runs
 * pending events so the widget is painted.
 */
#include "Screenshots.h"

#include "AboutDialog.h"
#include "HelpWindow.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "core/structure/StructureTree.h"
#include "core/table/TableExport.h"
#include "gui/archive/ArchiveFoldersDialog.h"
#include "gui/archive/ArchiveIndexer.h"
#include "gui/archive/CompareWindow.h"
#include "gui/archive/HistoryWindow.h"
#include "gui/i18n/LanguageDialog.h"
#include "gui/link/ComPortDialog.h"
#include "gui/names/InstallationNamesDialog.h"
#include "gui/names/StructNamesDialog.h"
#include "gui/reports/HeaderDialog.h"
#include "gui/structure/DocumentWindow.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace dv {
namespace {
// Shows and raises the widget, then runs pending events so it is laid out and painted before
// grab(). Returns whether the PNG was saved, which callers add to their count as 0 or 1.
bool grabTo(QWidget *w, const QString &path)
{
    w->show();
    w->raise();
    QApplication::processEvents();
    return w->grab().save(path);
}

// A menu opened under its menu bar entry, photographed together with the window.
bool grabMenu(MainWindow &window, QMenu *menu, const QString &path)
{
    // The menu pops up just below its menu bar entry. A popup is its own top-level widget, so
    // grabbing the window does not include it; its own picture is painted onto the window's at the
    // popup position, mapped back into window coordinates.
    QAction *entry = menu->menuAction();
    const QRect r = window.menuBar()->actionGeometry(entry);
    menu->popup(window.menuBar()->mapToGlobal(r.bottomLeft()));
    QApplication::processEvents();
    QPixmap shot = window.grab();
    {
        QPainter p(&shot);
        p.drawPixmap(window.mapFromGlobal(menu->pos()), menu->grab());
    }
    menu->hide();
    return shot.save(path);
}

// A window at its own size and again at a narrow width.
int grabWideAndNarrow(QWidget *w, const QString &dir, const QString &name)
{
    // The narrow width is the larger of the minimum size hint and 560 pixels, so a window whose
    // layout needs 700 is shot at 700. The height is kept, and the original size is restored
    // before hiding.
    int n = grabTo(w, dir + u'/' + name + QStringLiteral(".png"));
    const QSize wide = w->size();
    w->resize(std::max(w->minimumSizeHint().width(), 560), wide.height());
    n += grabTo(w, dir + u'/' + name + QStringLiteral("-narrow.png"));
    w->resize(wide);
    w->hide();
    return n;
}

// The archive windows: two downloads of the simulated installation (aged in between when the
// simulator was started so), the history of a circuit and the comparison of the two inspections.
int grabArchiveWindows(MainWindow &window, const QString &dir)
{
    int n = 0;
    QStringList messages;
    // Message boxes raised by the downloads are answered with Ok and their texts collected instead
    // of waiting for a click. The previous handler is put back right after both downloads.
    const MessageHandler previous = setMessageHandler([&messages](const MessageRequest &r) {
        messages << r.text;
        return QMessageBox::Ok;
    });
    DocumentWindow *first = window.instrumentCommands().downloadResults();
    // The second download runs only if the first produced a window. Without two documents there is
    // nothing to compare, and 0 is returned.
    DocumentWindow *second = first ? window.instrumentCommands().downloadResults() : nullptr;
    setMessageHandler(previous);
    if (!second)
        return n;
    // Waits at most 60 seconds for the archive indexer, so that the history can list both
    // downloads.
    window.archiveIndexer()->waitUntilIdle(60000);
    if (StructureNode *circuit = findItemByPath(second->structure().tree,
                                                QStringLiteral("House Lindenweg 5/Main board/F1 Lighting ground floor")))
        second->selectNode(circuit);
    window.showHistory();
    HistoryWindow *history = window.historyWindow();
    history->resize(900, 640);
    history->chooseQuantity(QStringLiteral("ISO_Rln"));
    // The first history entry's document is the one compared against. With no entries the
    // comparison window is not shot.
    const QString older = history->entries().isEmpty() ? QString() : history->entries().first().documentPath;
    n += grabWideAndNarrow(history, dir, QStringLiteral("history-window"));
    if (!older.isEmpty() && window.compareWith(older)) {
        CompareWindow *compare = window.compareWindow();
        compare->resize(1000, 680);
        n += grabWideAndNarrow(compare, dir, QStringLiteral("compare-window"));
    }
    return n;
}
} // namespace

int saveScreenshots(MainWindow &window, const QString &dir)
{
    // Creates the target folder, including any missing parents.
    QDir().mkpath(dir);
    int n = 0;
    n += grabTo(&window, dir + QStringLiteral("/main-window-empty.png"));
    // Two new documents are made; only the second is built up and photographed.
    window.documentController().newStructure();
    DocumentWindow *second = window.documentController().newStructure();
    // Object - Block - two Fuses and an RCD; Object - Lightning Rod.
    StructureNode *object = second->structure().tree.root()->child(0);
    second->selectNode(object);
    // Items are added under the selected node, and addItem leaves the selection where it was. So
    // the three adds after selecting the first child all land under that same child.
    second->addItem(2);
    second->selectNode(object->child(0));
    second->addItem(5);
    second->addItem(5);
    second->addItem(6);
    second->selectNode(object);
    second->addItem(3);
    second->selectNode(object->child(0)->child(2)); // the RCD, on the selection bar
    // Lets the tree and the panels catch up with the last selection before the window is grabbed.
    QApplication::processEvents();
    n += grabTo(&window, dir + QStringLiteral("/main-window-documents.png"));
    n += second->grab().save(dir + QStringLiteral("/document-window.png"));
    QMenu *models = window.menu(QStringLiteral("mmInstrModel"));
    QMenu *instrument = window.menu(QStringLiteral("mmInstr"));
    n += grabMenu(window, instrument, dir + QStringLiteral("/menu-instrument.png"));
    // The models menu is popped up at a fixed point of the window rather than under a menu bar
    // entry, and saved on its own.
    models->popup(window.mapToGlobal(QPoint(200, 40)));
    QApplication::processEvents();
    n += models->grab().save(dir + QStringLiteral("/menu-models.png"));
    models->hide();
    // Each menu is saved under its object name, e.g. mmFile gives mmFile.png.
    for (const char *m : {"mmFile", "mmStruct", "mmWindow"})
        n += grabMenu(window, window.menu(QString::fromLatin1(m)), dir + u'/' + QLatin1String(m) + QStringLiteral(".png"));
    LanguageDialog *lang = window.languageDialog();
    n += grabTo(lang, dir + QStringLiteral("/language-dialog.png"));
    lang->hide();
    AboutDialog *about = window.aboutDialog();
    n += grabTo(about, dir + QStringLiteral("/about-dialog.png"));
    about->hide();
    QDialog *names = window.structNamesDialog();
    n += grabTo(names, dir + QStringLiteral("/structure-names-dialog.png"));
    names->hide();
    QDialog *installation = window.installationNamesDialog();
    n += grabTo(installation, dir + QStringLiteral("/installation-names-dialog.png"));
    installation->hide();
    ComPortDialog *port = window.instrumentCommands().comPortDialog();
    n += grabTo(port, dir + QStringLiteral("/port-dialog.png"));
    // With an instrument offered at start (the demo), the dialog after a search as well; the
    // search's result box is answered here instead of waiting for a click.
    // The connection doctor's report (Check) follows.
    if (!port->selectedPort().isEmpty()) {
        QStringList messages;
        setMessageHandler([&messages](const MessageRequest &r) {
            messages << r.text;
            return QMessageBox::Ok;
        });
        port->autoFind();
        n += grabTo(port, dir + QStringLiteral("/port-dialog-after-autofind.png"));
        port->check();
        // From here on, message boxes are no longer answered by the collecting handler.
        setMessageHandler(nullptr);
        n += grabTo(port, dir + QStringLiteral("/port-dialog-check.png"));
    }
    port->hide();
    HeaderDialog *header = window.reportCommands().headerDialog();
    // The header dialog is prepared for the active document, or for none when no document window
    // is active.
    header->prepare(window.activeDocument() ? &window.activeDocument()->document() : nullptr);
    n += grabTo(header, dir + QStringLiteral("/header-dialog.png"));
    header->hide();
    HelpWindow *help = window.helpWindow();
    help->showContents();
    n += grabTo(help, dir + QStringLiteral("/help-window.png"));
    help->hide();
    ArchiveFoldersDialog *folders = window.archiveFoldersDialog();
    n += grabTo(folders, dir + QStringLiteral("/archive-folders-dialog.png"));
    folders->hide();
    // The archive pictures need the instrument as well, so they depend on the same selected port.
    if (!port->selectedPort().isEmpty())
        n += grabArchiveWindows(window, dir);
    return n;
}

} // namespace dv
