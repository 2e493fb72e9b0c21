#pragma once
// The charts of the graph windows, built from the core's plans so that the window, its saved
// pictures and the command line draw the same thing. A ChartPanel is one chart with its framed
// title above it, the unit a picture is made of.
#include "core/graphs/PvGraphPlan.h"
#include "core/graphs/TimeGraphPlan.h"
#include "core/results/ResultDecoder.h"

#include <QChartView>
#include <QLabel>
#include <QWidget>

#include <functional>

class QAbstractSeries;
class QLineSeries;

namespace dv {

using GraphTexts = std::function<QString(const QByteArray &key)>;

// The same texts as the core's tables take them.
class GraphResultTexts : public ResultTexts
{
public:
    explicit GraphResultTexts(GraphTexts texts) : m_texts(std::move(texts)) {}
    QString text(const QByteArray &key) const override { return m_texts(key); }

private:
    GraphTexts m_texts;
};

// Sizes of the windows' charts, the default size of a picture made from them.
inline constexpr QSize kTimeGraphChartSize(921, 560);
inline constexpr QSize kPvChartSize(861, 385);

class ChartPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ChartPanel(QWidget *parent = nullptr);
    QChartView *view() const { return m_view; }
    QChart *chart() const { return m_view->chart(); }
    QLabel *titleLabel() const { return m_title; }
    // Takes the chart (the previous one is deleted) and its title.
    void setChart(QChart *chart, const QString &title);

private:
    QLabel *m_title;
    QChartView *m_view;
};

// The time graph of a series: resistance (green, red where out of range) over time, the
// over-range level, and for step-voltage tests the voltage on the right axis.
struct TimeGraphChart
{
    QChart *chart = nullptr;
    QString title;
    QLineSeries *resistance = nullptr;
    QLineSeries *voltage = nullptr; // step-voltage tests only
    TimeGraphPlan plan;
};
TimeGraphChart buildTimeGraphChart(const TGraphData &g, bool autoRange, const GraphTexts &texts);

// One of the PV window's charts: current (or power) over voltage, measured and stc.
struct PvChart
{
    QChart *chart = nullptr;
    QString title;
    QLineSeries *measured = nullptr;
    QLineSeries *stc = nullptr;
    QString measCorrupt; // the "Data Corrupted" texts, empty when the curve is drawn
    QString stcCorrupt;
};
enum class PvChartKind { CurrentVoltage, PowerVoltage };
PvChart buildPvChart(const PvGraphPlan &plan, PvChartKind kind, const GraphTexts &texts);

// Keeps every axis of chart readable at any zoom: linear axes get a round step for about five
// labels, a logarithmic axis a base that gives at least three labels, and the time axis labels
// at round times that never overlap (a zoom narrower than three seconds is widened to three).
void keepAxesReadable(QChart *chart);

// While it lives, the line series of the charts inside widgets are cut at their plot areas (a
// curve zoomed past the axes would otherwise run over them in SVG and PDF pictures, which
// drawings do not clip); the series are as before afterwards.
class PlotClip
{
public:
    explicit PlotClip(const QList<QWidget *> &widgets);
    ~PlotClip();
    PlotClip(const PlotClip &) = delete;
    PlotClip &operator=(const PlotClip &) = delete;

private:
    struct Saved
    {
        QLineSeries *series;
        QList<QPointF> points;
    };
    QList<Saved> m_saved;
    QList<QAbstractSeries *> m_added;
};

// The pieces of a polyline (in the plot's pixel coordinates) inside rect.
QList<QList<QPointF>> clipPolyline(const QList<QPointF> &points, const QRectF &rect);

// The red "Data Corrupted" label of a PV chart, at its place on the chart.
QLabel *makeCorruptLabel(QWidget *parent, int y);
// Shows text on the label (hides it when empty), wrapped to the room right of it on the chart and
// kept below the label above it when that one shows.
void setCorruptText(QLabel *label, const QString &text, const QLabel *above = nullptr);

} // namespace dv
