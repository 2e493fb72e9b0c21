/*
 * Fills an item's two graph slots from its raw result lines and reads them back. decodeItemGraphs
 * clears both slots, then stores the parsed time series when it has points and the curve of a
 * function-66 line wrapped in StoredPvCurve. timeGraphOf and pvCurveOf check the stored QVariant's
 * type and give null for any other type or for a list without points. canDrawGraph and
 * canShowTable are built only on those two readers.
 */
#include "ItemGraphs.h"

#include "core/results/ResultDecoder.h"
#include "core/structure/StructItemData.h"

#include <QVariant>

namespace dv {
namespace graphs_detail {

// The PV curve as the item's slot keeps it (compared by value, so that copies of an item equal
// the original).
struct StoredPvCurve
{
    TGraphData_Solar curve;
    // Curves differ when PointCount or the list lengths differ; otherwise every point's six values
    // are compared pair by pair, then the six axis maxima and the six peaks. Checking both lengths
    // first keeps the index loop inside y.Points.
    friend bool operator==(const StoredPvCurve &a, const StoredPvCurve &b)
    {
        const TGraphData_Solar &x = a.curve, &y = b.curve;
        if (x.PointCount != y.PointCount || x.Points.size() != y.Points.size())
            return false;
        for (qsizetype i = 0; i < x.Points.size(); ++i) {
            const TGraph_Piont &p = x.Points[i], &q = y.Points[i];
            if (!(p.U_meas == q.U_meas && p.I_meas == q.I_meas && p.U_stc == q.U_stc && p.I_stc == q.I_stc
                  && p.P_meas == q.P_meas && p.P_stc == q.P_stc))
                return false;
        }
        return x.IMeasAxis == y.IMeasAxis && x.UMeasAxis == y.UMeasAxis && x.PMeasAxis == y.PMeasAxis
               && x.IStcAxis == y.IStcAxis && x.UStcAxis == y.UStcAxis && x.PStcAxis == y.PStcAxis
               && x.IMeasPeak == y.IMeasPeak && x.UMeasPeak == y.UMeasPeak && x.PMeasPeak == y.PMeasPeak
               && x.IStcPeak == y.IStcPeak && x.UStcPeak == y.UStcPeak && x.PStcPeak == y.PStcPeak;
    }
};

} // namespace graphs_detail
using graphs_detail::StoredPvCurve;

namespace {

// Decoding a curve needs no texts: only the points are kept.
class NoTexts : public ResultTexts
{
public:
    // Every key gives an empty string, so any text the decoder looks up comes out empty.
    QString text(const QByteArray &) const override { return {}; }
};

} // namespace

void decodeItemGraphs(TStructItemData &item)
{
    // Clearing first means an item without lines, or without usable points, ends with both slots
    // empty, so a rebuild leaves no old graph behind.
    item.GraphData.clear();
    item.GraphData_Solar.clear();
    if (item.FP_Strings.isEmpty())
        return;
    TGraphData series = ParseGraphString(item);
    if (!series.Points.isEmpty())
        item.GraphData.setData(QVariant::fromValue(series));

    // The last function-66 result of the item holds its curve.
    NoTexts texts;
    // Each function-66 line that decodes to points overwrites the stored curve, so the last such
    // line wins; a later 66 line without points leaves an earlier curve in place.
    for (const QString &raw : std::as_const(item.FP_Strings)) {
        if (resultFunctionCode(raw) != 66)
            continue;
        // Each line is decoded into its own new document and node.
        ResultDocument doc(texts);
        ResultNode node;
        node.protVer = item.ProtVer;
        DecodeResultLine(doc, raw, item.ProtVer, &node);
        if (!node.solar.Points.isEmpty())
            item.GraphData_Solar.setData(QVariant::fromValue(StoredPvCurve{node.solar}));
    }
}

const TGraphData *timeGraphOf(const TStructItemData &item)
{
    const QVariant &v = item.GraphData.data();
    // A slot holding any type other than TGraphData reads as having no time series.
    if (v.metaType() != QMetaType::fromType<TGraphData>())
        return nullptr;
    const TGraphData *g = static_cast<const TGraphData *>(v.constData());
    return g->Points.isEmpty() ? nullptr : g;
}

const TGraphData_Solar *pvCurveOf(const TStructItemData &item)
{
    const QVariant &v = item.GraphData_Solar.data();
    if (v.metaType() != QMetaType::fromType<StoredPvCurve>())
        return nullptr;
    // The curve lives inside the StoredPvCurve wrapper, so the type check is against the wrapper
    // and the pointer refers to its member.
    const TGraphData_Solar *g = &static_cast<const StoredPvCurve *>(v.constData())->curve;
    return g->Points.isEmpty() ? nullptr : g;
}

bool canDrawGraph(const TStructItemData &item) { return timeGraphOf(item) || pvCurveOf(item); }

// Only a function code of exactly 6 loses the table; a series of code 206 still gets one.
bool canShowTable(const TStructItemData &item)
{
    const TGraphData *g = timeGraphOf(item);
    return g && g->FunctionCode != 6;
}

} // namespace dv
