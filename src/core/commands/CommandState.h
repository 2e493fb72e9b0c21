#pragma once
// Which menu entries and toolbar buttons are enabled, decided from a snapshot of what the
// program is doing. The main window fills the snapshot from its windows, the link and the
// checked model, and applies the answer to its actions; the rules themselves need no window.
#include "core/structure/ItemHierarchy.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace dv {

struct CommandSnapshot
{
    // Documents: at least one document window counted open, and whether one of them is the
    // active document. Facts of the active document below are false when there is none.
    bool documentOpen = false;
    bool activeDocument = false;
    // The results table of the active document window. It follows the window itself, also one
    // that is closing and no longer counted open.
    bool resultsTableVisible = false;
    bool resultsTableFocused = false;
    bool canUndo = false;
    bool canRedo = false;
    bool hasObjectItems = false; // an Object item, which the PRO report needs
    // The selected item of the active document.
    bool hasSelection = false;
    bool selectedHasCurveData = false;
    bool selectedHasTableData = false;
    bool selectedIsPvAnalysable = false;
    int selectedLevel = 0; // 0: the root or nothing
    // The instrument link.
    bool portOpen = false;
    bool transferRunning = false; // no other instrument command may start meanwhile
    // What the checked instrument model allows.
    bool modelSendsFromButton = false;
    bool modelSendsFromMenu = false;
    bool modelHasPvModuleList = false;
};

struct CommandStates
{
    // Every command the rules decide, by its object name; commands not in here are left alone.
    QHash<QString, bool> enabled;
    // The Move button loses its check mark once no document is open.
    bool releaseMoveUpDown = false;

    bool isEnabled(const QString &name) const { return enabled.value(name, false); }
    bool decides(const QString &name) const { return enabled.contains(name); }
    QStringList enabledNames() const; // sorted
};

CommandStates commandStates(const CommandSnapshot &s);

// The add commands, the delete buttons and "add all main protective conductors" for the
// selected item (controls from UpdateAddItemControls; default ones when nothing is selected).
struct AddItemCommandStates
{
    QList<int> enabledAddTypes; // the item types whose add command is enabled
    QHash<QString, bool> enabled;
    bool isAddEnabled(int type) const { return enabledAddTypes.contains(type); }
};

AddItemCommandStates addItemCommandStates(const AddItemControls &controls);

} // namespace dv
