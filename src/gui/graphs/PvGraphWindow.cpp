/*
 * Shows two stacked chart panels, I-U at index 0 and P-U at index 1, each with its own status bar,
 * rebuilt by drawPvGraph from the plan that planPvGraph makes. An event filter on each chart's
 * viewport turns mouse moves into axis values and hands them to trackValue. trackValue puts a
 * vertical line on the nearest measured point, rings the stc point with the same index, and writes
 * both points into the status labels. The index c selects both the panel and the row of kLabels,
 * so panel order and label rows must stay in step. Leaving a chart clears its cursor, and resizing
 * sets the corrupt labels again.
 */
#include "PvGraphWindow.h"

#include "GraphPictureDialogs.h"
#include "charts/GraphPicture.h"
#include "core/app/AppContext.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QLineSeries>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QValueAxis>

namespace dv {
namespace {

// Status labels: I (or P) and U of the measured point, a spacer, I (or P) and U of the stc point.
const char *const kLabels[2][5] = {{" I_meas:  ", " U_meas:  ", "", " I_stc:  ", " U_stc:  "},
                                   {" P_meas:  ", " U_meas:  ", "", " P_stc:  ", " U_stc:  "}};

} // namespace

PvGraphWindow::PvGraphWindow(const AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("PvGraphWindow"));
    const QString graphWord = ctx.text("gmGraph_15");
    setWindowTitle(QString(graphWord).remove(u'&'));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *menus = new QMenuBar(this);
    layout->setMenuBar(menus);
    QMenu *graph = menus->addMenu(graphWord);
    // Each entry gets an object name so action() can find it; the shortcut defaults to none.
    auto add = [this, graph](const char *name, const QString &caption, auto slot, QKeySequence keys = {}) {
        QAction *a = graph->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    const QString print = ctx.text("gmGraphPrint_15");
    const QString plainGraph = QString(graphWord).remove(u'&');
    // Each print entry prints only its own chart in landscape, while Save As and Copy take both
    // panels.
    add("gmPrintIU", print + QStringLiteral(" UI ") + plainGraph, [this] { askPrintPicture(this, {iuPanel()}, true); });
    add("gmPrintPU", print + QStringLiteral(" PI ") + plainGraph, [this] { askPrintPicture(this, {puPanel()}, true); });
    add("gmGraphSaveAs", ctx.text("gmGraphSaveAs_15"), [this] { askSavePicture(this, m_ctx, {iuPanel(), puPanel()}); }, QKeySequence::SaveAs);
    add("gmGraphCopy", ctx.text("gmGraphCopy_15"), [this] { copyToClipboard(); }, QKeySequence::Copy);
    graph->addSeparator();
    add("gmGraphClose", ctx.text("gmGraphClose_15"), [this] { close(); });
    // Refresh is added to the window, not to the menu, so its shortcut works without a menu entry;
    // it redraws from the data kept by the last drawPvGraph.
    QAction *refresh = new QAction(ctx.text("gmRefresh_15"), this);
    refresh->setObjectName(QStringLiteral("gmRefresh"));
    refresh->setShortcut(QKeySequence::Refresh);
    connect(refresh, &QAction::triggered, this, [this] { drawPvGraph(m_data); });
    addAction(refresh);

    // Panel 0 gets the I-U chart and panel 1 the P-U chart, matching the rows of kLabels and the
    // chart kinds chosen in drawPvGraph.
    for (int c = 0; c < 2; ++c) {
        Panel &p = m_panels[c];
        p.panel = new ChartPanel(this);
        p.panel->setMinimumSize(400, 250);
        p.panel->view()->setMouseTracking(true);
        p.panel->view()->viewport()->installEventFilter(this);
        p.corruptMeas = makeCorruptLabel(p.panel->view(), 96);
        p.corruptStc = makeCorruptLabel(p.panel->view(), 128);
        layout->addWidget(p.panel, 1);
        auto *status = new QStatusBar(this);
        status->setObjectName(c == 0 ? QStringLiteral("sbStatusBar_IU") : QStringLiteral("sbStatusBar_PU"));
        status->setSizeGripEnabled(false);
        for (int i = 0; i < 5; ++i) {
            p.status[i] = new QLabel(status);
            p.status[i]->setMinimumWidth(150);
            // Label 2 is the spacer: it has no frame, and the stretch factor of 1 below lets it
            // take the free width between the measured and stc groups.
            if (i != 2) {
                p.status[i]->setFrameShape(QFrame::Panel);
                p.status[i]->setFrameShadow(QFrame::Sunken);
            }
            status->addWidget(p.status[i], i == 2 ? 1 : 0);
        }
        layout->addWidget(status);
        // Shows the bare captions before any data has been drawn.
        resetStatus(c);
    }
    resize(894, 862);
}

QAction *PvGraphWindow::action(const QString &name) const { return findChild<QAction *>(name); }

QString PvGraphWindow::statusText(int chart, int panel) const { return m_panels[chart].status[panel]->text(); }

QLabel *PvGraphWindow::corruptLabel(int chart, bool stc) const
{
    return stc ? m_panels[chart].corruptStc : m_panels[chart].corruptMeas;
}

void PvGraphWindow::resetStatus(int chart)
{
    for (int i = 0; i < 5; ++i)
        m_panels[chart].status[i]->setText(QString::fromLatin1(kLabels[chart][i]));
}

void PvGraphWindow::hideCursor(int chart)
{
    Panel &p = m_panels[chart];
    if (p.cursor)
        p.cursor->hide();
    if (p.circle)
        p.circle->hide();
}

void PvGraphWindow::drawPvGraph(const TGraphData_Solar &g)
{
    // The data is kept for Refresh, and the plan is kept for trackValue, which reads the stc-shown
    // flags from it.
    m_data = g;
    m_plan = planPvGraph(g);
    const GraphTexts texts = [this](const QByteArray &k) { return m_ctx.text(k); };
    for (int c = 0; c < 2; ++c) {
        Panel &p = m_panels[c];
        // Every call builds new charts, so the cursor line and ring below are created again as
        // children of each new chart.
        p.chart = buildPvChart(m_plan, c == 0 ? PvChartKind::CurrentVoltage : PvChartKind::PowerVoltage, texts);
        p.panel->setChart(p.chart.chart, p.chart.title);
        // The cursor lives in the chart's scene, above the curves.
        QPen line(Qt::darkGray, 1);
        line.setCosmetic(true);
        p.cursor = new QGraphicsLineItem(p.chart.chart);
        p.cursor->setPen(line);
        // Z values 100 and 101 draw the line above the curves and the ring above the line.
        p.cursor->setZValue(100);
        p.cursor->hide();
        QPen ring(QColor(0, 0, 0xFF), 2);
        ring.setCosmetic(true);
        p.circle = new QGraphicsEllipseItem(p.chart.chart);
        p.circle->setPen(ring);
        p.circle->setZValue(101);
        p.circle->hide();
        setCorruptText(p.corruptMeas, p.chart.measCorrupt);
        setCorruptText(p.corruptStc, p.chart.stcCorrupt, p.corruptMeas);
        resetStatus(c);
    }
}

void PvGraphWindow::trackValue(int c, const QPointF &value)
{
    Panel &p = m_panels[c];
    QChart *chart = p.chart.chart;
    // There is nothing to track until drawPvGraph has given the panel a measured series.
    if (!chart || !p.chart.measured)
        return;
    // value(0) gives nullptr when the chart has no axis in that direction, which the check below
    // catches.
    auto *bottom = static_cast<QValueAxis *>(chart->axes(Qt::Horizontal).value(0));
    auto *left = static_cast<QValueAxis *>(chart->axes(Qt::Vertical).value(0));
    // The cursor and labels are cleared first, so every early return below leaves the chart with
    // bare captions and no cursor.
    hideCursor(c);
    resetStatus(c);
    // A position outside either axis range, such as over a margin, shows nothing.
    if (!bottom || !left || value.x() < bottom->min() || value.x() > bottom->max() || value.y() < left->min()
        || value.y() > left->max())
        return;
    // If neither curve has more than one point, there is no curve to follow.
    if (p.chart.measured->count() <= 1 && p.chart.stc->count() <= 1)
        return;
    const QList<QPointF> meas = p.chart.measured->points();
    // The axis ranges are passed along with the position; a negative index means no point was
    // chosen.
    const int k = nearestCurvePoint(meas, value.x(), value.y(), bottom->min(), bottom->max(), left->min(), left->max());
    if (k < 0)
        return;
    const QRectF area = chart->plotArea();
    // This is the pixel position of the measured point; the cursor runs at its x from the top to
    // the bottom of the plot area.
    const QPointF at = chart->mapToPosition(meas[k], p.chart.measured);
    p.cursor->setLine(at.x(), area.top(), at.x(), area.bottom());
    p.cursor->show();
    const bool stcShown = c == 0 ? m_plan.iuStcShown : m_plan.puStcShown;
    const QList<QPointF> stc = p.chart.stc->points();
    // The ring uses the same index k as the measured point, so it needs an stc point at k and the
    // stc curve shown on this chart; a point that maps outside the plot area is not ringed.
    if (stcShown && k < stc.size()) {
        const QPointF s = chart->mapToPosition(stc[k], p.chart.stc);
        if (area.contains(s)) {
            p.circle->setRect(s.x() - 5, s.y() - 5, 10, 10);
            p.circle->show();
        }
    }
    // Chart 0 shows current in amperes and chart 1 power in watts; x is voltage on both.
    const QString unit = c == 0 ? QStringLiteral(" A") : QStringLiteral(" W");
    // Six significant digits, e.g. 12.3456789 becomes 12.3457.
    auto number = [](double v) { return QString::number(v, 'g', 6); };
    p.status[0]->setText(QString::fromLatin1(kLabels[c][0]) + number(meas[k].y()) + unit);
    p.status[1]->setText(QString::fromLatin1(kLabels[c][1]) + number(meas[k].x()) + QStringLiteral(" V"));
    // The stc values are written whenever the stc curve has a point at k, even when that curve is
    // not shown.
    if (k < stc.size()) {
        p.status[3]->setText(QString::fromLatin1(kLabels[c][3]) + number(stc[k].y()) + unit);
        p.status[4]->setText(QString::fromLatin1(kLabels[c][4]) + number(stc[k].x()) + QStringLiteral(" V"));
    }
}

bool PvGraphWindow::eventFilter(QObject *watched, QEvent *event)
{
    for (int c = 0; c < 2; ++c) {
        Panel &p = m_panels[c];
        // Events for other objects, or for a chart that has no data yet, pass through unchanged.
        if (watched != p.panel->view()->viewport() || !p.chart.measured)
            continue;
        if (event->type() == QEvent::Resize) {
            // After the viewport changes size, both corrupt labels are set again for the new size.
            setCorruptText(p.corruptMeas, p.chart.measCorrupt);
            setCorruptText(p.corruptStc, p.chart.stcCorrupt, p.corruptMeas);
        } else if (event->type() == QEvent::MouseMove) {
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            // The viewport pixel goes to scene, then to chart coordinates; mapToValue then gives
            // axis values in the measured series' axes.
            const QPointF chartPos = p.chart.chart->mapFromScene(p.panel->view()->mapToScene(pos));
            trackValue(c, p.chart.chart->mapToValue(chartPos, p.chart.measured));
        } else if (event->type() == QEvent::Leave) {
            hideCursor(c);
            resetStatus(c);
        }
    }
    // The filter never consumes an event, so the chart view still handles mouse and resize events
    // itself.
    return QDialog::eventFilter(watched, event);
}

bool PvGraphWindow::saveAs(const QString &path, QString *error) const
{
    // Both panels are saved at twice their size, the same as the Save As menu entry.
    return savePicture({iuPanel(), puPanel()}, path, 2, error);
}

void PvGraphWindow::copyToClipboard() const { copyPicture({iuPanel(), puPanel()}); }

void PvGraphWindow::printTo(QPrinter &printer, int chart) const { printPicture({m_panels[chart].panel}, printer); }



} // namespace dv
