/*
 * Builds the twelve-row measurement table of a time series and its plain-text form.
 * FillMeasurementTable chooses the resistance unit once with ChooseResistanceScale. For each row
 * it maps the row to an instant with tableInstant, picks a sample with tableSampleIndex and
 * formats that sample's time, resistance and voltage; a row with no sample near enough shows
 * dashes. measurementTableText then trims every cell and pads the columns to a shared width.
 */
#include "MeasurementTable.h"

#include "core/results/ResultDecoder.h"

#include <algorithm>

namespace dv {

// Rows 1 and 2 are 15 s and 30 s; from row 3 on each row adds a minute, offset by two minutes: row
// 3 is 60 s, row 12 is 600 s.
double tableInstant(int row) { return row == 1 ? 15 : row == 2 ? 30 : row * 60.0 - 120; }

// Takes the first sample whose time is at or after the instant, then weighs it against the sample
// just before it.
int tableSampleIndex(const TGraphData &g, double c)
{
    const auto &pts = g.Points;
    qsizetype found = -1;
    for (qsizetype i = 0; i < pts.size(); ++i)
        if (pts[i].T >= c) {
            found = i;
            break;
        }
    if (found < 0)
        return -1;
    const double f = pts[found].T;
    if (f == c)
        return int(found);
    // A previous sample at time 0 is the start of the test, not a reading near the instant.
    const bool hasPrevious = found > 0 && pts[found - 1].T != 0;
    if (hasPrevious) {
        const double e = pts[found - 1].T;
        // The earlier sample wins when it is no farther than the later one and within 5 s. For
        // instant 60 with samples at 56 and 64, 4 <= 4 picks 56; with 57 and 62, 3 > 2 picks 62.
        if (c - e <= f - c && c - e <= 5)
            return int(found - 1);
    }
    // Without a usable earlier sample the later one counts only up to 5 s late; for instant 60, a
    // sample at 66 after one at time 0 gives -1.
    return f - c <= 5 ? int(found) : -1;
}

namespace {

QString ohms(double value, const QString &unitPrefix)
{
    QString prefix = unitPrefix;
    // normalisePrefix moves the value along the prefix chain until it lies between 1 and 1000; 'g'
    // with 3 keeps three significant digits.
    normalisePrefix(value, prefix);
    return QString::number(value, 'g', 3) + QStringLiteral("  ") + prefix + QStringLiteral("Ohm");
}

} // namespace

QString tableResistanceText(const TGraphData &g, const ResistanceScale &s, const TGraphPoint &p)
{
    const double scale = s.DisplayScale;
    const double v = p.R * scale;
    // Over range means above the invalid-sample marker or above RMax. The text then shows the
    // over-range value for the sample's time, capped at RMax, not the sample itself.
    if (v > scale * kInvalidSample || v > g.RMax * scale)
        return QStringLiteral("    > ") + ohms(std::min(OverLimit(g, p.T), g.RMax) * scale, s.UnitPrefix);
    // Below RMin the cell shows the range's bottom, not the sample.
    if (v < g.RMin * scale)
        return QStringLiteral("    < ") + ohms(g.RMin * scale, s.UnitPrefix);
    return QStringLiteral("    ") + ohms(v, s.UnitPrefix);
}

QString tableVoltageText(double u)
{
    // Below 1000 V whole volts are shown; from 1000 V on kilovolts with three decimals, so 1500
    // gives "1.500  kV".
    if (u < 1000)
        return QStringLiteral("    ") + QString::number(u, 'f', 0) + QStringLiteral("  V");
    return QStringLiteral("    ") + QString::number(u / 1000, 'f', 3) + QStringLiteral("  kV");
}

MeasurementTable FillMeasurementTable(const TGraphData &g, const ResultTexts &texts)
{
    MeasurementTable t;
    t.scale = ChooseResistanceScale(g);
    const QString pad = QStringLiteral("    ");
    // Header texts come from the language texts by key; only the time column gets its format
    // appended.
    t.header = {pad + texts.text("No_3"), pad + texts.text("BootmAxis_15") + QStringLiteral("  [hh:mm:ss]"),
                pad + texts.text("LeftAxis_15"), pad + texts.text("RightAxis_15")};
    for (int r = 1; r <= kMeasurementTableRows; ++r) {
        QStringList row{QStringLiteral("   ") + QString::number(r)};
        const int k = tableSampleIndex(g, tableInstant(r));
        if (k < 0) {
            const QString none = QStringLiteral("    ----");
            row << none << none << none;
        } else {
            const TGraphPoint &p = g.Points[k];
            // The time shown is that of the chosen sample, which may lie up to 5 s from the row's
            // instant.
            row << pad + FormatHMS(WholeSeconds(p.T)) << tableResistanceText(g, t.scale, p)
                << tableVoltageText(p.U);
        }
        t.rows.append(row);
    }
    return t;
}

QString measurementTableText(const MeasurementTable &table)
{
    QList<QStringList> lines{table.header};
    lines += table.rows;
    // Only the first four cells of a row are measured and written; any further cells are dropped.
    QList<qsizetype> widths(4, 0);
    for (QStringList &l : lines)
        for (qsizetype c = 0; c < l.size() && c < 4; ++c) {
            // Trimming removes the padding the cells were built with, so widths count only their
            // content.
            l[c] = l[c].trimmed();
            widths[c] = std::max(widths[c], l[c].size());
        }
    QString out;
    for (const QStringList &l : lines) {
        QString line;
        for (qsizetype c = 0; c < l.size() && c < 4; ++c)
            line += c == 0 ? l[c].rightJustified(widths[c]) : QStringLiteral("   ") + l[c].leftJustified(widths[c]);
        // Padding of the last column would leave trailing blanks, which are removed.
        while (line.endsWith(u' '))
            line.chop(1);
        out += line + u'\n';
    }
    return out;
}

} // namespace dv
