#pragma once
// The header of a printed report, filled from a document: the captions in the language in use,
// the operator and test-site lines, the instrument, the report date, footer, comments and logo.
// The light report and the PDF description take the same texts from here.
#include "LightReport.h"
#include "core/reports/PdfDescription.h"

#include <QDate>
#include <functional>

namespace dv {

struct Document;
using ReportText = std::function<QString(const char *key)>;

// The report date in the form of the language in use ("fmtReportDate_12": German dd.MM.yyyy,
// English dd/MM/yyyy), always with a four-digit year.
QString reportDateFormat(const ReportText &text);
QString reportDateText(const QDate &date, const ReportText &text);

LightReportHeader lightReportHeader(const ReportText &text, const Document &doc, const QDate &date,
                                    const QImage &logo);
PdfDescriptionHeader pdfDescriptionHeader(const ReportText &text, const Document &doc, const QDate &date);

} // namespace dv
