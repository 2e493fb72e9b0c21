#include "ProReportResults.h"

#include "core/document/Document.h"
#include "core/link/FirmwareVariant.h"
#include "ProReportEditing.h"
#include "core/app/AppContext.h"
#include "core/structure/ItemType.h"

namespace dv {

ProReportResults::ProReportResults(const AppContext &ctx, const Document &doc) : m_texts(ctx.texts()), m_doc(m_texts)
{
    m_doc.firmwareVariant = DeriveFirmwareVariant(doc.firmwareVariantSource(), VariantTarget::Child);
}

void proReportItemsArrived(const AppContext &ctx, Document &doc, StructureNode *arrived)
{
    if (!arrived)
        return;
    ProReportResults r(ctx, doc);
    const StructureTree &tree = doc.structure.tree;
    if (arrived->item.Type == ItemType::Block) {
        BoardAdded(r.results(), tree, *arrived);
        return;
    }
    if (arrived->item.Type == ItemType::Measurement || arrived->item.Type == ItemType::MeasurementCurve) {
        proReportResultsChanged(ctx, doc, arrived->parent());
        return;
    }
    CircuitsAdded(tree, *arrived, &r.results());
}

void proReportItemsLeaving(StructureNode *leaving)
{
    if (leaving && !leaving->isRoot())
        CircuitsRemoved(*leaving);
}

void proReportResultsChanged(const AppContext &ctx, Document &doc, StructureNode *circuit)
{
    if (!circuit || !isCircuitType(circuit->item.Type))
        return;
    ProReportResults r(ctx, doc);
    RefreshCircuitRow(r.results(), *circuit);
}

void proReportRenamed(StructureNode *renamed)
{
    StructureNode *object = objectOf(renamed);
    if (object && object->item.ProtData_DE.Created)
        RefreshReportNames(*object);
}

} // namespace dv
