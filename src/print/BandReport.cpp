/*
 * Turns a builder's bands into drawn pages. PageSetup gives the printable body in millimetres.
 * BandLayout collects the bands the builder sets, and paginate() gives each band a rectangle on a
 * page. renderReport() runs the builder against a canvas on the device, paginates, then paints
 * each placement page by page. writeReportPdf() wraps this in a QPdfWriter over a QSaveFile. Pages
 * hold pointers into the layout's own bands, so the layout must outlive the drawing of its pages.
 */
#include "BandReport.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace dv {
namespace {
// Heights are sums of measured millimetres; a band that overshoots by less still fits.
constexpr double kEpsilon = 0.001;
} // namespace

QSizeF PageSetup::paperSize() const
{
    // A standard size such as A4 comes as 210 x 297 mm; landscape swaps it to 297 x 210.
    const QSizeF s = size.size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

QRectF PageSetup::body() const
{
    const QSizeF s = paperSize();
    // With the default margins on A4 portrait, the body is 180 x 277 mm and starts at (15, 10).
    return QRectF(margins.left(), margins.top(), s.width() - margins.left() - margins.right(),
                  s.height() - margins.top() - margins.bottom());
}

QPageLayout PageSetup::pageLayout() const
{
    // The device gets no margins, so its origin is the paper corner, where the placements'
    // absolute page coordinates start.
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

BandLayout::BandLayout(ReportCanvas &canvas, PageSetup setup) : m_canvas(canvas), m_setup(std::move(setup)) {}

double BandLayout::footersHeight() const
{
    // Negative heights count as 0, matching place(), which skips bands of height 0 or less.
    double h = 0;
    for (const Band &b : m_footers)
        h += std::max(0.0, b.height);
    return h;
}

double BandLayout::headerHeight(bool firstPage) const
{
    // The title counts only on the first page, where startPage() places it.
    double h = std::max(0.0, m_pageHeader.height) + std::max(0.0, m_columnHeader.height);
    if (firstPage)
        h += std::max(0.0, m_title.height);
    return h;
}

double BandLayout::detailHeight(bool firstPage) const
{
    // Example: 277 mm body, 10 mm page header, 8 mm column header, 12 mm title and one 6 mm footer
    // leave 253 mm on later pages and 241 mm on the first.
    return m_setup.body().height() - headerHeight(firstPage) - footersHeight();
}

QList<BandLayout::Page> BandLayout::paginate() const
{
    const QRectF body = m_setup.body();
    // Details and the summary must end above this line; footers are stacked downward from it.
    const double bottom = body.bottom() - footersHeight();
    QList<Page> pages;
    Page page;
    double y = 0;
    bool first = true;
    bool hasDetail = false;

    // Each band is placed at the running y over the full body width; y advances by its height.
    auto place = [&](const Band &band) {
        if (band.height <= 0)
            return;
        page.append({&band, QRectF(body.left(), y, body.width(), band.height)});
        y += band.height;
    };
    // hasDetail is reset here, so the first detail on a page is always placed, even when it
    // overflows; this is what keeps pagination from producing empty pages.
    auto startPage = [&] {
        page.clear();
        y = body.top();
        hasDetail = false;
        place(m_pageHeader);
        if (first)
            place(m_title);
        place(m_columnHeader);
    };
    // Footers start at the same line on every page, however far the details reached. Clearing
    // first after the first page keeps the title off later pages.
    auto finishPage = [&] {
        y = bottom;
        for (const Band &b : m_footers)
            place(b);
        pages.append(page);
        first = false;
    };

    startPage();
    for (qsizetype i = 0; i < m_details.size(); ++i) {
        const Band &d = m_details[i];
        if (d.height <= 0)
            continue;
        // Example: a 6 mm keepWithNext heading before a 20 mm band needs 26 mm, so with 15 mm left
        // both move on. Only the next band of positive height counts, and not when it starts a
        // page itself.
        double needed = d.height;
        if (d.keepWithNext) {
            for (qsizetype k = i + 1; k < m_details.size(); ++k) {
                if (m_details[k].height > 0) {
                    if (!m_details[k].startsPage)
                        needed += m_details[k].height;
                    break;
                }
            }
        }
        // A band taller than a whole page still gets a page of its own (drawn clipped).
        if (hasDetail && (d.startsPage || y + needed > bottom + kEpsilon)) {
            finishPage();
            startPage();
            // A carried-over band that belongs to a group gets its continued heading above it; a
            // band that starts a page by its own flag does not.
            if (!d.startsPage && d.continues)
                place(*d.continues);
        }
        place(d);
        hasDetail = true;
    }
    // The summary moves to a new page only when details exist and it would cross the bottom line,
    // so a report without details keeps its summary on the first page.
    if (m_summary.height > 0) {
        if (hasDetail && y + m_summary.height > bottom + kEpsilon) {
            finishPage();
            startPage();
        }
        place(m_summary);
    }
    // The last page is always added, so even an empty report gives one page with its headers and
    // footers.
    finishPage();
    return pages;
}

int renderReport(QPagedPaintDevice &device, const PageSetup &setup, const ReportBuilder &build)
{
    QPainter painter;
    // -1 tells the caller that nothing was drawn.
    if (!painter.begin(&device))
        return -1;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The builder measures on the same canvas that later draws, so its sizes match this device.
    ReportCanvas canvas(painter, device);
    BandLayout layout(canvas, setup);
    build(layout);
    const QList<BandLayout::Page> pages = layout.paginate();
    const QRectF body = setup.body();
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // The device starts on its first page; each further page needs newPage(), and a failure
        // ends painting with -1.
        if (i > 0 && !device.newPage()) {
            painter.end();
            return -1;
        }
        for (const BandLayout::Placement &p : pages[i]) {
            if (p.band->background.isValid())
                canvas.fillRect(p.rect, p.band->background);
            if (!p.band->paint)
                continue;
            painter.save();
            // Only a band reaching past the body bottom is clipped, to its part inside the body.
            // save() and restore() keep one band's pen, font or clip from reaching the next.
            if (p.rect.bottom() > body.bottom() + kEpsilon)
                painter.setClipRect(canvas.dots(p.rect.intersected(body)));
            // The page count is known because pagination finished before any drawing.
            p.band->paint(BandPaint{canvas, p.rect, int(i + 1), int(pages.size())});
            painter.restore();
        }
    }
    painter.end();
    return int(pages.size());
}

bool writeReportPdf(const QString &path, const PageSetup &setup, const ReportBuilder &build,
                    const QString &title, QString *error)
{
    // QSaveFile writes to a temporary file and replaces path only on commit().
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        // The writer lives in an inner scope, so it is gone before commit() closes and renames the
        // file.
        QPdfWriter writer(&file);
        writer.setResolution(ReportCanvas::kMeasureDpi);
        writer.setPageLayout(setup.pageLayout());
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("DORVANE PC-Win NV 310"));
        if (renderReport(writer, setup, build) < 0) {
            // Cancelling leaves any existing file at path untouched.
            file.cancelWriting();
            if (error)
                *error = QStringLiteral("The PDF could not be drawn.");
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

} // namespace dv
