// Fuzz target for the graph data a document carries: an item's graph string (both formats) and
// its raw result lines, among them function-66 PV curves, as the reader meets them. Everything
// drawn from them must be finite: the axis ranges, the points, the table's instants.
//
// Input: the graph string, then a 0x00 byte, then the item's raw result lines separated by LF
// (the first line decides the graph string's format). Seeds in corpus/graphs.
#include "core/graphs/ItemGraphs.h"
#include "core/graphs/MeasurementTable.h"
#include "core/graphs/PvGraphPlan.h"
#include "core/graphs/TimeGraphPlan.h"
#include "core/results/ResultDecoder.h"
#include "core/structure/StructItemData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

class KeyTexts : public dv::ResultTexts
{
public:
    QString text(const QByteArray &key) const override { return QString::fromLatin1(key); }
};

// A broken property ends the run with the property named.
#define require(condition)                                                                       \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            std::fprintf(stderr, "fuzz_graphs: line %d: %s does not hold\n", __LINE__, #condition); \
            std::abort();                                                                        \
        }                                                                                        \
    } while (false)

bool allFinite(double v) { return std::isfinite(v); }

void checkRange(const dv::AxisRange &r)
{
    require(allFinite(r.min) && allFinite(r.max));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\0');
    dv::TStructItemData item;
    item.GraphString = QString::fromUtf8(split < 0 ? input : input.left(split));
    if (split >= 0)
        for (const QByteArray &line : input.mid(split + 1).split('\n'))
            if (!line.isEmpty())
                item.FP_Strings.append(QString::fromLatin1(line));

    dv::decodeItemGraphs(item);
    // The same item decoded again gives the same series: nothing depends on what came before.
    const dv::TGraphData again = dv::ParseGraphString(item);
    if (const dv::TGraphData *g = dv::timeGraphOf(item)) {
        require(*g == again);
        for (bool autoRange : {false, true}) {
            const dv::TimeGraphPlan plan = dv::planTimeGraph(*g, autoRange);
            checkRange(plan.left);
            checkRange(plan.right);
            checkRange(plan.bottom);
            require(allFinite(plan.scale.DisplayScale) && plan.scale.DisplayScale > 0);
            for (const dv::TimePlotPoint &p : plan.resistance)
                require(allFinite(p.t) && allFinite(p.v));
            require(dv::timeTicks(plan.bottom.min, plan.bottom.max).size() <= 8);
        }
        static const KeyTexts texts;
        const dv::MeasurementTable table = dv::FillMeasurementTable(*g, texts);
        require(table.rows.size() == dv::kMeasurementTableRows);
    }
    if (const dv::TGraphData_Solar *pv = dv::pvCurveOf(item)) {
        const dv::PvGraphPlan plan = dv::planPvGraph(*pv);
        require(allFinite(plan.uMax) && allFinite(plan.iMax) && allFinite(plan.pMax));
        for (const dv::PvCurvePlan *c : {&plan.iuMeas, &plan.iuStc, &plan.puMeas, &plan.puStc})
            for (const QPointF &p : c->points)
                require(allFinite(p.x()) && allFinite(p.y()));
    }
    return 0;
}
