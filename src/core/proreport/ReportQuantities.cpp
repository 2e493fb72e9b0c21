#include "ReportQuantities.h"

#include "core/structure/ItemType.h"
#include "core/structure/StructureTree.h"

#include <algorithm>
#include <initializer_list>

namespace dv {
namespace {

// ---- CombineWorst ---------------------------------------------------------------------------

struct ParsedValue
{
    bool hasNumber = false;
    QChar marker;   // '<', '>' or none
    QString digits; // the number as written, "," already turned into "."
    QChar prefix;   // m, k, M, G or none
    double scaled = 0; // the number with its prefix applied
};

ParsedValue parseValue(const QString &text)
{
    ParsedValue p;
    const QString t = text.trimmed();
    // Symbol codes ("#S272" ...) carry digits but are no measured value.
    if (t.startsWith(QLatin1String("#S")))
        return p;
    qsizetype i = 0;
    for (; i < t.size() && !t[i].isDigit(); ++i) {
        if (t[i] == u'<' || t[i] == u'>')
            p.marker = t[i];
    }
    if (i >= t.size())
        return p;
    qsizetype start = i;
    if (start > 0 && t[start - 1] == u'-')
        --start;
    qsizetype end = i;
    while (end < t.size() && (t[end].isDigit() || t[end] == u'.' || t[end] == u','))
        ++end;
    p.digits = t.mid(start, end - start).replace(u',', u'.');
    bool ok = false;
    double v = p.digits.toDouble(&ok);
    if (!ok) {
        // "1.2.3" and the like: read the part up to the second separator.
        const qsizetype second = p.digits.indexOf(u'.', p.digits.indexOf(u'.') + 1);
        v = p.digits.left(second).toDouble(&ok);
        if (!ok)
            return p;
    }
    qsizetype k = end;
    while (k < t.size() && t[k] == u' ')
        ++k;
    if (k < t.size()) {
        const QChar c = t[k];
        if (c == u'm')
            v /= 1000.0;
        else if (c == u'k')
            v *= 1000.0;
        else if (c == u'M')
            v *= 1e6;
        else if (c == u'G')
            v *= 1e9;
        if (c == u'm' || c == u'k' || c == u'M' || c == u'G')
            p.prefix = c;
    }
    p.scaled = v;
    p.hasNumber = true;
    return p;
}

QString rebuilt(const ParsedValue &p)
{
    QString s;
    if (!p.marker.isNull())
        s += p.marker;
    s += p.digits;
    if (!p.prefix.isNull())
        s += p.prefix;
    return s;
}

} // namespace

WorstRule worstRuleFromText(const QString &rule)
{
    if (rule == u"Min")
        return WorstRule::Min;
    if (rule == u"Max")
        return WorstRule::Max;
    return WorstRule::Non;
}

CombinedValue CombineWorst(const QString &text1, const QString &text2, WorstRule rule)
{
    const ParsedValue a = parseValue(text1);
    const ParsedValue b = parseValue(text2);
    if (!a.hasNumber && !b.hasNumber)
        return {};
    if (!b.hasNumber)
        return {rebuilt(a), QStringLiteral("Str1")};
    if (!a.hasNumber)
        return {rebuilt(b), QStringLiteral("Str2")};

    bool firstWins = false;
    bool outright = false;
    if (a.scaled != b.scaled) {
        outright = true;
        firstWins = rule == WorstRule::Max ? a.scaled > b.scaled : a.scaled < b.scaled;
    } else {
        // Equal numbers: the text that says "below" (Min) or "above" (Max) is the worse one;
        // when both or neither say so, the value found first stays.
        const QChar bound = rule == WorstRule::Max ? QChar(u'>') : QChar(u'<');
        firstWins = a.marker == bound && b.marker != bound;
    }
    if (firstWins) {
        QString out = outright ? text1 : rebuilt(a);
        return {out.replace(u',', u'.'), QStringLiteral("Str1")};
    }
    return {rebuilt(b), QStringLiteral("Str2")};
}

namespace {

// ---- the quantity table ---------------------------------------------------------------------

// How the unit's prefix is carried into the value text, so that the report column (which has
// one unit) and CombineWorst see the value's size.
enum class Prefix {
    None,
    Megohm,  // insulation columns are in MΩ: GΩ → "k", kΩ → "m"
    Ohm,     // kΩ → "k", mΩ → "m"
    Ampere,  // kA → "k", mA → "m"
    Seconds, // ms → "m"
};

enum class Kind {
    Number,        // merged by the caller's rule
    Text,          // the first text found; another text is a conflict
    FuseSummary,   // type / current / time / limit of the overcurrent device (text)
    RcdType,       // the RCD type in short form (text)
};

struct Case
{
    int subFrom = -1; // -1: any sub-function
    int subTo = -1;
    int textIndex = 0;           // >0: T<textIndex> must equal textEquals
    const char *textEquals = nullptr;
    std::initializer_list<int> values;   // V numbers offered
    std::initializer_list<int> fallback; // offered when the first value is empty
};

struct QuantityRow
{
    const char *name;
    std::initializer_list<int> codes;
    SubRecord record;
    int subByte;    // state byte holding the sub-function or mode
    int statusByte; // state byte holding the status
    bool status;    // the status output follows the winning value
    Kind kind;
    Prefix prefix;
    int guardText;  // >0: T<guardText> must hold a fuse type (present, not a placeholder, not "*F")
    std::initializer_list<Case> cases;
};

constexpr int kAnySub = -1;
#define ANY {kAnySub, kAnySub, 0, nullptr

const QuantityRow kQuantities[] = {
    // Insulation: sub-functions 14 and above are the other insulation tests.
    {"ISO_Rln", {2, 102, 55}, SubRecord::ISO, 2, 0, true, Kind::Number, Prefix::Megohm, 0, {{0, 13, 0, nullptr, {1}, {}}}},
    {"ISO_Rlpe", {2, 102, 55}, SubRecord::ISO, 2, 0, true, Kind::Number, Prefix::Megohm, 0, {{0, 13, 0, nullptr, {5}, {}}}},
    {"ISO_Rnpe", {2, 102, 55}, SubRecord::ISO, 2, 0, true, Kind::Number, Prefix::Megohm, 0, {{0, 13, 0, nullptr, {6}, {}}}},
    {"ISO_R", {2, 102, 55}, SubRecord::ISO, 2, 0, false, Kind::Number, Prefix::Megohm, 0, {{0, 13, 0, nullptr, {7}, {}}}},
    // Continuity: mode 1 between two points, mode 3 line to PE, mode 2 the loop.
    {"CONT_R", {3, 103, 56}, SubRecord::CONT, 0, 1, true, Kind::Number, Prefix::Ohm, 0, {{1, 1, 0, nullptr, {2}, {}}}},
    {"CONT_Rpl", {3, 103, 56}, SubRecord::CONT, 0, 1, false, Kind::Number, Prefix::Ohm, 0, {{1, 1, 0, nullptr, {3}, {}}}},
    {"CONT_Rmi", {3, 103, 56}, SubRecord::CONT, 0, 1, false, Kind::Number, Prefix::Ohm, 0, {{1, 1, 0, nullptr, {4}, {}}}},
    {"CONT_R_LPE", {3, 103, 56}, SubRecord::CONT, 0, 1, true, Kind::Number, Prefix::Ohm, 0, {{3, 3, 0, nullptr, {2}, {}}}},
    {"CONT_Rpl_LPE", {3, 103, 56}, SubRecord::CONT, 0, 1, false, Kind::Number, Prefix::Ohm, 0, {{3, 3, 0, nullptr, {3}, {}}}},
    {"CONT_Rmi_LPE", {3, 103, 56}, SubRecord::CONT, 0, 1, false, Kind::Number, Prefix::Ohm, 0, {{3, 3, 0, nullptr, {4}, {}}}},
    {"CONT_Loop", {3, 103, 56}, SubRecord::CONT, 0, 1, false, Kind::Number, Prefix::Ohm, 0, {{2, 2, 0, nullptr, {6}, {}}}},
    // Line impedance.
    {"Z-LINE_Z", {4, 104, 52}, SubRecord::ZLINE, 2, 0, false, Kind::Number, Prefix::Ohm, 0, {ANY, {1}, {}}}},
    {"Z-LINE_Isc", {4, 104, 52}, SubRecord::ZLINE, 2, 0, false, Kind::Number, Prefix::Ampere, 0, {ANY, {2}, {}}}},
    {"Z-LINE_dU", {4, 104, 52}, SubRecord::ZLINE, 2, 0, false, Kind::Number, Prefix::None, 0, {ANY, {18}, {}}}},
    {"Line_ArtChr8", {4, 104, 52}, SubRecord::ZLINE, 2, 0, false, Kind::Text, Prefix::None, 5, {ANY, {-5}, {}}}},
    {"Line_In9", {4, 104, 52}, SubRecord::ZLINE, 2, 0, false, Kind::Text, Prefix::None, 5, {ANY, {6}, {}}}},
    {"Line_AusZ10", {4, 104, 52}, SubRecord::ZLINE, 2, 0, false, Kind::Text, Prefix::Seconds, 5, {ANY, {7}, {}}}},
    {"Line_TyCuTi_IscLim", {4, 104, 52}, SubRecord::ZLINE, 2, 0, false, Kind::FuseSummary, Prefix::None, 5, {ANY, {-5, 6, 7, 8}, {}}}},
    // Loop impedance; instruments that measure the two loops separately leave V1 and V2 empty.
    {"Z-LOOP_Z", {5, 105, 53}, SubRecord::ZLOOP, 2, 0, false, Kind::Number, Prefix::Ohm, 0, {ANY, {1}, {3, 5}}}},
    {"Z-LOOP_Isc", {5, 105, 53}, SubRecord::ZLOOP, 2, 0, false, Kind::Number, Prefix::Ampere, 0, {ANY, {2}, {4, 6}}}},
    {"Loop_ArtChr8", {5, 105, 53}, SubRecord::ZLOOP, 2, 0, false, Kind::Text, Prefix::None, 9, {ANY, {-9}, {}}}},
    {"Loop_In9", {5, 105, 53}, SubRecord::ZLOOP, 2, 0, false, Kind::Text, Prefix::None, 9, {ANY, {10}, {}}}},
    {"Loop_AusZ10", {5, 105, 53}, SubRecord::ZLOOP, 2, 0, false, Kind::Text, Prefix::Seconds, 9, {ANY, {11}, {}}}},
    {"Loop_TyCuTi_IscLim", {5, 105, 53}, SubRecord::ZLOOP, 2, 0, false, Kind::FuseSummary, Prefix::None, 9, {ANY, {-9, 10, 11, 12}, {}}}},
    // RCD: sub-functions 0 trip time, 1 trip current, 2 automatic, 3 contact voltage; 4-15 are
    // the phase variants, which the report does not take.
    {"RCD_Idn", {6, 106, 54}, SubRecord::RCD, 2, 0, false, Kind::Text, Prefix::None, 0, {{0, 3, 0, nullptr, {24}, {}}}},
    {"RCD_I", {6, 106, 54}, SubRecord::RCD, 2, 0, false, Kind::Number, Prefix::None, 0,
     {{1, 1, 0, nullptr, {1}, {}}, {2, 2, 0, nullptr, {17, 18}, {}}}},
    {"RCD_t_X1", {6, 106, 54}, SubRecord::RCD, 2, 0, false, Kind::Number, Prefix::None, 0,
     {{0, 0, 26, "x1", {3}, {}}, {2, 2, 0, nullptr, {9, 10}, {}}}},
    {"RCD_t_X5", {6, 106, 54}, SubRecord::RCD, 2, 0, false, Kind::Number, Prefix::None, 0,
     {{0, 0, 26, "x5", {3}, {}}, {2, 2, 0, nullptr, {11, 12}, {}}}},
    {"RCD_Uc", {6, 106, 54}, SubRecord::RCD, 2, 0, false, Kind::Number, Prefix::None, 0, {{0, 3, 0, nullptr, {4, 5, 6}, {}}}},
    {"RCD_Typ", {6, 106, 54}, SubRecord::RCD, 2, 0, false, Kind::RcdType, Prefix::None, 0, {{0, 3, 0, nullptr, {-25}, {}}}},
    // Earth resistance.
    {"ERTH", {8, 108, 57}, SubRecord::EARTH, 2, 0, false, Kind::Number, Prefix::Ohm, 0,
     {{0, 0, 0, nullptr, {1}, {}}, {4, 4, 0, nullptr, {1}, {}}, {1, 1, 0, nullptr, {2}, {}}}},
    {"ERTH_Loop", {8, 108, 57}, SubRecord::EARTH, 2, 0, false, Kind::Number, Prefix::Ohm, 0, {{1, 2, 0, nullptr, {1}, {}}}},
};
#undef ANY

