// Raw result lines into result records: the code tables themselves, one table of cases per
// function family, the unit prefix, the dash and placeholder rules and the new-function flag.
#include "ResultsTestTexts.h"
#include "core/results/FieldMap.h"

#include <QTest>

using namespace dv;

// The declaration lets SubRecord be used as a QTest column type and fetched with QFETCH.
Q_DECLARE_METATYPE(dv::SubRecord)

namespace {
// Returns the bytes a field token takes in a record layout. "V" slots take 8 bytes each and "T"
// slots 4, and a range covers every slot in it. For example, "V3-5" is (5-3+1)*8 = 24 and "T2" is
// 4. Every other token counts as 4.
int slotBytes(const QByteArray &token)
{
    if (token.startsWith('V') || token.startsWith('T')) {
        const int dash = token.indexOf('-');
        const int from = token.mid(1, dash < 0 ? -1 : dash - 1).toInt();
        const int to = dash < 0 ? from : token.mid(dash + 1).toInt();
        return (to - from + 1) * (token.startsWith('V') ? 8 : 4);
    }
    return 4; // gap, limit kind, phase code, code bytes, list
}
} // namespace

// Decodes raw lines into a ResultDocument and checks the sub-record that each function code fills.
class TestResultDecoder : public QObject
{
    Q_OBJECT
private slots:
    // The field lists follow the record sizes of the instruments' layout, and every row of the
    // field maps, sub-function and status tables is well formed.
    void tablesAreConsistent()
    {
        // Each layout must sit at the index of its own id. Its bytes, 4 plus each field token,
        // must equal its declared size. All layouts together, plus the 4 bytes of the function
        // code text, must total 3984.
        int total = 4; // function code text
        for (int i = 0; i < kSubRecordCount; ++i) {
            const SubRecordLayout &l = subRecordLayout(SubRecord(i));
            QCOMPARE(int(l.id), i);
            int bytes = 4;
            int expectNext = 1;
            for (const QByteArray &tok : QByteArray(l.fields).split(',')) {
                bytes += slotBytes(tok);
                if (tok.startsWith('V') || tok.startsWith('T')) {
                    // V and T slots share one numbering that must run on without gaps from 1. For
                    // example, "V1-3,T4" passes, but "V1-3,V5" fails because 5 is not the expected
                    // 4.
                    QVERIFY2(tok.mid(1).split('-').first().toInt() == expectNext, l.name);
                    expectNext = tok.mid(1).split('-').last().toInt() + 1;
                }
            }
            QVERIFY2(bytes == l.bytes, qPrintable(QStringLiteral("%1: %2 bytes").arg(QLatin1String(l.name)).arg(bytes)));
            total += bytes;
        }
        QCOMPARE(total, 3984);

        // For every field map and each code it covers, the checks are as follows. The code must
        // resolve to a sub-record. Sub-function and status actions need a non-empty table for that
        // code. Value targets must exist in that sub-record. Text targets must be slots flagged as
        // text, where isText is indexed from 0 and targets from 1.
        for (const FieldMap &m : allFieldMaps()) {
            QVERIFY2(m.error.isEmpty(), qPrintable(m.error));
            for (const FieldRule &rule : m.rules)
                for (const FieldAlt &alt : rule.alts) {
                    for (int code : m.codes) {
                        SubRecord sub{};
                        QVERIFY(subRecordForCode(code, &sub));
                        if (alt.act.table == FieldAction::SubFunction)
                            QVERIFY2(!subFunctionTableFor(code).isEmpty(), qPrintable(QString::number(code)));
                        if (alt.act.table == FieldAction::Status)
                            QVERIFY2(!statusTableFor(code).isEmpty(), qPrintable(QString::number(code)));
                        TResultsData data;
                        if (alt.act.kind == FieldAction::Value) {
                            // A run action writes one slot per field of the rule, so both ends are
                            // checked. For example, fields 5 to 7 with target 9 check slots 9 and
                            // 11.
                            const int last = alt.act.target + (alt.act.run ? rule.to - rule.from : 0);
                            QVERIFY2(data[sub].valuePtr(alt.act.target) && data[sub].valuePtr(last),
                                     qPrintable(QStringLiteral("code %1 field %2").arg(code).arg(rule.from)));
                        }
                        if (alt.act.kind == FieldAction::Text)
                            QVERIFY2(data[sub].has(alt.act.target) && data[sub].isText[alt.act.target - 1],
                                     qPrintable(QStringLiteral("code %1 field %2").arg(code).arg(rule.from)));
                    }
                }
        }
    }

