#pragma once
// Reading the first worksheet of a workbook as rows of cell texts: ".xls" (FreeXL), ".xlsx" and
// ".ods" (zip files of XML), ".csv" (";", "," or TAB separated, quoted fields). Numbers come as
// their shortest text; the caller applies its own checks.
#include <QList>
#include <QString>
#include <QStringList>

namespace dv {

struct WorkbookRows
{
    QList<QStringList> rows;
    QString error; // empty on success: what is wrong with the file otherwise
    bool ok() const { return error.isEmpty(); }
};

// At most maxRows rows and maxColumns columns are read; a larger sheet is cut there.
WorkbookRows readWorkbookRows(const QString &path, int maxRows = 10000, int maxColumns = 64);

} // namespace dv
