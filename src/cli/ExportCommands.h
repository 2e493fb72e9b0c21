#pragma once
// dorvane-cli export: the results table of a document as the program's File, Export writes it.
#include <QStringList>
#include <QTextStream>

#include <functional>

namespace dv {
class TextLookup;
struct Document;
} // namespace dv

namespace dv::cli {

// The width in characters that display lines are wrapped to when the tool reads a document.
inline constexpr int kWrapColumns = 70;

// Reads a document the way the other commands do (results decoded, long inspection texts laid
// out to the given number of characters); false after a message.
using DocumentLoader = std::function<bool(const QString &path, Document &doc, int columns)>;

extern const char *const kExportHelp;

int exportResults(const QStringList &args, const TextLookup &lookup, const DocumentLoader &load, QTextStream &out,
                  QTextStream &err);

} // namespace dv::cli
