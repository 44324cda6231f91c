#pragma once
// The command frame of the matrix and video-wall devices and the byte utilities of the link.
//
//   offset 0    2 bytes  start marker 0x7B 0x7B ("{{")
//   offset 2    1 byte   command (opcode)
//   offset 3    1 byte   n, the number of data bytes
//   offset 4    n bytes  data
//   offset 4+n  1 byte   checksum: low 8 bits of the sum of every other byte of the frame
//   offset 5+n  2 bytes  end marker 0x7D 0x7D ("}}")
//
// Everything here is a pure function of its arguments (or of one FrameCutter) and may run on any
// thread.
#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

namespace FrameCodec {

inline constexpr std::uint8_t kStartByte = 0x7B;
inline constexpr std::uint8_t kEndByte = 0x7D;
inline constexpr int kOverhead = 7;          // markers, command, length, checksum
inline constexpr int kFrameBufferSize = 260; // every caller builds into a buffer of this size
inline constexpr int kMaxData = kFrameBufferSize - kOverhead;
/// The longest frame a device can send: 255 data bytes, all its length byte can give.
inline constexpr int kMaxFrameSize = 255 + kOverhead;
inline constexpr int kAccumulatorSize = 2048;

inline constexpr std::uint8_t kCmdRoute = 0x01;
/// The output number of a route (0x01) that stands for every output: route one input to all.
inline constexpr std::uint8_t kRouteAllOutputs = 0xFF;
inline constexpr std::uint8_t kCmdStatus = 0x12;
inline constexpr std::uint8_t kCmdMultiRoute = 0x94;
/// The device expects the checksum of this command one higher than the plain rule.
inline constexpr std::uint8_t kCmdChecksumPlusOne = 0xC6;

} // namespace FrameCodec

/// How a built frame's checksum is made.  The matrix devices expect the checksum of command 0xC6
/// one higher than the plain rule; the video-wall units take the plain rule for every command.
enum class ChecksumRule { MatrixC6PlusOne, Plain };

/// Writes one frame into out (capacity bytes) and returns its length (length + 7), or 0 and writes
/// nothing when it does not fit.
int BuildFrame(std::uint8_t command,
               std::uint8_t length,
               const std::uint8_t *data,
               std::uint8_t *out,
               int capacity,
               ChecksumRule rule = ChecksumRule::MatrixC6PlusOne);

/// The same frame as a byte array; empty when more than 253 data bytes are given.
QByteArray
BuildFrame(std::uint8_t command, const QByteArray &data, ChecksumRule rule = ChecksumRule::MatrixC6PlusOne);

/// Status query: command 0x12 with one data byte 0x00.
QByteArray BuildStatusQueryFrame();

/// Route frame (command 0x01) of input/output pairs; empty when the data length is odd.
QByteArray BuildRouteFrame(const QByteArray &pairs);

/// Multi-route frame (command 0x94) of input/output pairs.
QByteArray BuildMultiRouteFrame(const QByteArray &pairs);

/// The checksum a receiver expects for the frame's bytes (plain rule, every command).
std::uint8_t FrameChecksum(const QByteArray &frame);

/// "7B 7B 01" + CR LF: each byte as two upper-case hex digits and a blank, the last blank
/// replaced by CR, then LF.  No bytes give LF alone.
QString BytesToHexText(const QByteArray &bytes);

/// dest[i] = src[count - 1 - i].
void ReverseBytes(std::uint8_t *dest, const std::uint8_t *src, int count);

/// Command code and data of a received frame (which the cutter has already checked).
inline std::uint8_t FrameCommand(const QByteArray &frame) {
    return static_cast<std::uint8_t>(frame.at(2));
}
inline QByteArray FrameData(const QByteArray &frame) {
    return frame.mid(4, static_cast<std::uint8_t>(frame.at(3)));
}

/// Two frames of one setting (as a set of a picture value): of the same length, with at least one
/// data byte, and alike but for their last data byte (the value) and their checksum.
bool SameSetting(const QByteArray &a, const QByteArray &b);

/// Whether the bytes are one whole frame: both markers, the length byte giving the data's length, and
/// the checksum of the plain rule.
bool IsValidFrame(const QByteArray &frame);

/// Receive accumulator of one link: bytes go in as they arrive, in chunks split anywhere; whole frames
/// with the right markers and checksum come out in order.  Not thread-safe: the link guards it.
///
/// A frame that proves bad (its end marker or checksum is wrong) gives up only the first byte of its
/// start marker: the search goes on from the next byte, so a valid frame that starts inside the bad
/// one (after a damaged length byte, say) is still found.  An unfinished frame waits for its rest
/// however long it takes: a quiet line alone never gives it up.  It is given up the same way once a
/// whole valid frame has arrived after its start, which shows that it was damaged or cut off.
class FrameCutter {
  public:
    /// Appends count bytes and returns the valid frames now complete.  When the stored bytes plus the
    /// chunk would reach the accumulator's size, both are dropped (a device flooding garbage cannot
    /// make the link buffer grow).
    QList<QByteArray> feed(const char *bytes, int count);
    QList<QByteArray> feed(const QByteArray &bytes) { return feed(bytes.constData(), int(bytes.size())); }

    int stored() const { return m_stored; }
    void clear();

  private:
    void cut(QList<QByteArray> &frames);
    bool holdsWholeFrameAfterFront() const;
    void drop(int count);

    std::array<std::uint8_t, FrameCodec::kAccumulatorSize> m_buffer{};
    int m_stored = 0;
};
