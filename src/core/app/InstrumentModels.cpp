/*
 * A fixed table of the instrument models in menu order, with Auto Find as the last entry, plus
 * lookups over it by menu caption, model key or stored registry string. Each lookup scans the
 * table from the top, compares exactly and case-sensitively, and returns a pointer into the static
 * array, so a pointer stays valid for the whole run; no match gives nullptr.
 */
#include "InstrumentModels.h"

#include <array>

namespace dv {
namespace {
// The 51 in the type must equal the number of entries. Extra entries fail to compile. Too few
// would leave trailing zeroed entries with null strings, and autoFindModel would then return one
// of those instead of Auto Find.
constexpr std::array<InstrumentModel, 51> kModels{{
    {"KT 1410", "KT1410", "KT1410", 3, false},
    {"KT 1420", "KT1420", "KT1420", 1, false},
    {"KT 1430SE", "KT1430SE", "KT1430SE", 3, false},
    {"KT 1430B SE", "KT1430BSE", "KT1430BSE", 3, false},
    {"KT 1440", "KT1440", "KT1440", 2, false},
    {"KT 1450", "KT1450", "KT1450", 1, false},
    {"KT 1450H", "KT1450H", "KT1450H", 1, false},
    {"KT 1450H SE", "KT1450HSE", "KT1450HSE", 3, false},
    {"KT 1450BT", "KT1450BT", "KT1450BT", 3, false},
    {"KT 1450HBT", "KT1450HBT", "KT1450HBT", 3, false},
    {"KT 1460", "KT1460", "KT1460", 2, false},
    {"KT 1470", "KT1470", "KT1470", 3, false},
    {"KT 1480", "KT1480", "KT1480", 3, false},
    {"KT 1490", "KT1490", "KT1490", 3, false},
    {"KT 1510", "KT1510", "KT1510", 2, false},
    {"KT 1510H", "KT1510H", "KT1510H", 2, false},
    {"KT 1520", "KT1520", "KT1520", 2, false},
    {"KT 1530", "KT1530", "KT1530", 2, false},
    {"KT 1540", "KT1540", "KT1540", 3, false},
    {"KT 1610", "KT1610", "KT1610", 1, false},
    {"KT 1620", "KT1620", "KT1620", 1, false},
    {"KT 1630", "KT1630", "KT1630", 3, false},
    {"KT 1640", "KT1640", "KT1640", 3, false},
    {"KT 1650", "KT1650", "KT1650", 3, false},
    {"KT 1660", "KT1660", "KT1660", 3, false},
    {"KT 1670", "KT1670", "KT1670", 3, false},
    {"KT 1680", "KT1680", "KT1680", 3, false},
    {"KT 1690M", "KT1690M", "KT1690M", 3, false},
    {"RA 40000101", "RA40000101", "RA40000101", 2, false},
    {"RB 40000202", "RB40000202", "RB40000202", 2, false},
    {"RC 40000303", "RC40000303", "RC40000303", 1, false},
    {"RC 400000404", "RC400000404", "RC400000404", 3, false},
    {"PQ4410", "PQ4410", "PQ4410", 1, false},
    {"PQ4420M", "PQ4420M", "PQ4420M", 3, false},
    {"LV 2210", "LV2210", "LV2210", 2, false},
    {"LV 2220", "LV2220", "LV2220", 2, false},
    {"LV 2230", "LV2230", "LV2230", 2, false},
    {"LV 2240", "LV2240", "LV2240", 3, false},
    {"LV 2250", "LV2250", "LV2250", 3, false},
    {"ZDR-44", "ZDR44", "ZDR-44", 1, false},
    {"ZDR-120", "ZDR120", "ZDR-120", 1, false},
    {"NV 300B", "NV300B", "NV300/300B", 1, true},
    {"NV 310", "NV310", "NV310", 3, true},
    {"GH7710", "GH7710", "GH7710", 2, false},
    {"GH7720", "GH7720", "GH7720", 2, false},
    {"GH/7730", "GH7730", "GH7730", 1, false},
    {"GH/7740", "GH7740", "GH7740", 1, false},
    {"GH7750", "GH7750", "GH7750", 3, false},
    {"YB2200", "YB2200", "YB2200", 3, false},
    {"WF 3300", "WF3300", "WF3300", 1, false},
    {"Auto Find", "AutoFind", "AutoFind", 0, true},
}};
} // namespace

// The span covers every entry, Auto Find included, in the table's order.
std::span<const InstrumentModel> instrumentModels() { return kModels; }

// This works only while Auto Find stays the last entry of the table.
const InstrumentModel &autoFindModel() { return kModels.back(); }

// The three strings of an entry can differ. For example, "NV300/300B" is found here as NV 300B,
// while modelByKey needs "NV300B" and modelByCaption needs "NV 300B" for the same entry.
const InstrumentModel *modelByRegistry(const QString &stored)
{
    for (const InstrumentModel &m : kModels)
        if (stored == QLatin1String(m.registry))
            return &m;
    return nullptr;
}

// The key has no blanks or hyphens, so "ZDR-44" is not found here; "ZDR44" is.
const InstrumentModel *modelByKey(const QString &key)
{
    for (const InstrumentModel &m : kModels)
        if (key == QLatin1String(m.key))
            return &m;
    return nullptr;
}

// Auto Find is found by its fixed caption only, not by a language text shown in its place.
const InstrumentModel *modelByCaption(const QString &caption)
{
    for (const InstrumentModel &m : kModels)
        if (caption == QLatin1String(m.caption))
            return &m;
    return nullptr;
}

} // namespace dv
