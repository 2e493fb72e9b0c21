#pragma once
// The structure print (TfrmPrintStructure): the installation tree of a document as an indented
// diagram, section by section, one line per item with its picture and name, dotted connectors
// from each parent and, for circuit-like items, the status word at three quarters of the width.
// Pages are planned by planStructurePrint in the printer's dots; this draws them.
#include "print/BandReport.h"

#include <functional>

namespace dv {

class StructureTree;

// text looks up a language key (the status words "text23_B", "text22_B", "text20_B").
// The tree must stay unchanged while the report is drawn.
ReportBuilder structurePrint(const StructureTree &tree, std::function<QString(const char *)> text);

QFont structurePrintFont();

} // namespace dv
