/*
 * Fills a report's data when it is created. createProReportData first builds the sheet list, which
 * renumbers the items. It then walks the Object's subtree, filling each Object from last-used
 * contents and the instrument, and each board from last-used contents, the installation names and
 * its own name, followed by its circuit rows. buildCircuitRow reads quantities from the results
 * below a circuit through ExtractQuantity and merges several quantity names into one column with
 * CombineWorst. Numbering must come before filling, because each row's CircuitKey copies the
 * circuit's show index.
 */
#include "ProReportFill.h"

#include "ReportQuantities.h"
#include "core/structure/ItemType.h"

namespace dv {
namespace {
// Indexed by int(SheetKind), so the order must follow General, Measurements, Installation, Extra.
const char *const kSheetTag[] = {"P1", "P2", "P3", "P4"};

// Reads each named quantity in turn and keeps the worse one under rule; quantities that read empty
// are skipped, and an empty result means none of them held a value.
QString worstOf(ResultDocument &doc, const StructureNode &circuit, std::initializer_list<const char *> names,
                WorstRule rule)
{
    QString worst;
    for (const char *name : names) {
        const QString v = ExtractQuantity(doc, circuit, QString::fromLatin1(name), rule).text;
        if (v.isEmpty())
            continue;
        // The new value goes first, so on equal numbers the value found earlier stays unless only
        // the new one carries the rule's bound marker ('>' for Max, '<' for Min); when neither
        // side has a number the winner is empty and worst is kept.
        const CombinedValue c = CombineWorst(v, worst, rule);
        if (!c.winner.isEmpty())
            worst = c.text;
    }
    return worst;
}

// Only both halves empty gives an empty cell; one missing half stays blank, e.g. "0.45" and ""
// give "0.45 / ".
QString pair(const QString &a, const QString &b)
{
    if (a.isEmpty() && b.isEmpty())
        return {};
    return a + QStringLiteral(" / ") + b;
}

// A placeholder text counts as no value, the same as an empty one.
bool counts(const QString &v)
{
    return !v.isEmpty() && !v.startsWith(noValuePlaceholder());
}
} // namespace

QString lastUsedFieldName(SheetKind kind, int field)
{
    return QStringLiteral("reEditBoxDE_%1_%2").arg(QLatin1String(kSheetTag[int(kind)])).arg(field);
}

QString lastUsedBoxName(SheetKind kind, int box)
{
    return QStringLiteral("reCheckBoxDE_%1_%2").arg(QLatin1String(kSheetTag[int(kind)])).arg(box);
}

// Example: "B16" and "" give "B16", "B16" and "B16" give "B16", "B16" and "C16" give the conflict
// text.
QString combineLineAndLoop(const QString &line, const QString &loop, const QString &conflictText)
{
    const bool hasLine = counts(line);
    const bool hasLoop = counts(loop);
    if (hasLine && hasLoop)
        return line == loop ? line : conflictText;
    if (hasLine)
        return line;
    if (hasLoop)
        return loop;
    return {};
}

TFuseRCD_PrVal_DE buildCircuitRow(ResultDocument &doc, const StructureNode &circuit)
{
    TFuseRCD_PrVal_DE row;
    row.CircuitKey = circuit.item.ShowIndex;
    // Maps the 1-based report column to Columns[c - 1]; columns 2-4, 6 and 13 are never set here
    // and keep their default.
    auto col = [&row](int c) -> QString & { return row.Columns[size_t(c - 1)]; };
    auto q = [&](const char *name, WorstRule rule) {
        return ExtractQuantity(doc, circuit, QString::fromLatin1(name), rule).text;
    };
    // Read once and shared by the three fuse columns 8-10.
    const QString conflict = doc.texts.text("Conflict_10");
    col(1) = circuit.item.Name;
    col(5) = worstOf(doc, circuit,
                     {"CONT_Rpl", "CONT_Rmi", "CONT_R", "CONT_Loop", "CONT_Rpl_LPE", "CONT_Rmi_LPE", "CONT_R_LPE"},
                     WorstRule::Max);
    col(7) = worstOf(doc, circuit, {"ISO_Rnpe", "ISO_Rlpe", "ISO_Rln", "ISO_R"}, WorstRule::Min);
    col(8) = combineLineAndLoop(q("Line_ArtChr8", WorstRule::Non), q("Loop_ArtChr8", WorstRule::Non), conflict);
    col(9) = combineLineAndLoop(q("Line_In9", WorstRule::Non), q("Loop_In9", WorstRule::Non), conflict);
    col(10) = combineLineAndLoop(q("Line_AusZ10", WorstRule::Non), q("Loop_AusZ10", WorstRule::Non), conflict);
    col(11) = pair(q("Z-LOOP_Z", WorstRule::Max), q("Z-LOOP_Isc", WorstRule::Min));
    col(12) = pair(q("Z-LINE_Z", WorstRule::Max), q("Z-LINE_Isc", WorstRule::Min));
    col(14) = q("RCD_Idn", WorstRule::Non);
    col(15) = q("RCD_I", WorstRule::Max);
    col(16) = q("RCD_t_X1", WorstRule::Max);
    col(17) = q("RCD_t_X5", WorstRule::Max);
    col(18) = q("RCD_Uc", WorstRule::Max);
    if (circuit.item.Status == 1 || measurementFailed(doc, circuit))
        col(19) = QStringLiteral("??");
    return row;
}

// Replaces every row, so earlier row contents of the board are dropped; TreeOrder is the 0-based
// position in boardCircuits order.
void buildCircuitRows(ResultDocument &doc, StructureNode &board)
{
    TProtocolData_DE &data = board.item.ProtData_DE;
    data.Rows.clear();
    int order = 0;
    for (StructureNode *c : boardCircuits(&board)) {
        TFuseRCD_PrVal_DE row = buildCircuitRow(doc, *c);
        row.TreeOrder = order++;
        data.Rows.append(row);
        c->item.ProtData_DE.Created = true;
    }
}

// Field 29 is the sheet's page field and is not loaded. Without a callback the loading is silently
// skipped. Fields 11 and 12 are written after the loading, so the instrument model and serial
// always win over remembered values.
void fillObjectOnCreate(StructureNode &object, const ProReportInputs &in)
{
    TProtocolData_DE &d = object.item.ProtData_DE;
    if (in.loadLastUsed) {
        for (int f = 1; f <= 28; ++f)
            if (in.lastUsedText)
                if (auto v = in.lastUsedText(lastUsedFieldName(SheetKind::General, f)))
                    d.setEditText(editTextIndex(SheetKind::General, f), *v);
        for (int b = 1; b <= boxCount(SheetKind::General); ++b)
            if (in.lastUsedFlag)
                if (auto v = in.lastUsedFlag(lastUsedBoxName(SheetKind::General, b)))
                    d.setCheckFlag(checkFlagIndex(SheetKind::General, b), *v ? 1 : 0);
    }
    d.setEditText(editTextIndex(SheetKind::General, 11), in.instrumentModel);
    d.setEditText(editTextIndex(SheetKind::General, 12), in.instrumentSerial);
    d.Created = true;
}

// Loads sheet 2 fields 1-4 and boxes 1-2, and sheet 3 fields 1-59 and boxes 1-8; the last field of
// each sheet is its page field.
void fillBoardOnCreate(ResultDocument &doc, StructureNode &board, const ProReportInputs &in)
{
    TProtocolData_DE &d = board.item.ProtData_DE;
    if (in.loadLastUsed) {
        auto load = [&](SheetKind kind, int fields, int boxes) {
            for (int f = 1; f <= fields; ++f)
                if (in.lastUsedText)
                    if (auto v = in.lastUsedText(lastUsedFieldName(kind, f)))
                        d.setEditText(editTextIndex(kind, f), *v);
            for (int b = 1; b <= boxes; ++b)
                if (in.lastUsedFlag)
                    if (auto v = in.lastUsedFlag(lastUsedBoxName(kind, b)))
                        d.setCheckFlag(checkFlagIndex(kind, b), *v ? 1 : 0);
        };
        load(SheetKind::Measurements, 4, 2);
        load(SheetKind::Installation, 59, 8);
    }
    // Row r goes to field 9 + r (fields 9-30) and column c to field 31 + c (fields 31-55). value()
    // gives an empty text past a list's end, so a short list blanks the remaining names even if
    // they were loaded just before.
    for (int r = 0; r < kSheet3Rows; ++r)
        d.setEditText(editTextIndex(SheetKind::Installation, 9 + r), in.connectionNames.value(r));
    for (int c = 0; c < kSheet3Columns; ++c)
        d.setEditText(editTextIndex(SheetKind::Installation, 31 + c), in.locationNames.value(c));
    d.setEditText(editTextIndex(SheetKind::Measurements, 4), board.item.Name);
    d.Created = true;
    buildCircuitRows(doc, board);
}

// buildSheetList with create set renumbers the Object's items first; filling must follow it, since
// the circuit rows copy those show indexes.
QList<TPageData_DE> createProReportData(ResultDocument &doc, const StructureTree &tree, StructureNode &object,
                                        const ProReportInputs &in)
{
    const QList<TPageData_DE> sheets = buildSheetList(tree, &object, true);
    for (StructureNode *n : object.subtreeInOrder()) {
        if (n->item.Type == ItemType::Object)
            fillObjectOnCreate(*n, in);
        else if (n->item.Type == ItemType::Block)
            fillBoardOnCreate(doc, *n, in);
    }
    return sheets;
}

} // namespace dv
