/*
 * Builds the light report as a ReportBuilder: a closure that takes a BandLayout, measures
 * everything on the layout's canvas and registers a page header, a first-page title band, a column
 * header, one detail band per table row, an optional summary and two page footers. Each band gets
 * a height computed up front and a paint lambda that captures the header, the fonts and the
 * measured positions, so painting repeats no layout work. Row bands call back into LightReportRows
 * for their height and drawing. lightReportFits and checkLightHeader measure text on a measuring
 * canvas against the page body width, so the header dialog can reject text before printing.
 */
#include "LightReport.h"

#include <QFontMetricsF>
#include <QHash>

#include <cmath>

namespace dv {
namespace {

const QColor kLightGrey(0xE4, 0xE4, 0xE4);
// The bands' inner left margin, where the captions start.
constexpr double kInnerMargin = 2.0;
// A screen pixel of the report's layout units, in millimetres.
constexpr double kPixel = 25.4 / 96.0;

QFont makeFont(const char *family, double points, bool bold = false, bool italic = false, bool underline = false)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

// The style hint lets Qt pick a sans-serif face when the named family is not installed.
QFont titleFont()
{
    QFont f = makeFont("MS Sans Serif", 14, true, true);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

// The report font (Courier New 10), made bold, italic and underlined, for the operator, test-site
// and instrument captions.
QFont groupCaptionFont()
{
    QFont f = lightReportFont();
    f.setBold(true);
    f.setItalic(true);
    f.setUnderline(true);
    return f;
}

// The body width of a default PageSetup, the same width the fit checks compare against.
double bandWidth()
{
    return PageSetup().body().width();
}

} // namespace

QFont lightReportFont()
{
    return makeFont("Courier New", 10);
}

QFont lightReportGridFont(bool bold)
{
    return makeFont("Courier New", 10, bold);
}

// The operator and test-site values print in the fonts of the header dialog's edits.
QFont lightReportValueFont(int line)
{
    return line == 1 ? makeFont("Arial", 12, true) : makeFont("Arial", 10);
}

bool lightReportFits(LightBand band, const QString &text, double share)
{
    Q_UNUSED(band); // the footer and the summary have the same width and font
    // A measuring canvas has no painter, so the check needs no printer or window. For example,
    // with share 0.5 and a 180 mm body, the text may be at most 90 mm wide.
    ReportCanvas canvas = ReportCanvas::measuring();
    return canvas.textWidth(text, lightReportFont()) <= share * bandWidth();
}

// Both flags are tested first, so the combined message wins over either single one.
const char *LightHeaderCheck::messageKey() const
{
    if (footerTooLong && commentsTooLong)
        return "msgFotComLong_35";
    if (commentsTooLong)
        return "msgComentLong_35";
    if (footerTooLong)
        return "msgFooterLong_35";
    return nullptr;
}

// The footer is always checked. Comment lines are checked until the first one that does not fit;
// an empty list leaves commentsTooLong false.
LightHeaderCheck checkLightHeader(const QString &footer, const QStringList &comments, double share)
{
    LightHeaderCheck c;
    c.footerTooLong = !lightReportFits(LightBand::Footer, footer, share);
    for (const QString &line : comments) {
        if (!lightReportFits(LightBand::Summary, line, share)) {
            c.commentsTooLong = true;
            break;
        }
    }
    return c;
}

ReportBuilder lightReport(LightReportHeader header, std::shared_ptr<LightReportRows> rows)
{
    // The header is moved into a shared pointer to const, so each paint lambda copies a pointer
    // rather than every string and the logo.
    auto h = std::make_shared<const LightReportHeader>(std::move(header));
    return [h, rows](BandLayout &layout) {
        ReportCanvas &c = layout.canvas();
        const double width = layout.width();
        const QFont report = lightReportFont();
        const QFont group = groupCaptionFont();
        const QFont value1 = lightReportValueFont(1);
        const QFont value2 = lightReportValueFont(2);
        const QFont valueFont = makeFont("Arial", 10);
        const QFont grid = lightReportGridFont(false);
        const QFont gridBold = lightReportGridFont(true);

        // Page header: the title, centred, and the logo at the left.
        Band pageHeader;
        // The band is 1.8 title lines high, or at least 16 mm when there is a logo.
        pageHeader.height = std::max(c.lineHeight(titleFont()) * 1.8, h->logo.isNull() ? 0.0 : 16.0);
        pageHeader.background = kLightGrey;
        pageHeader.paint = [h](const BandPaint &p) {
            // The title is centred on the band, or on the room beside the logo when it has one.
            QRectF room = p.rect;
            if (!h->logo.isNull()) {
                // The logo box is 40 mm wide and inset 1 mm from the band on each side.
                const QRectF logoBox(p.rect.left() + 1, p.rect.top() + 1, 40, p.rect.height() - 2);
                p.canvas.drawImage(logoBox, h->logo);
                // This is the width the image takes at the box's height, capped at 40 mm; the
                // max(1, …) guards against a zero-height image. For example, a 200×100 logo in a
                // 14 mm high box uses 28 mm, so the title room starts 2 mm after that.
                const double used = std::min(logoBox.width(), logoBox.height() * h->logo.width() / std::max(1, h->logo.height()));
                room.setLeft(logoBox.left() + used + 2);
            }
            const double w = p.canvas.textWidth(h->title, titleFont());
            // A title wider than the room starts at the room's left edge instead of getting a
            // negative offset.
            const double left = room.left() + std::max(0.0, (room.width() - w) / 2);
            const double top = p.rect.top() + (p.rect.height() - p.canvas.lineHeight(titleFont())) / 2;
            p.canvas.drawText({left, top}, h->title, titleFont());
        };
        layout.setPageHeader(pageHeader);

        // Title band on the first page. Every value keeps to its column: a value too long for
        // it is broken at blanks onto a second line, and what still does not fit is elided.
        const double capH = c.lineHeight(report);
        const double v1H = c.lineHeight(value1);
        const double v2H = c.lineHeight(value2);
        const double typeCapWidth = c.textWidth(h->typeCaption, report);
        const double capLeft = kInnerMargin;
        // This is rounded to whole millimetres. For example, a 190 mm band gives round(95 + 1) =
        // 96 mm for the caption, and the values start at about 92.03 mm.
        const double siteCaption = std::round(width / 2 + kInnerMargin / 2);
        const double siteValues = siteCaption - 15 * kPixel;
        // Values stand where the layout puts them, but never on a caption that is longer in the
        // language in use.
        const double space = c.textWidth(QStringLiteral("H"), report);
        // For example, with a 10 mm type caption, a 20 mm model caption, a 2.5 mm "H" and a 2 mm
        // margin, the result is max(2 + 18, 2 + 20 + 2.5) = 24.5 mm.
        const double typeValue = std::max(capLeft + std::round(1.8 * typeCapWidth),
                                          capLeft + std::max(typeCapWidth, c.textWidth(h->modelCaption, report)) + space);
        // The serial and producer column starts at 45 % of the width; the date column starts at 75
        // %.
        const double serialCaption = std::round(0.45 * width);
        const double serialValue =
            std::max(serialCaption + std::round(2.5 * typeCapWidth),
                     serialCaption + std::max(c.textWidth(h->serialCaption, report), c.textWidth(h->producerCaption, report)) + space);
        const double dateLeft = std::round(0.75 * width);
        const double gap = 1.5; // between a value and the next column
        struct Cell
        {
            double left, right;
            QStringList lines;
        };
        // fitLines with a limit of 2 gives at most two lines, the second elided; empty text gives
        // no lines.
        auto cell = [&](double left, double right, const QString &text, const QFont &f) {
            return Cell{left, right, c.fitLines(text, f, right - left, 2)};
        };
        const Cell op1 = cell(capLeft, siteValues - gap, h->operator1, value1);
        const Cell ts1 = cell(siteValues, width, h->testSite1, value1);
        const Cell op2 = cell(capLeft, siteValues - gap, h->operator2, value2);
        const Cell ts2 = cell(siteValues, width, h->testSite2, value2);
        const Cell type = cell(typeValue, serialCaption - gap, h->type, valueFont);
        const Cell serial = cell(serialValue, dateLeft - gap, h->serialNumber, valueFont);
        const Cell model = cell(typeValue, serialCaption - gap, h->model, valueFont);
        const Cell producer = cell(serialValue, dateLeft - gap, h->producer, valueFont);
        const Cell date = cell(dateLeft, width, h->date, valueFont);
        // The count is at least 1, so a row whose values are all empty still keeps one line.
        auto linesOf = [](std::initializer_list<const Cell *> cells) {
            qsizetype n = 1;
            for (const Cell *x : cells)
                n = std::max(n, x->lines.size());
            return double(n);
        };
        const double rowH = capH * 1.25;
        const double line1H = linesOf({&op1, &ts1}) * v1H;
        const double line2H = linesOf({&op2, &ts2}) * v2H;
        // Each extra value line adds one caption line height. For example, a type that wraps to
        // two lines makes this row 1.25 + 1 caption lines high.
        const double row1H = rowH + (linesOf({&type, &serial}) - 1) * capH;
        const double row2H = rowH + (linesOf({&model, &producer, &date}) - 1) * capH;
        Band title;
        // This sum follows, step for step, the offsets the paint lambda below walks: 2 mm, a group
        // caption, two value lines, 1.2 + 1.3 mm around the rule, a group caption, two rows and 2
        // mm. Change both together.
        title.height = 2 + c.lineHeight(group) + line1H + line2H + 2.5 + c.lineHeight(group) + row1H + row2H + 2;
        title.paint = [=](const BandPaint &p) {
            const double x0 = p.rect.left();
            double y = p.rect.top() + 2;
            p.canvas.drawText({x0 + capLeft, y}, h->operatorCaption, group);
            p.canvas.drawText({x0 + siteCaption, y}, h->testSiteCaption, group);
            y += p.canvas.lineHeight(group);
            // Each line is drawn in its own rect, one line high and as wide as the cell, aligned
            // to the top left.
            auto value = [&](const Cell &v, double top, const QFont &f) {
                const double lh = p.canvas.lineHeight(f);
                for (qsizetype i = 0; i < v.lines.size(); ++i)
                    p.canvas.drawText(QRectF(x0 + v.left, top + i * lh, v.right - v.left, lh), Qt::AlignLeft | Qt::AlignTop,
                                      v.lines[i], f);
            };
            value(op1, y, value1);
            value(ts1, y, value1);
            y += line1H;
            value(op2, y, value2);
            value(ts2, y, value2);
            y += line2H + 1.2;
            p.canvas.drawLine({x0 + capLeft, y}, {x0 + width - kInnerMargin, y}, 0.2);
            y += 1.3;
            p.canvas.drawText({x0 + capLeft, y}, h->instrumentsCaption, group);
            y += p.canvas.lineHeight(group);
            // Captions and values share a baseline.
            const double valueDrop = p.canvas.mm(p.canvas.metrics(report).ascent() - p.canvas.metrics(valueFont).ascent());
            p.canvas.drawText({x0 + capLeft, y}, h->typeCaption, report);
            value(type, y + valueDrop, valueFont);
            p.canvas.drawText({x0 + serialCaption, y}, h->serialCaption, report);
            value(serial, y + valueDrop, valueFont);
            p.canvas.drawText({x0 + dateLeft, y}, h->dateCaption, report);
            y += row1H;
            p.canvas.drawText({x0 + capLeft, y}, h->modelCaption, report);
            value(model, y + valueDrop, valueFont);
            p.canvas.drawText({x0 + serialCaption, y}, h->producerCaption, report);
            value(producer, y + valueDrop, valueFont);
            // The date has its caption in the first row and its value in the second.
            value(date, y + valueDrop, valueFont);
        };
        layout.setTitle(title);

        // Column 0 takes the caption "No." or the largest node number, and two characters.
        const double charWidth = c.textWidth(QStringLiteral("H"), grid);
        // For example, with 120 shown nodes the column must also hold "120" plus two "H" widths.
        double w0 = c.textWidth(h->numberCaption, gridBold) + 2 * charWidth;
        if (rows)
            w0 = std::max(w0, c.textWidth(QString::number(rows->shownNodeCount()), grid) + 2 * charWidth);
        const double gridText = c.lineHeight(gridBold);
        Band columns;
        // This is 1.33 grid lines, rounded to whole printer dots and then converted back to
        // millimetres.
        columns.height = c.mm(std::round(c.dots(1.33 * gridText)));
        columns.background = kLightGrey;
        columns.paint = [h, w0, charWidth, gridText, gridBold](const BandPaint &p) {
            const double top = p.rect.top() + gridText / 6;
            const double noWidth = p.canvas.textWidth(h->numberCaption, gridBold);
            p.canvas.drawText({p.rect.left() + (w0 - noWidth) / 2, top}, h->numberCaption, gridBold);
            // The results caption starts four characters to the right of column 1's boundary.
            p.canvas.drawText({p.rect.left() + w0 + 4 * charWidth, top}, h->resultsCaption, gridBold);
        };
        layout.setColumnHeader(columns);

        // One band per table row; rows with nothing visible get height 0 and are left out. A
        // result whose rows run onto a new page gets its header row again there, marked as
        // continued.
        if (rows) {
            // Column 1 overlaps column 0 by this one-dot seam.
            const double seam = c.mm(1); // column 1 starts one printer dot left of column 0's end
            auto paintRow = [rows, w0, seam](const BandPaint &p, int r) {
                const QRectF col0(p.rect.left(), p.rect.top(), w0 - seam, p.rect.height());
                const QRectF col1(p.rect.left() + w0 - seam, p.rect.top(), p.rect.width() - w0 + seam, p.rect.height());
                rows->paintRow(p.canvas, col0, col1, r);
            };
            QFont marker = makeFont("Arial", 6, false, true);
            // This holds one repeat band per result header row. It is created the first time a row
            // of that result is seen, so all of the result's rows share the same band.
            QHash<int, std::shared_ptr<const Band>> continued;
            for (int r = 1; r <= rows->rowCount(); ++r) {
                Band row;
                row.height = rows->rowHeight(c, r);
                row.keepWithNext = rows->isHeaderRow(r);
                row.paint = [paintRow, r](const BandPaint &p) { paintRow(p, r); };
                const int head = rows->headerRowOf(r);
                if (head > 0) {
                    if (!continued.contains(head)) {
                        auto again = std::make_shared<Band>();
                        const double headH = rows->rowHeight(c, head);
                        const double markH = c.lineHeight(marker) + 0.6;
                        // The repeat band has height 0 when the header row itself has nothing
                        // visible; otherwise it is the header's height plus the marker line and
                        // 0.6 mm.
                        again->height = headH > 0 ? headH + markH : 0;
                        again->paint = [paintRow, head, h, marker, w0, headH](const BandPaint &p) {
                            // The heading as on the page before, a small "(continued)" under it.
                            paintRow(BandPaint{p.canvas, QRectF(p.rect.topLeft(), QSizeF(p.rect.width(), headH)), p.page,
                                               p.pageCount},
                                     head);
                            p.canvas.drawText({p.rect.left() + w0 + 1, p.rect.top() + headH + 0.3}, h->continuedCaption,
                                              marker, QColor(0x40, 0x40, 0x40));
                        };
                        continued.insert(head, again);
                    }
                    // Each row of a result carries the pointer to its result's repeat band.
                    row.continues = continued.value(head);
                }
                layout.addDetail(row);
            }
        }

        // After the last row: the comments, the number of results and of failed ones, and the
        // lines for place, date and signature.
        const QFont commentCaption = [&] {
            QFont f = report;
            f.setBold(true);
            return f;
        }();
        // The count prints only when there are rows and countForm has a "%2" place. %1 takes the
        // shown count and %2 the failed count.
        const bool counted = rows && h->countForm.contains(QLatin1String("%2"));
        const bool signs = !h->placeDateCaption.isEmpty() || !h->signatureCaption.isEmpty();
        // The summary band is added only when it has something to show.
        if (!h->comments.isEmpty() || counted || signs) {
            const QString count = counted ? h->countForm.arg(rows->shownNodeCount()).arg(rows->failedNodeCount()) : QString();
            // The comments block is one bold caption line, one report line per comment, and a 2 mm
            // gap.
            const double commentsH = h->comments.isEmpty() ? 0.0 : c.lineHeight(commentCaption) + capH * h->comments.size() + 2;
            const double countH = counted ? capH * 1.6 : 0.0;
            // The signature block is 12 mm of writing space down to the lines, 2 mm more, and a
            // line for the captions.
            const double signH = signs ? 14 + capH : 0.0;
            Band summary;
            // The 3 mm top offset and 2 mm bottom offset match the start offset the paint lambda
            // uses.
            summary.height = 3 + commentsH + countH + signH + 2;
            summary.paint = [h, commentCaption, report, capH, count, commentsH, countH, signs, width](const BandPaint &p) {
                double y = p.rect.top() + 3;
                const double left = p.rect.left() + kInnerMargin;
                if (!h->comments.isEmpty()) {
                    p.canvas.drawText({left, y}, h->commentCaption, commentCaption);
                    y += p.canvas.lineHeight(commentCaption);
                    for (const QString &line : h->comments) {
                        p.canvas.drawText({left, y}, line, report);
                        y += capH;
                    }
                    // y is reset to the block's computed end, so the 2 mm gap after the comments
                    // is kept.
                    y = p.rect.top() + 3 + commentsH;
                }
                if (!count.isEmpty()) {
                    // The count is drawn 0.3 lines lower, inside its 1.6-line slot.
                    p.canvas.drawText({left, y + capH * 0.3}, count, commentCaption);
                    y += countH;
                }
                if (signs) {
                    // Two lines to write on, the captions under them.
                    const double lineY = y + 12;
                    // The two lines stop and start 8 mm from the middle. For example, with a 190
                    // mm width, half is 93 mm, the place line runs from left to left + 85 and the
                    // signature line from left + 101 to the right margin.
                    const double half = (width - 2 * kInnerMargin) / 2;
                    const double placeRight = left + half - 8;
                    const double signLeft = left + half + 8;
                    const double signRight = p.rect.left() + width - kInnerMargin;
                    p.canvas.drawLine({left, lineY}, {placeRight, lineY}, 0.2);
                    p.canvas.drawLine({signLeft, lineY}, {signRight, lineY}, 0.2);
                    p.canvas.drawText({left, lineY + 0.8}, h->placeDateCaption, report);
                    p.canvas.drawText({signLeft, lineY + 0.8}, h->signatureCaption, report);
                }
            };
            layout.setSummary(summary);
        }

        Band footer;
        footer.height = capH * 1.4;
        footer.background = kLightGrey;
        footer.paint = [h, report](const BandPaint &p) {
            p.canvas.drawText(p.rect, Qt::AlignCenter, h->footer, report);
        };
        layout.addPageFooter(footer);
        Band pageNumber;
        pageNumber.height = capH * 1.3;
        pageNumber.background = kLightGrey;
        pageNumber.paint = [h, report, width](const BandPaint &p) {
            const double capWidth = p.canvas.textWidth(h->pageCaption, report);
            // The caption ends at the middle of the band, and the number starts 1.5 caption widths
            // after the caption's start. For example, with a 10 mm caption on 190 mm, the caption
            // runs from 85 to 95 and the number starts at 100.
            const double pageCapLeft = p.rect.left() + std::round(width / 2 - capWidth);
            const double top = p.rect.top() + (p.rect.height() - p.canvas.lineHeight(report)) / 2;
            // A pageOfCaption with "%2" takes the place of the caption-and-number pair, with %1 as
            // the page and %2 as the page count.
            if (h->pageOfCaption.contains(QLatin1String("%2"))) {
                // "Page 2 of 5", centred on the band.
                p.canvas.drawText(QRectF(p.rect.left(), top, width, p.canvas.lineHeight(report)), Qt::AlignHCenter | Qt::AlignTop,
                                  h->pageOfCaption.arg(p.page).arg(p.pageCount), report);
                return;
            }
            p.canvas.drawText({pageCapLeft, top}, h->pageCaption, report);
            p.canvas.drawText({pageCapLeft + std::round(1.5 * capWidth), top}, QString::number(p.page), report);
        };
        layout.addPageFooter(pageNumber);
    };
}

} // namespace dv
