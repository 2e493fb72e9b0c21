/*
 * Writes the PV analysis table into a one-sheet xlsx workbook through libxlsxwriter. The table
 * arrives as CP1252 text with CRLF rows and tab-separated cells. The first row becomes bold
 * strings, column 1 of each later row becomes a date-time when it parses, and cells from column 2
 * on become numbers when analysisCellNumber accepts them; everything else is written as a string.
 * The workbook is built under a hidden temporary name and renamed onto the target only after
 * workbook_close succeeds.
 */
#include "PvAnalysis.h"

#include "core/text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace dv {

namespace {

// "13,12,2026  10:22:33" (the table's form: points became commas) or with points; seconds may
// be missing.
bool analysisDateTime(const QString &cell, lxw_datetime *out)
{
    // Matches day, month and year separated by a point or comma, then whitespace, hour and minute.
    // Seconds are optional, and capture 6 is empty when they are missing.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})[.,](\\d{1,2})[.,](\\d{4})\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch m = re.match(cell.trimmed());
    if (!m.hasMatch())
        return false;
    // QDate takes year, month and day, so the captures are used in reverse of their day-first
    // order. Day 31 in a 30-day month gives an invalid date.
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
    // A cell that matches the pattern but names an impossible date or time, such as hour 25, is
    // rejected here.
    if (!date.isValid() || !time.isValid())
        return false;
    *out = lxw_datetime{date.year(), date.month(), date.day(), time.hour(), time.minute(), double(time.second())};
    return true;
}

} // namespace

bool analysisCellNumber(const QString &cell, double *value)
{
    // A number with "," or "." as decimal point, optionally followed by a unit prefix.
    static const QRegularExpression re(QStringLiteral("^([+-]?\\d+(?:[.,]\\d+)?(?:[eE][+-]?\\d+)?)\\s?([pnumkMGT]?)$"));
    const QRegularExpressionMatch m = re.match(cell.trimmed());
    if (!m.hasMatch())
        return false;
    bool ok = false;
    double v = QString(m.captured(1)).replace(u',', u'.').toDouble(&ok);
    if (!ok)
        return false;
    static const QHash<QString, double> factors{{QStringLiteral("p"), 1e-12}, {QStringLiteral("n"), 1e-9},
                                                {QStringLiteral("u"), 1e-6},  {QStringLiteral("m"), 1e-3},
                                                {QStringLiteral("k"), 1e3},   {QStringLiteral("M"), 1e6},
                                                {QStringLiteral("G"), 1e9},   {QStringLiteral("T"), 1e12}};
    // A prefix scales the value: "4,7 k" reads as 4.7 × 1e3 = 4700, and "2 m" reads as 0.002. "m"
    // and "M" differ only by case. Only one blank may stand before the prefix.
    if (!m.captured(2).isEmpty())
        v *= factors.value(m.captured(2), 1);
    *value = v;
    return true;
}

bool writeAnalysisWorkbook(const QString &path, const PvAnalysisTable &table, QString *error)
{
    // The workbook is written beside the target under a temporary name and moved into place
    // only when complete, so a failure leaves an older workbook as it was.
    const QFileInfo target(path);
    const QString temp = target.dir().filePath(QStringLiteral(".%1.part").arg(target.fileName()));
    lxw_workbook *book = workbook_new(QFile::encodeName(temp).constData());
    if (!book) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(temp);
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(book, "PV");
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "dd.mm.yyyy hh:mm:ss");
    // SkipEmptyParts drops empty lines, so sheet row numbers count only non-empty lines.
    const QStringList lines = fromCp1252(table.bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (int r = 0; r < lines.size(); ++r) {
        QStringList cells = lines[r].split(u'\t');
        if (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast(); // the delimiter after the last cell
        for (int c = 0; c < cells.size(); ++c) {
            const QString &cell = cells[c];
            if (cell.isEmpty())
                continue;
            lxw_datetime when{};
            // Only column 1 below the heading is tried as a date. A cell there that fails to parse
            // is written as a string, because numbers start at column 2.
            if (r > 0 && c == 1 && analysisDateTime(cell, &when)) {
                worksheet_write_datetime(sheet, lxw_row_t(r), lxw_col_t(c), &when, dateFormat);
                continue;
            }
            double v = 0;
            const bool number = r > 0 && c > 1 && analysisCellNumber(cell, &v);
            if (number)
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), v, nullptr);
            else
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cell.toUtf8().constData(),
                                       r == 0 ? bold : nullptr);
        }
    }
    worksheet_set_column(sheet, 1, 1, 19, nullptr); // room for the date and time
    // Keeps the heading row and the first two columns in view while scrolling.
    worksheet_freeze_panes(sheet, 1, 2);
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        QFile::remove(temp);
        if (error)
            *error = QString::fromUtf8(lxw_strerror(result));
        return false;
    }
    // QFile::rename does not replace an existing file, so the old target is removed first.
    QFile::remove(path);
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

} // namespace dv
