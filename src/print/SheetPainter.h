#pragma once
// Draws a sheet layout with QPainter in millimetres: the static form (texts, frames, bands, table
// headers) for the window, and the whole filled sheet (plus values, boxes, table cells, logo) for
// the printed page. Both read the same SheetLayout, so screen and paper agree.
#include "ReportCanvas.h"
#include "core/proreport/SheetLayout.h"

#include <QImage>
#include <functional>

namespace dv {

// The texts and values of one sheet as it is printed.
struct SheetValues
{
    std::function<QString(const SheetElement &)> label; // a static text (language text or German default)
    std::function<QString(int field)> field;
    std::function<bool(int box)> box;
    std::function<QString(int row, int column)> cell; // table body
    QString pageText;
    QImage logo;
    QString board; // the name of the board the sheet belongs to (after texts marked BoardName)
};

struct SheetPaintOptions
{
    bool values = true;     // fields, boxes, cells and the logo (off: the form only, for the window)
    bool logo = true;       // the logo, also without the values
};

// Draws on the report engine's canvas, the page's top-left corner at the canvas origin.
void paintSheet(ReportCanvas &canvas, const SheetLayout &layout, const SheetValues &v,
                const SheetPaintOptions &options = {});

// The German default or the language text of a static element: the language file wins when it
// has the element's key.
QString sheetLabel(const SheetElement &e, const std::function<QString(const QString &key)> &lookup);

} // namespace dv
