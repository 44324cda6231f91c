#pragma once
// A command ready for the link's send queue: its frame and what it awaits.  The command builders
// (port_commands.h, osd_wall_commands.h) return these values and touch nothing else; CommandSet hands
// them to the link.
#include "switcher/expected_reply.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <initializer_list>

namespace CommandTimeout {
inline constexpr int kDefault = 2000; ///< every command without a time-out of its own
inline constexpr int kPort = 1000;    ///< port type, format, mirror, test pattern, status, picture
inline constexpr int kOsd = 2000;
inline constexpr int kWall = 40; ///< splice, bezel, sync lock
} // namespace CommandTimeout

struct DeviceCommand {
    QByteArray frame;
    ExpectedReply reply;

    /// False when the builder refused its arguments (nothing is to be sent).
    bool isValid() const { return !frame.isEmpty(); }
    friend bool operator==(const DeviceCommand&, const DeviceCommand&) = default;
};

using DeviceCommands = QList<DeviceCommand>;

namespace CommandBytes {

/// The data bytes of a command from a list of byte values.
QByteArray Data(std::initializer_list<int> bytes);

/// A frame with up to 255 data bytes, all its length byte can give (most commands are built into the
/// 260-byte buffer of BuildFrame instead); empty beyond.
QByteArray FullLengthFrame(std::uint8_t command, const QByteArray& data);

/// A frame of the command and data that awaits nothing; invalid when the data do not fit a frame.
DeviceCommand NoReply(std::uint8_t command, const QByteArray& data, int timeoutMs);

/// "{{" command, length, then the given bytes: the start of an answer, used as a reply pattern.
QByteArray ReplyStart(std::uint8_t command, std::uint8_t length, std::initializer_list<int> bytes);

/// The device confirms the frame by sending it back unchanged: one pattern, the whole frame, compared
/// from offset 0, accepted at the frame's own length; one attempt, no clearing on failure.
ExpectedReply EchoOf(const QByteArray& frame, int timeoutMs);

/// A port flags byte: bit 7 read, bit 6 input side, bit 5 alternate value.
inline std::uint8_t PortFlags(bool read, bool input, bool alternate)
{
    return static_cast<std::uint8_t>((read ? 0x80 : 0) | (input ? 0x40 : 0) | (alternate ? 0x20 : 0));
}

} // namespace CommandBytes
