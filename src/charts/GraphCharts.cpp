/*
 * Builds the Qt Charts charts for the time graph and the PV graphs from the core's plans, and
 * gives every chart and axis the same look through newChart, styleAxis and valueAxis.
 * keepAxesReadable then connects each axis's rangeChanged, so a zoom recomputes tick steps,
 * logarithmic bases and whole-second time labels. PlotClip cuts visible line series to their plot
 * areas in pixel space with a Liang–Barsky clip for as long as it lives. It splits a curve into
 * extra series kept out of the legend, and its destructor removes them and puts back the saved
 * points, so it must outlive any drawing made under it. ChartPanel shows one chart under a framed
 * title, and the corrupt-label helpers place the red warnings of the PV charts.
 */
#include "GraphCharts.h"

#include <QCategoryAxis>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QGraphicsLayout>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <memory>

namespace dv {
namespace {

// Colours as the instruments' PC programs draw them.
const QColor kBackgroundTop(0xFF, 0xFF, 0xF0);
// Also the panel's window colour and the view's background, so the space around the chart matches
// the chart's own background.
const QColor kBackgroundBottom(0xFF, 0xFF, 0xF2);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kSilver(0xC0, 0xC0, 0xC0);

QFont axisTitleFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    return f;
}

QChart *newChart()
{
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    QLinearGradient gradient(0, 1, 0, 0); // bottom to top
    // Coordinates are fractions of the chart's bounding box, so the gradient stretches with the
    // chart at any size.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, kBackgroundTop);
    gradient.setColorAt(1, kBackgroundBottom);
    chart->setBackgroundBrush(gradient);
    chart->setBackgroundRoundness(0);
    chart->setPlotAreaBackgroundVisible(true);
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundPen(QPen(Qt::gray, 1));
    chart->setMargins(QMargins(5, 5, 5, 7));
    // The layout's own margins are zeroed, so the space around the plot comes only from setMargins
    // above.
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    // Hidden by default; the builders turn it on only where two curves share a chart.
    chart->legend()->setVisible(false);
    return chart;
}

QPen linePen(const QColor &c, qreal width = 2)
{
    // Widths in the chart's units, so that a picture at twice the size or a printed page draws
    // the lines as thick as the screen does.
    QPen p(c, width);
    // Round joins and caps keep the corners of a two-unit line from showing notches where the
    // curve turns sharply.
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

void styleAxis(QAbstractAxis *axis, const QString &title, const QColor &titleColour, bool grid)
{
    axis->setTitleText(title);
    axis->setTitleFont(axisTitleFont());
    axis->setTitleBrush(titleColour);
    QFont labels = axis->labelsFont();
    labels.setPixelSize(12);
    axis->setLabelsFont(labels);
    axis->setGridLineVisible(grid);
    if (grid) {
        // Only axes that ask for a grid get one; in the builders that is the left axis of each
        // chart.
        QPen gridPen(kSilver, 1, Qt::DashDotDotLine);
        axis->setGridLinePen(gridPen);
    }
    axis->setLinePen(QPen(Qt::darkGray, 1));
}

// A round step for about five labels over a linear range.
double niceStep(double span)
{
    // A zero, negative or NaN span fails the test and gets step 1.
    if (!(span > 0))
        return 1;
    // Takes the first candidate at least as big as a fifth of the span. For example, span 37 gives
    // raw 7.4 and mag 1, so the step is 10. Span 12 gives raw 2.4, so the step is 2.5.
    const double raw = span / 5;
    const double mag = std::pow(10, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * mag)
            return m * mag;
    // mag is the power of ten at or below raw, so raw stays under 10 × mag unless pow or log10
    // rounds it over.
    return 10 * mag;
}

void setTimeLabels(QCategoryAxis *time, double min, double max)
{
    // Clears every earlier category first, so repeated calls replace the labels instead of adding
    // to them.
    for (const QString &label : time->categoriesLabels())
        time->remove(label);
    // The first category starts at the range's start. Each tick t then closes a category at t,
    // labelled with its whole-second time.
    time->setStartValue(min);
    for (double t : timeTicks(min, max))
        time->append(FormatHMS(WholeSeconds(t)), t);
}

// A base for a logarithmic axis from min to max that puts at least three labels on it: ten when
// the range holds three powers of ten, else a root of ten.
double logBase(double min, double max)
{
    // A non-positive min, or a max not above min, falls back to base 10; so does NaN, because the
    // comparisons fail.
    if (!(min > 0) || !(max > min))
        return 10;
    const double span = std::log10(max / min);
    // Counts the integer powers of ten inside [min, max]; the 1e-9 slack counts an endpoint lying
    // exactly on a power despite log10 rounding. For example, min 0.5 and max 200 give floor(2.30)
    // − ceil(−0.30) + 1 = 3 powers (1, 10, 100), so the base stays 10.
    const int powers = int(std::floor(std::log10(max) + 1e-9) - std::ceil(std::log10(min) - 1e-9)) + 1;
    if (powers >= 3)
        return 10;
    // Otherwise the base splits the span into about 3.5 steps. For example, min 2 and max 50 hold
    // one power, span log10(25) = 1.40, so the base is 10^0.40 ≈ 2.51.
    return std::pow(10, span / 3.5);
}

QAbstractAxis *valueAxis(const AxisRange &range, double smallestPositive)
{
    const AxisRange r = usableRange(range, smallestPositive);
    if (r.log) {
        auto *axis = new QLogValueAxis;
        axis->setBase(10);
        axis->setLabelFormat(QStringLiteral("%g"));
        axis->setMinorTickCount(-1);
        axis->setRange(r.min, r.max);
        const double base = logBase(r.min, r.max);
        // At a non-integer base the labels are long fractions, so they are cut to three
        // significant digits.
        if (base != 10) {
            axis->setBase(base);
            axis->setLabelFormat(QStringLiteral("%.3g"));
        }
        return axis;
    }
    auto *axis = new QValueAxis;
    axis->setRange(r.min, r.max);
    // Dynamic ticks anchored at 0 fall on multiples of the interval. For example, range 3–47 with
    // step 10 gets ticks at 10, 20, 30 and 40.
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(niceStep(r.max - r.min));
    axis->setLabelFormat(QStringLiteral("%g"));
    return axis;
}

// Only for axes made by valueAxis: anything that is not a QLogValueAxis is cast to QValueAxis.
double axisMin(QAbstractAxis *axis)
{
    if (auto *log = qobject_cast<QLogValueAxis *>(axis))
        return log->min();
    return static_cast<QValueAxis *>(axis)->min();
}

void attach(QChart *chart, QAbstractSeries *series, QAbstractAxis *x, QAbstractAxis *y, bool inLegend)
{
    // The series is added before its axes are attached, and its legend markers are looked up only
    // after it is on the chart.
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
    const auto markers = chart->legend()->markers(series);
    for (QLegendMarker *m : markers)
        m->setVisible(inLegend);
}

// Liang–Barsky: the part of segment a-b inside r; false when none.
bool clipSegment(QPointF &a, QPointF &b, const QRectF &r)
{
    // t0 and t1 bound the visible part of a→b as fractions along the segment. The four p/q pairs
    // test the left, right, top and bottom edges in turn.
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to an edge is either wholly outside that edge (q < 0) or never
        // crosses it.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // Where p < 0 the line enters across the edge, which can only raise t0; where p > 0 it
        // leaves, which can only lower t1.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // a is overwritten first, so its old value is kept for computing b. For example, a=(0,5),
    // b=(20,5) and a rect spanning x 10–30 give t0 = 0.5 and t1 = 1, so a becomes (10,5) and b
    // stays (20,5).
    const QPointF a0 = a;
    a = QPointF(a0.x() + t0 * dx, a0.y() + t0 * dy);
    b = QPointF(a0.x() + t1 * dx, a0.y() + t1 * dy);
    return true;
}

} // namespace

QList<QList<QPointF>> clipPolyline(const QList<QPointF> &points, const QRectF &rect)
{
    QList<QList<QPointF>> pieces;
    QList<QPointF> piece;
    // A lone point inside is one piece. A lone point outside, or an empty list, never enters the
    // loop and gives no pieces.
    if (points.size() == 1 && rect.contains(points.first()))
        return {points};
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        QPointF a = points[i], b = points[i + 1];
        // A segment wholly outside ends the current piece.
        if (!clipSegment(a, b, rect)) {
            if (!piece.isEmpty())
                pieces << piece;
            piece.clear();
            continue;
        }
        // A clipped start that is not the last kept point means the line came back in after
        // leaving, so a new piece begins.
        if (!piece.isEmpty() && piece.last() != a) {
            pieces << piece;
            piece.clear();
        }
        if (piece.isEmpty())
            piece << a;
        piece << b;
        // A moved end point means the segment was cut where it leaves the rectangle, so the piece
        // closes there.
        if (b != points[i + 1]) { // left the rectangle
            pieces << piece;
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        pieces << piece;
    return pieces;
}

void keepAxesReadable(QChart *chart)
{
    for (QAbstractAxis *axis : chart->axes()) {
        // Tested before QValueAxis, which QCategoryAxis derives from; in the other order the value
        // branch would take the time axis.
        if (auto *time = qobject_cast<QCategoryAxis *>(axis)) {
            // Shared by every copy of the lambda. It stops the handler from acting on the
            // rangeChanged that its own relabelling and setRange emit.
            auto busy = std::make_shared<bool>(false);
            QObject::connect(time, &QValueAxis::rangeChanged, time, [time, busy](qreal min, qreal max) {
                if (*busy)
                    return;
                if (max - min < 3) {
                    // Labels are whole seconds: narrower than three could leave fewer than three.
                    const double mid = (min + max) / 2;
                    // setRange emits rangeChanged again, and the handler then sees a span of
                    // exactly 3. For example, a zoom to 10–11 becomes 9–12.
                    time->setRange(mid - 1.5, mid + 1.5);
                    return;
                }
                const QList<double> ticks = timeTicks(min, max);
                const QStringList labels = time->categoriesLabels();
                // Rebuilds only when the labels' end values differ from the ticks wanted for the
                // new range, so a pan that keeps the same ticks changes nothing.
                bool same = ticks.size() == labels.size();
                for (qsizetype i = 0; same && i < ticks.size(); ++i)
                    same = time->endValue(labels[i]) == ticks[i];
                if (!same) {
                    *busy = true;
                    setTimeLabels(time, min, max);
                    // Puts back the range the zoom chose, after the labels are rebuilt.
                    time->setRange(min, max);
                    *busy = false;
                }
            });
        } else if (auto *value = qobject_cast<QValueAxis *>(axis)) {
            QObject::connect(value, &QValueAxis::rangeChanged, value, [value](qreal min, qreal max) {
                // Only axes with dynamic ticks get a new step; axes with fixed ticks keep theirs.
                if (value->tickType() == QValueAxis::TicksDynamic)
                    value->setTickInterval(niceStep(max - min));
            });
        } else if (auto *log = qobject_cast<QLogValueAxis *>(axis)) {
            QObject::connect(log, &QLogValueAxis::rangeChanged, log, [log](qreal min, qreal max) {
                const double base = logBase(min, max);
                // Changes the base only when logBase gives a new one, and switches the label
                // format back to %g when it returns to 10.
                if (base != log->base()) {
                    log->setBase(base);
                    log->setLabelFormat(base == 10 ? QStringLiteral("%g") : QStringLiteral("%.3g"));
                }
            });
        }
    }
}

PlotClip::PlotClip(const QList<QWidget *> &widgets)
{
    QList<QChartView *> views;
    // A widget that is itself a chart view is taken, and its descendants are searched as well.
    for (QWidget *w : widgets) {
        if (auto *v = qobject_cast<QChartView *>(w))
            views << v;
        views << w->findChildren<QChartView *>();
    }
    for (QChartView *view : views) {
        QChart *chart = view->chart();
        if (!chart)
            continue;
        // plotArea and mapToPosition share the chart's coordinates, so clipping happens in pixels
        // and the pieces are mapped back to values.
        const QRectF plot = chart->plotArea();
        const QList<QAbstractSeries *> all = chart->series();
        for (QAbstractSeries *s : all) {
            auto *line = qobject_cast<QLineSeries *>(s);
            if (!line || !line->isVisible() || line->count() == 0)
                continue;
            const QList<QPointF> values = line->points();
            QList<QPointF> pixels;
            bool outside = false;
            for (const QPointF &v : values) {
                pixels << chart->mapToPosition(v, line);
                // Half a pixel of slack, so points lying on the plot's frame through rounding do
                // not count as outside.
                outside = outside || !plot.adjusted(-0.5, -0.5, 0.5, 0.5).contains(pixels.last());
            }
            // A series wholly inside is left alone and is not saved.
            if (!outside)
                continue;
            const QList<QList<QPointF>> pieces = clipPolyline(pixels, plot);
            auto toValues = [&](const QList<QPointF> &px) {
                QList<QPointF> out;
                for (const QPointF &p : px)
                    out << chart->mapToValue(p, line);
                return out;
            };
            // Saved before replacement, so the destructor can restore exactly these points.
            m_saved.append({line, values});
            // The first piece stays in the original series and keeps its name and legend entry.
            // With no piece inside, the series is emptied.
            line->replace(pieces.isEmpty() ? QList<QPointF>() : toValues(pieces.first()));
            // Further pieces as series of the same look on the same axes, out of the legend.
            for (qsizetype i = 1; i < pieces.size(); ++i) {
                // Each further piece becomes a new series with the original's pen, on the same
                // axes and hidden from the legend. It is owned through m_added until the
                // destructor.
                auto *extra = new QLineSeries;
                extra->setPen(line->pen());
                extra->append(toValues(pieces[i]));
                chart->addSeries(extra);
                for (QAbstractAxis *a : line->attachedAxes())
                    extra->attachAxis(a);
                for (QLegendMarker *m : chart->legend()->markers(extra))
                    m->setVisible(false);
                m_added << extra;
            }
        }
    }
}

PlotClip::~PlotClip()
{
    for (QAbstractSeries *s : std::as_const(m_added)) {
        // Removed from its chart before it is deleted, so the chart holds no pointer to it.
        if (QChart *c = s->chart())
            c->removeSeries(s);
        delete s;
    }
    // Restores every clipped series to the points it had before the constructor ran.
    for (const Saved &s : std::as_const(m_saved))
        s.series->replace(s.points);
}

ChartPanel::ChartPanel(QWidget *parent) : QWidget(parent)
{
    // The window colour fills the margins around the title, matching the chart's background.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackgroundBottom);
    setPalette(pal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("chartTitle"));
    m_title->setStyleSheet(QStringLiteral("QLabel { background: #E9E9E9; border: 1px solid #808080; color: #800000;"
                                          " font-family: Arial; font-weight: bold; font-size: 13px; padding: 2px 10px; }"));
    m_title->setAlignment(Qt::AlignCenter);
    // Centred at its natural width, so the framed title hugs its text instead of spanning the
    // panel.
    layout->addWidget(m_title, 0, Qt::AlignHCenter);
    m_view = new QChartView(this);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setBackgroundBrush(kBackgroundBottom);
    // Stretch 1: the chart takes all the height left under the title.
    layout->addWidget(m_view, 1);
}

void ChartPanel::setChart(QChart *chart, const QString &title)
{
    // QChartView::setChart releases the previous chart instead of deleting it, so the old one is
    // fetched first and deleted once the view has let go.
    QChart *old = m_view->chart();
    m_view->setChart(chart);
    delete old;
    m_title->setText(title);
}

TimeGraphChart buildTimeGraphChart(const TGraphData &g, bool autoRange, const GraphTexts &texts)
{
    TimeGraphChart out;
    out.plan = planTimeGraph(g, autoRange);
    const TimeGraphPlan &plan = out.plan;
    QChart *chart = newChart();
    out.chart = chart;
    // A plan without a title key gets the fixed English title.
    out.title = plan.titleKey.isEmpty() ? QStringLiteral("Voltage Graph") : texts(plan.titleKey);

    // Time: labelled hh:mm:ss at round times.
    auto *time = new QCategoryAxis;
    const AxisRange bottom = usableRange(plan.bottom, 0);
    time->setRange(bottom.min, bottom.max);
    time->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    setTimeLabels(time, bottom.min, bottom.max);
    styleAxis(time, texts("BootmAxis_15") + QStringLiteral("  [hh:mm:ss]"), Qt::black, false);
    chart->addAxis(time, Qt::AlignBottom);

    // The smallest positive resistance, which valueAxis may use as the bottom of a logarithmic
    // axis; zero and negative samples are ignored. For example, samples 0, 3 and 0.7 give 0.7.
    double smallest = 0;
    for (const TimePlotPoint &p : plan.resistance)
        if (p.v > 0 && (smallest == 0 || p.v < smallest))
            smallest = p.v;
    QAbstractAxis *left = valueAxis(plan.left, smallest);
    styleAxis(left, texts("LeftAxis_15") + QStringLiteral("  [") + plan.scale.UnitPrefix + QStringLiteral(" Ohm]"),
              kGreen, true);
    chart->addAxis(left, Qt::AlignLeft);
    // On a logarithmic axis a zero sample sits at the bottom.
    const double floor = plan.left.log ? axisMin(left) : -std::numeric_limits<double>::infinity();
    auto y = [floor](double v) { return std::max(v, floor); };

    // The over-range level, thin and dashed, under the samples.
    if (!plan.overLevel.isEmpty()) {
        auto *level = new QLineSeries;
        level->setName(QStringLiteral("Limit"));
        QPen pen(kMaroon, 1, Qt::DashLine);
        level->setPen(pen);
        for (const QPointF &p : plan.overLevel)
            level->append(p.x(), y(p.y()));
        attach(chart, level, time, left, false);
    }

    out.resistance = new QLineSeries;
    out.resistance->setName(texts("LeftAxis_15"));
    out.resistance->setPen(linePen(kGreen));
    for (const TimePlotPoint &p : plan.resistance)
        out.resistance->append(p.t, y(p.v));
    attach(chart, out.resistance, time, left, true);

    // Segments into and out of an over-range sample are red, drawn over the green line.
    for (qsizetype i = 0; i < plan.resistance.size(); ++i) {
        if (!plan.resistance[i].red)
            continue;
        auto *red = new QLineSeries;
        red->setPen(linePen(kRed));
        if (i > 0)
            red->append(plan.resistance[i - 1].t, y(plan.resistance[i - 1].v));
        for (; i < plan.resistance.size() && plan.resistance[i].red; ++i)
            red->append(plan.resistance[i].t, y(plan.resistance[i].v));
        // The inner loop stops one past the run, and the outer ++i would otherwise skip that
        // sample's check.
        --i;
        // A run of one point with no earlier sample (a red first sample) draws no line, so it is
        // shown as a marker.
        if (red->count() == 1) {
            red->setPointsVisible(true);
            red->setMarkerSize(5);
        }
        attach(chart, red, time, left, false);
    }

    if (!plan.voltageShown) {
        // Room for the last time label, which stands out to the right of the plot.
        chart->setMargins(QMargins(5, 5, 40, 7));
    } else {
        // The same smallest positive value as for resistance, taken from the voltage points for
        // the right axis.
        double smallestU = 0;
        for (const QPointF &p : plan.voltage)
            if (p.y() > 0 && (smallestU == 0 || p.y() < smallestU))
                smallestU = p.y();
        QAbstractAxis *right = valueAxis(plan.right, smallestU);
        styleAxis(right, texts("RightAxis_15") + QStringLiteral("  [V]"), kBlue, false);
        chart->addAxis(right, Qt::AlignRight);
        out.voltage = new QLineSeries;
        out.voltage->setName(texts("RightAxis_15"));
        out.voltage->setPen(linePen(kBlue));
        for (const QPointF &p : plan.voltage)
            out.voltage->append(p);
        attach(chart, out.voltage, time, right, true);
        // The legend shows only when voltage joins resistance, because it then tells the two
        // curves apart.
        chart->legend()->setVisible(true);
        chart->legend()->setAlignment(Qt::AlignTop);
    }
    // Called after every axis is on the chart, because it connects only the axes the chart has at
    // that moment.
    keepAxesReadable(chart);
    return out;
}

PvChart buildPvChart(const PvGraphPlan &plan, PvChartKind kind, const GraphTexts &texts)
{
    const bool current = kind == PvChartKind::CurrentVoltage;
    PvChart out;
    QChart *chart = newChart();
    out.chart = chart;
    const QString quantity = current ? texts("Funct_CURRENT") : texts("Funct_POWER");
    const QString unit = current ? QStringLiteral(" [A] ") : QStringLiteral(" [W] ");
    out.title = quantity + QStringLiteral(" - ") + texts("Funct_VOLTAGE") + QStringLiteral("  ( stc + meas )");
    const double yMax = current ? plan.iMax : plan.pMax;

    // The left and right axes below share the range 0 to yMax, so the measured and stc curves
    // compare on equal scales.
    auto *u = static_cast<QValueAxis *>(valueAxis({0, plan.uMax, false}, 0));
    styleAxis(u, texts("Funct_VOLTAGE") + QStringLiteral(" [V]"), Qt::black, false);
    chart->addAxis(u, Qt::AlignBottom);
    QAbstractAxis *left = valueAxis({0, yMax, false}, 0);
    styleAxis(left, quantity + unit + QStringLiteral(" (meas)"), kGreen, true);
    chart->addAxis(left, Qt::AlignLeft);
    QAbstractAxis *right = valueAxis({0, yMax, false}, 0);
    styleAxis(right, quantity + unit + QStringLiteral(" (stc)"), kBlue, false);
    chart->addAxis(right, Qt::AlignRight);

    const PvCurvePlan &stc = current ? plan.iuStc : plan.puStc;
    const PvCurvePlan &meas = current ? plan.iuMeas : plan.puMeas;
    auto curve = [&](const PvCurvePlan &c, const char *name, const char *label, const QColor &colour,
                     QAbstractAxis *y) {
        auto *series = new QLineSeries;
        series->setObjectName(QString::fromLatin1(name));
        series->setName(quantity + QStringLiteral(" (") + QLatin1String(label) + u')');
        series->setPen(linePen(colour));
        series->append(c.points);
        attach(chart, series, u, y, true);
        return series;
    };
    // stc is added first, so the measured curve is drawn over it where they overlap.
    out.stc = curve(stc, current ? "Current_STC" : "Power_STC", "stc", kBlue, right);
    out.measured = curve(meas, current ? "Current_MEAS" : "Power_MEAS", "meas", kGreen, left);
    // Two curves on one chart: the legend tells them apart.
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignTop);
    // The corrupt texts stay empty for unbroken curves, and setCorruptText then hides their
    // labels.
    if (meas.broken)
        out.measCorrupt = meas.corruptPrefix + texts("msgDataCorrupt_35");
    if (stc.broken)
        out.stcCorrupt = stc.corruptPrefix + texts("msgDataCorrupt_35");
    keepAxesReadable(chart);
    return out;
}

QLabel *makeCorruptLabel(QWidget *parent, int y)
{
    auto *label = new QLabel(parent);
    label->setText(QStringLiteral("Data Corrupted"));
    label->setStyleSheet(QStringLiteral("QLabel { color: #FF0000; background: #FFFFF2; font-weight: bold;"
                                        " font-size: 16px; padding: 1px 4px; }"));
    label->setWordWrap(true);
    // Fixed x of 232 on the parent at the given y; the label stays hidden until setCorruptText
    // gives it text.
    label->move(232, y);
    label->hide();
    return label;
}

void setCorruptText(QLabel *label, const QString &text, const QLabel *above)
{
    if (above)
        label->move(label->x(), above->isVisibleTo(above->parentWidget()) ? std::max(128, above->geometry().bottom() + 4) : 128);
    label->setText(text);
    label->setVisible(!text.isEmpty());
    // Width reaches to 60 pixels short of the parent's right edge, at least 200. For example, a
    // parent 861 wide with x 232 gives 569.
    const int room = label->parentWidget()->width() - label->x() - 60;
    label->setFixedWidth(std::max(200, room));
    // Grows the height to fit the wrapped lines at the fixed width.
    label->adjustSize();
}

} // namespace dv
