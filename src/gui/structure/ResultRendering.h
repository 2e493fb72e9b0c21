#pragma once
// Builds the display lines of a document's results while it is read, the way the results table
// will show them: texts of the language in use, long texts wrapped to the width of the table's
// font, regional rules from the document's firmware variant.
#include "core/document/ResultLines.h"

#include <memory>

namespace dv {

class AppContext;
struct Document;

std::unique_ptr<ResultLineDecoder> makeResultDecoder(const AppContext &ctx, const Document &doc);

} // namespace dv
