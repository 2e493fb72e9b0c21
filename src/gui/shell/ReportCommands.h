#pragma once
// The main window's output commands: Header Setup, the light report's and the structure's print
// previews, the PDF hand-over of the results table, the German PRO report (Create, Preview, and
// Config, Options, whose values it reads), and the graphs of the selected item (Draw Graph, Show
// Table). The windows and dialogs are made when first needed and kept. The main window owns one;
// stateChanged() says the commands' states may differ.
#include <QObject>

namespace dv {

class AppContext;
class HeaderDialog;
class MainWindow;
class MeasurementTableWindow;
class OptionsDialog;
class ProReportWindow;
class PvGraphWindow;
class TimeGraphWindow;

class ReportCommands : public QObject
{
    Q_OBJECT
public:
    ReportCommands(AppContext &ctx, MainWindow &main);

    // Connects the commands of the menus and toolbars.
    void connectCommands();

    HeaderDialog *headerDialog();
    void headerSetup();
    void previewLightReport();
    void printStructure();
    void exportPdfReport();

    OptionsDialog *optionsDialog();
    ProReportWindow *proReportWindow();
    // Create (create) or Preview PRO report of the active document.
    void runProReport(bool create);

    // Draw Graph: the time graph or the PV graph of the selected item; Show Table: its
    // measurement table. Both windows are modal and filled anew each time.
    void drawGraph();
    void showMeasurementTable();
    TimeGraphWindow *timeGraphWindow();
    PvGraphWindow *pvGraphWindow();
    MeasurementTableWindow *measurementTableWindow();

signals:
    void stateChanged();

private:
    void connectProReportCommands();
    void connectReportCommands();
    void connectGraphCommands();

    AppContext &m_ctx;
    MainWindow &m_main;
    HeaderDialog *m_headerDialog = nullptr;
    OptionsDialog *m_optionsDialog = nullptr;
    ProReportWindow *m_proReportWindow = nullptr;
    TimeGraphWindow *m_timeGraphWindow = nullptr;
    PvGraphWindow *m_pvGraphWindow = nullptr;
    MeasurementTableWindow *m_tableWindow = nullptr;
};

} // namespace dv
