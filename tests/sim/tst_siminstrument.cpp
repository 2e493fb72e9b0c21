// The simulator's own parts: instrument files and what the instrument answers, byte by byte.
#include "sim/SimEngine.h"

#include <QTest>

using dvsim::SimEngine;
using dvsim::SimInstrument;

namespace {
// Joins the bytes of every chunk the engine returns for one input and drops the chunks' delays, so
// a test compares the whole reply as one byte string.
QByteArray answers(SimEngine &e, const QByteArray &in)
{
    QByteArray out;
    for (const dvsim::SimChunk &c : e.receive(in))
        out += c.bytes;
    return out;
}
} // namespace

class TestSimInstrument : public QObject
{
    Q_OBJECT
private slots:
    void examplesLoad()
    {
        // The six named examples must be among the keys. Every key, named or not, must then load
        // and carry a non-empty Model.
        const QStringList keys = SimInstrument::exampleKeys();
        for (const char *k : {"NV310", "NV300B", "KT1440", "KT1470", "KT1610", "WF3300"})
            QVERIFY2(keys.contains(QLatin1String(k)), k);
        for (const QString &k : keys) {
            SimInstrument ins;
            QVERIFY2(SimInstrument::example(k, ins), qPrintable(k));
            QVERIFY(!ins.value("Model").isEmpty());
        }
    }

