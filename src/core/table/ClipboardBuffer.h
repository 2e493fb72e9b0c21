#pragma once
// The Edit menu's copy buffer. Rows of the results table are appended as text; the buffer is
// then handed to the system clipboard. It is a fixed buffer: appending stops once it holds more
// than 120010 bytes. Bytes 0xFF and 0x00 are escaped (0xFF 0xFF and 0xFF 0xFE) so that a row can
// hold any byte.
#include <QByteArray>

namespace dv {

class ClipboardBuffer
{
public:
    static constexpr int kStopAbove = 120010;
    static constexpr int kFullAt = 120001;

    void clear() { m_bytes.clear(); }
    // True while fewer than 120001 bytes are held after the append.
    bool append(const QByteArray &text);
    const QByteArray &bytes() const { return m_bytes; }
    int size() const { return int(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

} // namespace dv