    // A trailing prefix letter moves from the number to the front of the unit, and a leading
    // comparison sign or minus stays with the number. Text starting with #S is kept whole, even
    // when it ends in a letter.
    void splitUnitPrefix_data()
    {
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        QTest::newRow("kilo") << "12.3k" << "12.3" << "k#S258";
        QTest::newRow("no prefix") << "0.45" << "0.45" << "#S258";
        QTest::newRow("comparison") << ">199.9M" << ">199.9" << "M#S258";
        QTest::newRow("negative comma") << "-1,5m" << "-1,5" << "m#S258";
        QTest::newRow("placeholder stays whole") << "#S272#S272#S272" << "#S272#S272#S272" << "#S258";
        QTest::newRow("symbol stays whole") << "#S2721k" << "#S2721k" << "#S258";
        QTest::newRow("empty") << "" << "" << "#S258";
    }
    void splitUnitPrefix()
    {
        QFETCH(QString, received);
        QFETCH(QString, value);
        QFETCH(QString, unit);
        // The value starts with unit #S258, so each expected unit shows the prefix put before that
        // existing unit.
        TResultValue v{QString(), QStringLiteral("#S258")};
        SplitUnitPrefix(v, received);
        QCOMPARE(v.value, value);
        QCOMPARE(v.unit, unit);
    }

