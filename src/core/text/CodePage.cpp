/*
 * Converts between bytes and text for three 8-bit code pages. Bytes below 0x80 map to the same
 * code unit, and the upper 128 bytes map through a per-page table of UTF-16 units: decoding
 * indexes that table directly, and encoding searches it for each character.
 */
#include "CodePage.h"

namespace dv {
namespace {
#include "CodePageTables.inc"

// Any value other than 1250 and 1251, including one outside the enum, falls through to the 1252
// table.
const char16_t *tableFor(CodePage cp)
{
    switch (cp) {
    case CodePage::Cp1250: return kCp1250;
    case CodePage::Cp1251: return kCp1251;
    case CodePage::Cp1252: break;
    }
    return kCp1252;
}
} // namespace

CodePage codePageFromNumber(int number)
{
    switch (number) {
    case 1250: return CodePage::Cp1250;
    case 1251: return CodePage::Cp1251;
    default: return CodePage::Cp1252;
    }
}

QString decodeCodePage(QByteArrayView bytes, CodePage cp)
{
    const char16_t *upper = tableFor(cp);
    QString out;
    out.resize(bytes.size());
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // For example, byte 0xE9 reads table entry 0x69.
        dst[i] = b < 0x80 ? QChar(b) : QChar(upper[b - 0x80]);
    }
    return out;
}

void appendEncoded(QByteArray &out, QStringView text, CodePage cp)
{
    const char16_t *upper = tableFor(cp);
    const qsizetype at = out.size();
    // The output grows by exactly one byte per UTF-16 unit. For a unit of 0x80 or above, the first
    // table entry equal to it gives the byte, and a unit found nowhere in the table is written as
    // '?'.
    out.resize(at + text.size());
    char *dst = out.data() + at;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        char found = '?';
        if (u < 0x80) {
            found = char(u);
        } else {
            for (int i = 0; i < 128; ++i) {
                if (upper[i] == u) {
                    found = char(0x80 + i);
                    break;
                }
            }
        }
        *dst++ = found;
    }
}

QByteArray encodeCodePage(QStringView text, CodePage cp)
{
    QByteArray out;
    appendEncoded(out, text, cp);
    return out;
}

} // namespace dv
