#pragma once
// dorvane-cli report pro: the German PRO report of an Object as a PDF, optionally created first
// as the program's Create PRO report does, and the filled document kept with --save.
#include "CommandLine.h"

namespace dv::cli {

extern const CommandDef kProReportCommand;

} // namespace dv::cli
