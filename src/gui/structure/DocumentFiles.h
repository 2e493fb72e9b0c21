#pragma once
// Reading and writing a document window's document from and to its file, with the texts the
// user sees when something goes wrong.
#include "core/document/DocumentWriter.h"

#include <QString>

namespace dv {

class AppContext;
struct ReadOptions;

struct DocumentReadResult
{
    bool ok = false;
    bool newFunction = false; // a result of a function this version does not know was met
    QString error;            // what went wrong, for the user
};

// Captions and the result decoder the program reads documents with.
ReadOptions documentReadOptions(AppContext &ctx);

DocumentReadResult readDocumentFile(AppContext &ctx, const QString &path, Document &doc);
// Writes the whole document to a temporary file beside the target and replaces the target only
// when everything was written; on failure the old file is untouched and the result says why
// (another program saving it or having changed it since it was read, or the system's reason).
SaveResult writeDocumentFile(AppContext &ctx, const QString &path, Document &doc, bool replaceChangedFile = false);

} // namespace dv
