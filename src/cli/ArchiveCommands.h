#pragma once
// dorvane-cli archive, history and compare: the inspection archive from the command line. The
// options are parsed with QCommandLineParser.
#include <QStringList>
#include <QTextStream>

#include <functional>

namespace dv {
class TextLookup;
}

namespace dv::cli {

// compare's status when the newer inspection shows a deterioration.
inline constexpr int Deteriorated = 7;

struct ArchiveContext
{
    const TextLookup *lookup;
    std::function<QString(const char *)> text; // language texts (messages, the printed report)
};

extern const char *const kArchiveHelp;
extern const char *const kHistoryHelp;
extern const char *const kCompareHelp;

int archive(const QStringList &args, const ArchiveContext &context, QTextStream &out, QTextStream &err);
int history(const QStringList &args, const ArchiveContext &context, QTextStream &out, QTextStream &err);
int compare(const QStringList &args, const ArchiveContext &context, QTextStream &out, QTextStream &err);

} // namespace dv::cli
