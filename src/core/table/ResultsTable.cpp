/*
 * Numbers the rows of the results table and maps each row back to its node and its markup lines.
 * AssignRows walks the selected item's sub-tree, sets each shown result node's FirstRow and header
 * flags, and records one Entry per node in row order. CountRows then stores the total that
 * rowCount and BuildGrid rely on. nodeAtRow maps a row to its entry by binary search, and
 * GatherRowLines and BuildGrid read that node's ResText lines. Row spans come from rowsOfNode at
 * the current level, so after setLevel the rows must be assigned and counted again before any
 * lookup.
 */
#include "ResultsTable.h"

#include "core/results/DisplayLines.h"
#include "core/results/ResultDecoder.h"
#include "core/structure/ItemType.h"
#include "core/structure/StructureTree.h"

#include <algorithm>

namespace dv {
namespace {
// A header row plus one row per result at Full and Medium, or one shared row at Low when there are
// any results. ResultCount 3 gives 4 rows at Full and 2 at Low; ResultCount 0 gives 1 at every
// level.
int rowsOfNode(const StructureNode *n, DetailLevel level)
{
    const int count = n->item.ResultCount;
    if (level == DetailLevel::Low)
        return count > 0 ? 2 : 1;
    return count + 1;
}

// Item names are typed by the user; a "#" in one is text, not a code.
QString escapeMarkup(const QString &text)
{
    QString out = text;
    return out.replace(u'#', QStringLiteral("##"));
}
} // namespace

QString detailLevelName(DetailLevel level)
{
    switch (level) {
    case DetailLevel::Medium:
        return QStringLiteral("medium");
    case DetailLevel::Low:
        return QStringLiteral("low");
    case DetailLevel::Full:
        break;
    }
    return QStringLiteral("full");
}

// The match ignores case, so "MEDIUM" reads as Medium; when nothing matches, *out is left
// unchanged.
bool detailLevelFromName(const QString &name, DetailLevel *out)
{
    for (DetailLevel l : {DetailLevel::Full, DetailLevel::Medium, DetailLevel::Low})
        if (name.compare(detailLevelName(l), Qt::CaseInsensitive) == 0) {
            *out = l;
            return true;
        }
    return false;
}

// Medium drops level-3 lines and Low also drops level-2 lines; level 1 and any other level show at
// every detail level.
bool lineShownAtLevel(int lineLevel, DetailLevel level)
{
    if (level == DetailLevel::Medium)
        return lineLevel != 3;
    if (level == DetailLevel::Low)
        return lineLevel != 2 && lineLevel != 3;
    return true;
}

int lineIndentSteps(int lineLevel, DetailLevel level)
{
    if (level == DetailLevel::Full)
        return lineLevel == 2 ? 1 : lineLevel == 3 ? 2 : 0;
    if (level == DetailLevel::Medium)
        return lineLevel == 2 ? 1 : 0;
    return 0;
}

// Result rows use codes 0 and 1 from GatherRowLines and header rows use 2 to 4; any other code, 1
// included, gets the default.
quint32 rowColour(int code)
{
    switch (code) {
    case 0:
        return 0xFFFFD9;
    case 2:
        return 0xEBA056;
    case 3:
        return 0xF0D575;
    case 4:
        return 0xFFFFBF;
    default:
        return 0xFFFFFF;
    }
}

QString colourSuffix(int code)
{
    switch (code) {
    case 2:
        return QStringLiteral(" #EBA056");
    case 3:
        return QStringLiteral(" #F0D575");
    case 4:
        return QStringLiteral(" #FFFFC8");
    default:
        return QStringLiteral("0");
    }
}

bool isResultNode(const StructureNode *node) { return node && isMeasurementType(node->item.Type); }

QString statusWord(int status, const ResultTexts &texts)
{
    switch (status) {
    case 0:
        return texts.text("text23_B");
    case 7:
        return texts.text("text22_B");
    case 1:
        return texts.text("text20_B");
    default:
        return {};
    }
}

// Depth comes from level(), and depth 0 or 1 gives an empty path. Traced by depth: 2 gives only
// the parent; 3 gives the depth-1 ancestor and the parent; 4 adds the grandparent between them; 5
// also names the great-grandparent; 6 and deeper put " / ..." between the depth-1 ancestor and the
// grandparent.
QString resultNodePath(const StructureNode *node)
{
    const int d = node->level();
    if (d < 2)
        return {};
    // ancestor(k): the ancestor k levels up.
    auto ancestor = [node](int k) {
        const StructureNode *a = node;
        while (k-- > 0 && a)
            a = a->parent();
        return a;
    };
    QString s;
    if (d > 2)
        s = ancestor(d - 1)->item.Name;
    if (d > 4)
        s += d == 5 ? QStringLiteral(" / ") + ancestor(3)->item.Name : QStringLiteral(" / ...");
    if (d > 3)
        s += QStringLiteral(" / ") + ancestor(2)->item.Name;
    const QString parent = ancestor(1)->item.Name;
    s += s.isEmpty() ? parent : QStringLiteral(" / ") + parent;
    return s;
}

void ResultsTable::AssignRows(StructureTree &tree, StructureNode *item)
{
    // Flags of nodes outside the selection would otherwise carry the colours of an earlier one.
    tree.walk([](StructureNode &n) {
        n.item.FirstRow = 0;
        n.item.GroupMarked = 0;
    });
    m_entries.clear();
    m_nextRow = 1;
    m_item = item;
    if (!item)
        return;

    // Gives the node the next free row and advances by its span, so entries stay sorted by
    // firstRow, which nodeAtRow's binary search needs.
    auto give = [this](StructureNode *n) {
        n->item.FirstRow = m_nextRow;
        m_entries.push_back({m_nextRow, n});
        m_nextRow += rowsOfNode(n, m_level);
    };
    // A selected result node is shown alone, with header code 4 because it has no group flags, and
    // with its parent's status word.
    if (isResultNode(item)) {
        item->item.FirstInGroup = 0;
        item->item.FirstInSubgroup = 0;
        item->item.ShowStatus = 1;
        give(item);
        return;
    }
    // Depth first without recursion: an item's own results come before those of its sub-items.
    std::vector<StructureNode *> stack{item};
    while (!stack.empty()) {
        StructureNode *it = stack.back();
        stack.pop_back();
        it->item.GroupMarked = 0;
        bool first = true;
        for (int i = 0; i < it->childCount(); ++i) {
            StructureNode *c = it->child(i);
            if (!isResultNode(c))
                continue;
            c->item.ShowStatus = 1;
            c->item.FirstInGroup = 0;
            c->item.FirstInSubgroup = 0;
            if (first) {
                const int type = it->item.Type;
                if (type >= 1 && type <= 4) {
                    c->item.FirstInGroup = 1;
                    it->item.GroupMarked = 1;
                } else if (type >= 5 && type <= 10) {
                    // For types 5 to 10 the walk goes up through ancestors of type 2 to 4. Each
                    // ancestor already marked sets the subgroup flag; the first unmarked one takes
                    // the group start, is marked, and ends the walk. A result under a newly
                    // reached group therefore gets code 2, and later ones under the same group get
                    // code 3.
                    for (StructureNode *a = it->parent(); a; a = a->parent()) {
                        if (a->item.Type < 2 || a->item.Type > 4)
                            continue;
                        if (!a->item.GroupMarked) {
                            c->item.FirstInGroup = 1;
                            a->item.GroupMarked = 1;
                            break;
                        }
                        c->item.FirstInSubgroup = 1;
                    }
                }
                first = false;
            }
            give(c);
        }
        // Non-result children are pushed in reverse so they pop in child order. With showSub off,
        // only the selected item's own results are numbered, and result nodes are never descended
        // into.
        if (m_showSub)
            for (int i = it->childCount() - 1; i >= 0; --i)
                if (!isResultNode(it->child(i)))
                    stack.push_back(it->child(i));
    }
}

void ResultsTable::clear()
{
    m_entries.clear();
    m_item = nullptr;
    m_nextRow = 1;
    m_totalRows = 0;
}

// Recomputed from the entries at the current level; this equals m_nextRow - 1 when the level has
// not changed since AssignRows. BuildGrid sizes its vector from this total, so this must run
// first.
int ResultsTable::CountRows()
{
    int total = 0;
    for (const Entry &e : m_entries)
        total += rowsOfNode(e.node, m_level);
    m_totalRows = total;
    return total;
}

// upper_bound finds the first entry starting after row; the entry before it is the only candidate,
// and the span check rejects rows past its end. Example: entries at row 1 (span 4) and row 5 (span
// 2). Row 4 gives index 0 and is not a header; row 7 gives nullptr.
StructureNode *ResultsTable::nodeAtRow(int row, int *index, bool *header) const
{
    if (row <= 0 || m_entries.empty())
        return nullptr;
    auto it = std::upper_bound(m_entries.begin(), m_entries.end(), row,
                               [](int r, const Entry &e) { return r < e.firstRow; });
    if (it == m_entries.begin())
        return nullptr;
    --it;
    if (row >= it->firstRow + rowsOfNode(it->node, m_level))
        return nullptr;
    if (index)
        *index = int(it - m_entries.begin());
    if (header)
        *header = row == it->firstRow;
    return it->node;
}

QStringList ResultsTable::GatherRowLines(int row, const ResultTexts &texts) const
{
    QStringList out;
    int index = 0;
    bool header = false;
    const StructureNode *n = nodeAtRow(row, &index, &header);
    if (!n)
        return out;
    const TStructItemData &d = n->item;
    const LineBlock &lines = d.ResText;
    if (header) {
        const int code = d.FirstInGroup ? 2 : d.FirstInSubgroup ? 3 : 4;
        out << QStringLiteral("X#PC") + QString::number(code);
        out << QStringLiteral("X#PS") + QString::number(index + 1);
        QString title = QStringLiteral("X#PV") + escapeMarkup(resultNodePath(n));
        if (d.ShowStatus && n->parent())
            title += QStringLiteral("#Cb#AR") + statusWord(n->parent()->item.Status, texts);
        out << title;
        for (const QString &l : lines)
            if (l.contains(QLatin1String("#PD"))) {
                out << l;
                break;
            }
        return out;
    }
    // The header sits on FirstRow, so k is the 1-based result number: the first result row gives
    // 1.
    const int k = row - d.FirstRow;
    if (m_level == DetailLevel::Low) {
        for (const QString &l : lines) {
            bool skip = false;
            for (const char *c : {"#PD", "#PU", "#PI", "#PW", "#PY", "#PQ", "#PM", "#PK"})
                skip = skip || l.contains(QLatin1String(c));
            if (!skip)
                out << l;
        }
        for (qsizetype i = 0, count = lines.size(); i < count; ++i)
            out.prepend(QStringLiteral("X#PC1"));
        return out;
    }
    out << QStringLiteral("X#PC") + QString::number(k % 2);
    int seen = 0;
    // Each "#L1" line starts a result, and lines are kept from the k-th such line up to the next
    // one. Lines before the first "#L1" count as result 0, which no result row shows.
    for (const QString &l : lines) {
        if (l.contains(QLatin1String("#L1"))) {
            ++seen;
            if (seen > k)
                break;
        }
        if (seen != k)
            continue;
        if (l.contains(QLatin1String("#PD")))
            continue;
        if (m_level != DetailLevel::Full && (l.contains(QLatin1String("#PI")) || l.contains(QLatin1String("#PU"))))
            continue;
        out << l;
    }
    return out;
}

// Index i holds row i's height, with index 0 for the title row. Every row starts at h + x, where x
// = h/3 is the padding. Example: h 12 gives x 4, and a Medium result with a 12-high title and two
// level-2 lines of 12 gets 4 + 12 + 24 = 40.
std::vector<int> ResultsTable::BuildGrid(const LineMetrics &metrics, const ResultTexts &texts) const
{
    const int h = metrics.textHeight(TResultText());
    const int x = h / 3;
    std::vector<int> heights;
    if (m_entries.empty()) {
        heights = {h + x, 0};
        return heights;
    }
    // The writes below index the vector by firstRow, which assumes it spans every assigned row, so
    // CountRows must have run since AssignRows.
    heights.assign(size_t(m_totalRows) + 1, h + x);
    int row = 0;
    for (const Entry &e : m_entries) {
        row = e.firstRow;
        heights[size_t(row)] = h + x;
        int current = -1;   // the result row being measured
        int titleHeight = 0;
        int added = 0;
        auto close = [&] {
            if (current > 0 && current < int(heights.size()))
                heights[size_t(current)] = x + titleHeight + added;
        };
        // Every line of every shown node: read in place, none kept.
        e.node->item.ResText.forEachLine([&](const QString &l) {
            const LineFormat p = parseLineFormat(l, texts);
            const int h3 = metrics.textHeight(p.state);
            if (p.kind == u'D') {
                heights[size_t(e.firstRow)] = x + 2 * h3;
                return;
            }
            const bool levelOne = l.contains(QLatin1String("#L1"));
            if (levelOne) {
                // At Low every result shares one row, so after the first title each further title
                // only adds its own height.
                if (m_level == DetailLevel::Low && current > 0) {
                    added += h3;
                    return;
                }
                close();
                ++row;
                current = row;
                titleHeight = h3;
                added = 0;
                return;
            }
            if (current < 0 || !p.levelSet)
                return;
            if (m_level == DetailLevel::Full || (m_level == DetailLevel::Medium && p.level == 2))
                added += h3;
        });
        close();
    }
    return heights;
}

} // namespace dv
