// Binary result records into raw result lines: byte fixtures of both instrument families, the
// small value conversions, and damaged records (a clear failure, never a crash).
#include "TestSupport.h"
#include "core/results/RecordConverters.h"
#include "core/text/CodePage.h"

#include <QTest>

using namespace dv;

namespace {
// Keeps every converter message in arrival order, so a test can compare the whole sequence and not
// only whether one was sent.
struct Collect : ConverterMessages
{
    QStringList texts;
    void converterMessage(const QString &t) override { texts << t; }
};
// Loads a binary record from the "results/" folder of the test data.
QByteArray fixture(const char *name) { return dvtest::readAll(dvtest::testData(QStringLiteral("results/") + QLatin1String(name))); }
} // namespace

// Covers both families: ConvertHVRecord, which reports problems through a ConverterMessages sink,
// and ConvertInstallRecord, which takes a two-character type.
class TestRecordConverters : public QObject
{
    Q_OBJECT
private slots:
    // The fixture reports a quantity failure and a unit failure, yet still converts to a full line
    // with ok set. These messages are warnings about single values, not a failure of the record.
    void hvRecord()
    {
        Collect msgs;
        const ConvertedRecord r = ConvertHVRecord(fixture("hv_insulation.bin"), &msgs);
        QVERIFY(r.ok);
        QCOMPARE(r.line, QStringLiteral("F;202;0;1;12.5M;500;;;;;0.5k;;10:20:30;01.02.2026;"));
        QCOMPARE(r.titleKey, QByteArray("Funct_INSUL-RES"));
        QCOMPARE(msgs.texts, (QStringList{"Quantity Fail FC:202 QC:99", "Unit Fail"}));
    }

    void hvRecordDamaged()
    {
        Collect msgs;
        ConvertedRecord r = ConvertHVRecord(fixture("hv_truncated.bin"), &msgs);
        QVERIFY(r.ok); // the groups before the cut are kept
        QCOMPARE(r.line, QStringLiteral("F;202;0;1;12.5M;500;;;;;0.5k;;10:20:30;01.02.2026;"));
        QCOMPARE(msgs.texts.last(), QStringLiteral("Record Fail"));

        msgs.texts.clear();
        // This six-byte record is rejected with "Function Fail" as its only message and no line.
        r = ConvertHVRecord(QByteArray("\0\0\0\0\x09R", 6), &msgs);
        QVERIFY(!r.ok);
        QCOMPARE(msgs.texts, QStringList{"Function Fail"});
        // A record too short for its header fails. A null message sink is accepted.
        r = ConvertHVRecord(QByteArray("\0\0", 2), nullptr);
        QVERIFY(!r.ok);
        // A record without groups still gives the preset fields.
        r = ConvertHVRecord(QByteArray("\0\0\0\0\x01", 5), nullptr);
        // Identifier 1 gives function 201 with its preset state fields and the empty value fields.
        QCOMPARE(r.line, QStringLiteral("F;201;0;1;;;;;"));
    }

