#pragma once
// The PV analysis table: every result of a document in one text table with a column per
// measured quantity, for a spreadsheet to analyse. Data lines use "," as decimal separator,
// the header keeps its points; cells end with the delimiter, lines with the line end.
#include <QByteArray>
#include <QString>

namespace dv {

struct Document;
class StructureNode;
struct TStructItemData;
class ResultTexts;

// The two analyses and their files.
enum class PvAnalysisMode { CurrentVoltage, Panel };
QString pvAnalysisFileName(PvAnalysisMode mode); // "IV_Analyse.txt", "Panel_Analyse.txt"

// A value text as a plain number in the base unit: "2.5k" with "Ohm" gives "2500", "<0.1" with
// unit "M" gives "<100000". Empty for an empty value; a text without a number is kept as it is.
QString ToBaseUnitNumber(const QString &value, const QString &unit);

// The PV sub-mode of an item's first raw result line when it is a function-66 result, else -1.
int pvSubModeOf(const TStructItemData &item, const ResultTexts &texts, const QString &firmwareVariant);
// The analysis a sub-mode asks for: 4 the current-voltage analysis, 0 the panel analysis.
bool pvAnalysisModeFor(int subMode, PvAnalysisMode *mode);
// The analysis an item of the document asks for: a result node whose first raw line is a PV
// panel (sub-mode 0) or I-U (sub-mode 4) result, read with the document's firmware variant.
bool pvAnalysisModeOf(const Document &doc, const StructureNode &node, const ResultTexts &texts, PvAnalysisMode *mode);

struct PvAnalysisTable
{
    QByteArray bytes;        // the whole file (Windows-1252); empty when no result node
    bool hasResultNode = false;
    int dataLines = 0;
    int columns = 0;         // present quantity columns
};

// Builds the table of every result node of the document. delimiter and lineEnd as the file wants
// them (TAB and CR LF for the analysis workbook).
PvAnalysisTable buildAnalysisTable(const Document &doc, const ResultTexts &texts, const QString &firmwareVariant,
                                   PvAnalysisMode mode, QChar delimiter = u'\t',
                                   const QString &lineEnd = QStringLiteral("\r\n"));

// Writes the table to path. A document without result nodes gives an empty file. On failure
// error says why and nothing at path is changed.
bool WriteAnalysisTable(const QString &path, const PvAnalysisTable &table, QString *error);

} // namespace dv

namespace dv {
// The same table as a one-sheet ".xlsx" workbook for any spreadsheet: the header row as text,
// the date and time as date cells, data cells that read as numbers (with "," or "." decimals and
// an optional unit prefix: "4,4G" is 4.4e9) as numbers in base units, the rest as text.
bool writeAnalysisWorkbook(const QString &path, const PvAnalysisTable &table, QString *error);
// A data cell as the workbook's number; false for text.
bool analysisCellNumber(const QString &cell, double *value);
} // namespace dv
