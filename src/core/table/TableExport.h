#pragma once
// Writing the results table to files: the delimited text export (the table's text rows, no
// quoting, in the document's code page), and two formats other programs can read safely: CSV
// after RFC 4180 and a JSON tree with decoded values (docs/exports.md describes both).
#include "ResultsTable.h"

#include <QByteArray>
#include <QString>

namespace dv {

class ResultTexts;
class StructureTree;

enum class ExportFormat { Text, Csv, Json };

struct ExportOptions
{
    QString delimiter = QStringLiteral("\t"); // TAB or ";" (text format only)
    QString lineEnd = QStringLiteral("\r\n"); // CR LF, CR or LF (text format only)
    ExportFormat format = ExportFormat::Text;
    int codePage = 1252;        // of the text format: the document's
    QString firmwareVariant;    // regional decoding of the values (JSON)
    bool prettyJson = false;    // JSON indented for people; compact by default
};

bool exportFormatFromName(const QString &name, ExportFormat *out);
QString exportFormatName(ExportFormat format);
// The file suffix of a format ("txt", "csv", "json").
QString exportFormatSuffix(ExportFormat format);

// The text export: title row, then every table row's text rows; columns joined by the
// delimiter, lines by the line end, none after the last. Empty when no result node is shown.
QByteArray exportText(const ResultsTable &table, const ResultTexts &texts, const ExportOptions &options);
// One CSV record per table row: Item, No, Row, Level, Status, Text (UTF-8, CR LF).
QByteArray exportCsv(const ResultsTable &table, const ResultTexts &texts);
// The selected item with its result nodes (and sub-items when shown) as a JSON tree.
QByteArray exportJson(const ResultsTable &table, const ResultTexts &texts, const ExportOptions &options);
// Whichever options.format names.
QByteArray exportTable(const ResultsTable &table, const ResultTexts &texts, const ExportOptions &options);

// The item named by its names from the root's children down, separated by "/" (a name that
// itself holds "/" is matched whole). Empty path: the root. nullptr when nothing matches.
StructureNode *findItemByPath(const StructureTree &tree, const QString &path);
// The names from the root's children down to node, joined by "/".
QString itemPath(const StructureNode *node);

} // namespace dv
