// Display lines built from raw result lines: whole templates compared line by line with the lines
// written out by hand, the firmware-variant and label-set rules, and the small text helpers.
#include "ResultsTestTexts.h"

#include <QTest>

using namespace dv;

// Each private slot is a test that QTEST runs in declaration order. A slot named with "_data"
// supplies the rows for the slot of the same name without the suffix, and that slot reads each row
// with QFETCH.
class TestDisplayLines : public QObject
{
    Q_OBJECT

    static QStringList build(const QString &raw, int protVer = 0, const QString &variant = QString(),
                             const KeyTexts &texts = KeyTexts(), int columns = 70)
    {
        // The helper renders one raw line at a fixed width and keeps only the display lines,
        // dropping the counts and the flag. Its defaults are protocol 0, no firmware variant, the
        // test key texts and 70 columns, so most rows only give the raw line.
        const FixedTextWidth width(columns);
        return renderResultLines({raw}, protVer, variant, texts, width).displayLines;
    }

private slots:
    // Each row pairs a raw line, a protocol version and a firmware variant with the full list of
    // display lines expected. Rows that share a raw line show which input alone changes the
    // output. For example, the two "54 auto" rows differ only in variant, and AUS gets the #S358
    // and #S359 lines that QUENTAR does not.
    void templates_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("protVer");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QStringList>("expected");

