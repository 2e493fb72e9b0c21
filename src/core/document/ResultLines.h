#pragma once
// How the document reader and writer treat an item's result lines. Raw result lines ("F;...")
// are what the instrument sent; display lines ("X#...") are built from them by the result
// decoder. The reader hands every raw line to one function, decodeResultLines, which is where
// the result decoder plugs in; without a decoder the display lines stay as the file had them.
#include "core/structure/StructItemData.h"

#include <QString>
#include <QStringList>

namespace dv {

// Builds display lines from raw result lines.
class ResultLineDecoder
{
public:
    virtual ~ResultLineDecoder() = default;
    // The display lines of one raw result line decoded with the item's protocol version; sets
    // *unknownFunction when the line's function is not known.
    virtual QStringList displayLines(const QString &rawLine, int protVer, bool *unknownFunction) = 0;
    // Called once all raw lines of an item are decoded, for data built from the whole item (its
    // graph data).
    virtual void itemDecoded(TStructItemData &) {}
};

// The seam: decodes each raw line that begins with "F" and, for result nodes (types 23 and 24),
// appends its display lines to the item. Sets *newFunction when any function was unknown.
void decodeResultLines(TStructItemData &item, ResultLineDecoder *decoder, bool *newFunction);

// The function code of a raw result line ("F;202;2;..." gives 202), -1 when it has none.
int resultFunctionCode(const QString &rawLine);

// A date record ("D;13;12;2026;10;22;33") as the display line "X#PD13.12.2026  10:22:33".
QString dateRecordToDisplayLine(const QString &record);

// The AutoSEQ status an "A" record sets (its third field), or -1 to leave the status.
int autoSeqStatus(const QString &record);

// The display lines written as "ResText" for an item (the others are rebuilt on reading).
QStringList displayLinesToWrite(const TStructItemData &item);

// Number of display lines that open a level-1 result.
int countLevel1Lines(const LineBlock &displayLines);

} // namespace dv
