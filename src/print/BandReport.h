#pragma once
// The report engine of the program: pages laid out from bands, drawn with QPainter on any paged
// device (the printer of the print preview, a printer, a PDF file).
//
// A report is described by a builder function that fills a BandLayout for one output device:
// it measures its texts on layout.canvas() (the device's own resolution), then sets the bands.
// The engine then places the bands on pages and draws them:
//
//   every page:   page header, column header (on the first page after the title), page footers
//   first page:   title, between the page header and the column header
//   detail bands: in order, as many as fit between the column header and the page footers;
//                 a band of height 0 is left out, a band that does not fit starts a new page
//   last page:    the summary after the last detail band (on a new page when it does not fit)
//
// All measures are millimetres from the page's top left corner; pages are A4 portrait unless the
// setup says otherwise. Each band's painter gets the canvas, its rectangle, the page number and
// the page count, so footers can print "page n of m". Reports that lay out whole pages
// themselves (the structure print, the German report's sheets) add one detail band per page with
// the height detailHeight() and startsPage set.
#include "ReportCanvas.h"

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

#include <functional>
#include <memory>

class QPagedPaintDevice;

namespace dv {

struct PageSetup
{
    QPageSize size = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{15, 10, 15, 10}; // left, top, right, bottom (mm)

    QSizeF paperSize() const; // mm, turned for landscape
    QRectF body() const;      // the paper less the margins (mm)
    QPageLayout pageLayout() const; // with no margins: the engine places everything itself
};

struct BandPaint
{
    ReportCanvas &canvas;
    QRectF rect;   // the band on the page (mm)
    int page;      // 1-based
    int pageCount;
};

struct Band
{
    double height = 0; // mm; a band of height 0 is not printed
    std::function<void(const BandPaint &)> paint;
    QColor background;     // filled before painting when valid
    bool startsPage = false; // a detail band that begins a new page (unless it is the first)
    bool keepWithNext = false; // a detail band (a heading) that goes to the next page with the
                               // band after it rather than end a page alone
    // A detail band that continues a group: when it is carried over to a new page, this band (the
    // group's heading, marked as continued) is printed first on that page.
    std::shared_ptr<const Band> continues;
};

class BandLayout
{
public:
    BandLayout(ReportCanvas &canvas, PageSetup setup);

    ReportCanvas &canvas() { return m_canvas; }
    const PageSetup &setup() const { return m_setup; }
    double width() const { return m_setup.body().width(); } // every band's width

    void setPageHeader(Band band) { m_pageHeader = std::move(band); }
    void setTitle(Band band) { m_title = std::move(band); }
    void setColumnHeader(Band band) { m_columnHeader = std::move(band); }
    // Page footers sit at the page's bottom margin, in the order added from top to bottom.
    void addPageFooter(Band band) { m_footers.append(std::move(band)); }
    void addDetail(Band band) { m_details.append(std::move(band)); }
    void setSummary(Band band) { m_summary = std::move(band); }

    // The height left for detail bands on a page (the first page also holds the title).
    double detailHeight(bool firstPage) const;

    // One band placed on a page.
    struct Placement
    {
        const Band *band;
        QRectF rect;
    };
    using Page = QList<Placement>;
    // Places every band; the result is what render() draws.
    QList<Page> paginate() const;

private:
    double footersHeight() const;
    double headerHeight(bool firstPage) const;

    ReportCanvas &m_canvas;
    PageSetup m_setup;
    Band m_pageHeader, m_title, m_columnHeader, m_summary;
    QList<Band> m_footers;
    QList<Band> m_details;
};

using ReportBuilder = std::function<void(BandLayout &)>;

// Lays the report out for device and draws every page on it. The device must already have the
// setup's page layout and must place its origin at the paper's corner (a printer in full-page
// mode). Returns the number of pages drawn, or -1 when the device could not be painted on.
int renderReport(QPagedPaintDevice &device, const PageSetup &setup, const ReportBuilder &build);

// Writes the report as a PDF file; the file is replaced only when complete.
bool writeReportPdf(const QString &path, const PageSetup &setup, const ReportBuilder &build,
                    const QString &title = {}, QString *error = nullptr);

} // namespace dv
