#pragma once
// The printed German report: one page per sheet, each the sheet's layout filled with its item's
// values; sheet 2 on a landscape page. Shared by the report window's Print and by
// "dorvane-cli report pro".
#include "SheetPainter.h"
#include "core/proreport/ProReportSheets.h"
#include "core/proreport/SheetLayout.h"

#include <QMarginsF>
#include <functional>

class QPagedPaintDevice;

namespace dv {

struct ProPrintSetup
{
    ProForm form = ProForm::Zveh;
    QMarginsF margins{10, 10, 10, 10}; // mm; the layouts are drawn for 10 mm at the left and top
    QImage logo;
    std::function<QString(const QString &key)> lookup; // language texts of the static elements
};

// The board a measurement or installation sheet belongs to (empty for sheet 1).
QString sheetBoardName(const StructureTree &tree, const TPageData_DE &sheet);
// The values a sheet shows and prints, read from its item.
SheetValues sheetValues(const StructureTree &tree, const TPageData_DE &sheet, int sheetCount,
                        const ProPrintSetup &setup);

// Prints sheets from..to (1-based, inclusive; to 0 = the last) on device, one page each.
// Returns the number of pages, -1 when the device could not be painted on.
int printProSheets(QPagedPaintDevice &device, const StructureTree &tree, const QList<TPageData_DE> &sheets,
                   int from, int to, const ProPrintSetup &setup);

// Writes every sheet into a PDF file (replaced only when complete).
bool writeProReportPdf(const QString &path, const StructureTree &tree, const QList<TPageData_DE> &sheets,
                       const ProPrintSetup &setup, QString *error = nullptr);

// Margins kept in the settings ("MrgLeft", "MrgTop", "MrgRight", "MrgBottom", 1/100 mm).
class SettingsStore;
QMarginsF storedMargins(const SettingsStore &settings);
void storeMargins(SettingsStore &settings, const QMarginsF &mm);

} // namespace dv
