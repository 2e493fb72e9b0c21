#pragma once
// What the time graph shows of a series: the unit of the resistance axis, the three axis ranges,
// the plotted points with their colours and labels, and the over-range level. The window and the
// command line draw exactly this, so the rules are tested here without a display.
#include "GraphParsing.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace dv {

// The factor from ohms to the unit the resistance is shown in, and that unit's prefix.
struct ResistanceScale
{
    double DisplayScale = 1;
    QString UnitPrefix; // "", "k", "M" or "G"
    bool hasAverage = false; // whether any sample (or the range) gave an average
};

// Chooses the unit from the average of the valid samples (the middle of the range when none is
// valid) and steps it down once when the range's top would be below 1 in it.
ResistanceScale ChooseResistanceScale(const TGraphData &g);

// The value a sample out of range is drawn at (before the cap at the range's top): the
// over-range value, for a step-voltage test the share of it of the step the time falls in.
double OverLimit(const TGraphData &g, double t);

struct AxisRange
{
    double min = 0;
    double max = 0;
    bool log = false;
    friend bool operator==(const AxisRange &, const AxisRange &) = default;
};

// A range a chart can take: a minimum below the maximum and, on a logarithmic axis, above 0.
// smallestPositive is the smallest value above 0 that the axis will show (0 when none).
AxisRange usableRange(AxisRange r, double smallestPositive);

struct TimePlotPoint
{
    double t = 0;
    double v = 0;      // resistance in the shown unit
    bool red = false;  // over range, or the first sample back in range after one
    bool over = false; // drawn at the over-range level
    QString label;     // hh:mm:ss, empty for the sample after an over-range one
};

struct TimeGraphPlan
{
    ResistanceScale scale;
    AxisRange left, right, bottom;
    QByteArray titleKey;          // "Funct_INSUL-RES", "Funct_DIAGN-TEST" or "Funct_STEP-VOLT"; empty for other codes
    bool voltageShown = false;    // step-voltage tests: voltage on the right axis, legend shown
    QList<TimePlotPoint> resistance;
    QList<QPointF> voltage;       // (t, volts)
    QList<QPointF> overLevel;     // the over-range level in the shown unit, as a step line over time
    int statusPanels = 2;         // " T: ", " R: " and, for the line-protocol codes and step voltage, " U: "
};

// DrawTimeGraph's rules. autoRange lowers the resistance axis's top to just above the largest
// sample.
TimeGraphPlan planTimeGraph(const TGraphData &g, bool autoRange);

// Times for the labels of the time axis: round steps (seconds, minutes) from tmin to tmax, at
// most maxTicks of them.
QList<double> timeTicks(double tmin, double tmax, int maxTicks = 8);

// A value with the prefix that keeps it between 1 and 1000 ("", "k", "M", "G", "T"), starting
// from prefix.
void normalisePrefix(double &value, QString &prefix);

} // namespace dv
