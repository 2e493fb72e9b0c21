// Base units of every value, by unit class (the function code, or the code minus 100 for the
// binary codes 101-115, 125 and 127). "ohm" is the ohm symbol "#S258", "none" an empty unit, a
// word beginning "Unit_" a language text.
#include "ResultDecoder.h"

#include <QHash>
#include <QRegularExpression>

namespace dv {
namespace {

// Each row gives the unit classes that share one unit text, and that text lists
// semicolon-separated items of the form "Vn:unit" or "Vn-m:unit", where n and m are value numbers.
struct UnitRow { std::initializer_list<int> classes; const char *units; };
const UnitRow kUnitRows[] = {
    {{1, 51}, "V1-6:V; V7:Hz"},
    {{2, 18, 55, 116}, "V1-10:ohm; V11-19:V; V20:ohm; V21:s; V22-23:none; V24:ohm"},
    {{3, 56}, "V2-7:ohm; V8:Unit_A; V9:Unit_V; V10-13:ohm"},
    {{4, 52}, "V1:ohm; V2:A; V3-4:ohm; V6-7:none; V8:A; V9:ohm; V10-16:A; V17-18:none; V19:ohm; V20-22:A"},
    {{5, 53}, "V1:ohm; V2:A; V3:ohm; V4:A; V5:ohm; V6:A; V7-8:ohm; V10-11:none; V12:A; V13:ohm; V14-16:A;"
              "V17:V; V18:mA; V19:ohm; V20:V"},
    {{6, 54}, "V1:A; V2:V; V3:s; V4-6:V; V7-16:s; V17-20:A; V21-23:ohm; V24:A; V27:V; V28:ohm"},
    {{8, 57, 73}, "V1-5:ohm; V6-7:none"},
    {{9, 58}, "V1-4:A"},
    {{13}, "V1-2:lux"},
    {{14, 69}, "V1-2:ohm; V3-5:A; V6:ohm"},
    {{15, 68}, "V1-3:A"},
    {{17}, "V1-4:ohm; V5:mA; V7:mm2; V8:A; V9:ohm"},
    {{19, 26}, "V1:ohm; V2:V"},
    {{20}, "V1-7:ohm"},
    {{21}, "V1-4:ohm; V7-8:mm2; V9:A; V10:ohm; V11:s; V12:ohm"},
    {{25, 61, 63}, "V1-7:ohm; V9-12:ohm"},
    {{27, 62}, "V1-6:ohm; V7:mA"},
    {{28, 41}, "V1-4:V; V5:A"},
    {{29}, "V1:ohm"},
    {{33}, "V1-2:V"},
    {{35}, "V1:ohm; V2:A; V3-5:ohm"},
    {{40}, "V1-2:ohm"},
    {{42}, "V1:V; V2:ohm; V3:A; V5:V"},
    {{64}, "V1-5:ohm"},
    {{65}, "V1:W; V2:VA; V3:Var; V4-5:none; V6:A; V7-8:Wh"},
    {{66}, "V3:W; V6:W; V7:W; V9:W; V22:W; V25:W; V30-31:W; V39-42:W; V54:W; V43-46:Var; V47-50:VA;"
           "V26-27:V; V33-35:V; V28-29:A; V36-38:A; V11:W/m2; V67:W/m2; V12-15:°C; V60:°C; V63:%/°C;"
           "V64:ohm; V72-73:%; V8:none; V10:none; V32:none; V51:none; V59:none; V71:none"},
    {{67}, "V1-5:Unit_V; V42:Unit_V; V46:Unit_V; V50:Unit_V; V52:Unit_V; V54:Unit_V;"
           "V6-8:Unit_A; V44:Unit_A; V48:Unit_A; V56:Unit_A; V9-19:°; V20:Unit_Hz;"
           "V21:Unit_W; V28:Unit_W; V35:Unit_W; V22:Unit_VAR; V29:Unit_VAR; V36:Unit_VAR;"
           "V24:Unit_VA; V31:Unit_VA; V38:Unit_VA; V41:%; V43:%; V45:%; V47:%; V49:%; V51:%; V53:%; V55:%;"
           "V25:none; V27:none; V32:none; V34:none; V39:none"},
    {{71, 72}, "V1-2:V; V7:V; V3-5:A; V6:ohm"},
    {{80}, "V1-3:ohm; V4:V; V5-6:A; V7:ohm; V8:s; V9-10:°C"},
    {{81}, "V1:V; V2:Hz"},
    {{201}, "V1:none; V2:Hz"},
    {{202}, "V1:ohm; V4:F; V5-6:ohm; V7:V; V8-9:none; V10:ohm"},
    {{204}, "V1:ohm; V4:F; V5-7:ohm; V8-10:none; V11:V; V12:none; V13-15:s"},
    {{206}, "V1:ohm; V4:F; V5-9:ohm; V10-15:V; V16:none; V17-21:V"},
    {{207}, "V3-4:V; V5:A; V6-9:none"},
};

// One parsed item: the value numbers from..to (both inclusive) and the unit word exactly as
// written in the row.
struct UnitEntry { int from, to; QString unit; };

const QHash<int, QList<UnitEntry>> &unitTable()
{
    // The table is parsed only once, on the first call, through static local initialisation; every
    // later call returns that same hash.
    static const QHash<int, QList<UnitEntry>> table = [] {
        QHash<int, QList<UnitEntry>> t;
        // The groups are the first number, an optional last number and the rest as the unit. For
        // example, "V3-5:A" gives 3, 5 and "A", and "V7:Hz" gives 7, with an empty second group,
        // and "Hz".
        static const QRegularExpression item(QStringLiteral("^V(\\d+)(?:-(\\d+))?:(.*)$"));
        for (const UnitRow &row : kUnitRows) {
            QList<UnitEntry> entries;
            // Empty parts are skipped, so a trailing ";" (as in class 5's first half) adds
            // nothing. trimmed() removes the space after each semicolon before matching.
            for (const QString &part : QString::fromUtf8(row.units).split(u';', Qt::SkipEmptyParts)) {
                const auto m = item.match(part.trimmed());
                // An item that does not match the pattern is dropped without a trace.
                if (!m.hasMatch())
                    continue;
                const int from = m.captured(1).toInt();
                // A single number becomes a range of one, so "V7" covers 7..7.
                const int to = m.captured(2).isEmpty() ? from : m.captured(2).toInt();
                entries.append({from, to, m.captured(3)});
            }
            // Every class in the row gets its own copy of the same entries. A class listed in two
            // rows would keep the later row's entries, because insert replaces.
            for (int c : row.classes)
                t.insert(c, entries);
        }
        return t;
    }();
    return table;
}

} // namespace

// Codes 101-115, 125 and 127 share the unit class of the code 100 below them, so 105 gives 5.
// Every other code is its own class, so 116 stays 116, which has its own place in the class-2 row.
int unitClassForCode(int code)
{
    if ((code >= 101 && code <= 115) || code == 125 || code == 127)
        return code - 100;
    return code;
}

// An unknown class leaves the record untouched. Otherwise entries apply in row order, so a later
// entry overwrites an earlier one for a shared number, and numbers no entry covers keep whatever
// unit they had.
void FillUnits(TFunct &record, int unitClass, const ResultTexts &texts)
{
    const auto it = unitTable().constFind(unitClass);
    if (it == unitTable().cend())
        return;
    for (const UnitEntry &e : *it) {
        QString unit;
        // "ohm" becomes "#S258", "none" becomes empty, and a "Unit_" word is looked up in texts by
        // its Latin-1 bytes. Any other word, such as "mm2" or "°C", is used as written.
        if (e.unit == QLatin1String("ohm"))
            unit = QStringLiteral("#S258");
        else if (e.unit == QLatin1String("none"))
            unit.clear();
        else if (e.unit.startsWith(QLatin1String("Unit_")))
            unit = texts.text(e.unit.toLatin1());
        else
            unit = e.unit;
        // An entry "V3-5" sets values 3, 4 and 5. Numbers for which valuePtr gives nothing are
        // skipped.
        for (int n = e.from; n <= e.to; ++n)
            if (TResultValue *v = record.valuePtr(n))
                v->unit = unit;
    }
}

} // namespace dv
