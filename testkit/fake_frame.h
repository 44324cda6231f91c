#pragma once
// The frames of the fake switcher devices, built and checked by the fakes' own code (not the
// link's codec, so that a codec fault cannot hide on both sides): "{{", command, length n, n data
// bytes, checksum, "}}".  The checksum is the low byte of the sum of all other bytes of the frame.
// A matrix switcher takes command 0xC6 with a checksum one above that (the matrix program sends it
// so); a video-wall unit takes the plain rule for every command.
#include <QByteArray>
#include <QList>

#include <cstdint>

namespace FakeFrame {

enum class ChecksumRule {
    Matrix, ///< 0xC6 one above the plain sum
    Plain,  ///< every command the plain sum
};

constexpr int kOverhead = 7;

/// A frame of the plain rule (every reply of a device).
QByteArray build(std::uint8_t command, const QByteArray &data);

std::uint8_t command(const QByteArray &frame);
/// The n data bytes of a whole frame.
QByteArray data(const QByteArray &frame);
/// The checksum a device of the rule expects for the frame.
std::uint8_t expectedChecksum(const QByteArray &frame, ChecksumRule rule);
bool checksumOk(const QByteArray &frame, ChecksumRule rule);

/// Cuts the whole frames out of pending (bytes that arrive in any pieces): returns them, in
/// order, and leaves in pending what may still grow into a frame.  Bytes before "{{" and a frame
/// whose end marker is wrong are dropped.
QList<QByteArray> cut(QByteArray &pending);

} // namespace FakeFrame
