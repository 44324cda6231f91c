#pragma once
// Baud rates without a Bnnn constant (14400, 56000 ...) through the Linux termios2 interface.  Kept
// in its own file because the kernel's termios2 header cannot be included next to <termios.h>.

/// Sets both directions of the open tty fd to baud; false when the driver refuses.
bool setCustomBaudRate(int fd, int baud);
