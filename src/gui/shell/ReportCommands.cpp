#include "ReportCommands.h"

#include "MainWindow.h"
#include "MessageBoxes.h"
#include "core/app/AppContext.h"
#include "core/graphs/ItemGraphs.h"
#include "core/reports/ReportHeader.h"
#include "core/structure/StructureTree.h"
#include "gui/graphs/MeasurementTableWindow.h"
#include "gui/graphs/PvGraphWindow.h"
#include "gui/graphs/TimeGraphWindow.h"
#include "gui/proreport/OptionsDialog.h"
#include "gui/proreport/ProReportWindow.h"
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
#include <QFileInfo>

namespace dv {

ReportCommands::ReportCommands(AppContext &ctx, MainWindow &main) : QObject(&main), m_ctx(ctx), m_main(main) {}

void ReportCommands::connectCommands()
{
    connectProReportCommands();
    connectReportCommands();
    connectGraphCommands();
}

void ReportCommands::connectProReportCommands()
{
    // The Options dialog exists from the start: the report reads its values even while Config,
    // Options is hidden.
    optionsDialog();
    for (const char *name : {"mmFileCreatPROrep", "tbnCreateRep"})
        connect(m_main.action(QString::fromLatin1(name)), &QAction::triggered, this, [this] { runProReport(true); });
    for (const char *name : {"mmFilePrevPROrep", "tbnPreviewRep"})
        connect(m_main.action(QString::fromLatin1(name)), &QAction::triggered, this, [this] { runProReport(false); });
    connect(m_main.action(QStringLiteral("mmConfigOptions")), &QAction::triggered, this, [this] { optionsDialog()->exec(); });
}

OptionsDialog *ReportCommands::optionsDialog()
{
    if (!m_optionsDialog)
        m_optionsDialog = new OptionsDialog(m_ctx, &m_main);
    return m_optionsDialog;
}

ProReportWindow *ReportCommands::proReportWindow()
{
    if (!m_proReportWindow)
        m_proReportWindow = new ProReportWindow(m_ctx, optionsDialog(), &m_main);
    return m_proReportWindow;
}

void ReportCommands::runProReport(bool create)
{
    DocumentWindow *doc = m_main.activeDocument();
    if (!doc)
        return;
    proReportWindow()->run(*doc, create);
    emit stateChanged();
}

HeaderDialog *ReportCommands::headerDialog()
{
    if (!m_headerDialog)
        m_headerDialog = new HeaderDialog(m_ctx, &m_main);
    return m_headerDialog;
}

void ReportCommands::connectReportCommands()
{
    auto on = [this](const char *name, void (ReportCommands::*slot)()) {
        connect(m_main.action(QString::fromLatin1(name)), &QAction::triggered, this, slot);
    };
    on("mmFileHeader", &ReportCommands::headerSetup);
    on("mmFilePreview", &ReportCommands::previewLightReport);
    on("tbnViewLightRep", &ReportCommands::previewLightReport);
    on("mmFileStructPrint", &ReportCommands::printStructure);
    on("tbnViewStructure", &ReportCommands::printStructure);
    on("mmFilePrintPROreporttoPDF", &ReportCommands::exportPdfReport);
}

void ReportCommands::headerSetup()
{
    DocumentWindow *doc = m_main.activeDocument();
    headerDialog()->run(doc ? &doc->document() : nullptr);
    emit stateChanged();
}

void ReportCommands::previewLightReport()
{
    DocumentWindow *doc = m_main.activeDocument();
    if (!doc)
        return;
    const ReportText text = [this](const char *k) { return m_ctx.text(k); };
    LightReportHeader header = lightReportHeader(text, doc->document(), headerDialog()->reportDate(), headerDialog()->logo());
    // Said once before the preview, as the header dialog says it on OK.
    const LightHeaderCheck check = checkLightHeader(headerTextsOf(doc->document())[HeaderText::Footer],
                                                    doc->document().reportComments, HeaderLimits::kFooterOnConfirm);
    if (!check.ok())
        informUser(&m_main, m_ctx.text(check.messageKey()));
    const ResultsPanel *panel = doc->resultsPanel();
    std::shared_ptr<LightReportRows> rows = printedTableRows(panel->table(), panel->texts());
    showReportPreview(&m_main, m_ctx.text("qrlPageHeader_50"), PageSetup(), lightReport(std::move(header), rows));
}

void ReportCommands::printStructure()
{
    DocumentWindow *doc = m_main.activeDocument();
    if (!doc)
        return;
    const ReportText text = [this](const char *k) { return m_ctx.text(k); };
    StructurePrintFooter footer;
    footer.document = QFileInfo(doc->documentPath()).fileName();
    if (footer.document.isEmpty())
        footer.document = doc->windowTitle();
    footer.date = reportDateText(headerDialog()->reportDate(), text);
    showReportPreview(&m_main, doc->windowTitle(), PageSetup(), structurePrint(doc->structure().tree, text, footer));
}

void ReportCommands::exportPdfReport()
{
    DocumentWindow *doc = m_main.activeDocument();
    if (!doc)
        return;
    PdfHandOver handOver(m_ctx, &m_main);
    handOver.run(doc->resultsTableVisible(), [&] {
        const ReportText text = [this](const char *k) { return m_ctx.text(k); };
        const ResultsPanel *panel = doc->resultsPanel();
        PdfDescriptionHeader header = pdfDescriptionHeader(text, doc->document(), headerDialog()->reportDate());
        if (!headerDialog()->logo().isNull())
            header.logoPath = headerDialog()->logoPath();
        return reportDescription(panel->table(), panel->texts(), header);
    });
}

void ReportCommands::connectGraphCommands()
{
    for (const char *name : {"tbnGraph", "mmFileDrawGraph"})
        connect(m_main.action(QString::fromLatin1(name)), &QAction::triggered, this, [this] { drawGraph(); });
    for (const char *name : {"tbnTableGr", "mmFileShowTable"})
        connect(m_main.action(QString::fromLatin1(name)), &QAction::triggered, this, [this] { showMeasurementTable(); });
}

TimeGraphWindow *ReportCommands::timeGraphWindow()
{
    if (!m_timeGraphWindow) {
        m_timeGraphWindow = new TimeGraphWindow(m_ctx, &m_main);
        m_timeGraphWindow->setWindowModality(Qt::ApplicationModal);
    }
    return m_timeGraphWindow;
}

PvGraphWindow *ReportCommands::pvGraphWindow()
{
    if (!m_pvGraphWindow) {
        m_pvGraphWindow = new PvGraphWindow(m_ctx, &m_main);
        m_pvGraphWindow->setWindowModality(Qt::ApplicationModal);
    }
    return m_pvGraphWindow;
}

MeasurementTableWindow *ReportCommands::measurementTableWindow()
{
    if (!m_tableWindow) {
        m_tableWindow = new MeasurementTableWindow(m_ctx, &m_main);
        m_tableWindow->setWindowModality(Qt::ApplicationModal);
    }
    return m_tableWindow;
}

void ReportCommands::drawGraph()
{
    DocumentWindow *doc = m_main.activeDocument();
    const StructureNode *node = doc ? doc->selectedNode() : nullptr;
    if (!node)
        return;
    if (const TGraphData *series = timeGraphOf(node->item)) {
        timeGraphWindow()->drawTimeGraph(*series, false);
        m_timeGraphWindow->show();
        m_timeGraphWindow->raise();
    } else if (const TGraphData_Solar *curve = pvCurveOf(node->item)) {
        pvGraphWindow()->drawPvGraph(*curve);
        m_pvGraphWindow->show();
        m_pvGraphWindow->raise();
    }
}

void ReportCommands::showMeasurementTable()
{
    DocumentWindow *doc = m_main.activeDocument();
    const StructureNode *node = doc ? doc->selectedNode() : nullptr;
    const TGraphData *series = node ? timeGraphOf(node->item) : nullptr;
    if (!series)
        return;
    measurementTableWindow()->fillMeasurementTable(*series);
    m_tableWindow->show();
    m_tableWindow->raise();
}

} // namespace dv
