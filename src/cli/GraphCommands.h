#pragma once
// The graph commands of dorvane-cli: the time graph or PV graph of one item as a PNG, SVG or PDF
// picture, drawn by the program's own chart code, and the measurement table as text.
#include <QStringList>
#include <QTextStream>

#include <functional>

namespace dv {
class Document;
}

namespace dv::cli {

struct GraphContext
{
    // Reads a document (with its graph data); false after a message on err.
    std::function<bool(const QString &path, Document &doc)> load;
    std::function<QString(const QByteArray &key)> text;
};

int graph(const QStringList &args, const GraphContext &ctx, QTextStream &out, QTextStream &err);
int graphTable(const QStringList &args, const GraphContext &ctx, QTextStream &out, QTextStream &err);

} // namespace dv::cli
