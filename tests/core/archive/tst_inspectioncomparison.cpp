// The named quantities of results as numbers, and the comparison of two inspections with its
// deterioration rules and exports.
#include "ArchiveFixtures.h"

#include "core/archive/InspectionComparison.h"
#include "core/document/Document.h"
#include "core/document/DocumentReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace dv;
using namespace dvtest;

namespace {

DocumentFacts factsOf(const FixtureDocument &fixture, const QString &path)
{
    Document doc;
    ReadDocument(documentBytes(fixture), doc);
    KeyTexts texts;
    DocumentFacts f = documentFacts(doc, texts);
    f.path = path;
    return f;
}

FixtureDocument oneCircuit(const QStringList &lines, const QString &date = QStringLiteral("D;13;12;2024;10;06;12"))
{
    FixtureDocument d;
    d.results << FixtureResult{QStringLiteral("F1 Lighting"), date, lines};
    return d;
}

} // namespace

class TestInspectionComparison : public QObject
{
    Q_OBJECT
private slots:
    void quantities_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("limit"); // -1: none
        QTest::addColumn<QString>("shown");
        QTest::newRow("insulation in MΩ") << isoLine("254") << "ISO_Rln" << 254e6 << "Ω" << 1e6 << "254 MΩ";
        QTest::newRow("loop impedance") << loopLine("0.56", 410) << "Z-LOOP_Z" << 0.56 << "Ω" << -1.0 << "0.56 Ω";
        QTest::newRow("short-circuit current") << loopLine("0.56", 410) << "Z-LOOP_Isc" << 410.0 << "A" << 80.0 << "410 A";
        QTest::newRow("continuity") << continuityLine("0.24") << "CONT_R" << 0.24 << "Ω" << 2.0 << "0.24 Ω";
        QTest::newRow("RCD trip time in ms") << rcdLine(24) << "RCD_t_X1" << 0.024 << "s" << 0.3 << "24 ms";
    }
    void quantities()
    {
        QFETCH(QString, line);
        QFETCH(QString, name);
        QFETCH(double, value);
        QFETCH(QString, unit);
        QFETCH(double, limit);
        QFETCH(QString, shown);
        const DocumentFacts f = factsOf(oneCircuit({line}), {});
        QCOMPARE(f.results.size(), 1);
        const ResultFact &r = f.results.first();
        QCOMPARE(r.itemPath, QStringLiteral("House Lindenweg 5/Main board/F1 Lighting"));
        QCOMPARE(r.object, QStringLiteral("House Lindenweg 5"));
        QCOMPARE(r.measuredAt, QDateTime(QDate(2024, 12, 13), QTime(10, 6, 12)));
        const auto q = std::find_if(r.quantities.begin(), r.quantities.end(), [&](const QuantityFact &x) { return x.name == name; });
        QVERIFY2(q != r.quantities.end(), qPrintable(name));
        QVERIFY(qFuzzyCompare(q->value, value));
        QCOMPARE(q->unit, unit);
        QCOMPARE(q->shown, shown);
        if (limit < 0)
            QVERIFY(!q->hasLimit());
        else
            QVERIFY(qFuzzyCompare(q->limit, limit));
    }

    void statusAndDateRange()
    {
        FixtureDocument d;
        d.results << FixtureResult{"F1", "D;01;02;2025;08;00;00", {isoLine("300")}}
                  << FixtureResult{"F2", "X#PD03.02.2025  09:30:00", {isoLine("0.5", true)}};
        const DocumentFacts f = factsOf(d, {});
        QCOMPARE(f.serial, QStringLiteral("23100417"));
        QCOMPARE(f.model, QStringLiteral("NV 310"));
        QCOMPARE(f.objects, QStringList{"House Lindenweg 5"});
        QCOMPARE(f.firstDate, QDateTime(QDate(2025, 2, 1), QTime(8, 0)));
        QCOMPARE(f.lastDate, QDateTime(QDate(2025, 2, 3), QTime(9, 30)));
        QCOMPARE(f.results[0].status, 0);
        QCOMPARE(f.results[1].status, 1);
    }

    void rules_data()
    {
        QTest::addColumn<QString>("oldLine");
        QTest::addColumn<QString>("newLine");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QStringList>("broken");
        QTest::newRow("insulation halved") << isoLine("300") << isoLine("150") << "ISO_Rln" << QStringList{"iso-halved"};
        QTest::newRow("insulation down less than half") << isoLine("300") << isoLine("151") << "ISO_Rln" << QStringList{};
        QTest::newRow("insulation below limit") << isoLine("1.5") << isoLine("0.9") << "ISO_Rln" << QStringList{"iso-limit"};
        QTest::newRow("insulation up") << isoLine("100") << isoLine("300") << "ISO_Rln" << QStringList{};
        QTest::newRow("loop impedance +20 %") << loopLine("0.50", 460) << loopLine("0.60", 383) << "Z-LOOP_Z" << QStringList{"loop-up-20"};
        QTest::newRow("loop impedance +18 %") << loopLine("0.50", 460) << loopLine("0.59", 390) << "Z-LOOP_Z" << QStringList{};
        QTest::newRow("Isc below limit") << loopLine("2.50", 92) << loopLine("2.90", 79) << "Z-LOOP_Isc" << QStringList{"isc-limit"};
        QTest::newRow("Isc below limit both times") << loopLine("2.95", 78) << loopLine("2.96", 77) << "Z-LOOP_Isc" << QStringList{};
        QTest::newRow("RCD +50 %") << rcdLine(20) << rcdLine(30) << "RCD_t_X1" << QStringList{"rcd-t-up-50"};
        QTest::newRow("RCD +45 %") << rcdLine(20) << rcdLine(29) << "RCD_t_X1" << QStringList{};
        QTest::newRow("RCD above limit") << rcdLine(250) << rcdLine(310) << "RCD_t_X1" << QStringList{"rcd-t-limit"};
        QTest::newRow("continuity +50 %") << continuityLine("0.20") << continuityLine("0.30") << "CONT_R" << QStringList{"continuity-up-50"};
        QTest::newRow("continuity +40 %") << continuityLine("0.20") << continuityLine("0.28") << "CONT_R" << QStringList{};
    }
    void rules()
    {
        QFETCH(QString, oldLine);
        QFETCH(QString, newLine);
        QFETCH(QString, quantity);
        QFETCH(QStringList, broken);
        const InspectionComparison c = compareInspections(factsOf(oneCircuit({oldLine}), "old.TSR"),
                                                          factsOf(oneCircuit({newLine}, "D;13;12;2026;10;06;12"), "new.TSR"));
        QCOMPARE(c.items.size(), 1);
        const ItemComparison &item = c.items.first();
        QVERIFY(item.inOld && item.inNew);
        const auto q = std::find_if(item.quantities.begin(), item.quantities.end(), [&](const QuantityChange &x) { return x.name == quantity; });
        QVERIFY(q != item.quantities.end());
        QStringList ids;
        for (const DeteriorationRule *r : q->broken)
            ids << QString::fromLatin1(r->id);
        QCOMPARE(ids, broken);
        QCOMPARE(c.deterioratedCount(), broken.isEmpty() && !item.statusBroken ? 0 : 1);
    }

    void statusAndPresence()
    {
        FixtureDocument older, newer;
        older.results << FixtureResult{"F1", "D;13;12;2024;10;00;00", {isoLine("300")}}
                      << FixtureResult{"F2", "D;13;12;2024;10;02;00", {isoLine("300")}};
        newer.results << FixtureResult{"f 1", "D;13;12;2026;10;00;00", {isoLine("290", true)}}
                      << FixtureResult{"F3", "D;13;12;2026;10;02;00", {isoLine("300")}};
        const InspectionComparison c = compareInspections(factsOf(older, "a"), factsOf(newer, "b"));
        QCOMPARE(c.items.size(), 3);
        // "F1" and "f 1" are the same item: case and blanks do not count.
        QVERIFY(c.items[0].inOld && c.items[0].inNew);
        QVERIFY(c.items[0].statusBroken);
        QCOMPARE(QString::fromLatin1(c.items[0].statusBroken->id), QStringLiteral("pass-to-fail"));
        QVERIFY(!c.items[1].inOld && c.items[1].inNew);
        QVERIFY(c.items[1].quantities.first().broken.isEmpty());
        QVERIFY(c.items[2].inOld && !c.items[2].inNew);
        QCOMPARE(c.deterioratedCount(), 1);
    }

    void exports()
    {
        const InspectionComparison c = compareInspections(factsOf(oneCircuit({isoLine("300"), loopLine("0.50", 460)}), "old, 1.TSR"),
                                                          factsOf(oneCircuit({isoLine("120"), loopLine("0.55", 418)}), "new.TSR"));
        const QString text = QString::fromUtf8(comparisonText(c));
        QVERIFY2(text.contains(QStringLiteral("ISO_Rln: 300 MΩ -> 120 MΩ (-60 %)   ! insulation resistance halved or worse")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Z-LOOP_Z: 0.50 Ω -> 0.55 Ω (+10 %)\n")));
        const QStringList csv = QString::fromUtf8(comparisonCsv(c)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(csv.size(), 1 + 3); // ISO_Rln, Z-LOOP_Z, Z-LOOP_Isc
        QCOMPARE(csv[1], QStringLiteral("House Lindenweg 5/Main board/F1 Lighting,both,PASS,PASS,ISO_Rln,Ω,300000000,120000000,"
                                        "300 MΩ,120 MΩ,-60 %,1000000,iso-halved"));
        const QJsonObject json = QJsonDocument::fromJson(comparisonJson(c)).object();
        QCOMPARE(json["old"].toObject()["path"].toString(), QStringLiteral("old, 1.TSR"));
        QCOMPARE(json["deterioratedItems"].toInt(), 1);
        const QJsonObject iso = json["items"].toArray()[0].toObject()["quantities"].toArray()[0].toObject();
        QCOMPARE(iso["new"].toObject()["value"].toDouble(), 120e6);
        QCOMPARE(iso["deteriorations"].toArray()[0].toString(), QStringLiteral("iso-halved"));
    }
};

QTEST_GUILESS_MAIN(TestInspectionComparison)
#include "tst_inspectioncomparison.moc"
