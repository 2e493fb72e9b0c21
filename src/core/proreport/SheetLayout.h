#pragma once
// The three sheet layouts of the German inspection protocol as data: every static text, frame,
// line, edit field, check box, the logo and the tables, each with its rectangle on the A4 page in
// millimetres. The report window, the printed pages and the tests all read this one description,
// so the screen and the paper cannot drift apart.
#include "ProReportSheets.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace dv {

enum class ElementKind {
    Text,      // a static label
    Field,     // an edit field (number = field number of the sheet)
    Box,       // a check box (number = box number)
    Frame,     // a rectangle outline
    Line,      // a line from the rectangle's top-left to its bottom-right (width or height 0)
    Band,      // a shaded section band (its text drawn bold on it)
    Logo,      // where the report logo goes
    RoomLabel, // a sheet-3 column name shown upright (number = field number)
};

// Text flags.
enum : int {
    TextBold = 1,
    TextAlignCenter = 2,
    TextAlignRight = 4,
    Multiline = 8,  // the field may hold line breaks
    PageFrame = 16, // the page field: framed in grey
    Heavy = 32,     // a frame or line drawn thick
    Italic = 64,
    BoardName = 128, // a text followed by the name of the board the sheet belongs to
};

struct SheetElement
{
    ElementKind kind = ElementKind::Text;
    int number = 0;
    QRectF rect; // millimetres from the page's top-left corner
    QString name; // the element's name, also the language key of a static text
    QString text; // the German text used when the language file has none
    double pointSize = 7.0;
    int flags = 0;
};

struct TableColumnGroup
{
    int first;
    int last;
    QString text;
};

// A table of cells: a header drawn from the layout, a body edited on screen.
struct SheetTable
{
    QRectF header;        // the header area above the body
    QPointF bodyOrigin;   // top-left of the first body cell
    double rowHeight = 5.8;
    int rows = 0;
    QList<double> columnWidths;
    QStringList headers;  // per column
    QStringList units;    // per column, under the header
    QList<TableColumnGroup> groups; // headers spanning columns, above the column headers
    double groupHeight = 0;
    double pointSize = 6.5;

    double width() const;
    double columnX(int column) const; // left edge of a column
    QRectF cellRect(int row, int column) const;
    QRectF bodyRect() const;
};

struct SheetLayout
{
    SheetKind kind = SheetKind::General;
    bool landscape = false;
    QSizeF pageSize; // 210 x 297 or 297 x 210
    QList<SheetElement> elements;
    SheetTable table; // rows == 0: the sheet has no table

    const SheetElement *field(int number) const;
    const SheetElement *box(int number) const;
};

// Which form the first sheet follows (Options, German-form certificate type).
enum class ProForm { Zveh, Ove };

const SheetLayout &sheetLayout(SheetKind kind, ProForm form = ProForm::Zveh);

} // namespace dv
