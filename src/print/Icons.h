#pragma once
// The program's own SVG pictures, by name ("items/fuse", "actions/save") or by item type.
#include <QIcon>

namespace dv {
QIcon icon(const QString &name);
QIcon itemIcon(int type);
QIcon appIcon();
// The resource path of an item type's picture, empty when the type has none.
QString itemIconPath(int type);
}
