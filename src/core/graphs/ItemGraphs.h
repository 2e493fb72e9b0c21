#pragma once
// The graph data of a structure item. The document reader rebuilds it for every item with raw
// result lines (through GraphingDecoder), and the item carries it in its GraphData slots: the
// time series from the graph string, the PV curve from a function-66 result.
#include "GraphParsing.h"
#include "PvGraphPlan.h"
#include "core/document/ResultLines.h"

#include <memory>

namespace dv {

// Parses the item's graph string and decodes its PV curve; sets or clears both slots.
void decodeItemGraphs(TStructItemData &item);

// The item's time series, null when it has no time points.
const TGraphData *timeGraphOf(const TStructItemData &item);
// The item's PV curve, null when it has no curve points.
const TGraphData_Solar *pvCurveOf(const TStructItemData &item);

// Draw Graph: the item has time points or PV points.
bool canDrawGraph(const TStructItemData &item);
// Show Table: the item has time points of a code other than 6.
bool canShowTable(const TStructItemData &item);

// A result decoder that also builds each item's graph data once its lines are decoded.
class GraphingDecoder : public ResultLineDecoder
{
public:
    explicit GraphingDecoder(std::unique_ptr<ResultLineDecoder> inner) : m_inner(std::move(inner)) {}
    QStringList displayLines(const QString &rawLine, int protVer, bool *unknownFunction) override
    {
        return m_inner->displayLines(rawLine, protVer, unknownFunction);
    }
    void itemDecoded(TStructItemData &item) override
    {
        m_inner->itemDecoded(item);
        decodeItemGraphs(item);
    }

private:
    std::unique_ptr<ResultLineDecoder> m_inner;
};

} // namespace dv
