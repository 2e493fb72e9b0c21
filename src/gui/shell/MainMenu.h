#pragma once
// The main window's menus and toolbars as data: every entry with its object name, place, tag,
// text key and whether this edition shows it. Hidden entries exist (other code may reach them)
// but the user never sees them.
#include <QKeySequence>
#include <QString>
#include <span>

namespace dv {

struct MenuEntry
{
    const char *name;   // object name; empty for a separator
    const char *parent; // object name of the menu it belongs to ("" = the menu bar)
    int tag;            // item type for add entries, 100 for separators, else 0
    const char *key;    // text key; nullptr: name + "_15"
    bool shown;         // visible in this edition
    bool submenu = false;
    QKeySequence::StandardKey shortcut = QKeySequence::UnknownKey;
};

struct ToolButtonEntry
{
    const char *toolbar;
    const char *name;   // empty for a separator
    int tag;            // item type, 0 for delete, 100 separator, 200..210 standard, 220..223 report
    const char *hintKey;
    const char *icon;   // icon resource name
    bool shown;
};

struct ToolBarEntry
{
    const char *name;
    const char *title; // fixed title as the user sees it in the toolbar menu
    bool shown;
};

std::span<const MenuEntry> mainMenuEntries();
std::span<const ToolBarEntry> toolBars();
std::span<const ToolButtonEntry> toolButtons();
// Whether this edition shows the menu entry, toolbar or button of that name at start-up.
bool entryShownInEdition(const QString &name);

} // namespace dv
