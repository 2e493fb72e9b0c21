/*
 * Maps the numeric "#S" symbol codes to how each symbol is drawn and which word stands for it in
 * copied text. symbolInfo finds an entry by code, and symbolByImage finds one by picture name.
 * symbolClipText gives the entry's word, from the language texts when the entry names a key and
 * from its literal otherwise. The entries form one static array that the code lookup halves, so it
 * must stay sorted by ascending code with each code listed once.
 */
#include "SymbolTable.h"

#include "core/results/ResultDecoder.h"

#include <algorithm>
#include <iterator>

namespace dv {
namespace {
// Characters: 258 ohm (Greek capital omega), 270 greater-or-equal (from the Symbol font), 272
// an underscore, 274 rho, 275 phi, 276 eta. Texts are Windows-1252 bytes; "\xB0" is the degree sign.
const SymbolInfo kSymbols[] = {
    {257, 0, nullptr, 1, "imSmer", nullptr, "imSmer"},
    {258, u'\u03A9', nullptr, 161, nullptr, nullptr, "imOhm"},
    {270, u'\u2265', "Symbol", 1, nullptr, ">=", nullptr},
    {272, u'_', "Courier New", 1, nullptr, "_", nullptr},
    {274, u'\u03C1', nullptr, 161, nullptr, "", nullptr},
    {275, u'\u03C6', nullptr, 161, nullptr, "", nullptr},
    {276, u'\u03B7', nullptr, 161, nullptr, "", nullptr},
    {277, 0, nullptr, 1, "imX12", "x 1/2", nullptr},
    {278, 0, nullptr, 1, "imX1", "x 1", nullptr},
    {279, 0, nullptr, 1, "imX5", "x 5", nullptr},
    {300, 0, nullptr, 1, "imAC0", "AC 0\xB0", nullptr},
    {301, 0, nullptr, 1, "imAC180", "AC 180\xB0", nullptr},
    {302, 0, nullptr, 1, "imA0", "A 0\xB0", nullptr},
    {303, 0, nullptr, 1, "imA180", "A 180\xB0", nullptr},
    {304, 0, nullptr, 1, "imAc120", "AC x 1/2 0\xB0", nullptr},
    {305, 0, nullptr, 1, "imAc12180", "AC x 1/2 180", nullptr},
    {306, 0, nullptr, 1, "imA120", "A x 1/2 0\xB0", nullptr},
    {307, 0, nullptr, 1, "imA12180", "A x 1/2 180\xB0", nullptr},
    {308, 0, nullptr, 1, "imAC10", "AC x 1 0\xB0", nullptr},
    {309, 0, nullptr, 1, "imAC1180", "AC x 1 180\xB0", nullptr},
    {310, 0, nullptr, 1, "imA10", "A x 1 0\xB0", nullptr},
    {311, 0, nullptr, 1, "imA1180", "A x 1 180\xB0", nullptr},
    {312, 0, nullptr, 1, "imAC50", "AC x 5 0\xB0", nullptr},
    {313, 0, nullptr, 1, "imAC5180", "AC x 5 180\xB0", nullptr},
    {314, 0, nullptr, 1, "imA50", "A x 5 0\xB0", nullptr},
    {315, 0, nullptr, 1, "imA5180", "A x 5 180\xB0", nullptr},
    {316, 0, nullptr, 1, "imGen", "G", nullptr},
    {317, 0, nullptr, 1, "imSel", "S", nullptr},
    {318, 0, nullptr, 1, "imAC0_v", "AC", nullptr},
    {319, 0, nullptr, 1, "imA0_v", "A", nullptr},
    {320, 0, nullptr, 1, "imStep", nullptr, "imStep"},
    {321, 0, nullptr, 1, "imBm", "B neg", nullptr},
    {322, 0, nullptr, 1, "imBp", "B pos", nullptr},
    {323, 0, nullptr, 1, "imB", "B", nullptr},
    {324, 0, nullptr, 1, "imB12p", "B x 1/2 pos", nullptr},
    {325, 0, nullptr, 1, "imB12m", "B x 1/2 neg", nullptr},
    {326, 0, nullptr, 1, "imB1p", "B x 1 pos", nullptr},
    {327, 0, nullptr, 1, "imB1m", "B x 1 neg", nullptr},
    {328, 0, nullptr, 1, "imB5p", "B x 5 pos", nullptr},
    {329, 0, nullptr, 1, "imB5m", "B x 5 neg", nullptr},
    {330, 0, nullptr, 1, "imAC0", "AC 0\xB0", nullptr},
    {331, 0, nullptr, 1, "imAC180", "AC 180\xB0", nullptr},
    {332, 0, nullptr, 1, "imA0", "A 0\xB0", nullptr},
    {333, 0, nullptr, 1, "imA180", "A 180\xB0", nullptr},
    {341, 0, nullptr, 1, "imClamp", " ", nullptr},
    {342, 0, nullptr, 1, "imUnChecked", "  ", nullptr},
    {343, 0, nullptr, 1, "imNonSelected", "  ", nullptr},
    {344, 0, nullptr, 1, "imChecked", "  ", nullptr},
    {346, 0, nullptr, 1, "imEmpty", "", nullptr},
    {348, 0, nullptr, 1, "imPass", "  ", nullptr},
    {349, 0, nullptr, 1, "imFail", "  ", nullptr},
    {350, 0, nullptr, 1, "imBlanc", "  ", nullptr},
    {351, 0, nullptr, 1, "imL", "  ", nullptr},
    {352, 0, nullptr, 1, "imMinus", "  ", nullptr},
    {356, 0, nullptr, 1, "imAC20", "AC x 2 0\xB0", nullptr},
    {357, 0, nullptr, 1, "imAC2180", "AC x 2 180\xB0", nullptr},
    {358, 0, nullptr, 1, "imA20", "A x 2 0\xB0", nullptr},
    {359, 0, nullptr, 1, "imA2180", "A x 2 180\xB0", nullptr},
    {360, 0, nullptr, 1, "imB2p", "B x 2 pos", nullptr},
    {361, 0, nullptr, 1, "imB2m", "B x 2 neg", nullptr},
    {363, 0, nullptr, 1, "imNA", "  ", nullptr},
    {364, 0, nullptr, 1, "imFI", "  ", nullptr},
    {365, 0, nullptr, 1, "imC1", "  ", nullptr},
    {366, 0, nullptr, 1, "imC2", "  ", nullptr},
    {367, 0, nullptr, 1, "imC3", "  ", nullptr},
    {370, 0, nullptr, 1, "imC_charact", "", nullptr},
    {371, 0, nullptr, 1, "imL_charact", "", nullptr},
    {375, 0, nullptr, 1, "imAC0_s", "AC 0\xB0", nullptr},
    {376, 0, nullptr, 1, "imAC180_s", "AC 180\xB0", nullptr},
    {377, 0, nullptr, 1, "imA0_s", "A 0\xB0", nullptr},
    {378, 0, nullptr, 1, "imA180_s", "A 180\xB0", nullptr},
    {379, 0, nullptr, 1, "imBm_s", "B neg", nullptr},
    {380, 0, nullptr, 1, "imBp_s", "B pos", nullptr},
};
} // namespace

// lower_bound returns the first entry whose code is not below the one asked for. Only an exact
// match counts, so a code falling between entries, such as 259, gives nullptr.
const SymbolInfo *symbolInfo(int code)
{
    const auto it = std::lower_bound(std::begin(kSymbols), std::end(kSymbols), code,
                                     [](const SymbolInfo &s, int c) { return s.code < c; });
    // The pointer points into the static array, so it stays valid for the whole run.
    return it != std::end(kSymbols) && it->code == code ? &*it : nullptr;
}

QString symbolClipText(const SymbolInfo &s, const ResultTexts &texts)
{
    // A language key takes precedence over the literal; when an entry has neither, the word is
    // empty.
    if (s.clipKey)
        return texts.text(QByteArray(s.clipKey));
    // fromLatin1 maps each byte to the code point of the same value. The only non-ASCII byte in
    // these literals, 0xB0, is the same character in Windows-1252 and Latin-1.
    return QString::fromLatin1(s.clipText ? s.clipText : "");
}

// The scan runs in code order, so a picture name used by two entries resolves to the lower code:
// "imAC0" gives 300, not 330.
const SymbolInfo *symbolByImage(const QString &image)
{
    // Entries without a picture are skipped before any comparison.
    for (const SymbolInfo &s : kSymbols)
        if (s.image && image == QLatin1String(s.image))
            return &s;
    return nullptr;
}

} // namespace dv
