// The results table without widgets: markup parsing, row assignment and gathering, the text rows
// of copy and export, the status roll-up and the export formats.
#include "core/results/ResultDecoder.h"
#include "core/structure/StructureTree.h"
#include "core/table/ClipBrdText.h"
#include "core/table/DisplayMarkup.h"
#include "core/table/ResultsTable.h"
#include "core/table/StatusRollUp.h"
#include "core/table/SymbolTable.h"
#include "core/table/TableExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace dv;

namespace {
// Real-looking words where the tests compare text; other keys show as "[key]".
class Texts : public ResultTexts
{
public:
    // Keys without a word come back as "[key]", so a lookup of the wrong key shows up as a text
    // mismatch rather than an empty string.
    QString text(const QByteArray &key) const override
    {
        static const QHash<QByteArray, QString> words{
            {"text23_B", "PASS"}, {"text20_B", "FAIL"}, {"text22_B", "INCOMPLETE"}, {"text24", "ERROR"},
            {"text0", "No evaluation"}, {"imOhm", "Ohm"}, {"imStep", "ramp"}, {"imSmer", "rotation"},
            {"No_3", "No."}, {"Results_10", "Results"}, {"text304", "Line impedance"}};
        return words.value(key, QLatin1Char('[') + QString::fromLatin1(key) + QLatin1Char(']'));
    }
};

// A language text that carries codes of its own: "#K401" sets level 2, bold and size 9.
class CodedTexts : public ResultTexts
{
public:
    QString text(const QByteArray &key) const override
    {
        // Only text401 has a text, and it is made of codes; the rows of formatOfLine check that
        // these codes take effect when #K401 inserts it.
        return key == "text401" ? QStringLiteral("#L2#FB#H9Bold") : QString();
    }
};

TStructItemData item(int type, const QString &name, const QStringList &lines = {})
{
    TStructItemData d;
    d.Type = type;
    d.Name = name;
    d.ResText = lines;
    // Every line with "#L1" starts a result, so ResultCount counts those lines: kThree has three
    // of them (Voltage, Insulation, Loop). StatusSource is 5 for every item.
    d.ResultCount = int(std::count_if(lines.begin(), lines.end(), [](const QString &l) { return l.contains(QLatin1String("#L1")); }));
    d.StatusSource = 5;
    return d;
}

// A date line, then three results. Voltage has a #K023 status word and one level 2 line.
// Insulation has a #K020 status word, a level 2 line and a level 3 line. Loop has no status word
// and one level 2 line with a #S258 symbol.
const QStringList kThree = {"X#PD13.12.2026  10:22:33", "X#PR#L1Voltage#Cb#AR#K023", "X#PR#L2U: 230V",
                            "X#PR#L1Insulation#CR#AR#K020", "X#PR#L2R: 1.2M#S258", "X#PR#L3Um: 500V",
                            "X#PR#L1Loop", "X#PR#L2Z: 0.3#S258"};

// Root / Object / Block with one result node of three results, and a Fuse below with one more.
struct Doc
{
    // Only r1 and r2 carry result lines; the Object, the Board and F1 have none, so their result
    // counts are 0.
    StructureTree tree;
    StructureNode *object = nullptr, *block = nullptr, *fuse = nullptr, *r1 = nullptr, *r2 = nullptr;
    Doc()
    {
        StructureNode *root = tree.createRoot(item(0, "All"));
        object = tree.addChild(root, item(1, "Object"));
        block = tree.addChild(object, item(2, "Board"));
        r1 = tree.addChild(block, item(23, "M1", kThree));
        fuse = tree.addChild(block, item(5, "F1"));
        r2 = tree.addChild(fuse, item(23, "M2", {"X#PR#L1Loop#Cb#AR#K023", "X#PR#L2Z: 0.4#S258"}));
    }
};
} // namespace

