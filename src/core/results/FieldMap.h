#pragma once
// How each field of a raw result line is stored, one row per function code, written in a small
// notation that follows the code tables line by line (FieldMapTables.cpp):
//
//   "3: b2/sub; 4: b0/st; 5: V19; 6: V20(Lim)!; 7: s=0,24? V1(Rln) | s=25? V2(Roc_pls) | flag"
//
//   N: …            what field N does; "N-M: V1-10" stores a run of fields into a run of values
//   a | b | c       alternatives, the first whose conditions hold is taken; none: the field is ignored
//   cond&cond? act  conditions: s=0,3-5 (a state byte by its letter or as b2=…), code=4, var / !var
//                   (firmware variant is / is not "QUENTAR", "Aus", "NEWZELAND"), P>1, P<3, P>=3
//                   (protocol version), V5=200, T1=0, T9!= (text not empty), lim=1 (limit kind)
//   Vn  Vn(Name)  Vn!   the value text of value n; with the quantity name whose unit takes a received
//                   prefix; "!" = dash rule (a value starting with "-" is stored as "-")
//   Tn              text n
//   bN/st bN/sub bN/sys  state byte N by the function's status table, sub-function table, or the
//                   system type table; bN{…} by the table written in braces (CodeMap)
//   lim{…} ph{…} A{…} B{…}  limit kind, phase code, code byte A or B by the table in braces
//   Vn{…} Tn{…}     a value or text set from a table of wire texts
//   x  flag         ignored; sets the new-function flag
//   b1:=1           a state byte set before the fields are read
//   @cond&cond      the conditions are added to every rule that follows (until the next "@")
// A wire text that a table does not know sets the new-function flag; so does a field beyond the
// last field a row lists.
#include "CodeMap.h"
#include "ResultsData.h"

#include <QList>
#include <QString>

namespace dv {

struct FieldCond
{
    enum Kind { StateByte, Code, Limit, Variant, NotVariant, ProtGreater, ProtLess, ProtAtLeast, ValueIs, TextIs, TextNotEmpty };
    Kind kind = StateByte;
    int index = 0;                 // state byte, value or text number, or protocol bound
    QList<QPair<int, int>> set;    // accepted numbers (runs)
    QString word;
};

struct FieldAction
{
    enum Kind { Value, Text, StateByte, Limit, Phase, CodeA, CodeB, Ignore, Flag };
    enum Table { NoTable, Inline, Status, SubFunction, SystemType };
    Kind kind = Ignore;
    int target = 0;        // value, text or state byte number; first of a run
    bool run = false;      // "N-M: Va-b": the value number follows the field number
    QString name;          // quantity name for the unit prefix
    bool dash = false;
    Table table = NoTable;
    CodeMap map;
};

struct FieldAlt
{
    QList<FieldCond> conds;
    FieldAction act;
};

struct FieldRule
{
    int from = 0, to = 0;
    QList<FieldAlt> alts;
};

struct FieldMap
{
    QList<int> codes;
    QList<QPair<int, int>> presets; // state byte, value
    QList<FieldRule> rules;
    int lastField = 0;
    QString error; // empty when the row parsed
};

// The parsed row of a function code; nullptr for a code without a field map.
const FieldMap *fieldMapFor(int code);
// Every parsed row (for the consistency test).
const QList<FieldMap> &allFieldMaps();

// Tables of state bytes by function code; an empty map when the function has none.
const CodeMap &statusTableFor(int code);
const CodeMap &subFunctionTableFor(int code);
const CodeMap &systemTypeTable();

// Parses one row; used by the table and by tests.
FieldMap parseFieldMap(const QList<int> &codes, const char *aliases, const char *rules);

} // namespace dv
