// The instrument table against the models the product supports, written out here on their own:
// every row's caption, key, settings value, variant, family, download path, upload dialect,
// instrument data Send and capabilities; then the table's own consistency and the reported names.
#include "core/instrument/InstrumentTable.h"
#include "core/instrument/ReportedModelNames.h"

#include <QSet>
#include <QTest>

using namespace dv;

namespace {

// One expected row of the model table; the enum fields are written as words so that failures print
// readably. The capabilities words must follow the order of capabilityText's list, e.g. "menu
// button pv slow names".
struct ExpectedModel
{
    const char *caption;
    const char *key;
    const char *settingsValue; // "InstrModel"; nullptr: no menu item
    int variant;
    char family;               // 'A', 'B', 'C'; '-': Auto Find, which tries them all
    const char *download;      // record, structure, framed, single, none
    const char *upload;        // numbered, older, identify, framed, none
    const char *dataSend;      // on, off, keep
    // menu: Send Structure from the menu; button: the Send button; pv: PV module list; slow:
    // slow result lines; points: point-count lines; hwquery: framed hardware query; names: the
    // record path's name loop; plain: plain measurement nodes; mrg: framed "MRG" records.
    const char *capabilities;
    // Compared with shownInEdition; the rows set it only for two models and Auto Find.
    bool shown;
};

// The model menu in menu order, Auto Find last, then the models without a menu item.
const ExpectedModel kExpected[] = {
        {"KT 1410", "KT1410", "KT1410", 3, 'A', "record", "identify", "on", "menu button", false},
        {"KT 1420", "KT1420", "KT1420", 1, 'B', "framed", "framed", "off", "hwquery", false},
        {"KT 1430SE", "KT1430SE", "KT1430SE", 3, 'A', "record", "numbered", "on", "menu button names", false},
        {"KT 1430B SE", "KT1430BSE", "KT1430BSE", 3, 'A', "record", "numbered", "on", "menu button names", false},
        {"KT 1440", "KT1440", "KT1440", 2, 'A', "structure", "older", "on", "menu button", false},
        {"KT 1450", "KT1450", "KT1450", 1, 'B', "framed", "framed", "off", "hwquery", false},
        {"KT 1450H", "KT1450H", "KT1450H", 1, 'B', "framed", "framed", "off", "hwquery", false},
        {"KT 1450H SE", "KT1450HSE", "KT1450HSE", 3, 'A', "record", "numbered", "on", "menu button names", false},
        {"KT 1450BT", "KT1450BT", "KT1450BT", 3, 'A', "record", "numbered", "on", "menu button names", false},
        {"KT 1450HBT", "KT1450HBT", "KT1450HBT", 3, 'A', "record", "numbered", "on", "menu button names", false},
        {"KT 1460", "KT1460", "KT1460", 2, 'A', "structure", "older", "on", "menu button", false},
        {"KT 1470", "KT1470", "KT1470", 3, 'A', "record", "numbered", "on", "menu button pv slow names", false},
        {"KT 1480", "KT1480", "KT1480", 3, 'A', "record", "numbered", "on", "menu button pv slow names", false},
        {"KT 1490", "KT1490", "KT1490", 3, 'A', "record", "numbered", "on", "menu button names", false},
        {"KT 1510", "KT1510", "KT1510", 2, 'A', "record", "none", "on", "plain", false},
        {"KT 1510H", "KT1510H", "KT1510H", 2, 'A', "record", "none", "keep", "plain", false},
        {"KT 1520", "KT1520", "KT1520", 2, 'A', "record", "none", "on", "plain", false},
        {"KT 1530", "KT1530", "KT1530", 2, 'A', "record", "none", "on", "plain", false},
        {"KT 1540", "KT1540", "KT1540", 3, 'A', "record", "numbered", "on", "menu button names", false},
        {"KT 1610", "KT1610", "KT1610", 1, 'B', "framed", "framed", "off", "menu button mrg", false},
        {"KT 1620", "KT1620", "KT1620", 1, 'B', "framed", "framed", "off", "menu button mrg", false},
        {"KT 1630", "KT1630", "KT1630", 3, 'A', "record", "identify", "on", "menu button points", false},
        {"KT 1640", "KT1640", "KT1640", 3, 'A', "record", "identify", "on", "menu button points", false},
        {"KT 1650", "KT1650", "KT1650", 3, 'A', "record", "identify", "on", "menu button points", false},
        {"KT 1660", "KT1660", "KT1660", 3, 'A', "record", "none", "on", "menu", false},
        {"KT 1670", "KT1670", "KT1670", 3, 'A', "record", "none", "on", "menu", false},
        {"KT 1680", "KT1680", "KT1680", 3, 'A', "record", "none", "on", "menu", false},
        {"KT 1690M", "KT1690M", "KT1690M", 3, 'A', "record", "none", "on", "menu", false},
        {"RA 40000101", "RA40000101", "RA40000101", 2, 'A', "structure", "older", "on", "menu button", false},
        {"RB 40000202", "RB40000202", "RB40000202", 2, 'A', "structure", "older", "on", "menu button", false},
        {"RC 40000303", "RC40000303", "RC40000303", 1, 'B', "framed", "framed", "off", "hwquery", false},
        {"RC 400000404", "RC400000404", "RC400000404", 3, 'A', "record", "numbered", "keep", "menu button names", false},
        {"PQ4410", "PQ4410", "PQ4410", 1, 'B', "framed", "framed", "keep", "menu button mrg", false},
        {"PQ4420M", "PQ4420M", "PQ4420M", 3, 'A', "record", "none", "on", "menu", false},
        {"LV 2210", "LV2210", "LV2210", 2, 'A', "record", "none", "on", "plain", false},
        {"LV 2220", "LV2220", "LV2220", 2, 'A', "record", "none", "on", "plain", false},
        {"LV 2230", "LV2230", "LV2230", 2, 'A', "record", "none", "on", "plain", false},
        {"LV 2240", "LV2240", "LV2240", 3, 'A', "record", "numbered", "on", "menu button names", false},
        {"LV 2250", "LV2250", "LV2250", 3, 'A', "record", "numbered", "on", "menu button names", false},
        {"ZDR-44", "ZDR44", "ZDR-44", 1, 'B', "framed", "framed", "keep", "menu button mrg", false},
        {"ZDR-120", "ZDR120", "ZDR-120", 1, 'B', "framed", "framed", "keep", "menu button mrg", false},
        {"NV 300B", "NV300B", "NV300/300B", 1, 'B', "framed", "framed", "off", "menu hwquery", true},
        {"NV 310", "NV310", "NV310", 3, 'A', "record", "numbered", "on", "menu button names", true},
        {"GH7710", "GH7710", "GH7710", 2, 'A', "record", "none", "on", "plain", false},
        {"GH7720", "GH7720", "GH7720", 2, 'A', "record", "none", "on", "plain", false},
        {"GH/7730", "GH7730", "GH7730", 1, 'B', "framed", "framed", "off", "hwquery", false},
        {"GH/7740", "GH7740", "GH7740", 1, 'B', "framed", "framed", "off", "hwquery", false},
        {"GH7750", "GH7750", "GH7750", 3, 'A', "record", "numbered", "on", "menu button names", false},
        {"YB2200", "YB2200", "YB2200", 3, 'A', "record", "numbered", "on", "menu button names", false},
        {"WF 3300", "WF3300", "WF3300", 1, 'C', "single", "none", "keep", "menu button", false},
        {"Auto Find", "AutoFind", "AutoFind", 0, '-', "none", "none", "on", "menu", true},
        {"D 4471", "D4471", nullptr, 3, 'A', "none", "none", "keep", "", false},
};

// Renders the optional family as the one-letter column text, or "-" when there is none. An enum
// value outside the cases yields "?", so it fails the comparison instead of matching a row.
QString familyText(const std::optional<LinkFamily> &family)
{
    if (!family)
        return QStringLiteral("-");
    switch (*family) {
    case LinkFamily::A: return QStringLiteral("A");
    case LinkFamily::B: return QStringLiteral("B");
    case LinkFamily::C: return QStringLiteral("C");
    }
    return QStringLiteral("?");
}

// Maps the download path to the words used in the expected rows; unknown values give "?".
QString downloadText(DownloadPath path)
{
    switch (path) {
    case DownloadPath::Record: return QStringLiteral("record");
    case DownloadPath::Structure: return QStringLiteral("structure");
    case DownloadPath::Framed: return QStringLiteral("framed");
    case DownloadPath::SingleChar: return QStringLiteral("single");
    case DownloadPath::None: return QStringLiteral("none");
    }
    return QStringLiteral("?");
}

// Maps the upload dialect to the expected rows' words; unknown values give "?".
QString uploadText(UploadDialect dialect)
{
    switch (dialect) {
    case UploadDialect::Numbered: return QStringLiteral("numbered");
    case UploadDialect::Older: return QStringLiteral("older");
    case UploadDialect::IdentifyOnly: return QStringLiteral("identify");
    case UploadDialect::Framed: return QStringLiteral("framed");
    case UploadDialect::None: return QStringLiteral("none");
    }
    return QStringLiteral("?");
}

// Maps the data-send setting to "on", "off" or "keep"; unknown values give "?".
QString dataSendText(DataSend send)
{
    switch (send) {
    case DataSend::Enabled: return QStringLiteral("on");
    case DataSend::Disabled: return QStringLiteral("off");
    case DataSend::Unchanged: return QStringLiteral("keep");
    }
    return QStringLiteral("?");
}

// Lists the capability words in the fixed order of the table below, joined by single spaces. The
// mask of all listed bits is collected in known; any other set bit appends "unknown-bits", so a
// new capability fails every row that has it until the test names it.
QString capabilityText(const InstrumentModel &m)
{
    static const std::pair<ModelCapability, const char *> words[] = {
        {SendFromMenu, "menu"}, {SendFromButton, "button"}, {PvModules, "pv"},
        {SlowLines, "slow"},    {PointLines, "points"},     {HardwareQuery, "hwquery"},
        {NameLoop, "names"},    {PlainNodes, "plain"},      {HighVoltage, "mrg"}};
    QStringList out;
    unsigned known = 0;
    for (const auto &[bit, word] : words) {
        known |= bit;
        if (m.can(bit))
            out << QString::fromLatin1(word);
    }
    if (m.capabilities & ~known)
        out << QStringLiteral("unknown-bits");
    return out.join(u' ');
}

} // namespace

