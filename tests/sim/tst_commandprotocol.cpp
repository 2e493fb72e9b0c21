// The command layer over a real pseudo-terminal with a scripted instrument on the other side:
// reply lines and their limits, every framed header shape, block reads, text streams and the
// instrument's result codes.
#include "LinkRig.h"
#include "TestSupport.h"
#include "core/link/HexLogLine.h"

using dv::LinkFamily;
using dv::LinkStatus;
using Step = dvtest::LinkRig::Step;

// Registers LinkStatus with Qt's meta-type system, which QTest::addColumn and QFETCH need for the
// data-driven rows below.
Q_DECLARE_METATYPE(dv::LinkStatus)

class TestCommandProtocol : public QObject
{
    Q_OBJECT
private slots:
    void lineTimesOutAndShowsWhatCameInDebugMode()
    {
        // A rig built from a baud rate alone has no scripted instrument; bytes arrive only through
        // send() or script().
        dvtest::LinkRig rig(115200);
        QVERIFY(rig.line.open());
        rig.session.setDebug(true);
        rig.send("01.partial");
        QByteArray line;
        // In debug mode, a line that times out still hands back the bytes that arrived, and one
        // message shows them after a fixed prefix.
        QCOMPARE(rig.session.receiveLine(line, 1.5), LinkStatus::Timeout);
        QCOMPARE(line, QByteArray("01.partial"));
        QCOMPARE(rig.observer.messages.size(), 1);
        QCOMPARE(rig.observer.messages.first().text, QStringLiteral("Prejeti string: 01.partial"));
    }

