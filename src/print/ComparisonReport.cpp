/*
 * Builds the printed comparison of two inspections as a band layout: a title band with both
 * documents' file names and dates and a summary count, a column header, then for each item a
 * shaded heading band followed by one row band per quantity, and a page footer. Band heights are
 * fixed while the builder runs, from canvas line heights and fitLines results. The paint lambdas
 * run later and capture by value everything they draw, so they do not depend on the builder's
 * locals.
 */
#include "ComparisonReport.h"

#include <QFileInfo>

namespace dv {
namespace {

const QColor kRed(0xC0, 0x00, 0x00);
const QColor kGrey(0x60, 0x60, 0x60);
const QColor kHeading(0xE8, 0xEC, 0xF2);

// The sans-serif style hint lets Qt pick a substitute sans font where Arial is not installed.
QFont reportFont(double points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Column edges as fractions of the band width: item/quantity, old, new, change, deterioration.
constexpr double kColumns[] = {0, 0.30, 0.46, 0.62, 0.72, 1.0};

// Each column is inset by 1 on both sides. For a band 180 wide, column 1 starts at 54 + 1 = 55 and
// is 180 * 0.16 - 2 = 26.8 wide. i must be 0 to 4.
QRectF column(const QRectF &band, int i)
{
    return QRectF(band.left() + band.width() * kColumns[i] + 1, band.top(), band.width() * (kColumns[i + 1] - kColumns[i]) - 2,
                  band.height());
}

// An invalid date gives empty text, so the title line then shows only the file name.
QString dateText(const QDateTime &at)
{
    return at.isValid() ? at.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
}

} // namespace

// The technical name is used when the lookup gives nothing, gives back its own key, or gives "**".
QString quantityCaption(const QString &quantity, const std::function<QString(const char *)> &text)
{
    const QByteArray key = quantityCaptionKey(quantity);
    const QString t = text(key.constData());
    return t.isEmpty() || t == QLatin1String(key) || t == QLatin1String("**") ? quantity : t;
}

ReportBuilder comparisonReport(const InspectionComparison &comparison, std::function<QString(const char *)> text)
{
    // The comparison is copied into the builder, so it can run after the caller's object is gone.
    return [c = comparison, text](BandLayout &layout) {
        ReportCanvas &canvas = layout.canvas();
        const QFont titleFont = reportFont(14, true);
        const QFont font = reportFont(9);
        const QFont bold = reportFont(9, true);
        const QFont small = reportFont(8);
        const double line = canvas.lineHeight(font);

        Band title;
        // The title line, then three body lines (old document, new document, summary), plus 4 for
        // spacing.
        title.height = canvas.lineHeight(titleFont) + 3 * line + 4;
        title.paint = [c, text, titleFont, font, bold, line](const BandPaint &p) {
            p.canvas.drawText(p.rect.topLeft(), text("cmpTitle_40"), titleFont);
            double y = p.rect.top() + p.canvas.lineHeight(titleFont) + 1.5;
            // A fixed caption width makes the file names of the old and new lines start at the
            // same x.
            const double captionWidth = 28;
            for (const auto &[caption, path, date] : {std::tuple{text("cmpOld_20"), c.oldPath, c.oldDate},
                                                      std::tuple{text("cmpNew_20"), c.newPath, c.newDate}}) {
                p.canvas.drawText(QPointF(p.rect.left(), y), caption, bold);
                const QString what = QFileInfo(path).fileName() + QStringLiteral("   ") + dateText(date);
                p.canvas.drawText(QRectF(p.rect.left() + captionWidth, y, p.rect.width() - captionWidth, line),
                                  Qt::AlignLeft | Qt::AlignVCenter, what, font);
                y += line;
            }
            // The summary turns red as soon as one item has deteriorated.
            p.canvas.drawText(QPointF(p.rect.left(), y),
                              text("cmpSummary_60").arg(c.items.size()).arg(c.deterioratedCount()), font,
                              c.deterioratedCount() > 0 ? kRed : Qt::black);
        };
        layout.setTitle(title);

        Band header;
        header.height = line + 2;
        header.paint = [text, bold](const BandPaint &p) {
            const QStringList captions{text("cmpItem_30"), text("cmpOld_20"), text("cmpNew_20"), text("cmpChange_20"),
                                       text("cmpDeterioration_30")};
            for (int i = 0; i < captions.size(); ++i)
                p.canvas.drawText(column(p.rect, i), Qt::AlignLeft | Qt::AlignVCenter, captions[i], bold);
            p.canvas.drawLine(p.rect.bottomLeft(), p.rect.bottomRight(), 0.3);
        };
        layout.setColumnHeader(header);

        const double width = layout.width();
        for (const ItemComparison &item : c.items) {
            Band heading;
            // The path wraps within the first three columns (0.62 of the width), in at most 3
            // lines; the status text takes the space to the right.
            const QStringList pathLines = canvas.fitLines(item.path, bold, width * kColumns[3] - 2, 3);
            // The height is at least one line, even when fitLines gives no lines.
            heading.height = std::max<double>(1, pathLines.size()) * line + 2;
            heading.background = kHeading;
            // Keeps the heading on the same page as the first quantity row that follows it.
            heading.keepWithNext = true;
            heading.paint = [item, text, pathLines, bold, font, line](const BandPaint &p) {
                double y = p.rect.top() + 1;
                for (const QString &l : pathLines) {
                    p.canvas.drawText(QPointF(p.rect.left() + 1, y), l, bold, item.deteriorated() ? kRed : Qt::black);
                    y += line;
                }
                // Picks the status text: only in the new document, only in the old one, "old →
                // new" when the status changed, otherwise the unchanged status.
                QString state;
                if (!item.inOld)
                    state = text("cmpNewOnly_30");
                else if (!item.inNew)
                    state = text("cmpOldOnly_30");
                else if (item.oldStatus != item.newStatus)
                    state = statusWord(item.oldStatus) + QStringLiteral(" → ") + statusWord(item.newStatus);
                else
                    state = statusWord(item.newStatus);
                // A broken status rule is appended after "!" and turns the whole status text red.
                if (item.statusBroken)
                    state += QStringLiteral("  ! ") + text(item.statusBroken->key);
                const QRectF right(p.rect.left() + p.rect.width() * kColumns[3] + 1, p.rect.top() + 1,
                                   p.rect.width() * (1 - kColumns[3]) - 2, line);
                p.canvas.drawText(right, Qt::AlignLeft | Qt::AlignVCenter, state, font, item.statusBroken ? kRed : Qt::black);
            };
            layout.addDetail(heading);
            for (const QuantityChange &q : item.quantities) {
                QStringList rules;
                for (const DeteriorationRule *r : q.broken)
                    rules << text(r->key);
                // Rule texts go in the last column (from 0.72) in the small font, at most 3 lines;
                // with no broken rules the row stays one line high.
                const QStringList ruleLines = rules.isEmpty() ? QStringList()
                                                              : canvas.fitLines(rules.join(QStringLiteral("; ")), small,
                                                                                width * (1 - kColumns[4]) - 2, 3);
                Band row;
                row.height = std::max<double>(1, ruleLines.size()) * line + 1;
                row.paint = [q, text, ruleLines, font, small, line](const BandPaint &p) {
                    const QColor colour = q.broken.isEmpty() ? QColor(Qt::black) : kRed;
                    // r is only one line tall, so the first four columns stay on the row's first
                    // line while the rule lines stack down the last column.
                    const QRectF r(p.rect.left(), p.rect.top(), p.rect.width(), line);
                    p.canvas.drawText(column(r, 0).adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                      quantityCaption(q.name, text), font);
                    // A dash stands for a value missing on that side, e.g. an item present in only
                    // one document.
                    p.canvas.drawText(column(r, 1), Qt::AlignLeft | Qt::AlignVCenter, q.before ? q.before->shown : QStringLiteral("–"), font);
                    p.canvas.drawText(column(r, 2), Qt::AlignLeft | Qt::AlignVCenter, q.after ? q.after->shown : QStringLiteral("–"), font, colour);
                    p.canvas.drawText(column(r, 3), Qt::AlignLeft | Qt::AlignVCenter, changeText(q.change()), font, colour);
                    double y = p.rect.top();
                    for (const QString &l : ruleLines) {
                        p.canvas.drawText(column(QRectF(p.rect.left(), y, p.rect.width(), line), 4), Qt::AlignLeft | Qt::AlignVCenter,
                                          l, small, kRed);
                        y += line;
                    }
                    // A thin light grey rule separates the quantity rows.
                    p.canvas.drawLine(p.rect.bottomLeft(), p.rect.bottomRight(), 0.1, QColor(0xD0, 0xD0, 0xD0));
                };
                layout.addDetail(row);
            }
        }

        Band footer;
        // One small line plus 2 for the rule above it.
        footer.height = canvas.lineHeight(small) + 2;
        footer.paint = [text, small, c](const BandPaint &p) {
            p.canvas.drawLine(p.rect.topLeft(), p.rect.topRight(), 0.2, kGrey);
            const QRectF r = p.rect.adjusted(0, 1, 0, 0);
            p.canvas.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text("cmpTitle_40") + QStringLiteral(": ")
                                  + QFileInfo(c.newPath).fileName(), small, kGrey);
            // The same rect is drawn twice, with left and right alignment, so the file name and
            // "page n of m" share the footer line.
            p.canvas.drawText(r, Qt::AlignRight | Qt::AlignVCenter, text("qrlPageOf_12").arg(p.page).arg(p.pageCount), small, kGrey);
        };
        layout.addPageFooter(footer);
    };
}

} // namespace dv