class TstResultsTable : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("runs");
        QTest::addColumn<QString>("kind");
        // The first character before "#P" is skipped. "##" gives a literal "#", an unknown code
        // letter is dropped together with its code, and "#A" uses up the character after it.
        QTest::newRow("literal hash") << "X#PRa##b" << QStringList{"a", "#b"} << "R";
        QTest::newRow("unknown letter drops") << "X#PR#B5x" << QStringList{"5x"} << "R";
        QTest::newRow("argument consumed") << "X#PR#AXtext" << QStringList{"text"} << "R";
        QTest::newRow("text code") << "X#PR#K304: 1" << QStringList{"Line impedance: 1"} << "R";
        // A symbol code closes the current run and becomes a run of its own, so "Z: 1" and the
        // symbol are two runs.
        QTest::newRow("symbol own run") << "X#PRZ: 1#S258" << QStringList{"Z: 1", QString(QChar(0x3A9))} << "R";
        // Without "#P" the line has no kind, and everything after the first character is text. An
        // unknown kind letter also gives an empty kind but keeps the text.
        QTest::newRow("no kind") << "XA;1;2;0" << QStringList{"A;1;2;0"} << "";
        QTest::newRow("unknown kind") << "X#PTtext" << QStringList{"text"} << "";
        QTest::newRow("control chars and 255 dropped") << QString("X#PRa\x01" "b") + QChar(255) << QStringList{"ab"} << "R";
    }
    void parse()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, runs);
        QFETCH(QString, kind);
        const ParsedLine p = ParseLine(line, ParseMode::Write, Texts());
        QStringList got;
        for (int i = 0; i < p.runCount; ++i)
            got << p.run(i).Text;
        QCOMPARE(got, runs);
        // A null kind is compared as an empty QString so the "no kind" rows can state it as "".
        QCOMPARE(p.kind.isNull() ? QString() : QString(p.kind), kind);
    }

    void formatOfLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("levels and sizes") << "X#PR#L3#FB#H5one#HF#CR#ARtwo";
        QTest::newRow("date") << "X#PD13.12.2026  10:22:33";
        QTest::newRow("symbol keeps the state") << "X#PR#L2#H7Z: 1#S258#FU";
        QTest::newRow("codes inside a language text") << "X#PR#K401 rest";
        QTest::newRow("literal hash is no code") << "X#PR##L2#FI";
        QTest::newRow("no kind") << "XA;1;2;0";
        QTest::newRow("code cut off at the end") << "X#PR#H";
    }
    void formatOfLine()
    {
        // Row heights read only a line's format: it must be the state its drawn runs end with.
        QFETCH(QString, line);
        const CodedTexts texts;
        const ParsedLine p = ParseLine(line, ParseMode::Write, texts);
        // parseLineFormat has to agree with ParseLine on kind, level and every field of the final
        // state for each row, including a code cut off at the end of the line.
        const LineFormat f = parseLineFormat(line, texts);
        QCOMPARE(f.kind, p.kind);
        QCOMPARE(f.level, p.level);
        QCOMPARE(f.levelSet, p.levelSet);
        QCOMPARE(f.state.Size, p.state.Size);
        QCOMPARE(f.state.Style, p.state.Style);
        QCOMPARE(f.state.FontName, p.state.FontName);
        QCOMPARE(f.state.Colour, p.state.Colour);
        QCOMPARE(f.state.Alignment, p.state.Alignment);
        // For this row the codes come from CodedTexts' "#L2#FB#H9" inside the language text, and
        // they must still set level 2, size 9 and bold.
        if (QByteArray(QTest::currentDataTag()) == "codes inside a language text") {
            QCOMPARE(f.level, 2);
            QCOMPARE(f.state.Size, 9);
            QCOMPARE(f.state.Style, int(StyleBold));
        }
    }

    void runStates()
    {
        // Bold set before the first word stays on; "#CR" makes the second word bold red;
        // "#AR" puts it to the right; the size at the end of the line is the line's.
        const ParsedLine p = ParseLine("X#PR#L3#FB#H5one#HF#CR#ARtwo", ParseMode::Write, Texts());
        QCOMPARE(p.runCount, 2);
        QCOMPARE(p.level, 3);
        QCOMPARE(p.run(0).Style, int(StyleBold));
        QCOMPARE(p.run(0).Colour, MarkupColour::Black);
        QCOMPARE(p.run(1).Colour, MarkupColour::Red);
        QCOMPARE(p.run(1).Style, int(StyleBold));
        QCOMPARE(p.run(1).Alignment, int(AlignRight));
        // "#H5" and then "#HF" leave Size at 15 at the end of the line, and that is the line's
        // size.
        QCOMPARE(p.state.Size, 15);
    }

    void twentyRunsAtMost()
    {
        QString line = "X#PR";
        // Each "#S348" would open a run of its own. 25 of them go past the cap, so runCount stops
        // at kMaxRuns.
        for (int i = 0; i < 25; ++i)
            line += "#S348";
        QCOMPARE(ParseLine(line, ParseMode::Write, Texts()).runCount, kMaxRuns);
    }

    void symbolsInTextMode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("image");
        QTest::newRow("ohm") << 258 << "Ohm" << "";
        QTest::newRow("step") << 320 << "ramp" << "imStep";
        QTest::newRow("degree") << 309 << QString::fromLatin1("AC x 1 180\xB0") << "imAC1180";
        QTest::newRow("pass mark") << 348 << "  " << "imPass";
        QTest::newRow("greek nothing") << 275 << "" << "";
        QTest::newRow("ge") << 270 << ">=" << "";
    }
    void symbolsInTextMode()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QString, image);
        const SymbolInfo *s = symbolInfo(code);
        QVERIFY(s);
        // The clip text of a symbol can come through ResultTexts, so these rows depend on Texts'
        // words such as "Ohm" and "ramp"; some symbols have an empty clip text.
        QCOMPARE(symbolClipText(*s, Texts()), text);
        // A symbol without an image gives a null pointer, which is compared as "".
        QCOMPARE(QString::fromLatin1(s->image ? s->image : ""), image);
    }

    void assignRowsFull()
    {
        Doc d;
        ResultsTable t;
        t.AssignRows(d.tree, d.object);
        // r1 gives a header row plus its 3 result rows (rows 1 to 4), and r2 gives a header plus 1
        // (rows 5 and 6). Row 0 and row 7 gather nothing.
        QCOMPARE(t.CountRows(), 4 + 2);
        QCOMPARE(d.r1->item.FirstRow, 1);
        QCOMPARE(d.r2->item.FirstRow, 5);
        QCOMPARE(d.r1->item.FirstInGroup, quint8(1)); // first result under the Board
        QCOMPARE(d.r2->item.FirstInSubgroup, quint8(1)); // the Board is already marked
        const Texts texts;
        // A header row gathers an "X#PC" line, an "X#PS" line numbering the result node (1 for M1,
        // 2 for M2), the path with the roll-up status word, and the date line. The PC digit
        // differs per row: 2, 1, 0 in rows 1 to 3.
        QCOMPARE(t.GatherRowLines(1, texts), (QStringList{"X#PC2", "X#PS1", "X#PVObject / Board#Cb#AR" + texts.text("text23_B"), kThree[0]}));
        QCOMPARE(t.GatherRowLines(2, texts), (QStringList{"X#PC1", kThree[1], kThree[2]}));
        QCOMPARE(t.GatherRowLines(3, texts).first(), QString("X#PC0"));
        QCOMPARE(t.GatherRowLines(5, texts).at(1), QString("X#PS2"));
        QVERIFY(t.GatherRowLines(7, texts).isEmpty());
        QVERIFY(t.GatherRowLines(0, texts).isEmpty());
    }

    void assignRowsLowAndNoSub()
    {
        Doc d;
        ResultsTable t;
        t.setLevel(DetailLevel::Low);
        t.AssignRows(d.tree, d.object);
        // At Low the table has 4 rows instead of 6. Row 2 gathers one "X#PC1" for each of kThree's
        // 8 lines and no date line.
        QCOMPARE(t.CountRows(), 4);
        const QStringList low = t.GatherRowLines(2, Texts());
        QCOMPARE(low.count("X#PC1"), kThree.size());
        QVERIFY(!low.contains(kThree[0])); // no date line in a result row
        t.setLevel(DetailLevel::Full);
        t.setShowSub(false);
        // With setShowSub(false) only the start node's own results count. The Object has none, so
        // there are no rows and no nodes are shown.
        t.AssignRows(d.tree, d.fuse->parent()->parent()); // the Object has no own results
        QCOMPARE(t.CountRows(), 0);
        QCOMPARE(t.shownNodeCount(), 0);
        t.AssignRows(d.tree, d.block);
        QCOMPARE(t.CountRows(), 4);
        // Starting at the Board leaves out r2 under F1, and AssignRows resets r2's FirstRow to 0.
        QCOMPARE(d.r2->item.FirstRow, 0);
    }

    void headerPathEscapesNames()
    {
        Doc d;
        // A code in a name must be shown literally. The header cell keeps "#K02…" instead of
        // expanding #K020 into a status word.
        d.block->item.Name = "Board #K020";
        ResultsTable t;
        t.AssignRows(d.tree, d.block);
        // Each test calls CountRows after AssignRows and before reading rows, copying or
        // exporting.
        t.CountRows();
        const ClipGrid g = tableTextRows(t, false, Texts());
        QCOMPARE(g.cell(1, 1).left(19), QString("Object / Board #K02"));
    }

    void copyHeaderRow()
    {
        Doc d;
        ResultsTable t;
        t.AssignRows(d.tree, d.object);
        t.CountRows();
        // Columns 0 to 1 include the number column, so each line has a tab and the lines after the
        // first have an empty number cell. Column 1 alone drops the number and the tabs. Lines of
        // a cell are joined with CRLF.
        QCOMPARE(CopyCells(t, 1, 1, 0, 1, Texts()), QString("1\tObject / Board      PASS\r\n\t13.12.2026  10:22:33"));
        QCOMPARE(CopyCells(t, 1, 1, 1, 1, Texts()), QString("Object / Board      PASS\r\n13.12.2026  10:22:33"));
        // Levels: indent two blanks per step, level 3 hidden at Medium; a result's status word
        // stands six blanks after its title, as a header's does.
        QCOMPARE(CopyCells(t, 3, 3, 0, 1, Texts()), QString("\tInsulation      FAIL\r\n\t  R: 1.2MOhm\r\n\t    Um: 500V"));
        t.setLevel(DetailLevel::Medium);
        t.AssignRows(d.tree, d.object);
        t.CountRows();
        // At Medium the level 3 line "Um: 500V" is left out, and the level 2 line keeps its
        // two-blank indent.
        QCOMPARE(CopyCells(t, 3, 3, 0, 1, Texts()), QString("\tInsulation      FAIL\r\n\t  R: 1.2MOhm"));
    }

    void joinTrimsRuns_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        // When a run starts with the characters the previous one ended with, the overlap appears
        // once: "ab" and "bc" give "abc", "xab" and "abz" give "xabz". "A" after "F" is dropped as
        // well.
        QTest::newRow("same last char") << "X#PRab#CRbc" << "abc";
        QTest::newRow("same two chars") << "X#PRxab#CRabz" << "xabz";
        QTest::newRow("A after F") << "X#PRF#CRAx" << "Fx";
        QTest::newRow("marks collapse blanks") << "X#PR #S348 Text" << "  Text";
        // A right-aligned status word stands six blanks after the title, whether it comes from a
        // text code or is literal.
        QTest::newRow("status word apart") << "X#PR#L1RCD-Auslösezeit#Cb#AR#K023" << "RCD-Auslösezeit      PASS";
        QTest::newRow("status word not trimmed") << "X#PR#L1Erderwiderstand#CR#ARdone" << "Erderwiderstand      done";
        // Two right-aligned runs in a row ("FA", "IL") get one gap in front of them, not one each.
        QTest::newRow("one gap before two right runs") << "X#PRLoop#CR#ARFA#CbIL" << "Loop      FAIL";
        QTest::newRow("right run alone") << "X#PR#AROK" << "      OK";
    }
    void joinTrimsRuns()
    {
        QFETCH(QString, line);
        QFETCH(QString, text);
        // Uses ClipBrd mode, which is the mode copy and export read.
        QCOMPARE(joinResultRuns(ParseLine(line, ParseMode::ClipBrd, Texts())), text);
    }

    void textExport()
    {
        Doc d;
        ResultsTable t;
        t.AssignRows(d.tree, d.object);
        t.CountRows();
        ExportOptions o;
        o.delimiter = ";";
        o.lineEnd = "\n";
        const QByteArray full = exportText(t, Texts(), o);
        // The first line is the "No." and "Results" titles joined by the delimiter. Rows end with
        // lineEnd, cells are joined by the delimiter, and the last line has no line end.
        QVERIFY(full.startsWith("No.;Results\n1;Object / Board      PASS\n;13.12.2026  10:22:33\n"));
        QVERIFY(!full.endsWith('\n'));
        // The text export spells the Ohm symbol as a word, the same as the copy.
        QVERIFY(full.endsWith(";  Z: 0.4Ohm"));
        t.setLevel(DetailLevel::Low);
        t.AssignRows(d.tree, d.object);
        t.CountRows();
        QVERIFY(exportText(t, Texts(), o).count('\n') < full.count('\n'));
        // No result shown: an empty file.
        t.AssignRows(d.tree, nullptr);
        t.CountRows();
        QVERIFY(exportText(t, Texts(), o).isEmpty());
    }

    void exportTextKeepsDelimiters()
    {
        Doc d;
        d.block->item.Name = "A;B";
        ResultsTable t;
        t.AssignRows(d.tree, d.block);
        t.CountRows();
        ExportOptions o;
        o.delimiter = ";";
        // The text export writes a delimiter inside a name as it is, without quoting.
        QVERIFY(exportText(t, Texts(), o).contains("1;Object / A;B"));
        const QByteArray csv = exportCsv(t, Texts());
        QVERIFY(csv.startsWith("Item,No,Row,Level,Status,Text\r\n"));
        // CSV names the item by a path joined with "/" and no blanks. The Row column holds
        // "header" or the result's number, and Status is empty for Loop. The multi-line text is
        // quoted with "\n" inside, records end with CRLF, and the symbol is written as Ω.
        QVERIFY(csv.contains("Object/A;B/M1,1,header,full,PASS,\"Object / A;B      PASS\n13.12.2026  10:22:33\"\r\n"));
        QVERIFY(csv.contains("Object/A;B/M1,1,2,full,FAIL,\"Insulation      FAIL\n  R: 1.2M\u03A9\n    Um: 500V\"\r\n"));
        QVERIFY(csv.contains("Object/A;B/M1,1,3,full,,\"Loop\n  Z: 0.3\u03A9\"\r\n"));
    }

    void jsonExport()
    {
        Doc d;
        // The record after "F;" gives the result's function (109), and its value "12.5m" with the
        // unit becomes the number 12.5, unit "mA" and text "12.5mA".
        d.r2->item.FP_Strings = {"F;109;;0;-;12.5m;1;"};
        ResultsTable t;
        t.AssignRows(d.tree, d.block);
        t.CountRows();
        const QJsonObject root = QJsonDocument::fromJson(exportJson(t, Texts(), {})).object();
        QCOMPARE(root.value("level").toString(), QString("full"));
        const QJsonArray children = root.value("item").toObject().value("children").toArray();
        // Starting at the Board, its children are r1 (number 1) and the Fuse; r2 sits under the
        // Fuse.
        QCOMPARE(children.size(), 2);
        QCOMPARE(children.at(0).toObject().value("no").toInt(), 1);
        const QJsonObject fuse = children.at(1).toObject();
        QCOMPARE(fuse.value("name").toString(), QString("F1"));
        const QJsonObject result = fuse.value("children").toArray().at(0).toObject().value("results").toArray().at(0).toObject();
        QCOMPARE(result.value("function").toInt(), 109);
        const QJsonObject v1 = result.value("values").toArray().at(0).toObject();
        QCOMPARE(v1.value("field").toString(), QString("V1"));
        QVERIFY(v1.value("value").isDouble()); // a number where it is one
        QCOMPARE(v1.value("value").toDouble(), 12.5);
        QCOMPARE(v1.value("unit").toString(), QString("mA"));
        QCOMPARE(v1.value("text").toString(), QString("12.5mA"));
        // Compact unless asked otherwise.
        QVERIFY(!exportJson(t, Texts(), {}).contains('\n'));
        ExportOptions pretty;
        pretty.prettyJson = true;
        // Pretty output is indented by four blanks per level; the default has no line breaks at
        // all.
        QVERIFY(exportJson(t, Texts(), pretty).contains("\n    \""));
    }

    // A value is named by the label the table shows in front of it, whole; without one by the
    // report quantity it gives, else by its field.
    void jsonValuesAreNamed_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        const QString rcd = "F;109;;0;-;12.5m;1;";
        QTest::newRow("short label") << rcd << QStringList{"X#PR#L2Ia: 12.5mA  Z: 12.5"} << "V1" << "Ia";
        QTest::newRow("words") << rcd << QStringList{"X#PR#L3Trip current: 12.5mA"} << "V1" << "Trip current";
        QTest::newRow("words after a pair") << rcd << QStringList{"X#PR#L2Z: 0.3#S258  Trip current: 12.5mA"} << "V1"
                                            << "Trip current";
        QTest::newRow("after a pair, one blank") << rcd << QStringList{"X#PR#L2Um: 500V Ia: 12.5mA"} << "V1" << "Ia";
        QTest::newRow("no label, no quantity") << rcd << QStringList{"X#PR#L212.5mA"} << "V1" << "V1";
        QTest::newRow("no label, quantity") << "F;105;0;0;3;*F;;;-;0.3;120;0.4;90;" << QStringList{} << "V3" << "Z-LOOP_Z";
    }

    void jsonValuesAreNamed()
    {
        QFETCH(QString, raw);
        QFETCH(QStringList, shown);
        QFETCH(QString, field);
        QFETCH(QString, name);
        Doc d;
        d.r2->item.FP_Strings = {raw};
        d.r2->item.ResText = QStringList{"X#PR#L1Loop#Cb#AR#K023"} + shown;
        ResultsTable t;
        t.AssignRows(d.tree, d.fuse);
        t.CountRows();
        const QJsonObject root = QJsonDocument::fromJson(exportJson(t, Texts(), {})).object();
        const QJsonArray values = root.value("item").toObject().value("children").toArray().at(0).toObject()
                                      .value("results").toArray().at(0).toObject().value("values").toArray();
        QStringList seen;
        for (const QJsonValue &v : values) {
            // Keeps every field=name pair seen so that a failure lists them all.
            seen << v.toObject().value("field").toString() + "=" + v.toObject().value("name").toString();
            if (v.toObject().value("field").toString() == field) {
                QCOMPARE(v.toObject().value("name").toString(), name);
                return;
            }
        }
        QFAIL(qPrintable("no " + field + " among " + seen.join(", ")));
    }

    void findByPath()
    {
        Doc d;
        d.fuse->item.Name = "F 1/2";
        // An empty path gives the root. A path is matched against the tree's names, so "F 1/2" is
        // still found even though it contains a "/".
        QCOMPARE(findItemByPath(d.tree, ""), d.tree.root());
        QCOMPARE(findItemByPath(d.tree, "Object/Board"), d.block);
        QCOMPARE(findItemByPath(d.tree, "Object/Board/F 1/2"), d.fuse);
        QCOMPARE(findItemByPath(d.tree, "Object/Nothing"), nullptr);
        // itemPath joins names with "/" from below the root, without escaping a "/" inside a name.
        QCOMPARE(itemPath(d.r2), QString("Object/Board/F 1/2/M2"));
    }

    void rollUp()
    {
        Doc d;
        d.r1->item.FP_Strings = {"F;109;;0;-;12.5m;1;"}; // passed
        d.r2->item.FP_Strings = {"F;109;;1;-;12.5m;1;", "F;109;;0;-;1m;1;"};
        // The roll-up reads the FP_Strings records. r1 has one record with 0 in its fourth field
        // and ends at 0. r2 has a 1 before a 0 and ends at 1. The Fuse takes r2's 1, the Board
        // ends at 0, and the Object at 5.
        RollUpStatus(d.tree, Texts(), QString());
        QCOMPARE(int(d.r1->item.Status), 0);
        QCOMPARE(int(d.r2->item.Status), 1);
        QCOMPARE(int(d.block->item.Status), 0);
        QCOMPARE(int(d.fuse->item.Status), 1);
        QCOMPARE(int(d.object->item.Status), 5);
        // A record that cannot be read gives the result status 3, and the Fuse above it then rolls
        // up to 7.
        d.r2->item.FP_Strings = {"garbage"};
        RollUpStatus(d.tree, Texts(), QString());
        QCOMPARE(int(d.r2->item.Status), 3);
        QCOMPARE(int(d.fuse->item.Status), 7);
    }
};

// Runs with a core application only, since no widgets are used.
QTEST_GUILESS_MAIN(TstResultsTable)
#include "tst_resultstable.moc"
