#include "GraphPicture.h"

#include "GraphCharts.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QWidget>

#include <algorithm>

namespace dv {

QSize stackedSize(const QList<QWidget *> &widgets)
{
    QSize s(0, 0);
    for (QWidget *w : widgets) {
        s.setWidth(std::max(s.width(), w->width()));
        s.setHeight(s.height() + w->height());
    }
    return s;
}

void paintStacked(QPainter &painter, const QList<QWidget *> &widgets, const QRectF &target)
{
    const QSize size = stackedSize(widgets);
    if (size.isEmpty() || target.isEmpty())
        return;
    const double k = std::min(target.width() / size.width(), target.height() / size.height());
    painter.save();
    painter.translate(target.left() + (target.width() - size.width() * k) / 2,
                      target.top() + (target.height() - size.height() * k) / 2);
    painter.scale(k, k);
    int y = 0;
    for (QWidget *w : widgets) {
        // render() honours the painter's transformation, so the charts stay vector drawings.
        w->render(&painter, QPoint(0, y), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        y += w->height();
    }
    painter.restore();
}

QImage stackedImage(const QList<QWidget *> &widgets, double scale)
{
    const QSize size = stackedSize(widgets);
    QImage image((QSizeF(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    paintStacked(p, widgets, QRectF(QPointF(0, 0), QSizeF(size)));
    p.end();
    return image;
}

namespace {

// The picture as an SVG drawing.
QByteArray svgDrawing(const QList<QWidget *> &widgets, const QString &title)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&bytes);
    const QSize size = stackedSize(widgets);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title);
    // A drawing is not clipped: curves are cut at their plot areas while it is made.
    const PlotClip clip(widgets);
    QPainter p(&svg);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    paintStacked(p, widgets, QRectF(QPointF(0, 0), QSizeF(size)));
    p.end();
    return bytes.data();
}

} // namespace

PictureFormat pictureFormatFor(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == u"png")
        return PictureFormat::Png;
    if (ext == u"svg")
        return PictureFormat::Svg;
    if (ext == u"pdf")
        return PictureFormat::Pdf;
    return PictureFormat::Unknown;
}

bool savePicture(const QList<QWidget *> &widgets, const QString &path, double pngScale, QString *error)
{
    const PictureFormat format = pictureFormatFor(path);
    if (format == PictureFormat::Unknown) {
        *error = QStringLiteral("unknown picture format (use .png, .svg or .pdf)");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    const QSize size = stackedSize(widgets);
    bool written = true;
    if (format == PictureFormat::Png) {
        written = stackedImage(widgets, pngScale).save(&file, "PNG");
    } else if (format == PictureFormat::Svg) {
        const QByteArray svg = svgDrawing(widgets, QFileInfo(path).completeBaseName());
        written = file.write(svg) == svg.size();
    } else {
        // One page the shape of the graph, in points (1/72 in) at 96 pixels per inch.
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QSizeF(size) * 72.0 / 96.0, QPageSize::Point));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // The screen's units: the charts measure their texts on the device they are drawn on, and
        // at a printer's resolution the legend would lay out for other text widths. A PDF stays
        // a vector drawing at any resolution.
        pdf.setResolution(96);
        pdf.setTitle(QFileInfo(path).completeBaseName());
        // Drawn from the SVG drawing: the charts' legends do not survive a direct drawing into a
        // PDF, and the SVG keeps everything as vectors.
        QSvgRenderer drawing(svgDrawing(widgets, QString()));
        QPainter p(&pdf);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        drawing.render(&p, QRectF(QPointF(0, 0), QSizeF(pdf.width(), pdf.height())));
        written = p.end();
    }
    if (!written || !file.commit()) {
        if (error->isEmpty())
            *error = file.errorString().isEmpty() ? QStringLiteral("the picture could not be written") : file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

void copyPicture(const QList<QWidget *> &widgets)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double ratio = screen ? std::max(1.0, screen->devicePixelRatio()) : 1.0;
    QImage image = stackedImage(widgets, ratio);
    image.setDevicePixelRatio(1);
    auto *mime = new QMimeData;
    mime->setImageData(image);
    // A vector copy too, for programs that take SVG.
    mime->setData(QStringLiteral("image/svg+xml"), svgDrawing(widgets, QString()));
    QGuiApplication::clipboard()->setMimeData(mime);
}

void printPicture(const QList<QWidget *> &widgets, QPrinter &printer)
{
    // Through the SVG drawing, as for a PDF, scaled to the page keeping its shape.
    QSvgRenderer drawing(svgDrawing(widgets, QString()));
    drawing.setAspectRatioMode(Qt::KeepAspectRatio);
    QPainter p(&printer);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    drawing.render(&p, QRectF(QPointF(0, 0), QSizeF(printer.width(), printer.height())));
}

} // namespace dv