bool isPlaceholder(const QString &t)
{
    return t.startsWith(noValuePlaceholder());
}

QString withPrefix(const TResultValue &v, Prefix p)
{
    QString text = v.value;
    if (text.isEmpty() || isPlaceholder(text))
        return text;
    const QString &u = v.unit;
    switch (p) {
    case Prefix::None:
        break;
    case Prefix::Megohm:
        if (u == u"G#S258")
            text += u'k';
        else if (u == u"k#S258")
            text += u'm';
        break;
    case Prefix::Ohm:
        if (u == u"k#S258")
            text += u'k';
        else if (u == u"m#S258")
            text += u'm';
        break;
    case Prefix::Ampere:
        if (u == u"kA")
            text += u'k';
        else if (u == u"mA")
            text += u'm';
        break;
    case Prefix::Seconds:
        if (u == u"ms")
            text += u'm';
        break;
    }
    return text;
}

// Negative numbers in a case's value list name texts (T5 is -5).
QString fieldText(const TFunct &rec, int n, Prefix p)
{
    if (n < 0)
        return rec.T(-n);
    return withPrefix(rec.V(n), p);
}

bool fuseTypePresent(const TFunct &rec, int t)
{
    const QString &type = rec.T(t);
    return !type.isEmpty() && !isPlaceholder(type) && type != u"*F";
}

