#pragma once
// The symbols of "#S" codes as data: each is drawn either as one character (Greek letters, the
// ohm sign, "≥", "_") or as a named picture (RCD wave shapes, multipliers, marks), and copied
// as a word.
#include <QString>

namespace dv {

class ResultTexts;

struct SymbolInfo
{
    int code = 0;
    char16_t character = 0;    // drawn as this character; 0: drawn as the picture
    const char *fontName = nullptr; // the character's own font; nullptr: the run's font
    int charset = 1;           // 161 for the Greek letters
    const char *image = nullptr;   // picture name ("imPass"), also the file name of its SVG
    const char *clipText = nullptr; // word in text rows (Latin-1/Windows-1252 literal)
    const char *clipKey = nullptr;  // or the language key of that word
};

// nullptr for a code the table does not know.
const SymbolInfo *symbolInfo(int code);
// The word of a symbol in text rows ("AC x 1 0°", the language text of "imOhm", or nothing).
QString symbolClipText(const SymbolInfo &s, const ResultTexts &texts);
// The first entry drawn as the named picture; nullptr when none.
const SymbolInfo *symbolByImage(const QString &image);

} // namespace dv
