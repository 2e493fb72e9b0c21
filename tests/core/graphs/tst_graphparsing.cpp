// The graph string readers: scaled values, minutes:seconds, both graph string formats with damaged
// and short data, and the graph data the document reader builds for each item.
#include "TestSupport.h"
#include "core/document/DocumentReader.h"
#include "core/graphs/GraphParsing.h"
#include "core/graphs/ItemGraphs.h"
#include "core/structure/StructItemData.h"
#include "core/structure/StructureTree.h"

#include <QTest>

using namespace dv;

namespace {

// Separates the segments of a framed graph string; segments hold semicolon-separated fields.
const QChar kJoin(0x14);

// A line-protocol graph string with the given points ("R;U;mm:ss" each) and count field.
QString lineString(const QStringList &points, const QString &count)
{
    // The header's count field comes after the time fields; a trailing semicolon is added only
    // when there are points, so an empty list ends right after the count.
    return QStringLiteral("202;13.12.2026 10:22:33;10G;100k;10G;2;1000;50;1100;1;10:00;00:00;09:30;1;") + count
           + u';' + points.join(u';') + (points.isEmpty() ? QString() : QStringLiteral(";"));
}

// Keeps the display lines empty; only the graph data matter here.
class NullDecoder : public ResultLineDecoder
{
public:
    // Returns no display lines, so reading a document builds only the graph data.
    QStringList displayLines(const QString &, int, bool *) override { return {}; }
};

} // namespace