    void badFilesAreExplained_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        // Family accepts only A, B or C. Each error names the 1-based line of the offending key.
        QTest::newRow("family") << QByteArray("[Instrument]\nFamily=D\n") << "line 2: Family must be A, B or C";
        QTest::newRow("number") << QByteArray("[Instrument]\nBaud=fast\n") << "line 2: Baud must be a number";
        QTest::newRow("key") << QByteArray("[Instrument]\nSpeed=1\n") << "line 2: unknown key Speed";
        QTest::newRow("section") << QByteArray("# x\n[Results]\nA=1\n") << "line 3: unknown section Results";
        // A line with no '=' inside a section is a syntax error.
        QTest::newRow("syntax") << QByteArray("[Identification]\nModel\n") << "line 2: expected Key=Value";
    }
    void badFilesAreExplained()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        SimInstrument ins;
        QString got;
        QVERIFY(!SimInstrument::parse(text, ins, got));
        QCOMPARE(got, error);
    }

    void lineInstrumentFindsItsCommandAfterNoise()
    {
        SimInstrument ins;
        SimInstrument::example(QStringLiteral("NV310"), ins);
        SimEngine e(ins);
        // Without a carriage return nothing is answered, and the bytes stay buffered.
        QCOMPARE(answers(e, "MRDMRDPP"), QByteArray()); // no CR yet
        // Appending MRD\r to the buffered MRDMRDPP gives a single SER: only the command just
        // before the CR is taken, and the noise ahead of it is ignored.
        QCOMPARE(answers(e, "MRD\r"), QByteArray("SER\r"));
        const QByteArray ident = answers(e, "MWH\r");
        // The identification is a run of numbered lines, each ended by CR, and the run is closed
        // by SER.
        QVERIFY(ident.startsWith("01.86\r02.Installation tester\r03.NV 310\r"));
        QVERIFY(ident.endsWith("12.3\rSER\r"));
        // MEX gets no reply but ends the link.
        QCOMPARE(answers(e, "MEX\r"), QByteArray());
        QVERIFY(e.linkEnded());
    }

    void busyLinesComeFirst()
    {
        SimInstrument ins;
        SimInstrument::example(QStringLiteral("KT1470"), ins);
        SimEngine e(ins);
        const QList<dvsim::SimChunk> chunks = e.receive("MRD\r");
        // The KT 1470 example answers MRD in three chunks: a busy line starting with %, then a
        // chunk delayed by busyIntervalMs, then SER.
        QCOMPARE(chunks.size(), 3);
        QVERIFY(chunks.at(0).bytes.startsWith('%'));
        QCOMPARE(chunks.at(1).delayMs, ins.busyIntervalMs);
        QCOMPARE(chunks.at(2).bytes, QByteArray("SER\r"));
    }

    void framedIdentificationLayout()
    {
        SimInstrument ins;
        SimInstrument::example(QStringLiteral("NV300B"), ins);
        SimEngine e(ins);
        // The framed dialect takes commands with no CR and pads SER with two NUL bytes, giving
        // five bytes.
        QCOMPARE(answers(e, "MRD"), QByteArray("SER\0\0", 5));
        const QByteArray frame = answers(e, "MWH");
        const QByteArray payload = e.framedIdentPayload();
        QCOMPARE(frame.left(3), QByteArray("SWH"));
        // Bytes 3 and 4 of the frame are the payload length, high byte first. For the MHW reply
        // below this is 0*256+7 = 7, the length of "HW 3.1\r".
        QCOMPARE(uint8_t(frame.at(3)) * 256 + uint8_t(frame.at(4)), int(payload.size()));
        QCOMPARE(frame.mid(5), payload);
        QCOMPARE(uint8_t(payload.at(0)), uint8_t(70));
        // After the first two payload bytes come NUL-separated strings, and the first three of
        // them are checked.
        QCOMPARE(payload.mid(2).split('\0').mid(0, 3), (QList<QByteArray>{"Installation tester", "DORVANE NV 300 B", "4.1-D2"}));
        QCOMPARE(answers(e, "MHW"), QByteArray("SHW\x00\x07HW 3.1\r", 12));
        // With hardwareQuery off, a fresh engine gives MHW no answer at all.
        ins.hardwareQuery = false;
        SimEngine older(ins);
        QCOMPARE(answers(older, "MHW"), QByteArray());
    }

    void singleCharacterData()
    {
        SimInstrument ins;
        SimInstrument::example(QStringLiteral("WF3300"), ins);
        SimEngine e(ins);
        // The single-character dialect answers P with E.
        QCOMPARE(answers(e, "P"), QByteArray("E"));
        const QByteArray data = answers(e, "t");
        // The data block is 362 bytes. The model text sits at offset 42, NUL-padded to 8 bytes,
        // and the last byte is 0xFF.
        QCOMPARE(data.size(), 362);
        QCOMPARE(data.mid(2 + 40, 8), QByteArray("WF 3300\0", 8));
        QCOMPARE(uint8_t(data.at(361)), uint8_t(0xFF));
        QCOMPARE(answers(e, QByteArray("R\xFF", 2)), QByteArray("\x02\x00\x00", 3));
    }

    void faults()
    {
        SimInstrument ins;
        SimInstrument::example(QStringLiteral("NV310"), ins);
        dvsim::SimFaults silent;
        silent.silent = true;
        SimEngine quiet(ins, silent);
        // A silent instrument answers nothing, not even MRD.
        QCOMPARE(answers(quiet, "MRD\r"), QByteArray());
        dvsim::SimFaults garble;
        garble.garbleReplies = 1;
        SimEngine noisy(ins, garble);
        const QByteArray damaged = answers(noisy, "MRD\r");
        // garbleReplies = 1 damages only the first reply. That reply keeps its length of 4 and its
        // closing CR but no longer starts with SER, and the next MRD is answered cleanly.
        QCOMPARE(damaged.size(), 4);
        QVERIFY(!damaged.startsWith("SER"));
        QVERIFY(damaged.endsWith('\r'));
        QCOMPARE(answers(noisy, "MRD\r"), QByteArray("SER\r"));
    }

    void agingInstallation()
    {
        // Aged two years: the same structure and number of results, dated two years later, the
        // insulation halved and the loop impedance more than a fifth higher (after rounding).
        const dvsim::SimMemory fresh = dvsim::SimMemory::demoHouse();
        dvsim::SimMemory aged = fresh;
        // age(2) moves each result's year by two and records agedYears, keeping every result on
        // its location.
        aged.age(2);
        QCOMPARE(aged.agedYears, 2);
        QCOMPARE(aged.results.size(), fresh.results.size());
        for (qsizetype i = 0; i < fresh.results.size(); ++i) {
            QCOMPARE(aged.results[i].locationId, fresh.results[i].locationId);
            QCOMPARE(aged.results[i].dateLine.split(';').value(3).toInt(), fresh.results[i].dateLine.split(';').value(3).toInt() + 2);
        }
        // Reads the given field of the first function line, in any result, that starts with the
        // prefix. It removes every M from the value before converting it to a number.
        auto field = [](const dvsim::SimMemory &m, const QByteArray &function, int index) {
            for (const dvsim::SimResult &r : m.results)
                for (const QByteArray &line : r.functionLines)
                    if (line.startsWith(function))
                        return line.split(';').value(index).replace("M", "").toDouble();
            return 0.0;
        };
        // Field 6 of the F;55 line is exactly halved, so doubling the aged value gives back the
        // fresh one.
        QCOMPARE(field(aged, "F;55;", 6) * 2, field(fresh, "F;55;", 6));
        // Field 8 of the F;53 line grows by at least a fifth.
        QVERIFY(field(aged, "F;53;", 8) >= field(fresh, "F;53;", 8) * 1.2);

        // Only a download after a complete one finds it older.
        SimInstrument ins;
        SimInstrument::example(QStringLiteral("NV310"), ins);
        // Each completed download ages the memory by two years.
        ins.agePerDownload = 2;
        SimEngine e(ins);
        e.memory() = fresh;
        const QByteArray count = answers(e, "MNU\r");
        // Asking MNU again without reading any result leaves the memory as it was.
        answers(e, "MNU\r"); // nothing read yet: the same installation
        QCOMPARE(e.memory().agedYears, 0);
        // Reading all results with MR1 and the fresh count completes a download, so the next MNU
        // finds the memory aged. The result count stays the same.
        answers(e, "MR1;" + QByteArray::number(fresh.results.size()) + "\r");
        QCOMPARE(answers(e, "MNU\r"), count);
        QCOMPARE(e.memory().agedYears, 2);
    }
};

QTEST_GUILESS_MAIN(TestSimInstrument)
#include "tst_siminstrument.moc"