// The RCD type text of the instrument in short form.
QString shortRcdType(const QString &t25, const ResultTexts &texts)
{
    QString s = t25.trimmed();
    if (s.isEmpty())
        return {};
    QString out;
    if (s.contains(u"#S") || s.contains(QLatin1String("300")) || s.contains(QLatin1String("302"))
        || s.contains(QLatin1String("318")) || s.contains(QLatin1String("319")) || s.contains(QLatin1String("323"))) {
        // Symbol codes: the label sets of the display lines tell AC (300, 318), A (302, 319), B (323).
        if (s.contains(QLatin1String("323")))
            out = QStringLiteral("B");
        else if (s.contains(QLatin1String("302")) || s.contains(QLatin1String("319")))
            out = QStringLiteral("A");
        else if (s.contains(QLatin1String("300")) || s.contains(QLatin1String("318")))
            out = QStringLiteral("AC");
        if (s.contains(QLatin1String("S317")))
            out = out.isEmpty() ? QStringLiteral("S") : out + QStringLiteral(" / S");
        else if (out.isEmpty() && s.contains(QLatin1String("S316")))
            out = QStringLiteral("G");
    } else {
        for (const char *lead : {"AC", "B+", "A", "B", "F"}) {
            if (s.startsWith(QLatin1String(lead))) {
                out = QString::fromLatin1(lead);
                break;
            }
        }
        if (out.isEmpty())
            out = s;
    }
    if (out == u"G")
        return texts.text("General_10");
    if (out == u"S")
        return texts.text("Selective_10");
    return out;
}

