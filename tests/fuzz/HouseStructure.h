#pragma once
// The small structure the upload targets and their seed recorder send: House > Board > F1, a
// measurement, F2 (a semicolon in its name); House > RCD; Garage — six items below the root.
#include "core/structure/StructureTree.h"

namespace dvfuzz {

inline dv::TStructItemData itemOf(int type, const char *name)
{
    dv::TStructItemData d;
    d.Type = type;
    d.Name = QString::fromLatin1(name);
    return d;
}

inline constexpr int kHouseItems = 6;

inline void buildHouse(dv::StructureTree &tree)
{
    dv::StructureNode *root = tree.createRoot(itemOf(0, "All"));
    dv::StructureNode *house = tree.addChild(root, itemOf(1, "House"));
    dv::StructureNode *board = tree.addChild(house, itemOf(2, "Board"));
    tree.addChild(board, itemOf(5, "F1"));
    tree.addChild(board, itemOf(23, "Loop"));
    tree.addChild(board, itemOf(5, "F2;with a semicolon"));
    tree.addChild(house, itemOf(6, "RCD"));
    tree.addChild(root, itemOf(1, "Garage"));
}

} // namespace dvfuzz
