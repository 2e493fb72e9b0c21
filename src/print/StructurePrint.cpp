/*
 * Builds a report that prints the structure tree as an indented list of icons and names, page by
 * page. structurePrint returns a builder that, run on a BandLayout, first adds a page footer, then
 * plans the pages with planStructurePrint in the height left for details. It adds one
 * page-starting detail band per planned page. The plan is shared by pointer: the footer reads each
 * page's Object name from it, and the page bands draw connectors, icons, names, status words and a
 * dashed line at the dot positions it holds.
 */
#include "StructurePrint.h"

#include "Icons.h"
#include "core/reports/StructurePrintPlan.h"
#include "core/structure/StructureTree.h"

#include <QPainter>

namespace dv {
namespace {
const QColor kChainGrey(0x80, 0x80, 0x80);
const QColor kConnector(0x50, 0x50, 0x50);
} // namespace

QFont structurePrintFont()
{
    // Arial bold of 12 screen pixels: 9 points.
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9);
    f.setBold(true);
    return f;
}

namespace {

QFont footerFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(7.5);
    return f;
}

// The name of the Object a page's first item belongs to (the first Object of the tree for a page
// without one).
QString objectOf(const StructureTree &tree, const StructurePrintPage &page)
{
    // Rows are taken in order, and from each row's node the walk goes up through its parents, so
    // the first Object found wins.
    for (const StructurePrintRow &row : page.rows)
        for (const StructureNode *n = row.node; n; n = n->parent())
            if (n->item.Type == 1)
                return n->item.Name;
    QString first;
    // The whole tree is walked, but only the first Object met is kept.
    tree.walk([&first](const StructureNode &n) {
        if (first.isEmpty() && n.item.Type == 1)
            first = n.item.Name;
    });
    return first;
}

} // namespace

