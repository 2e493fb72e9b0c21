// Reported model names, model keys, variants and the families auto-find tries.
#include "core/instrument/ReportedModelNames.h"

#include <QSet>
#include <QTest>

using dv::LinkFamily;
using dv::MatchUse;

// Covers matching reported model names to menu keys, variants and labels, the list of model keys,
// and the link families auto-find tries per key.
class TestModelTable : public QObject
{
    Q_OBJECT
private slots:
    void reportedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("autoFind");
        QTest::addColumn<QString>("menuKey");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("label");
        // Columns: the name as reported, whether it is matched for AutoFind (else AutoIdentify),
        // then the expected menu key, variant as int and label. A failed match has an empty key,
        // empty label and variant 0.
        QTest::newRow("plain") << "KT 1440" << false << "KT1440" << 2 << "KT 1440";
        QTest::newRow("NV 310 label") << "NV 310" << true << "NV310" << 3 << "DORVANE NV 310";
        QTest::newRow("NV 300 names") << "DORVANE NV 300 B" << true << "NV300B" << 1 << "DORVANE NV 300 / 300 B";
        QTest::newRow("NV 300 short") << "NV 300" << false << "NV300B" << 1 << "DORVANE NV 300 / 300 B";
        QTest::newRow("LV2250BT") << "LUMARD LV2250BT" << false << "LV2250" << 3 << "LV 2250";
        // The same name can match under one use only: JS 620 only in auto-find, GH/7740 only in
        // identification, while GH7740 without the slash is found by auto-find.
        QTest::newRow("JS 620 in auto-find") << "JS 620" << true << "KT1540" << 3 << "Rastnik JS 610 / 620 / 630";
        QTest::newRow("JS 620 not in identification") << "JS 620" << false << "" << 0 << "";
        QTest::newRow("KOR-T") << "KOR-T" << true << "KT1540" << 3 << "SORANT - KOR";
        QTest::newRow("GH/7740 identification") << "GH/7740" << false << "GH7740" << 1 << "GH/7740";
        QTest::newRow("GH/7740 not in auto-find") << "GH/7740" << true << "" << 0 << "";
        QTest::newRow("GH7740 in auto-find") << "GH7740" << true << "GH7740" << 1 << "GH/7740";
        // In identification D 4471 does match, with variant 3, but has no menu key or label; in
        // auto-find it gives no match at all.
        QTest::newRow("D 4471 has no menu item") << "D 4471" << false << "" << 3 << "";
        QTest::newRow("D 4471 not in auto-find") << "D 4471" << true << "" << 0 << "";
        QTest::newRow("unknown") << "XY 1" << false << "" << 0 << "";
        // Names must match exactly; a single trailing blank is enough to lose the match.
        QTest::newRow("exact match only") << "KT 1440 " << false << "" << 0 << "";
    }
    void reportedNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, autoFind);
        QFETCH(QString, menuKey);
        QFETCH(int, variant);
        QFETCH(QString, label);
        const dv::ModelMatch m = dv::matchReportedModel(name, autoFind ? MatchUse::AutoFind : MatchUse::AutoIdentify);
        QCOMPARE(m.menuKey, menuKey);
        QCOMPARE(int(m.variant), variant);
        QCOMPARE(m.label, label);
    }

    void menuModels()
    {
        const QStringList keys = dv::allModelKeys();
        // Fifty keys, and building a set from them still gives fifty, so no key is listed twice.
        QCOMPARE(keys.size(), 50);
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 50);
        QCOMPARE(dv::modelCaption(QStringLiteral("NV300B")), QStringLiteral("NV 300B"));
        QCOMPARE(dv::modelVariant(QStringLiteral("NV310")), dv::ProtocolVariant::NewLines);
        // "AutoFind" is a key here but has no protocol variant of its own and reports Unknown.
        QCOMPARE(dv::modelVariant(QStringLiteral("AutoFind")), dv::ProtocolVariant::Unknown);
        // Every model is reachable by auto-find through exactly one family.
        for (const QString &key : keys)
            QVERIFY2(dv::familiesFor(key).size() == 1, qPrintable(key));
    }

    void familiesByCheckedKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("families");
        // The expected text lists each returned family as its character, in the order familiesFor
        // returns them; AutoFind yields three, starting with A, and an unknown key yields none.
        QTest::newRow("AutoFind: all, A first") << "AutoFind" << "AEC";
        QTest::newRow("WF3300: only C") << "WF3300" << "C";
        QTest::newRow("NV300B: only B") << "NV300B" << "E";
        QTest::newRow("NV310: only A") << "NV310" << "A";
        QTest::newRow("unknown: none") << "XY" << "";
    }
    void familiesByCheckedKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, families);
        QString got;
        for (LinkFamily f : dv::familiesFor(key))
            got += QChar::fromLatin1(char(f));
        QCOMPARE(got, families);
    }
};

QTEST_GUILESS_MAIN(TestModelTable)
#include "tst_modeltable.moc"
