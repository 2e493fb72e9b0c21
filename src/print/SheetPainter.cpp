/*
 * Paints a sheet layout on a ReportCanvas in millimetres. paintSheet draws the table header and
 * body first. It then walks the layout's elements in order and draws each by its kind, taking
 * texts, field values, box states, cell values and the logo from the SheetValues callbacks.
 * MmPainter wraps the canvas: its text shrinks in quarter-point steps to fit its box, can be
 * elided at a floor size, and room names are drawn rotated. SheetPaintOptions decide whether
 * values and the logo appear, and a canvas without a painter draws nothing.
 */
#include "SheetPainter.h"

#include <QFontMetricsF>
#include <QPainter>

namespace dv {
namespace {

// The report engine's canvas with what a sheet needs besides: text that shrinks to fit its box
// instead of being cut, word-wrapped field texts and upright room names.
class MmPainter
{
public:
    // Holds only a reference, so the canvas must outlive the painter.
    explicit MmPainter(ReportCanvas &c) : m_c(c) {}

    void line(QPointF a, QPointF b, double widthMm, const QColor &c = Qt::black, Qt::PenStyle s = Qt::SolidLine)
    {
        m_c.drawLine(a, b, widthMm, c, s);
    }
    void rect(const QRectF &mm, double widthMm, const QColor &c = Qt::black) { m_c.drawRect(mm, widthMm, c); }
    void fill(const QRectF &mm, const QColor &c) { m_c.fillRect(mm, c); }
    void image(const QRectF &mm, const QImage &img) { m_c.drawImage(mm, img); }

    // Text inside a rectangle; a text too long for it is set smaller rather than cut.
    // minPt: the smallest size it is set in; a text that does not fit even then is elided.
    void text(const QRectF &mm, const QString &t, double pt, int flags, bool bold = false, bool italic = false,
              const QColor &c = Qt::black, double minPt = 3.5)
    {
        if (t.isEmpty() || !m_c.isPainting())
            return;
        // Each call builds its own font, so no size or style carries over from one text to the
        // next.
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(bold);
        f.setItalic(italic);
        const QRectF box = m_c.dots(mm);
        bool fits = false;
        // Sizes step down by 0.25 pt until the text's bounding rectangle, laid out with the same
        // flags at the box width, fits within half a dot. With pt 8 and minPt 6, the sizes tried
        // are 8, 7.75 and so on down to 6, nine at most. A pt at or below minPt is tried once.
        for (double size = pt;; size -= 0.25) {
            f.setPointSizeF(size);
            // A layout height of 1e6 dots leaves the height open, so wrapped text reports all the
            // height it needs.
            const QRectF need = m_c.metrics(f).boundingRect(QRectF(0, 0, box.width(), 1e6), flags, t);
            fits = need.width() <= box.width() + 0.5 && need.height() <= box.height() + 0.5;
            if (fits || size <= minPt)
                break;
        }
        // Only callers that pass a floor above the default 3.5 get elision. With the default, a
        // text that still does not fit is drawn at the last size tried.
        if (!fits && minPt > 3.5) {
            // As many lines as the box holds at the smallest size, the last one elided.
            const int lines = std::max(1, int((box.height() + 0.5) / m_c.metrics(f).lineSpacing()));
            QPainter &p = *m_c.painter();
            p.setFont(f);
            p.setPen(c);
            // The wrap and single-line flags are removed because fitLines has already broken the
            // text into lines joined by newlines. fitLines takes the width in millimetres, the
            // painter takes the box in dots.
            p.drawText(box, (flags & ~Qt::TextWordWrap) & ~Qt::TextSingleLine,
                       m_c.fitLines(t, f, mm.width(), lines).join(u'\n'));
            return;
        }
        // Wrapped text goes to the painter directly, because the canvas's rectangle drawText
        // always sets text on a single line.
        if (flags & Qt::TextWordWrap) {
            QPainter &p = *m_c.painter();
            p.setFont(f);
            p.setPen(c);
            p.drawText(box, flags, t);
        } else {
            m_c.drawText(mm, flags, t, f, c);
        }
    }

