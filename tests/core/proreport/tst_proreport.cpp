// The German report's core: the sheet list and numbering, filling on Create from a document with
// results, field copies across sheets, paste rules, structure changes after creation, the layouts
// as data, and the report data surviving a save and reopen.
#include "TestSupport.h"

#include "core/document/DocumentReader.h"
#include "core/document/DocumentWriter.h"
#include "core/proreport/ProReportEditing.h"
#include "core/proreport/ProReportResults.h"
#include "core/proreport/SheetLayout.h"
#include "core/structure/ItemType.h"

#include <QTest>

using namespace dv;

namespace {
// Returns the key itself in square brackets. The row columns then show which text key was chosen,
// as in "[Conflict_10]".
class KeyTexts : public ResultTexts
{
public:
    QString text(const QByteArray &key) const override { return QLatin1Char('[') + QString::fromLatin1(key) + u']'; }
};

// Appends a child with only its Type and Name set and returns the new node.
StructureNode *add(StructureTree &t, StructureNode *parent, int type, const QString &name)
{
    TStructItemData d;
    d.Type = type;
    d.Name = name;
    return t.addChild(parent, d);
}

// An Object with boards of the given circuit counts.
void buildBoards(StructureTree &t, const QList<int> &circuits)
{
    // The root gets ShowIndex -1; sheetList checks numbers only on the items below it.
    StructureNode *root = t.createRoot(TStructItemData());
    root->item.ShowIndex = -1;
    StructureNode *object = add(t, root, ItemType::Object, "OBJ");
    for (int b = 0; b < circuits.size(); ++b) {
        StructureNode *board = add(t, object, ItemType::Block, QStringLiteral("B%1").arg(b));
        // Circuit types cycle by position: c=0 is a Fuse, 1 an RCD, 2 a Connection, 3 a Fuse
        // again.
        for (int c = 0; c < circuits[b]; ++c)
            add(t, board, c % 3 == 0 ? ItemType::Fuse : (c % 3 == 1 ? ItemType::RCD : ItemType::Connection),
                QStringLiteral("C%1").arg(c));
    }
}

// Encodes each sheet as its kind plus one, with "+n" for the nth continuation. For example,
// "1,2,2+1,3" is sheet 1, a measurement sheet, its first continuation, then sheet 3.
QString kinds(const QList<TPageData_DE> &sheets)
{
    QStringList k;
    for (const TPageData_DE &s : sheets)
        k << QString::number(int(s.kind) + 1) + (s.continuation ? QStringLiteral("+%1").arg(s.continuation) : QString());
    return k.join(u',');
}

// Reads the test site file with results; createFillsRows and the later tests rely on its boards
// and circuits.
bool loadSite(Document &doc)
{
    return readDocumentFile(dvtest::testData(QStringLiteral("protocol/site.TSR")), doc).ok();
}

// Returns the first node in walk order with that name, or null if there is none. The found check
// keeps later matches from replacing it.
StructureNode *byName(const StructureTree &t, const QString &name)
{
    StructureNode *found = nullptr;
    t.walk([&](StructureNode &n) {
        if (!found && n.item.Name == name)
            found = &n;
    });
    return found;
}

// Builds the Create inputs. The instrument model and serial come from the document. The last-used
// lookups know only sheet 1 field 5 and box 7. There are 22 connection names and 25 location
// names.
ProReportInputs inputsFor(const Document &doc)
{
    ProReportInputs in;
    in.instrumentModel = doc.instrumentField(DocInstrument::Model);
    in.instrumentSerial = doc.instrumentField(DocInstrument::SerialNumber);
    in.lastUsedText = [](const QString &name) -> std::optional<QString> {
        if (name == u"reEditBoxDE_P1_5")
            return QStringLiteral("Elektro Meier");
        return std::nullopt;
    };
    in.lastUsedFlag = [](const QString &name) -> std::optional<bool> {
        if (name == u"reCheckBoxDE_P1_7")
            return true;
        return std::nullopt;
    };
    for (int r = 0; r < 22; ++r)
        in.connectionNames << QStringLiteral("Anschluss %1").arg(r + 1);
    for (int c = 0; c < 25; ++c)
        in.locationNames << QStringLiteral("Raum %1").arg(c + 1);
    return in;
}
} // namespace

