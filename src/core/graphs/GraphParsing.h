#pragma once
// The time series of a high-voltage measurement (insulation resistance, diagnostic test,
// step-voltage test) as the instrument sends it in the item's graph string, and the small
// number readers it is written with.
#include <QDateTime>
#include <QList>
#include <QString>

namespace dv {

struct TStructItemData;

// A resistance above this marks an invalid or overflowed sample.
inline constexpr double kInvalidSample = 1e36;

struct TGraphPoint
{
    double U = 0; // volts
    double R = 0; // ohms
    double T = 0; // seconds from the start
    friend bool operator==(const TGraphPoint &, const TGraphPoint &) = default;
};

struct TGraphData
{
    int FunctionCode = 0; // 2 to 6 (framed instruments) or 202, 204, 206 (line protocol)
    QDateTime MeasStart;
    double UMin = 0, UMax = 0, ULimit = 0; // volts
    QString UScale = QStringLiteral("LIN");
    double RMin = 0, RMax = 0, RLimit = 0; // ohms: measuring range and over-range value
    QString RScale = QStringLiteral("LIN");
    double TMin = 0, TMax = 0, TLimit = 0; // seconds
    QString TScale = QStringLiteral("LIN");
    QList<TGraphPoint> Points;

    bool isStepVoltage() const { return FunctionCode == 6 || FunctionCode == 206; }
    // The line-protocol codes judge a sample against the over-range value, the framed ones
    // against the top of the range.
    bool isLineProtocol() const { return FunctionCode == 202 || FunctionCode == 204 || FunctionCode == 206; }
    friend bool operator==(const TGraphData &, const TGraphData &) = default;
};

// A number with an optional multiplier letter: "k" 1e3, "M" 1e6, "G" 1e9, "T" 1e12, tried in that
// order; "." or "," as the decimal point. 0 when the text does not read as a number.
double ParseScaledValue(const QString &text);
// Minutes and seconds "mm:ss" as seconds.
double ParseMinSec(const QString &text);
// Whole seconds as hh:mm:ss; hours are not wrapped at 24.
QString FormatHMS(qint64 seconds);
// A plain number with "." or "," as the decimal point.
bool readPlainNumber(const QString &text, double *out);
// The nearest whole number, a half going to the even neighbour.
double roundEven(double v);
// A time as whole seconds for its label: rounded with roundEven and held within a century either
// way, so that a damaged sample's time cannot overflow the conversion (not a number: 0).
qint64 WholeSeconds(double seconds);

// The time series of a graph string. The line-protocol format (';'-separated, the first raw
// result line beginning "F;202;2;", "F;204;2;" or "F;206;2;") when lineFormat is set, else the
// framed instruments' format (lines joined by 0x14). Never fails: fields that do not read keep
// their defaults, and the points read before damage are kept.
TGraphData ParseGraphString(const QString &graphString, bool lineFormat);
// The format the item's first raw result line asks for.
bool usesLineGraphFormat(const TStructItemData &item);
TGraphData ParseGraphString(const TStructItemData &item);

} // namespace dv
