/*
 * Draws one row of the results table as two cells, a number cell and a result cell, from the row's
 * markup lines. Each line is parsed with ParseLine in write mode, and its kind letter chooses
 * between a background fill, text, symbols or a chart. renderRow splits the row at column1Left.
 * renderCell clips to its cell, hands it to the number or result renderer, then draws the
 * separators unclipped. The result renderer walks the lines downward with a running y and passes
 * the widest last-run width to drawChart. Fonts come from markupFont, symbols from the
 * process-wide SymbolPictures cache, and DeviceLineMetrics caches text heights for one device.
 */
#include "CellRenderer.h"

#include "core/results/ResultDecoder.h"
#include "core/table/DisplayMarkup.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <cmath>

namespace dv {
namespace {
// Fill for a selected row, used only in Tabela mode.
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);
// A left run with exactly this text is drawn without the level indent.
const QString kNoIndentText = QStringLiteral("Methods of protection against electric shock");

// Full-scale steps of the charts (V, A, W).
const QList<double> kVoltageSteps{50, 100, 150, 200, 250, 400, 750, 1000, 1250, 1500, 2000};
const QList<double> kCurrentSteps{0.1, 1, 2, 5, 10, 20, 50, 100, 200, 300, 500};
// chartScale searches the PV lists with its pv rule: the lower bound is exclusive and the upper
// bound inclusive.
const QList<double> kPvVoltageSteps{25, 50, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
const QList<double> kPvCurrentSteps{1, 5, 10, 15, 20, 25};
const QList<double> kPvPowerSteps{20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000};

// Reads a packed RGB value and ignores bits above 24; e.g. 0xA6CAF0 gives (166, 202, 240).
QColor colourOf(quint32 rgb) { return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)); }

// Rounds halves away from zero: 2.5 gives 3, -2.5 gives -3.
int rnd(double v) { return int(std::lround(v)); }

// At most six significant digits with no trailing zeros, so 0.1 prints as "0.1" and 100000 as
// "100000".
QString scaleText(double s) { return QString::number(s, 'g', 6); }

// The maximum of up to count values from index from, stopping at the list's end. It starts at 0,
// so an empty or all-negative range gives 0; absolute compares magnitudes.
double largest(const QList<double> &v, int from, int count, bool absolute)
{
    double m = 0;
    for (int i = from; i < from + count && i < v.size(); ++i)
        m = std::max(m, absolute ? std::abs(v[i]) : v[i]);
    return m;
}

// Text with its top-left corner at (x, y), as the grids write text.
void textAt(QPainter &p, int x, int y, const QString &text)
{
    // drawText places text on its baseline, so the ascent moves the top to y.
    p.drawText(QPointF(x, y + p.fontMetrics().ascent()), text);
}

// Flat caps end lines exactly at their points; widths below 1 are drawn as 1.
QPen pen(int width) { return QPen(Qt::black, std::max(1, width), Qt::SolidLine, Qt::FlatCap); }

// Where the left-aligned text of a line must end: before its right-aligned runs, with a gap of
// two character widths, or at the right limit when it has none. Result lines measure their runs
// in the line's final size (sizeFrom).
struct RunRoom
{
    int leftEnd;
};
// Example: with rightLimit 500, charWidth 10 and right runs 80 wide, the left text must end at
// 400; with no right runs, it ends at 500.
RunRoom rightRunsRoom(QPainter &p, const ParsedLine &line, int rightLimit, int charWidth,
                      const TResultText *sizeFrom = nullptr)
{
    // Only runs before the first run that has neither text nor image count. Image runs are passed
    // over and add no width.
    int width = 0;
    for (int k = 0; k < line.runCount; ++k) {
        const TResultText &run = line.run(k);
        if (run.Text.isEmpty()) {
            if (run.Image.isEmpty())
                break;
            continue;
        }
        if (run.Alignment != AlignRight)
            continue;
        // Result lines draw every run at the line's final size, so they are measured at that size
        // too.
        TResultText f = run;
        if (sizeFrom)
            f.Size = sizeFrom->Size;
        width += QFontMetrics(markupFont(f), p.device()).horizontalAdvance(run.Text);
    }
    return {width > 0 ? rightLimit - width - 2 * charWidth : rightLimit};
}
} // namespace

