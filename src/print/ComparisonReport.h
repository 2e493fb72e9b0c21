#pragma once
// The comparison of two inspections as a printed report: the two documents on the first page,
// then per item its status change and each named quantity old → new with its change, the
// deteriorations in red with the rule they break, "page n of m" in every page's footer.
#include "BandReport.h"
#include "core/archive/InspectionComparison.h"

#include <functional>

namespace dv {

// text gives the language texts (captions, rule wordings, "qrlPageOf_12").
ReportBuilder comparisonReport(const InspectionComparison &comparison, std::function<QString(const char *)> text);

// A quantity's caption in the language, its technical name when the language has none.
QString quantityCaption(const QString &quantity, const std::function<QString(const char *)> &text);

} // namespace dv