    // One row per line: the sub-record, state bytes, chosen values ("Vn=value unit" or "Tn=text")
    // and whether the new-function flag is set.
    void decode_data()
    {
        // The state column is the four state bytes joined by spaces. A value with nothing after
        // "=" asserts that the slot is empty. The flag column is the expected newFunction after
        // decoding.
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("protVer");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<dv::SubRecord>("sub");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("flag");

        // RCD, text protocol: automatic test, the same field read by protocol version.
        QTest::newRow("54 auto P2") << "F;54;3;0;30m;A;x1;20m;21m;15m;16m;;;;;;;;;;;;" << 2 << ""
            << SubRecord::RCD << "0 1 2 0" << QStringList{"V24=30 mA", "V9=20 ms", "V10=21 ms", "V13=15 ms", "V14=16 ms", "T25=A"} << false;
        // The same line at protocol 1 puts 15m into V11 instead of V13 and leaves V13 empty. The
        // protocol version, and not the line, decides the slot.
        QTest::newRow("54 auto P1") << "F;54;3;0;30m;A;x1;20m;21m;15m;16m;" << 1 << ""
            << SubRecord::RCD << "0 1 2 0" << QStringList{"V11=15 ms", "V12=16 ms", "V13="} << false;
        QTest::newRow("54 L1 time like 1") << "F;54;13;2;30m;AC;x1;223m;" << 1 << ""
            << SubRecord::RCD << "1 1 7 0" << QStringList{"T26=x1", "V27=223m V"} << false;
        // The extra trailing field 99 sets the flag. In the next row the "!ABCD" field does not
        // set it, and only V3 is checked.
        QTest::newRow("54 time extra field") << "F;54;1;0;30m;AC;x1;;25m;12;13;99;" << 1 << ""
            << SubRecord::RCD << "0 1 0 0" << QStringList{"T26=x1", "V3=25 ms", "V4=13 V"} << true;
        // Sub-function 7 is not in the table, so the flag is set, yet the fields read before it,
        // such as V24, are kept.
        QTest::newRow("54 unknown sub") << "F;54;7;0;30m;" << 1 << "" << SubRecord::RCD << "0 1 0 0"
            << QStringList{"V24=30 mA"} << true;
        QTest::newRow("check text cut") << "F;54;1;0;30m;AC;x1;;25m;;!ABCD" << 1 << ""
            << SubRecord::RCD << "0 1 0 0" << QStringList{"V3=25 ms"} << false;
        // RCD, binary family: contact voltage by system type.
        QTest::newRow("106 Uc IT-like") << "F;106;3;3;3;30m;AC;50;12.3;;;;" << 0 << ""
            << SubRecord::RCD << "3 3 3 0" << QStringList{"V27=50 V", "V5=12.3 V"} << false;
        // The line has more values than the automatic test has slots. The last ones fill up to
        // V16, and the flag is set.
        QTest::newRow("106 auto past end") << "F;106;2;0;1;30m;AC;50;10;11;12;13;14;15;16;17;18;19;20;21;" << 0 << ""
            << SubRecord::RCD << "0 1 2 0" << QStringList{"V7=10 s", "V15=19 s", "V16=20 s"} << true;
        // Insulation, text protocol: dash rule on the limit.
        QTest::newRow("55 dash") << "F;55;0;0;500;-1.0;210M;" << 0 << "" << SubRecord::ISO << "0 0 0 0"
            << QStringList{"V19=500 V", "V20=- #S258", "V1=210 M#S258"} << false;
        // Status 3 sets state byte 11. An unknown status, 7 in the next row, leaves the state at
        // zero and sets the flag.
        QTest::newRow("55 status 3") << "F;55;2;3;;" << 0 << "" << SubRecord::ISO << "2 0 11 0" << QStringList{} << false;
        QTest::newRow("55 unknown status") << "F;55;0;7;" << 0 << "" << SubRecord::ISO << "0 0 0 0" << QStringList{} << true;
        // Line impedance: the limit value by firmware variant.
        QTest::newRow("52 Aus") << "F;52;0;0;C16;16;0.4;80;0.5;460;" << 0 << "Aus" << SubRecord::ZLINE << "0 1 0 0"
            << QStringList{"V9=80 #S258", "V8=", "T5=C16", "V1=0.5 #S258", "V2=460 A"} << false;
        QTest::newRow("52 other") << "F;52;0;0;C16;16;0.4;80;" << 0 << "" << SubRecord::ZLINE << "0 1 0 0"
            << QStringList{"V8=80 A", "V9="} << false;
        // Low resistance, mode 0: field 5 is ignored.
        QTest::newRow("80 mode 0") << "F;80;0;1;9;0.123;0.2;1.5;2;" << 0 << "" << SubRecord::RES_MICRO << "0 5 0 0"
            << QStringList{"V1=0.123 #S258", "V4=0.2 V", "V5=1.5 A", "V7=2 #S258"} << false;
        QTest::newRow("80 status high") << "F;80;3;4;0.1;;;;;" << 0 << "" << SubRecord::RES_MICRO << "3 9 0 0"
            << QStringList{"V1=0.1 #S258"} << false;
        QTest::newRow("80 mode 1 too long") << "F;80;1;0;1;2;3;4;5;6;" << 0 << "" << SubRecord::RES_MICRO << "1 0 0 0"
            << QStringList{"V6=5 A"} << true;
        // Binary family with system type field.
        QTest::newRow("109 current") << "F;109;;1;0.5m;12.5m;1;" << 0 << "" << SubRecord::CURRENT << "1 1 0 0"
            << QStringList{"V2=0.5m A", "V1=12.5 mA"} << false;
        QTest::newRow("105 IT loop") << "F;105;0;0;3;*F;;;-;0.3;120;0.4;90;" << 0 << "" << SubRecord::ZLOOP << "0 3 0 0"
            << QStringList{"V3=0.3 #S258", "V5=120 #S258", "V4=0.4 A", "V6=90 A", "V12=- A"} << false;
        QTest::newRow("102 sys 255") << "F;102;0;0;500;1M;210M;500;;;;;6;" << 0 << "" << SubRecord::ISO << "0 0 0 0"
            << QStringList{"V20=1 M#S258", "V1=210 M#S258", "V11=500 V"} << true;
        // Checklists keep their texts as they are.
        QTest::newRow("22 checklist") << "F;22;0;0;1120;2;" << 0 << "" << SubRecord::FULSCHED << "0 0 0 0"
            << QStringList{"T1=1120", "T2=2"} << false;
        // Device code 2 gives the text "C". In the next row device 9 leaves T6 empty and sets the
        // flag.
        QTest::newRow("17 device") << "F;17;1;0;2;0.3;0.1;0.2;5;" << 0 << "" << SubRecord::ERTCONT << "2 0 0 0"
            << QStringList{"T6=C", "V7=0.3 mm2"} << false;
        QTest::newRow("17 bad device") << "F;17;1;0;9;" << 0 << "" << SubRecord::ERTCONT << "2 0 0 0"
            << QStringList{"T6="} << true;
        // An unknown code fills nothing, so the VOLT slot still holds its zero state, and the flag
        // is set.
        QTest::newRow("unknown function") << "F;99;1;0;" << 0 << "" << SubRecord::VOLT << "0 0 0 0" << QStringList{} << true;
        // "-3" is stored as a dash with the unit V, following the same dash rule as the insulation
        // limit.
        QTest::newRow("51 IT voltages") << "F;51;0;0;2;0;400;-3;231;50;" << 0 << "" << SubRecord::VOLT << "0 2 0 0"
            << QStringList{"V4=400 V", "V5=- V", "V6=231 V", "V7=50 Hz"} << false;
        // The unit comes from the text keys, so KeyTexts shows it as "[Unit_V]".
        QTest::newRow("67 unit texts") << "F;67;1;0;230;" << 0 << "" << SubRecord::UIf << "0 0 0 0"
            << QStringList{"V1=230 [Unit_V]"} << false;
    }
    // Each decode starts from a fresh document with no variant unless the row gives one. A null
    // node is passed, so only the document is filled.
    void decode()
    {
        QFETCH(QString, line);
        QFETCH(int, protVer);
        QFETCH(QString, variant);
        QFETCH(dv::SubRecord, sub);
        QFETCH(QString, state);
        QFETCH(QStringList, values);
        QFETCH(bool, flag);
        KeyTexts texts;
        ResultDocument doc(texts);
        doc.firmwareVariant = variant;
        DecodeResultLine(doc, line, protVer, nullptr);
        const TFunct &r = doc.current[sub];
        QCOMPARE(QStringLiteral("%1 %2 %3 %4").arg(r.state[0]).arg(r.state[1]).arg(r.state[2]).arg(r.state[3]), state);
        for (const QString &v : values) {
            const int n = v.mid(1, v.indexOf(u'=') - 1).toInt();
            const QString want = v.mid(v.indexOf(u'=') + 1);
            const QString got = v.startsWith(u'T') ? r.T(n)
                              : r.V(n).value.isEmpty() ? QString() : r.V(n).value + u' ' + r.V(n).unit;
            QCOMPARE(got, want);
        }
        QCOMPARE(doc.newFunction, flag);
    }

