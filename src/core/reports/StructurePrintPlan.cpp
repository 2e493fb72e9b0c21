#include "StructurePrintPlan.h"

#include "core/structure/StructureTree.h"

#include <cmath>

namespace dv {
namespace {

// One item of a section's working copy of the tree.
struct SectionItem
{
    const StructureNode *node;
    int level;
    int parent; // index in the section, -1 for the section root
};

bool isResultType(int type)
{
    return type == 23 || type == 24;
}

// The section root and its subtree in tree order, without result nodes; a Block below the root
// is left out with everything below it, a Lightning rod or MPE below it is kept without its
// children (each of them prints as a section of its own).
QList<SectionItem> sectionItems(const StructureNode *root)
{
    QList<SectionItem> items;
    struct Pending
    {
        const StructureNode *node;
        int level;
        int parent;
    };
    QList<Pending> stack{{root, 0, -1}};
    while (!stack.isEmpty()) {
        const Pending p = stack.takeLast();
        const int index = int(items.size());
        items.append({p.node, p.level, p.parent});
        const int type = p.node->item.Type;
        if (p.level > 0 && (type == 3 || type == 4))
            continue;
        for (int c = p.node->childCount() - 1; c >= 0; --c) {
            const StructureNode *child = p.node->child(c);
            const int ct = child->item.Type;
            if (isResultType(ct) || ct == 2)
                continue;
            stack.append({child, p.level + 1, index});
        }
    }
    return items;
}

} // namespace

StructurePrintUnits StructurePrintUnits::fromTextHeight(double t)
{
    StructurePrintUnits u;
    u.textHeight = t;
    u.pitch = std::round(1.15 * t);
    u.iconSize = std::round(1.05 * t);
    u.indent = std::round(1.5 * u.pitch);
    return u;
}

bool isStructureSectionRoot(int type)
{
    switch (type) {
    case 2: case 3: case 4: case 11: case 15: case 31: case 44: return true;
    default: return false;
    }
}

bool showsStatusWord(int type)
{
    return (type >= 5 && type <= 10) || (type >= 12 && type <= 14) || type == 16 || type == 17
           || (type >= 45 && type <= 47);
}

const char *statusWordKey(int status)
{
    switch (status) {
    case 0: return "text23_B";
    case 7: return "text22_B";
    case 1: return "text20_B";
    default: return "";
    }
}

QList<StructurePrintPage> planStructurePrint(const StructureTree &tree, const StructurePrintUnits &u,
                                             double bandHeight,
                                             const std::function<bool(const StructureNode &)> &visible)
{
    QList<StructurePrintPage> pages;
    if (tree.isEmpty())
        return pages;
    const double left = u.pitch;
    const double top = u.pitch;
    const double limit = bandHeight - 3 * u.pitch; // no row may pass it
    for (const StructureNode *sectionRoot : tree.nodesInTreeOrder()) {
        if (!isStructureSectionRoot(sectionRoot->item.Type) || (visible && !visible(*sectionRoot)))
            continue;
        const QList<SectionItem> items = sectionItems(sectionRoot);
        auto xOf = [&](int level) { return left + level * u.indent; };
        qsizetype next = 0;
        while (next < items.size()) {
            StructurePrintPage page;
            QList<qsizetype> drawnAt(items.size(), -1); // row of each item on this page
            double firstY = top;
            if (next > 0) {
                // The chain of the first item's ancestors, top level first.
                QList<int> chain;
                for (int p = items[next].parent; p >= 0; p = items[p].parent)
                    chain.prepend(p);
                for (qsizetype k = 0; k < chain.size(); ++k) {
                    const SectionItem &a = items[chain[k]];
                    StructurePrintRow row;
                    row.node = a.node;
                    row.level = a.level;
                    row.pos = QPointF(xOf(a.level), top + k * u.pitch);
                    row.continuation = true;
                    if (a.parent >= 0 && drawnAt[a.parent] >= 0) {
                        row.hasParent = true;
                        row.parentPos = page.rows[drawnAt[a.parent]].pos;
                    }
                    drawnAt[chain[k]] = page.rows.size();
                    page.rows.append(row);
                }
                page.dashedLineY = top + chain.size() * u.pitch + u.pitch / 4;
                firstY = top + chain.size() * u.pitch + u.pitch / 2;
            }
            qsizetype i = next;
            for (; i < items.size(); ++i) {
                const double y = firstY + (i - next) * u.pitch;
                // Whole lines only; every page takes at least one item, however tall its chain.
                if (i > next && y + u.pitch > limit)
                    break;
                const SectionItem &it = items[i];
                StructurePrintRow row;
                row.node = it.node;
                row.level = it.level;
                row.pos = QPointF(xOf(it.level), y);
                if (it.parent >= 0 && drawnAt[it.parent] >= 0) {
                    row.hasParent = true;
                    row.parentPos = page.rows[drawnAt[it.parent]].pos;
                }
                drawnAt[i] = page.rows.size();
                page.rows.append(row);
            }
            next = i;
            pages.append(page);
        }
    }
    return pages;
}

} // namespace dv
