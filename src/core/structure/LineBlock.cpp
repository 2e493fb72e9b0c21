/*
 * Stores a list of text lines in one byte array, each line as a length prefix followed by its
 * bytes, and decodes a line only when it is read. append writes that layout; lineLength and next
 * read it. The iterator, at, value, join, toList and size all walk it from the start, so reaching
 * line i costs i steps.
 */
#include "LineBlock.h"

namespace dv {

LineBlock::LineBlock(const QStringList &lines)
{
    for (const QString &line : lines)
        append(line);
}

LineBlock::LineBlock(std::initializer_list<QString> lines)
{
    for (const QString &line : lines)
        append(line);
}

void LineBlock::clear()
{
    m_bytes.clear();
}

void LineBlock::append(QStringView line)
{
    // Plain ASCII is copied as it stands; anything else is encoded.
    bool ascii = true;
    // ASCII lines skip the UTF-8 encoder. Since ASCII is its own UTF-8, a line yields the same
    // bytes either way, which lets the defaulted equality compare blocks byte for byte.
    for (QChar c : line)
        ascii = ascii && c.unicode() < 0x80;
    const QByteArray encoded = ascii ? QByteArray() : line.toUtf8();
    qsizetype length = ascii ? line.size() : encoded.size();
    // The do-loop writes at least one byte, so an empty line is stored as one zero byte and still
    // counts as a line. Example: length 300 becomes 0xAC (44 with the more bit set), then 0x02.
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

qsizetype LineBlock::size() const
{
    qsizetype n = 0;
    for (auto it = begin(); it != end(); ++it)
        ++n;
    return n;
}

// Advances *at past the prefix; a prefix cut off at the end of the array yields the bits read so
// far.
qsizetype LineBlock::lineLength(const QByteArray *bytes, qsizetype *at)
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

qsizetype LineBlock::next(const QByteArray *bytes, qsizetype at)
{
    const qsizetype length = lineLength(bytes, &at);
    return at + length;
}

void LineBlock::decodeInto(QString &out, const char *bytes, qsizetype length)
{
    bool ascii = true;
    for (qsizetype i = 0; i < length && ascii; ++i)
        ascii = quint8(bytes[i]) < 0x80;
    // Non-ASCII bytes go through the UTF-8 decoder, which builds a new string instead of reusing
    // out's room.
    if (!ascii) {
        out = QString::fromUtf8(bytes, length);
        return;
    }
    out.resize(length); // keeps the string's room: no allocation once it is large enough
    char16_t *to = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < length; ++i)
        to[i] = char16_t(bytes[i]);
}

int LineBlock::countContaining(QLatin1StringView text) const
{
    const QByteArrayView wanted(text.data(), text.size());
    int n = 0;
    for (qsizetype at = 0; at < m_bytes.size();) {
        const qsizetype length = lineLength(&m_bytes, &at);
        // The view covers one line's bytes only, so a match never spans two lines.
        if (QByteArrayView(m_bytes.constData() + at, length).contains(wanted))
            ++n;
        at += length;
    }
    return n;
}

QString LineBlock::const_iterator::operator*() const
{
    qsizetype at = m_at;
    const qsizetype length = lineLength(m_bytes, &at);
    return QString::fromUtf8(m_bytes->constData() + at, length);
}

// There is no bounds check: i must be within 0..size()-1.
QString LineBlock::at(qsizetype i) const
{
    auto it = begin();
    while (i-- > 0)
        ++it;
    return *it;
}

QString LineBlock::value(qsizetype i) const
{
    if (i < 0)
        return {};
    auto it = begin();
    for (; i > 0 && it != end(); --i)
        ++it;
    return it == end() ? QString() : *it;
}

QString LineBlock::join(QChar separator) const
{
    QString out;
    bool first = true;
    for (const QString &line : *this) {
        if (!first)
            out += separator;
        out += line;
        first = false;
    }
    return out;
}

QStringList LineBlock::toList() const
{
    QStringList out;
    for (const QString &line : *this)
        out << line;
    return out;
}

} // namespace dv
