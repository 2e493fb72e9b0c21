/*
 * Turns a decoded PV curve into the axis maxima and four chart series, and finds the curve point
 * nearest the mouse. planPvGraph takes each axis maximum as the larger of the measured and STC
 * axes, then builds each I-U and P-U curve through curve(), which marks a curve broken and leaves
 * it empty when a peak exceeds its axis. Only the two STC curves report whether any point has both
 * coordinates non-zero.
 */
#include "PvGraphPlan.h"

#include <algorithm>
#include <cmath>

namespace dv {
namespace {

using Member = TResultValue TGraph_Piont::*;

// The curve's points; a value that does not read repeats the previous point's number.
QList<QPointF> curvePoints(const TGraphData_Solar &g, Member x, Member y, bool *shown)
{
    QList<QPointF> out;
    out.reserve(g.Points.size());
    double lx = 0, ly = 0;
    for (const TGraph_Piont &p : g.Points) {
        // lx and ly start at 0, so an unreadable value in the first point plots as 0.
        PvPointNumber(p.*x, &lx);
        PvPointNumber(p.*y, &ly);
        out.append(QPointF(lx, ly));
        // The flag is only ever set to true here; the caller's false stays when every point has a
        // zero coordinate.
        if (shown && lx != 0 && ly != 0)
            *shown = true;
    }
    return out;
}

PvCurvePlan curve(const TGraphData_Solar &g, Member x, Member y, double xPeak, double xAxis, double yPeak,
                  double yAxis, const char *prefix, bool *shown)
{
    PvCurvePlan c;
    c.corruptPrefix = QString::fromLatin1(prefix);
    // A curve is broken when either peak exceeds its axis, unless both peaks are 0; for example
    // xPeak 0, yPeak 5 and yAxis 4 is broken.
    c.broken = (xPeak > xAxis || yPeak > yAxis) && (xPeak != 0 || yPeak != 0);
    if (!c.broken)
        c.points = curvePoints(g, x, y, shown);
    return c;
}

} // namespace

PvGraphPlan planPvGraph(const TGraphData_Solar &g)
{
    PvGraphPlan p;
    p.iMax = std::max(g.IMeasAxis, g.IStcAxis);
    p.uMax = std::max(g.UMeasAxis, g.UStcAxis);
    p.pMax = std::max(g.PMeasAxis, g.PStcAxis);
    p.iuMeas = curve(g, &TGraph_Piont::U_meas, &TGraph_Piont::I_meas, g.UMeasPeak, g.UMeasAxis, g.IMeasPeak,
                     g.IMeasAxis, "Imeas or Umeas  ", nullptr);
    p.iuStc = curve(g, &TGraph_Piont::U_stc, &TGraph_Piont::I_stc, g.UStcPeak, g.UStcAxis, g.IStcPeak, g.IStcAxis,
                    "Istc or Ustc  ", &p.iuStcShown);
    p.puMeas = curve(g, &TGraph_Piont::U_meas, &TGraph_Piont::P_meas, g.UMeasPeak, g.UMeasAxis, g.PMeasPeak,
                     g.PMeasAxis, "Pmeas or Umeas  ", nullptr);
    p.puStc = curve(g, &TGraph_Piont::U_stc, &TGraph_Piont::P_stc, g.UStcPeak, g.UStcAxis, g.PStcPeak, g.PStcAxis,
                    "Pstc or Ustc  ", &p.puStcShown);
    return p;
}

int nearestCurvePoint(const QList<QPointF> &points, double x, double y, double xMin, double xMax, double yMin,
                      double yMax)
{
    if (points.isEmpty())
        return -1;
    // The range checked here is the series' own x extent, not the axis.
    double lo = points.first().x(), hi = lo;
    for (const QPointF &p : points) {
        lo = std::min(lo, p.x());
        hi = std::max(hi, p.x());
    }
    if (x < lo || x > hi)
        return -1;
    // A point counts only when its x distance is at most the bottom axis span; equal distances
    // collect as ties.
    double best = xMax - xMin;
    QList<int> ties;
    for (int i = 0; i < points.size(); ++i) {
        const double d = std::abs(points[i].x() - x);
        if (d < best) {
            best = d;
            ties = {i};
        } else if (d == best) {
            ties.append(i);
        }
    }
    if (ties.isEmpty())
        return -1;
    int k = ties.first();
    if (ties.size() > 1) {
        // Among ties the nearest in y within the y span wins; on equal y distance, or when none is
        // within the span, the first tie stays.
        double bestY = yMax - yMin;
        for (int i : ties) {
            const double d = std::abs(points[i].y() - y);
            if (d < bestY) {
                bestY = d;
                k = i;
            }
        }
    }
    const double px = points[k].x();
    // The chosen point must also lie on the bottom axis.
    return px < xMin || px > xMax ? -1 : k;
}

} // namespace dv
