#pragma once
// Reads a structure document (".TSR", also the exchange files of downloads and imports) into a
// Document. The reader never gives up on a damaged file: it keeps what it could read, builds a
// valid tree from it and reports the first problem with its line number.
#include "Document.h"
#include "ResultLines.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace dv {



struct ReadOptions
{
    QString rootCaption = QStringLiteral("All items");                 // text of "AllItems_15"
    QString unknownCaption = QStringLiteral("Items without a parent"); // text of "UnKnown_15"
    ResultLineDecoder *decoder = nullptr; // builds display lines from raw lines; none: keep as read
    // Or: a decoder made once the document's header is read (it may depend on the instrument,
    // e.g. its firmware variant). Used when decoder is null.
    std::function<std::unique_ptr<ResultLineDecoder>(const Document &)> decoderFor;
};

enum class ReadProblem {
    None,
    CannotOpen, // missing or unreadable file
    NotANumber, // a version, ID, PID, BID, Type, ProtVer or ShowIndex value is not an integer
    EndedEarly, // the file ends before its structure or inside an item
};

struct ReadResult
{
    ReadProblem problem = ReadProblem::None;
    int line = 0;     // 1-based line of the problem, 0 when none applies
    QString lineText; // the offending line
    QString systemError;
    bool ok() const { return problem == ReadProblem::None; }
};

// Reads the bytes of a document into doc, whose tree must be empty.
ReadResult ReadDocument(const QByteArray &bytes, Document &doc, const ReadOptions &options = {});
// Reads the file at path; sets the document's path and has-a-file flag when it could be opened.
ReadResult readDocumentFile(const QString &path, Document &doc, const ReadOptions &options = {});

// Places the items read (in file order) under the tree's root: each under the first item whose
// ID is its parent ID, siblings ordered by the previous-sibling chain (a broken chain leaves the
// rest in file order). Items whose parent is missing, or would be inside their own subtree, go
// under a substitute item captioned unknownCaption, the first child of the root. Linear in the
// number of items.
// The nodes come detached, each holding its record; the tree takes them over.
void RebuildHierarchy(StructureTree &tree, std::vector<std::unique_ptr<StructureNode>> nodes,
                      const QString &unknownCaption);

} // namespace dv
