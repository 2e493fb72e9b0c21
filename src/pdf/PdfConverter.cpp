/*
 * Turns a parsed PDF description into a banded report and writes it as a PDF beside the
 * description file. ConverterLayout fills a BandLayout with these bands: a page header with the
 * title and an optional logo, a title block, a column header, one detail band per table row, an
 * optional comment summary, and a page footer that shows the page count. Each band's height is
 * worked out up front from font line heights and wrapped line counts. Its paint lambda draws
 * later, using copies of what it needs and a shared pointer to the description.
 * convertPdfDescription returns 0 on success, 2 when the description cannot be read or is
 * rejected, and 3 when writing fails.
 */
#include "PdfConverter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace dv {
namespace {

const QColor kBandGrey(0xE6, 0xE6, 0xE6);
const QColor kRuleGrey(0x80, 0x80, 0x80);
const QColor kCaptionGrey(0x40, 0x40, 0x40);

QFont font(double points, bool bold = false, bool italic = false)
{
    // All report text uses Arial, with a fractional point size such as 8.5.
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Splits text into lines no wider than width; a long line keeps its indentation on the lines
// it wraps to, and a single word wider than the line is left whole.
QStringList wrap(ReportCanvas &canvas, const QString &text, const QFont &f, double width)
{
    // A line that fits comes back unchanged, leading blanks included.
    if (canvas.textWidth(text, f) <= width)
        return {text};
    qsizetype indentLength = 0;
    while (indentLength < text.size() && text[indentLength] == u' ')
        ++indentLength;
    // Continuation lines take the original indent plus two blanks. For example, "  alpha beta"
    // wrapped after alpha gives "  alpha" and "    beta".
    const QString indent = text.left(indentLength) + QStringLiteral("  ");
    // Splitting on single blanks keeps empty words for runs of blanks, and these rejoin with the
    // same spacing while they stay on one line.
    const QStringList words = text.mid(indentLength).split(u' ');
    QStringList lines;
    QString line = text.left(indentLength);
    bool lineHasWord = false;
    for (const QString &w : words) {
        const QString candidate = lineHasWord ? QString(line + u' ' + w) : QString(line + w);
        // The first word of each line is placed without a width test, so a word wider than width
        // stands alone on its own line.
        if (lineHasWord && canvas.textWidth(candidate, f) > width) {
            lines << line;
            line = indent + w;
        } else {
            line = candidate;
        }
        lineHasWord = true;
    }
    lines << line;
    return lines;
}

// "Page 2 of 5" in the report's language; a description without the form gives "Page: 2 / 5".
QString pageOfText(const PdfDescription &d, int page, int pages)
{
    const QString form = d.value(QStringLiteral("PageOf_caption"));
    // The form is used only when it has both placeholders. With "Page %1 of %2", page 2 of 5 gives
    // "Page 2 of 5".
    if (form.contains(QLatin1String("%1")) && form.contains(QLatin1String("%2")))
        return form.arg(page).arg(pages);
    return QStringLiteral("%1 %2 / %3").arg(d.value(QStringLiteral("Page_caption"))).arg(page).arg(pages);
}

class ConverterLayout
{
public:
    explicit ConverterLayout(std::shared_ptr<const PdfDescription> d) : m_d(std::move(d)) {}

    void build(BandLayout &layout)
    {
        ReportCanvas &c = layout.canvas();
        const double width = layout.width();
        const QFont titleFont = font(14, true);
        const QFont captionFont = font(8.5, true);
        const QFont valueFont = font(10);
        const QFont firstValueFont = font(11, true);
        const QFont tableFont = font(9);
        const QFont tableBold = font(9, true);
        const QFont footerFont = font(8.5);
        // This is the base value line height; the title block and the summary step down by it.
        const double line = c.lineHeight(valueFont);

        // The header logo, when the description names a picture that can be read.
        QImage logo;
        const QString logoPath = m_d->value(QStringLiteral("Logo_value"));
        if (!logoPath.isEmpty())
            logo.load(logoPath);
        Band header;
        // The band is the larger of 1.6 title lines and, when there is a logo, 16 layout units.
        header.height = std::max(c.lineHeight(titleFont) * 1.6, logo.isNull() ? 0.0 : 16.0);
        header.background = kBandGrey;
        // The lambda holds its own copies of the font and the image and shares the description,
        // because it runs at paint time, after build has returned.
        header.paint = [d = m_d, titleFont, logo](const BandPaint &p) {
            // The title is centred on the band, or on the room beside the logo.
            QRectF room = p.rect;
            if (!logo.isNull()) {
                const QRectF box(p.rect.left() + 1, p.rect.top() + 1, 40, p.rect.height() - 2);
                // The logo's width follows its aspect ratio at the box height, capped at 40, and
                // max(1, height) avoids dividing by zero. For example, a 200×100 logo in a box 14
                // high is drawn 28 wide.
                const double used = std::min(box.width(), box.height() * logo.width() / std::max(1, logo.height()));
                p.canvas.drawImage(QRectF(box.left(), box.top(), used, box.height()), logo);
                room.setLeft(box.left() + used + 2);
                // If the title also fits between two logo-width margins, it stays centred on the
                // whole band; otherwise it is centred in the room to the right of the logo.
                if (p.canvas.textWidth(d->value(QStringLiteral("Title_caption")), titleFont) <= p.rect.width() - 2 * (used + 3))
                    room = p.rect; // centred on the page when the title clears the logo
            }
            p.canvas.drawText(room, Qt::AlignCenter, d->value(QStringLiteral("Title_caption")), titleFont);
        };
        layout.setPageHeader(header);

        // First page: who tested where, with what, and when.
        const double capH = c.lineHeight(captionFont);
        const double firstH = c.lineHeight(firstValueFont);
        Band title;
        // The height mirrors the paint steps below: a top gap, a caption, the first value, the
        // second value with its rule gaps (line + 4), a caption, two rows of 1.2 lines each, and a
        // bottom gap.
        title.height = 3 + capH + firstH + line + 4 + capH + 2 * line * 1.2 + 3;
        title.paint = [d = m_d, width, captionFont, valueFont, firstValueFont, capH, firstH, line](const BandPaint &p) {
            auto v = [&d](const char *k) { return d->value(QString::fromLatin1(k)); };
            // Each value keeps to its column: what does not fit is elided.
            auto fit = [&p](QPointF at, double right, const QString &text, const QFont &f, const QColor &colour = Qt::black) {
                const QStringList lines = p.canvas.fitLines(text, f, right - at.x(), 1);
                if (!lines.isEmpty())
                    p.canvas.drawText(at, lines.first(), f, colour);
            };
            const double x0 = p.rect.left();
            // Operator and test site split the width in half. Below them, the date column starts
            // at three quarters of the width and the instrument pairs split at 36 percent.
            const double xSite = x0 + width / 2;
            const double xEnd = x0 + width;
            double y = p.rect.top() + 3;
            fit({x0, y}, xSite - 2, v("Operator_caption"), captionFont, kCaptionGrey);
            fit({xSite, y}, xEnd, v("TestSite_caption"), captionFont, kCaptionGrey);
            y += capH;
            fit({x0, y}, xSite - 2, v("Operator value_1"), firstValueFont);
            fit({xSite, y}, xEnd, v("TestSite value_1"), firstValueFont);
            y += firstH;
            fit({x0, y}, xSite - 2, v("Operator value_2"), valueFont);
            fit({xSite, y}, xEnd, v("TestSite_value_2"), valueFont);
            y += line + 2;
            p.canvas.drawLine({x0, y}, {x0 + width, y}, 0.25, kRuleGrey);
            y += 2;
            const double xDate = x0 + width * 0.75;
            fit({x0, y}, xDate - 2, v("InstrumentsData_caption"), captionFont, kCaptionGrey);
            fit({xDate, y}, xEnd, v("ReportCreatedOn_caption"), captionFont, kCaptionGrey);
            y += capH;
            // The date value shares its row with the first Type and SerialNo pair, which starts at
            // the same y.
            fit({xDate, y}, xEnd, v("ReportCreatedOn_value"), firstValueFont);
            const double col2 = x0 + width * 0.36;
            auto pair = [&](double x, double valueX, double right, double yy, const char *cap, const char *val) {
                fit({x, yy}, valueX - 1, v(cap), valueFont, kCaptionGrey);
                fit({valueX, yy}, right, v(val), valueFont);
            };
            // Each pair draws its caption from x and its value from a fixed offset (22 or 24
            // units), both clipped before the next column.
            pair(x0, x0 + 22, col2 - 2, y, "Type_caption", "Type_value");
            pair(col2, col2 + 24, xDate - 2, y, "SerialNo_caption", "SerialNo_value");
            y += line * 1.2;
            pair(x0, x0 + 22, col2 - 2, y, "Model_caption", "Model_value");
            pair(col2, col2 + 24, xDate - 2, y, "Producer_caption", "Producer_value");
        };
        layout.setTitle(title);

        // The table: number column and results column.
        const QStringList head = m_d->tableRows.value(0);
        // The number column is as wide as four bold digits or the widest number in any row (the
        // heading row included), plus padding. The colour suffix is stripped first, so it adds no
        // width.
        double numberWidth = c.textWidth(QStringLiteral("0000"), tableBold) + 4;
        for (const QStringList &row : m_d->tableRows)
            numberWidth = std::max(numberWidth, c.textWidth(splitColourSuffix(row.value(0)).first, tableBold) + 4);
        const double textLeft = numberWidth + 2.5;
        const double textWidth = width - textLeft - 2;
        const double rowLine = c.lineHeight(tableFont);

        Band columns;
        columns.height = rowLine * 1.5;
        columns.background = kBandGrey;
        columns.paint = [head, numberWidth, textLeft, tableBold](const BandPaint &p) {
            const QRectF r = p.rect;
            p.canvas.drawText(QRectF(r.left(), r.top(), numberWidth, r.height()), Qt::AlignCenter, head.value(0), tableBold);
            p.canvas.drawText(QRectF(r.left() + textLeft, r.top(), r.width() - textLeft, r.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, head.value(1), tableBold);
        };
        layout.setColumnHeader(columns);

        for (qsizetype i = 1; i < m_d->tableRows.size(); ++i) {
            const QStringList &row = m_d->tableRows[i];
            // Named copies, not structured bindings: the band's painter captures them.
            const auto split = splitColourSuffix(row.value(0));
            const QString number = split.first;
            const QString colour = split.second;
            // A row whose number carries a colour suffix is a heading: it is bold, drawn on that
            // colour, and kept with the next band.
            const bool heading = !colour.isEmpty();
            QString text = row.value(1);
            // A heading's status word stands after six blanks; it goes to the right edge.
            QString status;
            if (heading) {
                // For example, "Section A      passed" splits into the text "Section A" and the
                // status "passed". The check gap > 0 ignores a run of blanks at the very start.
                const qsizetype gap = text.lastIndexOf(QLatin1String("      "));
                if (gap > 0) {
                    status = text.mid(gap).trimmed();
                    text = text.left(gap);
                }
            }
            const QFont &f = heading ? tableBold : tableFont;
            // The status width plus 4 is taken off the wrap width, so wrapped text never runs
            // under the status.
            const QStringList lines = wrap(c, text, f, textWidth - (status.isEmpty() ? 0 : c.textWidth(status, f) + 4));
            const bool lastRow = i + 1 == m_d->tableRows.size();
            Band b;
            // Headings get half a line of padding and plain rows 0.15 of a line. Paint starts the
            // text at half of that (0.25 or 0.075), which centres it vertically.
            b.height = rowLine * lines.size() + (heading ? rowLine * 0.5 : rowLine * 0.15);
            if (heading) {
                b.background = QColor(colour);
                b.keepWithNext = true; // a heading never ends a page alone
            }
            // Everything is captured by value because the lambda outlives this loop pass. The font
            // reference f is copied as a QFont.
            b.paint = [=](const BandPaint &p) {
                const QRectF r = p.rect;
                const double top = r.top() + (heading ? rowLine * 0.25 : rowLine * 0.075);
                if (heading) {
                    p.canvas.drawLine(r.topLeft(), r.topRight(), 0.25, kRuleGrey);
                    p.canvas.drawText(QRectF(r.left(), top, numberWidth, rowLine), Qt::AlignCenter, number, f);
                    if (!status.isEmpty())
                        p.canvas.drawText(QRectF(r.left() + textLeft, top, r.width() - textLeft - 2, rowLine),
                                          Qt::AlignRight | Qt::AlignVCenter, status, f);
                } else if (!number.isEmpty()) {
                    p.canvas.drawText(QRectF(r.left(), top, numberWidth, rowLine), Qt::AlignCenter, number, f);
                }
                for (qsizetype k = 0; k < lines.size(); ++k)
                    p.canvas.drawText({r.left() + textLeft, top + k * rowLine}, lines[k], f);
                // The vertical rule between number and text runs the full height of every row, so
                // the column line is unbroken.
                p.canvas.drawLine({r.left() + numberWidth, r.top()}, {r.left() + numberWidth, r.bottom()}, 0.2, kRuleGrey);
                // Only the last row closes the table with a bottom rule.
                if (lastRow)
                    p.canvas.drawLine(r.bottomLeft(), r.bottomRight(), 0.25, kRuleGrey);
            };
            layout.addDetail(b);
        }

        if (!m_d->comments.isEmpty()) {
            Band summary;
            // The height is a top gap, a caption, one line per comment and a bottom gap; comments
            // are never wrapped.
            summary.height = 4 + capH + line * m_d->comments.size() + 2;
            summary.paint = [d = m_d, captionFont, valueFont, capH, line](const BandPaint &p) {
                double y = p.rect.top() + 4;
                p.canvas.drawText({p.rect.left(), y}, d->value(QStringLiteral("Comment_caption")), captionFont, kCaptionGrey);
                y += capH;
                for (const QString &comment : d->comments) {
                    p.canvas.drawText({p.rect.left(), y}, comment, valueFont);
                    y += line;
                }
            };
            layout.setSummary(summary);
        }

        Band footer;
        footer.height = c.lineHeight(footerFont) * 1.8;
        footer.paint = [d = m_d, footerFont](const BandPaint &p) {
            const QRectF r = p.rect;
            p.canvas.drawLine(r.topLeft(), r.topRight(), 0.25, kRuleGrey);
            p.canvas.drawText(r, Qt::AlignCenter, d->value(QStringLiteral("Footer_value")), footerFont, kCaptionGrey);
            // The footer text is centred and the page count right-aligned in the same rectangle.
            // The page number and page count come from the layout at paint time.
            p.canvas.drawText(r, Qt::AlignRight | Qt::AlignVCenter, pageOfText(*d, p.page, p.pageCount), footerFont,
                              kCaptionGrey);
        };
        layout.addPageFooter(footer);
    }

private:
    // Shared with the bands' painters, which draw after the layout is built.
    std::shared_ptr<const PdfDescription> m_d;
};

} // namespace

ReportBuilder pdfDescriptionReport(const PdfDescription &description)
{
    // The description is copied once into a shared object that the builder and every band painter
    // keep alive.
    auto shared = std::make_shared<const PdfDescription>(description);
    // Each call builds a fresh layout from the same description.
    return [shared](BandLayout &layout) {
        ConverterLayout l(shared);
        l.build(layout);
    };
}

QString pdfPathFor(const QString &descriptionPath)
{
    const QFileInfo info(descriptionPath);
    const QString name = info.completeBaseName() + QStringLiteral(".pdf");
    // Beside the description, named as the description was ("desc.txt" gives "desc.pdf").
    const qsizetype slash = descriptionPath.lastIndexOf(u'/');
    return slash < 0 ? name : descriptionPath.left(slash + 1) + name;
}

int convertPdfDescription(const QString &descriptionPath, QString *message)
{
    const QFileInfo info(descriptionPath);
    QFile in(descriptionPath);
    QString problem;
    // A path that does not exist falls through to open, which supplies the error text.
    if (info.exists() && !info.isFile())
        problem = QStringLiteral("not a regular file");
    else if (!in.open(QIODevice::ReadOnly))
        problem = in.errorString();
    QByteArray bytes;
    if (problem.isEmpty()) {
        bytes = in.readAll();
        // A read error is checked before the content, so a partial read is never parsed.
        if (in.error() != QFileDevice::NoError)
            problem = in.errorString();
        else
            problem = pdfDescriptionProblem(bytes);
    }
    // Any problem found before writing returns 2, with the message naming the description path.
    if (!problem.isEmpty()) {
        if (message)
            *message = QStringLiteral("%1: %2").arg(descriptionPath, problem);
        return 2;
    }
    const PdfDescription d = parsePdfDescription(bytes);
    const QString pdf = pdfPathFor(descriptionPath);
    QString error;
    // The PDF title is the description's Title_caption, and the page setup is a default PageSetup.
    if (!writeReportPdf(pdf, PageSetup(), pdfDescriptionReport(d), d.value(QStringLiteral("Title_caption")), &error)) {
        if (message)
            *message = QStringLiteral("%1: %2").arg(pdf, error);
        // Write failures return 3, and the message names the PDF path instead.
        return 3;
    }
    return 0;
}

} // namespace dv
