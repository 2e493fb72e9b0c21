/*
 * Turns raw instrument records into semicolon-separated field lines plus a title key. After a
 * fixed header, a record is a chain of groups: a letter, then a quantity byte and a unit byte
 * unless the letter is listed as codeless, then NUL-terminated value text; readGroup walks this
 * chain for both converters. High-voltage records take their function from byte 4 and place R and
 * P groups through per-function CodeMap tables. Installation records take their function from byte
 * 6 through identifier ranges, and place groups through a hash built once from kQuantities.
 * High-voltage conversion reports bad groups through ConverterMessages and skips them, while
 * installation conversion discards the whole record on any group it cannot place.
 */
#include "RecordConverters.h"

#include "CodeMap.h"
#include "core/text/CodePage.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace dv {
namespace {

// One group of a record: letter, quantity code, unit code and value text.
struct Group
{
    // Letter 0 means nothing has been read yet; quantity and unit stay -1 for codeless letters.
    char letter = 0;
    int quantity = -1;
    int unit = -1;
    QByteArray value;
};

// Reads the next group at *pos. withoutCodes: the letters that carry no quantity and unit byte.
// Returns false at the end of the record or when the group is cut short.
bool readGroup(const QByteArray &rec, qsizetype *pos, const char *withoutCodes, Group *g, bool *truncated)
{
    *truncated = false;
    // Reaching the end exactly at a group boundary is the normal stop, so truncated stays false.
    if (*pos >= rec.size())
        return false;
    g->letter = rec[*pos];
    ++*pos;
    g->quantity = g->unit = -1;
    // The explicit zero test is needed because std::strchr finds the terminator when searching for
    // '\0', which would otherwise make a NUL letter count as codeless. With "" as the list, every
    // nonzero letter reads codes.
    if (g->letter == 0 || !std::strchr(withoutCodes, g->letter)) {
        if (*pos + 2 > rec.size()) {
            *truncated = true;
            return false;
        }
        // The cast to unsigned char keeps bytes 128-255 as 128-255 instead of negative numbers.
        g->quantity = static_cast<unsigned char>(rec[*pos]);
        g->unit = static_cast<unsigned char>(rec[*pos + 1]);
        *pos += 2;
    }
    // The value runs to the next NUL; without one the group is incomplete and is not returned.
    const qsizetype end = rec.indexOf('\0', *pos);
    if (end < 0) {
        *truncated = true;
        return false;
    }
    g->value = rec.mid(*pos, end - *pos).trimmed();
    *pos = end + 1;
    return true;
}

// Field numbers are 1-based and the list grows with empty strings as needed. Example: size 4 and
// number 7 append three empties and set index 6. Callers pass numbers of at least 1.
void setField(QStringList &fields, int number, const QString &text)
{
    while (fields.size() < number)
        fields.append(QString());
    fields[number - 1] = text;
}

// Every field, including the last, is followed by ';', so {"F","201"} gives "F;201;".
QString joinFields(const QStringList &fields)
{
    QString line;
    for (const QString &f : fields)
        line += f + u';';
    return line;
}

// Value bytes are decoded as code page 1252.
QString text1252(const QByteArray &b) { return decodeCodePage(b, CodePage::Cp1252); }

// ---- high-voltage testers ------------------------------------------------------------------

struct HvFunction
{
    int code;
    // Number of fields preallocated so that empty trailing fields still appear in the line; for
    // each function the date and time fields are its last two.
    int fields;
    int dateField, timeField;
    // CodeMap text, as in "0-6:4-10", mapping quantity codes to field numbers.
    const char *results;    // letter "R": quantity code → field
    const char *parameters; // letter "P"
};
const HvFunction kHvFunctions[] = {
    {201, 8, 8, 7, "0:4,48:5,49:6", ""},
    {202, 14, 14, 13, "0-6:4-10", "64:11,66:12"},
    {204, 21, 21, 20, "0-4:4-8,7:9,8:10,9:11,13:12,14:13,12:14", "64:15,66:16,67:17,68:18,69:19"},
    {206, 27, 27, 26, "0-4:4-8,17-26:9-18", "64:19,66:20,70-74:21-25"},
    {207, 14, 14, 13, "0:4,32:5,33:6", "80:7,81:8,82:12,83:9,84:10,85:11"},
};

// Identifiers 2/3 and 4/5 share a function; 0 for an unknown identifier matches no kHvFunctions
// entry, so the conversion fails.
int hvCodeForIdentifier(int id)
{
    switch (id) {
    case 1: return 201;
    case 2: case 3: return 202;
    case 4: case 5: return 204;
    case 6: return 206;
    case 7: return 207;
    default: return 0;
    }
}

// The default also serves 207, the last code that reaches here.
const char *hvTitle(int code)
{
    switch (code) {
    case 201: return "Funct_VOLTAGE";
    case 202: return "Funct_INSUL-RES";
    case 204: return "Funct_DIAGN-TEST";
    case 206: return "Funct_STEP-VOLT";
    default: return "Funct_WITH-VOLT";
    }
}

// Unit text of a unit code, cut to the prefix that the decoder puts before the base unit.
bool hvUnit(int code, int unitCode, QString *out)
{
    // Unit codes not listed here, such as 15, make the caller report a unit failure.
    static const QHash<int, const char *> units = {
        {0, ""}, {1, "V"}, {2, "kOhm"}, {3, "MOhm"}, {4, "GOhm"}, {5, "TOhm"}, {6, "mA"}, {7, "uA"},
        {8, "uF"}, {9, "nF"}, {10, "pF"}, {11, "min"}, {12, "Ohm"}, {13, "kV"}, {14, "nA"}, {16, "Hz"}, {17, "s"}};
    const auto it = units.constFind(unitCode);
    if (it == units.cend())
        return false;
    *out = QString::fromLatin1(*it);
    // nullptr keeps the full unit text, while "" drops the unit entirely. Example: code 202, unit
    // 3 gives "MOhm" cut to "M"; code 201, unit 1 stays "V".
    const char *prefix = nullptr;
    if (code == 201) {
        if (unitCode == 0 || unitCode == 16) prefix = "";
    } else if (code == 207) {
        if (unitCode == 0 || unitCode == 1 || unitCode == 9 || unitCode == 17) prefix = "";
        else if (unitCode == 6) prefix = "m";
        else if (unitCode == 13) prefix = "k";
    } else {
        // Shared by 202, 204 and 206; unit 17 ("s") becomes empty only for 202 and 204, and stays
        // "s" for 206.
        static const QHash<int, const char *> cut = {{0, ""}, {1, ""}, {2, "k"}, {13, "k"}, {3, "M"}, {4, "G"},
                                                     {5, "T"}, {6, "m"}, {7, "u"}, {8, "u"}, {9, "n"}, {14, "n"}};
        if (cut.contains(unitCode)) prefix = cut.value(unitCode);
        else if (unitCode == 17 && (code == 202 || code == 204)) prefix = "";
    }
    if (prefix)
        *out = QString::fromLatin1(prefix);
    return true;
}

// ---- installation testers ------------------------------------------------------------------

struct InstallFunction
{
    // Inclusive identifier range that maps to one function code.
    int identifierFrom, identifierTo;
    int code;
    const char *title;
    int subFrom; // sub-function of the first identifier, following ones count up; -1: none
};
// Ranges give each identifier its own sub-function: identifier 17 in {16, 18, 102, ..., 12} gets
// sub 13.
const InstallFunction kInstallFunctions[] = {
    {6, 6, 106, "Funct_RCD-Uc", 3},     {7, 7, 106, "Funct_RCD-t", 0},
    {8, 8, 106, "Funct_RCD-I", 1},      {9, 9, 106, "Funct_RCD-Auto", 2},
    {11, 11, 108, "Funct_EARTH", 0},    {12, 12, 108, "Funct_EARTH", 2},
    {16, 18, 102, "Funct_R-ISO", 12},   {21, 21, 109, "Funct_CURRENT", 0},
    {28, 28, 105, "Funct_Z-LOOP", 0},   {30, 30, 104, "Funct_Z-LINE", 0},
    {33, 33, 101, "Funct_PHASEROT", -1}, {34, 34, 103, "Funct_CONT", 0},
    {36, 37, 125, "Funct_CONT", 5},     {38, 39, 127, "Funct_CONT", 4},
    {56, 56, 105, "Funct_ZsRCD", 3},    {57, 57, 113, "Funct_ILLUM", -1},
    {61, 61, 104, "Funct_R-LINE", 0},   {62, 62, 105, "Funct_R-LOOP", 0},
    {63, 63, 101, "Funct_VOLT", -1},    {64, 64, 115, "Funct_ISFL", -1},
    {65, 65, 114, "Funct_IMD-CHECK", -1}, {66, 66, 116, "Funct_R_DIAGN", -1},
    {100, 109, 102, "Funct_R-ISO", 20}, {120, 125, 104, "Funct_Z-LINE", 10},
    {130, 132, 105, "Funct_Z-LOOP", 10}, {135, 137, 105, "Funct_ZsRCD", 13},
};

// The RCD tests of the three phases: identifiers 140-151 in groups of four.
bool rcdPhaseIdentifier(int id, InstallFunction *out)
{
    if (id < 140 || id > 151)
        return false;
    static const char *const titles[] = {"Funct_RCD-Uc", "Funct_RCD-t", "Funct_RCD-I", "Funct_RCD-Auto"};
    // Each phase takes a group of four identifiers, one per test kind. Example: 147 gives kind 7 %
    // 4 = 3 (RCD-Auto) and phase 7 / 4 = 1, so sub = 10 + 9 + 1 = 20; subs run from 10 to 21.
    const int kind = (id - 140) % 4, phase = (id - 140) / 4;
    *out = {id, id, 106, titles[kind], 10 + kind * 3 + phase};
    return true;
}

// Quantity tables: "letter entries | …" with entries "code:field", "a-b:field" and "G:field"
// (G = the quantity codes 1, 4, 22, 26, 28, 50, 53, 57).
struct InstallQuantities { int code; const char *table; };
const InstallQuantities kQuantities[] = {
    {101, "P 0:5 | R 0:4,16:7,17:8,244:8,247:8,18:9,245:9,248:9,19:10,246:10,249:10,243:11"},
    {102, "M G:6 | P 0:13,90:5 | R 0:4,G:7,100-102:7,5:8"},
    {103, "M G:5 | P 0:12 | R 0:4,G:6,2:7,3:8"},
    {104, "M 8:8,9:8,22:8,74:8 | P 0:18,240:5,241:6,242:7 | R 0:4,G:9,20:9,24:9,21:10,25:10,29:10"},
    {105, "M 8:9,9:9,22:9,74:9 | P 0:5,240:6,241:7,242:8 | R 0:4,G:12,215:12,20:10,24:10,214:10,21:11,25:11,29:11,216:11,217:13"},
    {106, "M 22:11 | P 0:5,87:6,88:8,89:7,91:7 | R 0:4,30:9,36:9,40:9,220:9,32:10,33:10,38:10,41:10,218:10,"
          "35:11,39:11,42:11,221:11,43:12,219:12,44:13,45:14,46:15"},
    {108, "M G:5 | P 0:10 | R 0:4,G:6,51:7,55:7,59:7,52:8,56:8,60:8"},
    {109, "M 74:5 | P 0:7 | R 0:4,8:6,9:6"},
    {113, "M 95:5 | P 0:7 | R 0:4,95:6"},
    {114, "M 74:6 | P 0:11 | R 0:4,224:7,225:8,218:9,219:10"},
    {115, "M 74:5 | P 0:9 | R 0:4,222:6,223:7"},
    {116, "P 0:11,90:10 | R 0:4,250:5,251:6,252:7,253:8,254:9"},
    {125, "M G:11 | P 0:10 | R 0:4,G:5,96:6,97:7,2:8,3:9"},
    {127, "M G:6 | P 0:10 | R 0:4,98:7,99:7,2:8,3:9"},
};

// (code, letter, quantity) → field number.
const QHash<quint32, int> &installQuantityMap()
{
    // Built once on the first call, as a function-local static initialised by a lambda.
    static const QHash<quint32, int> map = [] {
        QHash<quint32, int> m;
        static const int general[] = {1, 4, 22, 26, 28, 50, 53, 57};
        for (const InstallQuantities &q : kQuantities) {
            for (const QString &part : QString::fromLatin1(q.table).split(u'|')) {
                const QString p = part.trimmed();
                // The letter is the first character of each trimmed part; the rest is a
                // comma-separated entry list.
                const char letter = p[0].toLatin1();
                for (const QString &entry : p.mid(1).trimmed().split(u',')) {
                    const QStringList kv = entry.split(u':');
                    const int field = kv[1].toInt();
                    QList<int> codes;
                    if (kv[0] == QLatin1String("G")) {
                        codes = QList<int>(std::begin(general), std::end(general));
                    } else if (kv[0].contains(u'-')) {
                        // Ranges are inclusive: "100-102:7" maps 100, 101 and 102 to field 7.
                        for (int c = kv[0].section(u'-', 0, 0).toInt(); c <= kv[0].section(u'-', 1, 1).toInt(); ++c)
                            codes.append(c);
                    } else {
                        codes.append(kv[0].toInt());
                    }
                    for (int c : codes) {
                        // Function code in the upper 16 bits, letter in bits 8-15 and quantity in
                        // the low byte. Example: 102, 'R', 5 gives 0x00665205.
                        // ConvertInstallRecord builds the same key.
                        const quint32 key = (quint32(q.code) << 16) | (quint32(quint8(letter)) << 8) | quint32(c & 0xFF);
                        if (!m.contains(key)) // the first listed wins, as in the table's order
                            m.insert(key, field);
                    }
                }
            }
        }
        return m;
    }();
    return map;
}

// Fills full with the unit text and cut with its prefix form; returns false for an unknown unit
// code.
bool installUnit(int code, int unitCode, QString *full, QString *cut)
{
    static const QHash<int, QString> units = {
        {0, QString()}, {1, QStringLiteral("V")}, {3, QStringLiteral("A")}, {4, QStringLiteral("mA")},
        {5, QStringLiteral("Ohm")}, {6, QStringLiteral("mOhm")}, {7, QStringLiteral("MOhm")}, {8, QStringLiteral("s")},
        {9, QStringLiteral("mA")}, {10, QStringLiteral("ms")}, {11, QStringLiteral("Ohmm")}, {12, QStringLiteral("m")},
        {13, QStringLiteral("%")}, {14, QStringLiteral("W")}, {15, QStringLiteral("kW")}, {16, QStringLiteral("VA")},
        {17, QStringLiteral("kVA")}, {18, QStringLiteral("VAR")}, {19, QStringLiteral("kVAR")}, {20, QStringLiteral("PF")},
        {21, QStringLiteral("kOhm")}, {22, QStringLiteral("kOhmm")}, {23, QStringLiteral("Hz")}, {24, QStringLiteral("kA")},
        {25, QStringLiteral("mWh")}, {26, QStringLiteral("Wh")}, {27, QStringLiteral("kWh")}, {28, QStringLiteral("h")},
        {29, QStringLiteral("min")}, {32, QStringLiteral("0\u00B0")}, {33, QStringLiteral("180\u00B0")},
        {34, QStringLiteral("AC_General")}, {35, QStringLiteral("AC_Selective")}, {36, QStringLiteral("lux")},
        {37, QStringLiteral("klux")}, {60, QStringLiteral("General_Pulse")}, {61, QStringLiteral("Selective_Pulse")},
        {62, QStringLiteral("TN/TT")}, {63, QStringLiteral("IT")}, {64, QStringLiteral("REDUCED 55V")},
        {65, QStringLiteral("REDUCED 63V")}, {66, QStringLiteral("GOhm")}, {67, QStringLiteral("General_B")},
        {68, QStringLiteral("Selective_B")}, {69, QStringLiteral("F_Pulse")}, {70, QStringLiteral("F_Selective_Pulse")},
        {71, QStringLiteral("B+_B")}, {72, QStringLiteral("B+_Selective_B")}, {73, QStringLiteral("AC")},
        {74, QStringLiteral("Pulse")}, {75, QStringLiteral("B")}};
    const auto it = units.constFind(unitCode);
    if (it == units.cend())
        return false;
    *full = *it;
    // Reduction to the prefix the decoder puts in front of the function's base unit.
    struct Cut { std::initializer_list<int> codes; const char *from; const char *to; };
    // Each entry applies only to the listed function codes; the first entry matching both the text
    // and the code decides.
    static const Cut cuts[] = {
        {{101}, "V", ""}, {{101}, "Hz", ""},
        {{102, 116}, "MOhm", "M"}, {{102, 116}, "GOhm", "G"}, {{102, 116}, "V", ""},
        {{103}, "Ohm", ""},
        {{104, 105}, "Ohm", ""}, {{104, 105}, "A", ""}, {{104, 105}, "s", ""}, {{104, 105}, "ms", "m"}, {{104, 105}, "kA", "k"},
        {{106}, "mA", "m"}, {{106}, "V", ""}, {{106}, "ms", "m"}, {{106}, "Ohm", ""},
        {{108}, "Ohm", ""}, {{108}, "kOhm", "k"},
        {{109}, "A", ""}, {{109}, "mA", "m"}, {{109}, "kA", "k"},
        {{113}, "lux", ""}, {{113}, "klux", "k"},
        {{114, 115}, "Ohm", ""}, {{114, 115}, "kOhm", "k"}, {{114, 115}, "A", ""}, {{114, 115}, "mA", "m"},
        {{125, 127}, "Ohm", ""},
    };
    *cut = *full;
    // Units with no matching entry keep their full text in cut. Example: code 106, unit 4 or 9
    // (both "mA") gives "m".
    for (const Cut &c : cuts)
        if (*full == QLatin1String(c.from) && std::find(c.codes.begin(), c.codes.end(), code) != c.codes.end()) {
            *cut = QString::fromLatin1(c.to);
            break;
        }
    return true;
}

// The RCD type word and phase as the symbol text shown for the type.
QString rcdTypeText(const QString &type, const QString &present, int subFunction)
{
    // present is the text already in the field; when it is empty, 0° is assumed, and any text
    // containing "180" selects the half-wave symbols.
    const QString phase = present.isEmpty() ? QStringLiteral("0\u00B0") : present;
    const bool half = phase.contains(QLatin1String("180"));
    QString symbol;
    static const QStringList sine = {QStringLiteral("General"), QStringLiteral("Selective"), QStringLiteral("AC_General"),
                                     QStringLiteral("AC_Selective"), QStringLiteral("AC"), QString()};
    static const QStringList pulse = {QStringLiteral("General_Pulse"), QStringLiteral("Pulse"), QStringLiteral("Selective_Pulse"),
                                      QStringLiteral("F_Pulse"), QStringLiteral("F_Selective_Pulse")};
    static const QStringList smooth = {QStringLiteral("General_B"), QStringLiteral("B"), QStringLiteral("Selective_B"),
                                       QStringLiteral("B+_B"), QStringLiteral("B+_Selective_B")};
    // An empty type belongs to the sine family; a type in none of the lists gets no symbol, only
    // the suffix and prefix below.
    if (sine.contains(type))
        symbol = half ? QStringLiteral("#S331") : QStringLiteral("#S330");
    else if (pulse.contains(type))
        symbol = half ? QStringLiteral("#S333") : QStringLiteral("#S332");
    else if (smooth.contains(type))
        symbol = (subFunction == 2 || subFunction == 3) ? QStringLiteral("#S323")
               : half ? QStringLiteral("#S321") : QStringLiteral("#S322");
    QString text = symbol;
    if (type.contains(QLatin1String("General")))
        text += u' ';
    else if (type.contains(QLatin1String("Selective")))
        text += u'S';
    else
        text += u' ';
    // The order of the tests matters: "F_Pulse" also contains "Pulse" and "AC_General" contains
    // "AC". Example: "F_Selective_Pulse" at "180°" gives "#S333", then "#S333S", then "F #S333S".
    if (type.contains(QLatin1String("B+_")))
        text.prepend(QStringLiteral("B+"));
    else if (type.contains(QLatin1String("F_")))
        text.prepend(QStringLiteral("F "));
    else if (type.contains(QLatin1String("AC")))
        text.prepend(QStringLiteral("AC"));
    else if (type.contains(QLatin1String("Pulse")))
        text.prepend(QStringLiteral("A "));
    else if (type == QLatin1String("General_B") || type == QLatin1String("Selective_B") || type == QLatin1String("B"))
        text.prepend(QStringLiteral("B "));
    return text;
}

} // namespace