const QuantityRow *findRow(const QString &name)
{
    for (const QuantityRow &r : kQuantities)
        if (name == QLatin1String(r.name))
            return &r;
    return nullptr;
}

struct Scan
{
    const QuantityRow &row;
    WorstRule rule;
    const ResultTexts &texts;
    QuantityValue out;
    bool textFound = false;
    bool done = false;

    void takeResult(const TResultsData &r)
    {
        const int code = r.code();
        bool codeMatches = false;
        for (int c : row.codes)
            codeMatches = codeMatches || c == code;
        if (!codeMatches)
            return;
        const TFunct &rec = r[row.record];
        const int sub = rec.state[size_t(row.subByte)];
        const int status = rec.state[size_t(row.statusByte)];
        if (row.guardText > 0 && !fuseTypePresent(rec, row.guardText))
            return;
        for (const Case &c : row.cases) {
            if (c.subFrom != kAnySub && (sub < c.subFrom || sub > c.subTo))
                continue;
            if (c.textIndex > 0 && rec.T(c.textIndex) != QLatin1String(c.textEquals))
                continue;
            takeCase(c, rec, status);
            return;
        }
    }

    void takeCase(const Case &c, const TFunct &rec, int status)
    {
        switch (row.kind) {
        case Kind::Number: {
            std::initializer_list<int> values = c.values;
            if (c.fallback.size() > 0 && fieldText(rec, *c.values.begin(), row.prefix).isEmpty())
                values = c.fallback;
            for (int n : values)
                merge(fieldText(rec, n, row.prefix), status);
            return;
        }
        case Kind::Text:
            offerText(fieldText(rec, *c.values.begin(), row.prefix));
            return;
        case Kind::FuseSummary: {
            QStringList parts;
            for (int n : c.values)
                parts << fieldText(rec, n, n == *(c.values.begin() + 2) ? Prefix::Seconds : Prefix::None);
            offerText(parts.join(QStringLiteral(" / ")));
            return;
        }
        case Kind::RcdType:
            offerText(shortRcdType(rec.T(25), texts));
            return;
        }
    }

