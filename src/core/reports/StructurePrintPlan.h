#pragma once
// The structure print laid out as pages: the installation tree is printed section by section
// (each Block, Lightning rod, MPE, Floor … with what lies below it) as an indented diagram, one
// line per item. A section longer than a page continues on the next one under the chain of its
// first item's ancestors, drawn grey in parentheses above a dashed line.
//
// All measures are in the printer's dots: the units follow from the text height of the print
// font, rounded to whole dots as the printer draws them.
#include <QList>
#include <QPointF>

#include <functional>

namespace dv {

class StructureNode;
class StructureTree;

struct StructurePrintUnits
{
    double textHeight = 0; // t: height of "H" in the print font
    double pitch = 0;      // L = round(1.15 t), the line pitch; also the page's left and top offset
    double iconSize = 0;   // S = round(1.05 t)
    double indent = 0;     // I = round(1.5 L)

    static StructurePrintUnits fromTextHeight(double t);
};

struct StructurePrintRow
{
    const StructureNode *node = nullptr;
    int level = 0;              // below the section root (the root is 0)
    QPointF pos;                // top left of the icon; the name follows at x + 1.5 S
    bool continuation = false;  // an ancestor repeated above a continued section (grey)
    bool hasParent = false;     // draw a connector from parentPos
    QPointF parentPos;          // top left of the parent's icon on this page
};

struct StructurePrintPage
{
    QList<StructurePrintRow> rows;
    double dashedLineY = -1; // continuation pages: the dashed line above the first item row
};

// Item types that start a section, and the circuit-like types that show their status word.
bool isStructureSectionRoot(int type);
bool showsStatusWord(int type);
// The language key of a status word ("text23_B", "text22_B", "text20_B"; empty for none).
const char *statusWordKey(int status);

// Lays the tree out on pages whose printable band is bandHeight dots high (top at 0, left at 0).
// visible tells whether an item is shown in the tree (hidden items start no section).
QList<StructurePrintPage> planStructurePrint(const StructureTree &tree, const StructurePrintUnits &units,
                                             double bandHeight,
                                             const std::function<bool(const StructureNode &)> &visible = {});

} // namespace dv
