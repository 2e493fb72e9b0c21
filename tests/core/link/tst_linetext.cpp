// Numbers and check values as the instruments write them.
#include "core/link/LineCrc.h"
#include "core/link/NumberText.h"

#include <QTest>

// Covers the hexadecimal and decimal text helpers, the line check value and the ";!" suffix that
// carries it on a line.
class TestLineText : public QObject
{
    Q_OBJECT
private slots:
    void formatHex_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        // FormatHex writes upper-case digits padded to at least two, never cut: 2024 is 0x7E8 and
        // stays three digits, and 0x906E keeps four.
        QTest::newRow("zero") << qint64(0) << "00";
        QTest::newRow("one digit padded") << qint64(5) << "05";
        QTest::newRow("two digits") << qint64(0xAB) << "AB";
        QTest::newRow("three digits unpadded") << qint64(2024) << "7E8";
        QTest::newRow("crc") << qint64(0x906E) << "906E";
    }
    void formatHex()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(dv::FormatHex(value), text);
    }

    void parseHex_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("value");
        QTest::newRow("upper") << QByteArray("7E8") << qint64(2024);
        QTest::newRow("lower") << QByteArray("906e") << qint64(0x906E);
        // A character that is not a hex digit still shifts in one place as 0: "1G" reads 1, then
        // 0, giving 0x10.
        QTest::newRow("other characters count as 0") << QByteArray("1G") << qint64(0x10);
        QTest::newRow("empty") << QByteArray() << qint64(0);
        // A damaged answer with more digits than fit: the last 16 count, nothing overflows.
        QTest::newRow("seventeen digits") << QByteArray("1FFFFFFFFFFFFFFFF") << qint64(-1);
        // Dropping the leading "1234" leaves the last 16 digits, "5000000000000007"; in the row
        // above, sixteen F digits set every bit and read as -1.
        QTest::newRow("twenty digits") << QByteArray("12345000000000000007") << qint64(0x5000000000000007);
    }
    void parseHex()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, value);
        QCOMPARE(dv::ParseHex(text), value);
    }

    void parseDecimal()
    {
        // Both point and comma are accepted as the decimal separator. Two separators, empty text
        // or a letter give no value.
        QCOMPARE(dv::ParseDecimal(QStringLiteral("4.1")).value(), 4.1);
        QCOMPARE(dv::ParseDecimal(QStringLiteral("1,05")).value(), 1.05);
        QVERIFY(!dv::ParseDecimal(QStringLiteral("1.05.2")));
        QVERIFY(!dv::ParseDecimal(QString()));
        QVERIFY(!dv::ParseDecimal(QStringLiteral("V1")));
    }

    void lineCrc()
    {
        // 0x906E is the value appendAndStrip expects written after ";!" for the same text. The
        // empty input gives 0.
        QCOMPARE(dv::LineCrc("123456789"), uint16_t(0x906E));
        QCOMPARE(dv::LineCrc(QByteArray()), uint16_t(0x0000));
        // Every byte value takes part.
        QVERIFY(dv::LineCrc(QByteArray("\xFF\x00", 2)) != dv::LineCrc(QByteArray("\xFF", 1)));
    }

    void lineCheck_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("check");
        // The good line comes from appendLineCheck itself; the damaged copy changes one byte of
        // the text while keeping the check, so it must mismatch.
        const QByteArray good = dv::appendLineCheck("M;1;PV-250;250;30,5");
        QByteArray damaged = good;
        damaged[3] = 'Q';
        // Without ";!" the result is None. With ";!" followed by nothing or by non-hex text it is
        // Mismatch, while lower-case hex digits still match.
        QTest::newRow("no check") << QByteArray("M;1;x") << int(dv::LineCheck::None);
        QTest::newRow("valid") << good << int(dv::LineCheck::Valid);
        QTest::newRow("valid, lower case value") << QByteArray("123456789;!906e") << int(dv::LineCheck::Valid);
        QTest::newRow("damaged text") << damaged << int(dv::LineCheck::Mismatch);
        QTest::newRow("empty value") << QByteArray("abc;!") << int(dv::LineCheck::Mismatch);
        QTest::newRow("not hexadecimal") << QByteArray("abc;!XYZ") << int(dv::LineCheck::Mismatch);
    }
    void lineCheck()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, check);
        // The column holds the enum as int, so the result is cast the same way before comparing.
        QCOMPARE(int(dv::checkLine(line)), check);
    }

    void appendAndStrip()
    {
        // The check is ";!" plus the four hex digits of LineCrc of the text; stripping removes
        // exactly that suffix, and a line without one comes back unchanged.
        QCOMPARE(dv::appendLineCheck("123456789"), QByteArray("123456789;!906E"));
        QCOMPARE(dv::stripLineCheck("123456789;!906E"), QByteArray("123456789"));
        QCOMPARE(dv::stripLineCheck("plain"), QByteArray("plain"));
    }
};

QTEST_GUILESS_MAIN(TestLineText)
#include "tst_linetext.moc"
