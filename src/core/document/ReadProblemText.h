#pragma once
// The message a user sees for a document that could not be read completely.
#include "DocumentReader.h"

#include <functional>

namespace dv {

// text looks a language key up ("msgDocNotANumber_35"); empty when there is no problem.
QString readProblemMessage(const ReadResult &result, const QString &path,
                           const std::function<QString(const char *)> &text);

} // namespace dv
