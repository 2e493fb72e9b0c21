/*
 * Shows one time chart of resistance, with voltage in the status bar when the plan has more than
 * two status panels. Menus save, copy and print the chart, switch between an automatic and a
 * restored axis range, and refresh. drawTimeGraph keeps the data and the range mode, rebuilds the
 * chart through buildTimeGraphChart, and resets the status bar. The viewport's event filter then
 * maps each mouse move to a time, and showValuesAt writes the nearest sample's T, R and U. The
 * fourth label holds the measurement start, which resetStatus leaves unchanged.
 */
#include "TimeGraphWindow.h"

#include "GraphPictureDialogs.h"
#include "charts/GraphPicture.h"
#include "core/app/AppContext.h"

#include <QLineSeries>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinter>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>

namespace dv {

TimeGraphWindow::TimeGraphWindow(const AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TimeGraphWindow"));
    setWindowTitle(ctx.text("frmGraphCapt_25"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *menus = new QMenuBar(this);
    layout->setMenuBar(menus);
    QMenu *graph = menus->addMenu(ctx.text("gmGraph_15"));
    // Captions come from the given text keys, and the object name lets action() find the entry.
    auto add = [this](QMenu *menu, const char *name, const char *key, auto slot, QKeySequence keys = {}) {
        QAction *a = menu->addAction(m_ctx.text(key));
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(graph, "gmGraphSaveAs", "gmGraphSaveAs_15", [this] { askSavePicture(this, m_ctx, {m_panel}); }, QKeySequence::SaveAs);
    add(graph, "gmGraphCopy", "gmGraphCopy_15", [this] { copyToClipboard(); }, QKeySequence::Copy);
    add(graph, "gmGraphPrint", "gmGraphPrint_15", [this] { askPrintPicture(this, {m_panel}, true); }, QKeySequence::Print);
    graph->addSeparator();
    add(graph, "gmGraphClose", "gmGraphClose_15", [this] { close(); });
    QMenu *view = menus->addMenu(ctx.text("gmView_15"));
    // Auto Range and Restore Range both redraw the kept data and differ only in the autoRange flag
    // passed to buildTimeGraphChart.
    add(view, "gmAutoRange", "gmAutoRange_15", [this] { drawTimeGraph(m_data, true); });
    add(view, "gmRestoreRange", "gmRestoreRange_15", [this] { drawTimeGraph(m_data, false); });
    view->addSeparator();
    add(view, "gmRefresh", "gmRefresh_15", [this] { refresh(); }, QKeySequence::Refresh);

    m_panel = new ChartPanel(this);
    // Dragging a rectangle zooms the chart; either View redraw builds a new chart.
    m_panel->view()->setRubberBand(QChartView::RectangleRubberBand);
    m_panel->view()->viewport()->installEventFilter(this);
    m_panel->view()->setMouseTracking(true);
    layout->addWidget(m_panel, 1);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("sbStatusBar"));
    status->setSizeGripEnabled(false);
    // Minimum widths for the T, R, U and measurement-start labels.
    const int widths[4] = {100, 150, 150, 200};
    for (int i = 0; i < 4; ++i) {
        m_status[i] = new QLabel(status);
        m_status[i]->setMinimumWidth(widths[i]);
        m_status[i]->setFrameShape(QFrame::Panel);
        m_status[i]->setFrameShadow(QFrame::Sunken);
        // The last label is permanent, right-aligned and stretched, so a temporary status bar
        // message does not hide the measurement start.
        if (i == 3) {
            m_status[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            status->addPermanentWidget(m_status[i], 1);
        } else {
            status->addWidget(m_status[i]);
        }
    }
    layout->addWidget(status);
    resize(937, 645);
}

QAction *TimeGraphWindow::action(const QString &name) const { return findChild<QAction *>(name); }

QString TimeGraphWindow::statusText(int panel) const { return m_status[panel]->text(); }

void TimeGraphWindow::resetStatus()
{
    m_status[0]->setText(QStringLiteral(" T: "));
    m_status[1]->setText(QStringLiteral(" R: "));
    // The third label is blanked when the plan has two status panels or fewer, because there is no
    // voltage to show.
    m_status[2]->setText(m_chart.plan.statusPanels > 2 ? QStringLiteral(" U: ") : QString());
}

void TimeGraphWindow::drawTimeGraph(const TGraphData &g, bool autoRange)
{
    m_data = g;
    m_autoRange = autoRange;
    m_chart = buildTimeGraphChart(g, autoRange, [this](const QByteArray &k) { return m_ctx.text(k); });
    m_panel->setChart(m_chart.chart, m_chart.title);
    resetStatus();
    // The trailing spaces keep the right-aligned start time away from the window edge.
    m_status[3]->setText(m_ctx.text("MeasStart_35") + QStringLiteral("  ")
                         + g.MeasStart.toString(QStringLiteral("dd.MM.yyyy  hh:mm:ss")) + QStringLiteral("       "));
}

void TimeGraphWindow::showValuesAt(double t)
{
    const auto &pts = m_chart.plan.resistance;
    // Plot points and data points must correspond one to one, because U is read from m_data.Points
    // at the same index; on a mismatch, or with no points, nothing is shown.
    if (pts.isEmpty() || m_data.Points.size() != pts.size())
        return;
    // A linear search for the sample nearest in time. The comparison is strict, so a tie keeps the
    // earlier sample: with samples at 0, 10 and 20 and t = 15, the sample at 10 is kept.
    qsizetype best = 0;
    for (qsizetype i = 1; i < pts.size(); ++i)
        if (std::abs(pts[i].t - t) < std::abs(pts[best].t - t))
            best = i;
    const TimePlotPoint &p = pts[best];
    m_status[0]->setText(QStringLiteral(" T: ") + FormatHMS(WholeSeconds(p.t)));
    // v and prefix are local copies, so whatever normalisePrefix does to them leaves the plan
    // unchanged.
    double v = p.v;
    QString prefix = m_chart.plan.scale.UnitPrefix;
    normalisePrefix(v, prefix);
    // "> " marks a sample flagged as over range; the value is shown to three significant digits.
    m_status[1]->setText(QStringLiteral(" R: ") + (p.over ? QStringLiteral("> ") : QString())
                         + QString::number(v, 'g', 3) + u' ' + prefix + QStringLiteral("Ohm"));
    if (m_chart.plan.statusPanels > 2)
        m_status[2]->setText(QStringLiteral(" U: ") + QString::number(m_data.Points[best].U, 'f', 0) + QStringLiteral(" V"));
}

bool TimeGraphWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only mouse moves over the viewport count, and only once a chart with a resistance series
    // exists.
    if (watched == m_panel->view()->viewport() && event->type() == QEvent::MouseMove && m_chart.resistance) {
        const QPointF pos = static_cast<QMouseEvent *>(event)->position();
        QChart *chart = m_panel->chart();
        const QPointF scenePos = m_panel->view()->mapToScene(pos.toPoint());
        const QPointF chartPos = chart->mapFromScene(scenePos);
        // Outside the plot area, the T, R and U labels go back to their bare captions.
        if (chart->plotArea().contains(chartPos))
            showValuesAt(chart->mapToValue(chartPos, m_chart.resistance).x());
        else
            resetStatus();
    }
    // The event is never consumed, so the rubber-band zoom still receives mouse moves.
    return QDialog::eventFilter(watched, event);
}

bool TimeGraphWindow::saveAs(const QString &path, QString *error) const
{
    // The panel is saved at twice its size, the same as the Save As menu entry.
    return savePicture({m_panel}, path, 2, error);
}

void TimeGraphWindow::copyToClipboard() const { copyPicture({m_panel}); }

void TimeGraphWindow::printTo(QPrinter &printer) const { printPicture({m_panel}, printer); }



} // namespace dv
