#pragma once
// Reading and writing a document window's structure from and to its file.
#include <QString>

namespace dv {

class AppContext;
struct StructureDocument;

struct DocumentReadResult
{
    bool ok = false;
    bool newFunction = false; // a result of a function this version does not know was met
    QString error;            // what went wrong, for the user
};

DocumentReadResult readDocumentFile(AppContext &ctx, const QString &path, StructureDocument &doc);
// Writes the whole document to a temporary file beside the target and replaces the target only
// when everything was written; on failure the old file is untouched and error says why.
bool writeDocumentFile(AppContext &ctx, const QString &path, StructureDocument &doc, QString *error);

} // namespace dv