// Shortens a " / " separated path to fit width, trying to keep whole names before cutting letters.
QString elidePath(const QString &path, const QFontMetrics &fm, int width)
{
    if (fm.horizontalAdvance(path) <= width)
        return path;
    static const QString separator = QStringLiteral(" / ");
    static const QString gap = QStringLiteral("\u2026");
    const QStringList parts = path.split(separator);
    // Leave out names from the middle, the last (the item the result was measured on) and the
    // first (the object) stay longest.
    for (int kept = int(parts.size()) - 1; kept >= 2; --kept) {
        // More names come from the tail than from the head. For a / b / c / d / e: 4 kept gives "a
        // / b / … / d / e", 3 gives "a / … / d / e", and 2 gives "a / … / e".
        const int tail = (kept + 1) / 2, head = kept - tail;
        const QString candidate = QStringList(parts.mid(0, head)).join(separator) + separator + gap + separator
            + QStringList(parts.mid(parts.size() - tail)).join(separator);
        if (fm.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    // When even two names are too wide, only the ellipsis and the last name are tried.
    if (parts.size() > 1) {
        const QString last = gap + separator + parts.last();
        if (fm.horizontalAdvance(last) <= width)
            return last;
    }
    // Last resort: characters cut from the middle; a negative room is passed as 0.
    return fm.elidedText(path, Qt::ElideMiddle, std::max(0, width));
}

// The title is the left-aligned text of the first V line, up to its first empty run. Without a V
// line, it is empty.
QString CellRenderer::fullTitle(const QStringList &rowLines) const
{
    for (const QString &l : rowLines) {
        const ParsedLine line = ParseLine(l, ParseMode::Write, m_texts);
        if (line.kind != u'V')
            continue;
        QString title;
        for (int k = 0; k < line.runCount && !line.run(k).Text.isEmpty(); ++k)
            if (line.run(k).Alignment != AlignRight)
                title += line.run(k).Text;
        return title;
    }
    return {};
}

// Builds the font for a markup state; sizes below 1 point become 1.
QFont markupFont(const TResultText &state)
{
    QString family = state.FontName;
    QFont f;
    // Courier New and Symbol both get a monospace family list with fallbacks. MS Sans Serif only
    // sets a sans-serif hint on the default family. Any other name is used as it stands.
    if (family == u"Courier New" || family == u"Symbol") {
        f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
        f.setStyleHint(QFont::TypeWriter);
    } else if (family == u"MS Sans Serif") {
        f.setStyleHint(QFont::SansSerif);
    } else {
        f.setFamily(family);
    }
    f.setPointSize(std::max(1, state.Size));
    f.setBold(state.Style & StyleBold);
    f.setItalic(state.Style & StyleItalic);
    f.setUnderline(state.Style & StyleUnderline);
    return f;
}

// One cache for the whole process, created on first use.
SymbolPictures &SymbolPictures::instance()
{
    static SymbolPictures pictures;
    return pictures;
}

QSvgRenderer *SymbolPictures::renderer(const QString &name)
{
    auto it = m_renderers.find(name);
    if (it == m_renderers.end()) {
        auto r = std::make_shared<QSvgRenderer>(QStringLiteral(":/icons/symbols/%1.svg").arg(name));
        // A resource that does not load is stored as null, so it is tried once and then reported
        // absent by has() and drawn as nothing.
        it = m_renderers.insert(name, r->isValid() ? r : nullptr);
    }
    return it->get();
}

bool SymbolPictures::has(const QString &name) { return renderer(name) != nullptr; }

int SymbolPictures::widthAt(const QString &name, int h)
{
    QSvgRenderer *r = renderer(name);
    if (!r)
        return 0;
    const QSizeF s = r->viewBoxF().size();
    // The view box's aspect ratio is kept: a 24 x 12 box drawn 20 high is 40 wide. A zero box
    // height gives 0.
    return s.height() > 0 ? rnd(h * s.width() / s.height()) : 0;
}

void SymbolPictures::draw(QPainter &p, const QString &name, const QRectF &target)
{
    if (QSvgRenderer *r = renderer(name))
        r->render(&p, target);
}

// The last state asked for answers repeated calls without building a key; the map keeps every
// height measured on m_device.
int DeviceLineMetrics::textHeight(const TResultText &state) const
{
    if (state.Size == m_lastSize && state.Style == m_lastStyle && state.FontName == m_lastFont)
        return m_lastHeight;
    // The key joins font name, size and style, e.g. "Arial|9|1".
    const QString key = state.FontName + u'|' + QString::number(state.Size) + u'|' + QString::number(state.Style);
    auto it = m_heights.constFind(key);
    int h = 0;
    if (it != m_heights.cend()) {
        h = *it;
    } else {
        h = QFontMetrics(markupFont(state), m_device).height();
        m_heights.insert(key, h);
    }
    m_lastFont = state.FontName;
    m_lastSize = state.Size;
    m_lastStyle = state.Style;
    m_lastHeight = h;
    return h;
}

// Returns the upper bound of the step interval that holds max. Without pv, intervals are [low,
// high): among the voltage steps, 150 gives 200 and 149 gives 150. With pv, intervals are (low,
// high]: among the PV voltage steps, 100 gives 100.
double chartScale(const QList<double> &steps, double max, bool pv)
{
    for (int i = 0; i + 1 < steps.size(); ++i) {
        const bool inStep = pv ? (steps[i] < max && max <= steps[i + 1]) : (steps[i] <= max && max < steps[i + 1]);
        if (inStep)
            return steps[i + 1];
    }
    // A max below the first interval or past the last falls back to the first step; an empty list
    // gives 0.
    return steps.value(0);
}

// Parts are split at ';', lose their '<' and '>' marks, and read ',' as the decimal point.
// "1,5;>2;" gives 1.5 and 2. Empty data gives a single 0.
QList<double> chartNumbers(const QString &data)
{
    QList<double> out;
    for (QString part : data.split(u';')) {
        part.remove(u'>').remove(u'<').replace(u',', u'.');
        out << part.trimmed().toDouble(); // what does not read is 0
    }
    // A trailing ';' leaves an empty last part that would read as 0, so it is dropped.
    if (!out.isEmpty() && data.endsWith(u';'))
        out.removeLast();
    return out;
}

// The header row has a fixed bold 9 point font. Column 0 centres its caption; column 1 indents it
// by two 'H' widths.
void CellRenderer::renderTitleCell(QPainter &p, const QRect &rect, int column) const
{
    TResultText title;
    title.FontName = QStringLiteral("MS Sans Serif");
    title.Style = StyleBold;
    title.Size = 9;
    p.save();
    p.setFont(markupFont(title));
    const QFontMetrics fm = p.fontMetrics();
    // A sixth of the line height of top padding, as the result lines use.
    const int y = rect.top() + fm.height() / 6;
    if (column == 0) {
        const QString t = m_texts.text("No_3");
        textAt(p, rect.left() + (rect.width() - fm.horizontalAdvance(t)) / 2, y, t);
    } else {
        textAt(p, rect.left() + 2 * fm.horizontalAdvance(u'H'), y, m_texts.text("Results_10"));
    }
    p.restore();
}

void CellRenderer::renderRow(QPainter &p, const QRect &rect, int column1Left, const QStringList &rowLines,
                             const CellOptions &o) const
{
    // Both cells share the column at column1Left - 1, so the results column's left separator lies
    // over the number cell's edge.
    renderCell(p, QRect(QPoint(rect.left(), rect.top()), QPoint(column1Left - 1, rect.bottom())), 0, rowLines, o);
    renderCell(p, QRect(QPoint(column1Left - 1, rect.top()), rect.bottomRight()), 1, rowLines, o);
}

void CellRenderer::renderCell(QPainter &p, const QRect &rect, int column, const QStringList &rowLines,
                              const CellOptions &o) const
{
    p.save();
    // Content is clipped to the cell; the separators after it are not, so the printer's vertical
    // line can reach one unit past the cell.
    p.setClipRect(rect);
    if (column == 0)
        renderNumberCell(p, rect, rowLines, o);
    else
        renderResultCell(p, rect, rowLines, o);
    p.setClipping(false);
    // Separators: above a header row, below the last row, and on paper left of the results.
    QChar last;
    // last ends as the kind of the row's last line; in the number column, it is the kind of the
    // first S line instead.
    for (const QString &l : rowLines) {
        const ParsedLine parsed = ParseLine(l, ParseMode::Write, m_texts);
        last = parsed.kind;
        if (column == 0 && last == u'S')
            break;
    }
    p.setPen(pen(1));
    // A top line is drawn only when that kind is S, V or D.
    if (last == u'S' || last == u'V' || last == u'D')
        p.drawLine(rect.topLeft(), rect.topRight());
    if (o.lastRow)
        p.drawLine(rect.bottomLeft(), rect.bottomRight());
    // The vertical line runs one unit above and below the cell to join the horizontal separators.
    if (o.mode == CellMode::Printer && column == 1)
        p.drawLine(QPoint(rect.left(), rect.top() - 1), QPoint(rect.left(), rect.bottom() + 1));
    p.restore();
}

// Lines are read in order. A C line with code 2 to 4 fills the cell, and the first S line draws
// its number centred and returns, keeping that fill.
void CellRenderer::renderNumberCell(QPainter &p, const QRect &rect, const QStringList &rowLines, const CellOptions &o) const
{
    // Selection is shown only in Tabela mode.
    const bool selected = o.selected && o.mode == CellMode::Tabela;
    for (const QString &l : rowLines) {
        const ParsedLine line = ParseLine(l, ParseMode::Write, m_texts);
        if (line.kind == u'C') {
            const int code = line.firstText().toInt();
            if (code >= 2 && code <= 4)
                p.fillRect(rect, selected ? kSkyBlue : colourOf(rowColour(code)));
        } else if (line.kind == u'S') {
            p.setFont(markupFont(line.state));
            p.setPen(Qt::black);
            const QFontMetrics fm = p.fontMetrics();
            const QString n = line.firstText();
            textAt(p, rect.left() + (rect.width() - fm.horizontalAdvance(n)) / 2, rect.top() + fm.height() / 6, n);
            return;
        }
    }
    // Reached only without an S line: the cell ends filled with rowColour(0).
    p.fillRect(rect, selected ? kSkyBlue : colourOf(rowColour(0)));
}

// Left inset and right limit come from the base font's 'H' width u0: for u0 = 8, text starts 12
// units in and must end 24 units before the right edge.
void CellRenderer::renderResultCell(QPainter &p, const QRect &rect, const QStringList &rowLines, const CellOptions &o) const
{
    const bool selected = o.selected && o.mode == CellMode::Tabela;
    p.setFont(markupFont(TResultText()));
    const QFontMetrics base = p.fontMetrics();
    const int u0 = base.horizontalAdvance(u'H');
    const int startX = rect.left() + rnd(1.5 * u0);
    // Three 'H' widths before the edge leave room for the right-aligned status word.
    const int rightLimit = rect.right() - 3 * u0;
    int y = rect.top() + base.height() / 6;
    int widestLastRun = 0;
    for (int i = 0; i < rowLines.size(); ++i) {
        const bool isLast = i + 1 == rowLines.size();
        const ParsedLine line = ParseLine(rowLines[i], ParseMode::Write, m_texts);
        p.setFont(markupFont(line.state));
        const int t = p.fontMetrics().height();
        switch (line.kind.unicode()) {
        // A C line fills the whole cell, so anything drawn before it is covered.
        case u'C': {
            const int code = line.firstText().toInt();
            p.fillRect(rect, selected ? kSkyBlue : colourOf(rowColour(code)));
            break;
        }
        case u'V': {
            // The status word keeps its place against the right limit; the path gets what is
            // left before it, shortened in the middle when it does not fit.
            const RunRoom room = rightRunsRoom(p, line, rightLimit, u0);
            int x = startX;
            int limit = rightLimit;
            bool leftDone = false;
            for (int k = 0; k < line.runCount; ++k) {
                const TResultText &run = line.run(k);
                if (run.Text.isEmpty())
                    break;
                p.setFont(markupFont(run));
                p.setPen(colourOf(run.Colour));
                const QFontMetrics fm = p.fontMetrics();
                const int w = fm.horizontalAdvance(run.Text);
                // Right runs are laid from the limit leftward, so the first one stands rightmost.
                if (run.Alignment == AlignRight) {
                    limit -= w;
                    textAt(p, limit, y, run.Text);
                } else if (!leftDone) {
                    // Left runs stop after the first one that had to be shortened.
                    const int space = room.leftEnd - x;
                    const QString shown = w <= space ? run.Text : elidePath(run.Text, fm, space);
                    // leftDone is set only when a run was shortened; runs that fit keep going.
                    leftDone = shown != run.Text;
                    textAt(p, x, y, shown);
                    x += fm.horizontalAdvance(shown);
                }
            }
            y += t;
            break;
        }
        case u'D':
            p.setPen(colourOf(line.run(0).Colour));
            textAt(p, startX, y, line.firstText());
            if (!isLast)
                y += t;
            break;
        case u'R':
        case u'L': {
            // A line hidden at this detail level takes no room; y does not move.
            if (!lineShownAtLevel(line.level, o.level))
                break;
            // Example: two indent steps with u0 = 8 give 32 units.
            const int indent = 2 * lineIndentSteps(line.level, o.level) * u0;
            // Right-aligned runs (a status word) keep their place; the text before them is cut
            // short with an ellipsis where it would run into them.
            TResultText sized = line.state;
            const RunRoom room = rightRunsRoom(p, line, rightLimit, u0, &sized);
            int x = startX;
            int limit = rightLimit;
            bool drew = false;
            bool leftDone = false;
            int lastRunWidth = 0;
            for (int k = 0; k < line.runCount; ++k) {
                const TResultText &run = line.run(k);
                if (!run.Text.isEmpty()) {
                    TResultText f = run;
                    f.Size = line.state.Size; // result lines take the size in effect at their end
                    p.setFont(markupFont(f));
                    p.setPen(colourOf(run.Colour));
                    const QFontMetrics fm = p.fontMetrics();
                    const int w = fm.horizontalAdvance(run.Text);
                    if (run.Alignment == AlignRight) {
                        limit -= w;
                        textAt(p, limit, y, run.Text);
                    } else if (!leftDone) {
                        const int at = x + (run.Text == kNoIndentText ? 0 : indent);
                        const QString shown = at + w <= room.leftEnd
                            ? run.Text
                            : fm.elidedText(run.Text, Qt::ElideRight, std::max(0, room.leftEnd - at));
                        leftDone = shown != run.Text;
                        textAt(p, at, y, shown);
                        // x moves by the full width; once a run is cut, leftDone ends the left
                        // text anyway.
                        x += w;
                    }
                    lastRunWidth = w;
                    drew = true;
                } else if (!run.Image.isEmpty()) {
                    SymbolPictures &pics = SymbolPictures::instance();
                    // Symbols are drawn one line high with their aspect ratio, after the indent. A
                    // symbol that does not fit ends the left content.
                    const int w = pics.widthAt(run.Image, t);
                    if (!leftDone && x + indent + w <= room.leftEnd)
                        pics.draw(p, run.Image, QRectF(x + indent, y, w, t));
                    else
                        leftDone = true;
                    x += w;
                } else {
                    break;
                }
            }
            widestLastRun = std::max(widestLastRun, lastRunWidth);
            // Only text runs set drew, so a line holding just symbols leaves y where it is.
            if (drew && !isLast)
                y += t;
            // The last line adds a quarter line of bottom padding instead of a full line.
            if (isLast)
                y += t / 4;
            break;
        }
        case u'G': case u'U': case u'I': case u'W': case u'Y': case u'Q': case u'M': case u'K':
            drawChart(p, rect, line, widestLastRun, o);
            break;
        default:
            break;
        }
    }
}

// Draws a chart line's data into the cell. All positions are multiples of the line font's 'H'
// width u and its height t, counted from the cell's left and top or bottom.
void CellRenderer::drawChart(QPainter &p, const QRect &rect, const ParsedLine &line, int widestLastRun,
                             const CellOptions &o) const
{
    p.save();
    p.setFont(markupFont(line.state));
    p.setPen(Qt::black);
    const QFontMetrics fm = p.fontMetrics();
    const int u = fm.horizontalAdvance(u'H');
    const int t = fm.height();
    // Line width grows with the font: for t = 32, thin lines are 2 units and axes 4.
    const int thin = std::max(1, rnd(t / 16.0));
    const int thick = 2 * thin;
    const int left = rect.left(), top = rect.top(), bottom = rect.bottom();
    const QString data = line.firstText();
    const QChar kind = line.kind;

    // Axes are drawn thick, and the pen is left thin for the bars and curves.
    auto axes = [&](int x0, int x1, int yTop, int yBase) {
        p.setPen(pen(thick));
        p.drawLine(x0, yTop, x0, yBase);
        p.drawLine(x0, yBase, x1, yBase);
        p.setPen(pen(thin));
    };

    if (kind == u'U' || kind == u'I') {
        const QList<double> v = chartNumbers(data);
        const bool voltage = kind == u'U';
        const double s = chartScale(voltage ? kVoltageSteps : kCurrentSteps, largest(v, 0, 12, false), false);
        const int x0 = left + (voltage ? 12 : 38) * u + widestLastRun;
        const int x1 = left + (voltage ? 33 : 59) * u + widestLastRun;
        const int yBase = bottom - 2 * t;
        // A short table of orders leaves a low cell; the bars still get room to stand in.
        const int yTop = std::min(top + 5 * t, yBase - 3 * t);
        axes(x0, x1, yTop, yBase);
        textAt(p, x0 - 3 * u, yTop - t / 4, voltage ? QStringLiteral("Uh") : QStringLiteral("Ih"));
        textAt(p, x0 + u, yTop - t / 4, scaleText(s) + QChar(voltage ? u'V' : u'A'));
        textAt(p, x0 + u, yBase + t / 4, QStringLiteral("h0     . . .    h11"));
        // Full scale reaches 80% of the axis height: with s = 250 and 200 units, 125 V is 80 units
        // high.
        const double f = (yBase - yTop) * 0.8 / s;
        for (int k = 0; k < 12; ++k) {
            const int x = x0 + rnd(1.5 * (k + 1) * u);
            // Bars begin a fifth of a line above the base and get 2 extra units, so a 0 still
            // shows. Values past the list read as 0.
            const int yStart = yBase - rnd(0.2 * t);
            p.drawLine(x, yStart, x, yStart - (rnd(v.value(k) * f) + 2));
        }
    } else if (kind == u'W' || kind == u'Y' || kind == u'Q') {
        const QList<double> v = chartNumbers(data);
        // H is the cell height less four lines. W and Y use the upper half; Q uses the lower half.
        const int H = (bottom - top) - 4 * t;
        const int x0 = left + (kind == u'Y' ? 37 : 5) * u;
        const int x1 = left + (kind == u'Y' ? 64 : 32) * u;
        int yTop, yBase;
        // Q draws voltage from values 0 to 204 and current from 205 to 409 on shared axes.
        if (kind == u'Q') {
            yTop = rnd(top + 4 * t + H / 2.0);
            yBase = rnd(top + H + 2.0 * t);
        } else {
            yTop = top + 4 * t;
            yBase = rnd(yTop + H / 2.0 - 2 * t);
        }
        const int yMid = rnd(yTop + (yBase - yTop) / 2.0);
        // Magnitudes decide the scales, since these curves swing on both sides of the middle line.
        const double sU = chartScale(kVoltageSteps, largest(v, 0, 205, true), false);
        const double sI = chartScale(kCurrentSteps, largest(v, kind == u'Q' ? 205 : 0, 205, true), false);
        axes(x0, x1, yTop, yBase);
        p.drawLine(x0, yMid, x1, yMid);
        const QString label = kind == u'W' ? QStringLiteral("U") : kind == u'Y' ? QStringLiteral("I") : QStringLiteral("U/I");
        textAt(p, x0 - (kind == u'Q' ? 4 : 2) * u, yTop - t / 4, label);
        QString scale;
        if (kind == u'W')
            scale = scaleText(sU) + u'V';
        else if (kind == u'Y')
            scale = scaleText(sI) + u'A';
        else
            scale = scaleText(sU) + QStringLiteral("V/") + scaleText(sI) + u'A';
        textAt(p, x0 + u, yTop - t / 4, scale);
        textAt(p, x0 + 26 * u, yBase + t / 4, QStringLiteral("t"));
        // Every sample is at least one unit apart, so a narrow chart runs past x1 rather than
        // stacking the points.
        const int dx = std::max(1, rnd((x1 - x0) / 205.0));
        auto curve = [&](int from, double s) {
            // Full scale reaches half of 80% of the axis height above or below the middle line.
            const double f = (yBase - yTop) * 0.8 / s * 0.5;
            QPolygon poly;
            for (int k = 0; k < 205; ++k)
                poly << QPoint(x0 + rnd(u / 2.0) + k * dx, yMid - rnd(f * v.value(from + k)));
            p.drawPolyline(poly);
        };
        if (kind == u'W' || kind == u'Q')
            curve(0, sU);
        if (kind == u'Y')
            curve(0, sI);
        if (kind == u'Q')
            curve(205, sI);
    } else if (kind == u'M' || kind == u'K') {
        const QList<double> v = chartNumbers(data);
        // Data is n, then n voltages, n currents and n powers: "3;10;20;30;1;2;3;5;40;90" gives U
        // 10, 20, 30, I 1, 2, 3 and P 5, 40, 90. A negative n counts as 0.
        const int n = std::max(0, int(v.value(0)));
        // Parts cut short by the list's end come back shorter, and their missing points read as 0.
        auto part = [&](int k) { return v.mid(1 + k * n, n); };
        const QList<double> U = part(0), I = part(1), P = part(2);
        const double maxU = largest(U, 0, n, false), maxI = largest(I, 0, n, false), maxP = largest(P, 0, n, false);
        const double sU = chartScale(kPvVoltageSteps, maxU, true);
        const double sI = chartScale(kPvCurrentSteps, maxI, true);
        const double sP = chartScale(kPvPowerSteps, maxP, true);
        // The current and power charts stand side by side, each 31u wide and 7t tall; M places
        // them 9 lines down, K 19.
        auto chart = [&](int x0, const QList<double> &Y, double maxY, double sY, const QString &unit, bool withTitle) {
            const int x1 = x0 + 31 * u;
            // M and K use different heights, so both fit within the cell.
            const int yTop = top + (kind == u'M' ? 9 : 19) * t;
            const int yBase = yTop + 7 * t;
            if (withTitle)
                textAt(p, x0 + rnd(31 * 0.4 * u), yTop - t,
                       kind == u'M' ? QStringLiteral("STANDARD CONDITIONS") : QStringLiteral("MEASURED"));
            axes(x0, x1, yTop, yBase);
            textAt(p, x0 + u, yTop - t / 4, scaleText(sY) + unit);
            textAt(p, x0 + 27 * u, yBase + t / 4, scaleText(sU) + u'V');
            if ((maxY > sY || maxU > sU) && !(maxY == 0 && maxU == 0)) {
                // Values beyond the largest scale cannot come from a module: say so instead of a curve.
                p.save();
                QFont f = markupFont(line.state);
                f.setBold(true);
                f.setPointSize(f.pointSize() + 2);
                p.setFont(f);
                p.setPen(Qt::red);
                p.translate(x0 + 6 * u, yBase - 3 * t);
                p.rotate(-15);
                textAt(p, 0, 0, m_texts.text("msgDataCorrupt_35"));
                p.restore();
                return;
            }
            // Full scale reaches 90% of each axis.
            const double fx = 31 * u * 0.9 / sU, fy = 7 * t * 0.9 / sY;
            QPolygon poly;
            for (int k = 0; k < n; ++k)
                poly << QPoint(x0 + rnd(U.value(k) * fx), rnd(yBase - Y.value(k) * fy));
            p.drawPolyline(poly);
        };
        chart(left + 4 * u, I, maxI, sI, QStringLiteral("A"), true);
        chart(left + 41 * u, P, maxP, sP, QStringLiteral("W"), false);
    } else if (kind == u'G' && o.level != DetailLevel::Low) {
        for (const QString &seg : data.split(u';', Qt::SkipEmptyParts)) {
            // Commas become ';' first, so chartNumbers splits the four coordinates instead of
            // reading the commas as decimal points.
            const QList<double> c = chartNumbers(QString(seg).replace(u',', u';'));
            const QPoint a(left + rnd(u * c.value(0)), top + rnd(t * c.value(1)));
            const QPoint b(left + rnd(u * c.value(2)), top + rnd(t * c.value(3)));
            // A segment whose end falls below the cell is left out.
            if (b.y() <= bottom)
                p.drawLine(a, b);
        }
    }
    p.restore();
}

} // namespace dv
