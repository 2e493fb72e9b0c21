/*
 * Passes a document window's calls to its host on to the main window. Name lists and the copy
 * buffer come straight from the frame. Reorder mode and the add-item menu are read from the
 * frame's named actions. Type changes, control updates and close questions go back to the frame
 * and its document controller.
 */
#include "MainWindowDocumentHost.h"

#include "MainWindow.h"

#include <QAction>

namespace dv {

StructureNames *MainWindowDocumentHost::structureNames() const { return m_main.structureNames(); }

ClipboardBuffer &MainWindowDocumentHost::clipboardBuffer() { return m_main.clipboardBuffer(); }

bool MainWindowDocumentHost::reorderMode() const
{
    // The Move Up/Down toolbar button.
    const QAction *a = m_main.action(QStringLiteral("tbnMoveUpDn"));
    // A missing action counts as reorder mode off.
    return a && a->isChecked();
}

QString MainWindowDocumentHost::addItemMenuTitle() const
{
    const QAction *a = m_main.action(QStringLiteral("mmStructAddItem"));
    return a ? a->text() : QString();
}

QList<QAction *> MainWindowDocumentHost::addItemMenuEntries() const
{
    // The menu entries the edition shows; the toolbar's add buttons are left out.
    QList<QAction *> entries;
    for (QAction *a : m_main.addItemActions()) {
        // Only visible actions owned directly by the main window are listed; one named like a
        // toolbar button ("tbn…") is skipped even when it is visible.
        if (a->parent() != &m_main || !a->isVisible() || a->objectName().startsWith(QStringLiteral("tbn")))
            continue;
        entries.append(a);
    }
    return entries;
}

void MainWindowDocumentHost::selectedTypeChanged(int selectedType) { m_main.updateAddItemControls(selectedType); }

void MainWindowDocumentHost::controlsChanged() { m_main.updateMainControls(); }

bool MainWindowDocumentHost::mayCloseDocument(DocumentWindow &doc) { return m_main.documentController().mayClose(&doc); }

void MainWindowDocumentHost::documentClosed(DocumentWindow &doc) { m_main.documentController().documentClosed(&doc); }

} // namespace dv
