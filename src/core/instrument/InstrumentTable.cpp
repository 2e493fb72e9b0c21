/*
 * Keeps every model descriptor in one constexpr array and answers each query by a linear scan.
 * Compile-time checks keep the menu rows (non-null registry) in front with a family-less row
 * closing them, so the menu is a prefix of kMenuSize rows and autoFindModel is that prefix's last
 * row. modelByKey, and the helpers built on it, search every row, including those without a menu
 * item. modelByRegistry and allModelKeys search only the menu prefix. familyTriedFor decides which
 * families auto-find probes, and familiesFor collects them in a fixed order.
 */
#include "InstrumentTable.h"

#include <array>

namespace dv {
namespace {

using PV = ProtocolVariant;
using DP = DownloadPath;
using UD = UploadDialect;
using DS = DataSend;
// Short aliases keep each table row on one line; AllFamilies (nullopt) marks a row that is tried
// in every family.
constexpr std::optional<LinkFamily> A = LinkFamily::A;
constexpr std::optional<LinkFamily> B = LinkFamily::B;
constexpr std::optional<LinkFamily> C = LinkFamily::C;
constexpr std::optional<LinkFamily> AllFamilies = std::nullopt;

// caption, key, "InstrModel" value, variant, family, download path, upload dialect,
// instrument data Send, capabilities, shown in this edition.
constexpr InstrumentModel kModels[] = {
    {"KT 1410", "KT1410", "KT1410", PV::NewLines, A, DP::Record, UD::IdentifyOnly, DS::Enabled, SendFromMenu | SendFromButton, false},
    {"KT 1420", "KT1420", "KT1420", PV::Framed, B, DP::Framed, UD::Framed, DS::Disabled, HardwareQuery, false},
    {"KT 1430SE", "KT1430SE", "KT1430SE", PV::NewLines, A, DP::Record, UD::Numbered, DS::Enabled, SendFromMenu | SendFromButton | NameLoop, false},
    {"KT 1430B SE", "KT1430BSE", "KT1430BSE", PV::NewLines, A, DP::Record, UD::Numbered, DS::Enabled, SendFromMenu | SendFromButton | NameLoop, false},
    {"KT 1440", "KT1440", "KT1440", PV::OldLines, A, DP::Structure, UD::Older, DS::Enabled, SendFromMenu | SendFromButton, false},
    {"KT 1450", "KT1450", "KT1450", PV::Framed, B, DP::Framed, UD::Framed, DS::Disabled, HardwareQuery, false},
    {"KT 1450H", "KT1450H", "KT1450H", PV::Framed, B, DP::Framed, UD::Framed, DS::Disabled, HardwareQuery, false},
    {"KT 1450H SE", "KT1450HSE", "KT1450HSE", PV::NewLines, A, DP::Record, UD::Numbered, DS::Enabled, SendFromMenu | SendFromButton | NameLoop, false},
    {"KT 1450BT", "KT1450BT", "KT1450BT", PV::NewLines, A, DP::Record, UD::Numbered, DS::Enabled, SendFromMenu | SendFromButton | NameLoop, false},
    {"KT 1450HBT", "KT1450HBT", "KT1450HBT", PV::NewLines, A, DP::Record, UD::Numbered, DS::Enabled, SendFromMenu | SendFromButton | NameLoop, false},
    {"KT 1460", "KT1460", "KT1460", PV::OldLines, A, DP::Structure, UD::Older, DS::Enabled, SendFromMenu | SendFromButton, false},
    {"KT 1470", "KT1470", "KT1470", PV::NewLines, A, DP::Record, UD::Numbered, DS::Enabled, SendFromMenu | SendFromButton | PvModules | SlowLines | NameLoop, false},
    {"KT 1480", "KT1480", "KT1480", PV::NewLines, A, DP::Record, UD::Numbered, DS::Enabled, SendFromMenu | SendFromButton | PvModules | SlowLines | NameLoop, false},
    {"KT 1490", "KT1490", "KT1490", PV::NewLines, A, DP::Record, UD::Numbered, DS::Enabled, SendFromMenu | SendFromButton | NameLoop, false},
    {"KT 1510", "KT1510", "KT1510", PV::OldLines, A, DP::Record, UD::None, DS::Enabled, PlainNodes, false},
    {"KT 1510H", "KT1510H", "KT1510H", PV::OldLines, A, DP::Record, UD::None, DS::Unchanged, PlainNodes, false},
    {"KT 1520", "KT1520", "KT1520", PV::OldLines, A, DP::Record, UD::None, DS::Enabled, PlainNodes, false},
    {"KT 1530", "KT1530", "KT1530", PV::OldLines, A, DP::Record, UD::None, DS::Enabled, PlainNodes, false},
    {"KT 1540", "KT1540", "KT1540", PV::NewLines, A, DP::Record, UD::Numbered, DS::Enabled, SendFromMenu | SendFromButton | NameLoop, false},
    {"KT 1610", "KT1610", "KT1610", PV::Framed, B, DP::Framed, UD::Framed, DS::Disabled, SendFromMenu | SendFromButton | HighVoltage, false},
    {"KT 1620", "KT1620", "KT1620", PV::Framed, B, DP::Framed, UD::Framed, DS::Disabled, SendFromMenu | SendFromButton | HighVoltage, false},
    {"KT 1630", "KT1630", "KT1630", PV::NewLines, A, DP::Record, UD::IdentifyOnly, DS::Enabled, SendFromMenu | SendFromButton | PointLines, false},
    {"KT 1640", "KT1640", "KT1640", PV::NewLines, A, DP::Record, UD::IdentifyOnly, DS::Enabled, SendFromMenu | SendFromButton | PointLines, false},
    {"KT 1650", "KT1650", "KT1650", PV::NewLines, A, DP::Record, UD::IdentifyOnly, DS::Enabled, SendFromMenu | SendFromButton | PointLines, false},
    {"KT 1660", "KT1660", "KT1660", PV::NewLines, A, DP::Record, UD::None, DS::Enabled, SendFromMenu, false},
    {"KT 1670", "KT1670", "KT1670", PV::NewLines, A, DP::Record, UD::None, DS::Enabled, SendFromMenu, false},
    {"KT 1680", "KT1680", "KT1680", PV::NewLines, A, DP::Record, UD::None, DS::Enabled, SendFromMenu, false},
    {"KT 1690M", "KT1690M", "KT1690M", PV::NewLines, A, DP::Record, UD::None, DS::Enabled, SendFromMenu, false},
    {"RA 40000101", "RA40000101", "RA40000101", PV::OldLines, A, DP::Structure, UD::Older, DS::Enabled, SendFromMenu | SendFromButton, false},
    {"RB 40000202", "RB40000202", "RB40000202", PV::OldLines, A, DP::Structure, UD::Older, DS::Enabled, SendFromMenu | SendFromButton, false},
    {"RC 40000303", "RC40000303", "RC40000303", PV::Framed, B, DP::Framed, UD::Framed, DS::Disabled, HardwareQuery, false},
    {"RC 400000404", "RC400000404", "RC400000404", PV::NewLines, A, DP::Record, UD::Numbered, DS::Unchanged, SendFromMenu | SendFromButton | NameLoop, false},
    {"PQ4410", "PQ4410", "PQ4410", PV::Framed, B, DP::Framed, UD::Framed, DS::Unchanged, SendFromMenu | SendFromButton | HighVoltage, false},
    {"PQ4420M", "PQ4420M", "PQ4420M", PV::NewLines, A, DP::Record, UD::None, DS::Enabled, SendFromMenu, false},
    {"LV 2210", "LV2210", "LV2210", PV::OldLines, A, DP::Record, UD::None, DS::Enabled, PlainNodes, false},
    {"LV 2220", "LV2220", "LV2220", PV::OldLines, A, DP::Record, UD::None, DS::Enabled, PlainNodes, false},
    {"LV 2230", "LV2230", "LV2230", PV::OldLines, A, DP::Record, UD::None, DS::Enabled, PlainNodes, false},
    {"LV 2240", "LV2240", "LV2240", PV::NewLines, A, DP::Record, UD::Numbered, DS::Enabled, SendFromMenu | SendFromButton | NameLoop, false},
    {"LV 2250", "LV2250", "LV2250", PV::NewLines, A, DP::Record, UD::Numbered, DS::Enabled, SendFromMenu | SendFromButton | NameLoop, false},
    {"ZDR-44", "ZDR44", "ZDR-44", PV::Framed, B, DP::Framed, UD::Framed, DS::Unchanged, SendFromMenu | SendFromButton | HighVoltage, false},
    {"ZDR-120", "ZDR120", "ZDR-120", PV::Framed, B, DP::Framed, UD::Framed, DS::Unchanged, SendFromMenu | SendFromButton | HighVoltage, false},
    {"NV 300B", "NV300B", "NV300/300B", PV::Framed, B, DP::Framed, UD::Framed, DS::Disabled, SendFromMenu | HardwareQuery, true},
    {"NV 310", "NV310", "NV310", PV::NewLines, A, DP::Record, UD::Numbered, DS::Enabled, SendFromMenu | SendFromButton | NameLoop, true},
    {"GH7710", "GH7710", "GH7710", PV::OldLines, A, DP::Record, UD::None, DS::Enabled, PlainNodes, false},
    {"GH7720", "GH7720", "GH7720", PV::OldLines, A, DP::Record, UD::None, DS::Enabled, PlainNodes, false},
    {"GH/7730", "GH7730", "GH7730", PV::Framed, B, DP::Framed, UD::Framed, DS::Disabled, HardwareQuery, false},
    {"GH/7740", "GH7740", "GH7740", PV::Framed, B, DP::Framed, UD::Framed, DS::Disabled, HardwareQuery, false},
    {"GH7750", "GH7750", "GH7750", PV::NewLines, A, DP::Record, UD::Numbered, DS::Enabled, SendFromMenu | SendFromButton | NameLoop, false},
    {"YB2200", "YB2200", "YB2200", PV::NewLines, A, DP::Record, UD::Numbered, DS::Enabled, SendFromMenu | SendFromButton | NameLoop, false},
    {"WF 3300", "WF3300", "WF3300", PV::Framed, C, DP::SingleChar, UD::None, DS::Unchanged, SendFromMenu | SendFromButton, false},
    {"Auto Find", "AutoFind", "AutoFind", PV::Unknown, AllFamilies, DP::None, UD::None, DS::Enabled, SendFromMenu, true},
    {"D 4471", "D4471", nullptr, PV::NewLines, A, DP::None, UD::None, DS::Unchanged, 0, false},
};

// Counts the leading rows whose registry is non-null and stops at the first nullptr; with the rows
// shown this gives 51, with Auto Find at index 50 and D4471 as the only row after the menu.
constexpr size_t menuSize()
{
    size_t n = 0;
    while (n < std::size(kModels) && kModels[n].registry)
        ++n;
    return n;
}
constexpr size_t kMenuSize = menuSize();

// A menu row placed after a row without a registry would fall outside the prefix and vanish from
// the menu, so that order fails the build instead.
constexpr bool menuRowsFirst()
{
    for (size_t i = kMenuSize; i < std::size(kModels); ++i)
        if (kModels[i].registry)
            return false;
    return true;
}
static_assert(menuRowsFirst(), "the model menu's rows come first, the models without menu item after them");
// kMenuSize > 0 keeps the index kMenuSize - 1 valid; autoFindModel returns that row, and
// familyTriedFor treats its missing family as "every family".
static_assert(kMenuSize > 0 && !kModels[kMenuSize - 1].family,
              "Auto Find, which tries every family, closes the model menu");

} // namespace

std::span<const InstrumentModel> instrumentTable() { return kModels; }

// The prefix includes the Auto Find row.
std::span<const InstrumentModel> instrumentModels() { return std::span(kModels).first(kMenuSize); }

const InstrumentModel &autoFindModel() { return kModels[kMenuSize - 1]; }

// The comparison is exact and case-sensitive, and the first match wins. Registry strings may
// differ from keys: "ZDR-44" finds key "ZDR44", and "NV300/300B" finds "NV300B".
const InstrumentModel *modelByRegistry(const QString &stored)
{
    for (const InstrumentModel &m : instrumentModels())
        if (stored == QLatin1String(m.registry))
            return &m;
    return nullptr;
}

// Scans every row, so keys without a menu item such as "D4471" are found too; the comparison is
// exact and case-sensitive.
const InstrumentModel *modelByKey(const QString &key)
{
    for (const InstrumentModel &m : kModels)
        if (key == QLatin1String(m.key))
            return &m;
    return nullptr;
}

// The caption may differ from the key by more than a space, e.g. "GH7730" gives "GH/7730".
QString modelCaption(const QString &key)
{
    const InstrumentModel *m = modelByKey(key);
    return m ? QString::fromLatin1(m->caption) : QString();
}

// The Auto Find row itself stores Unknown, so it and an unknown key give the same answer.
ProtocolVariant modelVariant(const QString &key)
{
    const InstrumentModel *m = modelByKey(key);
    return m ? m->protocolVariant : ProtocolVariant::Unknown;
}

// Rows without a menu item are never tried, so "D4471" gives false for every family; a row with no
// family matches any family, and "KT1420" (family B) gives true only for B.
bool familyTriedFor(LinkFamily family, const QString &checkedKey)
{
    const InstrumentModel *m = modelByKey(checkedKey);
    if (!m || !m->inMenu())
        return false;
    return !m->family || *m->family == family;
}

// The order is fixed by this list, not by the enum values: "AutoFind" gives A, B, C; "WF3300"
// gives only C; an unknown key gives an empty list.
QList<LinkFamily> familiesFor(const QString &checkedKey)
{
    QList<LinkFamily> families;
    for (LinkFamily f : {LinkFamily::A, LinkFamily::B, LinkFamily::C})
        if (familyTriedFor(f, checkedKey))
            families << f;
    return families;
}

// The Auto Find row also holds nullopt, so the result cannot tell Auto Find apart from an unknown
// key.
std::optional<LinkFamily> familyOfModel(const QString &key)
{
    const InstrumentModel *m = modelByKey(key);
    return m ? m->family : std::nullopt;
}

// The family test drops Auto Find, the only menu row without one, giving 50 keys with these rows;
// shownInEdition is not consulted.
QStringList allModelKeys()
{
    QStringList keys;
    for (const InstrumentModel &m : instrumentModels())
        if (m.family)
            keys << QString::fromLatin1(m.key);
    return keys;
}

// "D4471" has no capability bits, so every capability is false for it, as for an unknown key;
// "KT1470" has SlowLines, for example.
bool modelCan(const QString &key, ModelCapability capability)
{
    const InstrumentModel *m = modelByKey(key);
    return m && m->can(capability);
}

} // namespace dv