// Exact, case-sensitive byte comparison: 1 for a fail word, 0 for a pass word, -1 for anything
// else.
int PassFailWord(const QByteArray &text)
{
    static const char *const fail[] = {"Fail!", "NEIN!", "NO PASA", "Nevyhovuje", "Fejl", "Nem jo", "ZLY!", "MAUVAIS",
                                       "Fout", "Fallito", "Fel", "Nao Passo",
                                       "\xCD\xE5\x20\xF1\xEE\xEE\xF2\xE2\x2E\x21", // "Не соотв.!" in code page 1251
                                       "Virhe!", "Nevyhovuje!"};
    static const char *const pass[] = {"Pass", "JA", "PASA", "Vyhovuje", "Rendben", "BON", "DOBRY", "Goed", "Buono", "OK",
                                       "Passa", "\xD1\xEE\xEE\xF2\xE2\x2E", // "Соотв." in code page 1251
                                       "Ohitus"};
    for (const char *w : fail)
        if (text == w)
            return 1;
    for (const char *w : pass)
        if (text == w)
            return 0;
    return -1;
}

QString PhaseSequenceCode(const QString &text)
{
    if (text == QLatin1String("1.2.3"))
        return QStringLiteral("1");
    if (text == QLatin1String("2.1.3"))
        return QStringLiteral("2");
    // Other sequence texts pass through unchanged.
    return text;
}

