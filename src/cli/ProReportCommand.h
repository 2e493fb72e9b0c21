#pragma once
// dorvane-cli report pro: the German PRO report of an Object as a PDF, optionally created first
// as the program's Create PRO report does, and the filled document kept with --save.
#include "ReportCommands.h"

namespace dv::cli {

extern const char *const kProReportHelp;

int reportPro(const QStringList &args, const ReportEnvironment &env, QTextStream &out, QTextStream &err);

} // namespace dv::cli
