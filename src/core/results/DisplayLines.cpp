/*
 * Holds the shared helpers the display templates build their lines with, and the entry points that
 * turn raw result lines into them. BuildDisplayLines finds the current code's sub-record and asks
 * each template family in turn until one draws it. ResultLineRenderer decodes and draws one raw
 * line at a time into a fresh line list, while renderResultLines gathers a whole list into one
 * node. Only raw lines beginning with 'F' are decoded; the others add nothing.
 */
#include "DisplayBuilder.h"

namespace dv {

QString statusSuffix(int statusByte)
{
    // Status bytes not listed (3, 4, 7, 8 and above 10) give no suffix.
    switch (statusByte) {
    case 0: return QStringLiteral("#Cb#AR#K023");
    case 1: return QStringLiteral("#CR#AR#K020");
    case 2: return QStringLiteral("#CR#AR#K024");
    case 5: return QStringLiteral("#Cb#AR#K000");
    case 6: return QStringLiteral("#Cb#AR");
    case 9: return QStringLiteral("#Cb#ARHIGH");
    case 10: return QStringLiteral("#Cb#ARLOW");
    default: return {};
    }
}

QString PadPlaceholder(const QString &text, int width)
{
    static const QString run = QStringLiteral("#S272");
    QString out = text;
    // A leading run of four, three, two or one "#S272" codes becomes as many underscores; after
    // the four-run the text starts with '_', so the shorter checks no longer match.
    if (out.startsWith(run.repeated(4)))
        out.replace(0, run.size() * 4, QStringLiteral("____"));
    if (out.startsWith(run.repeated(3)))
        out.replace(0, run.size() * 3, QStringLiteral("___"));
    else if (out.startsWith(run.repeated(2)))
        out.replace(0, run.size() * 2, QStringLiteral("__"));
    else if (out.startsWith(run))
        out.replace(0, run.size(), QStringLiteral("_"));
    const bool marked = out.contains(QLatin1String("#S370")) || out.contains(QLatin1String("#S371"));
    // Texts carrying #S370 or #S371 get four extra columns, and longer texts are never cut.
    // Example: "#S272#S272#S272 V" at width 8 becomes "___ V" plus three spaces.
    const int target = marked ? width + 4 : width;
    if (out.size() < target)
        out += QString(target - out.size(), u' ');
    return out;
}

QString ChecklistMark(int code, QChar mark)
{
    if (code == 16) {
        switch (mark.unicode()) {
        case '0': return QStringLiteral(" #S343");
        case '1': return QStringLiteral(" #S344");
        case '2': return QStringLiteral(" #S342");
        default: return {};
        }
    }
    const bool checklist = (code >= 22 && code <= 24) || (code >= 30 && code <= 32) || (code >= 36 && code <= 39);
    if (!checklist)
        return {};
    struct Mark { char c; const char *symbol; };
    // Checklist marks are symbols with a space on either side; '6', '9' and any other unlisted
    // character give no mark.
    static const Mark marks[] = {
        {'1', " #S348 "}, {'2', " #S349 "}, {'3', " #S352 "}, {'4', " #S351 "}, {'5', " #S350 "},
        {'7', " #S363 "}, {'8', " #S364 "}, {'A', " #S365 "}, {'B', " #S366 "}, {'C', " #S367 "},
    };
    for (const Mark &m : marks)
        if (mark == QLatin1Char(m.c))
            return QString::fromLatin1(m.symbol);
    return {};
}

QStringList layoutToWidth(const QString &text, const TextWidth &width)
{
    // At least one unit of room, so even a non-positive available width still makes progress one
    // character per line.
    const int room = std::max(1, width.available());
    QStringList out;
    for (const QString &para : text.split(u'\n')) {
        // Most texts fit whole; a text's width is never less than that of its beginning, so the
        // words laid one by one would all go on this one line.
        if (width.width(para) <= room) {
            out.append(para);
            continue;
        }
        QString current;
        bool started = false;
        // Words are filled greedily: a word joins the line while it stays within the room;
        // otherwise the line so far is closed and the word starts the next one.
        for (QString word : para.split(u' ')) {
            const QString candidate = started ? current + u' ' + word : word;
            if (width.width(candidate) <= room) {
                current = candidate;
                started = true;
                continue;
            }
            if (started)
                out.append(current);
            // A word wider than the room is broken where it no longer fits.
            while (word.size() > 1 && width.width(word) > room) {
                // Takes the longest prefix that fits, but at least one character, so each pass
                // shortens the word; the rest then continues as an ordinary word.
                int n = 1;
                while (n < word.size() && width.width(word.left(n + 1)) <= room)
                    ++n;
                out.append(word.left(n));
                word = word.mid(n);
            }
            current = word;
            started = true;
        }
        out.append(current);
    }
    return out;
}

void WrapToWidth(const QString &prefix, const QString &text, QStringList &lines, const TextWidth &width)
{
    const QStringList laid = layoutToWidth(text, width);
    QString further = prefix;
    // Continuation lines move from level one to level two and are indented three spaces, e.g.
    // "X#PR#FB#L1" continues as "X#PR#FB#L2   ".
    further.replace(QLatin1String("#L1"), QLatin1String("#L2"));
    for (int i = 0; i < laid.size(); ++i)
        lines.append(i == 0 ? QString(prefix + laid[i]) : QString(further + QStringLiteral("   ") + laid[i]));
}

QByteArray textCodeKey(int n)
{
    // Texts 20, 22 and 23 come from their "_B" keys, e.g. "text22_B".
    if (n == 20 || n == 22 || n == 23)
        return "text" + QByteArray::number(n) + "_B";
    return "text" + QByteArray::number(n);
}

int levelOneLineCount(const QStringList &lines)
{
    int n = 0;
    // Any line containing "#L1" anywhere in it counts as one result.
    for (const QString &l : lines)
        if (l.contains(QLatin1String("#L1")))
            ++n;
    return n;
}

bool DisplayBuilder::variantIs(std::initializer_list<const char *> names) const
{
    for (const char *n : names)
        if (doc.firmwareVariant == QLatin1String(n))
            return true;
    return false;
}

void DisplayBuilder::limit(int n, bool notPlaceholder)
{
    // Limit values of "-" are never shown; the placeholder is skipped only when the caller asks.
    if (val(n) == QLatin1String("-") || (notPlaceholder && val(n) == noValuePlaceholder()))
        return;
    add(QStringLiteral("X#PL#L3") + tx("text559") + QStringLiteral(": ") + v(n));
}

QString DisplayBuilder::systemText(int sysByte) const
{
    switch (sysByte) {
    case 1: return tx("Unit_SYS-TN/TT");
    case 2: return tx("Unit_SYS-IT");
    case 3: return tx("Unit_SYS-RV55");
    case 4: return tx("Unit_SYS-RV63");
    case 5: return tx("Unit_SYS-PP230");
    default: return {};
    }
}

void DisplayBuilder::system(int sysByte)
{
    // Byte 0 adds nothing; a byte outside 1-5 still adds the label, followed by an empty system
    // text.
    if (sysByte != 0)
        add(QStringLiteral("X#PR#L3") + tx("System_7") + u' ' + systemText(sysByte));
}

QString rcdPhase(int s)
{
    switch (s) {
    case 4: case 7: case 10: case 13: return QStringLiteral(" L1/PE");
    case 5: case 8: case 11: case 14: return QStringLiteral(" L2/PE");
    case 6: case 9: case 12: case 15: return QStringLiteral(" L3/PE");
    default: return {};
    }
}

QString isoPair(int s)
{
    static const char *const pairs[] = {" L/E", " L/N", " L/L", " N/E", " L1/N", " L2/N", " L3/N",
                                        " L1/PE", " L2/PE", " L3/PE", " N/PE", " L1/L2", " L1/L3", " L2/L3"};
    // Subfunctions 10-23 index the table from 10; any other value gives an empty pair.
    return s >= 10 && s <= 23 ? QString::fromLatin1(pairs[s - 10]) : QString();
}

QString linePair(int s)
{
    static const char *const pairs[] = {" L1/N", " L2/N", " L3/N", " L1/L2", " L1/L3", " L2/L3"};
    // Subfunctions 3-8 and 10-15 name the same six pairs in the same order.
    if (s >= 3 && s <= 8)
        return QString::fromLatin1(pairs[s - 3]);
    if (s >= 10 && s <= 15)
        return QString::fromLatin1(pairs[s - 10]);
    return {};
}

void BuildDisplayLines(const ResultDocument &doc, ResultNode &node, const TextWidth *width)
{
    // Without a given width the fixed measure is used; it is static, so the reference kept in the
    // builder stays valid.
    static const FixedTextWidth fixed;
    DisplayBuilder b(doc, node, width ? *width : fixed);
    b.code = doc.current.code();
    SubRecord sub{};
    // Negative codes and codes without a sub-record draw nothing.
    if (b.code < 0 || !subRecordForCode(b.code, &sub))
        return;
    b.r = &doc.current[sub];
    // || stops at the first family that returns true, so a code is drawn by the earliest family
    // that has a template for it.
    b.textProtocol() || b.highVoltage() || b.power() || b.solar() || b.uif() || b.binaryFamily()
        || b.olderCodes() || b.checklist();
}

ResultLineRenderer::ResultLineRenderer(const ResultTexts &texts, const TextWidth &width, const QString &firmwareVariant)
    : m_doc(texts), m_width(width)
{
    m_doc.firmwareVariant = firmwareVariant;
}

QStringList ResultLineRenderer::displayLines(const QString &rawLine, int protVer, bool *unknownFunction)
{
    // Reset on each call so the result holds only this line's display lines and flag; m_doc itself
    // is not cleared, so whatever DecodeResultLine stores in it carries into the next call.
    m_doc.newFunction = false;
    m_node.displayLines.clear();
    m_node.protVer = protVer;
    if (rawLine.startsWith(u'F')) {
        DecodeResultLine(m_doc, rawLine, protVer, &m_node);
        BuildDisplayLines(m_doc, m_node, &m_width);
    }
    if (unknownFunction)
        *unknownFunction = m_doc.newFunction;
    return m_node.displayLines;
}

RenderedResults renderResultLines(const QStringList &rawLines, int protVer, const QString &firmwareVariant,
                                  const ResultTexts &texts, const TextWidth &width)
{
    ResultDocument doc(texts);
    doc.firmwareVariant = firmwareVariant;
    ResultNode node;
    node.protVer = protVer;
    for (const QString &raw : rawLines) {
        if (!raw.startsWith(u'F'))
            continue;
        DecodeResultLine(doc, raw, protVer, &node);
        BuildDisplayLines(doc, node, &width);
    }
    RenderedResults out;
    out.displayLines = node.displayLines;
    out.resultCount = levelOneLineCount(node.displayLines);
    out.newFunction = doc.newFunction;
    out.solar = node.solar;
    return out;
}

} // namespace dv
