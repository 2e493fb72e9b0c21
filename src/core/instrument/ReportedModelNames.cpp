/*
 * Maps the names instruments report to instrument table rows. matchReportedModel scans kNames in
 * order for a row whose name matches exactly and whose uses include the bit for the requested
 * MatchUse. It then builds the result from that row's table entry, which supplies the key, menu
 * item and variant. The row itself contributes only an optional label. Rows default to every use;
 * restricted rows let one name count in some uses but not in others.
 */
#include "ReportedModelNames.h"

namespace dv {

namespace {

// Each key must name an instrument table row; a row whose key is missing there makes its name
// match nothing. Several names can share one key, e.g. "KT 1540", "KT 1540B" and "KT 1540BT".
constexpr ReportedModelName kNames[] = {
    {"KT 1440", "KT1440"},
    {"KT 1460", "KT1460"},
    {"KT 1510H", "KT1510H"},
    {"KT 1510", "KT1510"},
    {"KT 1520", "KT1520"},
    {"KT 1530", "KT1530"},
    {"GH7710", "GH7710"},
    {"GH7720", "GH7720"},
    {"LUMARD LV2210", "LV2210"},
    {"LUMARD LV2220", "LV2220"},
    {"LUMARD LV2230", "LV2230"},
    {"LUMARD LV2240", "LV2240"},
    {"LUMARD LV2250B", "LV2250"},
    {"LUMARD LV2250BT", "LV2250"},
    {"D 4471", "D4471", nullptr, NameIdentify | NameCheck},
    {"KT 1540", "KT1540"},
    {"KT 1540B", "KT1540"},
    {"KT 1540BT", "KT1540"},
    {"KT 1470", "KT1470"},
    {"KT 1480", "KT1480"},
    {"KT 1490", "KT1490"},
    {"KT 1410", "KT1410"},
    {"KT 1450BT", "KT1450BT"},
    {"KT 1450HBT", "KT1450HBT"},
    {"KT 1450H SE", "KT1450HSE"},
    {"KT 1430SE", "KT1430SE"},
    {"KT 1430B SE", "KT1430BSE"},
    {"YB2200", "YB2200"},
    {"GH7750", "GH7750"},
    {"NV 310", "NV310", "DORVANE NV 310"},
    // Instruments built on the KT 1540: the search names them, a transfer accepts them.
    {"JS 610", "KT1540", "Rastnik JS 610 / 620 / 630", NameSearch | NameCheck},
    {"JS 610T", "KT1540", "Rastnik JS 610 / 620 / 630", NameSearch | NameCheck},
    {"JS 620", "KT1540", "Rastnik JS 610 / 620 / 630", NameSearch | NameCheck},
    {"JS 620T", "KT1540", "Rastnik JS 610 / 620 / 630", NameSearch | NameCheck},
    {"JS 630", "KT1540", "Rastnik JS 610 / 620 / 630", NameSearch | NameCheck},
    {"NV 320", "KT1540", "VELDA NV 320", NameSearch | NameCheck},
    {"NV 320T", "KT1540", "VELDA NV 320", NameSearch | NameCheck},
    {"KOR", "KT1540", "SORANT - KOR", NameSearch | NameCheck},
    {"KOR-T", "KT1540", "SORANT - KOR", NameSearch | NameCheck},
    {"RB 40000202", "RB40000202"},
    {"RA 40000101", "RA40000101"},
    {"RC 400000404", "RC400000404"},
    {"KT 1690M", "KT1690M"},
    {"PQ4420M", "PQ4420M"},
    {"KT 1680", "KT1680"},
    {"KT 1670", "KT1670"},
    {"KT 1660", "KT1660"},
    {"KT 1640", "KT1640"},
    {"KT 1650", "KT1650"},
    {"KT 1630", "KT1630"},
    {"KT 1610", "KT1610"},
    {"KT 1620", "KT1620"},
    {"ZDR-120", "ZDR120"},
    {"ZDR-44", "ZDR44"},
    {"PQ4410", "PQ4410"},
    {"KT 1450", "KT1450"},
    {"KT 1450H", "KT1450H"},
    {"GH/7730", "GH7730"},
    // The port dialog's search knows this model under its name without the slash.
    {"GH/7740", "GH7740", nullptr, NameIdentify | NameCheck},
    {"GH7740", "GH7740", nullptr, NameSearch},
    {"DORVANE NV 300", "NV300B", "DORVANE NV 300 / 300 B"},
    {"DORVANE NV 300 B", "NV300B", "DORVANE NV 300 / 300 B"},
    {"NV 300", "NV300B", "DORVANE NV 300 / 300 B"},
    {"KT 1420", "KT1420"},
    {"RC 40000303", "RC40000303"},
};

// The fallback 0 for a value outside the enum makes every row fail the use test, so nothing
// matches.
unsigned char bitOf(MatchUse use)
{
    switch (use) {
    case MatchUse::AutoIdentify: return NameIdentify;
    case MatchUse::AutoFind: return NameSearch;
    case MatchUse::Transfer: return NameCheck;
    }
    return 0;
}

} // namespace

std::span<const ReportedModelName> reportedModelNames() { return kNames; }

ModelMatch matchReportedModel(const QString &modelName, MatchUse use)
{
    for (const ReportedModelName &row : kNames) {
        // "GH7740" asked with AutoIdentify skips its search-only row and finds nothing, while with
        // AutoFind it matches; "GH/7740" is recognised only for identification and transfer.
        if (modelName != QLatin1String(row.name) || !(row.uses & bitOf(use)))
            continue;
        const InstrumentModel *model = modelByKey(QString::fromLatin1(row.key));
        // Ends the search with an empty match instead of trying later rows.
        if (!model)
            return {};
        ModelMatch m;
        m.key = QString::fromLatin1(model->key);
        // For a row without a menu item, such as "D 4471", the key is "D4471" and menuKey stays
        // empty; found() is still true through the key.
        m.menuKey = model->inMenu() ? m.key : QString();
        m.variant = model->protocolVariant;
        // Without a row label, the menu caption is used ("KT 1540B" shows "KT 1540"); for a model
        // without a menu item, modelCaption of an empty key gives an empty label.
        m.label = row.label ? QString::fromLatin1(row.label) : modelCaption(m.menuKey);
        return m;
    }
    return {};
}

} // namespace dv
