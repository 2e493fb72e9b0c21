#pragma once
// Writes a structure document. WriteDocument produces the file's bytes; saveDocument puts them
// on disk safely (a temporary file in the same folder replaces the document only when it is
// complete), then lets the attachment files follow the new item IDs.
#include "Document.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace dv {

struct WriteOptions
{
    // The version lines to write; this edition writes 7 (documentVersionLines).
    QList<int> versionLines = {7};
};

// The document as the file holds it. Items are numbered by their position in tree order (root
// 0, the first written item 1); the tree itself is not changed.
QByteArray WriteDocument(const Document &doc, const WriteOptions &options = {});

struct SaveResult
{
    bool ok = false;
    QString systemError; // why the file could not be written
    QStringList attachmentErrors; // attachment files that could not be carried over
};

// Saves the document at path. On success: every item's ID becomes its tree position, the
// attachment files are renamed (same folder) or copied (another folder) to follow, and the
// document takes the path, has a file and is unmodified. On failure nothing on disk or in the
// document changes; the caller shows "msgWriteError_35".
SaveResult saveDocument(Document &doc, const QString &path, const WriteOptions &options = {});

} // namespace dv
