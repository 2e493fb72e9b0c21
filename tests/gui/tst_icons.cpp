// The program's pictures as toolbars and the tree show them: a disabled command plainly off at
// 100 % and 200 %, and the item pictures still readable on the tree's selection bar.
#include "print/Icons.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QTest>

using namespace dv;

namespace {
struct Ink
{
    qint64 alpha = 0;   // sum of the pixels' opacity
    int coloured = 0;   // pixels with a hue (not grey)
};

Ink inkOf(const QPixmap &pm)
{
    Ink ink;
    const QImage im = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            const QRgb p = im.pixel(x, y);
            ink.alpha += qAlpha(p);
            if (qAlpha(p) > 32 && std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) > 24)
                ++ink.coloured;
        }
    return ink;
}

// Pixels that stand out from the background the picture is drawn on.
int standingOut(const QIcon &icon, const QColor &background, int size)
{
    QImage im(size, size, QImage::Format_ARGB32);
    im.fill(background);
    {
        QPainter p(&im);
        p.drawPixmap(0, 0, icon.pixmap(QSize(size, size), 1.0));
    }
    int n = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QColor c = im.pixelColor(x, y);
            const int d = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                          + std::abs(c.blue() - background.blue());
            if (d > 120)
                ++n;
        }
    return n;
}
} // namespace

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void disabledCommandsAreFaded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qreal>("scale");
        for (const char *name : {"actions/save", "actions/download", "actions/delete", "items/fuse"})
            for (qreal scale : {1.0, 2.0})
                QTest::addRow("%s %g", name, scale) << QString::fromLatin1(name) << scale;
    }

    void disabledCommandsAreFaded()
    {
        QFETCH(QString, name);
        QFETCH(qreal, scale);
        const QIcon i = icon(name);
        QVERIFY(!i.isNull());
        const QPixmap on = i.pixmap(QSize(24, 24), scale, QIcon::Normal);
        const QPixmap off = i.pixmap(QSize(24, 24), scale, QIcon::Disabled);
        QCOMPARE(off.size(), QSize(24, 24) * scale); // sharp at the screen's scale
        QCOMPARE(off.deviceIndependentSize(), QSizeF(24, 24));
        const Ink enabled = inkOf(on), disabled = inkOf(off);
        QVERIFY(enabled.alpha > 0);
        // Half the ink at most, and no colour left.
        QVERIFY2(disabled.alpha * 2 <= enabled.alpha, qPrintable(QStringLiteral("%1 of %2").arg(disabled.alpha).arg(enabled.alpha)));
        QCOMPARE(disabled.coloured, 0);
    }

    void itemPicturesShowOnTheSelectionBar_data()
    {
        QTest::addColumn<QString>("name");
        const QDir dir(QStringLiteral(DV_SOURCE_DIR "/data/icons/items"));
        for (const QString &file : dir.entryList({QStringLiteral("*.svg")}))
            QTest::newRow(qPrintable(file)) << QStringLiteral("items/") + file.chopped(4);
    }

    // What stands out on white keeps most of its shape on the selection colour.
    void itemPicturesShowOnTheSelectionBar()
    {
        QFETCH(QString, name);
        const QIcon i = icon(name);
        QVERIFY(!i.isNull());
        const QColor bar = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        const int onWhite = standingOut(i, Qt::white, 24);
        const int onBar = standingOut(i, bar, 24);
        QVERIFY2(onBar * 10 >= onWhite * 6, qPrintable(QStringLiteral("%1 of %2 pixels on %3").arg(onBar).arg(onWhite).arg(bar.name())));
    }
};

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
