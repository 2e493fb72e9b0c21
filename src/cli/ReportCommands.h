#pragma once
// dorvane-cli report light|structure|description: the program's printed reports as PDF files
// and the PDF hand-over's description file, the same pages and bytes the program makes.
#include "ExportCommands.h"

#include <QStringList>
#include <QTextStream>

#include <functional>

namespace dv {
struct Document;
class TextLookup;
} // namespace dv

namespace dv::cli {

struct ReportEnvironment
{
    std::function<QString(const char *key)> text;
    const TextLookup *lookup = nullptr;
    DocumentLoader load;
};

extern const char *const kReportHelp;

int report(const QStringList &args, const ReportEnvironment &env, QTextStream &out, QTextStream &err);

} // namespace dv::cli
