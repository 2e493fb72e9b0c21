/*
 * Implements the serial line on QSerialPort. The name and baud rate are kept in members and
 * applied by open, which sets 8N1 and, on failure, keeps both the error text and a PortDiagnosis.
 * Every read and write goes through poll or checkLost. These turn read, write, resource and
 * not-found errors into a closed port with m_lost set, so each caller checks isOpen again after
 * polling.
 */
#include "QtSerialLine.h"
#include "PortCheck.h"

#include <QSerialPortInfo>

namespace dv {

namespace {
// Queue sizes of the line: a whole memory dump fits into the receive buffer.
constexpr qint64 kReadBufferSize = 600000;
// Each waitForBytesWritten round may take up to this long. A round that does not finish in time
// ends the write as failed.
constexpr int kWriteTimeoutMs = 1000;
} // namespace

QtSerialLine::QtSerialLine()
{
    m_port.setReadBufferSize(kReadBufferSize);
}

QtSerialLine::~QtSerialLine()
{
    close();
}

void QtSerialLine::setPortName(const QString &name)
{
    m_name = name;
    // While the port is open, a new name is only recorded. The next open applies it from m_name.
    if (!m_port.isOpen())
        m_port.setPortName(name);
}

void QtSerialLine::setBaudRate(int baud)
{
    m_baud = baud;
    // Unlike the name, the baud rate is applied at once, even on an open port.
    m_port.setBaudRate(baud);
}

bool QtSerialLine::open()
{
    // An open port is left as it is. Its settings are not applied again.
    if (m_port.isOpen())
        return true;
    m_lost = false;
    m_port.setPortName(m_name);
    m_port.setBaudRate(m_baud);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    // An empty name fails without trying to open. In either case the error is cleared afterwards,
    // so a later checkLost does not see a stale open error.
    if (m_name.isEmpty() || !m_port.open(QIODevice::ReadWrite)) {
        m_error = m_port.errorString();
        m_failure = PortCheck::diagnose(m_name, m_port.error(), m_error);
        m_port.clearError();
        return false;
    }
    // Devices without modem lines refuse these; the instrument does not need them then.
    m_port.setDataTerminalReady(true);
    m_port.setRequestToSend(false);
    // The error a refused DTR or RTS request leaves is cleared here, so checkLost does not treat
    // it as a lost line.
    m_port.clearError();
    m_error.clear();
    return true;
}

void QtSerialLine::close()
{
    if (m_port.isOpen())
        m_port.close();
    m_port.clearError();
}

bool QtSerialLine::checkLost()
{
    // A closed port counts as lost, so writes on it fail at once.
    if (!m_port.isOpen())
        return true;
    const auto err = m_port.error();
    if (err == QSerialPort::ReadError || err == QSerialPort::ResourceError || err == QSerialPort::WriteError
        || err == QSerialPort::DeviceNotFoundError) {
        m_error = m_port.errorString();
        m_lost = true;
        m_port.close();
        m_port.clearError();
        return true;
    }
    // Any other error, and a timeout, is cleared and kept as no reason to close the line.
    if (err != QSerialPort::NoError && err != QSerialPort::TimeoutError) {
        // DTR/RTS refused and similar: not a reason to give the line up.
        m_port.clearError();
    }
    if (err == QSerialPort::TimeoutError)
        m_port.clearError();
    return false;
}

void QtSerialLine::poll(int waitMs)
{
    if (!m_port.isOpen())
        return;
    // A vanished device shows up as an error after the wait rather than as a failed wait, so
    // checkLost follows every wait.
    m_port.waitForReadyRead(waitMs);
    checkLost();
}

bool QtSerialLine::writeString(const QByteArray &bytes)
{
    if (checkLost())
        return false;
    // A partial write counts as a failure, just as a refused one does.
    if (m_port.write(bytes) != bytes.size()) {
        checkLost();
        return false;
    }
    // The loop runs until Qt's write queue is empty, giving each round up to kWriteTimeoutMs.
    while (m_port.bytesToWrite() > 0) {
        if (!m_port.waitForBytesWritten(kWriteTimeoutMs)) {
            checkLost();
            return false;
        }
    }
    return true;
}

bool QtSerialLine::writeByte(char byte)
{
    return writeString(QByteArray(1, byte));
}

int QtSerialLine::bytesWaiting()
{
    if (!m_port.isOpen())
        return 0;
    // Bytes already queued mean a non-blocking poll. Otherwise the poll waits m_pollWait (2 ms)
    // for a first byte.
    poll(m_port.bytesAvailable() > 0 ? 0 : m_pollWait);
    // poll may have closed the port, so it is checked again before reading the count.
    return m_port.isOpen() ? int(m_port.bytesAvailable()) : 0;
}

QByteArray QtSerialLine::readAllWaiting()
{
    if (!m_port.isOpen())
        return {};
    poll(0);
    return m_port.isOpen() ? m_port.readAll() : QByteArray();
}

bool QtSerialLine::readByte(char &byte)
{
    if (!m_port.isOpen())
        return false;
    if (m_port.bytesAvailable() == 0)
        poll(m_pollWait);
    return m_port.isOpen() && m_port.bytesAvailable() > 0 && m_port.getChar(&byte);
}

int QtSerialLine::readBytes(char *buffer, int n)
{
    if (!m_port.isOpen() || n <= 0)
        return 0;
    // With fewer than n bytes queued there is one non-blocking poll, and read may still return
    // fewer than n.
    if (m_port.bytesAvailable() < n)
        poll(0);
    return m_port.isOpen() ? int(m_port.read(buffer, n)) : 0;
}

void QtSerialLine::waitForData(int ms)
{
    // waitForReadyRead returns on new bytes only, whatever already sits in the queue.
    if (!m_port.isOpen() || ms <= 0)
        return;
    poll(ms);
}

void QtSerialLine::purgeReceive()
{
    if (!m_port.isOpen())
        return;
    poll(0);
    if (m_port.isOpen()) {
        // clear drops what the driver holds, and readAll empties what Qt already buffered.
        m_port.clear(QSerialPort::Input);
        m_port.readAll();
    }
}

void QtSerialLine::purgeAll()
{
    if (!m_port.isOpen())
        return;
    poll(0);
    if (m_port.isOpen()) {
        // The same as purgeReceive, and the output queue is also dropped.
        m_port.clear(QSerialPort::AllDirections);
        m_port.readAll();
    }
}

QStringList QtSerialLine::systemPortNames()
{
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
#if defined(Q_OS_WIN)
        // These names are the same as the port names PortCheck::listed gives.
        names << info.portName();
#else
        names << info.systemLocation();
#endif
    }
    return names;
}

} // namespace dv
