#include "PseudoTerminal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace dvsim {

int setBaudRate2(int fd, int baud); // PtyBaud.cpp (kernel termios2)
int readBaudRate2(int fd);

bool openPseudoTerminal(PseudoTerminal &pty, QString &error)
{
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    // A rate no instrument uses: the program sets its own when it opens the device, and the
    // device falls back to this one when the program closes it.
    cfsetspeed(&raw, B50);
    raw.c_cflag |= CLOCAL | CREAD;
    if (openpty(&pty.master, &pty.slave, name, &raw, nullptr) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::fcntl(pty.master, F_SETFL, ::fcntl(pty.master, F_GETFL) | O_NONBLOCK);
    pty.path = QString::fromLocal8Bit(name);
    return true;
}

int openSerialDevice(const QString &path, int baud, QString &error)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CRTSCTS | CSTOPB | PARENB);
    tcsetattr(fd, TCSANOW, &t);
    if (setBaudRate2(fd, baud) != 0) {
        error = QStringLiteral("baud rate %1 refused: %2").arg(baud).arg(QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd);
        return -1;
    }
    return fd;
}

int ptyBaudRate(int masterFd)
{
    return readBaudRate2(masterFd);
}

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace dvsim