// Unit codes 62-65 are the system types of installUnit; they map to 1-4, and any other code maps
// to 0.
int SystemTypeCode(int unitCode)
{
    switch (unitCode) {
    case 62: return 1;
    case 63: return 2;
    case 64: return 3;
    case 65: return 4;
    default: return 0;
    }
}

ConvertedRecord ConvertHVRecord(const QByteArray &record, ConverterMessages *messages)
{
    // With a null messages pointer, failures go unreported.
    auto say = [&](const QString &text) { if (messages) messages->converterMessage(text); };
    ConvertedRecord out;
    // At least five bytes are needed, because the identifier is byte 4.
    if (record.size() < 5) {
        say(QStringLiteral("Function Fail"));
        return out;
    }
    const int code = hvCodeForIdentifier(static_cast<unsigned char>(record[4]));
    const HvFunction *fn = nullptr;
    for (const HvFunction &f : kHvFunctions)
        if (f.code == code)
            fn = &f;
    if (!fn) {
        say(QStringLiteral("Function Fail"));
        return out;
    }
    // Fields 1-4 are fixed: "F", the function code, "0" and "1"; groups placed below field 4 are
    // refused.
    QStringList fields = {QStringLiteral("F"), QString::number(code), QStringLiteral("0"), QStringLiteral("1")};
    while (fields.size() < fn->fields)
        fields.append(QString());
    const CodeMap results = CodeMap::parse(QString::fromLatin1(fn->results));
    const CodeMap parameters = CodeMap::parse(QString::fromLatin1(fn->parameters));

    qsizetype pos = 5;
    Group g;
    bool truncated = false;
    // D and T are the only codeless letters here; their values go straight to the date and time
    // fields.
    while (readGroup(record, &pos, "TD", &g, &truncated)) {
        const QString value = text1252(g.value);
        if (g.letter == 'D' || g.letter == 'T') {
            setField(fields, g.letter == 'D' ? fn->dateField : fn->timeField, value);
            continue;
        }
        QString fieldText;
        // Letters other than R, P, D and T have no map and are reported as quantity failures.
        const CodeMap *map = g.letter == 'R' ? &results : g.letter == 'P' ? &parameters : nullptr;
        if (!map || map->lookup(QString::number(g.quantity), &fieldText) != CodeMap::Result::Value) {
            say(QStringLiteral("Quantity Fail FC:%1 QC:%2").arg(code).arg(g.quantity));
            continue;
        }
        QString unit;
        if (!hvUnit(code, g.unit, &unit)) {
            say(QStringLiteral("Unit Fail"));
            continue;
        }
        const int field = fieldText.toInt();
        if (field < 4) {
            say(QStringLiteral("CodePosit Fail"));
            continue;
        }
        // Example: "12.3" with unit 3 in function 202 becomes "12.3M".
        setField(fields, field, value + unit);
    }
    if (truncated)
        say(QStringLiteral("Record Fail")); // the last group was cut short; the groups before it are kept
    // The record is accepted even when some groups were reported and skipped.
    out.ok = true;
    out.line = joinFields(fields);
    out.titleKey = hvTitle(code);
    return out;
}

