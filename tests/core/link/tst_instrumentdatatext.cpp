// The byte forms of the instrument data: clock lines, summed texts and the serial number
// increment.
#include "core/link/InstrumentDataTransfer.h"

#include <QTest>

using namespace dv;

class TestInstrumentDataText : public QObject
{
    Q_OBJECT
private slots:
    void clockLines()
    {
        const QDateTime when(QDate(2026, 12, 13), QTime(22, 5, 9));
        QCOMPARE(dateTimeLines(when), QByteArray("7EA\r0C\r0D\r16\r05\r09\r"));
    }

    void userDataOfTwoLines()
    {
        // "ab", CR, "cd": the sum of the five codes, low byte first, then the text and a 0 byte.
        const QByteArray text = instrumentText(QStringLiteral("ab\ncd"));
        QCOMPARE(text, QByteArray("ab\rcd"));
        const int sum = 'a' + 'b' + '\r' + 'c' + 'd';
        QCOMPARE(summedText(text), QByteArray(1, char(sum & 0xFF)) + char(sum >> 8) + "ab\rcd" + '\0');
    }

    // The instruments read their texts in Windows-1252: the euro sign is one byte 0x80.
    void textsGoOutInWindows1252()
    {
        QCOMPARE(instrumentText(QStringLiteral("M\u00fcller 5\u20ac")), QByteArray("M\xfcller 5\x80"));
    }

    void serialCheckIsMasked()
    {
        const QByteArray out = summedText("12", 0x5A3C);
        const quint16 value = quint16(uint8_t(out[0]) | (uint8_t(out[1]) << 8));
        QCOMPARE(value, quint16(('1' + '2') ^ 0x5A3C));
    }

    void increment_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("next");
        QTest::newRow("zero") << "0" << "1";
        QTest::newRow("empty") << "" << "1";
        QTest::newRow("zeros stay") << "00000999" << "00001000";
        QTest::newRow("longer drops the first") << "09999999" << "10000000";
        QTest::newRow("last") << "99999999" << "99999999";
        QTest::newRow("plain") << "12345678" << "12345679";
    }
    void increment()
    {
        QFETCH(QString, serial);
        QFETCH(QString, next);
        QCOMPARE(incrementSerialNumber(serial), next);
    }
};

QTEST_GUILESS_MAIN(TestInstrumentDataText)
#include "tst_instrumentdatatext.moc"
