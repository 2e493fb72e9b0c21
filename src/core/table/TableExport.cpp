/*
 * Writes the results table out as plain text, CSV or JSON, and converts between items and their
 * slash-joined paths. Text export joins the rows tableTextRows builds and encodes them in the
 * chosen code page. CSV walks the table row by row, resolving each row to its node and lines
 * through ResultsTable. JSON walks the structure from the selected item and decodes each result
 * node's raw lines again into records and fields. Each format depends on the table having been
 * assigned and counted at its current level.
 */
#include "TableExport.h"

#include "ClipBrdText.h"
#include "core/proreport/ReportQuantities.h"
#include "core/results/ResultDecoder.h"
#include "core/structure/StructureTree.h"
#include "core/text/CodePage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace dv {
namespace {
// Quotes the field only when it holds a comma, quote or line break, and doubles inner quotes: a"b
// becomes "a""b".
QString csvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString q = text;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// A line for readers outside the program: the left-aligned text, and what the table sets against
// the right edge (a status word) after the same gap the copy puts there.
struct ReadableLine
{
    QString left, right;
    QString joined() const { return right.isEmpty() ? left : left + kRightRunGap + right; }
};
// Splits the runs by alignment into two copies of the line, keeping their order. Right-aligned
// runs go right and all others go left. Only the right part is trimmed, so the left keeps its
// indentation.
ReadableLine readable(const ParsedLine &p)
{
    ParsedLine l = p, r = p;
    l.runCount = r.runCount = 0;
    for (int i = 0; i < p.runCount; ++i)
        (p.run(i).Alignment == AlignRight ? r : l).runs[size_t((p.run(i).Alignment == AlignRight ? r : l).runCount++)] = p.run(i);
    return {joinResultRuns(l), joinResultRuns(r).trimmed()};
}

// The text lines of a row's results cell as the CSV gives them: symbols as the screen shows
// them ("Ω", not the word the 8-bit copy uses).
QStringList readableCell(const QStringList &rowLines, DetailLevel level, const ResultTexts &texts)
{
    QStringList out;
    // Title lines give their joined title, and date lines give their first text. R and L lines
    // appear only when shown at the level, indented two spaces per step. Lines with no kind give
    // an empty line, and any other kind is dropped.
    for (const QString &l : rowLines) {
        const ParsedLine p = parseReadable(l, texts);
        if (p.kind == u'V')
            out << joinTitleRuns(p);
        else if (p.kind == u'D')
            out << p.firstText();
        else if ((p.kind == u'R' || p.kind == u'L') && lineShownAtLevel(p.level, level))
            out << QString(2 * lineIndentSteps(p.level, level), u' ') + readable(p).joined();
        else if (p.kind.isNull())
            out << QString();
    }
    return out;
}

// The status word at the end of a result's title line (its right-aligned text).
QString titleStatus(const QStringList &rowLines, const ResultTexts &texts)
{
    // Only the first title line counts, even when it has no right-aligned text.
    for (const QString &l : rowLines) {
        if (!l.contains(QLatin1String("#L1")))
            continue;
        const ParsedLine p = parseReadable(l, texts);
        QString word;
        for (int i = 0; i < p.runCount; ++i)
            if (p.run(i).Alignment == AlignRight)
                word += p.run(i).Text;
        return word.trimmed();
    }
    return {};
}

// The label the table shows in front of a value, whole ("R" for "R: 0.3MΩ", "Limit value" for
// "Limit value: 1MΩ"): the words before ": " right before the value's text, back to the start of
// the line, a gap of two blanks or the end of the value before; empty when the value is shown
// without one.
QString labelOf(const QStringList &lines, const QString &shown)
{
    // Traced on "Um: 500V Limit: 1MΩ" with "1MΩ": the value follows ": ", so the text before it is
    // "Um: 500V Limit". That text holds no double blank, and its last ": " is followed by "500V",
    // so the label is what comes after, "Limit". Each occurrence of the value is tried until one
    // yields a label.
    if (shown.isEmpty())
        return {};
    for (const QString &line : lines) {
        for (qsizetype at = line.indexOf(shown); at >= 0; at = line.indexOf(shown, at + 1)) {
            const qsizetype end = at + shown.size();
            // A digit, point or comma after the match means it is part of a longer number, such as
            // "1" inside "12".
            if (end < line.size() && (line.at(end).isDigit() || line.at(end) == u'.' || line.at(end) == u','))
                continue; // part of a longer number
            // At least three characters must come before the value: a one-letter label and its ":
            // ".
            if (at < 3 || line.at(at - 1) != u' ' || line.at(at - 2) != u':')
                continue;
            QString label = line.left(at - 2);
            const qsizetype gap = label.lastIndexOf(QLatin1String("  "));
            if (gap >= 0)
                label = label.mid(gap + 2);
            // "Um: 500V Limit: 1MΩ": the label starts behind the value of the pair before.
            const qsizetype colon = label.lastIndexOf(QLatin1String(": "));
            if (colon >= 0) {
                const qsizetype valueEnd = label.indexOf(u' ', colon + 2);
                label = valueEnd >= 0 ? label.mid(valueEnd + 1) : QString();
            }
            label = label.trimmed();
            if (!label.isEmpty())
                return label;
        }
    }
    return {};
}

// A value's text as a JSON number where it is one ("0.3", "12,5"; not "<0.01" or ">999").
QJsonValue numberOrText(const QString &text)
{
    bool ok = false;
    const double v = QString(text).replace(u',', u'.').toDouble(&ok);
    return ok ? QJsonValue(v) : QJsonValue(text);
}

QJsonArray decodedValues(const TStructItemData &d, const ResultTexts &texts, const QString &firmwareVariant)
{
    QStringList shownLines; // the node's lines as the table shows them, for the values' labels
    for (const QString &l : d.ResText)
        shownLines << plainText(l, texts);
    QJsonArray out;
    ResultDocument doc(texts);
    doc.firmwareVariant = firmwareVariant;
    // Each raw line becomes one object with its text and function code. The record, state bytes
    // and fields are added only when the code has a sub-record.
    for (const QString &line : d.FP_Strings) {
        ClearCurrentResult(doc);
        DecodeResultLine(doc, line, d.ProtVer, nullptr);
        QJsonObject result;
        result[QStringLiteral("raw")] = line;
        const int code = doc.current.code();
        result[QStringLiteral("function")] = code;
        SubRecord sr;
        if (code >= 0 && subRecordForCode(code, &sr)) {
            const TFunct &f = doc.current[sr];
            result[QStringLiteral("record")] = QString::fromLatin1(subRecordLayout(sr).name);
            QJsonArray state;
            for (auto b : f.state)
                state.append(int(b));
            result[QStringLiteral("state")] = state;
            QJsonArray fields;
            // Fields are numbered from 1. Empty values are skipped, but the others keep their own
            // number, so V3 stays V3.
            for (int i = 1; i <= f.fieldCount(); ++i) {
                const TResultValue &v = f.fields[i - 1];
                if (v.value.isEmpty())
                    continue;
                QJsonObject field;
                const bool isText = f.isText[i - 1];
                const QString value = plainText(QLatin1Char('X') + v.value, texts);
                const QString unit = isText ? QString() : plainText(QLatin1Char('X') + v.unit, texts);
                const QString fieldName = (isText ? QStringLiteral("T") : QStringLiteral("V")) + QString::number(i);
                // Unlabelled values are named by the report quantity they give, else by the field.
                QString name = labelOf(shownLines, value + unit);
                if (name.isEmpty())
                    name = reportQuantityOfField(doc.current, isText, i);
                field[QStringLiteral("name")] = name.isEmpty() ? fieldName : name;
                field[QStringLiteral("field")] = fieldName;
                field[QStringLiteral("value")] = isText ? QJsonValue(value) : numberOrText(value);
                if (!isText)
                    field[QStringLiteral("unit")] = unit;
                field[QStringLiteral("text")] = QString(value + unit);
                fields.append(field);
            }
            result[QStringLiteral("values")] = fields;
        }
        out.append(result);
    }
    return out;
}
} // namespace

