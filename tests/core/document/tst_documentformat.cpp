// Reading and writing structure documents: the round trip, each version's sections and keys,
// damaged files, and the hierarchy rebuilt from parent and previous-sibling IDs.
#include "TestSupport.h"
#include "core/document/DocumentReader.h"
#include "core/document/DocumentWriter.h"
#include "core/document/ReportValues.h"
#include "core/document/ResultLines.h"
#include "core/structure/ItemType.h"

#include <QtTest>

using namespace dv;

namespace {

// Test texts are written with bare line feeds to keep them readable, and this turns each into CR
// LF so they can be compared byte for byte with the writer's output; for example, "a\nb" becomes
// "a\r\nb".
QByteArray crlf(const char *text)
{
    QByteArray b(text);
    b.replace("\n", "\r\n");
    return b;
}

// The items of a document in tree order: two blanks per level, ID, type, name.
QString outline(const Document &doc)
{
    // Collects one line per node in the order the walk visits them, so a whole tree can be
    // compared as one string; the root shows as "0 0 All items" at level 0, and a document whose
    // read stopped before any tree was built gives an empty string.
    QStringList out;
    doc.structure.tree.walk([&out](StructureNode &n) {
        out << QString(n.level() * 2, u' ') + QStringLiteral("%1 %2 %3").arg(n.item.ID).arg(n.item.Type).arg(n.item.Name);
    });
    return out.join(u'\n');
}

// Returns the first node in walk order whose Name matches, or null if none does; most callers
// dereference the result directly and rely on the name being present.
StructureNode *byName(const Document &doc, const QString &name)
{
    StructureNode *found = nullptr;
    doc.structure.tree.walk([&](StructureNode &n) {
        // The !found check keeps the first match, so a later item with the same name is never
        // returned.
        if (!found && n.item.Name == name)
            found = &n;
    });
    return found;
}

// A minimal version 7 header with every section up to $StructureItems% present but empty, so each
// test only supplies the item records; it spans 22 lines, which the damaged-file rows count on.
const char *kHeader7 = "Version: 7\nCodePage: 1252\n\n\n\n\n$InstrumentData%\n------\n\n$HeaderOperator%\n------\n\n"
                       "$HeaderInstrData%\n------\n\n$EndTableData%\n------\n\n$ReportComments%\n------\n\n$StructureItems%\n";

// Both header and items are converted to CR LF; passing "" gives a document with no items at all.
QByteArray v7(const char *items) { return crlf(kHeader7) + crlf(items); }

// Records raw lines and answers with one display line each.
class FakeDecoder : public ResultLineDecoder
{
public:
    // Each call is logged as "protVer|raw", so tests can check which raw lines reached the
    // decoder, in what order, and with which protocol version.
    QStringList seen;
    // Answers with a single line made of "X#L1#PR" and the second semicolon field, so "F;101;1"
    // gives "X#L1#PR101"; a raw line starting with "F;999" sets *unknown, which decoderSeam sees
    // as doc.newFunctionFound.
    QStringList displayLines(const QString &raw, int protVer, bool *unknown) override
    {
        seen << QStringLiteral("%1|%2").arg(protVer).arg(raw);
        if (raw.startsWith(u"F;999"))
            *unknown = true;
        return {QStringLiteral("X#L1#PR") + raw.section(u';', 1, 1)};
    }
};

} // namespace

// Each private slot runs as its own test case; a slot with a matching _data slot runs once per row
// added there.
class TestDocumentFormat : public QObject
{
    Q_OBJECT

private slots:
    // Reading the fixture and writing it again must reproduce the file exactly, byte for byte.
    void roundTripIsByteExact()
    {
        const QByteArray original = dvtest::readAll(dvtest::testData("document/roundtrip_v7.TSR"));
        QVERIFY(!original.isEmpty());
        Document doc;
        const ReadResult r = ReadDocument(original, doc);
        QVERIFY2(r.ok(), qPrintable(QString::number(r.line)));
        const QByteArray written = WriteDocument(doc);
        // On a mismatch the first differing line is reported, percent-encoded so that CR and
        // non-ASCII bytes can be seen; if every shared line matches, the line counts must differ,
        // and the comparison below reports that instead.
        if (written != original) {
            const QList<QByteArray> a = original.split('\n'), b = written.split('\n');
            for (int i = 0; i < qMin(a.size(), b.size()); ++i)
                if (a[i] != b[i])
                    QFAIL(qPrintable(QStringLiteral("line %1: %2 / %3").arg(i + 1).arg(QString::fromLatin1(a[i].toPercentEncoding()), QString::fromLatin1(b[i].toPercentEncoding()))));
            QCOMPARE(b.size(), a.size());
        }
    }

