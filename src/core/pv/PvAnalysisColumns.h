#pragma once
// The columns of the PV analysis table as data: 36 groups in table order, each column with its
// header template and the decoded value it takes.
#include "core/results/ResultsData.h"

#include <span>

namespace dv {

// A column's header after its group text: "{key}" stands for the language text of key, e.g.
// "  R [{Unit_MOhm}]" or "  {text559} [{Unit_Ohm}]".
// Its source, in a small notation read once: "V7" value 7, "T25" text 25, then conditions and
// flags separated by blanks: "b2=14-23" (state byte 2 in the set; "b0", "b1" likewise, "!=" for
// not in the set), "conv" (written through ToBaseUnitNumber), "strip" (without its last
// character); or the list columns "harmU", "harmI", "scopeU", "scopeI", "curve U" … "curve Pstc".
struct PvColumnDef
{
    const char *header;
    const char *source;
};

struct PvGroupDef
{
    const char *name;      // language key of the group text, or the literal itself
    bool literal;          // name is written as it stands
    SubRecord record;      // where the values come from
    const char *condition; // condition every column of the group adds ("" none)
    bool containsRule;     // a value containing the placeholder anywhere counts as missing
    bool forcedCurrentVoltage; // forced present in the current-voltage analysis
    bool forcedPanel;          // forced present in the panel analysis
    bool harmonics;            // after its columns come the Uh and Ih columns
    std::span<const PvColumnDef> columns;
};

std::span<const PvGroupDef> pvAnalysisGroups();

} // namespace dv
