/*
 * printedTableRows returns null, and reportDescription builds the description bytes from the
 * header alone, with an empty second argument.
 */
#include "ReportTable.h"

namespace dv {

std::shared_ptr<LightReportRows> printedTableRows(DocumentWindow &, AppContext &)
{
    return nullptr;
}

QByteArray reportDescription(DocumentWindow &, AppContext &, const PdfDescriptionHeader &header)
{
    return pdfDescriptionBytes(header, {}, false);
}

} // namespace dv
