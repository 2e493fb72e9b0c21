#pragma once
// The measurement table of a time series: resistance and voltage at twelve fixed instants
// (15 s, 30 s, then every minute to 10 min), each from the sample nearest to it within 5 s.
#include "GraphParsing.h"
#include "TimeGraphPlan.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dv {

class ResultTexts;

inline constexpr int kMeasurementTableRows = 12;

// The instant of row r (1..12) in seconds.
double tableInstant(int row);
// The sample shown for an instant: the one at it, else the nearer neighbour within 5 s (the
// earlier one when both are as near); -1 when none is that near.
int tableSampleIndex(const TGraphData &g, double instant);

// Resistance cell text: "    " + value, "    > " + the over-range value or "    < " + the range's
// bottom, each with 3 significant digits, two spaces, the unit prefix and "Ohm".
QString tableResistanceText(const TGraphData &g, const ResistanceScale &scale, const TGraphPoint &p);
// Voltage cell text: "    500  V" below 1000 V, "    1.500  kV" from 1000 V on.
QString tableVoltageText(double volts);

struct MeasurementTable
{
    QStringList header; // four cells, each beginning with four spaces
    QList<QStringList> rows; // twelve rows of four cells
    ResistanceScale scale;
};

MeasurementTable FillMeasurementTable(const TGraphData &g, const ResultTexts &texts);

// The table as plain text, columns aligned, cells without their leading spaces.
QString measurementTableText(const MeasurementTable &table);

} // namespace dv
