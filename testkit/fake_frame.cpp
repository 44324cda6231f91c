/*
 * Builds and checks frames and cuts them out of a byte stream. The command sits at index 2, the
 * length at 3, the data from 4 on and the checksum third from the end, which makes 7 bytes around
 * the data.
 */
#include "testkit/fake_frame.h"

namespace FakeFrame {

namespace {

constexpr char kStart = 0x7B;
constexpr char kEnd = 0x7D;
constexpr std::uint8_t kOneAboveCommand = 0xC6;

// Skips the checksum's own place, so the same sum serves build(), before it is filled in, and the
// check of a received frame.
unsigned plainSum(const QByteArray &frame) {
    unsigned sum = 0;
    for (qsizetype i = 0; i < frame.size(); ++i)
        if (i != frame.size() - 3)
            sum += std::uint8_t(frame.at(i));
    return sum;
}

} // namespace

QByteArray build(std::uint8_t command, const QByteArray &data) {
    QByteArray f;
    // The length field is one byte, so data must not exceed 255 bytes.
    f.append(kStart).append(kStart).append(char(command)).append(char(data.size())).append(data);
    f.append('\0').append(kEnd).append(kEnd);
    f[f.size() - 3] = char(plainSum(f) & 0xFF);
    return f;
}

std::uint8_t command(const QByteArray &frame) {
    return frame.size() > 2 ? std::uint8_t(frame.at(2)) : 0;
}

QByteArray data(const QByteArray &frame) {
    return frame.size() >= kOverhead ? frame.mid(4, frame.size() - kOverhead) : QByteArray();
}

std::uint8_t expectedChecksum(const QByteArray &frame, ChecksumRule rule) {
    const unsigned extra = rule == ChecksumRule::Matrix && command(frame) == kOneAboveCommand ? 1 : 0;
    return std::uint8_t((plainSum(frame) + extra) & 0xFF);
}

bool checksumOk(const QByteArray &frame, ChecksumRule rule) {
    return frame.size() >= kOverhead &&
           std::uint8_t(frame.at(frame.size() - 3)) == expectedChecksum(frame, rule);
}

QList<QByteArray> cut(QByteArray &pending) {
    QList<QByteArray> frames;
    for (;;) {
        const qsizetype start = pending.indexOf("{{");
        if (start < 0) {
            // A lone "{" at the end may be the first half of a start marker whose second half is
            // still to come, so it is kept.
            pending = pending.endsWith(kStart) ? QByteArray(1, kStart) : QByteArray();
            return frames;
        }
        pending.remove(0, start);
        // The length byte must be there before it is read. With a length of 3 the frame needs 10
        // bytes; until then it stays in pending.
        if (pending.size() < 4 || pending.size() < std::uint8_t(pending.at(3)) + kOverhead)
            return frames;
        const int length = std::uint8_t(pending.at(3)) + kOverhead;
        const QByteArray f = pending.left(length);
        pending.remove(0, length);
        if (f.endsWith("}}"))
            frames << f;
    }
}

} // namespace FakeFrame
