#pragma once
// Pseudo-terminals and serial devices for the simulator, on POSIX systems.
#include <QString>

namespace dvsim {

struct PseudoTerminal
{
    int master = -1;
    int slave = -1;   // kept open by the simulator so that the program may close and reopen it
    QString path;     // the device the program opens, e.g. "/dev/pts/4"
};

// The rate a pseudo-terminal has while the program does not hold it open: no instrument uses it.
inline constexpr int kIdleBaud = 50;

// Opens a pseudo-terminal pair in raw mode; false with a reason in error.
bool openPseudoTerminal(PseudoTerminal &pty, QString &error);
// Opens a real serial device raw at the baud rate; -1 with a reason in error.
int openSerialDevice(const QString &path, int baud, QString &error);
// The baud rate the program set on the pseudo-terminal, read through the master side; 0 unknown.
int ptyBaudRate(int masterFd);
void closeFd(int &fd);

} // namespace dvsim
