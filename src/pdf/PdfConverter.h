#pragma once
// Lays a report description out as A4 pages: the title on every page, the header captions and
// values on the first, the results table with its header rows shaded in their colours, the
// comments after the table, the footer and "page n / m" on every page.
#include "print/BandReport.h"
#include "reports/PdfDescription.h"

namespace dv {

ReportBuilder pdfDescriptionReport(const PdfDescription &description);

// Reads descriptionPath and writes the PDF of the same name beside it. Returns 0 on success,
// 2 when the description cannot be read, 3 when the PDF cannot be written.
int convertPdfDescription(const QString &descriptionPath, QString *message);

} // namespace dv
