/*
 * Splitting walks the text one character at a time and ends a value only at its terminator, so a
 * ";" inside a value survives. Joining writes each value followed by its terminator, the last
 * value included, so a joined list splits back into the same values.
 */
#include "ReportValues.h"

namespace dv {
namespace {
constexpr QChar kSep(0x14);
constexpr QChar kLf(0x11);
constexpr QChar kCr(0x12);
} // namespace

QString EncodeLineBreaks(QString text)
{
    text.replace(QChar(u'\n'), kLf);
    text.replace(QChar(u'\r'), kCr);
    return text;
}

QString DecodeLineBreaks(QString text)
{
    text.replace(kLf, QChar(u'\n'));
    text.replace(kCr, QChar(u'\r'));
    return text;
}

QStringList splitReportValues(const QString &text)
{
    QStringList values;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A ";" ends a value only before 0x14 or at the very end. Example: "a;b;" 0x14 "c;" gives
        // "a;b" and "c".
        if (c == u';' && (i + 1 == text.size() || text[i + 1] == kSep)) {
            values << current;
            current.clear();
            ++i; // the 0x14 (or the end)
            continue;
        }
        if (c != kSep && c != QChar(0))
            current += c;
    }
    // A non-empty tail without a terminator is still a value; an empty one is dropped.
    if (!current.isEmpty())
        values << current;
    return values;
}

QList<QStringList> splitDeviceRows(const QString &text)
{
    // The writer puts 22 values in every row; ";;" 0x14 ends a row only at its last value, so a
    // value that itself ends in ";" cannot end its row early.
    constexpr int kRowValues = 22;
    QList<QStringList> rows;
    QStringList row;
    QString current;
    bool open = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A row ends only once 21 values are in it. Before that, ";;" 0x14 keeps one ";" in the
        // value, so a shorter row runs on into the next.
        if (c == u';' && row.size() >= kRowValues - 1 && i + 2 < text.size() && text[i + 1] == u';'
            && text[i + 2] == kSep) {
            row << current;
            rows << row;
            row.clear();
            current.clear();
            open = false;
            i += 2;
            continue;
        }
        if (c == u';' && (i + 1 == text.size() || text[i + 1] == kSep)) {
            row << current;
            current.clear();
            open = true;
            ++i;
            continue;
        }
        if (c != kSep && c != QChar(0)) {
            current += c;
            open = true;
        }
    }
    if (!current.isEmpty())
        row << current;
    // A last row without ";;" 0x14 is still returned.
    if (open || !row.isEmpty())
        rows << row;
    return rows;
}

QString joinReportValues(const QStringList &values)
{
    QString out;
    for (const QString &v : values) {
        out += v;
        out += u';';
        out += kSep;
    }
    return out;
}

QString joinDeviceRow(const QStringList &values)
{
    QString out;
    for (qsizetype i = 0; i < values.size(); ++i) {
        out += values[i];
        // Example: ["a", "b"] gives "a;" 0x14 "b;;" 0x14.
        out += i + 1 == values.size() ? QStringLiteral(";;") : QStringLiteral(";");
        out += kSep;
    }
    return out;
}

} // namespace dv
