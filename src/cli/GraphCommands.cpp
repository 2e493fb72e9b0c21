#include "GraphCommands.h"
#include "CliOutput.h"
#include "CliCommands.h"

#include "document/Document.h"
#include "graphs/GraphCharts.h"
#include "graphs/GraphPicture.h"
#include "graphs/ItemGraphs.h"
#include "graphs/MeasurementTable.h"
#include "structure/StructureTree.h"

#include <QApplication>
#include <QLayout>
#include <QRegularExpression>

#include <memory>
#include <vector>

namespace dv::cli {
namespace {

void complain(QTextStream &err, const QString &where, const QString &message)
{
    err << "dorvane-cli: " << where << ": " << message << "\n";
}

// An item by its path of names below the root ("Object/Block/Measurement"), else by its ID as
// dump prints it.
const StructureNode *findItem(const StructureTree &tree, const QString &path)
{
    const StructureNode *node = tree.root();
    if (!node)
        return nullptr;
    const QStringList names = path.split(u'/', Qt::SkipEmptyParts);
    for (const QString &name : names) {
        const StructureNode *next = nullptr;
        for (int row = 0; row < node->childCount() && !next; ++row)
            if (node->child(row)->item.Name == name)
                next = node->child(row);
        node = next;
        if (!node)
            break;
    }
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

struct ItemArgs
{
    QString file, item, output;
    QSize size;
    double scale = 1;
};

// FILE --item PATH [-o OUT] [--size WxH] [--scale N]; false after a message.
bool parseArgs(const char *command, const QStringList &args, bool withOutput, ItemArgs &a, QTextStream &err)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == u"--item" && hasValue) {
            a.item = args[++i];
        } else if (withOutput && arg == u"-o" && hasValue) {
            a.output = args[++i];
        } else if (withOutput && arg == u"--size" && hasValue) {
            const auto m = QRegularExpression(QStringLiteral("^(\\d+)[xX](\\d+)$")).match(args[++i]);
            a.size = m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
            if (a.size.width() < 200 || a.size.height() < 150 || a.size.width() > 10000 || a.size.height() > 10000) {
                complain(err, QString::fromLatin1(command), QStringLiteral("--size takes WxH, from 200x150 to 10000x10000"));
                return false;
            }
        } else if (withOutput && arg == u"--scale" && hasValue) {
            bool ok = false;
            a.scale = args[++i].toDouble(&ok);
            if (!ok || a.scale < 0.5 || a.scale > 4) {
                complain(err, QString::fromLatin1(command), QStringLiteral("--scale takes a number from 0.5 to 4"));
                return false;
            }
        } else if (!arg.startsWith(u'-') && a.file.isEmpty()) {
            a.file = arg;
        } else {
            complain(err, QString::fromLatin1(command), QStringLiteral("unexpected argument \"%1\"").arg(arg));
            return false;
        }
    }
    if (a.file.isEmpty() || a.item.isEmpty() || (withOutput && a.output.isEmpty())) {
        complain(err, QString::fromLatin1(command),
                 withOutput ? QStringLiteral("give FILE, --item PATH and -o OUT") : QStringLiteral("give FILE and --item PATH"));
        return false;
    }
    if (withOutput && pictureFormatFor(a.output) == PictureFormat::Unknown) {
        complain(err, a.output, QStringLiteral("the picture must end in .png, .svg or .pdf"));
        return false;
    }
    // The picture is drawn in memory whole (4 bytes a pixel), so its size is capped.
    const double scale = pictureFormatFor(a.output) == PictureFormat::Png ? a.scale : 1.0;
    const QSize size = a.size.isValid() ? a.size : QSize(1000, 1000);
    const double pixels = double(size.width()) * size.height() * scale * scale;
    if (withOutput && pixels > kMaxPicturePixels) {
        complain(err, QString::fromLatin1(command),
                 QStringLiteral("a picture of %1 million pixels is too large; at most %2 million (--size times --scale squared)")
                     .arg(qRound(pixels / 1e6)).arg(kMaxPicturePixels / 1000000));
        return false;
    }
    return true;
}