    void readsEveryPart()
    {
        Document doc;
        QVERIFY(ReadDocument(dvtest::readAll(dvtest::testData("document/roundtrip_v7.TSR")), doc).ok());
        QCOMPARE(doc.version, 7);
        QCOMPARE(doc.instrumentField(DocInstrument::TypeCode), QString("53"));
        QCOMPARE(doc.instrumentField(DocInstrument::FirmData), QString("Elektro Müller GmbH"));
        QCOMPARE(doc.instrumentField(DocInstrument::DocVersion), QString("2"));
        QCOMPARE(doc.instrumentField(DocInstrument::CalibrationDate), QString("01.02.2026"));
        QCOMPARE(doc.instrumentField(1), QString("53")); // "10:" and "11:" did not land in field 1
        QCOMPARE(doc.headerField(DocHeader::Site3), QString("2. OG"));
        QCOMPARE(doc.headerInstrumentField(DocHeaderInstr::SerialNumber), QString("12345678"));
        QCOMPARE(doc.reportComments, (QStringList{"Keine Mängel.", "", "  eingerückt"}));
        // Two blanks per level show the nesting; the IDs 1 to 7 follow tree order, so LastItemId
        // is 7 here.
        QCOMPARE(outline(doc), QString("0 0 All items\n  1 1 OBJEKT1\n    2 2 VERTEILER1\n      3 5 SICHERUNG1\n"
                                       "        4 23 Messung \u0081\n      5 6 RCD1\n    6 3 BLITZ 1/2\n  7 1 OBJEKT2"));
        QCOMPARE(doc.structure.LastItemId, 7);
        const TStructItemData &object = byName(doc, "OBJEKT1")->item;
        // The expected text holds a line feed followed by a carriage return, in that order, and it
        // must come back unchanged.
        QCOMPARE(object.ProtData_DE.editText(4), QString("Firma\n\rZeile 2"));
        QCOMPARE(object.ProtData_DE.editText(29), QString("1/3"));
        QCOMPARE(object.ProtData_DE.editText(98), QString("d"));
        QCOMPARE(object.ProtData_DE.checkFlag(2), quint8(1));
        QCOMPARE(object.ProtData_DE.checkFlag(84), quint8(1));
        QVERIFY(object.ProtData_DE.Created);
        QCOMPARE(object.ShowIndex, 1);
        const TProtocolData_DE &board = byName(doc, "VERTEILER1")->item.ProtData_DE;
        QCOMPARE(board.editText(33), QString("VERTEILER1"));
        QCOMPARE(board.checkFlag(78), quint8(1));
        QCOMPARE(board.checkFlag(80), quint8(1));
        QCOMPARE(board.editText(43), QString("Steckdosen"));
        // The board has two fuse rows; their columns, circuit key and number text are checked one
        // by one below.
        QCOMPARE(board.Rows.size(), 2);
        QCOMPARE(board.Rows[0].Columns[0], QString("SICHERUNG1"));
        QCOMPARE(board.Rows[0].Columns[4], QString("0,12"));
        QCOMPARE(board.Rows[1].CircuitKey, 4);
        QCOMPARE(board.Rows[1].NumberText, QString("7a"));
        QCOMPARE(board.deviceCell(0, 0), QString("3"));
        QCOMPARE(board.deviceCell(0, 21), QString("x"));
        QCOMPARE(board.deviceCell(24, 5), QString("5"));
        const TStructItemData &m = byName(doc, "Messung \u0081")->item;
        QCOMPARE(m.ProtVer, 2);
        QCOMPARE(m.FP_Strings.size(), 2);
        QCOMPARE(m.FP_Strings[0], QString("F;101;1;0;0.12;µA;!3F2A"));
        QCOMPARE(m.StatusSource, quint8(1)); // AutoSEQ record "2"
        QCOMPARE(byName(doc, "RCD1")->item.StatusSource, quint8(5));
    }

