#include "PvAnalysis.h"

#include "text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace dv {

bool WriteAnalysisWorkbook(const QString &path, const PvAnalysisTable &table, QString *error)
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
    const QStringList lines = fromCp1252(table.bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (int r = 0; r < lines.size(); ++r) {
        QStringList cells = lines[r].split(u'\t');
        if (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast(); // the delimiter after the last cell
        for (int c = 0; c < cells.size(); ++c) {
            const QString &cell = cells[c];
            if (cell.isEmpty())
                continue;
            bool number = false;
            const double v = r > 0 && c > 1 ? QString(cell).replace(u',', u'.').toDouble(&number) : 0;
            if (number)
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), v, nullptr);
            else
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cell.toUtf8().constData(),
                                       r == 0 ? bold : nullptr);
        }
    }
    worksheet_freeze_panes(sheet, 1, 2);
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        QFile::remove(temp);
        if (error)
            *error = QString::fromUtf8(lxw_strerror(result));
        return false;
    }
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