ReportBuilder structurePrint(const StructureTree &tree, std::function<QString(const char *)> text,
                             StructurePrintFooter footer)
{
    // The tree is captured by reference, so it must outlive the builder and all its painting; text
    // and footer are copied.
    return [&tree, text, footer](BandLayout &layout) {
        ReportCanvas &c = layout.canvas();
        const QFont font = structurePrintFont();
        // The footer first: the pages are planned in the room it leaves.
        const QFont small = footerFont();
        const QString pageForm = text("qrlPageOf_12");
        // The plan starts empty and is filled only after the footer is added; the footer reads it
        // when it paints.
        const auto planned = std::make_shared<QList<StructurePrintPage>>();
        Band foot;
        // The footer is 1.8 line heights of the small font high.
        foot.height = c.lineHeight(small) * 1.8;
        foot.paint = [&tree, footer, small, pageForm, planned](const BandPaint &p) {
            const QRectF r = p.rect;
            p.canvas.drawLine(r.topLeft(), r.topRight(), 0.2, kChainGrey);
            QStringList left;
            if (!footer.document.isEmpty())
                left << footer.document;
            // Page numbers start at 1; a page outside the plan gets no Object name.
            if (p.page - 1 < planned->size()) {
                const QString object = objectOf(tree, planned->at(p.page - 1));
                if (!object.isEmpty())
                    left << object;
            }
            if (!footer.date.isEmpty())
                left << footer.date;
            // The language form is used only when it holds "%2": "%1 of %2" with page 3 of 7 gives
            // "3 of 7"; otherwise the text is "3 / 7".
            const QString pageText = pageForm.contains(QLatin1String("%2")) ? pageForm.arg(p.page).arg(p.pageCount)
                                                                           : QStringLiteral("%1 / %2").arg(p.page).arg(p.pageCount);
            // The page text's width plus 4 mm is kept free at the right. The left items, joined by
            // a middle dot, are elided to one line in the rest.
            const double pageWidth = p.canvas.textWidth(pageText, small) + 4;
            const QStringList fitted = p.canvas.fitLines(left.join(QStringLiteral("  \u00B7  ")), small, r.width() - pageWidth, 1);
            if (!fitted.isEmpty())
                p.canvas.drawText(QRectF(r.left(), r.top(), r.width() - pageWidth, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                                  fitted.first(), small, kChainGrey);
            p.canvas.drawText(r, Qt::AlignRight | Qt::AlignVCenter, pageText, small, kChainGrey);
        };
        layout.addPageFooter(foot);
        QFont chainFont = font;
        chainFont.setBold(false);
        chainFont.setItalic(true);
        // Planning is done in device dots: the text height comes from the font metrics, and the
        // band height and width are converted from millimetres.
        const double t = c.metrics(font).height();
        const StructurePrintUnits u = StructurePrintUnits::fromTextHeight(t);
        const double bandHeight = c.dots(layout.detailHeight(false));
        const double bandWidth = c.dots(layout.width());
        *planned = planStructurePrint(tree, u, bandHeight);
        const auto pages = planned;
        for (qsizetype i = 0; i < pages->size(); ++i) {
            Band page;
            page.height = layout.detailHeight(false);
            page.startsPage = true;
            page.paint = [pages, i, u, font, chainFont, bandWidth, text](const BandPaint &p) {
                ReportCanvas &cv = p.canvas;
                const QPointF origin = cv.dots(p.rect.topLeft());
                auto mmAt = [&](double x, double y) { return cv.mm(QPointF(origin.x() + x, origin.y() + y)); };
                const StructurePrintPage &pg = pages->at(i);
                // The line width is the text height divided by 16, rounded, and at least one dot:
                // 50 dots give round(3.125) = 3 dots.
                const double thin = cv.mm(std::max(1.0, std::round(u.textHeight / 16)));
                for (const StructurePrintRow &row : pg.rows) {
                    const double half = u.iconSize / 2;
                    // The connector runs down from below the centre of the parent's icon to the
                    // middle of this row, then right to this icon's left edge.
                    if (row.hasParent) {
                        const QPointF a = mmAt(row.parentPos.x() + half, row.parentPos.y() + u.iconSize);
                        const QPointF b = mmAt(row.parentPos.x() + half, row.pos.y() + half);
                        const QPointF e = mmAt(row.pos.x(), row.pos.y() + half);
                        cv.drawLine(a, b, thin, kConnector, Qt::DotLine);
                        cv.drawLine(b, e, thin, kConnector, Qt::DotLine);
                    }
                    const QPointF iconPos = mmAt(row.pos.x(), row.pos.y());
                    const QRectF iconRect(iconPos, QSizeF(cv.mm(u.iconSize), cv.mm(u.iconSize)));
                    const QString path = itemIconPath(row.node->item.Type);
                    // Icons need a painter, so a measuring canvas skips them. Continuation rows
                    // are drawn at 45 % opacity, and restore resets it.
                    if (QPainter *painter = cv.painter(); painter && !path.isEmpty()) {
                        painter->save();
                        if (row.continuation)
                            painter->setOpacity(0.45);
                        cv.drawSvg(iconRect, path);
                        painter->restore();
                    }
                    // The name is centred vertically on the icon and starts 1.5 icon sizes to the
                    // right of the icon's left edge.
                    const double textY = row.pos.y() + (u.iconSize - cv.metrics(font).height()) / 2;
                    const QPointF namePos = mmAt(row.pos.x() + 1.5 * u.iconSize, textY);
                    // A continuation row shows only its name, in brackets, italic and grey, with
                    // no status word.
                    if (row.continuation) {
                        cv.drawText(namePos, u'(' + row.node->item.Name + u')', chainFont, kChainGrey);
                        continue;
                    }
                    cv.drawText(namePos, row.node->item.Name, font);
                    if (showsStatusWord(row.node->item.Type)) {
                        const char *key = statusWordKey(row.node->item.Status);
                        if (*key)
                            cv.drawText(mmAt(0.75 * bandWidth, textY), text(key), font);
                    }
                }
                // A negative dashedLineY means no line. The line is inset by one pitch from both
                // sides of the band.
                if (pg.dashedLineY >= 0)
                    cv.drawLine(mmAt(u.pitch, pg.dashedLineY), mmAt(bandWidth - u.pitch, pg.dashedLineY), thin,
                                kChainGrey, Qt::DashLine);
            };
            layout.addDetail(page);
        }
    };
}

} // namespace dv
