// The main window's report commands: Header Setup, the light report's and the structure's print
// previews, and the PDF hand-over of the results table.
#include "MainWindow.h"

#include "MessageBoxes.h"
#include "core/app/AppContext.h"
#include "core/reports/ReportHeader.h"
#include "gui/reports/HeaderDialog.h"
#include "gui/reports/PdfHandOver.h"
#include "gui/reports/ReportPreview.h"
#include "gui/results/ResultsPanel.h"
#include "gui/structure/DocumentWindow.h"
#include "print/LightReport.h"
#include "print/ReportHeaderData.h"
#include "print/ReportTable.h"
#include "print/StructurePrint.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>

namespace dv {

HeaderDialog *MainWindow::headerDialog()
{
    if (!m_headerDialog)
        m_headerDialog = new HeaderDialog(m_ctx, this);
    return m_headerDialog;
}

void MainWindow::connectReportCommands()
{
    auto on = [this](const char *name, void (MainWindow::*slot)()) {
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this, slot);
    };
    on("mmFileHeader", &MainWindow::headerSetup);
    on("mmFilePreview", &MainWindow::previewLightReport);
    on("tbnViewLightRep", &MainWindow::previewLightReport);
    on("mmFileStructPrint", &MainWindow::printStructure);
    on("tbnViewStructure", &MainWindow::printStructure);
    on("mmFilePrintPROreporttoPDF", &MainWindow::exportPdfReport);
}

void MainWindow::headerSetup()
{
    DocumentWindow *doc = activeDocument();
    headerDialog()->run(doc ? &doc->document() : nullptr);
    updateMainControls();
}

void MainWindow::previewLightReport()
{
    DocumentWindow *doc = activeDocument();
    if (!doc)
        return;
    const ReportText text = [this](const char *k) { return m_ctx.text(k); };
    LightReportHeader header = lightReportHeader(text, doc->document(), headerDialog()->reportDate(), headerDialog()->logo());
    // Said once before the preview, as the header dialog says it on OK.
    const LightHeaderCheck check = checkLightHeader(headerTextsOf(doc->document())[HeaderText::Footer],
                                                    doc->document().reportComments, HeaderLimits::kFooterOnConfirm);
    if (!check.ok())
        informUser(this, m_ctx.text(check.messageKey()));
    const ResultsPanel *panel = doc->resultsPanel();
    std::shared_ptr<LightReportRows> rows = printedTableRows(panel->table(), panel->texts());
    showReportPreview(this, m_ctx.text("qrlPageHeader_50"), PageSetup(), lightReport(std::move(header), rows));
}

void MainWindow::printStructure()
{
    DocumentWindow *doc = activeDocument();
    if (!doc)
        return;
    const ReportText text = [this](const char *k) { return m_ctx.text(k); };
    StructurePrintFooter footer;
    footer.document = QFileInfo(doc->documentPath()).fileName();
    if (footer.document.isEmpty())
        footer.document = doc->windowTitle();
    footer.date = reportDateText(headerDialog()->reportDate(), text);
    showReportPreview(this, doc->windowTitle(), PageSetup(), structurePrint(doc->structure().tree, text, footer));
}

void MainWindow::exportPdfReport()
{
    DocumentWindow *doc = activeDocument();
    if (!doc)
        return;
    PdfHandOver handOver(m_ctx, this);
    handOver.run(doc->resultsTableVisible(), [&] {
        const ReportText text = [this](const char *k) { return m_ctx.text(k); };
        const ResultsPanel *panel = doc->resultsPanel();
        PdfDescriptionHeader header = pdfDescriptionHeader(text, doc->document(), headerDialog()->reportDate());
        if (!headerDialog()->logo().isNull())
            header.logoPath = headerDialog()->logoPath();
        return reportDescription(panel->table(), panel->texts(), header);
    });
}

} // namespace dv
