// The main window's side of the inspection archive: documents opened, saved and downloaded go into
// the archive index in the background (ArchiveIndexer's worker thread); Results, History shows the
// selected item's earlier measurements; File, Compare with … compares the active document with
// another; Config, Archive folders … chooses the folders a scan indexes.
#include "MainWindow.h"

#include "MessageBoxes.h"
#include "core/app/AppContext.h"
#include "core/archive/DocumentFacts.h"
#include "core/structure/ItemType.h"
#include "core/structure/StructureTree.h"
#include "core/table/TableExport.h"
#include "gui/archive/ArchiveFoldersDialog.h"
#include "gui/archive/ArchiveIndexer.h"
#include "gui/archive/ArchivePassword.h"
#include "gui/archive/ArchiveTexts.h"
#include "gui/archive/CompareWindow.h"
#include "gui/archive/HistoryWindow.h"
#include "gui/structure/DocumentWindow.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QStatusBar>
#include <QMdiSubWindow>

namespace dv {

void MainWindow::connectArchiveCommands()
{
    m_indexer = new ArchiveIndexer(archiveIndexPath(m_ctx.paths()), m_ctx.texts().languageFile(), this);
    m_archivePasswords = std::make_unique<ArchivePassword>();
    connect(m_indexer, &ArchiveIndexer::statusChanged, this, &MainWindow::showArchiveStatus);
    useArchiveSetting();
    // A history on screen shows what the index learned since it was opened.
    connect(m_indexer, &ArchiveIndexer::finished, this, [this] {
        if (m_historyWindow && m_historyWindow->isVisible())
            m_historyWindow->refresh();
    });
    connect(action(QStringLiteral("mmResultsHistory")), &QAction::triggered, this, [this] { showHistory(); });
    connect(action(QStringLiteral("mmFileCompare")), &QAction::triggered, this, [this] { compareWith(); });
    connect(action(QStringLiteral("mmConfigArchive")), &QAction::triggered, this, [this] {
        archiveFoldersDialog()->show();
        m_archiveFoldersDialog->raise();
        m_archiveFoldersDialog->activateWindow();
    });
}

void MainWindow::indexInBackground(const QString &path)
{
    if (m_indexer && path.endsWith(QLatin1String(".TSR"), Qt::CaseInsensitive) && QFileInfo(path).isFile())
        m_indexer->indexFiles({path});
}

HistoryWindow *MainWindow::historyWindow()
{
    if (!m_historyWindow) {
        m_historyWindow = new HistoryWindow(m_ctx, this);
        connect(m_historyWindow, &HistoryWindow::openRequested, this,
                [this](const QString &path, int nodeId) { showDocumentItem(path, nodeId); });
    }
    return m_historyWindow;
}

CompareWindow *MainWindow::compareWindow()
{
    if (!m_compareWindow)
        m_compareWindow = new CompareWindow(m_ctx, this);
    return m_compareWindow;
}

ArchiveFoldersDialog *MainWindow::archiveFoldersDialog()
{
    if (!m_archiveFoldersDialog) {
        m_archiveFoldersDialog = new ArchiveFoldersDialog(m_ctx, *m_indexer, this);
        connect(m_archiveFoldersDialog, &ArchiveFoldersDialog::archiveChosen, this, &MainWindow::useArchiveSetting);
    }
    return m_archiveFoldersDialog;
}

void MainWindow::useArchiveSetting()
{
    ArchiveTarget target;
    target.localFile = archiveIndexPath(m_ctx.paths());
    target.location = ArchiveLocation::sqliteFile(target.localFile);
    ArchiveLocation server;
    if (archiveServer(m_ctx.settings(), &server)) {
        target.location = server;
        target.password = m_archivePasswords->password(server.text());
    }
    // This computer's index as it is: nothing to do. A shared server is connected again (which
    // also sends a waiting queue at once).
    const ArchiveTarget &now = m_indexer->target();
    if (!target.location.isServer() && target.location == now.location && target.localFile == now.localFile)
        return;
    m_archiveOffline = false;
    m_indexer->setTarget(target);
}

void MainWindow::showArchiveStatus(const ArchiveStatus &status)
{
    const ArchiveTarget &target = m_indexer->target();
    if (status.needsPassword) {
        // Asked here, kept in memory and offered to the keyring; Cancel leaves the archive
        // unconnected until it is chosen again.
        m_archivePasswords->forget(target.location.text());
        bool given = false;
        const QString password = QInputDialog::getText(this, m_ctx.text("arcPasswordTitle_30"),
                                                       m_ctx.text("arcPasswordAsk_60").arg(target.location.text()),
                                                       QLineEdit::Password, QString(), &given);
        if (given && !password.isEmpty()) {
            m_archivePasswords->remember(target.location.text(), password);
            ArchiveTarget again = target;
            again.password = password;
            m_indexer->setTarget(again);
            return;
        }
    }
    // A status bar only for a shared archive: one on this computer has nothing to say there.
    auto *label = findChild<QLabel *>(QStringLiteral("lblArchiveStatus"));
    if (!status.shared && !label)
        return;
    if (!label) {
        label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblArchiveStatus"));
        statusBar()->addPermanentWidget(label);
    }
    const QString text = archiveStateText(m_ctx, status, target.location.text());
    label->setText(text);
    statusBar()->setVisible(status.shared);
    // Going offline is said once, as it happens; the label keeps the count of waiting documents.
    if (status.offline && !m_archiveOffline)
        statusBar()->showMessage(text + u' ' + status.problem.simplified(), 15000);
    m_archiveOffline = status.offline;
}

void MainWindow::showHistory()
{
    DocumentWindow *doc = activeDocument();
    const StructureNode *node = doc ? doc->selectedNode() : nullptr;
    if (!node || node->isRoot())
        return;
    // A result belongs to the item above it; the history is that item's.
    if (isMeasurementType(node->item.Type) && node->parent() && !node->parent()->isRoot())
        node = node->parent();
    // The document on screen counts too, as far as it is saved.
    if (doc->hasFile() && !doc->isModified())
        indexInBackground(doc->documentPath());
    HistoryWindow *w = historyWindow();
    w->showItem(itemPath(node), m_indexer->target());
    w->show();
    w->raise();
    w->activateWindow();
}

bool MainWindow::compareWith(const QString &file)
{
    DocumentWindow *doc = activeDocument();
    if (!doc)
        return false;
    QString other = file;
    if (other.isEmpty()) {
        if (!m_documents->takePresetAnswer(&other))
            other = QFileDialog::getOpenFileName(this, m_ctx.text("cmpChooseTitle_40"),
                                                 doc->hasFile() ? QFileInfo(doc->documentPath()).absolutePath()
                                                                : m_documents->initialFolder(),
                                                 QStringLiteral("Dorvane Files (*.TSR *.tsr)"));
        if (other.isEmpty())
            return false;
    }
    const LookupResultTexts texts(m_ctx.texts());
    DocumentFacts otherFacts;
    QString problem;
    if (!readDocumentFacts(other, texts, [this](const char *key) { return m_ctx.text(key); }, &otherFacts, &problem)) {
        warnUser(this, problem);
        return false;
    }
    indexInBackground(other);
    // The active document as it is on screen, saved or not.
    const DocumentFacts active = documentFacts(doc->document(), texts);
    CompareWindow *w = compareWindow();
    w->compare(active, otherFacts);
    w->show();
    w->raise();
    w->activateWindow();
    return true;
}

DocumentWindow *MainWindow::showDocumentItem(const QString &path, int nodeId)
{
    const QString wanted = QFileInfo(path).canonicalFilePath();
    DocumentWindow *doc = nullptr;
    for (DocumentWindow *d : documents())
        if (d->hasFile() && QFileInfo(d->documentPath()).canonicalFilePath() == wanted && !wanted.isEmpty())
            doc = d;
    if (doc) {
        auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget());
        if (sub->isMinimized())
            sub->showNormal();
        m_mdi->setActiveSubWindow(sub);
    } else {
        doc = m_documents->openDocument(path);
    }
    if (!doc)
        return nullptr;
    const StructureNode *found = nullptr;
    doc->document().structure.tree.walk([&](StructureNode &n) {
        if (!found && !n.isRoot() && n.item.ID == nodeId)
            found = &n;
    });
    if (found)
        doc->selectNode(found);
    activateWindow();
    return doc;
}

} // namespace dv
