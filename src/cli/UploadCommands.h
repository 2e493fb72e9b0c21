#pragma once
// dorvane-cli commands that write into the instrument: upload (a document's structure) and
// instrument-data (read the instrument's identity; set its clock, write its user data).
#include "LinkCommands.h"

namespace dv::cli {

// upload FILE.TSR --port P [--baud B] --model KEY
// Status: 0 sent, 1 usage, 2 document unreadable or no instrument, 4 refused before sending
// (too deep, too wide, model takes no structure), 5 instrument memory full, 6 link failed or items
// refused.
int upload(const QStringList &args, const LinkTexts &texts, QTextStream &out, QTextStream &err);
// instrument-data --port P [--baud B] [--model KEY] [--set-clock] [--user-data TEXT]
int instrumentData(const QStringList &args, const LinkTexts &texts, QTextStream &out, QTextStream &err);

} // namespace dv::cli
