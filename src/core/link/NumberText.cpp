/*
 * Converts numbers to and from the text forms the instruments use: hexadecimal both ways, decimals
 * inward.
 */
#include "NumberText.h"

namespace dv {

QString FormatHex(qint64 value)
{
    QString text = QString::number(value, 16).toUpper();
    if (text.size() < 2)
        text.prepend(u'0');
    return text;
}

qint64 ParseHex(const QByteArray &text)
{
    // Unsigned: of a text longer than 16 digits (a damaged answer) the last 16 count; nothing
    // overflows.
    quint64 value = 0;
    for (const char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        // Example: "7e8" gives 7*256 + 14*16 + 8 = 2024; "1G" gives 16, the G counting as 0.
        value = value * 16 + quint64(digit);
    }
    return qint64(value);
}

std::optional<double> ParseDecimal(const QString &text)
{
    QString t = text.trimmed();
    // So "1,5" reads as 1.5, while "1.234,5" becomes "1.234.5" and gives nothing.
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace dv
