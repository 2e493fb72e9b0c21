#pragma once
// dorvane-cli commands that write into the instrument: upload (a document's structure) and
// instrument-data (read the instrument's identity; set its clock, write its user data).
#include "CommandLine.h"

namespace dv::cli {

// Status: 0 sent, 1 usage, 2 document unreadable or no instrument, 4 refused before sending
// (too deep, too wide, model takes no structure), 5 instrument memory full, 6 link failed or items
// refused.
extern const CommandDef kUploadCommand;
extern const CommandDef kInstrumentDataCommand;

} // namespace dv::cli
