/*
 * Holds the fixed model tables and answers every lookup by a linear scan over them, keeping no
 * state. A reported model name, matched exactly against kReported, yields a model key, the menu
 * item to check, a protocol variant and a dialog label; a row's Use limits it to the
 * identification before a transfer or to the port dialog's search. kMenu gives each menu key its
 * caption and variant, and the three family lists say which link families a checked key makes
 * auto-find try, "AutoFind" trying all three.
 */
#include "ModelTable.h"

namespace dv {

namespace {

// Which lookups a reported row serves: AutoFindOnly rows match only the port dialog's search,
// AutoIdentifyOnly rows only the identification before a transfer, Both rows either.
enum class Use { Both, AutoFindOnly, AutoIdentifyOnly };

struct ReportedModel
{
    const char *name;    // as the instrument reports it
    const char *key;     // model key (may be a key without menu item)
    const char *menuKey; // menu item checked; nullptr: none
    // A ProtocolVariant value held as a plain int: 1 framed, 2 old lines, 3 new lines.
    int variant;
    const char *label = nullptr; // port dialog label after auto-find; nullptr: the menu caption
    Use use = Use::Both;
};

// Names are compared whole, so "KT 1510H" and "KT 1510" never clash, and no name appears twice;
// several names can share one key, as "KT 1540", "KT 1540B" and "KT 1540BT" all give KT1540.
constexpr ReportedModel kReported[] = {
    {"KT 1440", "KT1440", "KT1440", 2},
    {"KT 1460", "KT1460", "KT1460", 2},
    {"KT 1510H", "KT1510H", "KT1510H", 2},
    {"KT 1510", "KT1510", "KT1510", 2},
    {"KT 1520", "KT1520", "KT1520", 2},
    {"KT 1530", "KT1530", "KT1530", 2},
    {"GH7710", "GH7710", "GH7710", 2},
    {"GH7720", "GH7720", "GH7720", 2},
    {"LUMARD LV2210", "LV2210", "LV2210", 2},
    {"LUMARD LV2220", "LV2220", "LV2220", 2},
    {"LUMARD LV2230", "LV2230", "LV2230", 2},
    {"LUMARD LV2240", "LV2240", "LV2240", 3},
    {"LUMARD LV2250B", "LV2250", "LV2250", 3},
    {"LUMARD LV2250BT", "LV2250", "LV2250", 3},
    {"D 4471", "D4471", nullptr, 3, nullptr, Use::AutoIdentifyOnly},
    {"KT 1540", "KT1540", "KT1540", 3},
    {"KT 1540B", "KT1540", "KT1540", 3},
    {"KT 1540BT", "KT1540", "KT1540", 3},
    {"KT 1470", "KT1470", "KT1470", 3},
    {"KT 1480", "KT1480", "KT1480", 3},
    {"KT 1490", "KT1490", "KT1490", 3},
    {"KT 1410", "KT1410", "KT1410", 3},
    {"KT 1450BT", "KT1450BT", "KT1450BT", 3},
    {"KT 1450HBT", "KT1450HBT", "KT1450HBT", 3},
    {"KT 1450H SE", "KT1450HSE", "KT1450HSE", 3},
    {"KT 1430SE", "KT1430SE", "KT1430SE", 3},
    {"KT 1430B SE", "KT1430BSE", "KT1430BSE", 3},
    {"YB2200", "YB2200", "YB2200", 3},
    {"GH7750", "GH7750", "GH7750", 3},
    {"NV 310", "NV310", "NV310", 3, "DORVANE NV 310"},
    {"JS 610", "KT1540", "KT1540", 3, "Rastnik JS 610 / 620 / 630", Use::AutoFindOnly},
    {"JS 610T", "KT1540", "KT1540", 3, "Rastnik JS 610 / 620 / 630", Use::AutoFindOnly},
    {"JS 620", "KT1540", "KT1540", 3, "Rastnik JS 610 / 620 / 630", Use::AutoFindOnly},
    {"JS 620T", "KT1540", "KT1540", 3, "Rastnik JS 610 / 620 / 630", Use::AutoFindOnly},
    {"JS 630", "KT1540", "KT1540", 3, "Rastnik JS 610 / 620 / 630", Use::AutoFindOnly},
    {"NV 320", "KT1540", "KT1540", 3, "VELDA NV 320", Use::AutoFindOnly},
    {"NV 320T", "KT1540", "KT1540", 3, "VELDA NV 320", Use::AutoFindOnly},
    {"KOR", "KT1540", "KT1540", 3, "SORANT - KOR", Use::AutoFindOnly},
    {"KOR-T", "KT1540", "KT1540", 3, "SORANT - KOR", Use::AutoFindOnly},
    {"RB 40000202", "RB40000202", "RB40000202", 2},
    {"RA 40000101", "RA40000101", "RA40000101", 2},
    {"RC 400000404", "RC400000404", "RC400000404", 3},
    {"KT 1690M", "KT1690M", "KT1690M", 3},
    {"PQ4420M", "PQ4420M", "PQ4420M", 3},
    {"KT 1680", "KT1680", "KT1680", 3},
    {"KT 1670", "KT1670", "KT1670", 3},
    {"KT 1660", "KT1660", "KT1660", 3},
    {"KT 1640", "KT1640", "KT1640", 3},
    {"KT 1650", "KT1650", "KT1650", 3},
    {"KT 1630", "KT1630", "KT1630", 3},
    {"KT 1610", "KT1610", "KT1610", 1},
    {"KT 1620", "KT1620", "KT1620", 1},
    {"ZDR-120", "ZDR120", "ZDR120", 1},
    {"ZDR-44", "ZDR44", "ZDR44", 1},
    {"PQ4410", "PQ4410", "PQ4410", 1},
    {"KT 1450", "KT1450", "KT1450", 1},
    {"KT 1450H", "KT1450H", "KT1450H", 1},
    {"GH/7730", "GH7730", "GH7730", 1},
    // The port dialog's search knows this model under its name without the slash.
    {"GH/7740", "GH7740", "GH7740", 1, nullptr, Use::AutoIdentifyOnly},
    {"GH7740", "GH7740", "GH7740", 1, nullptr, Use::AutoFindOnly},
    {"DORVANE NV 300", "NV300B", "NV300B", 1, "DORVANE NV 300 / 300 B"},
    {"DORVANE NV 300 B", "NV300B", "NV300B", 1, "DORVANE NV 300 / 300 B"},
    {"NV 300", "NV300B", "NV300B", 1, "DORVANE NV 300 / 300 B"},
    {"KT 1420", "KT1420", "KT1420", 1},
    {"RC 40000303", "RC40000303", "RC40000303", 1},
};

// One item of the model menu; its caption and variant are what ModelCaption and ModelVariant
// return for its key.
struct MenuModel
{
    const char *caption;
    const char *key;
    int variant;
};

// The model menu in menu order.
constexpr MenuModel kMenu[] = {
    {"KT 1410", "KT1410", 3},          {"KT 1420", "KT1420", 1},         {"KT 1430SE", "KT1430SE", 3},
    {"KT 1430B SE", "KT1430BSE", 3},   {"KT 1440", "KT1440", 2},         {"KT 1450", "KT1450", 1},
    {"KT 1450H", "KT1450H", 1},        {"KT 1450H SE", "KT1450HSE", 3},  {"KT 1450BT", "KT1450BT", 3},
    {"KT 1450HBT", "KT1450HBT", 3},    {"KT 1460", "KT1460", 2},         {"KT 1470", "KT1470", 3},
    {"KT 1480", "KT1480", 3},          {"KT 1490", "KT1490", 3},         {"KT 1510", "KT1510", 2},
    {"KT 1510H", "KT1510H", 2},        {"KT 1520", "KT1520", 2},         {"KT 1530", "KT1530", 2},
    {"KT 1540", "KT1540", 3},          {"KT 1610", "KT1610", 1},         {"KT 1620", "KT1620", 1},
    {"KT 1630", "KT1630", 3},          {"KT 1640", "KT1640", 3},         {"KT 1650", "KT1650", 3},
    {"KT 1660", "KT1660", 3},          {"KT 1670", "KT1670", 3},         {"KT 1680", "KT1680", 3},
    {"KT 1690M", "KT1690M", 3},        {"RA 40000101", "RA40000101", 2}, {"RB 40000202", "RB40000202", 2},
    {"RC 40000303", "RC40000303", 1},  {"RC 400000404", "RC400000404", 3}, {"PQ4410", "PQ4410", 1},
    {"PQ4420M", "PQ4420M", 3},         {"LV 2210", "LV2210", 2},         {"LV 2220", "LV2220", 2},
    {"LV 2230", "LV2230", 2},          {"LV 2240", "LV2240", 3},         {"LV 2250", "LV2250", 3},
    {"ZDR-44", "ZDR44", 1},            {"ZDR-120", "ZDR120", 1},         {"NV 300B", "NV300B", 1},
    {"NV 310", "NV310", 3},            {"GH7710", "GH7710", 2},          {"GH7720", "GH7720", 2},
    {"GH/7730", "GH7730", 1},          {"GH/7740", "GH7740", 1},         {"GH7750", "GH7750", 3},
    {"YB2200", "YB2200", 3},           {"WF 3300", "WF3300", 1},
};

// Model keys whose checked menu item makes auto-find try a family ("AutoFind" tries all).
constexpr const char *kFamilyA[] = {
    "KT1690M", "PQ4420M", "KT1660", "KT1680", "KT1670", "KT1440", "KT1460", "KT1510H", "KT1510",
    "KT1520", "KT1530", "GH7710", "GH7720", "LV2210", "LV2220", "LV2230", "LV2240", "LV2250",
    "KT1540", "KT1470", "KT1480", "KT1490", "KT1410", "KT1640", "KT1650", "KT1630", "KT1450BT",
    "KT1450HBT", "KT1450HSE", "KT1430SE", "KT1430BSE", "YB2200", "GH7750", "NV310", "RB40000202",
    "RA40000101", "RC400000404"};
constexpr const char *kFamilyB[] = {"KT1450", "KT1450H", "NV300B", "KT1420", "KT1610", "KT1620",
                                    "RC40000303", "ZDR120", "ZDR44", "PQ4410", "GH7730", "GH7740"};
constexpr const char *kFamilyC[] = {"WF3300"};

// Linear scan of a fixed key array whose size comes from its type, so each list is passed without
// a separate count.
template<size_t N>
bool listed(const char *const (&keys)[N], const QString &key)
{
    for (const char *k : keys)
        if (key == QLatin1String(k))
            return true;
    return false;
}

} // namespace

// Returns the first row whose name equals modelName exactly and whose Use allows this lookup; for
// example "JS 620" gives key KT1540 with its own label under AutoFind, but an empty match under
// AutoIdentify.
ModelMatch MatchReportedModel(const QString &modelName, MatchUse use)
{
    for (const ReportedModel &row : kReported) {
        if (modelName != QLatin1String(row.name))
            continue;
        if (row.use == Use::AutoFindOnly && use != MatchUse::AutoFind)
            continue;
        if (row.use == Use::AutoIdentifyOnly && use != MatchUse::AutoIdentify)
            continue;
        ModelMatch m;
        m.key = QString::fromLatin1(row.key);
        // A row without a menu item, such as "D 4471", leaves menuKey empty; found() is still true
        // because key is set.
        m.menuKey = row.menuKey ? QString::fromLatin1(row.menuKey) : QString();
        m.variant = row.variant;
        // Without its own label the menu caption is used: "KT 1540BT" gets ModelCaption("KT1540"),
        // which is "KT 1540"; with no menu key the label stays empty, since no menu item has an
        // empty key.
        m.label = row.label ? QString::fromLatin1(row.label) : ModelCaption(m.menuKey);
        return m;
    }
    // Unknown name, or a row barred for this use: all strings empty and variant VariantUnknown, so
    // found() is false.
    return {};
}

// Caption of a key found in kMenu; "D4471", which has no menu item, and "AutoFind" get an empty
// string.
QString ModelCaption(const QString &key)
{
    for (const MenuModel &m : kMenu)
        if (key == QLatin1String(m.key))
            return QString::fromLatin1(m.caption);
    return {};
}

// Looks only in kMenu, so "WF3300", which has no reported row, still gets its variant 1 here.
int ModelVariant(const QString &key)
{
    for (const MenuModel &m : kMenu)
        if (key == QLatin1String(m.key))
            return m.variant;
    return VariantUnknown;
}

// "AutoFind" tries every family; any other key is tried in a family only when that family's list
// holds it, so an unknown key tries none.
bool FamilyTriedFor(LinkFamily family, const QString &checkedKey)
{
    if (checkedKey == QLatin1String(kAutoFindKey))
        return true;
    switch (family) {
    case LinkFamily::A: return listed(kFamilyA, checkedKey);
    case LinkFamily::B: return listed(kFamilyB, checkedKey);
    case LinkFamily::C: return listed(kFamilyC, checkedKey);
    }
    return false;
}

// Asks FamilyTriedFor for each family in fixed order: "AutoFind" gives A, B, C, "KT1450" gives
// only B, an unknown key an empty list.
QList<LinkFamily> FamiliesFor(const QString &checkedKey)
{
    QList<LinkFamily> families;
    for (LinkFamily f : {LinkFamily::A, LinkFamily::B, LinkFamily::C})
        if (FamilyTriedFor(f, checkedKey))
            families << f;
    return families;
}

// "D4471" is checked by name because no family list holds it; the lists share no key, so the order
// of the other checks does not change the result.
std::optional<LinkFamily> FamilyOfModel(const QString &key)
{
    if (key == QLatin1String("D4471") || listed(kFamilyA, key))
        return LinkFamily::A;
    if (listed(kFamilyB, key))
        return LinkFamily::B;
    if (listed(kFamilyC, key))
        return LinkFamily::C;
    return std::nullopt;
}

// Keys in kMenu order; "D4471" and "AutoFind" are not among them.
QStringList AllModelKeys()
{
    QStringList keys;
    for (const MenuModel &m : kMenu)
        keys << QString::fromLatin1(m.key);
    return keys;
}

} // namespace dv
