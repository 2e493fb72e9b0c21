/*
 * Keeps a document's German report data in step with structure edits. Each hook builds a
 * ProReportResults, whose ResultDocument uses the program's texts and a firmware variant derived
 * from the document, and passes it to the editing functions. proReportMoveHooks splits a drop into
 * a step run while the item is still in its old place and a step run after the move. The two steps
 * share what was learned through one Before record.
 */
#include "ProReportResults.h"

#include "ProReportEditing.h"
#include "ProReportSheets.h"
#include "core/app/AppContext.h"
#include "core/document/Document.h"
#include "core/link/FirmwareVariant.h"
#include "core/structure/ItemType.h"

#include <memory>

namespace dv {
namespace {
// Renaming the Object or one of these items below it changes what its report shows.
bool renameConcernsReport(const StructureNode &n)
{
    // The Object itself always concerns its report; these types do so only when an Object or
    // Object_AN lies above them.
    static const QList<int> below{ItemType::Block, ItemType::Fuse, ItemType::RCD, ItemType::Connection,
                                  ItemType::Inverter, ItemType::Panel, ItemType::String,
                                  ItemType::DistributionBoard, ItemType::SubDistributionBoard, ItemType::Circuit_AN};
    if (n.item.Type == ItemType::Object)
        return true;
    if (!below.contains(n.item.Type))
        return false;
    for (const StructureNode *p = n.parent(); p; p = p->parent())
        if (p->item.Type == ItemType::Object || p->item.Type == ItemType::Object_AN)
            return true;
    return false;
}
} // namespace

// m_texts is declared before m_doc, so it is built first and can be handed to m_doc.
ProReportResults::ProReportResults(const AppContext &ctx, const Document &doc) : m_texts(ctx.texts()), m_doc(m_texts)
{
    m_doc.firmwareVariant = DeriveFirmwareVariant(doc.firmwareVariantSource(), VariantTarget::Child);
}

// A Block gets numbered and its rows built, a result node refreshes its parent circuit, and
// anything else is treated as circuits that arrived.
void proReportItemsArrived(const AppContext &ctx, Document &doc, StructureNode *arrived)
{
    if (!arrived)
        return;
    ProReportResults r(ctx, doc);
    const StructureTree &tree = doc.structure.tree;
    if (arrived->item.Type == ItemType::Block) {
        boardAdded(r.results(), tree, *arrived);
        return;
    }
    if (arrived->item.Type == ItemType::Measurement || arrived->item.Type == ItemType::MeasurementCurve) {
        proReportResultsChanged(ctx, doc, arrived->parent());
        return;
    }
    circuitsAdded(tree, *arrived, &r.results());
}

void proReportItemsLeaving(StructureNode *leaving)
{
    if (leaving && !leaving->isRoot())
        circuitsRemoved(*leaving);
}

// Items that are not Fuse, RCD or Connection have no circuit row and are ignored.
void proReportResultsChanged(const AppContext &ctx, Document &doc, StructureNode *circuit)
{
    if (!circuit || !isCircuitType(circuit->item.Type))
        return;
    ProReportResults r(ctx, doc);
    refreshCircuitRow(r.results(), *circuit);
}

void proReportRenamed(StructureNode *renamed)
{
    if (!renamed || !renameConcernsReport(*renamed))
        return;
    // Names are refreshed only once the Object's report has been created.
    StructureNode *object = objectOf(renamed);
    if (object && object->item.ProtData_DE.Created)
        refreshReportNames(*object);
}

SubtreeMoveHooks proReportMoveHooks(const AppContext &ctx, Document &source, Document &target)
{
    // What is known before the move and still needed after it.
    struct Before
    {
        StructureNode *oldBoard = nullptr;
        StructureNode *resultsOf = nullptr; // the circuit a result node leaves
        bool reorder = false;
    };
    // Shared so that both lambdas, copied into the hooks, read and write the same record;
    // beforeMove must run before afterMove.
    auto before = std::make_shared<Before>();
    SubtreeMoveHooks hooks;
    // The old board and the circuit a result node leaves are recorded here, because after the move
    // the parents have changed. reorder holds for a circuit moved within one document onto its own
    // board, e.g. a Fuse dragged from one place in board A to under an RCD in board A; only then
    // are its rows kept.
    hooks.beforeMove = [before, &source, &target](StructureNode &item, StructureNode &to) {
        before->oldBoard = circuitBoard(&item);
        before->resultsOf = isMeasurementType(item.item.Type) ? item.parent() : nullptr;
        before->reorder = &source == &target && isCircuitType(item.item.Type)
            && before->oldBoard == (to.item.Type == ItemType::Block ? &to : circuitBoard(&to));
        if (!before->reorder)
            proReportItemsLeaving(&item);
    };
    hooks.afterMove = [before, &ctx, &source, &target](StructureNode &moved) {
        if (before->reorder && before->oldBoard)
            sortCircuitRows(target.structure.tree, *before->oldBoard);
        else
            proReportItemsArrived(ctx, target, &moved);
        // The left circuit is refreshed only while it is still in the source tree.
        if (before->resultsOf && source.structure.tree.contains(before->resultsOf))
            proReportResultsChanged(ctx, source, before->resultsOf);
    };
    return hooks;
}

} // namespace dv
