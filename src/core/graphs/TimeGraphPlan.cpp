/*
 * Computes everything the time graph shows as plain data: the resistance unit, the axis ranges,
 * the plotted points and the over-range step line, plus helpers for time ticks, unit prefixes and
 * chart-usable ranges. planTimeGraph chooses the unit with ChooseResistanceScale and scales every
 * resistance by it. Out-of-range samples are drawn at OverLimit's value capped at RMax, and
 * OverLimit steps that value in fifths for step-voltage tests. prefixChain is shared by the unit
 * step-down and normalisePrefix, so both walk the same order of prefixes.
 */
#include "TimeGraphPlan.h"

#include <algorithm>
#include <cmath>

namespace dv {
namespace {

// The order matters: one index step is a factor of 1000, and the empty first entry is plain ohms.
const QStringList &prefixChain()
{
    static const QStringList chain = {QString(), QStringLiteral("k"), QStringLiteral("M"), QStringLiteral("G"),
                                      QStringLiteral("T")};
    return chain;
}

} // namespace

ResistanceScale ChooseResistanceScale(const TGraphData &g)
{
    ResistanceScale s;
    double sum = 0;
    int count = 0;
    for (const TGraphPoint &p : g.Points)
        if (p.R <= kInvalidSample) {
            sum += p.R;
            ++count;
        }
    // With no valid sample but at least two points, the middle of the range stands in; with fewer
    // points the unit stays ohms.
    if (count == 0 && g.Points.size() >= 2) {
        sum = (g.RMin + g.RMax) / 2;
        count = 1;
    }
    if (count > 0) {
        s.hasAverage = true;
        const double a = sum / count;
        // Thresholds are strict: an average of exactly 1e6 stays in k, while 2.5e6 gives M and a
        // factor of 1e-6.
        if (a > 1e9) {
            s.DisplayScale = 1e-9;
            s.UnitPrefix = QStringLiteral("G");
        } else if (a > 1e6) {
            s.DisplayScale = 1e-6;
            s.UnitPrefix = QStringLiteral("M");
        } else if (a > 1000) {
            s.DisplayScale = 1e-3;
            s.UnitPrefix = QStringLiteral("k");
        }
    }
    // A range whose top is below 1 in the chosen unit reads better one unit lower. Without a
    // prefix there is no lower unit, and the values stay in ohms.
    if (s.DisplayScale * g.RMax <= 1 && !s.UnitPrefix.isEmpty()) {
        s.DisplayScale *= 1000;
        // For "M" with RMax 5e5, 1e-6 * 5e5 = 0.5 <= 1, so the unit becomes "k" with a factor of
        // 1e-3. A non-empty prefix sits at index 1 or higher, so the index never goes below 0, and
        // the step down happens at most once.
        s.UnitPrefix = prefixChain().at(prefixChain().indexOf(s.UnitPrefix) - 1);
    }
    return s;
}

double OverLimit(const TGraphData &g, double t)
{
    if (!g.isStepVoltage())
        return roundEven(g.RLimit);
    const double span = g.TMax - g.TMin;
    // A zero span gives -1, which falls through to the full limit.
    const double p = span != 0 ? (t - g.TMin) * 100 / span : -1;
    // The limit grows with the test voltage, in five steps of a fifth of the test time.
    double share = 1;
    // For TMin 0, TMax 500 and t 250, p is 50 and the limit is 0.6 of RLimit; p at or above 80
    // keeps the full limit.
    if (p >= 0 && p < 20)
        share = 0.2;
    else if (p >= 20 && p < 40)
        share = 0.4;
    else if (p >= 40 && p < 60)
        share = 0.6;
    else if (p >= 60 && p < 80)
        share = 0.8;
    return roundEven(g.RLimit * share);
}

AxisRange usableRange(AxisRange r, double smallestPositive)
{
    if (r.log) {
        // On a log axis a non-positive top becomes the power of ten at or above smallestPositive
        // (0.03 gives 0.1), or 10 when there is none.
        if (r.max <= 0)
            r.max = smallestPositive > 0 ? std::pow(10, std::ceil(std::log10(smallestPositive))) : 10;
        if (r.min <= 0 || r.min >= r.max) {
            // The bottom comes from smallestPositive when it is below the top, else a thousandth
            // of the top, floored to a power of ten: 0.03 gives 0.01.
            const double low = smallestPositive > 0 && smallestPositive < r.max ? smallestPositive : r.max / 1000;
            r.min = std::pow(10, std::floor(std::log10(low)));
            if (r.min >= r.max)
                r.min = r.max / 10;
        }
        return r;
    }
    // A linear range that does not increase becomes [0, max] when max is positive, else [min, min
    // + 1].
    if (r.min >= r.max) {
        if (r.max > 0)
            r.min = 0;
        else
            r.max = r.min + 1;
    }
    return r;
}

TimeGraphPlan planTimeGraph(const TGraphData &g, bool autoRange)
{
    TimeGraphPlan plan;
    const double invalidLimit = kInvalidSample;
    // The smallest resistance among samples at or below the invalid limit, in ohms.
    double smallest = g.Points.isEmpty() ? 0 : g.Points.first().R;
    for (const TGraphPoint &p : g.Points)
        if (p.R <= invalidLimit && p.R < smallest)
            smallest = p.R;
    plan.scale = ChooseResistanceScale(g);
    const double scale = plan.scale.DisplayScale;
    const double rLow = plan.scale.hasAverage ? smallest * scale : smallest;

    // Left axis: the measuring range, a little wider.
    AxisRange &left = plan.left;
    left.log = g.RScale == u"LOG";
    left.min = scale * 0.95 * g.RMin;
    if (!left.log)
        left.min = roundEven(left.min);
    // A bottom below 1 is multiplied by 10 while the result stays below a tenth of the smallest
    // sample and at most 1. For a bottom of 0.001 and rLow 0.5, 0.01 is taken; 0.1 is not, since
    // 0.1 >= 0.05.
    while (left.min > 0 && left.min < 1) {
        const double n = left.min * 10;
        if (n >= rLow / 10 || n > 1)
            break;
        left.min = n;
    }
    left.max = scale * 1.05 * g.RMax;
    // The rounded top is kept only when it stays above the bottom.
    if (roundEven(left.max) > left.min)
        left.max = roundEven(left.max);

    plan.right = {roundEven(g.UMin * 0.95), roundEven(g.UMax), g.UScale == u"LOG"};
    plan.bottom = {g.TMin, g.TMax, false};

    // The top becomes 1.06 times the largest valid sample, rounded, but only when that lies
    // strictly inside the current range.
    if (autoRange) {
        double top = 0;
        for (const TGraphPoint &p : g.Points) {
            const double v = p.R * scale;
            if (v <= scale * invalidLimit)
                top = std::max(top, v);
        }
        if (top > 0) {
            const double m = roundEven(top * 1.06);
            if (m > left.min && m < left.max)
                left.max = m;
        }
    }

    switch (g.FunctionCode) {
    case 2: case 3: case 202:
        plan.titleKey = "Funct_INSUL-RES";
        break;
    case 4: case 5: case 204:
        plan.titleKey = "Funct_DIAGN-TEST";
        break;
    case 6: case 206:
        plan.titleKey = "Funct_STEP-VOLT";
        plan.voltageShown = true;
        break;
    default:
        break;
    }
    // The right axis is logarithmic only when voltage is drawn.
    if (!plan.voltageShown)
        plan.right.log = false;
    // The third panel shows voltage.
    plan.statusPanels = g.isLineProtocol() || g.isStepVoltage() ? 3 : 2;

    bool over = false;
    for (const TGraphPoint &p : g.Points) {
        TimePlotPoint pt;
        pt.t = p.T;
        double v = p.R * scale;
        // Samples below RMin plot at 0.
        if (g.RMin * scale > v)
            v = 0;
        // Line-protocol codes treat a sample at or above RLimit as over range; the others treat
        // one above RMax that way.
        const bool inRange = g.isLineProtocol() ? v <= scale * invalidLimit && v < g.RLimit * scale
                                                : v <= scale * invalidLimit && v <= g.RMax * scale;
        if (inRange) {
            pt.v = v;
            // After an over-range run, the first sample back in range is red and has no label;
            // over-range points always get their time. The sequence in, over, over, in, in is
            // labelled yes, yes, yes, none, yes.
            if (over) {
                pt.red = true;
                over = false;
            } else {
                pt.label = FormatHMS(WholeSeconds(p.T));
            }
        } else {
            pt.v = std::min(OverLimit(g, p.T), g.RMax) * scale;
            pt.red = true;
            pt.over = true;
            pt.label = FormatHMS(WholeSeconds(p.T));
            over = true;
        }
        plan.resistance.append(pt);
        if (plan.voltageShown)
            plan.voltage.append(QPointF(p.T, p.U));
    }

    // The over-range level across the test: constant, or five steps for a step-voltage test.
    if (g.RLimit > 0 && g.TMax > g.TMin) {
        // For a step-voltage test each fifth takes the level at its midpoint (p of 10, 30, 50, 70,
        // 90), giving shares of 0.2 to 1.0. Two points per segment draw a staircase.
        const int steps = g.isStepVoltage() ? 5 : 1;
        const double span = g.TMax - g.TMin;
        for (int k = 0; k < steps; ++k) {
            const double t0 = g.TMin + span * k / steps;
            const double t1 = g.TMin + span * (k + 1) / steps;
            const double level = std::min(OverLimit(g, (t0 + t1) / 2), g.RMax) * scale;
            plan.overLevel << QPointF(t0, level) << QPointF(t1, level);
        }
    }
    return plan;
}

QList<double> timeTicks(double tmin, double tmax, int maxTicks)
{
    QList<double> ticks;
    // There are no ticks for an empty or reversed span, or for fewer than two allowed ticks.
    if (!(tmax > tmin) || maxTicks < 2)
        return ticks;
    static const double kSteps[] = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 14400, 28800, 86400};
    const double span = tmax - tmin;
    // Beyond the table: whole days, as many as keep the count.
    double step = 86400 * std::ceil(span / (86400.0 * (maxTicks - 1)));
    // The smallest table step giving at most maxTicks - 1 intervals is used: a 600 s span with 8
    // ticks skips 60 (10 intervals) and takes 120 (5 intervals).
    for (double s : kSteps)
        if (span / s <= maxTicks - 1) {
            step = s;
            break;
        }
    // Times so large that a step no longer changes them get no ticks rather than repeats.
    for (double t = std::ceil(tmin / step) * step; t <= tmax + 1e-9 && ticks.size() < maxTicks && t + step > t; t += step)
        ticks.append(t);
    return ticks;
}

void normalisePrefix(double &value, QString &prefix)
{
    const QStringList &chain = prefixChain();
    // An unknown prefix counts as plain ohms.
    qsizetype at = std::max<qsizetype>(0, chain.indexOf(prefix));
    // 2500 M becomes 2.5 G and 0.5 k becomes 500; the value stops at T going up and at plain ohms
    // going down, so 0 ends in plain ohms.
    while (std::abs(value) >= 1000 && at + 1 < chain.size()) {
        value /= 1000;
        ++at;
    }
    while (std::abs(value) < 1 && at > 0) {
        value *= 1000;
        --at;
    }
    prefix = chain.at(at);
}

} // namespace dv
