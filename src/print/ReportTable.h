#pragma once
// The results table as the reports print it: its rows, heights and cells in the table's own
// "Printer" mode for the light report (same item, level and "SUB Items" as shown), and its text
// rows with colour suffixes for the PDF description.
#include "LightReport.h"
#include "core/reports/PdfDescription.h"

#include <memory>

namespace dv {

class ResultTexts;
class ResultsTable;

// The table must outlive the report's drawing.
std::shared_ptr<LightReportRows> printedTableRows(const ResultsTable &table, const ResultTexts &texts);
QByteArray reportDescription(const ResultsTable &table, const ResultTexts &texts, const PdfDescriptionHeader &header);

} // namespace dv