    void slowModelsGetASilenceLimit_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<LinkStatus>("expected");
        QTest::newRow("KT 1470: each byte restarts the limit") << "KT 1470" << LinkStatus::Ok;
        QTest::newRow("NV 310: one limit for the line") << "NV 310" << LinkStatus::Timeout;
    }
    void slowModelsGetASilenceLimit()
    {
        QFETCH(QString, model);
        QFETCH(LinkStatus, expected);
        dvtest::LinkRig rig(115200, 0.1); // line limit 1.5 -> 130 ms
        QVERIFY(rig.line.open());
        // The model name stored in the session's instrument data decides how receiveLine times
        // silence: for KT 1470 each byte restarts the limit, while for NV 310 one limit covers the
        // whole line.
        rig.session.instrument()[dv::InstrumentData::ModelName] = model;
        // 10 fields, 40 ms apart: 400 ms for the line, never 130 ms of silence.
        rig.script({Step{{}, "F;12;5;1;2;3;4;5;6;7\r", 0, 20}});
        QByteArray line;
        QCOMPARE(rig.session.receiveLine(line, 1.5), expected);
        if (expected == LinkStatus::Ok) {
            QCOMPARE(line, QByteArray("F;12;5;1;2;3;4;5;6;7"));
            // Only in the Ok row: the second gauge has received at least one value while the
            // fields trickled in.
            QVERIFY(!rig.observer.secondGauge.isEmpty());
        }
    }

    void pointLinesDriveTheGaugeAndEndAtZeroPoints()
    {
        dvtest::LinkRig rig(115200);
        QVERIFY(rig.line.open());
        rig.session.instrument()[dv::InstrumentData::ModelName] = QStringLiteral("KT 1650");
        // Builds 29 fields, each ended by ';', so the next field is the point count; "x" fills the
        // fields the count does not depend on.
        QByteArray head = "F;202;2;";
        for (int i = 3; i < 29; ++i)
            head += "x;";
        // The 29th ";" is the last one of head; the count follows.
        QCOMPARE(head.count(';'), 29);
        rig.send(head + "2;1;2;3;4;5;6\r");
        QByteArray line;
        QCOMPARE(rig.session.receiveLine(line, 1.5), LinkStatus::Ok);
        QCOMPARE(rig.observer.secondGauge.last(), 83); // 5 fields after the count of 2 points
        QVERIFY(line.endsWith("5;6"));

        // With a count of 0, receiveLine returns as soon as the count is read, so "rest" stays
        // unread and the line ends with ";0;".
        rig.observer.secondGauge.clear();
        rig.send(head + "0;rest");
        QCOMPARE(rig.session.receiveLine(line, 1.5), LinkStatus::Ok); // returned at the count
        QVERIFY(line.endsWith(";0;"));
    }

    void framedHeaderShapes_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("length");
        // Each row pairs a command with the tag its reply begins with and the length the header
        // carries. Worked values: MNU reads bytes 4 and 5, high byte first, so 0x01 0x02 gives
        // 258. MWH's 0x00 0x10 gives 16, and MHW's 0x01 0x00 gives 256. The three-byte answer to R
        // 0xFF ends in 0x00 0x07, giving 7. The one-byte reply E to P carries no length, so 0.
        QTest::newRow("MNU: 6 bytes, length 4-5") << QByteArray("MNU") << QByteArray("SNU") << QByteArray("SNU\x07\x01\x02", 6) << 258;
        QTest::newRow("MRE: 4 bytes, length 3") << QByteArray("MRE") << QByteArray("SRE") << QByteArray("SRE\x15") << 21;
        QTest::newRow("MRG: 4 bytes, length 3") << QByteArray("MRG") << QByteArray("SRG") << QByteArray("SRG\xFF") << 255;
        QTest::newRow("MWH: more than 5") << QByteArray("MWH") << QByteArray("SWH") << QByteArray("SWH\x00\x10P", 6) << 16;
        QTest::newRow("MHW: more than 5") << QByteArray("MHW") << QByteArray("SHW") << QByteArray("SHW\x01\x00P", 6) << 256;
        QTest::newRow("P: one byte") << QByteArray("P") << QByteArray("E") << QByteArray("E") << 0;
        QTest::newRow("R 0xFF: 3 bytes") << QByteArray("R\xFF") << QByteArray("\x02") << QByteArray("\x02\x00\x07", 3) << 7;
    }
    void framedHeaderShapes()
    {
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, tag);
        QFETCH(QByteArray, reply);
        QFETCH(int, length);
        dvtest::LinkRig rig(38400);
        QVERIFY(rig.line.open());
        // The script answers the command with the row's reply bytes. framedRequest must return Ok,
        // set the length and show no message.
        rig.script({Step{command, reply}});
        int got = -1;
        QCOMPARE(rig.session.framedRequest(command, tag, LinkFamily::B, got), LinkStatus::Ok);
        QCOMPARE(got, length);
        QVERIFY(rig.observer.messages.isEmpty());
    }

    void olderFirmwareNotAnsweringMHWIsAccepted()
    {
        dvtest::LinkRig rig(38400);
        QVERIFY(rig.line.open());
        // An empty script answers nothing but records what arrives, so scriptSeen shows MHW was
        // sent twice before the silence was accepted as length 0.
        rig.script({});
        int length = -1;
        QCOMPARE(rig.session.framedRequest("MHW", "SHW", LinkFamily::B, length), LinkStatus::Ok);
        QCOMPARE(length, 0);
        rig.stopScript();
        QCOMPARE(rig.scriptSeen(), QByteArray("MHWMHW"));
    }

    void framedSilenceIsReportedAfterRetries()
    {
        dvtest::LinkRig rig(38400);
        QVERIFY(rig.line.open());
        rig.script({});
        int length = -1;
        // The same silence after MWH is a Timeout: at least two sends, then one msgCommunFail_35
        // whose text ends with the code Error #2C.
        QCOMPARE(rig.session.framedRequest("MWH", "SWH", LinkFamily::B, length), LinkStatus::Timeout);
        rig.stopScript();
        QVERIFY(rig.scriptSeen().count("MWH") >= 2);
        QCOMPARE(rig.observer.messages.size(), 1);
        QCOMPARE(rig.observer.messages.first().key, QByteArray("msgCommunFail_35"));
        QVERIFY(rig.observer.messages.first().text.endsWith(QLatin1String("   Error #2C")));
    }

    void framedCancelShowsNothing()
    {
        dvtest::LinkRig rig(38400);
        QVERIFY(rig.line.open());
        // The cancel flag is set before the request, so the result is Cancelled without any
        // message and no script is needed.
        rig.observer.cancel = true;
        int length = -1;
        QCOMPARE(rig.session.framedRequest("MWH", "SWH", LinkFamily::B, length), LinkStatus::Cancelled);
        QVERIFY(rig.observer.messages.isEmpty());
    }

    void shortBlockIsReported()
    {
        dvtest::LinkRig rig(4800, 0.1);
        QVERIFY(rig.line.open());
        // Only 10 of the 20 bytes arrive: Timeout with Error #3. Those 10 bytes stay in the
        // buffer, so after 10 more the next readBlock completes with both halves in order.
        rig.send(QByteArray(10, 'x'));
        QCOMPARE(rig.session.readBlock(20, 'S'), LinkStatus::Timeout);
        QCOMPARE(rig.observer.messages.size(), 1);
        QVERIFY(rig.observer.messages.first().text.endsWith(QLatin1String("   Error #3")));

        rig.observer.messages.clear();
        rig.send(QByteArray(10, 'y'));
        QCOMPARE(rig.session.readBlock(20, 'S'), LinkStatus::Ok);
        QCOMPARE(rig.session.buffer(), QByteArray(10, 'x') + QByteArray(10, 'y'));
    }

    void textStreamWithCount()
    {
        dvtest::LinkRig rig(115200);
        QVERIFY(rig.line.open());
        // "#3;" announces three lines. The returned text drops that header and its "\n\r" but
        // keeps the "#EOF;" marker, and the gauge reports 33 and then 66.
        rig.send("#3;\n\rline 1\n\rline 2\n\rline 3\n\r#EOF;");
        QByteArray text;
        QCOMPARE(rig.session.receiveTextStream(text), LinkStatus::Ok);
        QCOMPARE(text, QByteArray("line 1\n\rline 2\n\rline 3\n\r#EOF;"));
        QCOMPARE(rig.observer.secondGauge, (QList<int>{33, 66}));
    }

    void textStreamThatStallsIsReported()
    {
        dvtest::LinkRig rig(115200, 0.1);
        QVERIFY(rig.line.open());
        // Only one of the three announced lines arrives, so the stream times out with Error #4.
        rig.send("#3;\n\rline 1\n\r");
        QByteArray text;
        QCOMPARE(rig.session.receiveTextStream(text), LinkStatus::Timeout);
        QVERIFY(rig.observer.messages.first().text.endsWith(QLatin1String("   Error #4")));
    }

    void resultCodes_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<LinkStatus>("status");
        QTest::addColumn<QString>("message");
        // The rows fix awaitResult's outcomes. An empty code or 0 is Ok, even after two other
        // lines. 99 maps to msgMemoryFull_35. Any other code is an InstrumentError, with its
        // number in the text. Five lines before SER give a ProtocolError even though SER follows,
        // and no answer gives a Timeout.
        QTest::newRow("empty code") << QByteArray("SER\r") << LinkStatus::Ok << "";
        QTest::newRow("code 0 after other lines") << QByteArray("%50\rOK\rSER0\r") << LinkStatus::Ok << "";
        QTest::newRow("memory full") << QByteArray("SER99\r") << LinkStatus::InstrumentError << "msgMemoryFull_35";
        QTest::newRow("other code") << QByteArray("SER2\r") << LinkStatus::InstrumentError << "Error: #2";
        QTest::newRow("five lines without SER") << QByteArray("a\rb\rc\rd\re\rSER\r") << LinkStatus::ProtocolError << "";
        QTest::newRow("no answer") << QByteArray() << LinkStatus::Timeout << "";
    }
    void resultCodes()
    {
        QFETCH(QByteArray, answer);
        QFETCH(LinkStatus, status);
        QFETCH(QString, message);
        dvtest::LinkRig rig(115200, 0.1);
        QVERIFY(rig.line.open());
        rig.send(answer);
        QCOMPARE(rig.session.awaitResult(), status);
        QCOMPARE(rig.observer.messageKeys(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    void commandsWithNumbersFollowTheVariant()
    {
        // NewLines joins command and number with ';' on one line; OldLines and Framed put the
        // number on a line of its own, each line ended by '\r'.
        QCOMPARE(dv::LinkSession::commandWithNumber("MN1", 5, dv::ProtocolVariant::NewLines), QByteArray("MN1;5\r"));
        QCOMPARE(dv::LinkSession::commandWithNumber("MN1", 5, dv::ProtocolVariant::OldLines), QByteArray("MN1\r5\r"));
        QCOMPARE(dv::LinkSession::commandWithNumber("MN1", 5, dv::ProtocolVariant::Framed), QByteArray("MN1\r5\r"));
    }

    // A saved hex log of a conversation plays the instrument's part again.
    void savedHexLogReplays()
    {
        const QList<dv::HexLogEntry> log = dv::readHexLog(dvtest::readAll(dvtest::testData(QStringLiteral("link/nv310-identify.hexlog"))));
        QVERIFY(log.size() >= 4);
        QList<Step> steps;
        QByteArray expect;
        // Folds the log into steps: sent bytes accumulate until the next received entry, which
        // becomes the reply to them. Sent entries after the last received one form no step.
        for (const dv::HexLogEntry &e : log) {
            if (e.sent) {
                expect += e.bytes;
            } else {
                steps << Step{expect, e.bytes};
                expect.clear();
            }
        }
        dvtest::LinkRig rig(115200);
        rig.script(steps);
        QStringList written;
        // HexLogLine wraps the rig's line and hands each logged line to the callback. The session
        // is built over it, so the replayed conversation is logged again, with sent lines starting
        // with '>' and received ones with '<'.
        dv::HexLogLine logged(rig.line, [&](const QString &l) { written << l; });
        dv::LinkSession session(logged, rig.clock, &rig.observer);
        // Shrinks the session's waits to a quarter so the replay runs quickly.
        session.setTimeScale(0.25);
        QCOMPARE(session.connectInstrument(LinkFamily::A), LinkStatus::Ok);
        QCOMPARE(session.identifyByLines(), LinkStatus::Ok);
        QCOMPARE(session.instrument()[dv::InstrumentData::ModelName], QStringLiteral("NV 310"));
        QCOMPARE(session.instrument()[dv::InstrumentData::SerialNumber], QStringLiteral("23100417"));
        session.closeLink(LinkFamily::A);
        // The new log holds the same conversation.
        QVERIFY(written.contains(QStringLiteral("> 4D 52 44 0D")));
        QVERIFY(written.contains(QStringLiteral("< 53 45 52 0D")));
        QVERIFY(written.contains(QStringLiteral("> 4D 45 58 0D")));
    }
};

QTEST_GUILESS_MAIN(TestCommandProtocol)
#include "tst_commandprotocol.moc"