class TestGraphParsing : public QObject
{
    Q_OBJECT
private slots:
    // Suffix letters scale by 1e3, 1e6, 1e9 or 1e12, a comma works as the decimal point and a
    // blank may come before the letter. In "1kM" only the k counts, giving 1000. Text that does
    // not start with a number, including ">10G", reads as 0.
    void scaledValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "100" << 100.0;
        QTest::newRow("kilo") << "1.5k" << 1500.0;
        QTest::newRow("mega, comma") << "2,5M" << 2.5e6;
        QTest::newRow("giga") << "3G" << 3e9;
        QTest::newRow("tera") << "1.2T" << 1.2e12;
        QTest::newRow("space before letter") << "4.7 G" << 4.7e9;
        QTest::newRow("k before M") << "1kM" << 1000.0;
        QTest::newRow("not a number") << "abc" << 0.0;
        QTest::newRow("letter only") << "k" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("over sign") << ">10G" << 0.0;
    }
    void scaledValue()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(ParseScaledValue(text), value);
    }

    void minSec_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("seconds");
        QTest::newRow("quarter minute") << "00:15" << 15.0;
        QTest::newRow("minutes and seconds") << "05:30" << 330.0;
        QTest::newRow("ten minutes") << "10:00" << 600.0;
        QTest::newRow("long test") << "125:00" << 7500.0;
        QTest::newRow("garbage") << "ab:cd" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        // The expected 60 rather than 90 shows that without a colon the text is not read as 01:30.
        QTest::newRow("no colon, by position") << "0130" << 60.0;
    }
    void minSec()
    {
        QFETCH(QString, text);
        QFETCH(double, seconds);
        QCOMPARE(ParseMinSec(text), seconds);
    }

    void hms_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00:00";
        QTest::newRow("minute and a quarter") << qint64(75) << "00:01:15";
        QTest::newRow("hour") << qint64(3600) << "01:00:00";
        // 90061 = 25 × 3600 + 61, and the hours keep counting past 24.
        QTest::newRow("not wrapped at 24 h") << qint64(90061) << "25:01:01";
        QTest::newRow("hundred hours") << qint64(360000) << "100:00:00";
    }
    void hms()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(FormatHMS(seconds), text);
    }

    // Header trace: 10G reads as 1e10 and 100k as 1e5. Scale 2 gives LOG and 1 gives LIN. The
    // times 10:00, 00:00 and 09:30 become 600, 0 and 570 seconds. A point is written R;U;mm:ss,
    // but TGraphPoint holds U, R, T, so "1.5G;1000;00:15" is {1000, 1.5e9, 15}.
    void lineFormatHeader()
    {
        const TGraphData g = ParseGraphString(lineString({QStringLiteral("1.5G;1000;00:15")}, QStringLiteral("1")), true);
        QCOMPARE(g.FunctionCode, 202);
        QCOMPARE(g.MeasStart, QDateTime(QDate(2026, 12, 13), QTime(10, 22, 33)));
        QCOMPARE(g.RMax, 1e10);
        QCOMPARE(g.RMin, 1e5);
        QCOMPARE(g.RLimit, 1e10);
        QCOMPARE(g.RScale, QStringLiteral("LOG"));
        QCOMPARE(g.UMax, 1000.0);
        QCOMPARE(g.UMin, 50.0);
        QCOMPARE(g.ULimit, 1100.0);
        QCOMPARE(g.UScale, QStringLiteral("LIN"));
        QCOMPARE(g.TMax, 600.0);
        QCOMPARE(g.TMin, 0.0);
        QCOMPARE(g.TLimit, 570.0);
        QCOMPARE(g.Points.size(), 1);
        QCOMPARE(g.Points[0], (TGraphPoint{1000, 1.5e9, 15}));
    }

    // Points: count, over-range mark, short and damaged data.
    void linePoints_data()
    {
        QTest::addColumn<QString>("graph");
        QTest::addColumn<QList<double>>("resistances");
        QTest::addColumn<QList<double>>("times");
        const QStringList three = {"1.5G;1000;00:15", "2G;1001;00:30", ">10G;1000;00:45"};
        QTest::newRow("three points, one over range")
            << lineString(three, "3") << QList<double>{1.5e9, 2e9, 1e10} << QList<double>{15, 30, 45};
        QTest::newRow("count below the points present")
            << lineString(three, "2") << QList<double>{1.5e9, 2e9} << QList<double>{15, 30};
        QTest::newRow("count above the points present")
            << lineString(three, "40") << QList<double>{1.5e9, 2e9, 1e10} << QList<double>{15, 30, 45};
        QTest::newRow("count zero") << lineString(three, "0") << QList<double>{} << QList<double>{};
        QTest::newRow("count not a number") << lineString(three, "x") << QList<double>{} << QList<double>{};
        QTest::newRow("cut inside a point")
            << lineString({"1.5G;1000;00:15", "2G;1001"}, "2") << QList<double>{1.5e9} << QList<double>{15};
        QTest::newRow("garbage value reads 0")
            << lineString({"1.5G;1000;00:15", "??;1001;00:30"}, "2") << QList<double>{1.5e9, 0} << QList<double>{15, 30};
        QTest::newRow("header only") << QStringLiteral("202;13.12.2026") << QList<double>{} << QList<double>{};
        QTest::newRow("empty") << QString() << QList<double>{} << QList<double>{};
    }
    void linePoints()
    {
        QFETCH(QString, graph);
        QFETCH(QList<double>, resistances);
        QFETCH(QList<double>, times);
        const TGraphData g = ParseGraphString(graph, true);
        QList<double> r, t;
        for (const TGraphPoint &p : g.Points) {
            r << p.R;
            t << p.T;
        }
        QCOMPARE(r, resistances);
        QCOMPARE(t, times);
    }

    // The date field 261213103000 reads as 13 Dec 2026 10:30:00. The segment after the header is
    // skipped. Point times are plain seconds rather than mm:ss, a comma works as the decimal
    // point, and the unreadable voltage "x" reads 0.
    void framedFormat()
    {
        const QString graph = QStringLiteral("6;261213103000;1e11;1e5;5e10;2;1000;0;1100;1;300;0;300;1") + kJoin
                              + QStringLiteral("skipped;1;2;3") + kJoin + QStringLiteral("2.5e9;200;0") + kJoin
                              + QStringLiteral("9.9e37;400;60") + kJoin + QStringLiteral("2,4e9;x;120") + kJoin
                              + QStringLiteral("3e9;1000;300");
        const TGraphData g = ParseGraphString(graph, false);
        QCOMPARE(g.FunctionCode, 6);
        QCOMPARE(g.MeasStart, QDateTime(QDate(2026, 12, 13), QTime(10, 30, 0)));
        QCOMPARE(g.RMax, 1e11);
        QCOMPARE(g.RMin, 1e5);
        QCOMPARE(g.RLimit, 5e10);
        QCOMPARE(g.RScale, QStringLiteral("LOG"));
        QCOMPARE(g.TMax, 300.0);
        // The last segment has no 0x14 after it and is no point; a field that does not read is 0.
        QCOMPARE(g.Points.size(), 3);
        QCOMPARE(g.Points[0], (TGraphPoint{200, 2.5e9, 0}));
        QCOMPARE(g.Points[1].R, 9.9e37);
        QCOMPARE(g.Points[2], (TGraphPoint{0, 2.4e9, 120}));
    }

    void framedHeaderDamage()
    {
        // Bad numbers leave the defaults; a bad code or date is ignored.
        const TGraphData g = ParseGraphString(QStringLiteral("x;99;abc;1e5") + kJoin + kJoin + QStringLiteral("1;2;3") + kJoin, false);
        QCOMPARE(g.FunctionCode, 0);
        QVERIFY(!g.MeasStart.isValid());
        QCOMPARE(g.RMax, 0.0);
        QCOMPARE(g.RMin, 1e5);
        // The empty segment is the skipped one, so "1;2;3", closed by 0x14, is the only point.
        QCOMPARE(g.Points.size(), 1);
    }

    // Sub-function 2 with function 202, 204 or 206 selects the line format; 202 with another
    // sub-function, and the framed codes, do not.
    void formatByFirstRawLine_data()
    {
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<bool>("lineFormat");
        QTest::newRow("insulation") << "F;202;2;0;1G;" << true;
        QTest::newRow("diagnostic") << "F;204;2;0;" << true;
        QTest::newRow("step voltage") << "F;206;2;0;" << true;
        QTest::newRow("other sub-function") << "F;202;1;0;" << false;
        QTest::newRow("framed") << "F;2;3;0;" << false;
    }
    void formatByFirstRawLine()
    {
        QFETCH(QString, firstLine);
        QFETCH(bool, lineFormat);
        TStructItemData item;
        item.FP_Strings = {firstLine};
        QCOMPARE(usesLineGraphFormat(item), lineFormat);
    }

    // The reader builds the graph data of every item with raw lines; items keep it when copied.
    void documentItems()
    {
        Document doc;
        ReadOptions options;
        // The graphing decoder wraps the null decoder, so the document's graph data are built
        // while its display lines stay empty.
        options.decoderFor = [](const Document &) {
            return std::make_unique<GraphingDecoder>(std::make_unique<NullDecoder>());
        };
        const ReadResult r = readDocumentFile(dvtest::testData(QStringLiteral("graphs/graphs.TSR")), doc, options);
        QVERIFY2(r.ok(), qPrintable(r.lineText));
        QHash<QString, const TStructItemData *> byName;
        doc.structure.tree.walk([&](StructureNode &n) { byName.insert(n.item.Name, &n.item); });

        const TStructItemData *ins = byName.value(QStringLiteral("Insulation"));
        QVERIFY(ins);
        QVERIFY(timeGraphOf(*ins));
        QCOMPARE(timeGraphOf(*ins)->FunctionCode, 202);
        QCOMPARE(timeGraphOf(*ins)->Points.size(), 41);
        QVERIFY(!pvCurveOf(*ins));
        QVERIFY(canDrawGraph(*ins));
        QVERIFY(canShowTable(*ins));

        const TStructItemData *step = byName.value(QStringLiteral("Step voltage"));
        QVERIFY(step && timeGraphOf(*step));
        QCOMPARE(timeGraphOf(*step)->FunctionCode, 6);
        QCOMPARE(timeGraphOf(*step)->Points.size(), 61);
        QVERIFY(canDrawGraph(*step));
        QVERIFY(!canShowTable(*step)); // no table for the framed step-voltage code

        const TStructItemData *pv = byName.value(QStringLiteral("PV curve"));
        QVERIFY(pv && pvCurveOf(*pv));
        QCOMPARE(pvCurveOf(*pv)->Points.size(), 9);
        QCOMPARE(pvCurveOf(*pv)->UMeasAxis, 50.0);
        QVERIFY(!timeGraphOf(*pv));
        QVERIFY(canDrawGraph(*pv));
        QVERIFY(!canShowTable(*pv));

        const TStructItemData *none = byName.value(QStringLiteral("No curve"));
        QVERIFY(none && !canDrawGraph(*none) && !canShowTable(*none));

        // A copy compares equal and still carries the decoded PV curve.
        const TStructItemData copy = *pv;
        QVERIFY(copy == *pv);
        QVERIFY(pvCurveOf(copy));
    }

    // Decoding again after the raw lines are cleared removes the time graph, so each decode works
    // from the current raw lines and keeps nothing from an earlier run.
    void clearedWithoutRawLines()
    {
        TStructItemData item;
        item.FP_Strings = {QStringLiteral("F;202;2;0;")};
        item.GraphString = lineString({QStringLiteral("1G;500;00:15")}, QStringLiteral("1"));
        decodeItemGraphs(item);
        QVERIFY(timeGraphOf(item));
        item.FP_Strings.clear();
        decodeItemGraphs(item);
        QVERIFY(!timeGraphOf(item));
    }
};

QTEST_GUILESS_MAIN(TestGraphParsing)
#include "tst_graphparsing.moc"
