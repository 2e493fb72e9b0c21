#pragma once
// dorvane-cli pv-analyse: the PV analysis table of a document as the program's PV Analyse
// writes it.
#include "ExportCommands.h"

namespace dv::cli {

extern const char *const kPvAnalyseHelp;

int pvAnalyse(const QStringList &args, const TextLookup &lookup, const DocumentLoader &load, QTextStream &out,
              QTextStream &err);

} // namespace dv::cli
