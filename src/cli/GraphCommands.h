#pragma once
// The graph commands of dorvane-cli: the time graph or PV graph of one item as a PNG, SVG or PDF
// picture, drawn by the program's own chart code, and the measurement table as text.
#include "CommandLine.h"

namespace dv::cli {

extern const CommandDef kGraphCommand;
extern const CommandDef kGraphTableCommand;

} // namespace dv::cli
