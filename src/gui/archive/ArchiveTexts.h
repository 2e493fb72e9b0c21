#pragma once
// Small pieces of wording the archive windows share: status words and dates in the language,
// values of a quantity scaled to a readable unit prefix.
#include <QDateTime>
#include <QString>

namespace dv {

class AppContext;

// "PASS"/"FAIL" (German "OK"/"NICHT OK"), "unreadable", "not all passed"; empty without a verdict.
QString archiveStatusText(const AppContext &ctx, int status);
// The date as the language writes report dates, with the time.
QString archiveDateText(const AppContext &ctx, const QDateTime &at);

// A factor and the prefixed unit that show values up to largest readably ("MΩ" for 4e8 Ω).
struct UnitScale
{
    double factor = 1;
    QString unit;
};
UnitScale unitScaleFor(double largest, const QString &baseUnit);

} // namespace dv