// The match ignores case; when nothing matches, *out is left unchanged.
bool exportFormatFromName(const QString &name, ExportFormat *out)
{
    for (ExportFormat f : {ExportFormat::Text, ExportFormat::Csv, ExportFormat::Json})
        if (name.compare(exportFormatName(f), Qt::CaseInsensitive) == 0) {
            *out = f;
            return true;
        }
    return false;
}

QString exportFormatName(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Csv:
        return QStringLiteral("csv");
    case ExportFormat::Json:
        return QStringLiteral("json");
    case ExportFormat::Text:
        break;
    }
    return QStringLiteral("text");
}

// Only Text differs, taking "txt"; the other formats use their name.
QString exportFormatSuffix(ExportFormat format)
{
    return format == ExportFormat::Text ? QStringLiteral("txt") : exportFormatName(format);
}

// Joins every row with the options' delimiter and line end, then encodes the text into the code
// page whose number the options give.
QByteArray exportText(const ResultsTable &table, const ResultTexts &texts, const ExportOptions &options)
{
    const ClipGrid grid = tableTextRows(table, false, texts);
    const QString text = grid.join(0, grid.rowCount(), 0, 1, options.delimiter, options.lineEnd);
    return encodeCodePage(text, codePageFromNumber(options.codePage));
}

