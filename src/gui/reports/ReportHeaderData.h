#pragma once
// The header of a printed report, filled from a document: the captions in the language in use,
// the operator and test-site lines, the instrument, the report date, footer, comments and logo.
// The light report and the PDF description take the same texts from here.
#include "LightReport.h"
#include "reports/PdfDescription.h"

#include <QDate>
#include <functional>

namespace dv {

struct Document;
using ReportText = std::function<QString(const char *key)>;

// The report date as the system writes a short date.
QString reportDateText(const QDate &date);

LightReportHeader lightReportHeader(const ReportText &text, const Document &doc, const QDate &date,
                                    const QImage &logo);
PdfDescriptionHeader pdfDescriptionHeader(const ReportText &text, const Document &doc, const QDate &date);

} // namespace dv
