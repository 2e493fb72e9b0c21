/*
 * Writes and reads back the report description. pdfDescriptionBytes emits "key: value" header
 * lines ending in CR LF, then a "===" line, then the table rows with TAB-separated cells.
 * parsePdfDescription splits the same bytes back into header fields, numbered comments and rows.
 * pdfDescriptionProblem checks bytes before they are parsed or printed, and splitColourSuffix
 * separates a table cell's trailing header colour from its text.
 */
#include "PdfDescription.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace dv {
namespace {
const QByteArray kLineEnd = "\r\n";
} // namespace

QByteArray pdfDescriptionBytes(const PdfDescriptionHeader &h, const QList<QStringList> &tableRows,
                               bool anyResultShown)
{
    if (!anyResultShown)
        return {};
    QByteArray out;
    // Each header line is the key as given, the value in UTF-8, and CR LF.
    auto line = [&out](const char *key, const QString &value) {
        out += key;
        out += value.toUtf8();
        out += kLineEnd;
    };
    line("Title_caption: ", h.titleCaption);
    line("Operator_caption: ", h.operatorCaption);
    line("Operator value_1: ", h.operator1);
    line("Operator value_2: ", h.operator2);
    line("TestSite_caption: ", h.testSiteCaption);
    line("TestSite value_1: ", h.testSite1);
    line("TestSite_value_2: ", h.testSite2);
    line("InstrumentsData_caption: ", h.instrumentsCaption);
    line("Type_caption: ", h.typeCaption);
    line("Type_value: ", h.typeValue);
    line("Model_caption: ", h.modelCaption);
    line("Model_value: ", h.modelValue);
    line("SerialNo_caption: ", h.serialCaption);
    line("SerialNo_value: ", h.serialValue);
    line("Producer_caption: ", h.producerCaption);
    line("Producer_value: ", h.producerValue);
    line("ReportCreatedOn_caption: ", h.dateCaption);
    line("ReportCreatedOn_value: ", h.dateValue);
    line("Comment_caption: ", h.commentCaption);
    // Comments are numbered from 1 in list order: two comments give Comment_value_1 and
    // Comment_value_2.
    for (qsizetype n = 0; n < h.comments.size(); ++n)
        line(QByteArray("Comment_value_" + QByteArray::number(n + 1) + ": ").constData(), h.comments[n]);
    line("Footer_value: ", h.footer);
    line("Page_caption: ", h.pageCaption);
    line("PageOf_caption: ", h.pageOfCaption);
    if (!h.logoPath.isEmpty())
        line("Logo_value: ", h.logoPath);
    // The line end goes before each row: a table without rows ends the file at "===" and reads
    // back without rows (a line end after it would read as one empty row).
    out += "===";
    // A single title row ["No_3", "Results_10"] makes the file end in "===\r\nNo_3\tResults_10".
    for (const QStringList &row : tableRows) {
        out += kLineEnd;
        out += row.join(u'\t').toUtf8();
    }
    return out;
}

// A linear search that returns the first field with the key. A missing key gives an empty string,
// the same as a present empty value.
QString PdfDescription::value(const QString &key) const
{
    for (const auto &f : fields)
        if (f.first == key)
            return f.second;
    return {};
}

PdfDescription parsePdfDescription(const QByteArray &bytes)
{
    PdfDescription d;
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    bool inTable = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // CR LF ends every line but the last: a CR at the end of the last line is its text.
        if (i + 1 < lines.size() && line.endsWith(u'\r'))
            line.chop(1);
        // Once past "===", every line is a table row, even an empty one, which becomes a row of
        // one empty cell.
        if (inTable) {
            d.tableRows.append(line.split(u'\t'));
            continue;
        }
        if (line == u"===") {
            inTable = true;
            continue;
        }
        // The key ends at the first ": ", so a value may itself contain ": ". A line without it,
        // such as "Logo_value:", is a key with an empty value, and its trailing colon is removed.
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        QString key = colon < 0 ? line.trimmed() : line.left(colon);
        if (key.endsWith(u':'))
            key.chop(1);
        const QString value = colon < 0 ? QString() : line.mid(colon + 2);
        if (key.isEmpty())
            continue;
        // Numbered comments are collected in file order, whatever their numbers.
        if (key.startsWith(QLatin1String("Comment_value_")))
            d.comments.append(value);
        else
            d.fields.append({key, value});
    }
    return d;
}

QString pdfDescriptionProblem(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    if (!bytes.startsWith("Title_caption:"))
        return QStringLiteral("not a report description (it does not start with \"Title_caption:\")");
    if (bytes.contains('\0'))
        return QStringLiteral("not a report description (binary data)");
    // The decoded text is thrown away; decoding only sets the decoder's error state.
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)QString(utf8(bytes));
    if (utf8.hasError())
        return QStringLiteral("not a report description (not UTF-8 text)");
    // The "===" line must follow a line end. Either rows come after it (after CR LF or LF), or it
    // ends the file when the table has no rows.
    if (!bytes.contains("\n===\r\n") && !bytes.contains("\n===\n") && !bytes.endsWith("\n==="))
        return QStringLiteral("not a report description (no \"===\" line before the table)");
    return {};
}

QPair<QString, QString> splitColourSuffix(const QString &cell)
{
    // Requires exactly one space and six hex digits at the end: "12 #EBA056" splits into "12" and
    // "#EBA056", while "12#EBA056" is returned whole with no colour. '.' does not match a line
    // break, so a cell containing one is also returned whole.
    static const QRegularExpression re(QStringLiteral("^(.*) (#[0-9A-Fa-f]{6})$"));
    const auto m = re.match(cell);
    if (!m.hasMatch())
        return {cell, {}};
    return {m.captured(1), m.captured(2)};
}

} // namespace dv