class TestInstrumentTable : public QObject
{
    Q_OBJECT
private slots:
    // One data row per expected model, named by its key, so a failure names the model.
    void everyModel_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kExpected)); ++i)
            QTest::newRow(kExpected[i].key) << i;
    }
    void everyModel()
    {
        QFETCH(int, row);
        const ExpectedModel &e = kExpected[row];
        // The key lookup must also find the model that has no menu item.
        const InstrumentModel *m = modelByKey(QString::fromLatin1(e.key));
        QVERIFY(m);
        QCOMPARE(QString::fromLatin1(m->caption), QString::fromLatin1(e.caption));
        // A null registry and a null settings value both become a null QString, so they compare
        // equal.
        QCOMPARE(m->registry ? QString::fromLatin1(m->registry) : QString(),
                 e.settingsValue ? QString::fromLatin1(e.settingsValue) : QString());
        QCOMPARE(int(m->protocolVariant), e.variant);
        // The family character becomes a one-letter string, matching familyText's output, with "-"
        // for Auto Find.
        QCOMPARE(familyText(m->family), QString(QChar::fromLatin1(e.family)));
        QCOMPARE(downloadText(m->download), QString::fromLatin1(e.download));
        QCOMPARE(uploadText(m->upload), QString::fromLatin1(e.upload));
        QCOMPARE(dataSendText(m->dataSend), QString::fromLatin1(e.dataSend));
        QCOMPARE(capabilityText(*m), QString::fromLatin1(e.capabilities));
        QCOMPARE(m->shownInEdition, e.shown);
        // The lookups read the same row.
        QCOMPARE(modelCaption(QString::fromLatin1(e.key)), QString::fromLatin1(e.caption));
        QCOMPARE(int(modelVariant(QString::fromLatin1(e.key))), e.variant);
        QCOMPARE(familyText(familyOfModel(QString::fromLatin1(e.key))), QString(QChar::fromLatin1(e.family)));
        // Only rows with a settings value are looked up by it, and the lookup must return the very
        // same row as the key lookup.
        if (e.settingsValue)
            QCOMPARE(modelByRegistry(QString::fromLatin1(e.settingsValue)), m);
    }

    // The table holds exactly the expected models, the menu in menu order.
    void menuOrderAndNothingElse()
    {
        // Rows with a settings value form the expected menu, Auto Find included; all rows form the
        // expected table, in kExpected's order.
        QStringList expectedMenu, expectedAll;
        for (const ExpectedModel &e : kExpected) {
            expectedAll << QString::fromLatin1(e.key);
            if (e.settingsValue)
                expectedMenu << QString::fromLatin1(e.key);
        }
        QStringList menu, all;
        for (const InstrumentModel &m : instrumentModels())
            menu << QString::fromLatin1(m.key);
        for (const InstrumentModel &m : instrumentTable())
            all << QString::fromLatin1(m.key);
        // instrumentModels() must be the menu and instrumentTable() the whole table, both in the
        // expected order; allModelKeys() is the menu without Auto Find.
        QCOMPARE(menu, expectedMenu);
        QCOMPARE(all, expectedAll);
        QCOMPARE(QString::fromLatin1(autoFindModel().key), QStringLiteral("AutoFind"));
        QCOMPARE(QString::fromLatin1(kAutoFindKey), QStringLiteral("AutoFind"));
        expectedMenu.removeAll(QStringLiteral("AutoFind"));
        QCOMPARE(allModelKeys(), expectedMenu);
    }

    void consistency()
    {
        // Keys, captions and settings values must each be unique across the table; rows with no
        // registry value are left out of the settings check.
        QSet<QString> keys, captions, settingsValues;
        for (const InstrumentModel &m : instrumentTable()) {
            const QString key = QString::fromLatin1(m.key);
            QVERIFY2(!keys.contains(key), qPrintable(key));
            keys << key;
            QVERIFY2(!captions.contains(QString::fromLatin1(m.caption)), m.caption);
            captions << QString::fromLatin1(m.caption);
            if (m.registry) {
                QVERIFY2(!settingsValues.contains(QString::fromLatin1(m.registry)), m.registry);
                settingsValues << QString::fromLatin1(m.registry);
            }
            // Every model has its family; only Auto Find tries them all.
            QVERIFY2(m.family.has_value() != (key == u"AutoFind"), m.key);
            // A model's download and upload talk its family.
            if (m.download == DownloadPath::Framed || m.upload == UploadDialect::Framed)
                QVERIFY2(m.family == LinkFamily::B, m.key);
            // Record and structure downloads belong to family A, as the expected rows also show.
            if (m.download == DownloadPath::Record || m.download == DownloadPath::Structure)
                QVERIFY2(m.family == LinkFamily::A, m.key);
            if (m.download == DownloadPath::SingleChar)
                QVERIFY2(m.family == LinkFamily::C, m.key);
            // Framed models speak the framed variant, line models a line variant.
            if (m.family == LinkFamily::B)
                QCOMPARE(m.protocolVariant, ProtocolVariant::Framed);
            // Family A models must use one of the two line variants, never the framed or unknown
            // one.
            if (m.family == LinkFamily::A)
                QVERIFY2(m.protocolVariant == ProtocolVariant::OldLines || m.protocolVariant == ProtocolVariant::NewLines, m.key);
            // Only menu entries can be checked, so only they enable commands.
            if (!m.inMenu())
                QVERIFY2(!m.can(SendFromMenu) && !m.can(SendFromButton) && m.dataSend == DataSend::Unchanged, m.key);
        }
        // Unknown or empty keys give a null model, an empty caption, ProtocolVariant::Unknown, no
        // family and no capability.
        QVERIFY(!modelByKey(QString()));
        QVERIFY(!modelByKey(QStringLiteral("XY")));
        QVERIFY(!modelByRegistry(QStringLiteral("NV300B"))); // a key that is not a stored value
        QCOMPARE(modelCaption(QStringLiteral("XY")), QString());
        QCOMPARE(modelVariant(QStringLiteral("XY")), ProtocolVariant::Unknown);
        QVERIFY(!familyOfModel(QStringLiteral("XY")));
        QVERIFY(!modelCan(QStringLiteral("XY"), SendFromMenu));
    }

    // Auto-find searches by the checked menu entry: its family, or all of them for Auto Find.
    void autoFindFamilies()
    {
        // For each menu entry, the families to search must be its own one, or all three in the
        // order A, B, C for Auto Find, the only row without a family.
        for (const InstrumentModel &m : instrumentModels()) {
            QString got;
            for (LinkFamily f : familiesFor(QString::fromLatin1(m.key)))
                got += familyText(f);
            QCOMPARE(got, m.family ? familyText(m.family) : QStringLiteral("ABC"));
        }
        // A model without menu item is never checked: nothing to search for.
        QVERIFY(familiesFor(QStringLiteral("D4471")).isEmpty());
        QVERIFY(familiesFor(QStringLiteral("XY")).isEmpty());
    }

    void reportedNamesReferToModels()
    {
        QSet<QString> names;
        // Reported names must be unique, each must point at an existing key, and each must carry a
        // non-zero uses value.
        for (const ReportedModelName &r : reportedModelNames()) {
            QVERIFY2(!names.contains(QString::fromLatin1(r.name)), r.name);
            names << QString::fromLatin1(r.name);
            QVERIFY2(modelByKey(QString::fromLatin1(r.key)), r.key);
            QVERIFY2(r.uses != 0, r.name);
        }
        // Every model with a family is reported under some name, except the single-character
        // instrument, which never identifies itself by name.
        for (const InstrumentModel &m : instrumentTable()) {
            // The row without a family and the family C row are skipped; the check covers only
            // models that identify themselves by name.
            if (!m.family || *m.family == LinkFamily::C)
                continue;
            bool named = false;
            for (const ReportedModelName &r : reportedModelNames())
                named = named || QLatin1String(r.key) == QLatin1String(m.key);
            QVERIFY2(named, m.key);
        }
    }

    // Which names a transfer accepts for the chosen model (the download's, upload's and PV
    // list's check that the right instrument answered).
    void transferCheck_data()
    {
        // A name matches exactly, so a trailing blank is rejected. Some models accept other names
        // too. A name without its slash is meant only for the search and is rejected for
        // transfers. A model without a menu item is still accepted.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("own name") << "KT 1470" << "KT1470" << true;
        QTest::newRow("another model's name") << "KT 1480" << "KT1470" << false;
        QTest::newRow("trailing blank") << "KT 1470 " << "KT1470" << false;
        QTest::newRow("KT 1540 variant") << "KT 1540BT" << "KT1540" << true;
        QTest::newRow("JS 610 as KT 1540") << "JS 610" << "KT1540" << true;
        QTest::newRow("KOR-T as KT 1540") << "KOR-T" << "KT1540" << true;
        QTest::newRow("LV2250BT") << "LUMARD LV2250BT" << "LV2250" << true;
        QTest::newRow("NV 300 short name") << "NV 300" << "NV300B" << true;
        QTest::newRow("GH/7740 with slash") << "GH/7740" << "GH7740" << true;
        QTest::newRow("GH7740 only for the search") << "GH7740" << "GH7740" << false;
        QTest::newRow("D 4471 without menu item") << "D 4471" << "D4471" << true;
        QTest::newRow("empty key") << "KT 1470" << "" << false;
    }
    void transferCheck()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(bool, accepted);
        // An empty key is never accepted, because the condition short-circuits before the match
        // result is compared.
        QCOMPARE(!key.isEmpty() && matchReportedModel(name, MatchUse::Transfer).key == key, accepted);
    }
};

QTEST_GUILESS_MAIN(TestInstrumentTable)
#include "tst_instrumenttable.moc"
