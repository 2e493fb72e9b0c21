/*
 * Wraps another SerialLine: each call is forwarded to the inner line and also reported to the
 * sink. Each write becomes one ">" line at once, while received bytes are gathered in m_pendingIn
 * until a CR arrives or 64 bytes are held. Every write, purge and close first flushes what was
 * gathered, so the log keeps the order in which bytes crossed the line. readHexLog turns such a
 * log back into direction and byte entries.
 */
#include "HexLogLine.h"

namespace dv {

QString HexLogLine::hexLine(char direction, const QByteArray &bytes)
{
    // The space separator in toHex puts one space between bytes; for example '>' with "MRD\r"
    // gives "> 4D 52 44 0D".
    return QChar::fromLatin1(direction) + u' ' + QString::fromLatin1(bytes.toHex(' ').toUpper());
}

void HexLogLine::flushReceived()
{
    // With nothing gathered, no empty "<" line is written.
    if (m_pendingIn.isEmpty())
        return;
    m_sink(hexLine('<', m_pendingIn));
    m_pendingIn.clear();
}

void HexLogLine::received(const QByteArray &bytes)
{
    m_pendingIn += bytes;
    // A CR ends an instrument answer, so one answer line becomes one log line; the 64-byte limit
    // splits binary blocks that carry no CR.
    if (m_pendingIn.endsWith('\r') || m_pendingIn.size() >= 64)
        flushReceived();
}

bool HexLogLine::open()
{
    const bool ok = m_inner.open();
    // The note begins with "#", so readHexLog skips it on playback.
    m_sink(QStringLiteral("# open %1 at %2 baud: %3").arg(portName()).arg(baudRate()).arg(ok ? QStringLiteral("ok") : errorString()));
    return ok;
}

void HexLogLine::close()
{
    // Bytes received last are flushed before closing so they still reach the log.
    flushReceived();
    if (m_inner.isOpen())
        m_sink(QStringLiteral("# close"));
    m_inner.close();
}

bool HexLogLine::writeString(const QByteArray &bytes)
{
    // Pending received bytes are logged before this write, keeping the order on the line; the
    // write is logged even when it then fails.
    flushReceived();
    m_sink(hexLine('>', bytes));
    return m_inner.writeString(bytes);
}

bool HexLogLine::writeByte(char byte)
{
    flushReceived();
    m_sink(hexLine('>', QByteArray(1, byte)));
    return m_inner.writeByte(byte);
}

QByteArray HexLogLine::readAllWaiting()
{
    const QByteArray bytes = m_inner.readAllWaiting();
    if (!bytes.isEmpty())
        received(bytes);
    return bytes;
}

bool HexLogLine::readByte(char &byte)
{
    if (!m_inner.readByte(byte))
        return false;
    received(QByteArray(1, byte));
    return true;
}

int HexLogLine::readBytes(char *buffer, int n)
{
    const int got = m_inner.readBytes(buffer, n);
    // Only a positive count is logged.
    if (got > 0)
        received(QByteArray(buffer, got));
    return got;
}

void HexLogLine::purgeReceive()
{
    // Bytes already read are flushed first; bytes discarded by the purge were never read and do
    // not appear.
    flushReceived();
    m_inner.purgeReceive();
}

void HexLogLine::purgeAll()
{
    flushReceived();
    m_inner.purgeAll();
}

QList<HexLogEntry> readHexLog(const QByteArray &text)
{
    QList<HexLogEntry> entries;
    for (const QByteArray &raw : text.split('\n')) {
        // trimmed also drops the CR of CRLF-ended log files.
        const QByteArray line = raw.trimmed();
        if (line.size() < 2 || (line.at(0) != '<' && line.at(0) != '>'))
            continue;
        HexLogEntry e;
        e.sent = line.at(0) == '>';
        // For example "< 53 45 52 0D" yields a received entry with the bytes "SER\r".
        e.bytes = QByteArray::fromHex(line.mid(1).replace(' ', QByteArray()));
        entries << e;
    }
    return entries;
}

} // namespace dv
