#pragma once
// dorvane-cli doctor: the connection doctor. Lists each port with what the system says about it
// and whether it opens (and why not), runs Auto Find with its trace, and ends with a one-line
// verdict: where the instrument was found, or the most likely reason it was not.
#include "LinkCommands.h"

namespace dv::cli {

int doctor(const QStringList &args, const LinkTexts &texts, QTextStream &out, QTextStream &err);

} // namespace dv::cli
