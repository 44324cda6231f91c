#pragma once
// A command ready for the link's send queue: its frame and what it awaits.  The command builders
// (port_commands.h, osd_wall_commands.h) return these values and touch nothing else; CommandSet hands
// them to the link.
#include "switcher/link/expected_reply.h"
#include "switcher/link/frame_codec.h"
#include "switcher/link/while_waiting.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace CommandTimeout {
inline constexpr int kDefault = 2000; ///< every command without a time-out of its own
inline constexpr int kPort = 1000;    ///< port type, format, mirror, test pattern, status, picture
inline constexpr int kOsd = 2000;
inline constexpr int kWall = 40;                   ///< splice, bezel, sync lock
inline constexpr int kChainSetting = 2 * kDefault; ///< the matrix-size request of the read-all
} // namespace CommandTimeout

struct DeviceCommand {
    QByteArray frame;
    /// What the command awaits; none: it is sent once and its wait ends at timeoutMs or at any frame.
    std::optional<ExpectedReply> reply;
    /// The wait after the send when there is no reply (with one, the reply's own time-out applies).
    int timeoutMs = CommandTimeout::kDefault;
    /// What the send queue does while a command of its kind still waits there: Merge for a read
    /// the program may ask for again and again (as each of a run of reports comes in), so the link
    /// sends it once for them all; Replace for a setting's value the user may change faster than
    /// the link sends, so the device gets the newest value next and nothing older after it.
    WhileWaiting whileWaiting = WhileWaiting::Queue;

    /// False when the builder refused its arguments (nothing is to be sent).
    bool isValid() const { return !frame.isEmpty(); }
};

using DeviceCommands = QList<DeviceCommand>;

namespace CommandBytes {

/// The data bytes of a command from a list of byte values.
QByteArray Data(std::initializer_list<int> bytes);

/// A frame with up to 255 data bytes, all its length byte can give (most commands are built into the
/// 260-byte buffer of BuildFrame instead); empty beyond.
QByteArray FullLengthFrame(std::uint8_t command, const QByteArray &data);

/// A frame of the command and data that awaits nothing; invalid when the data do not fit a frame.
DeviceCommand NoReply(std::uint8_t command,
                      const QByteArray &data,
                      int timeoutMs,
                      ChecksumRule rule = ChecksumRule::MatrixC6PlusOne);

/// "{{" command, length, then the given bytes: the start of an answer, used as a reply pattern.
QByteArray ReplyStart(std::uint8_t command, std::uint8_t length, std::initializer_list<int> bytes);

/// An expectation whose patterns (when there are any) are compared from offset 0 and whose answer is
/// a whole frame of one of the accepted lengths.
ExpectedReply Expect(bool pending,
                     std::initializer_list<QByteArray> patterns,
                     std::initializer_list<int> acceptedLengths,
                     int timeoutMs,
                     int attempts,
                     bool clearOnFailure = false);

/// A frame of the command and data with its expectation; invalid when the data do not fit a frame.
DeviceCommand WithReply(std::uint8_t command,
                        const QByteArray &data,
                        const ExpectedReply &reply,
                        ChecksumRule rule = ChecksumRule::MatrixC6PlusOne);

/// A read whose answer is a frame of answerCommand, of any length: only that frame ends its wait
/// (besides the device's error answer, which ends any), so an answer to an earlier command that
/// comes late is not taken for it.  One attempt, no clearing on failure.
ExpectedReply AnswerOf(std::uint8_t answerCommand, int timeoutMs);
/// The same, whose data start with leadingData (a unit's answer, its unit byte first): the answer of
/// another unit, or another command's, does not end the wait.  The length byte is not compared.
ExpectedReply AnswerOf(std::uint8_t answerCommand, std::initializer_list<int> leadingData, int timeoutMs);

/// The device confirms the frame by sending it back unchanged: one pattern, the whole frame, compared
/// from offset 0, accepted at the frame's own length; one attempt, no clearing on failure.
ExpectedReply EchoOf(const QByteArray &frame, int timeoutMs);

/// The bits of a port flags byte: a read, the input side, the alternate value.
inline constexpr std::uint8_t kPortRead = 0x80;
inline constexpr std::uint8_t kPortInput = 0x40;
inline constexpr std::uint8_t kPortAlternate = 0x20;

/// A port flags byte: bit 7 read, bit 6 input side, bit 5 alternate value.
inline std::uint8_t PortFlags(bool read, bool input, bool alternate) {
    return static_cast<std::uint8_t>((read ? kPortRead : 0) | (input ? kPortInput : 0) |
                                     (alternate ? kPortAlternate : 0));
}

} // namespace CommandBytes
