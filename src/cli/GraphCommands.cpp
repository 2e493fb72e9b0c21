/*
 * Implements graph and graph-table. Both read FILE and --item through readArgs, then load the
 * document and find the item by name path or ID in loadItem. graph builds one chart panel for a
 * time series, or two stacked panels for a PV curve. It lays each panel out at its size without a
 * window and saves the panels together as one picture. graph-table prints the measurement table of
 * a time series to the call's output. Sizes, scales and the pixel cap are all checked before the
 * document is loaded.
 */
#include "GraphCommands.h"
#include "CliCommands.h"
#include "CliOutput.h"
#include "CliTexts.h"
#include "DocumentCommands.h"

#include "charts/GraphCharts.h"
#include "charts/GraphPicture.h"
#include "core/document/Document.h"
#include "core/graphs/ItemGraphs.h"
#include "core/graphs/MeasurementTable.h"
#include "core/structure/StructureTree.h"

#include <QApplication>
#include <QLayout>
#include <QRegularExpression>

#include <memory>
#include <vector>

namespace dv::cli {
namespace {

// An item by its path of names below the root ("Object/Block/Measurement"), else by its ID as
// dump prints it.
const StructureNode *findItem(const StructureTree &tree, const QString &path)
{
    // Without a root there is nothing to search, so both the path lookup and the ID lookup are
    // skipped.
    const StructureNode *node = tree.root();
    if (!node)
        return nullptr;
    // Empty segments are dropped, so "/Obj//Blk/" walks Obj then Blk. An empty path leaves node at
    // the root.
    const QStringList names = path.split(u'/', Qt::SkipEmptyParts);
    for (const QString &name : names) {
        const StructureNode *next = nullptr;
        // The first child in row order with the name wins, so a later sibling with the same name
        // cannot be reached by path.
        for (int row = 0; row < node->childCount() && !next; ++row)
            if (node->child(row)->item.Name == name)
                next = node->child(row);
        node = next;
        if (!node)
            break;
    }
    // The root itself is never returned: an empty path or a failed name walk falls through to the
    // ID search. For example, "17" is first tried as a top-level child named 17, then as ID 17.
    if (node && node != tree.root())
        return node;
    bool isNumber = false;
    const int id = path.toInt(&isNumber);
    const StructureNode *byId = nullptr;
    if (isNumber)
        tree.walk([&](StructureNode &n) {
            if (!byId && !n.isRoot() && n.item.ID == id)
                byId = &n;
        });
    return byId;
}

// The most pixels a drawn picture may have: 40 million (e.g. 7680x5200, or 3840x2600 at
// --scale 2), about 160 MB while it is drawn.
constexpr qint64 kMaxPicturePixels = 40'000'000;

// size stays invalid unless --size is given, and then the chart's own default size applies; scale
// defaults to 1.
struct ItemArgs
{
    QString file, item, output;
    QSize size;
    double scale = 1;
};

// FILE --item PATH [-o OUT [--size WxH] [--scale N]]; false after a message.
bool readArgs(const Call &call, ItemArgs &a)
{
    a.file = call.arguments[0];
    a.item = call.value(QStringLiteral("item"));
    a.output = call.value(QStringLiteral("o"));
    if (call.isSet(QStringLiteral("size"))) {
        // Either x or X separates the two numbers, and no spaces or signs are accepted.
        const auto m = QRegularExpression(QStringLiteral("^(\\d+)[xX](\\d+)$")).match(call.value(QStringLiteral("size")));
        // A value that does not match becomes an invalid QSize whose width of -1 fails the range
        // check below, so it gets the same message as an out-of-range size.
        a.size = m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
        if (a.size.width() < 200 || a.size.height() < 150 || a.size.width() > 10000 || a.size.height() > 10000)
            return call.usage(QStringLiteral("--size takes WxH, from 200x150 to 10000x10000")), false;
    }
    if (call.isSet(QStringLiteral("scale"))) {
        bool ok = false;
        a.scale = call.value(QStringLiteral("scale")).toDouble(&ok);
        // A non-number leaves ok false; 0.5 and 4 themselves are accepted.
        if (!ok || a.scale < 0.5 || a.scale > 4)
            return call.usage(QStringLiteral("--scale takes a number from 0.5 to 4")), false;
    }
    // graph-table has no -o, --size or --scale, so for it the checks end here.
    if (a.output.isEmpty())
        return true;
    if (pictureFormatFor(a.output) == PictureFormat::Unknown) {
        complain(call.err, a.output, QStringLiteral("the picture must end in .png, .svg or .pdf"));
        return false;
    }
    // The picture is drawn in memory whole (4 bytes a pixel), so its size is capped.
    const double scale = pictureFormatFor(a.output) == PictureFormat::Png ? a.scale : 1.0;
    // 1000x1000 covers both default sizes the --size help names (921x560 and 861x770), so the
    // default never trips the cap.
    const QSize size = a.size.isValid() ? a.size : QSize(1000, 1000);
    const double pixels = double(size.width()) * size.height() * scale * scale;
    if (pixels > kMaxPicturePixels)
        return call.usage(QStringLiteral("a picture of %1 million pixels is too large; at most %2 million (--size times --scale squared)")
                              .arg(qRound(pixels / 1e6)).arg(kMaxPicturePixels / 1000000)), false;
    return true;
}

// Returns null when loading fails or the item is missing; only the missing item is reported here,
// and loading failures are left to loadDocument.
const StructureNode *loadItem(const ItemArgs &a, const Call &call, Document &doc)
{
    if (!loadDocument(call, a.file, doc))
        return nullptr;
    const StructureNode *node = findItem(doc.structure.tree, a.item);
    if (!node)
        complain(call.err, a.file, QStringLiteral("no item \"%1\" (give the names from the top, separated by \"/\", or the ID)").arg(a.item));
    return node;
}

// A panel laid out at its size without a window: the chart takes its size when it is drawn.
void layOut(ChartPanel &panel, const QSize &size)
{
    // Polishing and activating the layout give the chart its final geometry. sendPostedEvents then
    // delivers the queued resize and layout events now, since the panel is never shown.
    panel.resize(size);
    panel.ensurePolished();
    panel.layout()->activate();
    QApplication::sendPostedEvents();
}

int graph(const Call &call)
{
    ItemArgs a;
    if (!readArgs(call, a))
        return Usage;
    QTextStream &err = call.err;
    const auto text = [&call](const QByteArray &key) { return call.texts.text(key.constData()); };
    Document doc;
    const StructureNode *node = loadItem(a, call, doc);
    if (!node)
        return BadInput;
    std::vector<std::unique_ptr<ChartPanel>> panels;
    // A time series takes precedence: the PV branch is tried only when the item has none.
    if (const TGraphData *series = timeGraphOf(node->item)) {
        const QSize size = a.size.isValid() ? a.size : kTimeGraphChartSize;
        const TimeGraphChart chart = buildTimeGraphChart(*series, false, text);
        auto panel = std::make_unique<ChartPanel>();
        panel->setChart(chart.chart, chart.title);
        layOut(*panel, size);
        panels.push_back(std::move(panel));
    } else if (const TGraphData_Solar *curve = pvCurveOf(node->item)) {
        // The I-U chart above the P-U chart, as in the window.
        const QSize size = a.size.isValid() ? a.size : QSize(kPvChartSize.width(), 2 * kPvChartSize.height());
        const PvGraphPlan plan = planPvGraph(*curve);
        for (PvChartKind kind : {PvChartKind::CurrentVoltage, PvChartKind::PowerVoltage}) {
            const PvChart chart = buildPvChart(plan, kind, text);
            auto panel = std::make_unique<ChartPanel>();
            panel->setChart(chart.chart, chart.title);
            // Each chart gets half the height. With no --size that is exactly kPvChartSize; --size
            // 800x901 gives two panels of 800x450.
            layOut(*panel, QSize(size.width(), size.height() / 2));
            // Each PV panel gets two corruption labels, one filled from the measured-curve flag
            // and one from the STC flag, the second placed with the first as its reference.
            QLabel *measured = makeCorruptLabel(panel->view(), 96);
            setCorruptText(measured, chart.measCorrupt);
            setCorruptText(makeCorruptLabel(panel->view(), 128), chart.stcCorrupt, measured);
            panels.push_back(std::move(panel));
        }
    } else {
        complain(err, a.file, QStringLiteral("the item \"%1\" has no time series or PV curve").arg(a.item));
        return BadInput;
    }
    // panels keeps ownership; the raw pointers in widgets stay valid until graph returns, which is
    // after the picture is saved.
    QList<QWidget *> widgets;
    for (const auto &p : panels)
        widgets << p.get();
    QString error;
    // The output target hands savePicture the path to write, and the scale is passed whatever the
    // picture's format.
    if (!OutputTarget(a.output).writeThrough([&](const QString &path, QString *e) {
            return savePicture(widgets, path, a.scale, e);
        }, &error)) {
        complain(err, a.output, error);
        return CannotWrite;
    }
    return Ok;
}

int graphTable(const Call &call)
{
    ItemArgs a;
    // readArgs also serves here; without -o it returns right after the --size and --scale checks,
    // which this command never sets.
    if (!readArgs(call, a))
        return Usage;
    QTextStream &err = call.err;
    const auto text = [&call](const QByteArray &key) { return call.texts.text(key.constData()); };
    Document doc;
    const StructureNode *node = loadItem(a, call, doc);
    if (!node)
        return BadInput;
    if (!canShowTable(node->item)) {
        complain(err, a.file, QStringLiteral("the item \"%1\" has no measurement table (only insulation and diagnostic"
                                             " series and line-protocol step-voltage series have one)").arg(a.item));
        return BadInput;
    }
    // The dereference depends on canShowTable having accepted the item, which the message above
    // ties to time series only.
    call.out << measurementTableText(FillMeasurementTable(*timeGraphOf(node->item), GraphResultTexts(text)));
    return Ok;
}

} // namespace

// Only graph declares widget drawing, since it builds chart panels; graph-table prints text only.
const CommandDef kGraphCommand{
    .names = {"graph"},
    .arguments = {"FILE"},
    .required = 1,
    .options = {
        {{"item"}, "PATH", "names from the top, \"/\" between, or the ID dump prints", OptionDef::Required},
        {{"o", "output"}, "OUT.png|svg|pdf", "the picture to write", OptionDef::Required},
        {{"size"}, "WxH", "the picture in pixels (default 921x560, PV 861x770)"},
        {{"scale"}, "N", "multiplies a PNG's pixels (2 for a 200 % screen)"},
    },
    .summary = "draw an item's graph",
    .description =
        "Draws the item's time graph (insulation, diagnostic or step-voltage series) or its PV\n"
        "I-U and P-U charts as the program's graph window does, into a PNG, SVG or PDF file.\n"
        "A picture of more than 40 million pixels (width x height x scale squared) is refused.\n"
        "Status 2 when the item has no graph.\n",
    .run = graph,
    .drawing = Drawing::Widgets,
};

const CommandDef kGraphTableCommand{
    .names = {"graph-table"},
    .arguments = {"FILE"},
    .required = 1,
    .options = {
        {{"item"}, "PATH", "names from the top, \"/\" between, or the ID dump prints", OptionDef::Required},
    },
    .summary = "print the measurement table of an item's time series",
    .description =
        "Prints the measurement table of the item's time series: time, resistance and voltage\n"
        "at 15 s, 30 s and every minute to 10 min, from the sample within 5 s of each instant\n"
        "(\"----\" when there is none).\n",
    .run = graphTable,
};

} // namespace dv::cli
