#pragma once
// The check value the instruments append to a data line: ";!" and the CRC-16/X-25 of the line in
// upper-case hexadecimal.
#include <QByteArray>

namespace dvsim {

QByteArray withLineCheck(const QByteArray &line);
// The same line with a check value that does not match (a line damaged on its way).
QByteArray withWrongLineCheck(const QByteArray &line);

} // namespace dvsim
