#pragma once
// The results table as the reports print it: the rows of a document window's table (same item,
// level and "SUB Items") for the light report, and its text rows with colour suffixes for the
// PDF description.
#include "LightReport.h"
#include "reports/PdfDescription.h"

#include <memory>

namespace dv {

class AppContext;
class DocumentWindow;

std::shared_ptr<LightReportRows> printedTableRows(DocumentWindow &doc, AppContext &ctx);
QByteArray reportDescription(DocumentWindow &doc, AppContext &ctx, const PdfDescriptionHeader &header);

} // namespace dv
