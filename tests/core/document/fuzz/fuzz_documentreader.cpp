// Any bytes read as a document: no crash, no undefined behaviour, and what the writer makes of
// it reads back to the same file (a second round trip changes nothing).
#include "core/document/DocumentReader.h"
#include "core/document/DocumentWriter.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    dv::Document first;
    dv::ReadDocument(bytes, first);
    const QByteArray written = dv::WriteDocument(first);
    dv::Document second;
    const dv::ReadResult r = dv::ReadDocument(written, second);
    if (!r.ok())
        std::abort();
    if (dv::WriteDocument(second) != written)
        std::abort();
    return 0;
}
