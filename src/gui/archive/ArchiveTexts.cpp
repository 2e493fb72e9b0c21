/*
 * Turns archive values into display text. It maps verdict codes and archive states to language
 * texts, writes dates in the language's report format, and picks a unit prefix and factor for a
 * quantity's largest value.
 */
#include "ArchiveTexts.h"

#include "ArchiveIndexer.h"

#include "core/app/AppContext.h"

#include <cmath>

namespace dv {

QString archiveStatusText(const AppContext &ctx, int status)
{
    // Only the codes 0, 1, 3 and 7 have a word; any other code, such as 2, gives an empty string.
    switch (status) {
    case 0: return ctx.text("text23_B");
    case 1: return ctx.text("text20_B");
    case 3: return ctx.text("arcStatusUnreadable_20");
    case 7: return ctx.text("arcStatusNotAll_20");
    }
    return {};
}

QString archiveStateText(const AppContext &ctx, const ArchiveStatus &status, const QString &where)
{
    // The checks run in this order, so offline hides a login problem, and a problem hides
    // read-only and waiting.
    if (!status.shared)
        return ctx.text("arcStateLocal_40");
    if (status.offline)
        return ctx.text("arcStateOffline_80").arg(status.waiting);
    if (!status.problem.isEmpty())
        return ctx.text("arcStateLogin_80") + u' ' + status.problem;
    if (status.readOnly)
        return ctx.text("arcStateShared_60").arg(where) + QStringLiteral(" \u2013 ") + ctx.text("arcStateReadOnly_60");
    if (status.waiting > 0)
        return ctx.text("arcStateShared_60").arg(where) + QStringLiteral(" \u2013 ") + ctx.text("arcStateWaiting_60").arg(status.waiting);
    return ctx.text("arcStateShared_60").arg(where);
}

QString archiveDateText(const AppContext &ctx, const QDateTime &at)
{
    // An invalid date, such as a missing measurement, shows as a dash.
    if (!at.isValid())
        return QStringLiteral("\u2013");
    return at.toString(ctx.text("fmtReportDate_12") + QStringLiteral("  HH:mm"));
}

UnitScale unitScaleFor(double largest, const QString &baseUnit)
{
    // Examples: 4e8 Ω gives factor 1e-6 and MΩ (400); -2500 V gives kV; 0.02 A gives factor 1e3
    // and mA (20); 0 and 500 keep factor 1.
    const double v = std::fabs(largest);
    if (v >= 1e6)
        return {1e-6, u'M' + baseUnit};
    if (v >= 1e3)
        return {1e-3, u'k' + baseUnit};
    if (v > 0 && v < 1)
        return {1e3, u'm' + baseUnit};
    return {1, baseUnit};
}

} // namespace dv
