#pragma once
// The one serial line to an instrument, reduced to the operations the link needs. The real
// implementation sits on QSerialPort (dvcore_serial); a hex log wraps any implementation.
//
// Line settings are fixed by the implementation: 8 data bits, no parity, 1 stop bit, DTR asserted
// while open, RTS off, no handshake. Reads never block for long: they return what is waiting.
#include "PortDiagnosis.h"

#include <QByteArray>
#include <QString>

namespace dv {

class SerialLine
{
public:
    virtual ~SerialLine() = default;

    // Only while closed. The port is a device name: "COM3", "/dev/ttyUSB0", "/dev/pts/4".
    virtual void setPortName(const QString &name) = 0;
    virtual QString portName() const = 0;
    virtual void setBaudRate(int baud) = 0;
    virtual int baudRate() const = 0;

    // False when the device does not exist or cannot be opened (errorString() says why).
    virtual bool open() = 0;
    // Always safe, also when closed.
    virtual void close() = 0;
    // False also after the line was lost (the device vanished or the peer hung up).
    virtual bool isOpen() const = 0;

    // True when the whole string was queued.
    virtual bool writeString(const QByteArray &bytes) = 0;
    virtual bool writeByte(char byte) = 0;

    // Bytes in the receive queue. May wait a few milliseconds for the first byte, so that the
    // polling loops of the protocol do not spin.
    virtual int bytesWaiting() = 0;
    virtual QByteArray readAllWaiting() = 0;
    // False when no byte waits.
    virtual bool readByte(char &byte) = 0;
    // Reads up to n waiting bytes; returns how many were read.
    virtual int readBytes(char *buffer, int n) = 0;

    // Blocks until bytes arrive beyond those already waiting, or ms have passed (never longer), so
    // that a loop waiting for a whole header or block sleeps on the line instead of spinning while
    // a part of it waits in the queue.
    virtual void waitForData(int ms) { (void)ms; }

    virtual void purgeReceive() = 0;
    // Discards both queues and aborts pending writes.
    virtual void purgeAll() = 0;

    virtual QString errorString() const = 0;
    // After open() failed: why, as far as the implementation can tell.
    virtual PortDiagnosis openFailure() const
    {
        PortDiagnosis d;
        d.port = portName();
        d.systemError = errorString();
        return d;
    }
};

} // namespace dv
