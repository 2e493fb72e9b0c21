#pragma once
// Numbers as the instruments write them.
#include <QByteArray>
#include <QString>
#include <optional>

namespace dv {

// Upper-case hexadecimal with at least two digits: 5 -> "05", 2024 -> "7E8", 0 -> "00".
QString FormatHex(qint64 value);
// Hexadecimal digits in either case; any other character counts as the digit 0.
qint64 ParseHex(const QByteArray &text);
inline qint64 ParseHex(const QString &text) { return ParseHex(text.toLatin1()); }
// A decimal number with "." or "," as separator; nothing when the text is not a number.
std::optional<double> ParseDecimal(const QString &text);

} // namespace dv
