/*
 * Builds the light report: its fonts, a width check for the footer and comment lines, and a
 * ReportBuilder that lays out its bands. lightReportFits measures a text in the report font
 * against a share of the page body width. checkLightHeader applies that check to the footer and to
 * each comment line, and messageKey turns the result into a message key. lightReport returns a
 * closure that, given a BandLayout, sets the page header, the first-page title band, the column
 * header, one detail band per table row, a comments summary when there are comments, and two page
 * footers. Each paint lambda captures copies or shared pointers, so it can still run after
 * lightReport has returned.
 */
#include "LightReport.h"

#include <QFontMetricsF>

#include <cmath>

namespace dv {
namespace {

// Background of the page header, the column header and both page footers.
const QColor kLightGrey(0xE4, 0xE4, 0xE4);
// The bands' inner left margin, where the captions start.
constexpr double kInnerMargin = 2.0;
// A screen pixel of the report's layout units, in millimetres.
constexpr double kPixel = 25.4 / 96.0;

// Style flags are off unless asked for; the family is taken as Latin-1.
QFont makeFont(const char *family, double points, bool bold = false, bool italic = false, bool underline = false)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

QFont titleFont()
{
    // The SansSerif style hint lets Qt's font matching choose some sans-serif face when this
    // family is not installed.
    QFont f = makeFont("MS Sans Serif", 14, true, true);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont groupCaptionFont()
{
    // Derived from the report font, so the group captions follow any change to it.
    QFont f = lightReportFont();
    f.setBold(true);
    f.setItalic(true);
    f.setUnderline(true);
    return f;
}

double bandWidth()
{
    // Measured on a default-constructed PageSetup, not on the layout the report is later drawn
    // into.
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
    // A measuring canvas gives widths in the same units as the body width. For example, with share
    // 0.5 and a body 180 wide, a text fits only when it measures at most 90.
    ReportCanvas canvas = ReportCanvas::measuring();
    return canvas.textWidth(text, lightReportFont()) <= share * bandWidth();
}

const char *LightHeaderCheck::messageKey() const
{
    // The combined key wins over the single keys; nullptr means both texts fit.
    if (footerTooLong && commentsTooLong)
        return "msgFotComLong_35";
    if (commentsTooLong)
        return "msgComentLong_35";
    if (footerTooLong)
        return "msgFooterLong_35";
    return nullptr;
}

LightHeaderCheck checkLightHeader(const QString &footer, const QStringList &comments, double share)
{
    LightHeaderCheck c;
    // An empty footer measures 0, so it fits for any non-negative share.
    c.footerTooLong = !lightReportFits(LightBand::Footer, footer, share);
    // The loop stops at the first line that is too long; an empty list of comments sets no flag.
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
    // The header is moved into one shared const copy that every paint lambda holds. rows is shared
    // the same way and may be null.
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
        // Example: a title line height of 6 gives 10.8; with a logo the band is at least 16.
        pageHeader.height = std::max(c.lineHeight(titleFont()) * 1.8, h->logo.isNull() ? 0.0 : 16.0);
        pageHeader.background = kLightGrey;
        pageHeader.paint = [h](const BandPaint &p) {
            // The title is centred on the band, or on the room beside the logo when it has one.
            QRectF room = p.rect;
            if (!h->logo.isNull()) {
                // The logo box is 40 wide and inset 1 on every side of the band.
                const QRectF logoBox(p.rect.left() + 1, p.rect.top() + 1, 40, p.rect.height() - 2);
                p.canvas.drawImage(logoBox, h->logo);
                // Width the logo takes when scaled to the box height, capped at the box width.
                // Example: a 200×100 image in a box 14 high uses 28. The max(1, …) keeps a
                // zero-height image from dividing by zero.
                const double used = std::min(logoBox.width(), logoBox.height() * h->logo.width() / std::max(1, h->logo.height()));
                room.setLeft(logoBox.left() + used + 2);
            }
            const double w = p.canvas.textWidth(h->title, titleFont());
            // A title wider than the room starts at the room's left edge instead of overhanging
            // it.
            const double left = room.left() + std::max(0.0, (room.width() - w) / 2);
            const double top = p.rect.top() + (p.rect.height() - p.canvas.lineHeight(titleFont())) / 2;
            p.canvas.drawText({left, top}, h->title, titleFont());
        };
        layout.setPageHeader(pageHeader);

        // Title band on the first page.
        const double capH = c.lineHeight(report);
        const double v1H = c.lineHeight(value1);
        const double v2H = c.lineHeight(value2);
        const double typeCapWidth = c.textWidth(h->typeCaption, report);
        Band title;
        // Sum of the paint steps below: 2 at the top, a group caption, both value lines, the 1.2 +
        // 1.3 gap around the rule, the second group caption, two rows of capH × 1.25, and 2 at the
        // bottom. Change both together.
        title.height = 2 + c.lineHeight(group) + v1H + v2H + 2.5 + c.lineHeight(group) + 2 * capH * 1.25 + 2;
        title.paint = [=](const BandPaint &p) {
            const double x0 = p.rect.left();
            const double capLeft = x0 + kInnerMargin;
            // Example: for width 180, round(90 + 1) puts the site captions at x0 + 91. The site
            // values start 15 pixels (about 3.97) further left, at about x0 + 87.03.
            const double siteCaption = x0 + std::round(width / 2 + kInnerMargin / 2);
            const double siteValues = siteCaption - 15 * kPixel;
            const double siteRight = x0 + width;
            double y = p.rect.top() + 2;
            p.canvas.drawText({capLeft, y}, h->operatorCaption, group);
            p.canvas.drawText({siteCaption, y}, h->testSiteCaption, group);
            y += p.canvas.lineHeight(group);
            // Each value is drawn into a rectangle bounded by the next column's start, aligned
            // top-left.
            auto value = [&](double left, double right, double top, double height, const QString &t, const QFont &f) {
                p.canvas.drawText(QRectF(left, top, right - left, height), Qt::AlignLeft | Qt::AlignTop, t, f);
            };
            // The operator values end 1 short of the site values' column.
            value(capLeft, siteValues - 1, y, v1H, h->operator1, value1);
            value(siteValues, siteRight, y, v1H, h->testSite1, value1);
            y += v1H;
            value(capLeft, siteValues - 1, y, v2H, h->operator2, value2);
            value(siteValues, siteRight, y, v2H, h->testSite2, value2);
            y += v2H + 1.2;
            p.canvas.drawLine({capLeft, y}, {x0 + width - kInnerMargin, y}, 0.2);
            y += 1.3;
            p.canvas.drawText({capLeft, y}, h->instrumentsCaption, group);
            y += p.canvas.lineHeight(group);
            // Values stand where the layout puts them, but never on a caption that is longer in
            // the language in use.
            const double space = p.canvas.textWidth(QStringLiteral("H"), report);
            // Example: type caption 10 wide, model caption 14, space 2.5 gives max(18, 16.5) = 18
            // from the caption start.
            const double typeValue = std::max(capLeft + std::round(1.8 * typeCapWidth),
                                              capLeft + std::max(typeCapWidth, p.canvas.textWidth(h->modelCaption, report)) + space);
            // The serial column starts at 45% of the width and the date column at 75%, both
            // rounded.
            const double serialCaption = x0 + std::round(0.45 * width);
            const double serialValue =
                std::max(serialCaption + std::round(2.5 * typeCapWidth),
                         serialCaption + std::max(p.canvas.textWidth(h->serialCaption, report),
                                                  p.canvas.textWidth(h->producerCaption, report)) + space);
            const double dateLeft = x0 + std::round(0.75 * width);
            const double rowH = capH * 1.25;
            // Captions and values share a baseline.
            const double valueDrop = p.canvas.mm(p.canvas.metrics(report).ascent() - p.canvas.metrics(valueFont).ascent());
            auto pair = [&](double capX, const QString &caption, double valueX, double valueRight, const QString &v) {
                p.canvas.drawText({capX, y}, caption, report);
                value(valueX, valueRight, y + valueDrop, rowH, v, valueFont);
            };
            pair(capLeft, h->typeCaption, typeValue, serialCaption - 1, h->type);
            pair(serialCaption, h->serialCaption, serialValue, dateLeft - 1, h->serialNumber);
            // The date caption stands on the first row and its value on the second row, below it.
            p.canvas.drawText({dateLeft, y}, h->dateCaption, report);
            y += rowH;
            pair(capLeft, h->modelCaption, typeValue, serialCaption - 1, h->model);
            pair(serialCaption, h->producerCaption, serialValue, dateLeft - 1, h->producer);
            value(dateLeft, siteRight, y + valueDrop, rowH, h->date, valueFont);
        };
        layout.setTitle(title);

        // Column 0 takes the caption "No." or the largest node number, and two characters.
        const double charWidth = c.textWidth(QStringLiteral("H"), grid);
        // Example: caption 8 wide and charWidth 2.4 give 12.8; a node count of 1234 at 9.6 wide
        // raises column 0 to 14.4.
        double w0 = c.textWidth(h->numberCaption, gridBold) + 2 * charWidth;
        if (rows)
            w0 = std::max(w0, c.textWidth(QString::number(rows->shownNodeCount()), grid) + 2 * charWidth);
        const double gridText = c.lineHeight(gridBold);
        Band columns;
        // 1.33 text heights, rounded to whole printer dots and converted back.
        columns.height = c.mm(std::round(c.dots(1.33 * gridText)));
        columns.background = kLightGrey;
        columns.paint = [h, w0, charWidth, gridText, gridBold](const BandPaint &p) {
            // The captions sit a sixth of the text height below the band's top.
            const double top = p.rect.top() + gridText / 6;
            const double noWidth = p.canvas.textWidth(h->numberCaption, gridBold);
            // "No." is centred in column 0; the results caption starts four characters past column
            // 0's end.
            p.canvas.drawText({p.rect.left() + (w0 - noWidth) / 2, top}, h->numberCaption, gridBold);
            p.canvas.drawText({p.rect.left() + w0 + 4 * charWidth, top}, h->resultsCaption, gridBold);
        };
        layout.setColumnHeader(columns);

        // One band per table row; rows with nothing visible get height 0 and are left out.
        if (rows) {
            const double seam = c.mm(1); // column 1 starts one printer dot left of column 0's end
            // Rows are numbered from 1 through rowCount inclusive.
            for (int r = 1; r <= rows->rowCount(); ++r) {
                Band row;
                row.height = rows->rowHeight(c, r);
                // Header rows are marked so the layout can keep them with the row that follows.
                row.keepWithNext = rows->isHeaderRow(r);
                row.paint = [rows, r, w0, seam](const BandPaint &p) {
                    const QRectF col0(p.rect.left(), p.rect.top(), w0 - seam, p.rect.height());
                    // Column 1 takes the rest of the band, starting at the seam.
                    const QRectF col1(p.rect.left() + w0 - seam, p.rect.top(), p.rect.width() - w0 + seam, p.rect.height());
                    rows->paintRow(p.canvas, col0, col1, r);
                };
                layout.addDetail(row);
            }
        }

        // The comments after the last row.
        if (!h->comments.isEmpty()) {
            const QFont commentCaption = [&] {
                QFont f = report;
                f.setBold(true);
                return f;
            }();
            Band summary;
            // 3 above, the caption line, one report line per comment and 2 below. Example: 3
            // comments with capH 4 and a caption line of 4 give 21.
            summary.height = 3 + c.lineHeight(commentCaption) + capH * h->comments.size() + 2;
            summary.paint = [h, commentCaption, report, capH](const BandPaint &p) {
                double y = p.rect.top() + 3;
                const double left = p.rect.left() + kInnerMargin;
                p.canvas.drawText({left, y}, h->commentCaption, commentCaption);
                y += p.canvas.lineHeight(commentCaption);
                for (const QString &line : h->comments) {
                    p.canvas.drawText({left, y}, line, report);
                    y += capH;
                }
            };
            layout.setSummary(summary);
        }

        Band footer;
        // The footer text is centred on the whole band; lightReportFits checks it against the full
        // body width.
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
            // The caption ends at the band's centre. The number starts 1.5 caption widths from the
            // caption's left edge. Example: width 180 and caption 10 put the caption at 80 and the
            // number at 95.
            const double capLeft = p.rect.left() + std::round(width / 2 - capWidth);
            const double top = p.rect.top() + (p.rect.height() - p.canvas.lineHeight(report)) / 2;
            p.canvas.drawText({capLeft, top}, h->pageCaption, report);
            p.canvas.drawText({capLeft + std::round(1.5 * capWidth), top}, QString::number(p.page), report);
        };
        layout.addPageFooter(pageNumber);
    };
}

} // namespace dv
