#pragma once
// The document commands of dorvane-cli (info, dump, convert, import-log, import-package) and the
// reading and writing of documents that every command shares.
#include "CommandLine.h"

namespace dv {
struct Document;
}

namespace dv::cli {

// The width in characters that display lines are wrapped to when the tool reads a document.
inline constexpr int kWrapColumns = 70;

// Reads a document as every command does: results decoded (unless --no-decode), long inspection
// texts laid out to columns characters. False after a one-line message naming the file (and line).
bool loadDocument(const Call &call, const QString &path, Document &doc, int columns = kWrapColumns);

extern const CommandDef kInfoCommand;
extern const CommandDef kDumpCommand;
extern const CommandDef kConvertCommand;
extern const CommandDef kImportLogCommand;
extern const CommandDef kImportPackageCommand;

} // namespace dv::cli
