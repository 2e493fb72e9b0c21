/*
 * Adapters between the core document reader and writer and the program's texts. Read options get
 * captions and a result decoder bound to the context. A failed read becomes a user message, and a
 * write passes only the replace flag through.
 */
#include "DocumentFiles.h"

#include "ResultRendering.h"
#include "core/app/AppContext.h"
#include "core/document/DocumentReader.h"
#include "core/document/DocumentWriter.h"
#include "core/document/ReadProblemText.h"

namespace dv {

ReadOptions documentReadOptions(AppContext &ctx)
{
    ReadOptions options;
    options.rootCaption = ctx.text("AllItems_15");
    options.unknownCaption = ctx.text("UnKnown_15");
    options.decoderFor = [&ctx](const Document &d) { return makeResultDecoder(ctx, d); };
    return options;
}

DocumentReadResult readDocumentFile(AppContext &ctx, const QString &path, Document &doc)
{
    // The dv:: qualifier picks the core reader, which has the same name as this wrapper.
    // newFunction is copied even when the read failed.
    const ReadResult r = dv::readDocumentFile(path, doc, documentReadOptions(ctx));
    DocumentReadResult out;
    out.ok = r.ok();
    out.newFunction = doc.newFunctionFound;
    if (!r.ok())
        out.error = readProblemMessage(r, path, [&ctx](const char *key) { return ctx.text(key); });
    return out;
}

SaveResult writeDocumentFile(AppContext &, const QString &path, Document &doc, bool replaceChangedFile)
{
    WriteOptions options;
    options.replaceChangedFile = replaceChangedFile;
    return saveDocument(doc, path, options);
}

} // namespace dv
