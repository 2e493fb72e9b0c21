#pragma once
// The check-list of required measurements: entry i is bit i of an item's MeasureMask. Each entry
// is offered for one item type, and a new item of that type starts with all its entries set.
#include "StructItemData.h"

#include <QList>
#include <QString>

namespace dv {

struct MeasureCheckEntry
{
    int bit;
    const char *captionKey; // "Measure0_70" ...
    int offeredFor;         // item type
};

inline constexpr int kMeasureCheckCount = 17;

const MeasureCheckEntry &measureCheckEntry(int bit); // 0 .. 16
// The bits offered for a type, ascending.
QList<int> measureBitsOffered(int type);
// What a new item of the type requires.
MeasureMask defaultMeasureMask(int type);

} // namespace dv
