#include "MeasureChecklist.h"

#include "ItemType.h"

namespace dv {
namespace {

using namespace ItemType;

constexpr MeasureCheckEntry kChecklist[kMeasureCheckCount] = {
    {0, "Measure0_70", Fuse},            // PE conductor continuity (RPE)
    {1, "Measure1_70", Fuse},            // continuity of additional potential equalising (RAPE)
    {2, "Measure2_70", Fuse},            // insulation between live conductors (ISOL)
    {3, "Measure3_70", Fuse},            // insulation between live and PE (ISOPE)
    {4, "Measure4_70", Fuse},            // insulation of galvanic separated parts (ISOIT)
    {5, "Measure5_70", Fuse},            // fault loop impedance (ZLPE)
    {6, "Measure6_70", Fuse},            // line impedance (ZLN)
    {7, "Measure7_70", Fuse},            // RCD contact voltage (UC)
    {8, "Measure8_70", RCD},             // trip-out time at IΔn (RCDTIME)
    {9, "Measure9_70", RCD},             // trip-out current (RCDCURRENT)
    {10, "Measure10_70", Electrode},     // connection resistance above ground (EARTHABOVE)
    {11, "Measure11_70", Electrode},     // connection resistance under ground (EARTHUNDER)
    {12, "Measure12_70", Electrode},     // earth resistance at open connection (EARTH)
    {13, "Measure13_70", ConnectionEl},  // continuity of external connections (RCONNECTION)
    {14, "Measure14_70", ConnectionMPE}, // PE conductor continuity (RCONNECTION)
    {15, "Measure15_70", ConnectionMPE}, // insulation of galvanic separated parts (ISOIT)
    {16, "Measure16_70", Earthing},      // earth resistance (EARTH)
};

} // namespace

const MeasureCheckEntry &measureCheckEntry(int bit)
{
    return kChecklist[qBound(0, bit, kMeasureCheckCount - 1)];
}

QList<int> measureBitsOffered(int type)
{
    QList<int> bits;
    for (const MeasureCheckEntry &e : kChecklist)
        if (e.offeredFor == type)
            bits.append(e.bit);
    return bits;
}

MeasureMask defaultMeasureMask(int type)
{
    MeasureMask mask;
    for (int bit : measureBitsOffered(type))
        mask.set(bit);
    return mask;
}

} // namespace dv
