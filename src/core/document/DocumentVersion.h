#pragma once
// What a document version carries. The version number is an edition code, not a sequence, so
// each property is a list of versions.
#include <QList>

namespace dv {

struct DocumentVersionTraits
{
    bool reportComments;      // "$ReportComments%"
    bool reportCommentLists;  // "$ReportComments_1%" .. "_4%"
    bool germanReport;        // German PRO report keys of the items
    bool graphString;         // "GraphString" of time-series results
};

DocumentVersionTraits documentVersionTraits(int version);

// The version lines an edition writes: 7 with the German PRO report, 36 with the extended
// certificate options, both in that order when both are on.
QList<int> documentVersionLines(bool germanReport, bool extendedCertificates);

} // namespace dv
