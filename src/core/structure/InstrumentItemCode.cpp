#include "InstrumentItemCode.h"

namespace dv {

namespace {

struct CodePair
{
    int code;
    int type;
};

// Instrument code -> item type. Each type appears once, so the table reads both ways.
constexpr CodePair kCodes[] = {
    {1, 1},   {2, 30},  {3, 2},   {4, 31},  {5, 5},   {6, 33},  {7, 42},  {8, 34},  {9, 36},
    {10, 37}, {11, 38}, {12, 39}, {13, 40}, {14, 41}, {19, 15}, {20, 16}, {21, 17}, {22, 14},
    {23, 6},  {24, 3},  {25, 4},  {26, 7},  {27, 8},  {28, 9},  {29, 10}, {30, 11}, {31, 12},
    {32, 13}, {34, 44}, {35, 45}, {36, 46}, {37, 47},
};

} // namespace

int ItemTypeOfInstrumentCode(int code)
{
    for (const CodePair &p : kCodes)
        if (p.code == code)
            return p.type;
    return 22;
}

int InstrumentCodeOfItemType(int type)
{
    for (const CodePair &p : kCodes)
        if (p.type == type)
            return p.code;
    return -1;
}

} // namespace dv
