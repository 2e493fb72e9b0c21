#pragma once
// Lays a report description out as A4 pages: the title on every page, the header captions and
// values on the first, the results table with its header rows shaded in their colours, the
// comments after the table, the footer and "page n / m" on every page.
#include "core/reports/PdfDescription.h"
#include "print/BandReport.h"

namespace dv {

ReportBuilder pdfDescriptionReport(const PdfDescription &description);

// The PDF of a description: the same name with ".pdf", beside it
// ("ExportForPDFPrint.txt" gives "ExportForPDFPrint.pdf").
QString pdfPathFor(const QString &descriptionPath);

// Reads descriptionPath and writes pdfPathFor(descriptionPath). Returns 0 on success, 2 when the
// description cannot be read or is none, 3 when the PDF cannot be written; message then names
// the file and the reason in one line.
int convertPdfDescription(const QString &descriptionPath, QString *message);

} // namespace dv
