// The main window's graph commands: Draw Graph (time graph or PV graph of the selected item) and
// Show Table (the measurement table of a time series). Both windows are modal and refilled each
// time.
#include "MainWindow.h"

#include "core/app/AppContext.h"
#include "core/graphs/ItemGraphs.h"
#include "core/structure/StructureTree.h"
#include "gui/graphs/MeasurementTableWindow.h"
#include "gui/graphs/PvGraphWindow.h"
#include "gui/graphs/TimeGraphWindow.h"
#include "gui/structure/DocumentWindow.h"

#include <QAction>

namespace dv {

void MainWindow::connectGraphCommands()
{
    for (const char *name : {"tbnGraph", "mmFileDrawGraph"})
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this, [this] { drawGraph(); });
    for (const char *name : {"tbnTableGr", "mmFileShowTable"})
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this, [this] { showMeasurementTable(); });
}

TimeGraphWindow *MainWindow::timeGraphWindow()
{
    if (!m_timeGraphWindow) {
        m_timeGraphWindow = new TimeGraphWindow(m_ctx, this);
        m_timeGraphWindow->setWindowModality(Qt::ApplicationModal);
    }
    return m_timeGraphWindow;
}

PvGraphWindow *MainWindow::pvGraphWindow()
{
    if (!m_pvGraphWindow) {
        m_pvGraphWindow = new PvGraphWindow(m_ctx, this);
        m_pvGraphWindow->setWindowModality(Qt::ApplicationModal);
    }
    return m_pvGraphWindow;
}

MeasurementTableWindow *MainWindow::measurementTableWindow()
{
    if (!m_tableWindow) {
        m_tableWindow = new MeasurementTableWindow(m_ctx, this);
        m_tableWindow->setWindowModality(Qt::ApplicationModal);
    }
    return m_tableWindow;
}

void MainWindow::drawGraph()
{
    DocumentWindow *doc = activeDocument();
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

void MainWindow::showMeasurementTable()
{
    DocumentWindow *doc = activeDocument();
    const StructureNode *node = doc ? doc->selectedNode() : nullptr;
    const TGraphData *series = node ? timeGraphOf(node->item) : nullptr;
    if (!series)
        return;
    measurementTableWindow()->fillMeasurementTable(*series);
    m_tableWindow->show();
    m_tableWindow->raise();
}

} // namespace dv
