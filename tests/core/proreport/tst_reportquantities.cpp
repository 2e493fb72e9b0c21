// Named quantities for the German report: CombineWorst's number rules and ExtractQuantity over
// raw result lines, as tables of (results, quantity, rule) → (text, status).
#include "ResultsTestTexts.h"
#include "core/proreport/ReportQuantities.h"
#include "core/structure/ItemType.h"
#include "core/structure/StructureTree.h"

#include <QTest>

using namespace dv;

class TestReportQuantities : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives two texts, a rule name, the expected combined text and the winner ("Str1",
    // "Str2", or empty when neither text holds a number). A comma decimal comes back as a point
    // ("2,5k" → "2.5k", "1,20" → "1.20"), while trailing zeros and prefix letters stay as written.
    void combineWorst_data()
    {
        QTest::addColumn<QString>("text1");
        QTest::addColumn<QString>("text2");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("winner");
        // Under Min, "<0.20" and "0.20" have the same value and the below-marked text wins. The
        // row for ">0.3" under Max is the mirror case.
        QTest::newRow("below wins a tie under Min") << "<0.20" << "0.20" << "Min" << "<0.20" << "Str1";
        // Prefix letters scale the value before the comparison: 2,5k is 2500 against 900, 1.05M is
        // 1050000 against 980000, and 12m is 0.012 against 0.5.
        QTest::newRow("kilo beats a plain number") << "2,5k" << "900" << "Max" << "2.5k" << "Str1";
        QTest::newRow("mega beats kilo under Max") << "1.05M" << "980k" << "Max" << "1.05M" << "Str1";
        QTest::newRow("kilo beats mega under Min") << "1.05M" << "980k" << "Min" << "980k" << "Str2";
        QTest::newRow("milli is small") << "12m" << "0.5" << "Max" << "0.5" << "Str2";
        QTest::newRow("above wins a tie under Max") << "0.3" << ">0.3" << "Max" << ">0.3" << "Str2";
        // A tie with no deciding mark goes to the second text, both for two ">0.3" and for "5"
        // against "5.0".
        QTest::newRow("both above: the second") << ">0.3" << ">0.3" << "Max" << ">0.3" << "Str2";
        QTest::newRow("plain tie keeps the second") << "5" << "5.0" << "Max" << "5.0" << "Str2";
        // A text without a number loses whatever the rule is. A dash, an empty text and the
        // placeholder all count as having none, so two such texts give an empty text and no
        // winner.
        QTest::newRow("only the first has a number") << "1,5" << "" << "Min" << "1.5" << "Str1";
        QTest::newRow("only the second has a number") << "-" << "<0,1" << "Min" << "<0.1" << "Str2";
        QTest::newRow("dash and placeholder are no numbers") << "-" << "#S272#S272#S272" << "Min" << "" << "";
        QTest::newRow("second smaller under Min") << "0.35" << "0.29" << "Min" << "0.29" << "Str2";
        QTest::newRow("first larger under Max keeps its text") << "1,20" << "0.9" << "Max" << "1.20" << "Str1";
    }
    // The rule column goes through worstRuleFromText, so the tables spell rules as the texts
    // "Min", "Max" and "Non".
    void combineWorst()
    {
        QFETCH(QString, text1);
        QFETCH(QString, text2);
        QFETCH(QString, rule);
        const CombinedValue c = CombineWorst(text1, text2, worstRuleFromText(rule));
        QTEST(c.text, "text");
        QTEST(c.winner, "winner");
    }

    // Each row gives raw result lines, a quantity name and a rule. The expected status is 3 for
    // names that are not found and also for many quantities that do yield a value; only the
    // insulation and continuity rows expect another status.
    void extract_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("status");
        // The two lines differ in the fourth field and in the last value (210M against 150M). The
        // expected "150" drops the M, and the gigaohm and kiloohm rows move one prefix step down:
        // 1.2G becomes "1.2k" and 980k becomes "980m".
        const QString iso1 = "F;55;0;0;500;1M;210M;";
        const QString iso2 = "F;55;0;2;500;1M;150M;";
        // Min over 210M and 150M picks the second line, and the expected status 1 is taken from
        // that line rather than from the first.
        QTest::newRow("insulation: smallest, status of its result")
            << QStringList{iso1, iso2} << "ISO_Rln" << "Min" << "150" << 1;
        QTest::newRow("insulation in gigaohm carries k")
            << QStringList{"F;55;0;0;500;1M;1.2G;", iso1} << "ISO_Rln" << "Max" << "1.2k" << 0;
        QTest::newRow("insulation in kiloohm carries m")
            << QStringList{"F;55;0;0;500;1M;980k;", iso1} << "ISO_Rln" << "Min" << "980m" << 0;
        // The third field is 8 here instead of 0, and such a line is not taken for ISO_Rln: the
        // text is empty and the status is 3.
        QTest::newRow("other insulation tests give nothing")
            << QStringList{"F;55;8;0;500;1M;5M;"} << "ISO_Rln" << "Min" << "" << 3;
        QTest::newRow("not found: empty, status 3") << QStringList{iso1} << "Z-LINE_Z" << "Max" << "" << 3;
        QTest::newRow("unknown name") << QStringList{iso1} << "NO_SUCH" << "Max" << "" << 3;
        // The two lines differ only in their last two values (0.35/650 against 0.5/460). Max over
        // the first of these picks 0.5 and Min over the second picks 460, while the agreeing fuse
        // type C16 passes through under "Non".
        const QString line1 = "F;52;0;0;C16;16;0.4;80;0.35;650;";
        const QString line2 = "F;52;0;0;C16;16;0.4;80;0.5;460;";
        QTest::newRow("line impedance: largest") << QStringList{line1, line2} << "Z-LINE_Z" << "Max" << "0.5" << 3;
        QTest::newRow("short-circuit current: smallest")
            << QStringList{line1, line2} << "Z-LINE_Isc" << "Min" << "460" << 3;
        QTest::newRow("fuse type agrees") << QStringList{line1, line2} << "Line_ArtChr8" << "Non" << "C16" << 3;
        // Under "Non", differing texts (C16 against B16) give the conflict marker instead of
        // either text.
        QTest::newRow("fuse types differ: conflict")
            << QStringList{line1, "F;52;0;0;B16;16;0.4;80;0.5;460;"} << "Line_ArtChr8" << "Non" << "[Conflict_10]" << 3;
        // "400ms" is reported as "400m": the milli prefix is kept instead of being converted away.
        QTest::newRow("trip time in ms carries m")
            << QStringList{"F;52;0;0;C16;16;400ms;80;0.35;650;"} << "Line_AusZ10" << "Non" << "400m" << 3;
        // A fuse type field of "*F" empties this fuse quantity even though every other field of
        // the line is filled.
        QTest::newRow("no fuse type: no fuse data")
            << QStringList{"F;52;0;0;*F;16;0.4;80;0.35;650;"} << "Line_In9" << "Non" << "" << 3;
        // The summary joins the first four values after the leading fields with " / ".
        QTest::newRow("fuse summary")
            << QStringList{line1} << "Line_TyCuTi_IscLim" << "Non" << "C16 / 16 / 0.4 / 80" << 3;
        QTest::newRow("loop impedance") << QStringList{"F;53;1;0;C16;16;0.4;80;0.45;510;0.4;0.2;"}
                                        << "Z-LOOP_Z" << "Max" << "0.45" << 3;
        QTest::newRow("loop fuse type") << QStringList{"F;53;1;0;C16;16;0.4;80;0.45;510;0.4;0.2;"}
                                        << "Loop_ArtChr8" << "Non" << "C16" << 3;
        // The seventh field selects the multiple, so an x1 line answers RCD_t_X1 but not RCD_t_X5.
        // The time "25m" is reported as "25", and a third field of 10 instead of 1 yields nothing.
        QTest::newRow("trip time x1") << QStringList{"F;54;1;0;30m;AC;x1;;25m;12;"} << "RCD_t_X1" << "Max" << "25" << 3;
        QTest::newRow("x1 is not x5") << QStringList{"F;54;1;0;30m;AC;x1;;25m;12;"} << "RCD_t_X5" << "Max" << "" << 3;
        QTest::newRow("trip time x5") << QStringList{"F;54;1;0;30m;AC;x5;;40m;12;"} << "RCD_t_X5" << "Max" << "40" << 3;
        QTest::newRow("phase sub-function gives nothing")
            << QStringList{"F;54;10;0;30m;AC;x1;;25m;12;"} << "RCD_t_X1" << "Max" << "" << 3;
        QTest::newRow("rated residual current") << QStringList{"F;54;1;0;30m;AC;x1;;25m;12;"} << "RCD_Idn" << "Non" << "30" << 3;
        QTest::newRow("contact voltage") << QStringList{"F;54;4;0;30m;AC;50;12;1500;"} << "RCD_Uc" << "Max" << "12" << 3;
        // Max over 0.3 and 0.2 picks the first line, and status 0 comes from that line.
        QTest::newRow("continuity, status of its result")
            << QStringList{"F;56;1;0;2;0.3;0.31;0.29;", "F;56;1;2;2;0.2;0.21;0.19;"} << "CONT_R" << "Max" << "0.3" << 0;
        QTest::newRow("continuity R+") << QStringList{"F;56;1;0;2;0.3;0.31;0.29;"} << "CONT_Rpl" << "Max" << "0.31" << 3;
    }
    // The lines go in as a one-element list, and the document only supplies the texts from
    // KeyTexts.
    void extract()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, name);
        QFETCH(QString, rule);
        KeyTexts texts;
        ResultDocument doc(texts);
        const QuantityValue v = extractQuantityFromLines(doc, {lines}, 0, name, worstRuleFromText(rule));
        QTEST(v.text, "text");
        QTEST(v.status, "status");
    }

    // Only result nodes directly below the item count; each node may hold several lines.
    void extractFromTree()
    {
        StructureTree tree;
        TStructItemData rootData;
        StructureNode *root = tree.createRoot(rootData);
        TStructItemData fuse;
        fuse.Type = ItemType::Fuse;
        StructureNode *f = tree.addChild(root, fuse);
        TStructItemData node;
        node.Type = ItemType::Measurement;
        // This node holds two lines of different kinds. Each quantity takes only the line that
        // matches it, which is why Z-LINE_Z still finds 0.35 here.
        node.FP_Strings = QStringList{"F;55;0;0;500;1M;210M;", "F;52;0;0;C16;16;0.4;80;0.35;650;"};
        tree.addChild(f, node);
        node.FP_Strings = QStringList{"F;55;0;0;500;1M;90M;"};
        tree.addChild(f, node);
        TStructItemData conn;
        conn.Type = ItemType::Connection;
        StructureNode *c = tree.addChild(f, conn);
        // This node sits below the Connection, not directly below the fuse, so its 2M is left out;
        // if it counted, Min would give "2" instead of "90".
        node.FP_Strings = QStringList{"F;55;0;0;500;1M;2M;"};
        tree.addChild(c, node);
        KeyTexts texts;
        ResultDocument doc(texts);
        // Min over the two direct nodes, 210M and 90M, gives "90".
        QCOMPARE(ExtractQuantity(doc, *f, "ISO_Rln", WorstRule::Min).text, QString("90"));
        QCOMPARE(ExtractQuantity(doc, *f, "Z-LINE_Z", WorstRule::Max).text, QString("0.35"));
        // reportQuantityNames has to list RCD_Typ even though no row here extracts it.
        QVERIFY(reportQuantityNames().contains("RCD_Typ"));
    }
};

QTEST_GUILESS_MAIN(TestReportQuantities)
#include "tst_reportquantities.moc"
