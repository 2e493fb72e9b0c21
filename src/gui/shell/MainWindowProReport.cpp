// The German PRO report's commands of the main window: Create and Preview PRO report, and
// Config, Options, whose values the report reads.
#include "MainWindow.h"

#include "gui/proreport/OptionsDialog.h"
#include "gui/proreport/ProReportWindow.h"
#include "gui/structure/DocumentWindow.h"

#include <QAction>

namespace dv {

void MainWindow::connectProReportCommands()
{
    // The Options dialog exists from the start: the report reads its values even while Config,
    // Options is hidden.
    optionsDialog();
    for (const char *name : {"mmFileCreatPROrep", "tbnCreateRep"})
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this, [this] { runProReport(true); });
    for (const char *name : {"mmFilePrevPROrep", "tbnPreviewRep"})
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this, [this] { runProReport(false); });
    connect(action(QStringLiteral("mmConfigOptions")), &QAction::triggered, this, [this] { optionsDialog()->exec(); });
}

OptionsDialog *MainWindow::optionsDialog()
{
    if (!m_optionsDialog)
        m_optionsDialog = new OptionsDialog(m_ctx, this);
    return m_optionsDialog;
}

ProReportWindow *MainWindow::proReportWindow()
{
    if (!m_proReportWindow)
        m_proReportWindow = new ProReportWindow(m_ctx, optionsDialog(), this);
    return m_proReportWindow;
}

void MainWindow::runProReport(bool create)
{
    DocumentWindow *doc = activeDocument();
    if (!doc)
        return;
    proReportWindow()->run(*doc, create);
    updateMainControls();
}

} // namespace dv
