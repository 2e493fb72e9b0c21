#pragma once
// Looks at a serial port the way a support call would: what the system says about it (its
// description, USB vendor and product, serial number), whether it opens, and when not, why
// (a PortDiagnosis). On Linux a busy port is told by the lock QSerialPort takes and by the
// links under /proc/<pid>/fd, which name the program that holds it.
#include "core/link/PortDiagnosis.h"

#include <QList>
#include <QSerialPort>
#include <QString>

namespace dv {

class PortCheck
{
public:
    // One port as the system lists it.
    struct Facts
    {
        QString port;         // as the port list shows it ("COM3", "/dev/ttyUSB0")
        QString description;
        QString manufacturer;
        QString vendorId;     // USB vendor and product as four hex digits; empty when not USB
        QString productId;
        QString serialNumber;
    };
    // A process that has the device open.
    struct Holder
    {
        QString name;
        qint64 pid = 0;
    };

    // The ports the system lists, with what it says about each.
    static QList<Facts> listed();
    // Opens the port once (8N1, the given baud rate) and closes it again; says why not when it
    // does not open. An empty name is "no serial adapter" when the system lists no port.
    static PortDiagnosis check(const QString &port, int baud = 9600);
    // Why the port did not open, after QSerialPort failed with error and errorString.
    static PortDiagnosis diagnose(const QString &port, QSerialPort::SerialPortError error, const QString &errorString);
    // The other processes that have the device open (Linux; empty elsewhere or when /proc
    // does not tell).
    static QList<Holder> holders(const QString &port);
};

} // namespace dv
