#pragma once
// Small pieces of wording the archive windows share: status words and dates in the language,
// values of a quantity scaled to a readable unit prefix.
#include <QDateTime>
#include <QString>

namespace dv {

class AppContext;
struct ArchiveStatus;

// "PASS"/"FAIL" (German "OK"/"NICHT OK"), "unreadable", "not all passed"; empty without a verdict.
QString archiveStatusText(const AppContext &ctx, int status);
// The archive's state in a line (the Archive dialog and the main window show the same): where it
// is, offline with documents waiting, read-only, or why the login was refused.
QString archiveStateText(const AppContext &ctx, const ArchiveStatus &status, const QString &where);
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