class TestProReport : public QObject
{
    Q_OBJECT
private slots:
    // Each form of sheet 1 names its own rules: E-CHECK and the German instrument standard on the
    // ZVEH form only.
    void sheet1FormTexts_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // The ZVEH form must show E-CHECK and the German instrument standard, and must not show
        // the Austrian standard.
        QTest::newRow("ZVEH") << int(ProForm::Zveh)
                              << QStringList{"E-CHECK", "Verwendete Messgeräte nach DIN VDE 0413 / DIN EN 61557"}
                              << QStringList{"ÖVE E 8001-6-63"};
        QTest::newRow("ÖVE") << int(ProForm::Ove)
                             << QStringList{"ÖVE E 8001-6-63", "Verwendete Messgeräte nach ÖVE/ÖNORM EN 61557"}
                             << QStringList{"E-CHECK", "DIN VDE 0413"};
    }
    void sheet1FormTexts()
    {
        QFETCH(int, form);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QString all;
        // The texts of all sheet 1 elements are joined, so a phrase is found wherever it lies.
        for (const SheetElement &e : sheetLayout(SheetKind::General, ProForm(form)).elements)
            all += e.text + u'\n';
        for (const QString &t : present)
            QVERIFY2(all.contains(t), qPrintable(t));
        for (const QString &t : absent)
            QVERIFY2(!all.contains(t), qPrintable(t));
    }

    void sheetList_data()
    {
        QTest::addColumn<QList<int>>("circuits");
        QTest::addColumn<QString>("sheets");
        // 22 circuits fit one measurement sheet, so a 23rd circuit needs a continuation, "2+1".
        QTest::newRow("23 circuits: two measurement sheets") << QList<int>{23} << "1,2,2+1,3";
        QTest::newRow("22 circuits fit one sheet") << QList<int>{22} << "1,2,3";
        // A board without circuits still gets one measurement sheet.
        QTest::newRow("no circuits still one measurement sheet") << QList<int>{0} << "1,2,3";
        // There is a single sheet 1, and each board gets its own pair of sheets 2 and 3.
        QTest::newRow("two boards of five") << QList<int>{5, 5} << "1,2,3,2,3";
        // Without boards there is only sheet 1.
        QTest::newRow("no boards") << QList<int>{} << "1";
    }
    void sheetList()
    {
        QFETCH(QList<int>, circuits);
        StructureTree t;
        buildBoards(t, circuits);
        StructureNode *object = t.root()->child(0);
        // With the flag true, buildSheetList also numbers the items, and the checks below rely on
        // that.
        const QList<TPageData_DE> sheets = buildSheetList(t, object, true);
        QTEST(kinds(sheets), "sheets");
        for (int i = 0; i < sheets.size(); ++i) {
            // Positions count from 1, and each sheet's showIndex must find an item.
            QCOMPARE(sheets[i].position, i + 1);
            QVERIFY(itemByShowIndex(t, sheets[i].showIndex));
        }
        // Every item has a number; the Object first, each board before its circuits.
        t.walk([](StructureNode &n) { QVERIFY(n.isRoot() || n.item.ShowIndex > 0); });
        QCOMPARE(object->item.ShowIndex, 1);
        // Numbering runs depth first, so a board's first circuit follows the board directly.
        if (!circuits.isEmpty() && circuits[0] > 0)
            QCOMPARE(object->child(0)->child(0)->item.ShowIndex, object->child(0)->item.ShowIndex + 1);
        // Preview keeps the numbers and gives the same list.
        QCOMPARE(buildSheetList(t, object, false), sheets);
    }

    // Numbers kept elsewhere in the document stay; the report's items come after them.
    void numberingContinuesAfterOtherObjects()
    {
        StructureTree t;
        buildBoards(t, {2});
        StructureNode *other = add(t, t.root(), ItemType::Object, "OTHER");
        other->item.ShowIndex = 40;
        // Numbering starts after the highest ShowIndex already used, so 40 elsewhere makes the
        // Object 41.
        buildSheetList(t, t.root()->child(0), true);
        QCOMPARE(t.root()->child(0)->item.ShowIndex, 41);
        QCOMPARE(other->item.ShowIndex, 40);
    }

    void findObject()
    {
        StructureTree t;
        buildBoards(t, {1});
        StructureNode *object = t.root()->child(0);
        // From the root or from any circuit below it, the Object is found.
        QCOMPARE(findReportObject(t, t.root()), object);
        QCOMPARE(findReportObject(t, object->child(0)->child(0)), object);
        // A null start gives null.
        QCOMPARE(findReportObject(t, nullptr), nullptr);
        add(t, t.root(), ItemType::Block, "LOOSE");
        // A Block with no Object above it gives null.
        QCOMPARE(findReportObject(t, t.root()->child(1)), nullptr);
    }

    void createFillsRows()
    {
        Document doc;
        QVERIFY(loadSite(doc));
        const StructureTree &t = doc.structure.tree;
        KeyTexts texts;
        ResultDocument rd(texts);
        StructureNode *object = t.root()->child(0);
        // The site has one Object with two boards, so the list is sheet 1 and two pairs of sheets
        // 2 and 3.
        const QList<TPageData_DE> sheets = createProReportData(rd, t, *object, inputsFor(doc));
        QCOMPARE(kinds(sheets), QString("1,2,3,2,3"));

        const TProtocolData_DE &o = object->item.ProtData_DE;
        QVERIFY(o.Created);
        // Sheet 1 fields 11 and 12 get the instrument model and serial. Field 5 and box 7 come
        // from the last-used lookups.
        QCOMPARE(o.editText(11), QString("NV 310"));
        QCOMPARE(o.editText(12), QString("2307-0042"));
        QCOMPARE(o.editText(5), QString("Elektro Meier"));
        QCOMPARE(o.checkFlag(7), quint8(1));

        StructureNode *board = byName(t, "UV Erdgeschoss");
        const TProtocolData_DE &b = board->item.ProtData_DE;
        QVERIFY(b.Created);
        // editTextIndex maps a sheet's field number to the index in the item's edit texts. Field 4
        // of a board's measurement sheet holds the board name.
        QCOMPARE(b.editText(editTextIndex(SheetKind::Measurements, 4)), QString("UV Erdgeschoss"));
        // Installation field 9 gets the first connection name, and field 55 the 25th location
        // name.
        QCOMPARE(b.editText(editTextIndex(SheetKind::Installation, 9)), QString("Anschluss 1"));
        QCOMPARE(b.editText(editTextIndex(SheetKind::Installation, 55)), QString("Raum 25"));
        QCOMPARE(b.Rows.size(), 5);
        auto cols = [&](int row) {
            QStringList l;
            for (const QString &c : b.Rows[row].Columns)
                l << c;
            return l.join(u'|');
        };
        // Name | 2-4 | R PE | 6 | R ISO | Art | In | t | Zs/Ik | ZL/Ik | 13 | IΔn | I | t1 | t5 | Uc | code
        QCOMPARE(cols(0), QString("Küche Herd||||0.13||150|C16|16|0.4|0.45 / 510|0.41 / 560|||||||"));
        QCOMPARE(cols(1), QString("Bad Steckdosen||||||>999|B16|16|0.4|0.62 / 370|||30|21|23|12|4.1|"));
        QCOMPARE(cols(2), QString("Licht Flur||||||0.8|[Conflict_10]|10|0.4|0.58 / 400|0.52 / 440|||||||??"));
        // A circuit without results gives its name followed by 18 empty columns.
        QCOMPARE(cols(3), QString("Garage") + QString(18, u'|'));
        for (int r = 0; r < b.Rows.size(); ++r) {
            // CircuitKey ties each row to its circuit by ShowIndex. Each circuit is marked Created
            // as well.
            QCOMPARE(b.Rows[r].CircuitKey, byName(t, b.Rows[r].Columns[0])->item.ShowIndex);
            QCOMPARE(b.Rows[r].Flag1, quint8(0));
            QVERIFY(byName(t, b.Rows[r].Columns[0])->item.ProtData_DE.Created);
        }
    }

    void fieldCopies()
    {
        Document doc;
        QVERIFY(loadSite(doc));
        const StructureTree &t = doc.structure.tree;
        KeyTexts texts;
        ResultDocument rd(texts);
        StructureNode *object = t.root()->child(0);
        createProReportData(rd, t, *object, inputsFor(doc));
        StructureNode *b1 = byName(t, "UV Erdgeschoss");
        StructureNode *b2 = byName(t, "UV Obergeschoss");

        // "Kunden Nr.:" typed on a measurement sheet reaches every sheet of the report.
        storeFieldText(*b2, SheetKind::Measurements, 1, "K-77", true);
        // Typed field 1 on a measurement sheet reaches sheet 1 twice (fields 1 and 95) and field 1
        // of both sheets of every board.
        QCOMPARE(object->item.ProtData_DE.editText(1), QString("K-77"));
        QCOMPARE(object->item.ProtData_DE.editText(95), QString("K-77"));
        QCOMPARE(b1->item.ProtData_DE.editText(editTextIndex(SheetKind::Measurements, 1)), QString("K-77"));
        QCOMPARE(b1->item.ProtData_DE.editText(editTextIndex(SheetKind::Installation, 1)), QString("K-77"));
        QCOMPARE(b2->item.ProtData_DE.editText(editTextIndex(SheetKind::Installation, 1)), QString("K-77"));

        // The customer typed on sheet 3 goes to sheets 1 and 3, not into sheet 2's field 4.
        storeFieldText(*b1, SheetKind::Installation, 4, "Familie Gärtner", true);
        // A customer typed on sheet 3 goes to sheet 1 and to every sheet 3. Sheet 2 field 4 keeps
        // the board name.
        QCOMPARE(object->item.ProtData_DE.editText(4), QString("Familie Gärtner"));
        QCOMPARE(b2->item.ProtData_DE.editText(editTextIndex(SheetKind::Installation, 4)), QString("Familie Gärtner"));
        QCOMPARE(b2->item.ProtData_DE.editText(editTextIndex(SheetKind::Measurements, 4)), QString("UV Obergeschoss"));

        // Loading a sheet (not typed) and other fields stay with their item.
        storeFieldText(*b1, SheetKind::Measurements, 2, "P-1", false);
        // With the typed flag false, nothing is copied to other sheets.
        QCOMPARE(object->item.ProtData_DE.editText(2), QString());
        // Sheet 1 field 6 has no counterpart on sheet 3, so the typed text stays on the Object.
        storeFieldText(*object, SheetKind::General, 6, "Wohnhaus", true);
        QCOMPARE(b1->item.ProtData_DE.editText(editTextIndex(SheetKind::Installation, 6)), QString());

        // Typed cells beyond the board's rows are ignored.
        QVERIFY(storeCircuitCell(*b2, 0, 2, 3, "3"));
        // Row 2 is accepted but row 3 is past b2's rows, so storeCircuitCell returns false and
        // stores nothing.
        QVERIFY(!storeCircuitCell(*b2, 0, 3, 3, "3"));
        QCOMPARE(circuitCell(*b2, 0, 2, 3), QString("3"));
        // Column 0 of row 1 holds "2" from Create before it is overwritten.
        QCOMPARE(circuitCell(*b2, 0, 1, 0), QString("2"));
        storeCircuitCell(*b2, 0, 1, 0, "1.2");
        QCOMPARE(circuitCell(*b2, 0, 1, 0), QString("1.2"));
        // installationCell takes its two indexes in the opposite order to deviceCell: cell (21,
        // 24) is deviceCell(24, 21).
        storeInstallationCell(*b2, 21, 24, "x");
        QCOMPARE(installationCell(*b2, 21, 24), QString("x"));
        QCOMPARE(b2->item.ProtData_DE.deviceCell(24, 21), QString("x"));
    }

    void lastUsedAndEnterRules()
    {
        // Remembered names carry the sheet number, P1 or P3. Fields that are not remembered, such
        // as sheet 1 field 1, give an empty name.
        QCOMPARE(rememberedFieldName(SheetKind::General, 7), QString("reEditBoxDE_P1_7"));
        QCOMPARE(rememberedFieldName(SheetKind::General, 1), QString());
        QCOMPARE(rememberedFieldName(SheetKind::Installation, 5), QString("reEditBoxDE_P3_5"));
        QCOMPARE(rememberedBoxName(SheetKind::General, 16), QString("reCheckBoxDE_P1_16"));
        QCOMPARE(rememberedBoxName(SheetKind::General, 17), QString());
        QCOMPARE(rememberedBoxName(SheetKind::Measurements, 2), QString("reCheckBoxDE_P2_2"));
        // acceptsText limits the lines per field: three for sheet 1 field 4, two for field 17, one
        // for sheet 2 field 4, and at least two for sheet 3 field 5.
        QVERIFY(acceptsText(SheetKind::General, 4, "a\nb\nc"));
        QVERIFY(!acceptsText(SheetKind::General, 4, "a\nb\nc\nd"));
        QVERIFY(acceptsText(SheetKind::General, 17, "a\nb"));
        QVERIFY(!acceptsText(SheetKind::General, 17, "a\nb\nc"));
        QVERIFY(!acceptsText(SheetKind::Measurements, 4, "a\nb"));
        QVERIFY(acceptsText(SheetKind::Installation, 5, "a\nb"));
    }

    void paste_data()
    {
        QTest::addColumn<QSize>("block");
        QTest::addColumn<QRect>("selection");
        QTest::addColumn<int>("usableRows");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("cells");
        QTest::addColumn<QRect>("covered");
        // A 4x4 selection holds the 2x2 block twice each way, so it takes four copies, 16 cells,
        // covering the whole selection.
        QTest::newRow("2x2 into 4x4: four copies") << QSize(2, 2) << QRect(1, 1, 4, 4) << 22 << false << 16 << QRect(1, 1, 4, 4);
        QTest::newRow("2x2 into 3x3: refused") << QSize(2, 2) << QRect(1, 1, 3, 3) << 22 << true << 0 << QRect();
        QTest::newRow("2x2 into 1x4: refused") << QSize(2, 2) << QRect(1, 1, 1, 4) << 22 << true << 0 << QRect();
        QTest::newRow("2x2 into one cell") << QSize(2, 2) << QRect(3, 5, 1, 1) << 22 << false << 4 << QRect(3, 5, 2, 2);
        // A 4x3 selection is not refused. It takes two copies across and one down: 8 cells over a
        // 4x2 area.
        QTest::newRow("2x2 into 4x3: twice across, once down") << QSize(2, 2) << QRect(0, 0, 4, 3) << 22 << false << 8 << QRect(0, 0, 4, 2);
        // With 3 usable rows the last row index is 2, so a paste starting at row 2 keeps only that
        // row, 2 cells.
        QTest::newRow("cut at the last circuit row") << QSize(2, 2) << QRect(0, 2, 2, 4) << 3 << false << 2 << QRect(0, 2, 2, 1);
        // Column 19 is the last usable one, so only the block's first column is pasted.
        QTest::newRow("cut at the last column") << QSize(2, 1) << QRect(19, 0, 1, 1) << 22 << false << 1 << QRect(19, 0, 1, 1);
    }
    void paste()
    {
        QFETCH(QSize, block);
        QFETCH(QRect, selection);
        QFETCH(int, usableRows);
        CellBlock b;
        for (int r = 0; r < block.height(); ++r) {
            QStringList row;
            // Cells are named by row letter and column digit: "a0", "a1", "b0", "b1".
            for (int c = 0; c < block.width(); ++c)
                row << QStringLiteral("%1%2").arg(QChar(u'a' + r)).arg(c);
            b.rows << row;
        }
        const PastePlan plan = planPaste(b, selection, kSheet2Columns, usableRows);
        QTEST(plan.refused, "refused");
        QTEST(int(plan.cells.size()), "cells");
        QTEST(plan.covered, "covered");
        for (const PastedCell &c : plan.cells) {
            // Each pasted cell's text must equal the block cell that its offset from the selection
            // corner wraps to, modulo the block size.
            const int r = (c.row - selection.y()) % block.height();
            const int k = (c.column - selection.x()) % block.width();
            QCOMPARE(c.text, b.rows[r][k]);
        }
    }

    void structureChanges()
    {
        Document doc;
        QVERIFY(loadSite(doc));
        StructureTree &t = doc.structure.tree;
        KeyTexts texts;
        ResultDocument rd(texts);
        StructureNode *object = t.root()->child(0);
        createProReportData(rd, t, *object, inputsFor(doc));
        StructureNode *board = byName(t, "UV Erdgeschoss");
        // The value typed in column 2 of row 0 is found in Columns[1] of that row after it moves
        // down to index 1.
        storeCircuitCell(*board, 0, 0, 2, "NYM-J"); // typed into the first row

        // A new circuit placed first gets a row, and the rows follow the tree again.
        TStructItemData d;
        d.Type = ItemType::Fuse;
        d.Name = "Neu";
        // The new circuit is inserted at position 0. circuitsAdded gives it the largest ShowIndex
        // and rebuilds the rows in tree order, so the typed value moves down with its circuit.
        StructureNode *fresh = t.addChild(board, d, 0);
        circuitsAdded(t, *fresh);
        QCOMPARE(fresh->item.ShowIndex, largestShowIndex(t));
        QCOMPARE(board->item.ProtData_DE.Rows.size(), 6);
        QCOMPARE(board->item.ProtData_DE.Rows[0].Columns[0], QString("Neu"));
        QCOMPARE(board->item.ProtData_DE.Rows[0].CircuitKey, fresh->item.ShowIndex);
        QCOMPARE(board->item.ProtData_DE.Rows[1].Columns[1], QString("NYM-J"));

        // Deleting a circuit removes its row only.
        StructureNode *kitchen = byName(t, "Küche Herd");
        // circuitsRemoved is called before removeSubtree, while the node still exists.
        circuitsRemoved(*kitchen);
        t.removeSubtree(kitchen);
        QCOMPARE(board->item.ProtData_DE.Rows.size(), 5);
        QCOMPARE(board->item.ProtData_DE.Rows[1].Columns[0], QString("Bad Steckdosen"));

        // A new board under the created Object is numbered and built.
        StructureNode *b3 = add(t, object, ItemType::Block, "UV Keller");
        add(t, b3, ItemType::Fuse, "Heizung");
        // boardAdded numbers and creates a board added after Create, which adds a third pair of
        // sheets.
        boardAdded(rd, t, *b3);
        QVERIFY(b3->item.ProtData_DE.Created);
        QCOMPARE(b3->item.ProtData_DE.Rows.size(), 1);
        QVERIFY(b3->item.ShowIndex > 0);
        QCOMPARE(kinds(buildSheetList(t, object, false)), QString("1,2,3,2,3,2,3"));

        // Renaming: the board's field and the circuit's row follow.
        b3->item.Name = "UV Keller neu";
        // For a board, proReportRenamed copies the name into field 4 of its measurement sheet; for
        // a circuit, it updates column 0 of its row.
        proReportRenamed(b3);
        QCOMPARE(b3->item.ProtData_DE.editText(editTextIndex(SheetKind::Measurements, 4)), QString("UV Keller neu"));
        b3->child(0)->item.Name = "Heizung 2";
        proReportRenamed(b3->child(0));
        QCOMPARE(b3->item.ProtData_DE.Rows[0].Columns[0], QString("Heizung 2"));
        // A renamed Floor is nothing the report shows: the report is left as it is.
        StructureNode *floor = add(t, object, ItemType::Floor, "EG");
        b3->item.Name = "UV Keller alt";
        floor->item.Name = "OG";
        // The board was renamed to "alt" in the tree, but its field keeps "UV Keller neu" because
        // only a Floor was reported.
        proReportRenamed(floor);
        QCOMPARE(b3->item.ProtData_DE.editText(editTextIndex(SheetKind::Measurements, 4)), QString("UV Keller neu"));
    }

    // Every field and box of a sheet is in its layout once, inside the page, and no two overlap.
    void layouts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("form");
        QTest::newRow("sheet 1 ZVEH") << 0 << 0;
        QTest::newRow("sheet 1 ÖVE") << 0 << 1;
        QTest::newRow("sheet 2") << 1 << 0;
        QTest::newRow("sheet 3") << 2 << 0;
    }
    void layouts()
    {
        QFETCH(int, kind);
        QFETCH(int, form);
        const SheetKind k = SheetKind(kind);
        const SheetLayout &l = sheetLayout(k, ProForm(form));
        // The printable area lies 5 units in from each page edge.
        const QRectF printable(5, 5, l.pageSize.width() - 10, l.pageSize.height() - 10);
        QList<QRectF> taken;
        for (int f = 1; f <= fieldCount(k); ++f) {
            int n = 0;
            // A field may be a Field or a RoomLabel element; each number from 1 to fieldCount must
            // appear exactly once.
            for (const SheetElement &e : l.elements)
                n += (e.kind == ElementKind::Field || e.kind == ElementKind::RoomLabel) && e.number == f;
            QVERIFY2(n == 1, qPrintable(QStringLiteral("field %1 found %2 times").arg(f).arg(n)));
            taken << l.field(f)->rect;
        }
        for (int b = 1; b <= boxCount(k); ++b) {
            int n = 0;
            for (const SheetElement &e : l.elements)
                n += e.kind == ElementKind::Box && e.number == b;
            QVERIFY2(n == 1, qPrintable(QStringLiteral("box %1 found %2 times").arg(b).arg(n)));
            taken << l.box(b)->rect;
        }
        for (const SheetElement &e : l.elements)
            QVERIFY2(printable.contains(e.rect.topLeft()) && printable.contains(e.rect.bottomRight()),
                     qPrintable(QStringLiteral("%1 %2 at %3,%4 %5x%6").arg(e.name, e.text).arg(e.rect.x()).arg(e.rect.y()).arg(e.rect.width()).arg(e.rect.height())));
        if (l.table.rows)
            QVERIFY(printable.contains(l.table.bodyRect()) && printable.contains(l.table.header));
        // Every pair of fields and boxes is checked, so no two of them may intersect.
        for (int i = 0; i < taken.size(); ++i)
            for (int j = i + 1; j < taken.size(); ++j)
                QVERIFY2(!taken[i].intersects(taken[j]), qPrintable(QStringLiteral("%1 and %2 overlap").arg(i).arg(j)));
        // Only the measurement sheet is landscape.
        QCOMPARE(l.landscape, k == SheetKind::Measurements);
    }

    // What Create and the edits put into the items is written and read back unchanged.
    void survivesSaveAndReopen()
    {
        Document doc;
        QVERIFY(loadSite(doc));
        KeyTexts texts;
        ResultDocument rd(texts);
        StructureNode *object = doc.structure.tree.root()->child(0);
        createProReportData(rd, doc.structure.tree, *object, inputsFor(doc));
        // These edits go beyond what Create fills: a three-line customer text, ticked box 76 and
        // one installation cell.
        storeFieldText(*object, SheetKind::General, 4, "Familie Gärtner\nGartenstraße 5\n12345 Ort", true);
        storeBoxState(*object, SheetKind::General, 76, true);
        StructureNode *board = byName(doc.structure.tree, "UV Erdgeschoss");
        storeInstallationCell(*board, 3, 7, "2");
        const QByteArray first = WriteDocument(doc);
        Document again;
        QVERIFY(ReadDocument(first, again).ok());
        // Writing the reopened document must give the same bytes as the first write.
        QCOMPARE(WriteDocument(again), first);
        const auto a = doc.structure.tree.nodesInTreeOrder();
        const auto b = again.structure.tree.nodesInTreeOrder();
        QCOMPARE(a.size(), b.size());
        // Index 0 is the root, so it is skipped.
        for (size_t i = 1; i < a.size(); ++i) {
            QCOMPARE(b[i]->item.ShowIndex, a[i]->item.ShowIndex);
            if (a[i]->item.Type != ItemType::Object && a[i]->item.Type != ItemType::Block)
                continue;
            // The expected data comes from the original items, with each row's TreeOrder set to 0
            // first.
            TProtocolData_DE expected = a[i]->item.ProtData_DE;
            for (TFuseRCD_PrVal_DE &r : expected.Rows)
                r.TreeOrder = 0; // the file does not carry the sorting key
            QVERIFY(b[i]->item.ProtData_DE == expected);
        }
        // The reopened tree must also give the same sheet list.
        QCOMPARE(buildSheetList(again.structure.tree, again.structure.tree.root()->child(0), false),
                 buildSheetList(doc.structure.tree, object, false));
    }
};

QTEST_GUILESS_MAIN(TestProReport)
#include "tst_proreport.moc"
