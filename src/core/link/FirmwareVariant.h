#pragma once
// The regional variant of an instrument's firmware, read from the end of its version text
// ("4.12-E2" is "EU"). The variant selects regional decoding and text rules of the download.
#include <QString>

namespace dv {

enum class VariantTarget {
    Main, // the identified instrument of the running program
    Child // the copy kept by a document
};

// The variant name, or an empty text when no code matches.
QString DeriveFirmwareVariant(const QString &versionText, VariantTarget target);

} // namespace dv