    // Lines that do not start with "F;", including an empty one, change nothing. The values and
    // function code from the earlier line are still in place.
    void lineNotStartingWithF()
    {
        KeyTexts texts;
        ResultDocument doc(texts);
        DecodeResultLine(doc, QStringLiteral("F;81;0;0;230;50;"), 0, nullptr);
        DecodeResultLine(doc, QStringLiteral("X#PR#L1junk"), 0, nullptr);
        DecodeResultLine(doc, QString(), 0, nullptr);
        QCOMPARE(doc.current[SubRecord::VOLT_MICRO].V(1).value, QStringLiteral("230"));
        QCOMPARE(doc.current.functionCode, QStringLiteral("81"));
    }

    // Power: harmonics list sized by its count field; more values than entries are dropped, and
    // a huge count is held to what an instrument can keep.
    void harmonicsList()
    {
        // The count 3 leads to three entries. The state, the count text in T12 and the shown
        // currents "120mA" and "80mA" come from the same line. A count of a billion is cut to 64
        // entries. Sub-function 6 with "x" as its count stores "0" in T13 and leaves the scope
        // list empty.
        KeyTexts texts;
        ResultDocument doc(texts);
        DecodeResultLine(doc, QStringLiteral("F;65;3;0;3.1;40;3;230;11;2;1.5;120m;80m;"), 0, nullptr);
        const TFunct &p = doc.current[SubRecord::POWER];
        QCOMPARE(p.state[0], std::uint8_t(2));
        QCOMPARE(p.T(12), QStringLiteral("3"));
        QCOMPARE(p.harmonics.size(), 3);
        QCOMPARE(p.harmonics[1].voltage.value, QStringLiteral("11"));
        QCOMPARE(p.harmonics[1].current.shown(), QStringLiteral("120mA"));
        QCOMPARE(p.harmonics[2].current.shown(), QStringLiteral("80mA"));
        QVERIFY(!doc.newFunction);

        DecodeResultLine(doc, QStringLiteral("F;65;3;0;3.1;40;1000000000;230;11;"), 0, nullptr);
        QCOMPARE(doc.current[SubRecord::POWER].harmonics.size(), 64);
        DecodeResultLine(doc, QStringLiteral("F;65;6;0;230;5;x;1;"), 0, nullptr);
        QCOMPARE(doc.current[SubRecord::POWER].T(13), QStringLiteral("0"));
        QVERIFY(doc.current[SubRecord::POWER].scope.isEmpty());
    }