    // Items and their IDs: gaps, parents later in the file, sibling chains, lost parents, loops.
    void hierarchy_data()
    {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<QString>("expected");
        // Each child comes before its parent in the file, so parent IDs must be resolved after all
        // records are read; the IDs 5, 9 and 17 are kept as read, gaps included.
        QTest::newRow("gaps and a later parent")
            << v7("ID: 17\nPID: 9\nBID: -1\nName: F\nType: 5\n----------17\n"
                  "ID: 5\nPID: -1\nBID: -1\nName: O\nType: 1\n----------5\n"
                  "ID: 9\nPID: 5\nBID: -1\nName: B\nType: 2\n----------9\n")
            << "0 0 All items\n  5 1 O\n    9 2 B\n      17 5 F";
        // BID names the previous sibling, so A (BID -1) comes first, B (BID 3) follows A and C
        // (BID 4) follows B, whatever the file order.
        QTest::newRow("sibling chain reorders")
            << v7("ID: 1\nPID: -1\nBID: -1\nName: O\nType: 1\n----------1\n"
                  "ID: 2\nPID: 1\nBID: 4\nName: C\nType: 2\n----------2\n"
                  "ID: 3\nPID: 1\nBID: -1\nName: A\nType: 2\n----------3\n"
                  "ID: 4\nPID: 1\nBID: 3\nName: B\nType: 2\n----------4\n")
            << "0 0 All items\n  1 1 O\n    3 2 A\n    4 2 B\n    2 2 C";
        // X points to a sibling 77 that does not exist; A and Y still form their chain, and X is
        // placed after them instead of being dropped.
        QTest::newRow("broken chain keeps the rest")
            << v7("ID: 1\nPID: -1\nBID: -1\nName: O\nType: 1\n----------1\n"
                  "ID: 2\nPID: 1\nBID: 77\nName: X\nType: 2\n----------2\n"
                  "ID: 3\nPID: 1\nBID: 4\nName: Y\nType: 2\n----------3\n"
                  "ID: 4\nPID: 1\nBID: -1\nName: A\nType: 2\n----------4\n")
            << "0 0 All items\n  1 1 O\n    4 2 A\n    3 2 Y\n    2 2 X";
        // An item whose parent ID does not exist goes under a holder node with ID -1 and type 0,
        // placed before the other top-level items.
        QTest::newRow("missing parent")
            << v7("ID: 1\nPID: -1\nBID: -1\nName: O\nType: 1\n----------1\n"
                  "ID: 2\nPID: 42\nBID: -1\nName: Lost\nType: 2\n----------2\n")
            << "0 0 All items\n  -1 0 Items without a parent\n    2 2 Lost\n  1 1 O";
        // Neither item can reach the root through its parents, so the pair lands under the holder
        // node with its link between the two kept, B holding A.
        QTest::newRow("parents in a circle")
            << v7("ID: 1\nPID: 2\nBID: -1\nName: A\nType: 2\n----------1\n"
                  "ID: 2\nPID: 1\nBID: -1\nName: B\nType: 2\n----------2\n")
            << "0 0 All items\n  -1 0 Items without a parent\n    2 2 B\n      1 2 A";
        QTest::newRow("own parent")
            << v7("ID: 1\nPID: 1\nBID: -1\nName: A\nType: 1\n----------1\n")
            << "0 0 All items\n  -1 0 Items without a parent\n    1 1 A";
        QTest::newRow("empty structure") << v7("") << "0 0 All items";
        // A result item of type 23 with no result text or raw line is left out, while M2 of type
        // 24 with one ResText line stays.
        QTest::newRow("empty result node dropped")
            << v7("ID: 1\nPID: -1\nBID: -1\nName: O\nType: 1\n----------1\n"
                  "ID: 2\nPID: 1\nBID: -1\nName: M\nType: 23\n----------2\n"
                  "ID: 3\nPID: 1\nBID: -1\nName: M2\nType: 24\nResText: X#PNx\n----------3\n")
            << "0 0 All items\n  1 1 O\n    3 24 M2";
    }
    // The same reader runs for every hierarchy row; only the outline and the ID counter are
    // compared.
    void hierarchy()
    {
        QFETCH(QByteArray, items);
        QFETCH(QString, expected);
        Document doc;
        QVERIFY(ReadDocument(items, doc).ok());
        QCOMPARE(outline(doc), expected);
        // LastItemId must equal tree.count() minus one on every row, whatever IDs the file held;
        // with 5, 9 and 17 in the first row it is not the largest ID read.
        QCOMPARE(doc.structure.LastItemId, doc.structure.tree.count() - 1);
    }

    // Written IDs follow tree position and parent IDs are rewritten to match: 5 becomes 1, 9
    // becomes 2 and 17 becomes 3, and the closing separator line carries the new ID.
    void writeRenumbersByTreePosition()
    {
        Document doc;
        QVERIFY(ReadDocument(v7("ID: 17\nPID: 9\nBID: -1\nName: F\nType: 5\n----------17\n"
                                "ID: 5\nPID: -1\nBID: -1\nName: O\nType: 1\n----------5\n"
                                "ID: 9\nPID: 5\nBID: -1\nName: B\nType: 2\n----------9\n"),
                             doc).ok());
        const QByteArray out = WriteDocument(doc);
        QVERIFY(out.contains(crlf("ID: 1\nPID: -1\nBID: -1\nName: O\nType: 1\n")));
        QVERIFY(out.contains(crlf("ID: 2\nPID: 1\nBID: -1\nName: B\nType: 2\n")));
        QVERIFY(out.contains(crlf("ID: 3\nPID: 2\nBID: -1\nName: F\nType: 5\n----------3\n")));
        // The last item's separator ends the file, so nothing is written after the structure.
        QVERIFY(out.endsWith(crlf("----------3\n")));
    }

