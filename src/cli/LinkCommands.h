#pragma once
// The instrument commands of dorvane-cli: the port list, the identification of the instrument on
// one port, Auto Find and the download. They run the program's own link on the real serial line,
// with a console in place of the windows: no message boxes, messages go to err as one line each.
#include "CommandLine.h"

#include <QTextStream>

namespace dv {
struct InstrumentData;
}

namespace dv::cli {

// One "Field: value" line per identification field, then the model key and firmware variant.
void printInstrument(const InstrumentData &data, const QString &key, QTextStream &out);

extern const CommandDef kPortsCommand;
extern const CommandDef kIdentifyCommand;
extern const CommandDef kAutofindCommand;
extern const CommandDef kDoctorCommand;
extern const CommandDef kDownloadCommand;

// Exit statuses of download.
enum DownloadStatus {
    DownloadComplete = 0,   // every stored result arrived and was written
    DownloadUsage = 1,
    DownloadFailed = 2,     // nothing written: no answer, wrong instrument, the file could not be written
    DownloadDropped = 3,    // written, but corrupted records were dropped
    DownloadIncomplete = 4, // written, but the transfer ended early (time-out, hang-up): what arrived
    DownloadEmpty = 5       // the instrument holds no results; nothing written
};

} // namespace dv::cli
