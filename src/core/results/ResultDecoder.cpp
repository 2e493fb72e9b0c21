/*
 * Turns one raw result line into the fields of the document's current result. DecodeResultLine
 * cuts off the check text, clears the current result, finds the sub-record for the function code,
 * fills its base units, splits the remaining fields and numbers them from 3. A LineDecoder then
 * sends each field to one of three handlers: function 65 goes to its own power handler, the curve
 * fields of function 66 in mode 4 go to solarCurve, and every other field goes to the code's
 * FieldMap. The map's rules choose an action by conditions on state bytes, limit kind, firmware
 * variant, protocol version and earlier fields. Anything the tables do not know sets
 * doc.newFunction instead of failing the line.
 */
#include "ResultDecoder.h"

#include "FieldMap.h"
#include "core/i18n/TextLookup.h"

namespace dv {

QString LookupResultTexts::text(const QByteArray &key) const
{
    return m_lookup.lookup(key);
}

// Delegates to TResultsData::clear, which empties only the sub-records marked as touched.
void ClearCurrentResult(ResultDocument &doc)
{
    doc.current.clear();
}

// The numeric part is the longest prefix made of spaces, digits, ',', '-', '.', '<', '=' and '>'.
// For "12.5k" with unit "#S258", the value becomes "12.5" and the unit "k#S258". A text with no
// trailing part leaves the unit as it was, while the value is replaced in every case.
void SplitUnitPrefix(TResultValue &target, const QString &received)
{
    if (received.isEmpty() || received.startsWith(QLatin1String("#S"))) {
        target.value = received;
        return;
    }
    qsizetype i = 0;
    for (; i < received.size(); ++i) {
        const QChar c = received[i];
        if (!(c == u' ' || c == u',' || c == u'-' || c == u'.' || c.isDigit() || c == u'<' || c == u'=' || c == u'>'))
            break;
    }
    target.value = received.left(i);
    if (i < received.size())
        target.unit.prepend(received.mid(i));
}

namespace {

// Each pair is an inclusive range, so {3,5} holds 3, 4 and 5; an empty set holds nothing.
bool inSet(int v, const QList<QPair<int, int>> &set)
{
    for (const auto &r : set)
        if (v >= r.first && v <= r.second)
            return true;
    return false;
}

// The comparison is exact and case-sensitive: "Aus" counts, "AUS" does not.
bool regionalVariant(const QString &variant)
{
    return variant == QLatin1String("QUENTAR") || variant == QLatin1String("Aus")
        || variant == QLatin1String("NEWZELAND");
}

// One raw line being decoded: the document, the sub-record, the function and its fields.
struct LineDecoder
{
    ResultDocument &doc;
    TFunct &rec;
    int code;
    int protVer;
    ResultNode *node;
    // Since fields are numbered from 3, this equals the number of the line's last field.
    int fieldCount; // number of fields after the function code, plus 2
    // Lives only as long as the one line being decoded, so curve points decoded without a node are
    // gone when the line is done.
    TGraphData_SolarCurve scratch{}; // curve points when the line has no node

    void flag() { doc.newFunction = true; }

    // State-byte indexes are masked to 0..3. ValueIs, TextIs and TextNotEmpty read the record's
    // current text, so they see what earlier fields of this line have stored.
    bool holds(const FieldCond &c) const
    {
        switch (c.kind) {
        case FieldCond::StateByte: return inSet(rec.state[c.index & 3], c.set);
        case FieldCond::Code: return inSet(code, c.set);
        case FieldCond::Limit: return inSet(rec.limitKind, c.set);
        case FieldCond::Variant: return regionalVariant(doc.firmwareVariant);
        case FieldCond::NotVariant: return !regionalVariant(doc.firmwareVariant);
        case FieldCond::ProtGreater: return protVer > c.index;
        case FieldCond::ProtLess: return protVer < c.index;
        case FieldCond::ProtAtLeast: return protVer >= c.index;
        case FieldCond::ValueIs: return rec.V(c.index).value == c.word;
        case FieldCond::TextIs: return rec.T(c.index) == c.word;
        case FieldCond::TextNotEmpty: return !rec.T(c.index).isEmpty();
        }
        return false;
    }