    void merge(const QString &candidate, int status)
    {
        if (candidate.isEmpty() || isPlaceholder(candidate))
            return;
        const CombinedValue c = CombineWorst(candidate, out.text, rule);
        if (c.winner.isEmpty())
            return;
        out.text = c.text;
        if (row.status && c.winner == u"Str1")
            out.status = status;
    }

    void offerText(const QString &text)
    {
        if (text.isEmpty() || isPlaceholder(text))
            return;
        if (!textFound) {
            textFound = true;
            out.text = text;
        } else if (text != out.text) {
            out.text = texts.text("Conflict_10");
            done = true;
        }
    }
};

struct NodeLines
{
    QStringList lines;
    int protVer;
};

QuantityValue scanNodes(ResultDocument &doc, const QList<NodeLines> &nodes, const QString &name, WorstRule rule)
{
    const QuantityRow *row = findRow(name);
    if (!row)
        return {};
    Scan scan{*row, rule, doc.texts, {}};
    for (const NodeLines &n : nodes) {
        for (const QString &line : n.lines) {
            if (!line.startsWith(u'F'))
                continue;
            DecodeResultLine(doc, line, n.protVer, nullptr);
            scan.takeResult(doc.current);
            if (scan.done)
                return scan.out;
        }
    }
    return scan.out;
}

} // namespace

