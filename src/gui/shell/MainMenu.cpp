/*
 * Three constant tables describe the main window's menu entries, toolbars and tool buttons, and
 * three accessors hand them out as spans. Every row carries a flag for whether it is shown in this
 * edition, and rows point to their parent by name: "mmStrAddObject" names "mmStructAddItem", and
 * each button names its toolbar. entryShownInEdition looks a name up in the menu table, then the
 * toolbars, then the buttons, and returns the flag of the first matching row. Other code finds
 * entries by name, as InstrumentCommands does with "mmInstrDownLoad" and "tbnDownLoad", so a
 * renamed row must be renamed there too.
 */
#include "MainMenu.h"

#include <array>

namespace dv {
namespace {
using K = QKeySequence;
constexpr bool H = false; // hidden in this edition
// H and S keep the rows short; S marks rows shown in this edition.
constexpr bool S = true;

// A row holds its name, its parent's name (empty for a top-level menu), a number, an optional text
// key, the shown flag, a flag and an optional standard shortcut. That flag is true on the
// top-level menus and on mmStructAddItem, mmInstrModel and mmConfigToolbars, though no row names
// mmInstrModel as its parent. The number 100 appears on each row whose name is empty or contains
// "Sep". Under mmStructAddItem the numbers match the buttons that add the same item, e.g. 1 for
// mmStrAddObject and tbnObjectInst.
const MenuEntry kMenu[] = {
    {"mmFile", "", 0, nullptr, S, true},
    {"mmFileOpen", "mmFile", 0, nullptr, S, false, K::Open},
    {"mmFileClose", "mmFile", 0, nullptr, S, false, K::Close},
    {"", "mmFile", 100, nullptr, S},
    {"mmFileSave", "mmFile", 0, nullptr, S, false, K::Save},
    {"mmFileSaveAs", "mmFile", 0, nullptr, S, false, K::SaveAs},
    {"mmFileSepImport", "mmFile", 100, nullptr, H},
    {"mmFileImport", "mmFile", 0, nullptr, H},
    {"mmFileExport", "mmFile", 0, nullptr, S},
    {"", "mmFile", 100, nullptr, S},
    {"mmFileHeader", "mmFile", 0, nullptr, S},
    {"mmFilePreview", "mmFile", 0, "mmFilePreview_B_15", S},
    {"mmFileStructPrint", "mmFile", 0, nullptr, S},
    {"mmFileCreatPROrep", "mmFile", 0, "mmFilePROCreate_B_15", S},
    {"mmFilePrevPROrep", "mmFile", 0, "mmFilePROPreview_B_15", S},
    {"mmFilePrintPROreporttoPDF", "mmFile", 0, "mmFilePrintPROreporttoPDF_15", H},
    {"mmFileSepCompare", "mmFile", 100, nullptr, S},
    {"mmFileCompare", "mmFile", 0, nullptr, S},
    {"mmFileSepShowTable", "mmFile", 100, nullptr, H},
    {"mmFileShowTable", "mmFile", 0, nullptr, H},
    {"mmFileSepDrawGraph", "mmFile", 100, nullptr, H},
    {"mmFileDrawGraph", "mmFile", 0, nullptr, H},
    {"mmFileSepPVAnalyse", "mmFile", 100, nullptr, H},
    {"mmFilePVAnalyse", "mmFile", 0, nullptr, H},
    {"mmFileSepRecent", "mmFile", 100, nullptr, H},
    {"mmFile_1", "mmFile", 0, "", H},
    {"mmFile_2", "mmFile", 0, "", H},
    {"mmFile_3", "mmFile", 0, "", H},
    {"mmFile_4", "mmFile", 0, "", H},
    {"", "mmFile", 100, nullptr, S},
    {"mmFileExit", "mmFile", 0, nullptr, S, false, K::Quit},

    {"mmEdit", "", 0, nullptr, S, true},
    {"mmEditUndo", "mmEdit", 0, nullptr, S, false, K::Undo},
    {"mmEditRedo", "mmEdit", 0, nullptr, S},
    {"mmEditSepUndo", "mmEdit", 100, nullptr, S},
    {"mmEditCopy", "mmEdit", 0, "mmEditCopyErg_15", S, false, K::Copy},
    {"mmEditSelectAll", "mmEdit", 0, nullptr, S, false, K::SelectAll},

    {"mmStruct", "", 0, nullptr, S, true},
    {"mmStructNew", "mmStruct", 0, nullptr, S, false, K::New},
    {"", "mmStruct", 100, nullptr, S},
    {"mmStructAddItem", "mmStruct", 0, nullptr, S, true},
    {"mmStrAddObject", "mmStructAddItem", 1, nullptr, S},
    {"mmStrAddBlock", "mmStructAddItem", 2, nullptr, S},
    {"mmStrAddLightRod", "mmStructAddItem", 3, nullptr, S},
    {"mmStrAddMPE", "mmStructAddItem", 4, nullptr, S},
    {"mmStrAddFuse", "mmStructAddItem", 5, nullptr, S},
    {"mmStrAddRCD", "mmStructAddItem", 6, nullptr, S},
    {"mmStrAddConnection", "mmStructAddItem", 14, "mmStrAddConnect_15", S},
    {"mmStrAddElectrode", "mmStructAddItem", 7, nullptr, S},
    {"mmStrAddConnEl", "mmStructAddItem", 8, nullptr, S},
    {"mmStrAddConnMPE", "mmStructAddItem", 9, nullptr, S},
    {"mmStrAddEarthing", "mmStructAddItem", 10, nullptr, S},
    // From position 11 on, nothing is offered in this edition.
    {"mmStrAddFloor", "mmStructAddItem", 11, nullptr, H},
    {"mmStrAddRoom", "mmStructAddItem", 12, nullptr, H},
    {"mmStrAddTable", "mmStructAddItem", 13, nullptr, H},
    {"mmStrAddInverter", "mmStructAddItem", 15, nullptr, H},
    {"mmStrAddPanel", "mmStructAddItem", 16, nullptr, H},
    {"mmStrAddString", "mmStructAddItem", 17, nullptr, H},
    {"mmStrAddSepAN", "mmStructAddItem", 100, nullptr, H},
    {"mmStrAddObject_AN", "mmStructAddItem", 30, "mmStrAddObject_15", H},
    {"mmStrAddDistBoard_AN", "mmStructAddItem", 31, "mmStrAddDistBoard_15", H},
    {"mmStrAddSubDistBoard_AN", "mmStructAddItem", 32, "mmStrAddSubDistBoard_15", H},
    {"mmStrAddCircuit_AN", "mmStructAddItem", 33, "mmStrAddCircuit_15", H},
    {"mmStrAddConnection_AN", "mmStructAddItem", 14, "mmStrAddConnect_15", H},
    {"mmStrAddCont_C_AN", "mmStructAddItem", 34, "mmStrAddEarthCond_15", H},
    {"mmStrAddCont_M_AN", "mmStructAddItem", 35, "mmStrAddMainEqBond_15", H},
    {"mmStrAddCont_W_AN", "mmStructAddItem", 36, "mmStrAddWaterServ_15", H},
    {"mmStrAddCont_O_AN", "mmStructAddItem", 37, "mmStrAddOilServ_15", H},
    {"mmStrAddCont_L_AN", "mmStructAddItem", 38, "mmStrAddLightProt_15", H},
    {"mmStrAddCont_G_AN", "mmStructAddItem", 39, "mmStrAddGasServ_15", H},
    {"mmStrAddCont_S_AN", "mmStructAddItem", 40, "mmStrAddStructSteel_15", H},
    {"mmStrAddCont_I_AN", "mmStructAddItem", 41, "mmStrAddOtherServ_15", H},
    {"mmStrAddCont_E_AN", "mmStructAddItem", 42, "mmStrAddEarthElectr_15", H},
    {"mmStrAddInverter_AN", "mmStructAddItem", 15, "mmStrAddInverter_15", H},
    {"mmStrAddPanel_AN", "mmStructAddItem", 16, "mmStrAddPanel_15", H},
    {"mmStrAddString_AN", "mmStructAddItem", 17, "mmStrAddString_15", H},
    {"mmStructAddAllMainPrCond", "mmStruct", 0, "mmStructAddAllMainPrCnd_15", H},
    {"mmStructDelete", "mmStruct", 0, nullptr, S},
    {"mmStructRedefineAll", "mmStruct", 0, nullptr, H},
    {"", "mmStruct", 100, nullptr, S},
    {"mmStructName", "mmStruct", 0, nullptr, S},
    {"mmStructInstall", "mmStruct", 0, "Installation1_20", S},

    {"mmInstr", "", 0, nullptr, S, true},
    {"mmInstrSendStruct", "mmInstr", 0, "mmInstrSendStr_15", S},
    {"mmInstrDownLoad", "mmInstr", 0, "mmInstrDwnLoad_15", S},
    {"mmInstrInstrData", "mmInstr", 0, "mmInstrData_15", S},
    {"mmInstrPVModuls", "mmInstr", 0, "mmInstrPVModul_15", H},
    {"", "mmInstr", 100, nullptr, S},
    {"mmInstrModel", "mmInstr", 0, nullptr, S, true},

    {"mmResults", "", 0, nullptr, S, true},
    {"mmResultsHistory", "mmResults", 0, nullptr, S},

    {"mmConfig", "", 0, nullptr, S, true},
    {"mmConfigPort", "mmConfig", 0, nullptr, S},
    {"mmConfigLanguage", "mmConfig", 0, nullptr, S},
    {"mmConfigArchive", "mmConfig", 0, nullptr, S},
    {"mmConfigSepOptions", "mmConfig", 100, nullptr, H},
    {"mmConfigOptions", "mmConfig", 0, nullptr, H},
    {"mmConfigSepToolbars", "mmConfig", 100, nullptr, H},
    {"mmConfigToolbars", "mmConfig", 0, nullptr, H, true},
    {"mmStandard", "mmConfigToolbars", 0, nullptr, S},
    {"mmStructInst_AN", "mmConfigToolbars", 0, nullptr, H},
    {"mmReport", "mmConfigToolbars", 0, nullptr, S},
    {"mmConfigSepShowAll", "mmConfig", 100, nullptr, S},
    {"mmConfigShowAll", "mmConfig", 0, nullptr, S},

    {"mmWindow", "", 0, nullptr, S, true},
    {"mmWindowCascade", "mmWindow", 0, nullptr, S},
    {"mmWindowTileVert", "mmWindow", 0, nullptr, S},
    {"mmWindowTileHorz", "mmWindow", 0, nullptr, S},
    {"mmWindowMinimizeAll", "mmWindow", 0, nullptr, S},
    {"mmWindowSep", "mmWindow", 100, nullptr, S},

    {"mmHelp", "", 0, nullptr, S, true},
    {"mmHelpContents", "mmHelp", 0, nullptr, S, false, K::HelpContents},
    {"mmHelpIndex", "mmHelp", 0, nullptr, H},
    {"", "mmHelp", 100, nullptr, S},
    {"mmHelpAbout", "mmHelp", 0, nullptr, S},
};

// A toolbar row holds its name, a second name and the shown flag; tbToolBarInstal and tbToolBar_AN
// share the second name "Instalation".
const ToolBarEntry kToolBars[] = {
    {"tbToolBarBasic", "Standard", S},
    {"tbToolBarInstal", "Instalation", S},
    {"tbToolBarGen", "General", H},
    {"tbToolBar_AN", "Instalation", H},
    {"tbToolBarRep", "Report", S},
};

// A button row holds its toolbar, its name, a number, a hint text key, an icon name and the shown
// flag. Rows numbered 100 carry no hint or icon. The icon name is a path below ":/icons/" without
// ".svg", the form icon() in Icons.cpp completes, so "items/object" becomes
// ":/icons/items/object.svg". Every button of the hidden bars tbToolBarGen and tbToolBar_AN is
// itself marked S.
const ToolButtonEntry kButtons[] = {
    {"tbToolBarBasic", "tbnNew", 200, "NewStructHint_30", "actions/new", S},
    {"tbToolBarBasic", "tbnOpen", 201, "OpenFileHint_30", "actions/open", S},
    {"tbToolBarBasic", "tbnSave", 202, "SaveFileHint_30", "actions/save", S},
    {"tbToolBarBasic", "", 100, nullptr, nullptr, S},
    {"tbToolBarBasic", "tbnSend", 203, "SendStructHint_30", "actions/send", S},
    {"tbToolBarBasic", "tbnDownLoad", 204, "DownLoadHint_30", "actions/download", S},
    {"tbToolBarBasic", "", 100, nullptr, nullptr, S},
    {"tbToolBarBasic", "tbnTableGr", 205, "ShowTableHint_30", "actions/show_table", H},
    {"tbToolBarBasic", "tbnGraph", 206, "DrawGraphHint_30", "actions/draw_graph", H},
    {"tbToolBarBasic", "tbnPVAnalyse", 207, "PVAnalyse_15", "actions/pv_analyse", H},
    {"tbToolBarBasic", "tbnMoveUpDn", 209, "MovelTemHint_30", "actions/move_updown", S},
    {"tbToolBarBasic", "tbnExit", 210, "ExitHint_30", "actions/exit", S},

    {"tbToolBarInstal", "tbnObjectInst", 1, "AddObjectHint_30", "items/object", S},
    {"tbToolBarInstal", "tbnBlock", 2, "AddBlockHint_30", "items/block", S},
    {"tbToolBarInstal", "tbnLightnRod", 3, "AddLightRodHint_30", "items/lightning_rod", S},
    {"tbToolBarInstal", "tbnMPE", 4, "AddMPEHint_30", "items/mpe", S},
    {"tbToolBarInstal", "tbnFuse", 5, "AddFuseHint_30", "items/fuse", S},
    {"tbToolBarInstal", "tbnRCD", 6, "AddRCDHint_30", "items/rcd", S},
    {"tbToolBarInstal", "tbnConnection", 14, "AddConnHint_30", "items/connection", S},
    {"tbToolBarInstal", "tbnElectrode", 7, "AddElectrHint_30", "items/electrode", S},
    {"tbToolBarInstal", "tbnConnectionEl", 8, "AddConnElHint_30", "items/connection_el", S},
    {"tbToolBarInstal", "tbnConnectionMPE", 9, "AddConnMPEHint_30", "items/connection_mpe", S},
    {"tbToolBarInstal", "tbnEarthing", 10, "AddEartHint_30", "items/earthing", S},
    {"tbToolBarInstal", "tbnSepPV", 100, nullptr, nullptr, H},
    {"tbToolBarInstal", "tbnInverter", 15, "AddInverterHint_30", "items/inverter", H},
    {"tbToolBarInstal", "tbnPanel", 16, "AddPanelHint_30", "items/panel", H},
    {"tbToolBarInstal", "tbnString", 17, "AddStringHint_30", "items/string", H},
    {"tbToolBarInstal", "", 100, nullptr, nullptr, S},
    {"tbToolBarInstal", "tbnDeleteInst", 0, "DelItemHint_30", "actions/delete", S},

    {"tbToolBarGen", "tbnObjectGen", 1, "AddObjectHint_30", "items/object", S},
    {"tbToolBarGen", "tbnFloor", 11, "AddFloorHint_30", "items/floor", S},
    {"tbToolBarGen", "tbnRoom", 12, "AddRoomHint_30", "items/room", S},
    {"tbToolBarGen", "tbnTable", 13, "AddTableHint_30", "items/table", S},
    {"tbToolBarGen", "", 100, nullptr, nullptr, S},
    {"tbToolBarGen", "tbnDeleteGen", 0, "DelItemHint_30", "actions/delete", S},

    {"tbToolBar_AN", "tbnObject_AN", 30, "AddObject_ANHint_30", "items/object", S},
    {"tbToolBar_AN", "tbnDistBoard_AN", 31, "AddDistBoard_ANHint_30", "items/distribution_board", S},
    {"tbToolBar_AN", "tbnSubDistBoard_AN", 32, "AddSubDistBoard_ANHint_30", "items/sub_distribution_board", S},
    {"tbToolBar_AN", "tbnCirciut_AN", 33, "AddCirc_ANHint_30", "items/fuse", S},
    {"tbToolBar_AN", "tbnConnection_AN", 14, "AddConnHint_30", "items/connection", S},
    {"tbToolBar_AN", "tbnCont_C_AN", 34, "AddCont_C_ANHint_30", "items/cont_c", S},
    {"tbToolBar_AN", "tbnCont_M_AN", 35, "AddCont_M_ANHint_30", "items/cont_m", S},
    {"tbToolBar_AN", "tbnCont_W_AN", 36, "AddCont_W_ANHint_30", "items/cont_w", S},
    {"tbToolBar_AN", "tbnCont_O_AN", 37, "AddCont_O_ANHint_30", "items/cont_o", S},
    {"tbToolBar_AN", "tbnCont_L_AN", 38, "AddCont_L_ANHint_30", "items/cont_l", S},
    {"tbToolBar_AN", "tbnCont_G_AN", 39, "AddCont_G_ANHint_30", "items/cont_g", S},
    {"tbToolBar_AN", "tbnCont_S_AN", 40, "AddCont_S_ANHint_30", "items/cont_s", S},
    {"tbToolBar_AN", "tbnCont_I_AN", 41, "AddCont_I_ANHint_30", "items/cont_i", S},
    {"tbToolBar_AN", "tbnCont_E_AN", 42, "AddCont_E_ANHint_30", "items/cont_e", S},
    {"tbToolBar_AN", "tbnInverter_AN", 15, "AddInverterHint_30", "items/inverter", S},
    {"tbToolBar_AN", "tbnPanel_AN", 16, "AddPanelHint_30", "items/panel", S},
    {"tbToolBar_AN", "tbnString_AN", 17, "AddStringHint_30", "items/string", S},
    {"tbToolBar_AN", "", 100, nullptr, nullptr, S},
    {"tbToolBar_AN", "tbnDelete_AN", 0, "DelItem_ANHint_30", "actions/delete", S},

    {"tbToolBarRep", "tbnViewLightRep", 220, "RepPrintPrevHint_B_30", "actions/view_light_report", S},
    {"tbToolBarRep", "tbnViewStructure", 221, "StrPrintPrevHint_30", "actions/view_structure", S},
    {"tbToolBarRep", "tbnCreateRep", 222, "CreateReportHint_B_30", "actions/create_report", S},
    {"tbToolBarRep", "tbnPreviewRep", 223, "PreviewReportHint_B_30", "actions/preview_report", S},
};
} // namespace

// The tables have static storage, so the spans stay valid for the whole run; their sizes come from
// the array types.
std::span<const MenuEntry> mainMenuEntries() { return kMenu; }
// The toolbars come in the same order as the groups of kButtons, and each toolbar's buttons form
// one contiguous run there.
std::span<const ToolBarEntry> toolBars() { return kToolBars; }
std::span<const ToolButtonEntry> toolButtons() { return kButtons; }

// Only the row's own flag counts, not its parent's: "tbnFloor" sits on the hidden bar tbToolBarGen
// but is marked S, so this returns true, and so does "mmStandard" under the hidden
// mmConfigToolbars.
bool entryShownInEdition(const QString &name)
{
    // Menu rows are searched first, then toolbars, then buttons; the first row with an equal name
    // decides, and a later row with the same name is never reached.
    for (const MenuEntry &e : kMenu)
        if (name == QLatin1String(e.name))
            return e.shown;
    for (const ToolBarEntry &t : kToolBars)
        if (name == QLatin1String(t.name))
            return t.shown;
    // Every non-empty button name begins with "tbn", unlike any menu or toolbar name.
    for (const ToolButtonEntry &b : kButtons)
        if (name == QLatin1String(b.name))
            return b.shown;
    // A name found in none of the tables, a misspelled one included, reads as hidden.
    return false;
}

} // namespace dv
