// Any bytes converted as a transfer log: no crash, and the exchange file always reads back
// without a problem.
#include "core/document/DocumentReader.h"
#include "core/document/LogImport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const dv::LogConversion c = dv::ConvertLog(bytes, QStringLiteral("Result"));
    dv::Document doc;
    if (!dv::ReadDocument(c.exchange, doc).ok())
        std::abort();
    return 0;
}
