#pragma once
// Drawing on one report page in millimetres. The painter works in the dots of its device (a
// printer, a PDF writer or the print preview), so fonts keep their point sizes and text is
// measured exactly as it will be printed; every position and size given here is in millimetres
// from the page's top left corner and converted at the device's resolution.
//
// A canvas without a painter only measures (ReportCanvas::measuring), at a fixed resolution:
// dialogs use it to check whether a text fits a report's band before anything is printed.
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

class QPainter;
class QPaintDevice;
class QSvgRenderer;

namespace dv {

class ReportCanvas
{
public:
    // The resolution of a measuring canvas (that of the PDF output).
    static constexpr int kMeasureDpi = 1200;

    // Draws with painter on device (the painter's device; dots per inch from its logical DPI).
    ReportCanvas(QPainter &painter, QPaintDevice &device);
    // Measures only; drawing calls do nothing.
    static ReportCanvas measuring(int dpi = kMeasureDpi);
    ~ReportCanvas();
    ReportCanvas(ReportCanvas &&) noexcept;
    ReportCanvas &operator=(ReportCanvas &&) = delete;

    bool isPainting() const { return m_painter != nullptr; }
    QPainter *painter() const { return m_painter; }
    QPaintDevice &device() const { return *m_device; }

    double dotsPerMm() const { return m_dotsPerMm; }
    double dots(double mm) const { return mm * m_dotsPerMm; }
    double mm(double dots) const { return dots / m_dotsPerMm; }
    QPointF mm(QPointF dots) const { return dots / m_dotsPerMm; }
    QPointF dots(QPointF mm) const { return mm * m_dotsPerMm; }
    QRectF dots(const QRectF &mm) const;

    // Font metrics in device dots, and the same measures in millimetres.
    QFontMetricsF metrics(const QFont &font) const;
    double textWidth(const QString &text, const QFont &font) const;
    double lineHeight(const QFont &font) const; // ascent + descent

    // text broken into lines of at most width millimetres: at blanks where it can, inside a word
    // where it must; at most maxLines, the last one elided when the text needs more.
    QStringList fitLines(const QString &text, const QFont &font, double width, int maxLines) const;
    // Text with its top left corner at pos (the first line's top; no line breaks expected).
    void drawText(QPointF pos, const QString &text, const QFont &font, const QColor &color = Qt::black);
    // Text aligned inside a rectangle (Qt::Alignment flags; Qt::TextSingleLine is implied).
    void drawText(const QRectF &rect, int flags, const QString &text, const QFont &font,
                  const QColor &color = Qt::black);
    // A line; width in millimetres (0 draws the thinnest line the device has).
    void drawLine(QPointF from, QPointF to, double width = 0.2, const QColor &color = Qt::black,
                  Qt::PenStyle style = Qt::SolidLine);
    void fillRect(const QRectF &rect, const QColor &color);
    void drawRect(const QRectF &rect, double width = 0.2, const QColor &color = Qt::black);
    // An image scaled into rect: with KeepAspectRatio it is centred in rect.
    void drawImage(const QRectF &rect, const QImage &image, Qt::AspectRatioMode mode = Qt::KeepAspectRatio);
    // An SVG picture (a file or a ":/" resource) scaled into rect, centred, keeping its proportions.
    void drawSvg(const QRectF &rect, const QString &path);

private:
    ReportCanvas(QPainter *painter, QPaintDevice *device, std::unique_ptr<QPaintDevice> owned);
    QPainter *m_painter = nullptr;
    QPaintDevice *m_device = nullptr;
    std::unique_ptr<QPaintDevice> m_ownedDevice;
    double m_dotsPerMm = 1;
};

} // namespace dv