    // Upright text reading from bottom to top, as the room names over the installation table.
    void verticalText(const QRectF &mm, const QString &t, double pt)
    {
        if (t.isEmpty() || !m_c.isPainting())
            return;
        const QRectF box = m_c.dots(mm);
        // A 0.8 mm gap is kept at both ends of the text's run along the box height.
        const double pad = m_c.dots(0.8);
        QFont f(QStringLiteral("DejaVu Sans"));
        for (double size = pt;; size -= 0.25) {
            f.setPointSizeF(size);
            // The size shrinks until the text's advance fits the box height less both gaps, or
            // until it reaches 3.5 pt.
            if (m_c.metrics(f).horizontalAdvance(t) <= box.height() - 2 * pad || size <= 3.5)
                break;
        }
        QPainter &p = *m_c.painter();
        // save and restore undo the transform, font and pen, so the elements drawn afterwards are
        // not rotated.
        p.save();
        // After moving to the bottom-left corner and rotating by -90 degrees, the painter's x axis
        // runs up the box and its y axis runs right. The text rectangle is therefore box.height
        // long and box.width wide.
        p.translate(box.bottomLeft());
        p.rotate(-90);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRectF(pad, 0, box.height() - 2 * pad, box.width()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, t);
        p.restore();
    }

private:
    ReportCanvas &m_c;
};

// Centre wins when both centre and right are set; with neither, the text is left-aligned.
int alignment(int flags)
{
    if (flags & TextAlignCenter)
        return Qt::AlignHCenter;
    if (flags & TextAlignRight)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

// Line widths in millimetres: kThin for inner lines, kHeavy for outlines.
constexpr double kThin = 0.2;
constexpr double kSmallestNamePt = 6;
constexpr double kHeavy = 0.5;
const QColor kBandColour(226, 230, 236);
const QColor kHeaderColour(240, 242, 245);

void paintTableHeader(MmPainter &m, const SheetTable &t, const SheetValues &v)
{
    const double top = t.header.top();
    const double bottom = t.header.bottom();
    m.fill(t.header, kHeaderColour);
    const double unitH = 4;
    for (int c = 0; c < t.columnWidths.size(); ++c) {
        const double x = t.columnX(c);
        const double w = t.columnWidths[c];
        // A column under a group with text starts below the group row.
        double colTop = top;
        for (const TableColumnGroup &g : t.groups)
            if (c >= g.first && c <= g.last && !g.text.isEmpty())
                colTop = top + t.groupHeight;
        m.rect(QRectF(x, colTop, w, bottom - colTop), kThin);
        const QString header = t.headers.value(c);
        const QString unit = t.units.value(c);
        // With a unit, the bottom 4 mm hold it in brackets, half a point smaller than the header
        // text.
        const double textBottom = unit.isEmpty() ? bottom : bottom - unitH;
        m.text(QRectF(x + 0.4, colTop + 0.3, w - 0.8, textBottom - colTop - 0.6), header, t.pointSize,
               Qt::AlignCenter | Qt::TextWordWrap, true);
        if (!unit.isEmpty())
            m.text(QRectF(x + 0.4, bottom - unitH, w - 0.8, unitH), QLatin1Char('[') + unit + QLatin1Char(']'),
                   t.pointSize - 0.5, Qt::AlignCenter | Qt::TextSingleLine);
    }
    for (const TableColumnGroup &g : t.groups) {
        if (g.text.isEmpty())
            continue;
        const double x = t.columnX(g.first);
        // The width runs from columnX(first) to columnX(last + 1), so columnX must answer for the
        // position one past the group's last column.
        const double w = t.columnX(g.last + 1) - x;
        m.rect(QRectF(x, top, w, t.groupHeight), kThin);
        m.text(QRectF(x + 0.5, top, w - 1, t.groupHeight), g.text, t.pointSize, Qt::AlignCenter | Qt::TextSingleLine, true);
    }
    Q_UNUSED(v);
    // The heavy outline is drawn last, so it lies over the thin column frames at the edges.
    m.rect(t.header, kHeavy);
}

void paintTableBody(MmPainter &m, const SheetTable &t, const SheetValues &v, bool values)
{
    const QRectF body = t.bodyRect();
    // Only the lines between rows are drawn here (1 to rows - 1); the outer edges come from the
    // heavy frame below.
    for (int r = 1; r < t.rows; ++r) {
        const double y = body.top() + r * t.rowHeight;
        m.line(QPointF(body.left(), y), QPointF(body.right(), y), kThin, (r % 2) ? Qt::black : Qt::black);
    }
    for (int c = 1; c < t.columnWidths.size(); ++c) {
        const double x = t.columnX(c);
        m.line(QPointF(x, body.top()), QPointF(x, body.bottom()), kThin);
    }
    m.rect(body, kHeavy);
    // Without the values option or without a cell callback, the body stays an empty grid.
    if (!values || !v.cell)
        return;
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.columnWidths.size(); ++c) {
            const QString s = v.cell(r, c);
            if (s.isEmpty())
                continue;
            const QRectF cell = t.cellRect(r, c).adjusted(0.5, 0, -0.5, 0);
            // The column is picked by its header text. Only this column wraps and has a floor of
            // kSmallestNamePt; every other cell is centred on a single line.
            if (t.headers.value(c) == u"Zielbezeichnung") {
                // A long circuit name goes onto a second line before it is set smaller, and never
                // below 6 pt.
                m.text(cell, s, t.pointSize + 0.5, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, false, false, Qt::black,
                       kSmallestNamePt);
                continue;
            }
            m.text(cell, s, t.pointSize + 0.5, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine);
        }
}

} // namespace

QString sheetLabel(const SheetElement &e, const std::function<QString(const QString &key)> &lookup)
{
    // The lookup's result is used unless it is empty or "**". With no lookup, no element name, or
    // such a result, the element's own text is returned.
    if (lookup && !e.name.isEmpty()) {
        const QString t = lookup(e.name);
        if (!t.isEmpty() && t != u"**")
            return t;
    }
    return e.text;
}

void paintSheet(ReportCanvas &canvas, const SheetLayout &layout, const SheetValues &v, const SheetPaintOptions &options)
{
    if (!canvas.isPainting())
        return;
    QPainter &p = *canvas.painter();
    // The painter's state is saved around the whole sheet, so the render hints set here do not
    // stay with the caller's painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    MmPainter m(canvas);
    // Without a label callback the element's own text is used as it is.
    auto label = [&](const SheetElement &e) { return v.label ? v.label(e) : e.text; };
    // The table is drawn before the elements, so elements that overlap it are drawn over it.
    if (layout.table.rows) {
        paintTableHeader(m, layout.table, v);
        paintTableBody(m, layout.table, v, options.values);
    }
    for (const SheetElement &e : layout.elements) {
        const bool bold = e.flags & TextBold;
        const bool italic = e.flags & Italic;
        switch (e.kind) {
        case ElementKind::Text:
            // A BoardName text prints its label, a space and the board name, and nothing at all
            // when the board name is empty.
            if (e.flags & BoardName) {
                if (!v.board.isEmpty())
                    m.text(e.rect, label(e) + u' ' + v.board, e.pointSize,
                           alignment(e.flags) | Qt::AlignVCenter | Qt::TextSingleLine, bold, italic);
                break;
            }
            m.text(e.rect, label(e), e.pointSize, alignment(e.flags) | Qt::AlignVCenter | Qt::TextSingleLine, bold, italic);
            break;
        case ElementKind::Band:
            m.fill(e.rect, kBandColour);
            m.rect(e.rect, kThin);
            // The band's label is bold and inset 1.5 mm from each side. Without a wrap flag it
            // goes through the canvas, which sets it on a single line.
            m.text(e.rect.adjusted(1.5, 0, -1.5, 0), label(e), e.pointSize, Qt::AlignLeft | Qt::AlignVCenter, true);
            break;
        case ElementKind::Frame:
            m.rect(e.rect, (e.flags & Heavy) ? kHeavy : kThin);
            break;
        case ElementKind::Line:
            m.line(e.rect.topLeft(), e.rect.bottomRight(), (e.flags & Heavy) ? kHeavy : kThin);
            break;
        case ElementKind::Logo:
            // The logo is drawn when values are on, or when the logo option alone is on; a null
            // image is skipped.
            if ((options.values || options.logo) && !v.logo.isNull())
                m.image(e.rect, v.logo);
            break;
        case ElementKind::RoomLabel:
            // Room names are drawn even with values off, whenever a field callback is set; the
            // frame is drawn in every case.
            if (v.field)
                m.verticalText(e.rect, v.field(e.number), e.pointSize);
            m.rect(e.rect, kThin);
            break;
        case ElementKind::Box: {
            m.rect(e.rect, kThin);
            // A checked box gets a cross of 0.35 mm strokes inside a 0.6 mm inset; an unchecked
            // box, or values off, leaves the frame empty.
            if (options.values && v.box && v.box(e.number)) {
                const QRectF in = e.rect.adjusted(0.6, 0.6, -0.6, -0.6);
                m.line(in.topLeft(), in.bottomRight(), 0.35);
                m.line(in.topRight(), in.bottomLeft(), 0.35);
            }
            break;
        }
        case ElementKind::Field: {
            // PageFrame fields get a grey frame and show pageText instead of a field value.
            // Single-line fields get a dotted grey baseline, and multiline fields have no outline.
            if (e.flags & PageFrame)
                m.rect(e.rect, kThin, QColor(150, 150, 150));
            else if (!(e.flags & Multiline))
                m.line(e.rect.bottomLeft(), e.rect.bottomRight(), 0.1, QColor(150, 150, 150), Qt::DotLine);
            if (options.values && v.field) {
                const QString text = (e.flags & PageFrame) ? v.pageText : v.field(e.number);
                const int flags = (e.flags & Multiline) ? (Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap)
                                                        : (alignment(e.flags) | Qt::AlignVCenter | Qt::TextSingleLine);
                // The text is inset 0.6 mm at the sides and 0.2 mm at the top, with no inset at
                // the bottom.
                m.text(e.rect.adjusted(0.6, 0.2, -0.6, 0), text, e.pointSize, flags);
            }
            break;
        }
        }
    }
    p.restore();
}

} // namespace dv