    void resultLines()
    {
        Document doc;
        QVERIFY(ReadDocument(v7("ID: 1\nPID: -1\nBID: -1\nName: O\nType: 1\nFP_String: F;1;2\n----------1\n"
                                "ID: 2\nPID: 1\nBID: -1\nName: M\nType: 23\nProtVer: 2\n"
                                "ResText: D;13;12;2026;10;22;33\nResText: X#L1#PRold\nFP_String: F;101;1\n----------2\n"
                                "ID: 3\nPID: 1\nBID: -1\nName: PV\nType: 24\nResText: X#PD01.01.2026  08:00:00\n"
                                "ResText: X#PNpv\nFP_String: F;202;2;0\nFP_String: Xnot raw\n----------3\n"
                                "ID: 4\nPID: 1\nBID: -1\nName: N\nType: 23\nResText: X#L1 #L1 twice\nFP_String: F;5\n----------4\n"),
                             doc).ok());
        // Raw lines only for result nodes.
        QVERIFY(byName(doc, "O")->item.FP_Strings.isEmpty());
        const TStructItemData &m = byName(doc, "M")->item;
        // The date record's fields become day.month.year, then two blanks, then
        // hour:minute:second, so "D;13;12;2026;10;22;33" gives "X#PD13.12.2026  10:22:33".
        QCOMPARE(m.ResText.first(), QString("X#PD13.12.2026  10:22:33"));
        // M's stored level line and its one raw line yield a single counted result.
        QCOMPARE(m.ResultCount, 1);
        QCOMPARE(byName(doc, "N")->item.ResultCount, 1); // "#L1" twice in one line counts once
        // ProtVer does not leak from the item before.
        QCOMPARE(byName(doc, "PV")->item.ProtVer, 0);
        const QByteArray out = WriteDocument(doc);
        // Level lines are rebuilt from the raw lines, so only the note, date and status lines go.
        QVERIFY(out.contains(crlf("ResText: X#PD13.12.2026  10:22:33\nFP_String: F;101;1\n")));
        QVERIFY(!out.contains("X#L1#PRold"));
        // The PV date line is rebuilt from its raw line (function 202) and not written.
        QVERIFY(out.contains(crlf("Type: 24\nResText: X#PNpv\nFP_String: F;202;2;0\n")));
        // A record that is not decoded is still the node's: it stays.
        QVERIFY(out.contains(crlf("FP_String: F;202;2;0\nFP_String: Xnot raw\n----------")));
    }

    // Raw lines that do not begin with "F" (from files written elsewhere) keep their node and
    // survive a save; only "F" lines are decoded.
    void rawLinesOtherThanF_data()
    {
        // raw is what FP_Strings must hold in file order; decoded is what FakeDecoder logged, with
        // "0|" because these records carry no ProtVer line.
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QStringList>("raw");
        QTest::addColumn<QStringList>("decoded");
        QTest::newRow("only other lines") << QByteArray("ResText: X#PNnote\nFP_String: G;7;1\nFP_String: ;;\n")
                                          << QStringList{"G;7;1", ";;"} << QStringList{};
        QTest::newRow("mixed") << QByteArray("FP_String: R;1\nFP_String: F;101;1\nFP_String: x\n")
                               << QStringList{"R;1", "F;101;1", "x"} << QStringList{"0|F;101;1"};
        // The raw lines come before the "Type: 23" line, so they are read before the item is known
        // to be a result node and must still be kept.
        QTest::newRow("before the type line")
            << QByteArray("FP_String: Q;2\nFP_String: F;5;0\n") << QStringList{"Q;2", "F;5;0"} << QStringList{"0|F;5;0"};
    }
    void rawLinesOtherThanF()
    {
        QFETCH(QByteArray, record);
        QFETCH(QStringList, raw);
        QFETCH(QStringList, decoded);
        // Only the "before the type line" row starts with a Q record, so this picks where the Type
        // line goes.
        const bool typeLast = record.startsWith("FP_String: Q");
        const QByteArray item = "ID: 1\nPID: -1\nBID: -1\nName: O\nType: 1\n----------1\n"
                                "ID: 2\nPID: 1\nBID: -1\nName: M\n"
            + (typeLast ? QByteArray(record + "Type: 23\n") : QByteArray("Type: 23\n" + record)) + "----------2\n";
        FakeDecoder decoder;
        ReadOptions options;
        options.decoder = &decoder;
        Document doc;
        QVERIFY(ReadDocument(v7(item.constData()), doc, options).ok());
        StructureNode *m = byName(doc, "M");
        QVERIFY(m);
        QCOMPARE(m->item.FP_Strings, raw);
        QCOMPARE(decoder.seen, decoded);
        const QByteArray written = WriteDocument(doc);
        // Each raw line must be written back as its own FP_String line ending in CR LF.
        for (const QString &line : raw)
            QVERIFY(written.contains(("FP_String: " + line + "\r\n").toLatin1()));
        Document again;
        QVERIFY(ReadDocument(written, again).ok());
        QCOMPARE(byName(again, "M")->item.FP_Strings, raw);
        // Reading the written file and writing it again must give the same bytes, so keeping these
        // lines is stable across saves.
        QCOMPARE(WriteDocument(again), written);
    }