    // Translates a wire text by the action's table; false when the text is not stored.
    bool translate(const FieldAction &a, const QString &wire, QString *out)
    {
        const CodeMap *map = nullptr;
        switch (a.table) {
        case FieldAction::NoTable: *out = wire; return true;
        case FieldAction::Inline: map = &a.map; break;
        case FieldAction::Status: map = &statusTableFor(code); break;
        case FieldAction::SubFunction: map = &subFunctionTableFor(code); break;
        case FieldAction::SystemType: map = &systemTypeTable(); break;
        }
        // Keep leaves the target untouched and raises no flag; only Unknown flags the line.
        switch (map->lookup(wire, out)) {
        case CodeMap::Result::Value: return true;
        case CodeMap::Result::Keep: return false;
        case CodeMap::Result::Unknown: break;
        }
        flag();
        return false;
    }

    // offset is the field's position inside its rule's range and is added to the target, so one
    // rule fills consecutive fields. For example, a rule for fields 5-8 with target 1 sends field
    // 7 to field 3.
    void apply(const FieldAction &a, int offset, const QString &wire)
    {
        QString text;
        switch (a.kind) {
        case FieldAction::Ignore:
            return;
        case FieldAction::Flag:
            flag();
            return;
        case FieldAction::Value: {
            TResultValue *v = rec.valuePtr(a.target + offset);
            if (!v) {
                flag();
                return;
            }
            if (!translate(a, wire, &text))
                return;
            // With dash set, any text starting with '-' (for example "-0.3") is stored as a bare
            // "-".
            if (a.dash && text.startsWith(u'-'))
                text = QStringLiteral("-");
            // Without a name, the whole text replaces the value and the unit stays as filled. With
            // a name, a trailing prefix moves into the unit.
            if (a.name.isEmpty())
                v->value = text;
            else
                SplitUnitPrefix(*v, text);
            return;
        }
        case FieldAction::Text:
            if (!rec.has(a.target + offset)) {
                flag();
                return;
            }
            if (translate(a, wire, &text))
                rec.setText(a.target + offset, text);
            return;
        case FieldAction::StateByte:
        case FieldAction::Limit:
        case FieldAction::Phase:
        case FieldAction::CodeA:
        case FieldAction::CodeB: {
            if (!translate(a, wire, &text))
                return;
            // The byte kinds keep the translated number modulo 256 (300 becomes 44), and a
            // non-numeric text gives 0.
            const auto b = static_cast<std::uint8_t>(text.toInt());
            if (a.kind == FieldAction::StateByte)
                rec.state[a.target & 3] = b;
            else if (a.kind == FieldAction::Limit)
                rec.limitKind = b;
            else if (a.kind == FieldAction::Phase)
                rec.phaseCode = b;
            else if (a.kind == FieldAction::CodeA)
                rec.codeA = b;
            else
                rec.codeB = b;
            return;
        }
        }
    }

    // Rules covering f are tried in table order, and within each rule its alternatives in order.
    // The first alternative whose conditions all hold is applied and ends the search. A covered
    // field with no matching alternative is dropped silently, as is an uncovered field up to
    // map.lastField. Only an uncovered field beyond lastField flags the line.
    void byMap(const FieldMap &map, int f, const QString &wire)
    {
        bool listed = false;
        for (const FieldRule &rule : map.rules) {
            if (f < rule.from || f > rule.to)
                continue;
            listed = true;
            for (const FieldAlt &alt : rule.alts) {
                bool ok = true;
                for (const FieldCond &c : alt.conds)
                    if (!holds(c)) {
                        ok = false;
                        break;
                    }
                if (ok) {
                    apply(alt.act, f - rule.from, wire);
                    return;
                }
            }
        }
        if (!listed && f > map.lastField)
            flag();
    }

    // The power analysers keep at most this many harmonics and scope points per result; a larger
    // count is a damaged line, and sizing the list by it would only waste memory.
    static constexpr int kMaxHarmonics = 64;
    static constexpr int kMaxScopePoints = 1024;

    // A list sized by a count field, never larger than the fields that can still fill it.
    int boundedCount(int announced, int f) const
    {
        // Called with the first field after the count. With last field 50 and the count at field
        // 40, boundedCount(100, 41) gives min(100, 10) = 10.
        return std::max(0, std::min(announced, fieldCount - f + 1));
    }

