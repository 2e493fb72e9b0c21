#include "CommandState.h"

#include <algorithm>

namespace dv {
namespace {
using Predicate = bool (*)(const CommandSnapshot &);

struct Rule
{
    QList<const char *> commands;
    Predicate enabled;
};

// One rule per command. A command that needs a document is a no-op without one and shows so.
const Rule kRules[] = {
    {{"mmFileClose", "mmFileSave", "mmFileSaveAs", "tbnSave", "mmFilePreview", "mmFileStructPrint",
      "mmFilePrintPROreporttoPDF", "tbnViewStructure", "tbnViewLightRep", "tbnMoveUpDn", "mmStructAddItem",
      "mmStructRedefineAll"},
     [](const CommandSnapshot &s) { return s.documentOpen; }},
    // The results table: Export needs it shown, Copy and Select All work in it.
    {{"mmFileExport"}, [](const CommandSnapshot &s) { return s.resultsTableVisible; }},
    {{"mmEditCopy", "mmEditSelectAll"},
     [](const CommandSnapshot &s) { return s.resultsTableVisible && s.resultsTableFocused; }},
    {{"mmEditUndo"}, [](const CommandSnapshot &s) { return s.canUndo; }},
    {{"mmEditRedo"}, [](const CommandSnapshot &s) { return s.canRedo; }},
    // Instrument commands; while a transfer runs none other may start.
    {{"tbnSend"},
     [](const CommandSnapshot &s) {
         return s.documentOpen && !s.portOpen && !s.transferRunning && s.modelSendsFromButton;
     }},
    {{"mmInstrSendStruct"},
     [](const CommandSnapshot &s) { return s.documentOpen && !s.transferRunning && s.modelSendsFromMenu; }},
    {{"tbnDownLoad", "mmInstrDownLoad"}, [](const CommandSnapshot &s) { return !s.portOpen && !s.transferRunning; }},
    {{"mmInstrInstrData", "mmConfigPort", "mmInstrModel"}, [](const CommandSnapshot &s) { return !s.transferRunning; }},
    {{"mmInstrPVModuls"}, [](const CommandSnapshot &s) { return !s.transferRunning && s.modelHasPvModuleList; }},
    // Graph, table and PV analysis: with an item selected, only for an item that has such data.
    {{"tbnGraph", "mmFileDrawGraph"},
     [](const CommandSnapshot &s) { return s.hasSelection ? s.selectedHasCurveData : s.documentOpen; }},
    {{"tbnTableGr", "mmFileShowTable"},
     [](const CommandSnapshot &s) { return s.hasSelection ? s.selectedHasTableData : s.documentOpen; }},
    {{"tbnPVAnalyse", "mmFilePVAnalyse"},
     [](const CommandSnapshot &s) { return s.hasSelection ? s.selectedIsPvAnalysable : s.documentOpen; }},
    // The PRO report is made for Object items.
    {{"tbnCreateRep", "tbnPreviewRep", "mmFileCreatPROrep", "mmFilePrevPROrep"},
     [](const CommandSnapshot &s) { return s.hasObjectItems; }},
    // Delete and an item's history need an item below the root; a comparison a document.
    {{"mmStructDelete", "mmResultsHistory"}, [](const CommandSnapshot &s) { return s.selectedLevel > 0; }},
    {{"mmFileCompare"}, [](const CommandSnapshot &s) { return s.activeDocument; }},
};

// The facts of the active document hold only for an active document, those of the selected item
// only for a selection. (The results table is the active window's, see CommandSnapshot.)
CommandSnapshot normalised(CommandSnapshot s)
{
    if (!s.activeDocument) {
        s.canUndo = s.canRedo = s.hasObjectItems = false;
        s.hasSelection = false;
        s.selectedLevel = 0;
    }
    if (!s.hasSelection)
        s.selectedHasCurveData = s.selectedHasTableData = s.selectedIsPvAnalysable = false;
    return s;
}
} // namespace

QStringList CommandStates::enabledNames() const
{
    QStringList names;
    for (auto it = enabled.cbegin(); it != enabled.cend(); ++it)
        if (it.value())
            names << it.key();
    names.sort();
    return names;
}

CommandStates commandStates(const CommandSnapshot &given)
{
    const CommandSnapshot s = normalised(given);
    CommandStates out;
    for (const Rule &r : kRules) {
        const bool on = r.enabled(s);
        for (const char *c : r.commands)
            out.enabled.insert(QString::fromLatin1(c), on);
    }
    out.releaseMoveUpDown = !s.documentOpen;
    return out;
}

AddItemCommandStates addItemCommandStates(const AddItemControls &controls)
{
    AddItemCommandStates out;
    out.enabledAddTypes = controls.enabledAddTypes;
    for (const char *n : {"tbnDeleteInst", "tbnDeleteGen", "tbnDelete_AN"})
        out.enabled.insert(QString::fromLatin1(n), controls.deleteEnabled);
    out.enabled.insert(QStringLiteral("mmStructAddAllMainPrCond"), controls.addAllMainProtCondEnabled);
    return out;
}

} // namespace dv