    // The report header's instrument lines are the instrument's name, model, serial number and
    // firm data: written from the instrument data, only the non-empty ones.
    void headerInstrumentLines_data()
    {
        // instrument holds $InstrumentData% lines, headerSection the file's own $HeaderInstrData%
        // lines, and expected the section's lines after writing.
        QTest::addColumn<QByteArray>("instrument");
        QTest::addColumn<QByteArray>("headerSection");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("all four") << QByteArray("2: EurotestXE\n3: MI 3102H\n7: 123\n8: Firma\n") << QByteArray()
                                  << QByteArray("1: EurotestXE\n2: MI 3102H\n3: 123\n4: Firma\n");
        QTest::newRow("some empty") << QByteArray("1: 53\n3: MI 3102H\n8: Firma\n") << QByteArray()
                                    << QByteArray("2: MI 3102H\n4: Firma\n");
        QTest::newRow("header lines fill gaps") << QByteArray("3: MI 3102H\n") << QByteArray("1: Old\n2: Older\n")
                                                << QByteArray("1: Old\n2: MI 3102H\n");
        QTest::newRow("nothing") << QByteArray() << QByteArray() << QByteArray();
    }
    void headerInstrumentLines()
    {
        QFETCH(QByteArray, instrument);
        QFETCH(QByteArray, headerSection);
        QFETCH(QByteArray, expected);
        // The file is built with bare line feeds and converted as a whole below.
        const QByteArray file = "Version: 7\nCodePage: 1252\n\n\n\n\n$InstrumentData%\n" + instrument
            + "------\n\n$HeaderOperator%\n------\n\n$HeaderInstrData%\n" + headerSection
            + "------\n\n$EndTableData%\n------\n\n$ReportComments%\n------\n\n$StructureItems%\n";
        Document doc;
        QVERIFY(ReadDocument(crlf(file.constData()), doc).ok());
        const QByteArray written = WriteDocument(doc);
        const QByteArray section = "$HeaderInstrData%\n" + expected + "------\n";
        // On failure the whole written file is printed.
        QVERIFY2(written.contains(crlf(section.constData())), written.constData());
        Document again;
        QVERIFY(ReadDocument(written, again).ok());
        QCOMPARE(WriteDocument(again), written);
    }

    // ProtVer 3 reaches the decoder as protVer; the note line stays first in ResText, the
    // decoder's lines follow in raw order, both results count, and the unknown F;999 sets
    // newFunctionFound.
    void decoderSeam()
    {
        FakeDecoder decoder;
        ReadOptions options;
        options.decoder = &decoder;
        Document doc;
        QVERIFY(ReadDocument(v7("ID: 1\nPID: -1\nBID: -1\nName: M\nType: 23\nProtVer: 3\nResText: X#PNa\n"
                                "FP_String: F;101;1\nFP_String: F;999;0\n----------1\n"),
                             doc, options).ok());
        QCOMPARE(decoder.seen, (QStringList{"3|F;101;1", "3|F;999;0"}));
        QCOMPARE(byName(doc, "M")->item.ResText, (QStringList{"X#PNa", "X#L1#PR101", "X#L1#PR999"}));
        QCOMPARE(byName(doc, "M")->item.ResultCount, 2);
        QVERIFY(doc.newFunctionFound);
    }