    // Function 65: power, energy, harmonics and scope.
    void power(int f, const QString &wire)
    {
        // Field 3 (sub-function) and field 4 (status) come first, because the sub-function byte
        // stored in state[0] decides how fields 5 onward are read. When the sub-function does not
        // translate, state[0] is left as it stood.
        if (f == 3) {
            QString t;
            FieldAction a;
            a.table = FieldAction::SubFunction;
            if (translate(a, wire, &t))
                rec.state[0] = std::uint8_t(t.toInt());
            return;
        }
        if (f == 4) {
            QString t;
            FieldAction a;
            a.table = FieldAction::Status;
            if (translate(a, wire, &t))
                rec.state[1] = std::uint8_t(t.toInt());
            return;
        }
        // value(n) writes field n directly and splits a trailing prefix into its unit.
        auto value = [&](int n) { SplitUnitPrefix(rec.fields[n - 1], wire); };
        switch (rec.state[0]) {
        case 1:
            if (f == 5) value(1);
            else if (f == 6) value(7);
            else if (f == 7) value(8);
            else if (f == 8) rec.setText(9, wire);
            else flag();
            return;
        case 2:
        case 3: {
            // Mode 2 reads harmonics and mode 3 scope points: two values, the count at field 7,
            // then that many voltages followed by as many currents. With a count of 3, fields 8-10
            // are voltages, 11-13 currents, and field 14 flags the line.
            const bool harm = rec.state[0] == 2;
            QList<THarmonic_Piont> &list = harm ? rec.harmonics : rec.scope;
            const int countText = harm ? 12 : 13;
            if (f == 5) { value(harm ? 5 : 10); return; }
            if (f == 6) { value(harm ? 6 : 11); return; }
            if (f == 7) {
                bool ok = false;
                const int n = wire.toInt(&ok);
                rec.setText(countText, ok && n >= 0 ? wire : QStringLiteral("0"));
                // The list has the entries the count announces, also when the line ends early
                // (the missing values stay empty), up to what an instrument can hold.
                list = QList<THarmonic_Piont>(std::clamp(ok ? n : 0, 0, harm ? kMaxHarmonics : kMaxScopePoints));
                return;
            }
            // The count is read back from the stored text, not from the list. With 100 harmonics
            // announced, fields 8-107 are still taken as voltages, but only the first 64 are kept.
            const int n = rec.T(countText).toInt();
            // Field 8 is handled here, so with a count of 0 it is dropped rather than flagged.
            if (f == 8) {
                if (!list.isEmpty())
                    SplitUnitPrefix(list[0].voltage, wire);
                return;
            }
            if (f <= n + 7) {
                const int k = f - 8;
                if (k < list.size())
                    SplitUnitPrefix(list[k].voltage, wire);
            } else if (f <= 2 * n + 7) {
                const int k = f - n - 8;
                if (k < list.size())
                    SplitUnitPrefix(list[k].current, wire);
            } else {
                flag();
            }
            return;
        }
        // Other sub-functions map fields 5-10 to values 1-6.
        default:
            if (f >= 5 && f <= 10)
                value(f - 4);
            else
                flag();
            return;
        }
    }

