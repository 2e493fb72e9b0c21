#pragma once
// The check value of an instrument data line: CRC-16/X-25 over the line's bytes (reflected
// polynomial 0x1021, initial value 0xFFFF, final complement). A checked line ends in ";!" followed
// by the value in upper-case hexadecimal (FormatHex).
#include <QByteArray>
#include <cstdint>

namespace dv {

uint16_t LineCrc(const QByteArray &bytes);

enum class LineCheck {
    None,     // the line carries no ";!" check
    Valid,    // the check matches the text before ";!"
    Mismatch  // the line was corrupted on its way
};

// Looks for the last ";!" of the line and compares its check value with the text before it.
LineCheck checkLine(const QByteArray &line);
// The line with ";!" and its check value appended.
QByteArray appendLineCheck(const QByteArray &line);
// The line without a trailing ";!" check.
QByteArray stripLineCheck(const QByteArray &line);

} // namespace dv
