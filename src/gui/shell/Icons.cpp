#include "Icons.h"

#include "structure/ItemType.h"

#include <QFile>
#include <QHash>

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
} // namespace

QIcon icon(const QString &name)
{
    registerIconResources();
    static QHash<QString, QIcon> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        const QString path = QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
        it = cache.insert(name, QFile::exists(path) ? QIcon(path) : QIcon());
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
