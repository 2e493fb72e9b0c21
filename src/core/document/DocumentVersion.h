#pragma once
// What a document version carries. The version number is an edition code, not a sequence, so
// each property is a list of versions.

namespace dv {

struct DocumentVersionTraits
{
    bool reportComments;      // "$ReportComments%"
    bool reportCommentLists;  // "$ReportComments_1%" .. "_4%"
    bool germanReport;        // German PRO report keys of the items
    bool graphString;         // "GraphString" of time-series results
};

DocumentVersionTraits documentVersionTraits(int version);

} // namespace dv