QuantityValue ExtractQuantity(ResultDocument &doc, const StructureNode &item, const QString &name, WorstRule rule)
{
    QList<NodeLines> nodes;
    for (int i = 0; i < item.childCount(); ++i) {
        const StructureNode *c = item.child(i);
        if (c->item.Type == ItemType::Measurement)
            nodes.append({c->item.FP_Strings.toList(), c->item.ProtVer});
    }
    return scanNodes(doc, nodes, name, rule);
}

QuantityValue extractQuantityFromLines(ResultDocument &doc, const QList<QStringList> &resultNodes, int protVer,
                                       const QString &name, WorstRule rule)
{
    QList<NodeLines> nodes;
    for (const QStringList &l : resultNodes)
        nodes.append({l, protVer});
    return scanNodes(doc, nodes, name, rule);
}

bool measurementFailed(ResultDocument &doc, const StructureNode &item)
{
    for (int i = 0; i < item.childCount(); ++i) {
        const StructureNode *c = item.child(i);
        if (c->item.Type != ItemType::Measurement)
            continue;
        for (const QString &line : c->item.FP_Strings) {
            if (!line.startsWith(u'F'))
                continue;
            DecodeResultLine(doc, line, c->item.ProtVer, nullptr);
            const int code = doc.current.code();
            for (const QuantityRow &r : kQuantities) {
                bool known = false;
                for (int k : r.codes)
                    known = known || k == code;
                if (known) {
                    if (doc.current[r.record].state[size_t(r.statusByte)] == 1)
                        return true;
                    break;
                }
            }
        }
    }
    return false;
}

QString reportQuantityOfField(const TResultsData &result, bool isText, int n)
{
    const int code = result.code();
    const int wanted = isText ? -n : n;
    for (const QuantityRow &row : kQuantities) {
        if (std::find(row.codes.begin(), row.codes.end(), code) == row.codes.end())
            continue;
        const TFunct &rec = result[row.record];
        const int sub = rec.state[size_t(row.subByte)];
        if (row.guardText > 0 && !fuseTypePresent(rec, row.guardText))
            continue;
        for (const Case &c : row.cases) {
            if (c.subFrom != kAnySub && (sub < c.subFrom || sub > c.subTo))
                continue;
            if (c.textIndex > 0 && rec.T(c.textIndex) != QLatin1String(c.textEquals))
                continue;
            const bool offered = std::find(c.values.begin(), c.values.end(), wanted) != c.values.end()
                                 || std::find(c.fallback.begin(), c.fallback.end(), wanted) != c.fallback.end();
            if (offered)
                return QString::fromLatin1(row.name);
            break; // the first case that applies is the one the report takes
        }
    }
    return {};
}

QList<NamedResultValue> namedResultValues(const TResultsData &result)
{
    QList<NamedResultValue> out;
    const int code = result.code();
    for (const QuantityRow &row : kQuantities) {
        if (row.kind != Kind::Number || std::find(row.codes.begin(), row.codes.end(), code) == row.codes.end())
            continue;
        const TFunct &rec = result[row.record];
        const int sub = rec.state[size_t(row.subByte)];
        for (const Case &c : row.cases) {
            if (c.subFrom != kAnySub && (sub < c.subFrom || sub > c.subTo))
                continue;
            if (c.textIndex > 0 && rec.T(c.textIndex) != QLatin1String(c.textEquals))
                continue;
            for (const std::initializer_list<int> &fields : {c.values, c.fallback}) {
                auto held = std::find_if(fields.begin(), fields.end(), [&rec](int n) {
                    return n > 0 && !rec.V(n).value.isEmpty() && !isPlaceholder(rec.V(n).value);
                });
                if (held != fields.end()) {
                    out.append({QString::fromLatin1(row.name), rec.V(*held), row.record});
                    break;
                }
            }
            break;
        }
    }
    return out;
}

QStringList reportQuantityNames()
{
    QStringList names;
    for (const QuantityRow &r : kQuantities)
        names << QString::fromLatin1(r.name);
    return names;
}

} // namespace dv