    // Rows build a six-byte zero header followed by one identifier byte, with optional group bytes
    // after it. The type argument selects the instrument family: "24" for the ring tester row and
    // "20" otherwise. A failing row expects an empty line and an empty title key, so partial
    // output is never returned for an install record.
    void installRecords_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("title");
        QTest::newRow("phase sequence") << fixture("install_phase.bin") << QByteArray("20") << true
                                        << "F;101;;1;1;0;2;;;;0.2;" << QByteArray("Funct_PHASEROT");
        QTest::newRow("rcd type symbol") << fixture("install_rcd_time.bin") << QByteArray("20") << true
                                         << QString::fromUtf8("F;106;0;0;2;30m;B #S322 ;;23m;4.5;") << QByteArray("Funct_RCD-t");
        QTest::newRow("line impedance without groups") << QByteArray(6, '\0') + char(30) << QByteArray("20") << true
                                                       << "F;104;0;3;*F;;;-;" << QByteArray("Funct_Z-LINE");
        QTest::newRow("ring tester continuity") << QByteArray(6, '\0') + char(2) << QByteArray("24") << true
                                                << "F;125;4;3;" << QByteArray("Funct_CONT");
        QTest::newRow("RCD L2 automatic") << QByteArray(6, '\0') + char(147) << QByteArray("20") << true
                                          << "F;106;20;3;" << QByteArray("Funct_RCD-Auto");
        QTest::newRow("truncated group") << fixture("install_truncated.bin") << QByteArray("20") << false << QString() << QByteArray();
        QTest::newRow("unknown identifier") << QByteArray(6, '\0') + char(99) << QByteArray("20") << false << QString() << QByteArray();
        // The two failing group rows differ from each other only in the bytes after "R". Each is
        // rejected outright rather than giving a line with a gap.
        QTest::newRow("unknown quantity") << QByteArray(6, '\0') + char(21) + QByteArray("R\x07\x03" "1\0", 5)
                                          << QByteArray("20") << false << QString() << QByteArray();
        QTest::newRow("unknown unit") << QByteArray(6, '\0') + char(21) + QByteArray("R\x08\x02" "1\0", 5)
                                      << QByteArray("20") << false << QString() << QByteArray();
        QTest::newRow("header only") << QByteArray(6, '\0') << QByteArray("20") << false << QString() << QByteArray();
    }
    void installRecords()
    {
        QFETCH(QByteArray, record);
        QFETCH(QByteArray, type);
        QFETCH(bool, ok);
        QFETCH(QString, line);
        QFETCH(QByteArray, title);
        const ConvertedRecord r = ConvertInstallRecord(record, type);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.line, line);
        QCOMPARE(r.titleKey, title);
    }

    // Besides the line, this identifier sets a second title key for the display.
    void clampEarthTitle()
    {
        const ConvertedRecord r = ConvertInstallRecord(QByteArray(6, '\0') + char(12), "20");
        QCOMPARE(r.line, QStringLiteral("F;108;2;3;-;"));
        QCOMPARE(r.titleExtraKey, QByteArray("text342"));
    }

    // PassFailWord returns 1 for a fail word, 0 for a pass word and -1 for anything else. The
    // match works on the raw bytes: the Cp1251 spelling is known but the same word in UTF-8 is
    // not, and "pass" in lower case is unknown.
    void passFailWords_data()
    {
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<int>("expected");
        QTest::newRow("NEIN!") << QByteArray("NEIN!") << 1;
        QTest::newRow("Ohitus") << QByteArray("Ohitus") << 0;
        QTest::newRow("Pass") << QByteArray("Pass") << 0;
        QTest::newRow("russian fail") << encodeCodePage(QString::fromUtf8("Не соотв.!"), CodePage::Cp1251) << 1;
        QTest::newRow("russian pass") << encodeCodePage(QString::fromUtf8("Соотв."), CodePage::Cp1251) << 0;
        QTest::newRow("russian in utf-8 is not known") << QString::fromUtf8("Соотв.").toUtf8() << -1;
        QTest::newRow("unknown") << QByteArray("maybe") << -1;
        QTest::newRow("case matters") << QByteArray("pass") << -1;
    }
    void passFailWords()
    {
        QFETCH(QByteArray, word);
        QFETCH(int, expected);
        QCOMPARE(PassFailWord(word), expected);
    }

    // PhaseSequenceCode maps "2.1.3" to "2" and "1.2.3" to "1", and returns any other text
    // unchanged. SystemTypeCode maps 62 to 1, 65 to 4 and 5 to 0.
    void smallConversions()
    {
        QCOMPARE(PhaseSequenceCode(QStringLiteral("2.1.3")), QStringLiteral("2"));
        QCOMPARE(PhaseSequenceCode(QStringLiteral("1.2.3")), QStringLiteral("1"));
        QCOMPARE(PhaseSequenceCode(QStringLiteral("3.2.1")), QStringLiteral("3.2.1"));
        QCOMPARE(SystemTypeCode(62), 1);
        QCOMPARE(SystemTypeCode(65), 4);
        QCOMPARE(SystemTypeCode(5), 0);
    }
};

QTEST_GUILESS_MAIN(TestRecordConverters)
#include "tst_recordconverters.moc"