// Writes one line for each row from 1 to rowCount, so rowCount must be current; rows without a
// node are skipped. The Row column holds "header", "all" at Low, or the result number. Status is
// the parent's word on header rows, as the header shows it, and the title's right-aligned word on
// result rows. Lines end in CRLF, and the output is UTF-8.
QByteArray exportCsv(const ResultsTable &table, const ResultTexts &texts)
{
    QString out = QStringLiteral("Item,No,Row,Level,Status,Text\r\n");
    const QString level = detailLevelName(table.level());
    for (int row = 1; row <= table.rowCount(); ++row) {
        int index = 0;
        bool header = false;
        const StructureNode *n = table.nodeAtRow(row, &index, &header);
        if (!n)
            continue;
        const QStringList lines = table.GatherRowLines(row, texts);
        const QStringList text = readableCell(lines, table.level(), texts);
        QString status;
        QString kind;
        if (header) {
            kind = QStringLiteral("header");
            if (n->item.ShowStatus && n->parent())
                status = statusWord(n->parent()->item.Status, texts);
        } else {
            kind = table.level() == DetailLevel::Low ? QStringLiteral("all") : QString::number(row - n->item.FirstRow);
            status = titleStatus(lines, texts);
        }
        out += csvField(itemPath(n)) + u',' + QString::number(index + 1) + u',' + kind + u',' + level + u','
            + csvField(status) + u',' + csvField(text.join(u'\n')) + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

QByteArray exportJson(const ResultsTable &table, const ResultTexts &texts, const ExportOptions &options)
{
    QJsonObject root;
    root[QStringLiteral("format")] = QStringLiteral("dorvane-results");
    root[QStringLiteral("version")] = 2;
    root[QStringLiteral("level")] = detailLevelName(table.level());
    root[QStringLiteral("subItems")] = table.showSub();
    StructureNode *item = table.selectedItem();
    const auto layout = options.prettyJson ? QJsonDocument::Indented : QJsonDocument::Compact;
    if (!item) {
        root[QStringLiteral("item")] = QJsonValue::Null;
        return QJsonDocument(root).toJson(layout);
    }
    // Held in std::function so the lambda can call itself. Result nodes report their entry number,
    // their lines filtered by level, and their decoded results. Other nodes always list their
    // result children, and list other children only while descend is set; descend passes on down,
    // matching how AssignRows uses showSub.
    std::function<QJsonObject(const StructureNode *, bool)> nodeObject = [&](const StructureNode *n, bool descend) {
        QJsonObject o;
        const TStructItemData &d = n->item;
        o[QStringLiteral("name")] = d.Name;
        o[QStringLiteral("type")] = d.Type;
        o[QStringLiteral("path")] = itemPath(n);
        o[QStringLiteral("depth")] = n->level();
        QJsonObject status;
        status[QStringLiteral("code")] = int(d.Status);
        status[QStringLiteral("word")] = statusWord(d.Status, texts);
        o[QStringLiteral("status")] = status;
        if (isResultNode(n)) {
            int index = 0;
            // FirstRow is 0 for nodes AssignRows did not number, so "no" is omitted for them.
            if (d.FirstRow > 0 && table.nodeAtRow(d.FirstRow, &index))
                o[QStringLiteral("no")] = index + 1;
            QJsonArray lines;
            for (const QString &l : d.ResText) {
                const ParsedLine p = parseReadable(l, texts);
                if (p.kind != u'R' && p.kind != u'L' && p.kind != u'D')
                    continue;
                if ((p.kind == u'R' || p.kind == u'L') && !lineShownAtLevel(p.level, table.level()))
                    continue;
                QJsonObject line;
                line[QStringLiteral("kind")] = QString(p.kind);
                line[QStringLiteral("level")] = p.level;
                const ReadableLine text = readable(p);
                // Date lines keep their first text, and R and L lines are trimmed, with any
                // right-aligned word under "status".
                line[QStringLiteral("text")] = p.kind == u'D' ? p.firstText() : text.left.trimmed();
                if (!text.right.isEmpty())
                    line[QStringLiteral("status")] = text.right;
                lines.append(line);
            }
            o[QStringLiteral("lines")] = lines;
            o[QStringLiteral("results")] = decodedValues(d, texts, options.firmwareVariant);
            return o;
        }
        QJsonArray children;
        for (int i = 0; i < n->childCount(); ++i) {
            const StructureNode *c = n->child(i);
            if (isResultNode(c))
                children.append(nodeObject(c, false));
            else if (descend)
                children.append(nodeObject(c, true));
        }
        o[QStringLiteral("children")] = children;
        return o;
    };
    root[QStringLiteral("item")] = nodeObject(item, table.showSub());
    return QJsonDocument(root).toJson(layout);
}

QByteArray exportTable(const ResultsTable &table, const ResultTexts &texts, const ExportOptions &options)
{
    switch (options.format) {
    case ExportFormat::Csv:
        return exportCsv(table, texts);
    case ExportFormat::Json:
        return exportJson(table, texts, options);
    case ExportFormat::Text:
        break;
    }
    return exportText(table, texts, options);
}

// Names run from the topmost item below the root down to the node, joined by "/"; the root and
// null give an empty path. A "/" inside a name is not escaped, which findItemByPath allows for.
QString itemPath(const StructureNode *node)
{
    QStringList names;
    for (const StructureNode *n = node; n && !n->isRoot(); n = n->parent())
        names.prepend(n->item.Name);
    return names.join(u'/');
}

// An empty path means the root itself; null means no chain of children matches.
StructureNode *findItemByPath(const StructureTree &tree, const QString &path)
{
    StructureNode *root = tree.root();
    if (!root || path.isEmpty())
        return root;
    // Names may hold "/" themselves: try each child whose name is a prefix of what is left.
    std::function<StructureNode *(StructureNode *, QStringView)> find = [&](StructureNode *at, QStringView rest) -> StructureNode * {
        for (int i = 0; i < at->childCount(); ++i) {
            StructureNode *c = at->child(i);
            const QString &name = c->item.Name;
            if (rest == name)
                return c;
            // A child whose name is a prefix of the rest, followed by "/", is searched with what
            // remains; if that fails, later children are tried. Example: with children "A/B" and
            // "A", path "A/B/C" first seeks "C" under "A/B", then "B/C" under "A".
            if (rest.startsWith(name) && rest.size() > name.size() && rest.at(name.size()) == u'/')
                if (StructureNode *found = find(c, rest.mid(name.size() + 1)))
                    return found;
        }
        return nullptr;
    };
    return find(root, QStringView(path));
}

} // namespace dv
