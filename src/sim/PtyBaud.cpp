// The kernel's termios2 carries any baud rate (256000 too). Kept apart because its header
// clashes with <termios.h>.
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace dvsim {

int setBaudRate2(int fd, int baud)
{
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return -1;
    t.c_cflag &= ~CBAUD;
    t.c_cflag |= BOTHER;
    t.c_ispeed = unsigned(baud);
    t.c_ospeed = unsigned(baud);
    return ioctl(fd, TCSETS2, &t);
}

// On a pseudo-terminal the master side reads the settings the program made on its side.
int readBaudRate2(int fd)
{
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return 0;
    return int(t.c_ospeed);
}

} // namespace dvsim
