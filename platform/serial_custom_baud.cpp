/*
 * Writes the rate as a plain number, then reads it back, since a driver may accept the call yet
 * settle on another rate.
 */
#include "platform/serial_custom_baud.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

bool setCustomBaudRate(int fd, int baud) {
    termios2 tio{};
    if (::ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    tio.c_cflag &= ~tcflag_t(CBAUD);
    tio.c_cflag |= BOTHER;
    // Input bits left at zero would make the kernel ignore c_ispeed.
    tio.c_cflag &= ~tcflag_t(CBAUD << IBSHIFT);
    tio.c_cflag |= BOTHER << IBSHIFT;
    tio.c_ispeed = speed_t(baud);
    tio.c_ospeed = speed_t(baud);
    if (::ioctl(fd, TCSETS2, &tio) != 0)
        return false;
    termios2 check{};
    return ::ioctl(fd, TCGETS2, &check) == 0 && check.c_ospeed == speed_t(baud);
}
