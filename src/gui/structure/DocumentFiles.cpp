#include "DocumentFiles.h"

#include "document/DocumentReader.h"
#include "document/DocumentWriter.h"
#include "shell/AppContext.h"
#include "structure/ResultRendering.h"

namespace dv {

DocumentReadResult readDocumentFile(AppContext &ctx, const QString &path, Document &doc)
{
    ReadOptions options;
    options.rootCaption = ctx.text("AllItems_15");
    options.unknownCaption = ctx.text("UnKnown_15");
    options.decoderFor = [&ctx](const Document &d) { return makeResultDecoder(ctx, d); };
    const ReadResult r = dv::readDocumentFile(path, doc, options);
    DocumentReadResult out;
    out.ok = r.ok();
    out.newFunction = doc.newFunctionFound;
    if (!r.ok()) {
        out.error = ctx.text("msgReadError_35");
        if (r.line > 0)
            out.error += u'\n' + ctx.text("labLine_15") + u' ' + QString::number(r.line) + QStringLiteral(": ") + r.lineText.left(80);
        if (!r.systemError.isEmpty())
            out.error += u'\n' + r.systemError;
    }
    return out;
}

bool writeDocumentFile(AppContext &, const QString &path, Document &doc, QString *error)
{
    const SaveResult r = saveDocument(doc, path);
    if (!r.ok && error)
        *error = r.systemError;
    return r.ok;
}

} // namespace dv