        // Status 4 in the second row puts HIGH straight after #AR, with no #K023 code. The Ix and
        // mode lines only follow when the later fields are filled.
        QTest::newRow("80 inductive: no R+ R-") << "F;80;3;0;0.1;0.2;0.3;1.5;2;" << 0 << QString() << QStringList{
            "X#PR#L1[Funct_RESIST]#Cb#AR#K023", "X#PR#L2Rx: 0.1#S258", "X#PR#L2Ix: 1.5A",
            "X#PR#L3[text560]: 2A", "X#PR#L3[Mode_10]: [Induct_10]"};
        QTest::newRow("80 status HIGH") << "F;80;1;4;0.1;;;;;" << 0 << QString() << QStringList{
            "X#PR#L1[Funct_RESIST]#Cb#ARHIGH", "X#PR#L2Rx: 0.1#S258", "X#PR#L3[text560]: A",
            "X#PR#L3[Mode_10]: [Single_10]"};
        QTest::newRow("54 auto AUS, type 302") << "F;54;3;2;30m;A 302;x1;20m;21m;15m;16m;" << 2 << "AUS" << QStringList{
            "X#PR#L1[Funct_RCD-Auto]#CR#AR#K020", "X#PR#L2t#S310: 20ms", "X#PR#L2t#S311: 21ms",
            "X#PR#L2t#S358: 15ms", "X#PR#L2t#S359: 16ms", "X#PR#L3Idn: 30mA"};
        QTest::newRow("54 auto other variant") << "F;54;3;2;30m;A 302;x1;20m;21m;15m;16m;" << 2 << "QUENTAR" << QStringList{
            "X#PR#L1[Funct_RCD-Auto]#CR#AR#K020", "X#PR#L2t#S310: 20ms", "X#PR#L2t#S311: 21ms", "X#PR#L3Idn: 30mA"};
        QTest::newRow("54 current L2/PE") << "F;54;17;0;30m;AC;50;22m;5;40m;25;" << 1 << QString() << QStringList{
            "X#PR#L1[Funct_RCD-I] #S320 L2/PE#Cb#AR#K023", "X#PR#L2I: 22mA", "X#PR#L3Uci: 5V", "X#PR#L3t: 40ms",
            "X#PR#L3Idn: 30mA", "X#PR#L3[Quant_type]: AC"};
        // The dash in the limit field gives no line of its own. The system line is written after
        // the measured value.
        QTest::newRow("109 limit dash, system line last") << "F;109;;0;-;12.5m;1;" << 0 << QString() << QStringList{
            "X#PR#L1[Funct_CURRENT]#Cb#AR#K023", "X#PR#L2I: 12.5mA", "X#PR#L3[System_7] [Unit_SYS-TN/TT]"};
        // The raw line is exactly what ConvertInstallRecord gives for a line impedance record
        // without groups, so this row shows how that converted output renders.
        QTest::newRow("104 converted, no groups") << "F;104;0;3;*F;;;-;" << 0 << QString() << QStringList{
            "X#PR#L1[Funct_Z-LINE]", "X#PR#L2Z: #S258", "X#PR#L3[Quant_Isc]: A"};
        // The code 2 comes out as "2.1.3", the same text that PhaseSequenceCode turns into "2" in
        // the converter tests.
        QTest::newRow("101 phase sequence") << "F;101;;1;1;0;2;" << 0 << QString() << QStringList{
            "X#PR#L1[Funct_PHASEROT]#CR#AR#K020", "X#PR#L2Ph: 2.1.3", "X#PR#L3[System_7] [Unit_SYS-TN/TT]"};
        QTest::newRow("21 no device") << "F;21;0;0;1;0;0.5;1.5;2.5;3;0.8;" << 0 << QString() << QStringList{
            "X#PR#L1#K521: [text580]#Cb#AR#K023", "X#PR#L2R: 0.8#S258",
            "X#PR#L3[text561]: #S272#S272#S272", "X#PR#L3[System_7] [Unit_SYS-TN/TT]"};
        // Fields arrive in the order Rln, Rlpe, Rnpe (1, 2, 3) but are shown as Rlpe, Rnpe, Rln.
        // In mode 5 the limits 4, 5, 6 follow the same reordering (5, 6, 4). In that mode the
        // limit lines take the place of the system line.
        QTest::newRow("20 mode 4 no limits") << "F;20;4;0;1;2;3;1;" << 0 << QString() << QStringList{
            "X#PR#L1#K549: General#Cb#AR#K023", "X#PR#L2Rlpe: 2#S258", "X#PR#L2Rnpe: 3#S258", "X#PR#L2Rln: 1#S258",
            "X#PR#L3[System_7] [Unit_SYS-TN/TT]"};
        QTest::newRow("20 mode 5 limits") << "F;20;5;0;1;2;3;4;5;6;0;" << 0 << QString() << QStringList{
            "X#PR#L1#K549: Switch ON#Cb#AR#K023", "X#PR#L2Rlpe: 2#S258", "X#PR#L2Rnpe: 3#S258", "X#PR#L2Rln: 1#S258",
            "X#PR#L3Rlpe_lim: 5#S258", "X#PR#L3Rnpe_lim: 6#S258", "X#PR#L3Rln_lim: 4#S258"};
        // The time and date fields become a separate leading X#PD line with the date first. They
        // are not part of the result lines.
        QTest::newRow("201 voltage with date") << "F;201;0;1;230;50;10:20:30;01.02.2026;" << 0 << QString() << QStringList{
            "X#PD01.02.2026  10:20:30", "X#PR#L1[Funct_VOLTAGE] TRMS", "X#PR#L2U: 230", "X#PR#L2f: 50Hz"};
        QTest::newRow("58 two clamps") << "F;58;4;0;12m;-;" << 0 << QString() << QStringList{
            "X#PR#L1#K309  C1#Cb#AR#K023", "X#PR#L2I: 12mA"};
        // "1500m" and "120m" are shown as 1500mA and 120mA, while the X#PI list carries them
        // scaled as 1.5 and 0.12. The voltages pass into X#PU unchanged.
        QTest::newRow("65 harmonics in mA") << "F;65;3;0;3.1;40;2;230;11;1500m;120m;" << 0 << QString() << QStringList{
            "X#PR#L1[Funct_HARMONICS]", "X#PR#L2THD_U: 3.1", "X#PR#L2THD_I: 40A", "X#PR#L3 h    Uh    Ih",
            "X#PR#L3 0   230V  1500mA", "X#PR#L3 1   11V  120mA", "X#PG5,4.2,23,4.2;9,3.4,9,16.2;",
            "X#PU230;11;", "X#PI1.5;0.12;"};
        QTest::newRow("301 machine test") << "F;301;5;0;400;10;1000;" << 0 << QString() << QStringList{
            "X#PR#L1[HV_16]", "X#PR#L2I: 5", "X#PR#L2U: 400", "X#PR#L3Un: 1000", "X#PR#L3Imax: 10"};
    }
    // The lists are joined into one string before comparing, so a failure prints both complete
    // texts rather than only a size or element mismatch.
    void templates()
    {
        QFETCH(QString, raw);
        QFETCH(int, protVer);
        QFETCH(QString, variant);
        QFETCH(QStringList, expected);
        const QStringList got = build(raw, protVer, variant);
        QCOMPARE(got.join(u'\n'), expected.join(u'\n'));
    }

    // The two override texts carry different "xNx" prefixes, which never appear in the output. The
    // "x4x" entry gets #FB#L1 and #FB#L2 prefixes, and the "x0x" entry only X#PR. The width of 30
    // forces each text onto two lines, with continuations indented by three spaces.
    void checklistPartTwo()
    {
        KeyTexts texts;
        texts.overrides.insert("VisualFS_9", QStringLiteral("x4xProtection against electric shock"));
        texts.overrides.insert("VisualFS_10", QStringLiteral("x0xBasic protection by insulation of live parts"));
        const QStringList got = build(QStringLiteral("F;22;0;0;12;2;"), 0, QString(), texts, 30);
        const QStringList expected = {
            "X#PR#FB#L1 #S348 Protection against",
            "X#PR#FB#L2   electric shock",
            "X#PR #S349 Basic protection by",
            "X#PR   insulation of live parts"};
        QCOMPARE(got.join(u'\n'), expected.join(u'\n'));
    }

    // The part of the override before "~" is dropped. What follows goes on a second #FB#L1 line
    // under the title, behind its mark.
    void checklistPartOneHasTitle()
    {
        KeyTexts texts;
        texts.overrides.insert("Visual_DCR_1", QStringLiteral("04~Consumer unit"));
        const QStringList got = build(QStringLiteral("F;36;0;1;3;1;"), 0, QString(), texts);
        QCOMPARE(got, (QStringList{"X#PR#FB#L1[Funct_Visual_DCR]#CR#AR#K020", "X#PR#FB#L1 #S352 Consumer unit"}));
    }

    // At 30 columns the override title is too long, so it wraps. The #CR#AR#K020 tail stays on the
    // first line, and the continuation uses the L2 prefix ahead of the value line.
    void polarityTitleWraps()
    {
        KeyTexts texts;
        texts.overrides.insert("text565", QStringLiteral("Polarity of the line conductor at the socket"));
        texts.overrides.insert("text319", QStringLiteral("Polarity"));
        const QStringList got = build(QStringLiteral("F;19;0;1;0.2;1;"), 0, QString(), texts, 30);
        QCOMPARE(got.value(0), QStringLiteral("X#PR#L1#K319: Polarity of the line#CR#AR#K020"));
        QCOMPARE(got.value(1), QStringLiteral("X#PR#L2        conductor at the socket"));
        QCOMPARE(got.value(2), QStringLiteral("X#PR#L2R: 0.2#S258"));
    }

    // Each #S272 counts as one column and is written as an underscore, and a #S370 mark also
    // counts as one column. For example, "0.9#S370" at width 6 is four visible columns, so it gets
    // two spaces. Text wider than the width comes back unchanged, not cut.
    void padPlaceholder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three") << "#S272#S272#S272V" << 8 << "___V    ";
        QTest::newRow("four") << "#S272#S272#S272#S272A" << 6 << "____A ";
        QTest::newRow("one") << "#S272x" << 3 << "_x ";
        QTest::newRow("longer than width") << "230.5V" << 3 << "230.5V";
        QTest::newRow("mark adds four") << "0.9#S370" << 6 << "0.9#S370  ";
    }
    void padPlaceholder()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(PadPlaceholder(text, width), expected);
    }

    // With width 10 the first line breaks after "two". A 12-letter word with no space at width 5
    // is cut into chunks of 5, 5 and 2. A continuation turns L1 into L2 but keeps L2 as it is, and
    // is indented by three spaces.
    void wrapContinuationLines()
    {
        QStringList lines;
        WrapToWidth(QStringLiteral("X#PR#FB#L1"), QStringLiteral("one two three four"), lines, FixedTextWidth(10));
        QCOMPARE(lines, (QStringList{"X#PR#FB#L1one two", "X#PR#FB#L2   three four"}));
        lines.clear();
        WrapToWidth(QStringLiteral("X#PR#L2"), QStringLiteral("abcdefghijkl"), lines, FixedTextWidth(5));
        QCOMPARE(lines, (QStringList{"X#PR#L2abcde", "X#PR#L2   fghij", "X#PR#L2   kl"}));
    }

    // The mark depends on both the function code and the character. For code 22, 'A' gives a mark
    // with a trailing space and '0' gives nothing, while code 54 gives nothing even for '1'.
    void checklistMarks()
    {
        QCOMPARE(ChecklistMark(16, u'1'), QStringLiteral(" #S344"));
        QCOMPARE(ChecklistMark(22, u'A'), QStringLiteral(" #S365 "));
        QCOMPARE(ChecklistMark(22, u'0'), QString());
        QCOMPARE(ChecklistMark(54, u'1'), QString());
    }

    // Of the four lines, the D line and the unknown code 999 are not counted, which leaves a count
    // of 2. The newFunction flag is set here, matching the "unknown function" row of the decoder
    // tests.
    void renderCountsAndFlag()
    {
        KeyTexts texts;
        const RenderedResults r = renderResultLines(
            {QStringLiteral("F;81;0;0;230;50;"), QStringLiteral("D;01.01.2026;"), QStringLiteral("F;999;1;"),
             QStringLiteral("F;109;;0;-;12.5m;1;")},
            0, QString(), texts, FixedTextWidth());
        QCOMPARE(r.resultCount, 2);
        QVERIFY(r.newFunction);
        QCOMPARE(r.displayLines.first(), QStringLiteral("X#PR#L1[Funct_VOLT]#Cb#AR#K023"));
        // The single-line renderer reports an unknown code through the out parameter. That
        // parameter starts as true so the test proves it is cleared for code 81 and set again,
        // with no lines, for 999.
        ResultLineRenderer one(texts, FixedTextWidth(), QString());
        bool unknown = true;
        QCOMPARE(one.displayLines(QStringLiteral("F;81;0;0;230;50;"), 0, &unknown).size(), 3);
        QVERIFY(!unknown);
        QVERIFY(one.displayLines(QStringLiteral("F;999;1;"), 0, &unknown).isEmpty());
        QVERIFY(unknown);
        // textCodeKey adds "_B" for 23 but not for 304.
        QCOMPARE(textCodeKey(23), QByteArray("text23_B"));
        QCOMPARE(textCodeKey(304), QByteArray("text304"));
    }
};

// The Q_OBJECT class lives in this .cpp file, so the generated moc file must be included after it.
// The GUI-less main runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestDisplayLines)
#include "tst_displaylines.moc"
