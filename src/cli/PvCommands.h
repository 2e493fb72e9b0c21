#pragma once
// dorvane-cli pv-analyse: the PV analysis table of a document as the program's PV Analyse
// writes it.
#include "CommandLine.h"

namespace dv::cli {

extern const CommandDef kPvAnalyseCommand;

} // namespace dv::cli
