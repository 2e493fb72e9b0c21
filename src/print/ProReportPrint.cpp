/*
 * Prints the German protocol sheets. sheetValues turns a sheet and its item in the tree into
 * SheetValues callbacks, which paintSheet calls for labels, fields, check boxes and table cells.
 * printProSheets walks a sheet range, setting each page's A4 layout and shifting the painter by
 * the user's margins. writeProReportPdf runs it into a PDF that replaces the target file only when
 * complete. storedMargins and storeMargins convert margins between millimetres and the settings'
 * hundredths.
 */
#include "ProReportPrint.h"

#include "core/proreport/ProReportEditing.h"
#include "core/settings/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

namespace dv {

QString sheetBoardName(const StructureTree &tree, const TPageData_DE &sheet)
{
    if (sheet.kind == SheetKind::General)
        return {};
    const StructureNode *item = itemByShowIndex(tree, sheet.showIndex);
    if (!item)
        return {};
    // As sheet 2 names it ("Stromkreisverteiler:"), which the user may have edited.
    const QString named = item->item.ProtData_DE.editText(editTextIndex(SheetKind::Measurements, 4)).trimmed();
    // A blank edited name falls back to the item's own name.
    return named.isEmpty() ? item->item.Name : named;
}

SheetValues sheetValues(const StructureTree &tree, const TPageData_DE &sheet, int sheetCount, const ProPrintSetup &setup)
{
    SheetValues v;
    const StructureNode *item = itemByShowIndex(tree, sheet.showIndex);
    const SheetKind kind = sheet.kind;
    // The callbacks hold a pointer into tree, so the tree must outlive the returned SheetValues.
    v.label = [lookup = setup.lookup](const SheetElement &e) { return sheetLabel(e, lookup); };
    v.field = [item, kind](int n) {
        return item ? item->item.ProtData_DE.editText(editTextIndex(kind, n)) : QString();
    };
    v.box = [item, kind](int n) { return item && item->item.ProtData_DE.checkFlag(checkFlagIndex(kind, n)); };
    const int continuation = sheet.continuation;
    // Only measurement and installation sheets have table cells; any other kind, or a missing
    // item, gives empty text.
    v.cell = [item, kind, continuation](int r, int c) -> QString {
        if (!item)
            return {};
        if (kind == SheetKind::Measurements)
            return circuitCell(*item, continuation, r, c);
        if (kind == SheetKind::Installation)
            return installationCell(*item, r, c);
        return {};
    };
    v.pageText = sheet.pageText.isEmpty() ? defaultPageText(sheet, sheetCount) : sheet.pageText;
    v.logo = setup.logo;
    v.board = sheetBoardName(tree, sheet);
    return v;
}

namespace {
QPageLayout layoutFor(const SheetLayout &l)
{
    return QPageLayout(QPageSize(QPageSize::A4), l.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}
} // namespace

int printProSheets(QPagedPaintDevice &device, const StructureTree &tree, const QList<TPageData_DE> &sheets, int from,
                   int to, const ProPrintSetup &setup)
{
    if (sheets.isEmpty())
        return 0;
    // For example, with 5 sheets, from 0 and to 0 become 1..5, while from 4 with to 2 prints
    // nothing.
    from = std::max(from, 1);
    if (to <= 0 || to > sheets.size())
        to = int(sheets.size());
    if (from > to)
        return 0;
    // The first page's layout must be set before painting begins; later pages take theirs
    // before each new page.
    device.setPageLayout(layoutFor(sheetLayout(sheets[from - 1].kind, setup.form)));
    QPainter p;
    if (!p.begin(&device))
        return -1;
    const double dpm = device.logicalDpiX() / 25.4;
    // The layouts leave 10 mm at the left and top; other margins move the whole sheet.
    const QPointF shift((setup.margins.left() - 10) * dpm, (setup.margins.top() - 10) * dpm);
    int pages = 0;
    for (int i = from; i <= to; ++i) {
        const TPageData_DE &sheet = sheets[i - 1];
        const SheetLayout &layout = sheetLayout(sheet.kind, setup.form);
        // The first page got its layout before begin(); each later page sets its layout and then
        // opens a new page.
        if (pages > 0) {
            device.setPageLayout(layoutFor(layout));
            if (!device.newPage()) {
                p.end();
                return -1;
            }
        }
        // save() and restore() keep each sheet's translation from adding onto the next one.
        p.save();
        p.translate(shift);
        ReportCanvas canvas(p, device);
        paintSheet(canvas, layout, sheetValues(tree, sheet, int(sheets.size()), setup));
        p.restore();
        ++pages;
    }
    p.end();
    return pages;
}

bool writeProReportPdf(const QString &path, const StructureTree &tree, const QList<TPageData_DE> &sheets,
                       const ProPrintSetup &setup, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(600);
        pdf.setCreator(QStringLiteral("DORVANE PC-Win"));
        pdf.setTitle(QFileInfo(path).completeBaseName());
        if (printProSheets(pdf, tree, sheets, 1, 0, setup) < 0) {
            // Cancelling leaves any existing file at path unchanged.
            file.cancelWriting();
            if (error)
                *error = QStringLiteral("the PDF could not be drawn");
            return false;
        }
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QMarginsF storedMargins(const SettingsStore &s)
{
    // A missing key reads as 1000, which is 10 mm. Values are rounded to whole millimetres, so
    // 1250 gives 13.
    auto mm = [&](const char *name) { return std::round(s.readInt(QString::fromLatin1(name), 1000) / 100.0); };
    return QMarginsF(mm("MrgLeft"), mm("MrgTop"), mm("MrgRight"), mm("MrgBottom"));
}

void storeMargins(SettingsStore &s, const QMarginsF &m)
{
    // For example, 12.5 mm is stored as 1250.
    s.writeInt(QStringLiteral("MrgLeft"), int(std::lround(m.left() * 100)));
    s.writeInt(QStringLiteral("MrgTop"), int(std::lround(m.top() * 100)));
    s.writeInt(QStringLiteral("MrgRight"), int(std::lround(m.right() * 100)));
    s.writeInt(QStringLiteral("MrgBottom"), int(std::lround(m.bottom() * 100)));
}

} // namespace dv
