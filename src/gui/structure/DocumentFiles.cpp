#include "DocumentFiles.h"

#include "shell/AppContext.h"
#include "structure/StructureDocument.h"

namespace dv {

DocumentReadResult readDocumentFile(AppContext &ctx, const QString &path, StructureDocument &)
{
    DocumentReadResult r;
    r.error = ctx.text("msgReadError_35") + u'\n' + path;
    return r;
}

bool writeDocumentFile(AppContext &ctx, const QString &path, StructureDocument &, QString *error)
{
    if (error)
        *error = path;
    return false;
}

} // namespace dv
