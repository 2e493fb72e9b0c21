/*
 * Escapes 0xFF and 0x00 while appending text to the copy buffer, takes no more bytes once it holds
 * more than kStopAbove, and reports whether kFullAt is not yet reached.
 */
#include "ClipboardBuffer.h"

namespace dv {

bool ClipboardBuffer::append(const QByteArray &text)
{
    for (char c : text) {
        if (m_bytes.size() > kStopAbove)
            break;
        const auto b = static_cast<unsigned char>(c);
        if (b == 0xFF) {
            m_bytes.append('\xFF').append('\xFF');
        } else if (b == 0x00) {
            m_bytes.append('\xFF').append('\xFE');
        } else {
            m_bytes.append(c);
        }
    }
    return m_bytes.size() < kFullAt;
}

} // namespace dv
