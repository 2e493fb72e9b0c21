#include "ArchiveTexts.h"

#include "core/app/AppContext.h"

#include <cmath>

namespace dv {

QString archiveStatusText(const AppContext &ctx, int status)
{
    switch (status) {
    case 0: return ctx.text("text23_B");
    case 1: return ctx.text("text20_B");
    case 3: return ctx.text("arcStatusUnreadable_20");
    case 7: return ctx.text("arcStatusNotAll_20");
    }
    return {};
}

QString archiveDateText(const AppContext &ctx, const QDateTime &at)
{
    if (!at.isValid())
        return QStringLiteral("\u2013");
    return at.toString(ctx.text("fmtReportDate_12") + QStringLiteral("  HH:mm"));
}

UnitScale unitScaleFor(double largest, const QString &baseUnit)
{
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