    // Function 66, mode 4: the count of curve points and six blocks of point values.
    bool solarCurve(int f, const QString &wire)
    {
        // Returns false to hand the field to the field map, both outside mode 4 and before the
        // count field (field 37 before protocol 3, field 40 from protocol 3 on). Mode 4 must
        // already be in state[0], set by a preset or an earlier field.
        if (rec.state[0] != 4)
            return false;
        const int countField = protVer < 3 ? 37 : 40;
        if (f < countField)
            return false;
        TGraphData_SolarCurve &g = node ? node->solar : scratch;
        if (f == countField) {
            bool ok = false;
            int n = wire.toInt(&ok);
            if (!ok || n < 0)
                n = 0;
            // A new count resets the curve, and the point list gets at most as many entries as
            // fields remain in the line.
            g.clear();
            g.PointCount = n;
            g.Points = QList<TGraph_Piont>(boundedCount(n, f + 1));
            return true;
        }
        const int n = g.PointCount;
        const int idx = f - countField - 1;
        if (n <= 0 || idx / n >= 6) {
            flag();
            return true;
        }
        static TResultValue TGraph_Piont::*const blocks[6] = {
            &TGraph_Piont::U_meas, &TGraph_Piont::I_meas, &TGraph_Piont::U_stc,
            &TGraph_Piont::I_stc, &TGraph_Piont::P_meas, &TGraph_Piont::P_stc};
        static const char *const names[6] = {"U", "I", "Ustc", "Istc", "P", "Pstc"};
        const int block = idx / n;
        const int k = idx % n;
        if (k < g.Points.size())
            SplitUnitPrefix(g.Points[k].*blocks[block], wire);
        // A quantity's axis range is picked when its block's last point arrives, so a line that
        // ends mid-block gets no pick for that quantity.
        if (k == n - 1)
            PickPvAxisRange(g, QString::fromLatin1(names[block]));
        return true;
    }
};

} // namespace

void DecodeResultLine(ResultDocument &doc, const QString &rawLine, int protVer, ResultNode *node)
{
    if (rawLine.isEmpty() || rawLine[0] != u'F')
        return;
    // The line up to its check text (";!..."), read in place.
    const qsizetype check = rawLine.indexOf(QLatin1String(";!"));
    // The cut keeps the ';' before '!', so the last field still ends in ';' like all the others.
    const QStringView line = check >= 0 ? QStringView(rawLine).first(check + 1) : QStringView(rawLine);
    // Clearing comes only after the 'F' check, so a rejected line leaves the previous result
    // intact. A line that passes the check but has no code still leaves the result cleared.
    ClearCurrentResult(doc);
    const qsizetype end = line.indexOf(u';', 2);
    if (end < 0)
        return;
    // The code sits between "F;" and the next ';': "F;106;0;3;12.5k;" gives "106".
    doc.current.functionCode = line.sliced(2, end - 2).toString();
    int code = -1;
    SubRecord subId{};
    // An unknown code flags the line and stores no fields.
    if (!plainNumber(doc.current.functionCode, &code) || !subRecordForCode(code, &subId)) {
        doc.newFunction = true;
        return;
    }
    TFunct &rec = doc.current[subId];
    // The codes listed here get no base units.
    static const QList<int> noUnits = {16, 22, 23, 24, 30, 31, 32, 36, 37, 38, 39, 43, 301, 302, 303, 304, 305};
    if (doc.units && !noUnits.contains(code))
        FillUnits(rec, unitClassForCode(code), doc.texts);

    // The fields after the function code, as QString::split gives them, in a list sized once
    // (growing it was most of the split's time; a document has hundreds of thousands of lines).
    QStringList fields;
    fields.reserve(line.sliced(end + 1).count(u';') + 1);
    for (qsizetype from = end + 1;;) {
        const qsizetype semi = line.indexOf(u';', from);
        fields.append(line.sliced(from, (semi < 0 ? line.size() : semi) - from).toString());
        if (semi < 0)
            break;
        from = semi + 1;
    }
    // Splitting "0;3;12.5k;" gives "0", "3", "12.5k" and "", and the last one is dropped, leaving
    // fields 3, 4 and 5. Empty fields inside the line stay, so the numbering holds.
    if (!fields.isEmpty() && fields.last().isEmpty())
        fields.removeLast(); // the ";" that ends the last field
    LineDecoder d{doc, rec, code, protVer, node, int(fields.size()) + 2};

    // Function 65 has no field map. A map's presets set state bytes before any field is read, so
    // its conditions can test them.
    const FieldMap *map = code == 65 ? nullptr : fieldMapFor(code);
    if (map) {
        for (const auto &p : map->presets)
            rec.state[p.first & 3] = std::uint8_t(p.second);
    } else if (code != 65) {
        // A code that has a sub-record but no map flags the line; its units are already filled by
        // then.
        doc.newFunction = true;
        return;
    }
    for (int i = 0; i < fields.size(); ++i) {
        // Fields are numbered from 3: 'F' is field 1 and the code is field 2.
        const int f = i + 3;
        if (code == 65)
            d.power(f, fields[i]);
        else if (!(code == 66 && d.solarCurve(f, fields[i])))
            d.byMap(*map, f, fields[i]);
    }
}

} // namespace dv
