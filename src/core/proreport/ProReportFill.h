#pragma once
// Filling a German report on Create: the Object's sheet from the last used contents and the
// document's instrument, each board's sheets from the last used contents, the installation names
// and the board's name, and one circuit row per circuit with the worst measured values.
#include "ProReportSheets.h"

#include "core/results/ResultDecoder.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace dv {

// What filling needs from outside the document.
struct ProReportInputs
{
    bool loadLastUsed = true; // the Options dialog's "Load last used contents"
    // Stored last-used values by name ("reEditBoxDE_P1_7", "reCheckBoxDE_P1_12"); nullopt when
    // none is stored.
    std::function<std::optional<QString>(const QString &)> lastUsedText;
    std::function<std::optional<bool>(const QString &)> lastUsedFlag;
    QString instrumentModel;
    QString instrumentSerial;
    QStringList connectionNames; // rows 1-22 of the installation table
    QStringList locationNames;   // columns 1-25 (rooms)
};

// Names under which last-used contents are kept.
QString lastUsedFieldName(SheetKind kind, int field);
QString lastUsedBoxName(SheetKind kind, int box);

// The circuit row of one circuit, its columns filled from the results below it.
TFuseRCD_PrVal_DE buildCircuitRow(ResultDocument &doc, const StructureNode &circuit);
// Rebuilds a board's circuit rows: one per circuit in tree order; marks the circuits created.
void buildCircuitRows(ResultDocument &doc, StructureNode &board);

void fillObjectOnCreate(StructureNode &object, const ProReportInputs &in);
void fillBoardOnCreate(ResultDocument &doc, StructureNode &board, const ProReportInputs &in);

// Create on an Object: numbers the items, builds the sheet list and fills the Object and every
// board below it. Returns the sheet list.
QList<TPageData_DE> createProReportData(ResultDocument &doc, const StructureTree &tree, StructureNode &object,
                                        const ProReportInputs &in);

// The fuse columns 8-10 from the line and loop values: equal or only one → that one; both and
// different → the conflict text; a placeholder counts as nothing.
QString combineLineAndLoop(const QString &line, const QString &loop, const QString &conflictText);

} // namespace dv
