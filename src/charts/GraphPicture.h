#pragma once
// A graph as a picture: one or more chart views drawn one above the other, saved as PNG, SVG or
// PDF, copied to the clipboard or printed into a page. Everything is drawn as vectors, so a PNG
// at twice the size and a printed page are as sharp as the screen.
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;
class QPrinter;
class QWidget;

namespace dv {

// The size of the widgets stacked: the widest width and the summed heights.
QSize stackedSize(const QList<QWidget *> &widgets);
// Draws the widgets stacked, scaled uniformly and centred to fit target.
void paintStacked(QPainter &painter, const QList<QWidget *> &widgets, const QRectF &target);
// The picture in pixels at scale × its size (white background).
QImage stackedImage(const QList<QWidget *> &widgets, double scale);

enum class PictureFormat { Png, Svg, Pdf, Unknown };
// By the file name's extension (case-insensitive).
PictureFormat pictureFormatFor(const QString &path);

// Writes the picture; PNG at pngScale × the widgets' size. False with *error set when the format
// is unknown or the file cannot be written (an existing file is only replaced when the new one is
// complete).
bool savePicture(const QList<QWidget *> &widgets, const QString &path, double pngScale, QString *error);
// Puts the picture on the clipboard at the screen's pixel ratio.
void copyPicture(const QList<QWidget *> &widgets);
// Prints the picture scaled to the printer's page.
void printPicture(const QList<QWidget *> &widgets, QPrinter &printer);

} // namespace dv
