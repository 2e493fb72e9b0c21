#pragma once
// The status of every item from its results (RollUpStatus): a result node takes the verdicts of
// its raw lines (or its AutoSEQ status), a structure item the worst of its result nodes, and
// items below a board pass failures up. The header rows show the parent item's status word.
#include <QString>

namespace dv {

class ResultTexts;
class StructureTree;
struct ResultDocument;

// Status bytes: 0 passed, 1 failed, 3 unreadable result, 5 no verdict, 7 not all passed.
void RollUpStatus(StructureTree &tree, const ResultTexts &texts, const QString &firmwareVariant);

// The verdict byte of a decoded result, -1 when its function carries none.
int resultVerdict(const ResultDocument &doc);

} // namespace dv
