/*
 * Turns a structure tree's page plan into report bands: one detail band per planned page, each
 * starting a new page and painting its rows' connectors, icons, names and status words from one
 * shared page list. All plan sizes come from the bold font's height in printer dots and are
 * converted back to millimetres only when painting. The builder holds the tree by reference and
 * reads it when the layout runs it.
 */
#include "StructurePrint.h"

#include "reports/StructurePrintPlan.h"
#include "shell/Icons.h"
#include "structure/StructureTree.h"

#include <QPainter>

namespace dv {
namespace {
// Grey is used for continuation names and the dashed separator; connectors use the darker
// kConnector.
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

ReportBuilder structurePrint(const StructureTree &tree, std::function<QString(const char *)> text)
{
    // The tree is captured by reference and is only read when the layout calls the builder.
    return [&tree, text](BandLayout &layout) {
        ReportCanvas &c = layout.canvas();
        const QFont font = structurePrintFont();
        QFont chainFont = font;
        chainFont.setBold(false);
        chainFont.setItalic(true);
        // Every planning unit in u (icon size, pitch, text height) is scaled from this height in
        // dots.
        const double t = c.metrics(font).height();
        const StructurePrintUnits u = StructurePrintUnits::fromTextHeight(t);
        const double bandHeight = c.dots(layout.detailHeight(false));
        const double bandWidth = c.dots(layout.width());
        // The plan is shared by every page's paint closure, so it lives as long as the bands do,
        // not just for this call.
        const auto pages = std::make_shared<QList<StructurePrintPage>>(planStructurePrint(tree, u, bandHeight));
        for (qsizetype i = 0; i < pages->size(); ++i) {
            Band page;
            page.height = layout.detailHeight(false);
            page.startsPage = true;
            page.paint = [pages, i, u, font, chainFont, bandWidth, text](const BandPaint &p) {
                ReportCanvas &cv = p.canvas;
                // Plan positions are in dots relative to the band's top-left corner; mmAt adds
                // that origin and converts the point to millimetres for the canvas.
                const QPointF origin = cv.dots(p.rect.topLeft());
                auto mmAt = [&](double x, double y) { return cv.mm(QPointF(origin.x() + x, origin.y() + y)); };
                const StructurePrintPage &pg = pages->at(i);
                // Line width is one sixteenth of the text height in dots, rounded, with a minimum
                // of one dot; for example, a 50-dot text height gives 3 dots.
                const double thin = cv.mm(std::max(1.0, std::round(u.textHeight / 16)));
                for (const StructurePrintRow &row : pg.rows) {
                    const double half = u.iconSize / 2;
                    if (row.hasParent) {
                        // The connector drops from the middle of the parent icon's bottom edge to
                        // the row's mid-height, then runs right to the left edge of the row's
                        // icon.
                        const QPointF a = mmAt(row.parentPos.x() + half, row.parentPos.y() + u.iconSize);
                        const QPointF b = mmAt(row.parentPos.x() + half, row.pos.y() + half);
                        const QPointF e = mmAt(row.pos.x(), row.pos.y() + half);
                        cv.drawLine(a, b, thin, kConnector, Qt::DotLine);
                        cv.drawLine(b, e, thin, kConnector, Qt::DotLine);
                    }
                    const QPointF iconPos = mmAt(row.pos.x(), row.pos.y());
                    const QRectF iconRect(iconPos, QSizeF(cv.mm(u.iconSize), cv.mm(u.iconSize)));
                    const QString path = itemIconPath(row.node->item.Type);
                    // Without a painter or an icon path, no icon is drawn; save and restore keep
                    // the faded opacity from reaching later drawing.
                    if (QPainter *painter = cv.painter(); painter && !path.isEmpty()) {
                        painter->save();
                        if (row.continuation)
                            painter->setOpacity(0.45);
                        cv.drawSvg(iconRect, path);
                        painter->restore();
                    }
                    // The text is centred vertically within the icon's height.
                    const double textY = row.pos.y() + (u.iconSize - cv.metrics(font).height()) / 2;
                    const QPointF namePos = mmAt(row.pos.x() + 1.5 * u.iconSize, textY);
                    // Continuation rows show the name in parentheses, in grey italics, and never
                    // get a status word.
                    if (row.continuation) {
                        cv.drawText(namePos, u'(' + row.node->item.Name + u')', chainFont, kChainGrey);
                        continue;
                    }
                    cv.drawText(namePos, row.node->item.Name, font);
                    if (showsStatusWord(row.node->item.Type)) {
                        const char *key = statusWordKey(row.node->item.Status);
                        // An empty key means this status has no word to print.
                        if (*key)
                            cv.drawText(mmAt(0.75 * bandWidth, textY), text(key), font);
                    }
                }
                // A negative y means the page has no separator; otherwise the separator spans the
                // band with one pitch left clear at each side.
                if (pg.dashedLineY >= 0)
                    cv.drawLine(mmAt(u.pitch, pg.dashedLineY), mmAt(bandWidth - u.pitch, pg.dashedLineY), thin,
                                kChainGrey, Qt::DashLine);
            };
            layout.addDetail(page);
        }
    };
}

} // namespace dv
