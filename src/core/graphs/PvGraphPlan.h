#pragma once
// What the PV window shows of a curve (function 66): the axis maxima of the I-U and P-U charts
// and their four curves (measured and at standard test conditions), a curve whose peaks exceed
// its axis being broken and not drawn.
#include "core/results/ResultsData.h"

#include <QList>
#include <QPointF>
#include <QString>

namespace dv {

using TGraphData_Solar = TGraphData_SolarCurve;

struct PvCurvePlan
{
    bool broken = false;
    QString corruptPrefix; // "Imeas or Umeas  " …, put before the text of "msgDataCorrupt_35"
    QList<QPointF> points; // empty when broken
};

struct PvGraphPlan
{
    double uMax = 0;  // bottom axis of both charts
    double iMax = 0;  // I-U chart, left and right axes
    double pMax = 0;  // P-U chart, left and right axes
    PvCurvePlan iuMeas, iuStc, puMeas, puStc;
    bool iuStcShown = false; // the stc curve has a point with both coordinates non-zero
    bool puStcShown = false;
};

PvGraphPlan planPvGraph(const TGraphData_Solar &g);

// The measured point under the mouse at (x, y): nearest in x, ties settled by y; -1 when x is
// outside the series' own x range or the point lies outside the bottom axis.
int nearestCurvePoint(const QList<QPointF> &points, double x, double y, double xMin, double xMax, double yMin,
                      double yMax);

} // namespace dv
