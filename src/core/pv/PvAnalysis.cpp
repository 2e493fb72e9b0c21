/*
 * Turns every result node of a document into one text table, with a data row for each raw result
 * line and a cell for each quantity column. Each column's notation, joined with its group's
 * condition, is parsed into a Source: which value, text, scope or curve field it reads, and which
 * state-byte conditions must hold. buildAnalysisTable walks the tree twice. The first pass finds
 * which fixed columns and harmonics ever carry a value. The second writes the header and the rows.
 * Both passes reuse one ResultDocument, whose rd.current record cellText reads right after each
 * DecodeResultLine, so each line must be decoded before its cells are taken. The text is converted
 * to Windows-1252, and WriteAnalysisTable stores it through QSaveFile.
 */
#include "PvAnalysis.h"

#include "PvAnalysisColumns.h"
#include "core/document/Document.h"
#include "core/link/FirmwareVariant.h"
#include "core/results/ResultDecoder.h"
#include "core/structure/ItemType.h"
#include "core/text/CodePage.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <vector>

namespace dv {
namespace {

// One condition of a source: state byte `byte` of the record in (or, negated, not in) a set.
struct Condition
{
    // Index into rec.state; parseCondition reads it from a single digit, so it is 0 to 9.
    int byte = 0;
    bool negate = false;
    QSet<int> values;
    // Membership compared with negate. For "b2!=24" with state[2] equal to 24, contains is true
    // and negate is true, so the condition fails.
    bool holds(const TFunct &rec) const { return values.contains(rec.state[size_t(byte)]) != negate; }
};

enum class SourceKind { Value, Text, ScopeU, ScopeI, Curve };
enum class CurvePart { U, I, P, Ustc, Istc, Pstc };

struct Source
{
    SourceKind kind = SourceKind::Value;
    int field = 0;
    CurvePart curve = CurvePart::U;
    std::vector<Condition> conditions;
    bool convert = false;
    bool strip = false;
};

// "14-23,30" gives 14 through 23 and 30. A reversed range such as "5-3" inserts nothing, and a
// part that is not a number inserts 0, since toInt returns 0 on failure.
QSet<int> parseSet(QStringView text)
{
    QSet<int> out;
    for (QStringView part : text.split(u',')) {
        const qsizetype dash = part.indexOf(u'-');
        if (dash < 0) {
            out.insert(part.toInt());
        } else {
            for (int v = part.left(dash).toInt(); v <= part.mid(dash + 1).toInt(); ++v)
                out.insert(v);
        }
    }
    return out;
}

// "b2=14-23", "b2!=24", "b0=1"
bool parseCondition(QStringView word, Condition *out)
{
    // Four characters is the shortest form, such as "b0=1": 'b', the byte digit, '=' and at least
    // one value.
    if (word.size() < 4 || word[0] != u'b' || !word[1].isDigit())
        return false;
    out->byte = word[1].digitValue();
    qsizetype at = 2;
    if (word[at] == u'!') {
        out->negate = true;
        ++at;
    }
    if (word[at] != u'=')
        return false;
    out->values = parseSet(word.mid(at + 1));
    return true;
}

// The group condition is appended so that every column of a group also carries the group's
// conditions. Words are read in order, so a later kind word overrides an earlier one, and unknown
// words are ignored.
Source parseSource(const char *notation, const char *groupCondition)
{
    Source s;
    const QString text = QString::fromLatin1(notation) + u' ' + QString::fromLatin1(groupCondition);
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    static const QStringList curveParts = {QStringLiteral("U"), QStringLiteral("I"), QStringLiteral("P"),
                                           QStringLiteral("Ustc"), QStringLiteral("Istc"), QStringLiteral("Pstc")};
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &w = words[i];
        Condition c;
        if (w == u"conv") {
            s.convert = true;
        } else if (w == u"strip") {
            s.strip = true;
        } else if (w == u"scopeU") {
            s.kind = SourceKind::ScopeU;
        } else if (w == u"scopeI") {
            s.kind = SourceKind::ScopeI;
        } else if (w == u"curve" && i + 1 < words.size()) {
            s.kind = SourceKind::Curve;
            // "curve" consumes the next word. An unknown part name gives index -1, which is
            // clamped to 0 and so selects U.
            s.curve = CurvePart(std::max<qsizetype>(0, curveParts.indexOf(words[++i])));
        } else if ((w[0] == u'V' || w[0] == u'T') && w.size() > 1 && w[1].isDigit()) {
            s.kind = w[0] == u'V' ? SourceKind::Value : SourceKind::Text;
            s.field = w.mid(1).toInt();
        } else if (parseCondition(w, &c)) {
            s.conditions.push_back(std::move(c));
        }
    }
    return s;
}

// A column of the table as it is written: its group, its header template, its source, and for
// the harmonics columns which harmonic and whether voltage or current.
struct Column
{
    // cellText and headerOf dereference this without a check, so every column that is used must
    // have a group.
    const PvGroupDef *group = nullptr;
    QString headerTemplate;
    Source source;
    int harmonic = -1;     // >= 0: a harmonics column
    bool harmonicCurrent = false;
    // Set by the first pass once any line yields a non-empty cell, or forced by the group's
    // per-mode flag. Only present columns reach the table.
    bool present = false;
};

std::vector<Column> fixedColumns()
{
    std::vector<Column> out;
    for (const PvGroupDef &g : pvAnalysisGroups()) {
        for (const PvColumnDef &c : g.columns)
            out.push_back({&g, QString::fromUtf8(c.header), parseSource(c.source, g.condition)});
    }
    return out;
}

// For containsRule groups the placeholder anywhere in the text means no value; otherwise only a
// leading placeholder does.
bool isMissing(const QString &value, bool containsRule)
{
    if (value.isEmpty())
        return true;
    return containsRule ? value.contains(noValuePlaceholder()) : value.startsWith(noValuePlaceholder());
}

QString curveText(const TGraph_Piont &p, CurvePart part)
{
    switch (part) {
    case CurvePart::U: return p.U_meas.value;
    case CurvePart::I: return p.I_meas.value;
    case CurvePart::P: return ToBaseUnitNumber(p.P_meas.value, p.P_meas.unit);
    case CurvePart::Ustc: return p.U_stc.value;
    case CurvePart::Istc: return p.I_stc.value;
    case CurvePart::Pstc: return ToBaseUnitNumber(p.P_stc.value, p.P_stc.unit);
    }
    return {};
}

// The cell of a column for the line just decoded into result (node: its curve points).
QString cellText(const Column &col, const TResultsData &result, const ResultNode &node)
{
    // The group's record chooses which sub-record of the decoded line all of its columns read.
    const TFunct &rec = result[col.group->record];
    const Source &s = col.source;
    for (const Condition &c : s.conditions)
        if (!c.holds(rec))
            return {};
    const bool containsRule = col.group->containsRule;
    // Harmonic columns ignore the source kind. Only the conditions above apply, and an index past
    // the record's harmonics gives an empty cell.
    if (col.harmonic >= 0) {
        if (col.harmonic >= rec.harmonics.size())
            return {};
        const TResultValue &v = col.harmonicCurrent ? rec.harmonics[col.harmonic].current
                                                    : rec.harmonics[col.harmonic].voltage;
        return isMissing(v.value, containsRule) ? QString() : v.value;
    }
    switch (s.kind) {
    case SourceKind::Value: {
        const TResultValue &v = rec.V(s.field);
        if (isMissing(v.value, containsRule))
            return {};
        QString text = s.convert ? ToBaseUnitNumber(v.value, v.unit) : v.value;
        // The last character is dropped after any conversion. The text is checked again because a
        // one-character text becomes empty here.
        if (s.strip)
            text.chop(1);
        return isMissing(text, containsRule) ? QString() : text;
    }
    case SourceKind::Text: {
        const QString &t = rec.T(s.field);
        return isMissing(t, containsRule) ? QString() : t;
    }
    case SourceKind::ScopeU:
    case SourceKind::ScopeI: {
        bool ok = false;
        // The point count comes from text field 13. A non-numeric count leaves ok false and the
        // cell empty, a negative count is clamped to 0, and the loop stops at the number of scope
        // entries.
        const int count = std::max(0, rec.T(13).trimmed().toInt(&ok));
        QString cell;
        for (int i = 0; ok && i < count && i < rec.scope.size(); ++i)
            cell += (s.kind == SourceKind::ScopeU ? rec.scope[i].voltage.value : rec.scope[i].current.value) + u'?';
        return cell;
    }
    case SourceKind::Curve: {
        QString cell;
        // Curve points come from the ResultNode that DecodeResultLine fills across an item's
        // lines, not from the record. Each point is followed by '?'.
        for (const TGraph_Piont &p : node.solar.Points)
            cell += curveText(p, s.curve) + u'?';
        return cell;
    }
    }
    return {};
}

// "{key}" in a header template stands for the language text of key.
QString expandHeader(const QString &pattern, const ResultTexts &texts)
{
    QString out;
    qsizetype at = 0;
    while (at < pattern.size()) {
        const qsizetype open = pattern.indexOf(u'{', at);
        const qsizetype close = open < 0 ? -1 : pattern.indexOf(u'}', open);
        if (close < 0) {
            out += pattern.mid(at);
            break;
        }
        out += pattern.mid(at, open - at);
        out += texts.text(pattern.mid(open + 1, close - open - 1).toLatin1());
        at = close + 1;
    }
    return out;
}

QString headerOf(const Column &col, const ResultTexts &texts)
{
    const PvGroupDef &g = *col.group;
    // Literal groups show their name as written; the others use it as a language key.
    QString cell = g.literal ? QString::fromLatin1(g.name) : texts.text(QByteArray(g.name));
    if (col.harmonic >= 0) {
        const QString unit = texts.text(col.harmonicCurrent ? "Unit_A" : "Unit_V");
        // For example, current harmonic 3 gives the group text, "  Ih3 [", the language text of
        // Unit_A, then "]".
        return cell + (col.harmonicCurrent ? QStringLiteral("  Ih") : QStringLiteral("  Uh"))
            + QString::number(col.harmonic) + QStringLiteral(" [") + unit + u']';
    }
    return cell + expandHeader(col.headerTemplate, texts);
}

// Rows of the table come only from items of these two types.
bool isResultNode(const TStructItemData &item) { return item.Type == 23 || item.Type == 24; }

QString pathOf(const StructureNode *node)
{
    QStringList names;
    // The node itself and the root are left out. Parent names run from the top down, joined by
    // backslashes.
    for (const StructureNode *p = node->parent(); p && !p->isRoot(); p = p->parent())
        names.prepend(p->item.Name);
    return names.join(u'\\');
}

int numberOr(const QString &text, int fallback)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // A negative or non-numeric text gives the fallback.
    return ok && n >= 0 ? n : fallback;
}

} // namespace

