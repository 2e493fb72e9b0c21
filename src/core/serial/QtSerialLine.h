#pragma once
// The serial line on QSerialPort: 8N1, DTR asserted, RTS off, no handshake.
//
// Devices without modem lines (pseudo-terminals) refuse the DTR and RTS requests; that is not an
// error. When the device vanishes or the peer hangs up, QSerialPort reports a read error and
// keeps the port open; this line closes it, so the link sees a lost port instead of silence.
#include "core/link/SerialLine.h"

#include <QSerialPort>
#include <QStringList>

namespace dv {

class QtSerialLine : public SerialLine
{
public:
    QtSerialLine();
    ~QtSerialLine() override;

    void setPortName(const QString &name) override;
    QString portName() const override { return m_name; }
    void setBaudRate(int baud) override;
    int baudRate() const override { return m_baud; }
    bool open() override;
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    bool writeString(const QByteArray &bytes) override;
    bool writeByte(char byte) override;
    int bytesWaiting() override;
    QByteArray readAllWaiting() override;
    bool readByte(char &byte) override;
    int readBytes(char *buffer, int n) override;
    void waitForData(int ms) override;
    void purgeReceive() override;
    void purgeAll() override;
    QString errorString() const override { return m_error; }
    PortDiagnosis openFailure() const override { return m_failure; }

    // Whether the line was closed because the device vanished or the peer hung up.
    bool lost() const { return m_lost; }

    // The ports the system lists, as the port list shows them ("COM3" on Windows,
    // "/dev/ttyUSB0" elsewhere). Pseudo-terminals are not listed; they are added by path.
    static QStringList systemPortNames();

private:
    void poll(int waitMs);
    bool checkLost();

    QSerialPort m_port;
    QString m_name;
    int m_baud = 4800;
    QString m_error;
    PortDiagnosis m_failure;
    bool m_lost = false;
    int m_pollWait = 2; // how long a poll waits for the first byte when none is waiting (ms)
};

} // namespace dv
