// Speed of the results table on a large document: one Object with N result nodes below it
// (each a date and two results of three lines). Prints, for N and 2N, the time to select the
// Object with "SUB Items" on (rows assigned, grid built and the first screen painted) and to
// export the whole table as text, with the ratio of the two sizes (2.0 is linear). For contrast,
// finding each row's node by walking the nodes is timed against the row index on smaller sizes.
//
//   build/tests/bench_resultstable [N]      (N defaults to 10000; QT_QPA_PLATFORM=offscreen)
#include "GuiTestSupport.h"
#include "core/document/Document.h"
#include "core/structure/StructureTree.h"
#include "core/table/ClipboardBuffer.h"
#include "core/table/TableExport.h"
#include "gui/results/ResultsGrid.h"
#include "gui/results/ResultsPanel.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace dv;

namespace {
void fill(Document &doc, int nodes)
{
    StructureTree &tree = doc.structure.tree;
    TStructItemData root;
    root.Name = QStringLiteral("All");
    StructureNode *r = tree.createRoot(root);
    TStructItemData object;
    object.Type = 1;
    object.Name = QStringLiteral("Object");
    StructureNode *o = tree.addChild(r, object);
    for (int i = 0; i < nodes; ++i) {
        TStructItemData m;
        m.Type = 23;
        m.Name = QStringLiteral("M%1").arg(i);
        m.ResText = {QStringLiteral("X#PD13.12.2026  10:22:33"), QStringLiteral("X#PR#L1Insulation#Cb#AR#K023"),
                     QStringLiteral("X#PR#L2R: %1M#S258").arg(i % 500), QStringLiteral("X#PR#L3Um: 500V"),
                     QStringLiteral("X#PR#L1Loop#CR#AR#K020"), QStringLiteral("X#PR#L2Z: 0.%1#S258").arg(i % 97),
                     QStringLiteral("X#PR#L3Isc: 510A")};
        m.ResultCount = 2;
        tree.addChild(o, std::move(m));
    }
}

// The row's node found by walking every node in tree order, as the table first did per row.
const StructureNode *walkingRowNode(StructureTree &tree, int row)
{
    const StructureNode *found = nullptr;
    tree.walk([&](StructureNode &n) {
        if (!found && n.item.FirstRow > 0 && row >= n.item.FirstRow && row <= n.item.FirstRow + n.item.ResultCount)
            found = &n;
    });
    return found;
}

struct Figures
{
    double select = 0, exportText = 0;
    qsizetype bytes = 0;
};

Figures measure(AppContext &ctx, int nodes)
{
    Document doc;
    fill(doc, nodes);
    ClipboardBuffer buffer;
    ResultsPanel panel(ctx, doc, buffer);
    panel.resize(900, 700);
    panel.show();
    QApplication::processEvents();
    StructureNode *object = doc.structure.tree.root()->child(0);
    Figures f;
    QElapsedTimer t;
    t.start();
    panel.showItem(object);
    panel.grid()->viewport()->grab(); // paints the first screen
    f.select = t.nsecsElapsed() / 1e6;
    t.restart();
    const QByteArray text = panel.exportBytes(ExportOptions());
    f.exportText = t.nsecsElapsed() / 1e6;
    f.bytes = text.size();
    return f;
}

// Finding every row's node, by walking the nodes (the first design) and by the row index.
std::pair<double, double> rowLookups(int nodes)
{
    Document doc;
    fill(doc, nodes);
    ResultsTable table;
    table.AssignRows(doc.structure.tree, doc.structure.tree.root()->child(0));
    table.CountRows();
    QElapsedTimer t;
    t.start();
    qint64 sum = 0;
    for (int row = 1; row <= table.rowCount(); ++row)
        sum += walkingRowNode(doc.structure.tree, row) != nullptr;
    const double walking = t.nsecsElapsed() / 1e6;
    t.restart();
    for (int row = 1; row <= table.rowCount(); ++row)
        sum += table.nodeAtRow(row) != nullptr;
    const double indexed = t.nsecsElapsed() / 1e6;
    if (sum != 2 * table.rowCount())
        std::printf("lookups disagree\n");
    return {walking, indexed};
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(100, atoi(argv[1])) : 10000;
    dvtest::ProgramFolder pf;
    auto ctx = dvtest::makeContext(pf);
    measure(*ctx, 200); // warm up fonts and pictures
    const Figures a = measure(*ctx, n), b = measure(*ctx, 2 * n);
    std::printf("result nodes | select Object, SUB Items (ms) | export text (ms) | export size\n");
    std::printf("%12d | %29.1f | %16.1f | %d bytes\n", n, a.select, a.exportText, int(a.bytes));
    std::printf("%12d | %29.1f | %16.1f | %d bytes\n", 2 * n, b.select, b.exportText, int(b.bytes));
    std::printf("ratio 2N/N   | %29.2f | %16.2f |\n", b.select / a.select, b.exportText / a.exportText);
    const int small = std::max(100, n / 4);
    const auto [w1, i1] = rowLookups(small);
    const auto [w2, i2] = rowLookups(2 * small);
    std::printf("finding each row's node, %d and %d nodes: walking %.1f and %.1f ms (ratio %.2f), "
                "row index %.2f and %.2f ms (ratio %.2f)\n", small, 2 * small, w1, w2, w2 / w1, i1, i2, i2 / i1);
    return 0;
}
