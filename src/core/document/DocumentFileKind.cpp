#include "DocumentFileKind.h"

#include <QByteArray>
#include <QFile>

namespace dv {

DocumentFileKind classifyDocumentFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return DocumentFileKind::Document; // the reader reports what is wrong with it
    const QByteArray head = f.read(64 * 1024);
    if (head.trimmed().isEmpty() && f.atEnd())
        return DocumentFileKind::Empty;
    if (head.contains('\0'))
        return DocumentFileKind::NotDocument;
    const QByteArray firstLine = head.trimmed().left(16);
    if (firstLine.startsWith("Version"))
        return DocumentFileKind::Document;
    // The marker may lie far into the file, also across the end of one chunk read.
    QByteArray chunk = head;
    static const QByteArray marker("$StructureItems%");
    for (;;) {
        if (chunk.contains(marker))
            return DocumentFileKind::Document;
        if (f.atEnd())
            return DocumentFileKind::NotDocument;
        chunk = chunk.right(marker.size()) + f.read(1024 * 1024);
    }
}

} // namespace dv