QString pvAnalysisFileName(PvAnalysisMode mode)
{
    return mode == PvAnalysisMode::Panel ? QStringLiteral("Panel_Analyse.txt") : QStringLiteral("IV_Analyse.txt");
}

bool pvAnalysisModeFor(int subMode, PvAnalysisMode *mode)
{
    // Only sub-modes 4 and 0 have an analysis; any other value, including -1, returns false and
    // leaves *mode as it was.
    if (subMode == 4)
        *mode = PvAnalysisMode::CurrentVoltage;
    else if (subMode == 0)
        *mode = PvAnalysisMode::Panel;
    else
        return false;
    return true;
}

QString ToBaseUnitNumber(const QString &value, const QString &unit)
{
    if (value.isEmpty())
        return {};
    QString number;
    QChar comparison;
    QChar prefix;
    // Separators are collected into a number with '.' as the decimal point. The last comparison
    // sign and the last prefix letter seen anywhere in the text are kept.
    for (const QChar c : value) {
        if (c.isDigit() || c == u'.' || c == u',')
            number += c == u',' ? u'.' : c;
        else if (c == u'-' && number.isEmpty())
            number += c; // a sign before the digits: negative powers and temperatures stay negative
        else if (c == u'<' || c == u'>')
            comparison = c;
        else if (c == u'k' || c == u'M' || c == u'G' || c == u'm' || c == u'u')
            prefix = c;
    }
    bool ok = false;
    double n = number.toDouble(&ok);
    if (!ok)
        return value;
    // The unit's first letter sets the factor first, and a prefix in the value overrides it. For
    // "2.5k" with "Ohm", the number is 2.5 and the prefix k gives 1e3, so the result is 2500. For
    // "<0.1" with unit "M", the factor is 1e6 and the result is "<100000".
    double factor = 1;
    if (unit.startsWith(u'G'))
        factor = 1e9;
    else if (unit.startsWith(u'M'))
        factor = 1e6;
    else if (unit.startsWith(u'k'))
        factor = 1e3;
    if (!prefix.isNull()) {
        switch (prefix.unicode()) {
        case 'G': factor = 1e9; break;
        case 'M': factor = 1e6; break;
        case 'k': factor = 1e3; break;
        case 'm': factor = 1e-3; break;
        case 'u': factor = 1e-6; break;
        }
    }
    n *= factor;
    // With 15 significant digits in 'g' format, 4.4e9 prints as "4400000000" rather than in
    // exponent form.
    QString out = QString::number(n, 'g', 15);
    if (!comparison.isNull())
        out.prepend(comparison);
    return out;
}