    // A line that ends before its values still gives as many entries as it announces; the
    // missing values are empty.
    void shortPowerLists_data()
    {
        // Missing values become empty entries, so the lists still have the announced size. A scope
        // count of 99999999 is cut to 1024 entries.
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("harmonics");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("firstVoltage");
        QTest::newRow("harmonics, only the count") << "F;65;3;0;3.1;40;5;" << true << 5 << "";
        QTest::newRow("harmonics, one value") << "F;65;3;0;3.1;40;11;230;" << true << 11 << "230";
        QTest::newRow("scope, two values") << "F;65;6;0;230;5;205;1;2;" << false << 205 << "1";
        QTest::newRow("scope, absurd count") << "F;65;6;0;230;5;99999999;1;" << false << 1024 << "1";
    }
    void shortPowerLists()
    {
        QFETCH(QString, line);
        QFETCH(bool, harmonics);
        QFETCH(int, entries);
        QFETCH(QString, firstVoltage);
        KeyTexts texts;
        ResultDocument doc(texts);
        DecodeResultLine(doc, line, 0, nullptr);
        const TFunct &p = doc.current[SubRecord::POWER];
        const QList<THarmonic_Piont> &list = harmonics ? p.harmonics : p.scope;
        QCOMPARE(list.size(), entries);
        QCOMPARE(list.first().voltage.value, firstVoltage);
        QCOMPARE(list.last().voltage.value, QString());
        QCOMPARE(list.last().current.value, QString());
    }

    // PV I-U curve: the count field moves with the protocol version, the six blocks fill the points.
    void solarCurve()
    {
        // Thirty-six fields of "1" fill the line up to the count. The 12 values after the count
        // are six blocks of two, one value per point in each block. The second U_meas is therefore
        // 20, and the last block gives P_stc 1.5k and "<2k". The peak of 2000 shows that "<2k" is
        // read without its sign and with k scaled. The axes come out as 25 for 20 V and 2000 for
        // 2000.
        KeyTexts texts;
        ResultDocument doc(texts);
        ResultNode node;
        QStringList f = {QStringLiteral("F"), QStringLiteral("66"), QStringLiteral("5"), QStringLiteral("0")};
        while (f.size() < 36)
            f << QStringLiteral("1");
        f << QStringLiteral("2") // count N at field 37
          << "10" << "20" << "1" << "2" << "9" << "19" << "0.9" << "1.9" << "10" << "40" << "1.5k" << "<2k";
        DecodeResultLine(doc, f.join(u';') + u';', 2, &node);
        QCOMPARE(node.solar.PointCount, 2);
        QCOMPARE(node.solar.Points.size(), 2);
        QCOMPARE(node.solar.Points[1].U_meas.value, QStringLiteral("20"));
        QCOMPARE(node.solar.Points[0].P_stc.shown(), QStringLiteral("1.5k"));
        QCOMPARE(node.solar.UMeasPeak, 20.0);
        QCOMPARE(node.solar.UMeasAxis, 25.0);
        QCOMPARE(node.solar.PStcPeak, 2000.0);
        QCOMPARE(node.solar.PStcAxis, 2000.0);
        QVERIFY(!doc.newFunction);
    }
};

// The GUI-less main runs these tests, and the included moc file belongs to the Q_OBJECT class
// defined in this file.
QTEST_GUILESS_MAIN(TestResultDecoder)
#include "tst_resultdecoder.moc"
