#pragma once
// dorvane-cli archive, history and compare: the inspection archive from the command line.
#include "CommandLine.h"

namespace dv::cli {

// compare's status when the newer inspection shows a deterioration.
inline constexpr int Deteriorated = 7;

extern const CommandDef kArchiveCommand;
extern const CommandDef kHistoryCommand;
extern const CommandDef kCompareCommand;

} // namespace dv::cli