const StructureNode *loadItem(const ItemArgs &a, const GraphContext &ctx, Document &doc, QTextStream &err)
{
    if (!ctx.load(a.file, doc))
        return nullptr;
    const StructureNode *node = findItem(doc.structure.tree, a.item);
    if (!node)
        complain(err, a.file, QStringLiteral("no item \"%1\" (give the names from the top, separated by \"/\", or the ID)").arg(a.item));
    return node;
}

// A panel laid out at its size without a window: the chart takes its size when it is drawn.
void layOut(ChartPanel &panel, const QSize &size)
{
    panel.resize(size);
    panel.ensurePolished();
    panel.layout()->activate();
    QApplication::sendPostedEvents();
}

} // namespace

int graph(const QStringList &args, const GraphContext &ctx, QTextStream &, QTextStream &err)
{
    ItemArgs a;
    if (!parseArgs("graph", args, true, a, err))
        return Usage;
    Document doc;
    const StructureNode *node = loadItem(a, ctx, doc, err);
    if (!node)
        return BadInput;
    std::vector<std::unique_ptr<ChartPanel>> panels;
    if (const TGraphData *series = timeGraphOf(node->item)) {
        const QSize size = a.size.isValid() ? a.size : kTimeGraphChartSize;
        const TimeGraphChart chart = buildTimeGraphChart(*series, false, ctx.text);
        auto panel = std::make_unique<ChartPanel>();
        panel->setChart(chart.chart, chart.title);
        layOut(*panel, size);
        panels.push_back(std::move(panel));
    } else if (const TGraphData_Solar *curve = pvCurveOf(node->item)) {
        // The I-U chart above the P-U chart, as in the window.
        const QSize size = a.size.isValid() ? a.size : QSize(kPvChartSize.width(), 2 * kPvChartSize.height());
        const PvGraphPlan plan = PlanPvGraph(*curve);
        for (PvChartKind kind : {PvChartKind::CurrentVoltage, PvChartKind::PowerVoltage}) {
            const PvChart chart = buildPvChart(plan, kind, ctx.text);
            auto panel = std::make_unique<ChartPanel>();
            panel->setChart(chart.chart, chart.title);
            layOut(*panel, QSize(size.width(), size.height() / 2));
            QLabel *measured = makeCorruptLabel(panel->view(), 96);
            setCorruptText(measured, chart.measCorrupt);
            setCorruptText(makeCorruptLabel(panel->view(), 128), chart.stcCorrupt, measured);
            panels.push_back(std::move(panel));
        }
    } else {
        complain(err, a.file, QStringLiteral("the item \"%1\" has no time series or PV curve").arg(a.item));
        return BadInput;
    }
    QList<QWidget *> widgets;
    for (const auto &p : panels)
        widgets << p.get();
    QString error;
    if (!OutputTarget(a.output).writeThrough([&](const QString &path, QString *e) {
            return savePicture(widgets, path, a.scale, e);
        }, &error)) {
        complain(err, a.output, error);
        return CannotWrite;
    }
    return Ok;
}

int graphTable(const QStringList &args, const GraphContext &ctx, QTextStream &out, QTextStream &err)
{
    ItemArgs a;
    if (!parseArgs("graph-table", args, false, a, err))
        return Usage;
    Document doc;
    const StructureNode *node = loadItem(a, ctx, doc, err);
    if (!node)
        return BadInput;
    if (!canShowTable(node->item)) {
        complain(err, a.file, QStringLiteral("the item \"%1\" has no measurement table (only insulation and diagnostic"
                                             " series and line-protocol step-voltage series have one)").arg(a.item));
        return BadInput;
    }
    out << measurementTableText(FillMeasurementTable(*timeGraphOf(node->item), GraphResultTexts(ctx.text)));
    return Ok;
}

} // namespace dv::cli
