/*
 * Wraps a QPainter so callers work in millimetres: every position and size is converted to device
 * dots at logicalDpiX / 25.4. Without a painter, as on a measuring canvas, the drawing calls do
 * nothing while measuring still works through the device's font metrics. measuring() builds a
 * canvas that owns a MeasureDevice reporting an A4 page at a chosen dpi.
 */
#include "ReportCanvas.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QSvgRenderer>

namespace dv {
namespace {

// A surface that only answers metric questions, so text can be measured at a printer's
// resolution without a printer, a file or a display.
class MeasureDevice : public QPaintDevice
{
public:
    explicit MeasureDevice(int dpi) : m_dpi(dpi) {}
    // With no paint engine the device cannot be painted on; it only answers metrics.
    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        // For example, at 600 dpi the width is 210 / 25.4 × 600 ≈ 4960 dots.
        case PdmWidth: return int(210.0 / 25.4 * m_dpi);
        case PdmHeight: return int(297.0 / 25.4 * m_dpi);
        case PdmWidthMM: return 210;
        case PdmHeightMM: return 297;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return m_dpi;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    int m_dpi;
};

QSvgRenderer *svgRenderer(const QString &path)
{
    // Pictures are drawn many times per page; parse each file once.
    static QHash<QString, QSvgRenderer *> cache;
    auto it = cache.find(path);
    if (it == cache.end())
        it = cache.insert(path, new QSvgRenderer(path));
    return it.value();
}

} // namespace

ReportCanvas::ReportCanvas(QPainter &painter, QPaintDevice &device)
    : ReportCanvas(&painter, &device, nullptr)
{
}

ReportCanvas::ReportCanvas(QPainter *painter, QPaintDevice *device, std::unique_ptr<QPaintDevice> owned)
    : m_painter(painter), m_device(device), m_ownedDevice(std::move(owned))
{
    // The X resolution is used for both axes.
    m_dotsPerMm = device->logicalDpiX() / 25.4;
}

ReportCanvas::ReportCanvas(ReportCanvas &&) noexcept = default;
ReportCanvas::~ReportCanvas() = default;

ReportCanvas ReportCanvas::measuring(int dpi)
{
    auto device = std::make_unique<MeasureDevice>(dpi);
    // The raw pointer is taken before the unique_ptr is moved into the call, so it never reads a
    // moved-from pointer.
    QPaintDevice *raw = device.get();
    return ReportCanvas(nullptr, raw, std::move(device));
}

QRectF ReportCanvas::dots(const QRectF &mm) const
{
    return {mm.x() * m_dotsPerMm, mm.y() * m_dotsPerMm, mm.width() * m_dotsPerMm, mm.height() * m_dotsPerMm};
}

QFontMetricsF ReportCanvas::metrics(const QFont &font) const
{
    return QFontMetricsF(font, m_device);
}

double ReportCanvas::textWidth(const QString &text, const QFont &font) const
{
    return mm(metrics(font).horizontalAdvance(text));
}

double ReportCanvas::lineHeight(const QFont &font) const
{
    return mm(metrics(font).height());
}

QStringList ReportCanvas::fitLines(const QString &text, const QFont &font, double width, int maxLines) const
{
    const QFontMetricsF m = metrics(font);
    const double room = dots(width);
    QStringList lines;
    // simplified() collapses runs of whitespace, so every break point is a single blank.
    QString rest = text.simplified();
    while (!rest.isEmpty()) {
        if (m.horizontalAdvance(rest) <= room) {
            lines << rest;
            break;
        }
        // The last allowed line is elided; with maxLines 1, an overlong text is elided right away.
        if (lines.size() == maxLines - 1) {
            lines << m.elidedText(rest, Qt::ElideRight, room);
            break;
        }
        // The longest start that fits, broken at a blank when there is one.
        qsizetype n = rest.size() - 1;
        // n stops at 1, so each line takes at least one character and the loop always advances.
        while (n > 1 && m.horizontalAdvance(rest.left(n)) > room)
            --n;
        // The search covers one character past the fitting start, so a blank right after it still
        // counts as a break point. With no blank, the word is broken mid-way.
        const qsizetype blank = rest.left(n + 1).lastIndexOf(u' ');
        if (blank > 0)
            n = blank;
        lines << rest.left(n).trimmed();
        rest = rest.mid(n).trimmed();
    }
    return lines;
}

void ReportCanvas::drawText(QPointF pos, const QString &text, const QFont &font, const QColor &color)
{
    if (!m_painter || text.isEmpty())
        return;
    m_painter->setFont(font);
    m_painter->setPen(color);
    const QPointF p = dots(pos);
    // pos is the text's top; adding the ascent puts the baseline where QPainter expects it.
    m_painter->drawText(QPointF(p.x(), p.y() + metrics(font).ascent()), text);
}

void ReportCanvas::drawText(const QRectF &rect, int flags, const QString &text, const QFont &font,
                            const QColor &color)
{
    if (!m_painter || text.isEmpty())
        return;
    m_painter->setFont(font);
    m_painter->setPen(color);
    // TextSingleLine is always added, so newlines in the text never make extra lines.
    m_painter->drawText(dots(rect), flags | Qt::TextSingleLine, text);
}

void ReportCanvas::drawLine(QPointF from, QPointF to, double width, const QColor &color, Qt::PenStyle style)
{
    if (!m_painter)
        return;
    // Flat caps make the line end exactly at its two points.
    QPen pen(color, dots(width), style, Qt::FlatCap);
    m_painter->setPen(pen);
    m_painter->drawLine(dots(from), dots(to));
}

void ReportCanvas::fillRect(const QRectF &rect, const QColor &color)
{
    if (m_painter)
        m_painter->fillRect(dots(rect), color);
}

void ReportCanvas::drawRect(const QRectF &rect, double width, const QColor &color)
{
    if (!m_painter)
        return;
    m_painter->setPen(QPen(color, dots(width)));
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(dots(rect));
}

void ReportCanvas::drawImage(const QRectF &rect, const QImage &image, Qt::AspectRatioMode mode)
{
    if (!m_painter || image.isNull())
        return;
    QRectF target = dots(rect);
    // For example, a 200×100 image in a 40×40 box with KeepAspectRatio becomes 40×20, centred with
    // 10 above and below.
    if (mode != Qt::IgnoreAspectRatio) {
        const QSizeF fitted = QSizeF(image.size()).scaled(target.size(), mode);
        target = QRectF(target.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    }
    // save() and restore() keep the smoothing hint from reaching later drawing.
    m_painter->save();
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter->drawImage(target, image);
    m_painter->restore();
}

void ReportCanvas::drawSvg(const QRectF &rect, const QString &path)
{
    if (!m_painter)
        return;
    QSvgRenderer *svg = svgRenderer(path);
    if (!svg->isValid())
        return;
    QRectF target = dots(rect);
    // SVGs always keep their aspect ratio and are centred in the rect.
    const QSizeF fitted = svg->defaultSize().toSizeF().scaled(target.size(), Qt::KeepAspectRatio);
    target = QRectF(target.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    svg->render(m_painter, target);
}

} // namespace dv
