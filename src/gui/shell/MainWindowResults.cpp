// The main window's commands on the results table of the active document: Edit, Copy and Select
// All, and File, Export.
#include "MainWindow.h"

#include "MessageBoxes.h"
#include "core/app/AppContext.h"
#include "gui/results/ExportDialog.h"
#include "gui/results/ResultsPanel.h"
#include "gui/structure/DocumentWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QSaveFile>

namespace dv {

void MainWindow::connectResultsCommands()
{
    connect(action(QStringLiteral("mmEditCopy")), &QAction::triggered, this, [this] {
        if (DocumentWindow *d = activeDocument(); d && d->resultsTableVisible())
            d->resultsPanel()->copyCells();
    });
    connect(action(QStringLiteral("mmEditSelectAll")), &QAction::triggered, this, [this] {
        if (DocumentWindow *d = activeDocument(); d && d->resultsTableVisible())
            d->resultsPanel()->selectAllCells();
    });
    connect(action(QStringLiteral("mmFileExport")), &QAction::triggered, this, &MainWindow::exportResults);
    // Copy follows the focus (updateMainControls): it copies the table only while the table is
    // being worked in.
}

QString MainWindow::askExportFileName(int format)
{
    if (QString answer; m_documents->takePresetAnswer(&answer))
        return answer;
    QFileDialog dialog(this, m_ctx.text("dlgSaveFile_15"), m_ctx.paths().writableFolder(QStringLiteral("TestResults")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    const ExportFormat f = ExportFormat(format);
    dialog.setDefaultSuffix(exportFormatSuffix(f));
    dialog.setNameFilter(f == ExportFormat::Csv    ? QStringLiteral("CSV Files (*.csv *.CSV)")
                         : f == ExportFormat::Json ? QStringLiteral("JSON Files (*.json *.JSON)")
                                                   : QStringLiteral("Text Files (*.TXT *.txt)"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                     : QString();
}

void MainWindow::exportResults()
{
    DocumentWindow *doc = activeDocument();
    if (!doc)
        return;
    if (!doc->resultsTableVisible()) {
        informUser(this, m_ctx.text("msgNoDatToExp_50"));
        return;
    }
    ExportDialog dialog(m_ctx, this);
    if (!dialog.ask())
        return;
    const ExportOptions options = dialog.options();
    const QString path = askExportFileName(int(options.format));
    if (path.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The whole file is written beside the old one first, so a failed export leaves it as it was.
    const QByteArray bytes = doc->resultsPanel()->exportBytes(options);
    QSaveFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    QApplication::restoreOverrideCursor();
    if (!ok)
        informUser(this, m_ctx.text("msgExportWriteError_35") + u'\n' + QDir::toNativeSeparators(path) + u'\n'
                             + file.errorString());
}

} // namespace dv
