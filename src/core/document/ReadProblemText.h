#pragma once
// The messages a user sees for a document that could not be read completely or a package that
// could not be imported.
#include "DocumentReader.h"
#include "PackageImport.h"

#include <functional>

namespace dv {

// text looks a language key up ("msgDocNotANumber_35"); empty when there is no problem.
QString readProblemMessage(const ReadResult &result, const QString &path,
                           const std::function<QString(const char *)> &text);

// The message for a package that was not imported; empty when none is needed (imported, or the
// user kept the existing document).
QString packageProblemMessage(const PackageImportResult &result, const QString &packagePath,
                              const std::function<QString(const char *)> &text);

} // namespace dv
