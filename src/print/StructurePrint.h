#pragma once
// The structure print (TfrmPrintStructure): the installation tree of a document as an indented
// diagram, section by section, one line per item with its picture and name, dotted connectors
// from each parent and, for circuit-like items, the status word at three quarters of the width.
// Pages are planned by planStructurePrint in the printer's dots; this draws them.
#include "BandReport.h"

#include <functional>

namespace dv {

class StructureTree;

// The small footer under every page: the document's name, the Object the page belongs to, the
// date and "Page n of m" (the form "qrlPageOf_12").
struct StructurePrintFooter
{
    QString document; // the document's name (empty: left out)
    QString date;     // the report date as the reports write it (empty: left out)
};

// text looks up a language key (the status words "text23_B", "text22_B", "text20_B", the page
// form "qrlPageOf_12"). The tree must stay unchanged while the report is drawn.
ReportBuilder structurePrint(const StructureTree &tree, std::function<QString(const char *)> text,
                             StructurePrintFooter footer = {});

QFont structurePrintFont();

} // namespace dv
