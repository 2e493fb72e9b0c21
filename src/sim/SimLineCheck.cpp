/*
 * Adds the check value to a data line: a CRC over the line's bytes, written after ";!" as
 * upper-case hexadecimal.
 */
#include "SimLineCheck.h"

#include <QString>

namespace dvsim {
namespace {

// Bitwise CRC with the reflected polynomial 0x8408, start value 0xFFFF and a final complement, as
// the header's CRC-16/X-25 requires.
quint16 lineCrc(const QByteArray &bytes)
{
    quint16 crc = 0xFFFF;
    for (const char ch : bytes) {
        crc ^= quint8(ch);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0x8408) : quint16(crc >> 1);
    }
    return quint16(~crc);
}

QByteArray hex(int value)
{
    QByteArray h = QByteArray::number(value, 16).toUpper();
    // Pads only to two digits: 0x5 gives "05", 0xABC gives "ABC" and 0x1234 gives "1234".
    return h.size() < 2 ? h.rightJustified(2, '0') : h;
}

} // namespace

QByteArray withLineCheck(const QByteArray &line) { return line + ";!" + hex(lineCrc(line)); }

// XOR with a non-zero constant always changes the CRC, so this check can never match the line.
QByteArray withWrongLineCheck(const QByteArray &line) { return line + ";!" + hex(quint16(lineCrc(line) ^ 0x5A5A)); }

} // namespace dvsim
