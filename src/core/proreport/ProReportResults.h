#pragma once
// What the German report needs to read measured values of a document: the result decoder's
// current result with the program's texts and the document's firmware variant.
#include "core/document/SubtreeMove.h"
#include "core/results/ResultDecoder.h"

namespace dv {

class AppContext;
struct Document;
class StructureNode;

class ProReportResults
{
public:
    ProReportResults(const AppContext &ctx, const Document &doc);
    ResultDocument &results() { return m_doc; }

private:
    LookupResultTexts m_texts;
    ResultDocument m_doc;
};

// Keeping a created report in step with edits of the structure (each call does nothing when the
// report concerned has not been created).
// Items arrived under a parent (added, dropped or moved in): new boards and circuits get their
// numbers and rows; a result node brings its circuit's values up to date.
void proReportItemsArrived(const AppContext &ctx, Document &doc, StructureNode *arrived);
// Items about to go (deleted or moved away): their circuit rows go.
void proReportItemsLeaving(StructureNode *leaving);
// A result node left the circuit: its values are read again.
void proReportResultsChanged(const AppContext &ctx, Document &doc, StructureNode *circuit);
// An item was renamed: when it is the Object or one of its boards, circuits or PV parts, its
// report shows the new name.
void proReportRenamed(StructureNode *renamed);
// A drop of a subtree from source into target (the same document or another): a circuit that
// stays on its board only changes places among the board's rows; anything else leaves its old
// report and enters the new one, and a result node that went refreshes the circuit it left.
SubtreeMoveHooks proReportMoveHooks(const AppContext &ctx, Document &source, Document &target);

} // namespace dv