    // What each version carries.
    void versions_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("outline");
        QTest::addColumn<QString>("check");
        // With no version line the version is 1 and header lines are positional: after op1, op2,
        // site1, site2 and foot, the sixth line wraps back to Operator1.
        QTest::newRow("no version line") << crlf("CodePage: 1252\n$HeaderOperator%\nop1\nop2\nsite1\nsite2\nfoot\nop1b\n------\n"
                                                 "$HeaderInstrData%\nname\nmodel\nsn\nfirm\n------\n$StructureItems%\n"
                                                 "ID: 1\nPID: -1\nBID: -1\nName: O\nType: 1\n----------1\n")
                                         << 1 << "0 0 All items\n  1 1 O" << "header";
        // The first line is taken as the code-page line, so its header marker is not seen.
        QTest::newRow("first line consumed") << crlf("$HeaderOperator%\nop1\n------\n$HeaderOperator%\nop2\n------\n"
                                                     "$StructureItems%\nID: 1\nType: 1\nName: O\n----------1\n")
                                             << 1 << "0 0 All items\n  1 1 O" << "consumed";
        // Blank lines before the version line are skipped.
        QTest::newRow("version line 1") << crlf("\n\nVersion: 1\nCodePage: 1252\n$HeaderOperator%\nop1\n------\n$StructureItems%\n"
                                               "ID: 1\nPID: -1\nBID: -1\nName: O\nType: 1\n----------1\n")
                                        << 1 << "0 0 All items\n  1 1 O" << "";
        // The first version line decides, so the file reads as version 7 and ShowIndex is read as
        // a version 7 key.
        QTest::newRow("7 then 36") << crlf("Version: 7\nVersion: 36\n$InstrumentData%\n1: 20\n------\n$HeaderOperator%\n------\n"
                                           "$HeaderInstrData%\n------\n$EndTableData%\n------\n$ReportComments%\nc\n------\n"
                                           "$StructureItems%\nID: 1\nPID: -1\nBID: -1\nName: O\nType: 1\nShowIndex: 3\n----------1\n")
                                   << 7 << "0 0 All items\n  1 1 O" << "showindex3";
        // Version 36 takes its code page from the file, skips the $EndTableData% text and reads
        // $ReportComments_1% to $ReportComments_4% into reportCommentLists 0 to 3.
        QTest::newRow("36 comment lists") << crlf("Version: 36\nCodePage: 1250\n$InstrumentData%\n------\n$HeaderOperator%\n------\n"
                                                  "$HeaderInstrData%\n------\n$EndTableData%\nskipped\n------\n$ReportComments%\nc\n------\n"
                                                  "$ReportComments_1%\none\n------\n$ReportComments_2%\n------\n$ReportComments_3%\n------\n"
                                                  "$ReportComments_4%\nfour\n------\n$StructureItems%\n"
                                                  "ID: 1\nPID: -1\nBID: -1\nName: O\nType: 1\nShowIndex: 3\nEditBox_DE_P1: x;\x14\n----------1\n")
                                          << 36 << "0 0 All items\n  1 1 O" << "lists";
        // The _SINA keys, including a ShowIndex_SINA that is not a number, do not stop the read or
        // disturb ShowIndex.
        QTest::newRow("12 with other forms") << crlf("Version: 12\nCodePage: 1252\n$InstrumentData%\n------\n$HeaderOperator%\n------\n"
                                                     "$HeaderInstrData%\n------\n$EndTableData%\n------\n$ReportComments%\n------\n$StructureItems%\n"
                                                     "ID: 1\nPID: -1\nBID: -1\nName: O\nType: 1\nShowIndex_SINA: x\nCreated_SINA: True\n"
                                                     "EditBox_SINA_P1: a;\x14\nShowIndex: 3\n----------1\n")
                                             << 12 << "0 0 All items\n  1 1 O" << "showindex3";
        // GraphString is kept, and the picture spans lines up to PictureEnd; in version 15
        // ShowIndex stays 0 although the line is present.
        QTest::newRow("15 graph string") << crlf("Version: 15\nCodePage: 1252\n$InstrumentData%\n------\n$HeaderOperator%\n------\n"
                                                 "$HeaderInstrData%\n------\n$EndTableData%\n------\n$ReportComments%\n------\n$StructureItems%\n"
                                                 "ID: 1\nPID: -1\nBID: -1\nName: M\nType: 23\nResText: X#PNa\nGraphString: 1;2;3\n"
                                                 "ShowIndex: 3\nPicture: 00FF\n0A0B\nPictureEnd\n----------1\n")
                                         << 15 << "0 0 All items\n  1 23 M" << "graph";
    }
    void versions()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, version);
        QFETCH(QString, outline);
        QFETCH(QString, check);
        Document doc;
        const ReadResult r = ReadDocument(file, doc);
        QVERIFY2(r.ok(), qPrintable(r.lineText));
        QCOMPARE(doc.version, version);
        QCOMPARE(::outline(doc), outline);
        // The first child of the root is the single item O or M in every row.
        const StructureNode *first = doc.structure.tree.root()->child(0);
        if (check == u"header") {
            QCOMPARE(doc.headerField(DocHeader::Operator1), QString("op1b")); // positional, repeating
            QCOMPARE(doc.headerField(DocHeader::Footer), QString("foot"));
            QCOMPARE(doc.headerInstrumentField(DocHeaderInstr::FirmData), QString("firm"));
        } else if (check == u"consumed") {
            QCOMPARE(doc.headerField(DocHeader::Operator1), QString("op2"));
        } else if (check == u"showindex3") {
            QCOMPARE(first->item.ShowIndex, 3);
        } else if (check == u"lists") {
            QCOMPARE(doc.codePage, 1250);
            QCOMPARE(doc.reportComments, QStringList{"c"});
            QCOMPARE(doc.reportCommentLists[0], QStringList{"one"});
            QCOMPARE(doc.reportCommentLists[3], QStringList{"four"});
            QCOMPARE(first->item.ShowIndex, 0); // no German keys in 36
            QVERIFY(first->item.ProtData_DE.editText(1).isEmpty());
            // Written as 36, the lists come back.
            Document again;
            QVERIFY(ReadDocument(WriteDocument(doc, {{36}}), again).ok());
            QCOMPARE(again.reportCommentLists, doc.reportCommentLists);
        } else if (check == u"graph") {
            QCOMPARE(first->item.GraphString, QString("1;2;3"));
            QCOMPARE(first->item.ShowIndex, 0);
        }
    }

    void codePageKeepsBytes()
    {
        // Windows-1250: 0x8A is Š, 0xB9 is ą. Written back with the same code page.
        QByteArray file = v7("ID: 1\nPID: -1\nBID: -1\nName: \x8A\xB9\x81\nType: 1\n----------1\n");
        file.replace("CodePage: 1252", "CodePage: 1250");
        Document doc;
        QVERIFY(ReadDocument(file, doc).ok());
        // 0x81 has no character in Windows-1250, so it comes through as U+0081 and is written back
        // as the same byte.
        QCOMPARE(doc.structure.tree.root()->child(0)->item.Name, QString("Šą\u0081"));
        QVERIFY(WriteDocument(doc).contains("Name: \x8A\xB9\x81\r\n"));
    }

    // Files with LF line ends give the same tree as CR LF files.
    void bareLineFeeds()
    {
        QByteArray file = v7("ID: 1\nPID: -1\nBID: -1\nName: O\nType: 1\n----------1\n");
        file.replace("\r\n", "\n");
        Document doc;
        QVERIFY(ReadDocument(file, doc).ok());
        QCOMPARE(::outline(doc), QString("0 0 All items\n  1 1 O"));
    }

    // Damaged files: a clear problem with its line, and everything read before it kept.
    void damaged_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("problem");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("outline");
        // The problem column holds ints, so the enum values are cast once here.
        const int nan = int(ReadProblem::NotANumber), early = int(ReadProblem::EndedEarly);
        QTest::newRow("bad version") << QByteArray("Version: seven\r\n") << nan << 1 << "";
        QTest::newRow("bad PID") << v7("ID: 1\nPID: -1\nBID: -1\nName: O\nType: 1\n----------1\n"
                                       "ID: 2\nPID: one\nName: B\nType: 2\n----------2\n")
                                 << nan << 30 << "0 0 All items\n  1 1 O";
        QTest::newRow("bad ShowIndex") << v7("ID: 1\nPID: -1\nBID: -1\nName: O\nType: 1\nShowIndex: ?\n----------1\n")
                                       << nan << 28 << "0 0 All items";
        // The unfinished item is kept with type -1 and the partial name; a line of 0 means the
        // line is not checked.
        QTest::newRow("cut inside an item") << v7("ID: 1\nPID: -1\nBID: -1\nName: O\nType: 1\n----------1\nID: 2\nPID: 1\nName: Na")
                                            << early << 0 << "0 0 All items\n  1 1 O\n    2 -1 Na";
        QTest::newRow("cut in the header") << QByteArray("Version: 7\r\nCodePage: 1252\r\n$InstrumentData%\r\n1: 20\r\n")
                                           << early << 0 << "";
        QTest::newRow("binary garbage") << QByteArray("\x00\x01\xff\xfe garbage \x89PNG\r\n\x1a\n", 20) << early << 0 << "";
        QTest::newRow("empty file") << QByteArray() << early << 0 << "";
    }
    void damaged()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, problem);
        QFETCH(int, line);
        QFETCH(QString, outline);
        Document doc;
        const ReadResult r = ReadDocument(file, doc);
        QCOMPARE(int(r.problem), problem);
        // Only rows with a nonzero line check where the read stopped.
        if (line)
            QCOMPARE(r.line, line);
        QCOMPARE(::outline(doc), outline);
    }

    // A file that cannot be opened reports CannotOpen with the system's error text and leaves
    // hasFile false.
    void missingFile()
    {
        Document doc;
        const ReadResult r = readDocumentFile(QStringLiteral("/nonexistent/dir/x.TSR"), doc);
        QCOMPARE(r.problem, ReadProblem::CannotOpen);
        QVERIFY(!r.systemError.isEmpty());
        QVERIFY(!doc.hasFile);
    }

    // A file is read a chunk (1 MiB) at a time: wherever a chunk ends (inside a line, between
    // its CR and LF, right after it), the file gives what its bytes in memory give.
    void fileReadInChunks_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray items = crlf("ID: 1\nPID: -1\nBID: -1\nName: O\nType: 1\n----------1\n"
                                      "ID: 2\nPID: 1\nBID: -1\nName: M\nType: 23\nResText: X#PNa\n"
                                      "FP_String: F;101;1;0;0.12;ohm;!3F2A\n----------2\n");
        const QByteArray head = crlf("Version: 7\nCodePage: 1252\n\n$InstrumentData%\n------\n\n$HeaderOperator%\n"
                                     "------\n\n$HeaderInstrData%\n------\n\n$EndTableData%\n------\n\n"
                                     "$ReportComments%\n");
        // Equals the 1 MiB chunk the reader takes from a file.
        constexpr qsizetype kChunk = 1 << 20;
        // The CR lands at index kChunk + shift: -1 puts it on the chunk's last byte and its LF on
        // the next chunk's first, 0 puts it on the next chunk's first byte.
        for (int shift : {-3, -1, 0, 1, 2}) {
            // A comment line whose CR lies at the chunk's end plus shift.
            const QByteArray file = head + QByteArray(kChunk - head.size() + shift, 'c') + "\r\n------\r\n\r\n"
                                    + "$StructureItems%\r\n" + items + QByteArray("\r\n").repeated(5000) + items;
            QTest::newRow(qPrintable(QStringLiteral("CR at the end %1").arg(shift))) << file;
        }
        // No version line after more than a chunk of empty lines: read again from the start.
        QTest::newRow("no version line") << QByteArray("\r\n").repeated(kChunk) + crlf("CodePage: 1252\n$StructureItems%\n") + items;
        // The cut item forces an EndedEarly read after more than one chunk, so the problem and its
        // line must also agree between file and memory.
        QTest::newRow("cut inside an item") << head + QByteArray(kChunk, 'c') + "\r\n------\r\n$StructureItems%\r\n"
                                                   + items.left(items.size() - 20);
    }
    void fileReadInChunks()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.TSR"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(file) == file.size());
        f.close();
        Document inMemory, fromFile;
        const ReadResult a = ReadDocument(file, inMemory);
        // The same bytes are read from memory and from the file; problem, line, tree and written
        // output must all match.
        const ReadResult b = readDocumentFile(path, fromFile);
        QCOMPARE(int(b.problem), int(a.problem));
        QCOMPARE(b.line, a.line);
        QCOMPARE(::outline(fromFile), ::outline(inMemory));
        // More than one node makes sure the read got past the chunk boundary and the comparison is
        // not between two empty trees.
        QVERIFY(fromFile.structure.tree.count() > 1);
        QCOMPARE(WriteDocument(fromFile), WriteDocument(inMemory));
    }

    void reportValues()
    {
        const QString sep(QChar(0x14));
        // Each value ends in ";" and 0x14, and that one ";" is removed, so "a;" gives "a" and an
        // empty value gives "".
        QCOMPARE(splitReportValues("a;" + sep + ";" + sep + "c;"), (QStringList{"a", "", "c"}));
        // A NUL character inside a value is removed, so "a", NUL, "b;" gives "ab".
        QCOMPARE(splitReportValues(QString("a") + QChar(0) + "b;" + sep), QStringList{"ab"});
        // Only the final ";" is removed, so "x;y;" keeps its inner separator and gives "x;y".
        QCOMPARE(splitReportValues("x;y;" + sep), QStringList{"x;y"});
        // Rows of 22 values; a value ending in ";" mid-row does not end its row.
        QString device;
        for (int i = 0; i < 21; ++i)
            device += QString(i == 3 ? "x;" : "a") + ";" + sep;
        // The 22nd value is "b;;", whose extra ";" ends the row and is removed, giving "b".
        device += "b;;" + sep;
        for (int i = 0; i < 21; ++i)
            device += ";" + sep;
        // "c;;;" ends the second row and gives "c;".
        device += "c;;;" + sep;
        const QList<QStringList> rows = splitDeviceRows(device);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].size(), 22);
        QCOMPARE(rows[0][3], QString("x;"));
        QCOMPARE(rows[0][21], QString("b"));
        QCOMPARE(rows[1][21], QString("c;"));
        // CR is stored as 0x12 and LF as 0x11, and decoding restores the original.
        QCOMPARE(EncodeLineBreaks("a\r\nb"), QString("a") + QChar(0x12) + QChar(0x11) + "b");
        QCOMPARE(DecodeLineBreaks(EncodeLineBreaks("a\r\nb")), QString("a\r\nb"));
        // Numbers are not zero-padded and the "!" part is dropped.
        QCOMPARE(dateRecordToDisplayLine("D;1;2;2026;3;4;5;!x"), QString("X#PD1.2.2026  3:4:5"));
        // With only five numbers before the "!" part, the time has hours and minutes only.
        QCOMPARE(dateRecordToDisplayLine("D;1;2;2026;3;4;!5"), QString("X#PD1.2.2026  3:4"));
        QCOMPARE(resultFunctionCode("F;206;2;0"), 206);
        // A function field that is not a number gives -1.
        QCOMPARE(resultFunctionCode("F;x"), -1);
    }

    // Line breaks in a name or in the firm data become spaces on saving, while edit texts, row
    // columns and device cells keep them across a write and read.
    void typedTextsStayOnTheirLines()
    {
        Document doc;
        QVERIFY(ReadDocument(v7("ID: 1\nPID: -1\nBID: -1\nName: O\nType: 1\n----------1\n"
                                "ID: 2\nPID: 1\nBID: -1\nName: B\nType: 2\n----------2\n"),
                             doc).ok());
        StructureNode *o = byName(doc, "O");
        o->item.Name = "two\nlines";
        o->item.ProtData_DE.setEditText(5, "Firma\r\nStraße");
        StructureNode *b = byName(doc, "B");
        TFuseRCD_PrVal_DE row;
        row.Columns[0] = "x\ny";
        b->item.ProtData_DE.Rows << row;
        b->item.ProtData_DE.setDeviceCell(3, 4, "p\nq");
        doc.instrumentField(DocInstrument::FirmData) = "Firma\nOrt";
        Document again;
        QVERIFY(ReadDocument(WriteDocument(doc), again).ok());
        QCOMPARE(::outline(again), QString("0 0 All items\n  1 1 two lines\n    2 2 B"));
        QCOMPARE(again.instrumentField(DocInstrument::FirmData), QString("Firma Ort"));
        QCOMPARE(byName(again, "two lines")->item.ProtData_DE.editText(5), QString("Firma\r\nStraße"));
        QCOMPARE(byName(again, "B")->item.ProtData_DE.Rows[0].Columns[0], QString("x\ny"));
        QCOMPARE(byName(again, "B")->item.ProtData_DE.deviceCell(3, 4), QString("p\nq"));
    }
};

QTEST_GUILESS_MAIN(TestDocumentFormat)
#include "tst_documentformat.moc"
