/*
 * Looks a version number up in four fixed lists, one for each property of DocumentVersionTraits.
 */
#include "DocumentVersion.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace dv {
namespace {

constexpr int kWithComments[] = {3, 7, 8, 9, 12, 15, 20, 25, 30, 31, 32, 33, 34, 35, 36, 40};
constexpr int kWithCommentLists[] = {35, 36};
constexpr int kWithGermanReport[] = {7, 12, 31};
constexpr int kWithGraphString[] = {15, 25};

template <size_t N>
bool among(const int (&versions)[N], int v)
{
    return std::find(std::begin(versions), std::end(versions), v) != std::end(versions);
}

} // namespace

DocumentVersionTraits documentVersionTraits(int version)
{
    // Initializers follow the struct's field order; version 7, in the comments and German report
    // lists only, gives {true, false, true, false}.
    return {among(kWithComments, version), among(kWithCommentLists, version), among(kWithGermanReport, version),
            among(kWithGraphString, version)};
}

} // namespace dv
