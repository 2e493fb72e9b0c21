#pragma once
// dorvane-cli report light|structure|description: the program's printed reports as PDF files
// and the PDF hand-over's description file, the same pages and bytes the program makes.
#include "CommandLine.h"

namespace dv::cli {

extern const CommandDef kReportCommand;

} // namespace dv::cli
