// The main window's PV command: File, PV Analyse writes the PV analysis table of the active
// document and opens it in the analysis workbook.
#include "MainWindow.h"

#include "MessageBoxes.h"
#include "OpenWrittenFile.h"
#include "core/app/AppContext.h"
#include "core/link/FirmwareVariant.h"
#include "core/pv/PvAnalysis.h"
#include "core/results/ResultDecoder.h"
#include "gui/structure/DocumentWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace dv {

void MainWindow::connectPvCommands()
{
    if (!m_openUrl)
        m_openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    for (const char *name : {"mmFilePVAnalyse", "tbnPVAnalyse"})
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this, [this] { runPvAnalysis(); });
}

QString MainWindow::pvFolder()
{
    // The folder of the analysis tables is a setting; by default "PV" in the user's data folder.
    QString folder = m_ctx.settings().readString(QStringLiteral("PVFolder"));
    if (folder.isEmpty())
        folder = m_ctx.paths().writableFile(QStringLiteral("PV"));
    QDir().mkpath(folder);
    return folder;
}

QString MainWindow::runPvAnalysis()
{
    DocumentWindow *doc = activeDocument();
    const StructureNode *node = doc ? doc->selectedNode() : nullptr;
    if (!node)
        return {};
    const LookupResultTexts texts(m_ctx.texts());
    const Document &d = doc->document();
    PvAnalysisMode mode;
    if (!pvAnalysisModeOf(d, *node, texts, &mode))
        return {};
    const QString variant = DeriveFirmwareVariant(d.firmwareVariantSource(), VariantTarget::Child);
    const QString path = QDir(pvFolder()).filePath(pvAnalysisFileName(mode));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PvAnalysisTable table = buildAnalysisTable(d, texts, variant, mode);
    QString error;
    bool ok = WriteAnalysisTable(path, table, &error);
    // The same table as a workbook any spreadsheet opens, beside the text file.
    const QString workbookCopy = QFileInfo(path).path() + u'/' + QFileInfo(path).completeBaseName() + QStringLiteral(".xlsx");
    if (ok && table.hasResultNode)
        ok = writeAnalysisWorkbook(workbookCopy, table, &error);
    QApplication::restoreOverrideCursor();
    QApplication::processEvents();
    if (!ok) {
        warnUser(this, error);
        return {};
    }
    const QString analyser = QDir(m_ctx.paths().exeDir()).filePath(QStringLiteral("TS_PVAnalyse.xlsm"));
    if (QFileInfo::exists(analyser)) {
        m_openUrl(QUrl::fromLocalFile(analyser));
        return path;
    }
    informUser(this, QStringLiteral("PV Analyse application does not exist!"));
    if (table.hasResultNode && askUser(this, m_ctx.text("msgPVOpenTable_35"), m_ctx.text("mbcConfirmation_20")))
        openWrittenFile(this, m_ctx, workbookCopy, m_openUrl);
    return path;
}

} // namespace dv
