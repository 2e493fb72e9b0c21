#pragma once
// Whether a file is a structure document at all, before it is read: the program opens no window
// for an empty file or one that is something else entirely, and keeps it out of the recent files.
#include <QString>

namespace dv {

enum class DocumentFileKind {
    Document,    // a document, possibly damaged (the reader keeps what it can read), or unreadable
                 // (the reader reports why)
    Empty,       // nothing in it but blanks
    NotDocument, // binary content (a NUL byte), or text with neither a version line first nor
                 // the structure marker anywhere
};

DocumentFileKind classifyDocumentFile(const QString &path);

} // namespace dv