ConvertedRecord ConvertInstallRecord(const QByteArray &record, const QByteArray &instrumentType)
{
    ConvertedRecord out;
    if (record.size() < 7)
        return out;
    // Needs at least seven bytes, because the identifier is byte 6; shorter records return the
    // default-constructed record.
    const int id = static_cast<unsigned char>(record[6]);
    const bool ringTester = instrumentType == "24" || instrumentType == "25";
    InstallFunction fn{};
    // The checks run in order (RCD phase identifiers, then identifiers 2 and 15, whose result
    // depends on the instrument type, then the table), and found keeps the first match.
    bool found = rcdPhaseIdentifier(id, &fn);
    if (!found && id == 2) {
        fn = ringTester ? InstallFunction{2, 2, 125, "Funct_CONT", 4} : InstallFunction{2, 2, 103, "Funct_R-LowOhm", 1};
        found = true;
    }
    if (!found && id == 15) {
        fn = {15, 15, 102, "Funct_R-ISO", ringTester ? 11 : 0};
        found = true;
    }
    for (const InstallFunction &f : kInstallFunctions)
        if (!found && id >= f.identifierFrom && id <= f.identifierTo) {
            fn = f;
            // Example: identifier 104 in {100, 109, 102, ..., 20} gets sub 24.
            if (fn.subFrom >= 0)
                fn.subFrom += id - f.identifierFrom;
            found = true;
        }
    if (!found)
        return out;
    const int code = fn.code;
    const int sub = fn.subFrom;

    // Field 3 is left empty for functions without a sub-function (-1).
    QStringList fields = {QStringLiteral("F"), QString::number(code), sub >= 0 ? QString::number(sub) : QString(),
                          QStringLiteral("3")};
    // Grows the list to count fields and writes default values that later groups may overwrite.
    auto preset = [&](int count, std::initializer_list<std::pair<int, const char *>> values) {
        while (fields.size() < count)
            fields.append(QString());
        for (const auto &v : values)
            fields[v.first - 1] = QString::fromUtf8(v.second);
    };
    switch (code) {
    case 101: preset(7, {{6, "0"}, {7, "0"}}); break;
    case 102: preset(6, {{6, "-"}}); break;
    case 103: case 108: case 109: case 113: case 115: preset(5, {{5, "-"}}); break;
    case 104: preset(8, {{5, "*F"}, {8, "-"}}); break;
    case 105: preset(9, {{6, "*F"}, {9, "-"}}); break;
    case 114: preset(6, {{5, "2"}, {6, "-"}}); break;
    default: break;
    }

    qsizetype pos = 7;
    Group g;
    bool truncated = false;
    while (readGroup(record, &pos, "", &g, &truncated)) {
        int field = 0;
        // Quantity 31 of the 106 M group is placed by sub-function: 0 and 13-15 go to field 9;
        // 1-3, 10-12 and 16-21 go to field 8; any other sub leaves 0, which rejects the record.
        if (code == 106 && g.letter == 'M' && g.quantity == 31) {
            if (sub == 0 || (sub >= 13 && sub <= 15))
                field = 9;
            else if ((sub >= 1 && sub <= 3) || (sub >= 10 && sub <= 12) || (sub >= 16 && sub <= 21))
                field = 8;
        } else {
            const quint32 key = (quint32(code) << 16) | (quint32(quint8(g.letter)) << 8) | quint32(g.quantity & 0xFF);
            field = installQuantityMap().value(key, 0);
        }
        // Unlike the high-voltage converter, one unplaceable group or unknown unit discards the
        // whole record.
        if (field <= 0)
            return {};
        QString unitFull, unit;
        if (!installUnit(code, g.unit, &unitFull, &unit))
            return {};
        QString value = text1252(g.value);
        QString text;
        if (code == 106 && g.quantity == 91) {
            // The phase comes from text an earlier group already put in the same field, such as
            // quantity 89, which shares field 7.
            const QString present = field <= fields.size() ? fields[field - 1] : QString();
            // The full unit text is the type word, so it is passed instead of the cut form.
            text = value + rcdTypeText(unitFull, present, sub);
        } else if (code == 101 && g.quantity == 16) {
            text = PhaseSequenceCode(value);
        } else if (g.quantity == 0 && g.unit == 0) {
            text = QString::number(PassFailWord(g.value));
        } else if (g.quantity == 0) {
            text = QString::number(SystemTypeCode(g.unit));
        } else {
            text = value + unit;
        }
        // Quantities 17-19 set field 7 to "3", replacing the preset "0"; 244-249, which map to the
        // same fields, do not.
        if (code == 101 && (g.quantity == 17 || g.quantity == 18 || g.quantity == 19))
            setField(fields, 7, QStringLiteral("3"));
        setField(fields, field, text);
    }
    // An incomplete last group discards everything, including groups already converted.
    if (truncated)
        return {};
    out.ok = true;
    out.line = joinFields(fields);
    out.titleKey = fn.title;
    if (id == 12)
        out.titleExtraKey = "text342";
    return out;
}

} // namespace dv
