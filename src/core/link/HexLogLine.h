#pragma once
// A serial line that writes every byte sent and received to a log, one line per read or write:
// "> 4D 52 44 0D" for bytes sent, "< 53 45 52 0D" for bytes received. A saved log shows a field
// problem byte by byte and can be played back as a test fixture (readHexLog).
#include "SerialLine.h"

#include <QList>
#include <functional>

namespace dv {

class HexLogLine : public SerialLine
{
public:
    using Sink = std::function<void(const QString &line)>;
    HexLogLine(SerialLine &inner, Sink sink) : m_inner(inner), m_sink(std::move(sink)) {}

    void setPortName(const QString &name) override { m_inner.setPortName(name); }
    QString portName() const override { return m_inner.portName(); }
    void setBaudRate(int baud) override { m_inner.setBaudRate(baud); }
    int baudRate() const override { return m_inner.baudRate(); }
    bool open() override;
    void close() override;
    bool isOpen() const override { return m_inner.isOpen(); }
    bool writeString(const QByteArray &bytes) override;
    bool writeByte(char byte) override;
    int bytesWaiting() override { return m_inner.bytesWaiting(); }
    QByteArray readAllWaiting() override;
    bool readByte(char &byte) override;
    int readBytes(char *buffer, int n) override;
    void waitForData(int ms) override { m_inner.waitForData(ms); }
    void purgeReceive() override;
    void purgeAll() override;
    QString errorString() const override { return m_inner.errorString(); }
    PortDiagnosis openFailure() const override { return m_inner.openFailure(); }

    static QString hexLine(char direction, const QByteArray &bytes);

private:
    void received(const QByteArray &bytes);
    void flushReceived();

    SerialLine &m_inner;
    Sink m_sink;
    QByteArray m_pendingIn; // single-byte reads collected into one log line
};

struct HexLogEntry
{
    bool sent = false; // true: ">" bytes the program wrote; false: "<" bytes it received
    QByteArray bytes;
};

// Reads a hex log back; lines that are not "<" or ">" (comments, "#" notes) are skipped.
QList<HexLogEntry> readHexLog(const QByteArray &text);

} // namespace dv
