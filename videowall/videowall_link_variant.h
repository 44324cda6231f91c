#pragma once
// Where the video-wall program's links differ from the matrix program's: its read-all request and
// request frames, the serial line always at 57600 baud, the pause before a long wall
// configuration, and sockets that bind to the any-address when no interface is on the device's
// network.
#include "switcher/link/switcher_links.h"

/// The serial send thread waits this long before a wall-configuration frame (0x93) other than the
/// short form with 6 data bytes.
inline constexpr int kLongWallConfigPauseMs = 500;

/// The link pieces of this program (LinkVariant of switcher_links.h).
LinkVariant VideoWallLinkVariant();

/// The pause before writing a frame on the serial link (0 for all but a long 0x93).
int VideoWallSerialPauseBeforeMs(const QByteArray &frame);

/// The serial line parameters: the baud index is set to 7 (57600) whatever was stored, then the
/// framework's rule applies.
SerialSettings VideoWallConfigureComPort(SerialLinkSettings &stored);

/// What a command whose attempts ran out with clear-on-failure tells a page: an EDID block (0xB8)
/// fails for the unit-local port of frame byte 5, as a read when bit 7 of byte 6 is set; a
/// firmware block (0xFE) ends the transfer.
struct GivenUpCommand {
    enum class Kind { Other, EdidRead, EdidWrite, FirmwareBlock };
    Kind kind = Kind::Other;
    int port = 0;
};
GivenUpCommand ClassifyGivenUpCommand(const QByteArray &frame);
