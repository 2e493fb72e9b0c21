/*
 * Holds result lines in one byte array, each stored as its length in 7-bit groups, low bits first
 * with the high bit marking that more follow, then the line's bytes. A line is decoded only when
 * it is read. append writes this layout, lineLength and next read it, and size, at and toList walk
 * it from the first line.
 */
#include "RawResultLines.h"

namespace dv {

RawResultLines::RawResultLines(const QStringList &lines)
{
    for (const QString &line : lines)
        append(line);
}

RawResultLines::RawResultLines(std::initializer_list<QString> lines)
{
    for (const QString &line : lines)
        append(line);
}

void RawResultLines::clear()
{
    m_bytes.clear();
}

void RawResultLines::append(QStringView line)
{
    // Plain ASCII is copied as it stands; anything else is encoded.
    bool ascii = true;
    for (QChar c : line)
        ascii = ascii && c.unicode() < 0x80;
    const QByteArray encoded = ascii ? QByteArray() : line.toUtf8();
    // For ASCII the character count equals the byte count; otherwise the UTF-8 byte count is
    // stored, so the prefix always counts bytes.
    qsizetype length = ascii ? line.size() : encoded.size();
    do {
        const char low = char(length & 0x7f);
        length >>= 7;
        m_bytes.append(char(low | (length ? 0x80 : 0)));
    } while (length);
    if (ascii) {
        const qsizetype at = m_bytes.size();
        m_bytes.resize(at + line.size());
        char *out = m_bytes.data() + at;
        for (QChar c : line)
            *out++ = char(c.unicode());
    } else {
        m_bytes.append(encoded);
    }
}

// Counts by walking every line, as the array keeps no count.
qsizetype RawResultLines::size() const
{
    qsizetype n = 0;
    for (auto it = begin(); it != end(); ++it)
        ++n;
    return n;
}

qsizetype RawResultLines::lineLength(const QByteArray *bytes, qsizetype *at)
{
    qsizetype length = 0;
    int shift = 0;
    while (*at < bytes->size()) {
        const auto b = quint8(bytes->at((*at)++));
        length |= qsizetype(b & 0x7f) << shift;
        shift += 7;
        if (!(b & 0x80))
            break;
    }
    return length;
}

qsizetype RawResultLines::next(const QByteArray *bytes, qsizetype at)
{
    const qsizetype length = lineLength(bytes, &at);
    return at + length;
}

QString RawResultLines::const_iterator::operator*() const
{
    qsizetype at = m_at;
    const qsizetype length = lineLength(m_bytes, &at);
    return QString::fromUtf8(m_bytes->constData() + at, length);
}

// Walks i lines with no bounds check, so i must be below size().
QString RawResultLines::at(qsizetype i) const
{
    auto it = begin();
    while (i-- > 0)
        ++it;
    return *it;
}

QStringList RawResultLines::toList() const
{
    QStringList out;
        for (const QString &line : *this)
        out << line;
    return out;
}

} // namespace dv
