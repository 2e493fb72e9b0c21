// What the graphs show: the resistance unit, the axis ranges, the plotted samples, the over-range
// level, the twelve table instants and their cells, and the PV curves with their axes.
#include "core/graphs/MeasurementTable.h"
#include "core/graphs/PvGraphPlan.h"
#include "core/graphs/TimeGraphPlan.h"
#include "core/results/ResultDecoder.h"

#include <QTest>

using namespace dv;

namespace {

// Builds a series with a fixed voltage axis of 50 to 1000 V and a fixed time axis of 0 to 600 s,
// so each test varies only the function code, the resistance range, RLimit (the over-range level)
// and the samples.
TGraphData series(int code, double rMin, double rMax, double rLimit, const QList<TGraphPoint> &points)
{
    TGraphData g;
    g.FunctionCode = code;
    g.RMin = rMin;
    g.RMax = rMax;
    g.RLimit = rLimit;
    g.UMin = 50;
    g.UMax = 1000;
    g.TMin = 0;
    g.TMax = 600;
    g.Points = points;
    return g;
}

// Returns each key as its own text, so the table test can compare header cells against keys such
// as "No_3" instead of translated words.
class KeyTexts : public ResultTexts
{
public:
    QString text(const QByteArray &key) const override { return QString::fromLatin1(key); }
};

// Wraps each of the six strings in a pair whose second member is left empty; pvAxes later sets
// that member to "k" on P_meas and P_stc to mark kilowatts.
TGraph_Piont pvPoint(const QString &u, const QString &i, const QString &us, const QString &is, const QString &p,
                     const QString &ps)
{
    return {{u, {}}, {i, {}}, {us, {}}, {is, {}}, {p, {}}, {ps, {}}};
}

} // namespace

