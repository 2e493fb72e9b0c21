#include "Icons.h"

#include "core/structure/ItemType.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>

// The pictures are compiled into the window library; a static library's resources must be
// registered by hand.
static void registerIconResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    Q_UNUSED(done);
}

namespace dv {
namespace {
// Picture index of the item type table -> picture file.
const QHash<int, const char *> &imageFiles()
{
    static const QHash<int, const char *> files{
        {9, "object"}, {10, "block"}, {11, "lightning_rod"}, {12, "mpe"}, {13, "fuse"},
        {14, "rcd"}, {15, "electrode"}, {16, "connection_el"}, {17, "connection_mpe"},
        {18, "earthing"}, {19, "floor"}, {20, "room"}, {21, "table"}, {71, "connection"},
        {72, "inverter"}, {73, "panel"}, {74, "string"}, {22, "undefined"}, {23, "measurement"},
        {62, "measurement_curve"}, {55, "sub_distribution_board"}, {42, "cont_c"}, {43, "cont_m"},
        {44, "cont_w"}, {45, "cont_o"}, {46, "cont_l"}, {47, "cont_g"}, {48, "cont_s"},
        {49, "cont_i"}, {50, "cont_e"}, {85, "evse"}, {86, "level1"}, {87, "level2"}, {88, "level3"},
    };
    return files;
}
// A picture drawn from its SVG file whose disabled form is plainly off: grey and faint, at every
// size and scale, instead of the style's slightly lighter version, which is hard to tell from
// the enabled one.
class FadedWhenDisabled : public QIconEngine
{
public:
    explicit FadedWhenDisabled(const QString &path) : m_path(path), m_svg(path) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // size is in device pixels here, as QIcon asks for it.
        QPixmap pm = m_svg.pixmap(size, 1.0, mode == QIcon::Disabled ? QIcon::Normal : mode, state);
        if (mode == QIcon::Disabled)
            pm = faded(pm);
        pm.setDevicePixelRatio(scale);
        return pm;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size() * dpr, mode, state, dpr));
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_svg.actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_svg.availableSizes(mode, state);
    }

    // QIcon asks for pictures at a scale through this hook.
    void virtual_hook(int id, void *data) override
    {
        if (id == QIconEngine::ScaledPixmapHook) {
            auto &arg = *static_cast<QIconEngine::ScaledPixmapArgument *>(data);
            arg.pixmap = scaledPixmap(arg.size, arg.mode, arg.state, arg.scale);
            return;
        }
        QIconEngine::virtual_hook(id, data);
    }

    QString key() const override { return QStringLiteral("dv-faded-disabled"); }
    QIconEngine *clone() const override { return new FadedWhenDisabled(m_path); }
    bool isNull() override { return m_svg.isNull(); }

    // Grey from the picture's lightness, at a third of its opacity.
    static QPixmap faded(const QPixmap &source)
    {
        QImage im = source.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < im.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(im.scanLine(y));
            for (int x = 0; x < im.width(); ++x) {
                const QRgb p = line[x];
                const int grey = 96 + qGray(p) * 3 / 8; // the dark ink becomes a mid grey
                line[x] = qRgba(grey, grey, grey, qAlpha(p) * 2 / 5);
            }
        }
        return QPixmap::fromImage(im);
    }

private:
    QString m_path;
    QIcon m_svg;
};

} // namespace

QIcon icon(const QString &name)
{
    registerIconResources();
    static QHash<QString, QIcon> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        const QString path = QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
        it = cache.insert(name, QFile::exists(path) ? QIcon(new FadedWhenDisabled(path)) : QIcon());
    }
    return *it;
}

QString itemIconPath(int type)
{
    registerIconResources(); // the path is drawn from, also where no icon was made yet
    const int image = ItemImage(type);
    const char *file = imageFiles().value(image, nullptr);
    return file ? QStringLiteral(":/icons/items/") + QLatin1String(file) + QStringLiteral(".svg") : QString();
}

QIcon itemIcon(int type)
{
    const int image = ItemImage(type);
    const char *file = imageFiles().value(image, nullptr);
    return file ? icon(QStringLiteral("items/") + QLatin1String(file)) : QIcon();
}

QIcon appIcon() { return icon(QStringLiteral("app")); }

} // namespace dv