int pvSubModeOf(const TStructItemData &item, const ResultTexts &texts, const QString &firmwareVariant)
{
    if (item.FP_Strings.isEmpty())
        return -1;
    ResultDocument rd(texts);
    rd.firmwareVariant = firmwareVariant;
    // Only the first raw line is decoded, and no ResultNode is passed since curve points are not
    // needed.
    DecodeResultLine(rd, item.FP_Strings.first(), item.ProtVer, nullptr);
    if (rd.current.code() != 66)
        return -1;
    // Only a function-66 result has a sub-mode; it is state byte 0 of its SOLAR record.
    return rd.current[SubRecord::SOLAR].state[0];
}

bool pvAnalysisModeOf(const Document &doc, const StructureNode &node, const ResultTexts &texts, PvAnalysisMode *mode)
{
    if (node.item.Type != ItemType::Measurement && node.item.Type != ItemType::MeasurementCurve)
        return false;
    const QString variant = DeriveFirmwareVariant(doc.firmwareVariantSource(), VariantTarget::Child);
    return pvAnalysisModeFor(pvSubModeOf(node.item, texts, variant), mode);
}

PvAnalysisTable buildAnalysisTable(const Document &doc, const ResultTexts &texts, const QString &firmwareVariant,
                                   PvAnalysisMode mode, QChar delimiter, const QString &lineEnd)
{
    PvAnalysisTable table;
    // The column list is built anew on each call, so the present flags start false.
    std::vector<Column> fixed = fixedColumns();
    const std::vector<StructureNode *> nodes = doc.structure.tree.nodesInTreeOrder();

    ResultDocument rd(texts);
    rd.firmwareVariant = firmwareVariant;
    // Which harmonics carry values, and the harmonics count the table shows.
    QSet<int> harmonicsU, harmonicsI;
    // lastHasCount and lastCount describe only the very last decoded line of the document, while
    // lastSeenCount keeps the last non-empty count found on any line.
    int lastSeenCount = 0;
    bool lastHasCount = false;
    int lastCount = 0;
    for (const StructureNode *node : nodes) {
        const TStructItemData &item = node->item;
        if (item.FP_Strings.isEmpty())
            continue;
        // A fresh ResultNode for each item keeps curve points from running across items, while rd
        // carries over from line to line.
        ResultNode rn;
        rn.protVer = item.ProtVer;
        for (const QString &line : item.FP_Strings) {
            DecodeResultLine(rd, line, item.ProtVer, &rn);
            for (Column &col : fixed)
                if (!col.present && !cellText(col, rd.current, rn).isEmpty())
                    col.present = true;
            const TFunct &power = rd.current[SubRecord::POWER];
            // Harmonics are gathered only from lines whose POWER state byte 0 is 2.
            if (power.state[0] == 2) {
                for (int k = 0; k < power.harmonics.size(); ++k) {
                    if (!isMissing(power.harmonics[k].voltage.value, false))
                        harmonicsU.insert(k);
                    if (!isMissing(power.harmonics[k].current.value, false))
                        harmonicsI.insert(k);
                }
            }
            const QString count = power.T(12).trimmed();
            lastHasCount = !count.isEmpty();
            if (lastHasCount) {
                lastCount = numberOr(count, 0);
                lastSeenCount = lastCount;
            }
        }
    }
    for (Column &col : fixed) {
        const PvGroupDef &g = *col.group;
        if (mode == PvAnalysisMode::CurrentVoltage ? g.forcedCurrentVoltage : g.forcedPanel)
            col.present = true;
    }
    // If the final line has count "7", the table shows 7 harmonics. If the final line has no
    // count, the panel analysis uses 11 and the I-U analysis uses the last count seen, such as 5.
    const int harmonicsCount = lastHasCount ? lastCount : (mode == PvAnalysisMode::Panel ? 11 : lastSeenCount);

    // The table's columns in order: the harmonics columns follow the group's two THD columns.
    std::vector<Column> columns;
    for (size_t i = 0; i < fixed.size(); ++i) {
        if (fixed[i].present)
            columns.push_back(fixed[i]);
        // Harmonic columns follow the group's last fixed column: voltage first, then current, each
        // in ascending k. Only harmonics seen with a value and below harmonicsCount are included.
        const bool lastOfGroup = i + 1 == fixed.size() || fixed[i + 1].group != fixed[i].group;
        if (lastOfGroup && fixed[i].group->harmonics) {
            for (int current = 0; current < 2; ++current) {
                for (int k = 0; k < harmonicsCount; ++k) {
                    if (!(current ? harmonicsI : harmonicsU).contains(k))
                        continue;
                    // Parsing an empty notation with the group condition gives the harmonic column
                    // just the group's state conditions.
                    Column h{fixed[i].group, QString(), Source{}, k, current == 1, true};
                    h.source.conditions = parseSource("", fixed[i].group->condition).conditions;
                    columns.push_back(std::move(h));
                }
            }
        }
    }
    // The column count is set before the result-node check, so it is filled in even when no table
    // text is written.
    table.columns = int(columns.size());

    for (const StructureNode *node : nodes)
        if (isResultNode(node->item))
            table.hasResultNode = true;
    if (!table.hasResultNode)
        return table;

    QString out;
    // The first header cell joins the three instrument fields with '?'. It sits above the path
    // column, and "Date/Time" sits above the date column.
    out += doc.instrumentField(DocInstrument::TypeCode) + u'?' + doc.instrumentField(DocInstrument::Model) + u'?'
        + doc.instrumentField(DocInstrument::SerialNumber) + delimiter;
    out += QStringLiteral("Date/Time") + delimiter;
    for (const Column &col : columns)
        out += headerOf(col, texts) + delimiter;
    out += lineEnd;

    for (const StructureNode *node : nodes) {
        const TStructItemData &item = node->item;
        if (!isResultNode(item) || item.FP_Strings.isEmpty())
            continue;
        const QString path = pathOf(node);
        // Only a date line carries the date; any other first line leaves the cell empty.
        const QString first = item.ResText.value(0);
        // The date cell is the text after the "X#PD" prefix of the first result text, and it
        // repeats on every row of the item.
        const QString when = first.startsWith(QLatin1String("X#PD")) ? first.mid(4) : QString();
        ResultNode rn;
        rn.protVer = item.ProtVer;
        for (const QString &raw : item.FP_Strings) {
            QString line = path + delimiter + when + delimiter;
            DecodeResultLine(rd, raw, item.ProtVer, &rn);
            for (const Column &col : columns)
                line += cellText(col, rd.current, rn) + delimiter;
            line += lineEnd;
            // The decimal point becomes a comma across the whole data line, path and date
            // included; the header keeps its points.
            line.replace(u'.', u',');
            out += line;
            ++table.dataLines;
        }
    }
    table.bytes = toCp1252(out);
    return table;
}

bool WriteAnalysisTable(const QString &path, const PvAnalysisTable &table, QString *error)
{
    QSaveFile file(path);
    // A short write also fails. Without commit the target file is left untouched, and error takes
    // the save file's message.
    if (!file.open(QIODevice::WriteOnly) || file.write(table.bytes) != table.bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace dv