class TestGraphPlans : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives sample resistances, the range top and the expected factor and prefix. Samples
    // of 1e37 count as invalid and are left out of the average. The later rows pin the cases where
    // the prefix would exceed the range top (2.5e8 Ω with top 5e5 gives k, not M), where no sample
    // is valid, and where the value is below 1 Ω.
    void resistanceScale_data()
    {
        QTest::addColumn<QList<double>>("samples");
        QTest::addColumn<double>("rMax");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("ohms") << QList<double>{500} << 1e4 << 1.0 << "";
        QTest::newRow("kilo") << QList<double>{2e3, 4e3} << 1e7 << 1e-3 << "k";
        QTest::newRow("mega") << QList<double>{2.5e8} << 1e10 << 1e-6 << "M";
        QTest::newRow("mega, range top below 1 M") << QList<double>{2.5e8} << 5e5 << 1e-3 << "k";
        QTest::newRow("giga") << QList<double>{2e9, 3e9} << 1e10 << 1e-9 << "G";
        QTest::newRow("invalid samples skipped") << QList<double>{2e9, 1e37} << 1e10 << 1e-9 << "G";
        QTest::newRow("all invalid: middle of the range") << QList<double>{1e37, 2e37} << 1e10 << 1e-9 << "G";
        QTest::newRow("one invalid: no average") << QList<double>{1e37} << 1e10 << 1.0 << "";
        QTest::newRow("ohms stay ohms below 1") << QList<double>{0.5} << 0.8 << 1.0 << "";
    }
    // Every point is at 1000 V and 15 s with code 202 and bottom 1e5 Ω; RLimit equals the range
    // top, so only the samples and rMax steer the choice.
    void resistanceScale()
    {
        QFETCH(QList<double>, samples);
        QFETCH(double, rMax);
        QFETCH(double, scale);
        QFETCH(QString, prefix);
        QList<TGraphPoint> pts;
        for (double r : samples)
            pts.append({1000, r, 15});
        const ResistanceScale s = ChooseResistanceScale(series(202, 1e5, rMax, rMax, pts));
        QCOMPARE(s.DisplayScale, scale);
        QCOMPARE(s.UnitPrefix, prefix);
    }

    void axes()
    {
        TGraphData g = series(202, 1e5, 2e10, 2e10, {{1000, 1.25e9, 0}, {1000, 3e9, 60}, {1000, 2e9, 120}});
        g.RScale = QStringLiteral("LOG");
        TimeGraphPlan p = planTimeGraph(g, false);
        QCOMPARE(p.scale.UnitPrefix, QStringLiteral("G"));
        QCOMPARE(p.left.max, 21.0); // 1.05 × the range's top, rounded
        // 0.95 × 1e5 Ω in GΩ, raised by tens while it stays at most 1 and below a tenth of the
        // smallest sample (1.25 GΩ).
        QVERIFY(qFuzzyCompare(p.left.min, 0.095));
        QVERIFY(p.left.log);
        QCOMPARE(p.right.min, 48.0); // 47.5 rounds to the even 48
        QCOMPARE(p.right.max, 1000.0);
        QCOMPARE(p.bottom, (AxisRange{0, 600, false}));
        QCOMPARE(p.titleKey, QByteArray("Funct_INSUL-RES"));
        QVERIFY(!p.voltageShown);
        // Code 202 is expected to give three status panels, while code 2 in plottedSamples gives
        // two.
        QCOMPARE(p.statusPanels, 3);

        // Auto range: just above the largest sample.
        p = planTimeGraph(g, true);
        QCOMPARE(p.left.max, 3.0); // round(3 × 1.06)

        // A linear axis rounds its minimum.
        g.RScale = QStringLiteral("LIN");
        g.RMin = 2e9;
        QCOMPARE(planTimeGraph(g, false).left.min, 2.0); // 1.9 → 2
    }

    // Codes come in pairs with and without 200 added, and each pair shares a title key; only the
    // step-voltage codes, 6 and 206, show the voltage curve.
    void titles_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("voltage");
        QTest::newRow("2") << 2 << QByteArray("Funct_INSUL-RES") << false;
        QTest::newRow("3") << 3 << QByteArray("Funct_INSUL-RES") << false;
        QTest::newRow("4") << 4 << QByteArray("Funct_DIAGN-TEST") << false;
        QTest::newRow("204") << 204 << QByteArray("Funct_DIAGN-TEST") << false;
        QTest::newRow("6") << 6 << QByteArray("Funct_STEP-VOLT") << true;
        QTest::newRow("206") << 206 << QByteArray("Funct_STEP-VOLT") << true;
    }
    void titles()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, key);
        QFETCH(bool, voltage);
        const TimeGraphPlan p = planTimeGraph(series(code, 1e5, 1e10, 1e10, {{500, 1e9, 15}}), false);
        QCOMPARE(p.titleKey, key);
        QCOMPARE(p.voltageShown, voltage);
        // With one sample, the voltage series holds one entry when shown and stays empty
        // otherwise.
        QCOMPARE(p.voltage.size(), voltage ? 1 : 0);
    }

    // Over-range samples are drawn red at the limit; the sample after one is red without label.
    void plottedSamples()
    {
        // RLimit 2e10 lies above the range top 1e10. The second sample equals RLimit and is drawn
        // at the top; the fourth, 1e37, is flagged over; the fifth, 5e4, lies under the bottom of
        // 1e5 and is drawn at 0.
        const TGraphData g = series(2, 1e5, 1e10, 2e10,
                                    {{500, 1e9, 15}, {500, 2e10, 30}, {500, 3e9, 45}, {500, 1e37, 60}, {500, 5e4, 75}});
        const TimeGraphPlan p = planTimeGraph(g, false);
        QCOMPARE(p.resistance.size(), 5);
        const double s = p.scale.DisplayScale;
        // Plotted values are resistances multiplied by the chosen display factor, so they are
        // already in the prefix's unit.
        QCOMPARE(p.resistance[0].v, 1e9 * s);
        QCOMPARE(p.resistance[0].label, QStringLiteral("00:00:15"));
        QVERIFY(!p.resistance[0].red);
        QVERIFY(p.resistance[1].over && p.resistance[1].red);
        QCOMPARE(p.resistance[1].v, 1e10 * s); // min(over-range value, range top)
        QCOMPARE(p.resistance[1].label, QStringLiteral("00:00:30"));
        QVERIFY(p.resistance[2].red && !p.resistance[2].over);
        // Only the over-range sample keeps its time label; the red sample that follows it has
        // none.
        QVERIFY(p.resistance[2].label.isEmpty());
        QVERIFY(p.resistance[3].over); // above 1e36
        QCOMPARE(p.resistance[4].v, 0.0); // below the range
        QCOMPARE(p.statusPanels, 2);
    }

    // The line-protocol codes are over range from the over-range value on.
    void lineProtocolOverRange()
    {
        // For code 202, RLimit 5e9 lies under the range top, so 4.9e9 stays normal, while 5e9 is
        // over and is drawn at 5e9, which is already below the top.
        const TimeGraphPlan p = planTimeGraph(series(202, 1e5, 1e10, 5e9, {{500, 4.9e9, 15}, {500, 5e9, 30}}), false);
        QVERIFY(!p.resistance[0].over);
        QVERIFY(p.resistance[1].over);
        QCOMPARE(p.resistance[1].v, 5e9 * p.scale.DisplayScale);
    }

    // Insulation code 2 draws over-range at RLimit whatever the time. For the step codes the rows
    // fit RLimit × min(floor(t / 120) + 1, 5) / 5, with 120 s a fifth of TMax. For example, t =
    // 479 gives floor 3, plus 1 is 4, so 4/5 × 1e10 = 8e9; t = 700 is held at 5/5.
    void overLimit_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("rMax");
        QTest::addColumn<double>("drawn");
        QTest::newRow("insulation") << 2 << 300.0 << 1e11 << 1e10;
        QTest::newRow("step, first fifth") << 6 << 0.0 << 1e11 << 2e9;
        QTest::newRow("step, second fifth") << 6 << 120.0 << 1e11 << 4e9;
        QTest::newRow("step, half time") << 206 << 300.0 << 1e11 << 6e9;
        QTest::newRow("step, half time, capped") << 6 << 300.0 << 5e9 << 5e9;
        QTest::newRow("step, fourth fifth") << 6 << 479.0 << 1e11 << 8e9;
        QTest::newRow("step, end") << 6 << 600.0 << 1e11 << 1e10;
        QTest::newRow("step, after the end") << 6 << 700.0 << 1e11 << 1e10;
    }
    void overLimit()
    {
        QFETCH(int, code);
        QFETCH(double, t);
        QFETCH(double, rMax);
        QFETCH(double, drawn);
        const TGraphData g = series(code, 1e5, rMax, 1e10, {{500, 1e37, t}});
        // The expected level is the over limit clipped to RMax (6e9 becomes 5e9 in the capped
        // row). The plan must draw that same level multiplied by the display factor.
        QCOMPARE(std::min(OverLimit(g, t), g.RMax), drawn);
        const TimeGraphPlan p = planTimeGraph(g, false);
        QCOMPARE(p.resistance[0].v, drawn * p.scale.DisplayScale);
    }

    // On a linear axis, a minimum above the maximum becomes 0 and an empty 0..0 span gets a
    // maximum of 1. On a log axis, a zero minimum becomes 0.1 when the smallest value is 0.25, or
    // 0.01 when there is no data. A positive log minimum is kept.
    void usableRanges_data()
    {
        QTest::addColumn<AxisRange>("in");
        QTest::addColumn<double>("smallest");
        QTest::addColumn<AxisRange>("out");
        QTest::newRow("fine") << AxisRange{1, 10, false} << 0.0 << AxisRange{1, 10, false};
        QTest::newRow("lin, min above max") << AxisRange{12, 10, false} << 0.0 << AxisRange{0, 10, false};
        QTest::newRow("lin, both zero") << AxisRange{0, 0, false} << 0.0 << AxisRange{0, 1, false};
        QTest::newRow("log, zero min") << AxisRange{0, 10, true} << 0.25 << AxisRange{0.1, 10, true};
        QTest::newRow("log, zero min, no data") << AxisRange{0, 10, true} << 0.0 << AxisRange{0.01, 10, true};
        QTest::newRow("log, fine") << AxisRange{0.095, 10, true} << 1.0 << AxisRange{0.095, 10, true};
    }
    void usableRanges()
    {
        QFETCH(AxisRange, in);
        QFETCH(double, smallest);
        QFETCH(AxisRange, out);
        // The second argument is the smallest plotted value, which only the log rows with a zero
        // minimum make use of.
        const AxisRange r = usableRange(in, smallest);
        QCOMPARE(r.log, out.log);
        QVERIFY2(qFuzzyCompare(r.min, out.min) && qFuzzyCompare(r.max, out.max),
                 qPrintable(QStringLiteral("%1..%2").arg(r.min).arg(r.max)));
    }

    void ticks()
    {
        // A 600 s span gets steps of 120 s (six labels) and a 60 s span steps of 10 s (seven
        // labels); a zero-length span gets none.
        QCOMPARE(timeTicks(0, 600), (QList<double>{0, 120, 240, 360, 480, 600}));
        QCOMPARE(timeTicks(0, 60), (QList<double>{0, 10, 20, 30, 40, 50, 60}));
        QCOMPARE(timeTicks(5, 5), QList<double>{});
        // Longer than the table's largest step allows: whole days, still at most eight labels.
        QCOMPARE(timeTicks(0, 30 * 86400), (QList<double>{0, 5 * 86400, 10 * 86400, 15 * 86400, 20 * 86400, 25 * 86400, 30 * 86400}));
        // Times so large that a step does not change them: no ticks, not the same one again.
        QVERIFY(timeTicks(1e20, 1e20 + 100).size() <= 1);
    }

    void tableInstants()
    {
        QList<double> got;
        // Rows are numbered from 1 up to kMeasurementTableRows, which the table test expects to be
        // 12; the instants are 15 s, 30 s, then each whole minute up to ten.
        for (int r = 1; r <= kMeasurementTableRows; ++r)
            got << tableInstant(r);
        QCOMPARE(got, (QList<double>{15, 30, 60, 120, 180, 240, 300, 360, 420, 480, 540, 600}));
    }

    // A sample qualifies only within 5 s of the instant: 20 is kept for 15, 21 is not. The nearer
    // sample wins, and an exact tie goes to the earlier one. The rows also treat a sample at time
    // 0 as no neighbour. With 58 and 66 around 60, 58 is 2 s away and is chosen.
    void sampleChoice_data()
    {
        QTest::addColumn<QList<double>>("times");
        QTest::addColumn<double>("instant");
        QTest::addColumn<int>("index");
        const QList<double> t = {0, 14, 31, 58, 66, 200};
        QTest::newRow("earlier sample nearer") << t << 15.0 << 1;
        QTest::newRow("later sample nearer") << t << 30.0 << 2;
        QTest::newRow("earlier within 5 s") << t << 60.0 << 3;
        QTest::newRow("both too far") << t << 120.0 << -1;
        QTest::newRow("after the last") << t << 600.0 << -1;
        QTest::newRow("exact") << QList<double>{0, 15, 30} << 30.0 << 2;
        QTest::newRow("equally near: the earlier") << QList<double>{0, 13, 17} << 15.0 << 1;
        QTest::newRow("start at 0 is no neighbour") << QList<double>{0, 20} << 15.0 << 1;
        QTest::newRow("start at 0, later too far") << QList<double>{0, 21} << 15.0 << -1;
        QTest::newRow("first sample after the instant") << QList<double>{18} << 15.0 << 0;
    }
    void sampleChoice()
    {
        QFETCH(QList<double>, times);
        QFETCH(double, instant);
        QFETCH(int, index);
        TGraphData g;
        for (double t : times)
            g.Points.append({500, 1e9, t});
        // An index of -1 means that table row has no sample; the table test shows such a row as
        // "----".
        QCOMPARE(tableSampleIndex(g, instant), index);
    }

    // The scale comes from the single 2e9 sample (giga), yet 4.56e8 is shown in MOhm, so each cell
    // picks its own prefix. Values keep up to three significant digits. Anything above the range
    // top reads "> 10 GOhm" and anything below the bottom reads "< 100 kOhm".
    void tableCells_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("t");
        QTest::addColumn<QString>("text");
        QTest::newRow("in range") << 2.5e9 << 15.0 << "    2.5  GOhm";
        QTest::newRow("three digits") << 1.234e9 << 15.0 << "    1.23  GOhm";
        QTest::newRow("below 1 G: M") << 4.56e8 << 15.0 << "    456  MOhm";
        QTest::newRow("over range") << 2e10 << 15.0 << "    > 10  GOhm";
        QTest::newRow("overflow") << 1e37 << 15.0 << "    > 10  GOhm";
        QTest::newRow("below range") << 5e4 << 15.0 << "    < 100  kOhm";
    }
    void tableCells()
    {
        QFETCH(double, r);
        QFETCH(double, t);
        QFETCH(QString, text);
        const TGraphData g = series(202, 1e5, 1e10, 1e10, {{500, 2e9, 15}});
        QCOMPARE(tableResistanceText(g, ChooseResistanceScale(g), {500, r, t}), text);
    }

    void voltageCells()
    {
        // Values under 1000 V are shown as whole volts and 1500 V as kV with three decimals. 999.6
        // is shown as "1000  V", not as kV, so the unit is picked from the unrounded value.
        QCOMPARE(tableVoltageText(500), QStringLiteral("    500  V"));
        QCOMPARE(tableVoltageText(1500), QStringLiteral("    1.500  kV"));
        QCOMPARE(tableVoltageText(999.6), QStringLiteral("    1000  V"));
    }

    void table()
    {
        // Samples at 15, 29 and 300 s fill rows 1, 2 and 7 (instants 15, 30 and 300). Instant 60
        // has no sample within 5 s, so row 3 shows dashes.
        const TGraphData g = series(202, 1e5, 1e10, 1e10, {{999, 2e9, 15}, {1500, 2.2e9, 29}, {1000, 2.4e9, 300}});
        const MeasurementTable t = FillMeasurementTable(g, KeyTexts());
        QCOMPARE(t.header, (QStringList{"    No_3", "    BootmAxis_15  [hh:mm:ss]", "    LeftAxis_15", "    RightAxis_15"}));
        QCOMPARE(t.rows.size(), 12);
        QCOMPARE(t.rows[0], (QStringList{"   1", "    00:00:15", "    2  GOhm", "    999  V"}));
        QCOMPARE(t.rows[1], (QStringList{"   2", "    00:00:29", "    2.2  GOhm", "    1.500  kV"}));
        QCOMPARE(t.rows[2], (QStringList{"   3", "    ----", "    ----", "    ----"}));
        QCOMPARE(t.rows[6][1], QStringLiteral("    00:05:00"));
        // The plain text starts the header without the cells' leading indent.
        const QString text = measurementTableText(t);
        QVERIFY(text.startsWith(QStringLiteral("No_3   BootmAxis_15  [hh:mm:ss]")));
        QCOMPARE(text.count(u'\n'), 13);
        QVERIFY(text.contains(QStringLiteral(" 1   00:00:15")));
    }

    // PickPvAxisRange stores each quantity's chosen axis top in g, such as PMeasAxis and PStcAxis.
    // The test picks all six before calling planPvGraph.
    void pvAxes()
    {
        TGraphData_Solar g;
        g.Points = {pvPoint("0", "9", "0", "9.5", "0", "0"), pvPoint("400", "8.75", "410", "4.8", "3.5", "1.9")};
        g.Points[1].P_meas.unit = QStringLiteral("k");
        g.Points[1].P_stc.unit = QStringLiteral("k");
        for (const char *q : {"U", "I", "P", "Ustc", "Istc", "Pstc"})
            PickPvAxisRange(g, QString::fromLatin1(q));
        const PvGraphPlan p = planPvGraph(g);
        // The measured power peaks at 3.5 with unit "k", i.e. 3500, and the axis chosen for it is
        // 5000; the stc power of 1.9 k gets 2000.
        QCOMPARE(g.PMeasAxis, 5000.0);
        QCOMPARE(g.PStcAxis, 2000.0);
        QCOMPARE(p.pMax, 5000.0); // both P-U axes end at the larger choice
        QCOMPARE(p.iMax, 10.0);
        QCOMPARE(p.uMax, 500.0);
        QVERIFY(!p.iuMeas.broken && !p.puStc.broken);
        // The "k" unit is applied to the plotted power: 3.5 k becomes 3500.
        QCOMPARE(p.puMeas.points, (QList<QPointF>{{0, 0}, {400, 3500}}));
        QVERIFY(p.iuStcShown && p.puStcShown);
    }

    void pvBroken()
    {
        TGraphData_Solar g;
        g.Points = {pvPoint("1200", "5", "0", "0", "600", "0"), pvPoint("", "4", "0", "0", "", "0")};
        for (const char *q : {"U", "I", "P", "Ustc", "Istc", "Pstc"})
            PickPvAxisRange(g, QString::fromLatin1(q));
        const PvGraphPlan p = planPvGraph(g);
        // Here the measured U of 1200 lies above the chosen axis of 25, and both measured curves
        // come out broken with no points. pvEmptyValueRepeats shows that an empty value on its own
        // is not what breaks a curve.
        QCOMPARE(g.UMeasAxis, 25.0); // above the largest range value: the first
        QVERIFY(p.iuMeas.broken);
        QVERIFY(p.puMeas.broken);
        QVERIFY(p.iuMeas.points.isEmpty());
        QCOMPARE(p.iuMeas.corruptPrefix, QStringLiteral("Imeas or Umeas  "));
        QCOMPARE(p.puMeas.corruptPrefix, QStringLiteral("Pmeas or Umeas  "));
        // All stc points at (0, 0): not broken, drawn, but nothing to mark under the cursor.
        QVERIFY(!p.iuStc.broken);
        QCOMPARE(p.iuStc.points.size(), 2);
        QVERIFY(!p.iuStcShown && !p.puStcShown);
    }

    void pvEmptyValueRepeats()
    {
        TGraphData_Solar g;
        // The second point's U is empty and should repeat the previous point's 10.
        g.Points = {pvPoint("10", "5", "0", "0", "0", "0"), pvPoint("", "4", "0", "0", "0", "0")};
        for (const char *q : {"U", "I", "P", "Ustc", "Istc", "Pstc"})
            PickPvAxisRange(g, QString::fromLatin1(q));
        QCOMPARE(planPvGraph(g).iuMeas.points, (QList<QPointF>{{10, 5}, {10, 4}}));
    }

    // The points are sorted by x. A cursor left of the first x or right of the last x finds
    // nothing. Otherwise the nearest x wins, and where two points share x = 30, the nearer y
    // decides between index 3 (y 7) and index 4 (y 2).
    void pvNearest_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("index");
        QTest::newRow("left of the first point") << 1.0 << 5.0 << -1;
        QTest::newRow("right of the last point") << 45.0 << 5.0 << -1;
        QTest::newRow("nearest in x") << 21.0 << 0.0 << 2;
        QTest::newRow("tie settled by y") << 30.0 << 1.0 << 4;
        QTest::newRow("tie settled by y, upper") << 30.0 << 7.0 << 3;
    }
    void pvNearest()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, index);
        const QList<QPointF> pts = {{5, 9}, {10, 8.9}, {20, 8.5}, {30, 7}, {30, 2}, {40, 0}};
        QCOMPARE(nearestCurvePoint(pts, x, y, 0, 50, 0, 10), index);
    }
};

// Runs the test object under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestGraphPlans)
#include "tst_graphplans.moc"
