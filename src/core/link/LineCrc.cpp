/*
 * Computes the check value of instrument data lines and appends, verifies or strips the ";!"
 * suffix that carries it. checkLine and stripLineCheck both split at the last ";!", and
 * appendLineCheck builds the form that checkLine accepts.
 */
#include "LineCrc.h"
#include "NumberText.h"

#include <cctype>

namespace dv {

uint16_t LineCrc(const QByteArray &bytes)
{
    uint16_t crc = 0xFFFF;
    for (const char ch : bytes) {
        crc ^= uint8_t(ch);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0x8408) : uint16_t(crc >> 1);
    }
    return uint16_t(~crc);
}

LineCheck checkLine(const QByteArray &line)
{
    const qsizetype at = line.lastIndexOf(";!");
    if (at < 0)
        return LineCheck::None;
    const QByteArray value = line.mid(at + 2).trimmed();
    // A ";!" followed by nothing or by non-hex characters counts as a mismatch, not as an
    // unchecked line.
    if (value.isEmpty())
        return LineCheck::Mismatch;
    for (const char c : value)
        if (!std::isxdigit(uint8_t(c)))
            return LineCheck::Mismatch;
    return ParseHex(value) == LineCrc(line.left(at)) ? LineCheck::Valid : LineCheck::Mismatch;
}

QByteArray appendLineCheck(const QByteArray &line)
{
    return line + ";!" + FormatHex(LineCrc(line)).toLatin1();
}

QByteArray stripLineCheck(const QByteArray &line)
{
    const qsizetype at = line.lastIndexOf(";!");
    return at < 0 ? line : line.left(at);
}

} // namespace dv
