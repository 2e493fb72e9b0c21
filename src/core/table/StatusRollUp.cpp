/*
 * Computes the Status byte of every node from the raw result lines stored on result nodes.
 * resultVerdict finds a decoded record's verdict through the field map of its function code.
 * RollUpStatus makes three passes in tree order: result nodes from their lines, structure items
 * from their direct result children, then repeated passes that carry sub-item failures upward
 * until nothing changes. A single ResultDocument is cleared and reused for every line.
 */
#include "StatusRollUp.h"

#include "ResultsTable.h"
#include "core/results/FieldMap.h"
#include "core/results/ResultDecoder.h"
#include "core/structure/StructureTree.h"

#include <QSet>

namespace dv {
namespace {
// Functions whose records carry a verdict; the members of a group share one sub-record.
const QSet<int> &verdictCodes()
{
    static const QSet<int> codes{1,  51, 101, 2,  18, 55,  102, 116, 3,  56,  103, 4,  52, 104, 5,  53, 105,
                                 6,  54, 106, 8,  57, 73,  108, 9,   58, 109, 13,  113, 14, 69, 114, 15, 68,
                                 115, 19, 26, 25, 61, 63,  125, 27,  62, 127, 28,  41, 16, 17, 20, 21, 22,
                                 23, 24, 29, 30, 31, 32, 35,  40,  42, 43,  64,  65, 66, 67, 71, 72, 80};
    return codes;
}

// The state byte a function's field map fills from the record's status field.
int statusByteIndex(int code)
{
    const FieldMap *map = fieldMapFor(code);
    if (!map)
        return -1;
    for (const FieldRule &rule : map->rules)
        for (const FieldAlt &alt : rule.alts)
            if (alt.act.kind == FieldAction::StateByte && alt.act.table == FieldAction::Status)
                return alt.act.target;
    return -1;
}
} // namespace

// Returns -1 for an undecoded line, a code without a sub-record, or a byte index outside 0 to 3;
// otherwise returns the byte itself.
int resultVerdict(const ResultDocument &doc)
{
    const int code = doc.current.code();
    SubRecord sr;
    if (code < 0 || !subRecordForCode(code, &sr))
        return -1;
    const int b = statusByteIndex(code);
    if (b < 0 || b > 3)
        return -1;
    return doc.current[sr].state[size_t(b)];
}

void RollUpStatus(StructureTree &tree, const ResultTexts &texts, const QString &firmwareVariant)
{
    const std::vector<StructureNode *> nodes = tree.nodesInTreeOrder();
    ResultDocument doc(texts);
    doc.firmwareVariant = firmwareVariant;
    doc.units = false; // a verdict is read from the state bytes alone

    // 1. Result nodes from their raw lines. Each starts from "passed", so a second roll-up
    // gives what the first gave.
    for (StructureNode *n : nodes) {
        TStructItemData &d = n->item;
        if (n->isRoot() || d.FP_Strings.isEmpty())
            continue;
        if (isResultNode(n))
            d.Status = 0;
        for (const QString &line : std::as_const(d.FP_Strings)) {
            ClearCurrentResult(doc);
            DecodeResultLine(doc, line, d.ProtVer, nullptr);
            const int code = doc.current.code();
            // A line that does not decode makes the whole node 3 and skips its remaining lines.
            if (code < 0) {
                d.Status = 3;
                break;
            }
            if (d.StatusSource != 5) {
                d.Status = d.StatusSource;
                continue;
            }
            if (verdictCodes().contains(code)) {
                const int v = resultVerdict(doc);
                // A passing or missing verdict leaves the status as it is, and a failure ends the
                // scan at 1. Any other value gives 7 but keeps reading, so a later failure can
                // still win.
                if (v == 0 || v < 0)
                    continue;
                if (v == 1) {
                    d.Status = 1;
                    break;
                }
                d.Status = 7;
            } else if (code == 201 || code == 202 || code == 204 || code == 206 || code == 207) {
                d.Status = 5;
            }
        }
    }

    // 2. Structure items from their own result nodes.
    for (StructureNode *n : nodes) {
        // Children with status 5 are left out. One failed child gives 1, any other nonzero status
        // gives 7, and otherwise the result is 0; an item with no counted result child gets 5.
        // This replaces whatever step 1 set on the item.
        if (n->isRoot() || isResultNode(n))
            continue;
        quint8 status = 0;
        bool any = false;
        for (int i = 0; i < n->childCount(); ++i) {
            const StructureNode *c = n->child(i);
            if (!isResultNode(c) || c->item.Status == 5)
                continue;
            any = true;
            if (c->item.Status == 1) {
                status = 1;
                break;
            }
            if (c->item.Status != 0)
                status = 7;
        }
        n->item.Status = any ? status : 5;
    }

    // 3. Failures of sub-items (not boards, rods or MPEs) reach the items above them.
    bool changed = true;
    // Statuses here only rise, from 0 to 7 or 1 or from 7 to 1, so the repeated passes end. Items
    // of type 4 or lower, and items with status 3 or 5, are never changed.
    while (changed) {
        changed = false;
        for (StructureNode *n : nodes) {
            TStructItemData &d = n->item;
            if (d.Type <= 4 || isResultNode(n) || d.Status == 1)
                continue;
            int c = 0;
            for (int i = 0; i < n->childCount(); ++i) {
                const StructureNode *ch = n->child(i);
                // Result children and children of type 2 to 4 do not pass their status up in this
                // step.
                if (isResultNode(ch) || (ch->item.Type >= 2 && ch->item.Type <= 4))
                    continue;
                if (ch->item.Status == 1) {
                    c = 1;
                    break;
                }
                if (ch->item.Status == 7)
                    c = 7;
            }
            if (c != d.Status && d.Status == 0) {
                d.Status = quint8(c);
                changed = true;
            } else if (d.Status == 7 && c == 1) {
                d.Status = 1;
                changed = true;
            }
        }
    }
}

} // namespace dv
