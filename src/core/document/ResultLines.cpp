/*
 * Links the reader and writer to result lines. decodeResultLines runs each raw "F" line of an item
 * through the decoder. displayLinesToWrite picks the display lines that go back into the file and
 * leaves out those that decoding builds again. The other functions read single fields of raw, date
 * and AutoSEQ records by position.
 */
#include "ResultLines.h"

#include "core/structure/ItemType.h"

#include <algorithm>

namespace dv {

void decodeResultLines(TStructItemData &item, ResultLineDecoder *decoder, bool *newFunction)
{
    // Without a decoder nothing is touched and itemDecoded is not called, so the display lines
    // stay as read.
    if (!decoder)
        return;
    const bool resultNode = isMeasurementType(item.Type);
    // Items that are not result nodes are still decoded, so unknown functions are reported and
    // itemDecoded runs, but their lines are not kept.
    for (const QString &raw : std::as_const(item.FP_Strings)) {
        if (!raw.startsWith(u'F'))
            continue;
        bool unknown = false;
        const QStringList lines = decoder->displayLines(raw, item.ProtVer, &unknown);
        // This flag is only ever set to true, so one caller's flag can gather unknown functions
        // over many items.
        if (unknown && newFunction)
            *newFunction = true;
        if (resultNode)
            item.ResText += lines;
    }
    decoder->itemDecoded(item);
}

int resultFunctionCode(const QString &rawLine)
{
    if (!rawLine.startsWith(u'F'))
        return -1;
    // The second field, read in place (every raw line of a document is asked).
    const qsizetype from = rawLine.indexOf(u';');
    if (from < 0)
        return -1;
    const qsizetype to = rawLine.indexOf(u';', from + 1);
    // Example: "F;202;2;..." has from 1 and to 5, so the field is "202". Without a second ";" the
    // field runs to the end.
    const QStringView field = QStringView(rawLine).sliced(from + 1, (to < 0 ? rawLine.size() : to) - from - 1);
    bool ok = false;
    const int code = field.trimmed().toInt(&ok);
    return ok ? code : -1;
}

QString dateRecordToDisplayLine(const QString &record)
{
    static const QString kSeparators[] = {QStringLiteral("."), QStringLiteral("."), QStringLiteral("  "),
                                          QStringLiteral(":"), QStringLiteral(":")};
    QString out = QStringLiteral("X#PD");
    int separators = 0;
    // Reading starts at index 2, after the record's leading "D;".
    for (qsizetype i = 2; i < record.size(); ++i) {
        const QChar c = record[i];
        if (c == u'!')
            break;
        // Example: "D;13;12;2026;10;22;33" takes ".", ".", two spaces, ":" and ":" in turn. A
        // sixth ";" or a "!" ends the line.
        if (c == u';') {
            if (separators >= 5)
                break;
            // The seconds separator only when seconds follow.
            if (separators == 4 && i + 1 < record.size() && record[i + 1] == u'!')
                break;
            out += kSeparators[separators++];
            continue;
        }
        out += c;
    }
    return out;
}

int autoSeqStatus(const QString &record)
{
    const QStringList fields = record.split(u';');
    if (fields.size() < 3)
        return -1;
    const QString &f = fields[2];
    // Only exact fields match, so " 1" or "01" leave the status unchanged.
    if (f == u"0")
        return 0;
    if (f == u"1")
        return 5;
    if (f == u"2")
        return 1;
    if (f == u"3")
        return 2;
    return -1;
}

QStringList displayLinesToWrite(const TStructItemData &item)
{
    QStringList out;
    // Display lines are rebuilt on reading only from the lines beginning with "F"; without one,
    // the node's finished display lines are all that shows its results.
    const auto decodable = std::find_if(item.FP_Strings.cbegin(), item.FP_Strings.cend(),
                                        [](const QString &raw) { return raw.startsWith(u'F'); });
    if (decodable == item.FP_Strings.cend()) {
        // Finished display lines, and the AutoSEQ status record so that the status survives.
        for (const QString &line : item.ResText)
            if (line.startsWith(u'X') || line.startsWith(u'A'))
                out << line;
        return out;
    }
    static const QList<int> kDateRebuilt = {201, 202, 204, 206, 207};
    // Only the first "F" line decides. For these codes its X#PD line is left out, like the other X
    // lines that are built again.
    const bool dateRebuilt = kDateRebuilt.contains(resultFunctionCode(*decodable));
    for (const QString &line : item.ResText) {
        if (line.startsWith(u"X#PN") || line.startsWith(u'D') || line.startsWith(u'A'))
            out << line;
        else if (line.startsWith(u"X#PD") && !dateRebuilt)
            out << line;
    }
    return out;
}

int countLevel1Lines(const LineBlock &displayLines)
{
    return displayLines.countContaining(QLatin1StringView("#L1"));
}

} // namespace dv
