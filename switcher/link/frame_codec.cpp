#include "switcher/link/frame_codec.h"

#include <cstring>

using namespace FrameCodec;

int BuildFrame(std::uint8_t command,
               std::uint8_t length,
               const std::uint8_t *data,
               std::uint8_t *out,
               int capacity,
               ChecksumRule rule) {
    const int total = length + kOverhead;
    if (total > capacity)
        return 0;
    out[0] = kStartByte;
    out[1] = kStartByte;
    out[2] = command;
    out[3] = length;
    if (length > 0)
        std::memcpy(out + 4, data, length);
    out[4 + length] = 0;
    out[5 + length] = kEndByte;
    out[6 + length] = kEndByte;
    unsigned sum = rule == ChecksumRule::MatrixC6PlusOne && command == kCmdChecksumPlusOne ? 1u : 0u;
    for (int i = 0; i < total; ++i)
        sum += out[i];
    out[4 + length] = static_cast<std::uint8_t>(sum & 0xFF);
    return total;
}

QByteArray BuildFrame(std::uint8_t command, const QByteArray &data, ChecksumRule rule) {
    if (data.size() > kMaxData)
        return {};
    std::uint8_t buffer[kFrameBufferSize];
    const int n = BuildFrame(command,
                             static_cast<std::uint8_t>(data.size()),
                             reinterpret_cast<const std::uint8_t *>(data.constData()),
                             buffer,
                             kFrameBufferSize,
                             rule);
    return QByteArray(reinterpret_cast<const char *>(buffer), n);
}

QByteArray BuildStatusQueryFrame() {
    return BuildFrame(kCmdStatus, QByteArray(1, '\0'));
}

QByteArray BuildRouteFrame(const QByteArray &pairs) {
    if (pairs.size() % 2 != 0)
        return {};
    return BuildFrame(kCmdRoute, pairs);
}

QByteArray BuildMultiRouteFrame(const QByteArray &pairs) {
    return BuildFrame(kCmdMultiRoute, pairs);
}

std::uint8_t FrameChecksum(const QByteArray &frame) {
    const int n = frame.size() - kOverhead;
    unsigned sum = 0;
    for (int i = 0; i < frame.size(); ++i)
        if (i != 4 + n)
            sum += static_cast<std::uint8_t>(frame.at(i));
    return static_cast<std::uint8_t>(sum & 0xFF);
}

bool SameSetting(const QByteArray &a, const QByteArray &b) {
    const qsizetype value = a.size() - 4; // before the checksum and the end marker
    return a.size() == b.size() && a.size() > kOverhead && a.first(value) == b.first(value) &&
           a.last(2) == b.last(2);
}

QString BytesToHexText(const QByteArray &bytes) {
    static const char digits[] = "0123456789ABCDEF";
    QString text;
    text.reserve(bytes.size() * 3 + 2);
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        text += QChar(digits[b >> 4]);
        text += QChar(digits[b & 0x0F]);
        text += QChar(' ');
    }
    if (!text.isEmpty())
        text[text.size() - 1] = QChar('\r');
    text += QChar('\n');
    return text;
}

void ReverseBytes(std::uint8_t *dest, const std::uint8_t *src, int count) {
    for (int i = 0; i < count; ++i)
        dest[i] = src[count - 1 - i];
}

bool IsValidFrame(const QByteArray &frame) {
    const int n = int(frame.size()) - kOverhead;
    if (n < 0)
        return false;
    const auto at = [&frame](int i) { return static_cast<std::uint8_t>(frame.at(i)); };
    return at(0) == kStartByte && at(1) == kStartByte && at(3) == n && at(n + 5) == kEndByte &&
           at(n + 6) == kEndByte && at(n + 4) == FrameChecksum(frame);
}

void FrameCutter::clear() {
    m_buffer.fill(0);
    m_stored = 0;
}

void FrameCutter::drop(int count) {
    if (count >= m_stored) {
        clear();
        return;
    }
    std::memmove(m_buffer.data(), m_buffer.data() + count, m_stored - count);
    std::memset(m_buffer.data() + m_stored - count, 0, count);
    m_stored -= count;
}

QList<QByteArray> FrameCutter::feed(const char *bytes, int count) {
    QList<QByteArray> frames;
    if (count < 1)
        return frames;
    if (count >= kAccumulatorSize - m_stored) { // written so that a huge count cannot overflow
        clear();
        return frames;
    }
    std::memcpy(m_buffer.data() + m_stored, bytes, count);
    m_stored += count;
    cut(frames);
    return frames;
}

// Whether a whole valid frame lies inside the bytes stored after the frame that starts at the
// front, which is still unfinished.
bool FrameCutter::holdsWholeFrameAfterFront() const {
    for (int at = 1; at + kOverhead <= m_stored; ++at) {
        if (m_buffer[at] != kStartByte || m_buffer[at + 1] != kStartByte)
            continue;
        const int length = m_buffer[at + 3] + kOverhead;
        if (at + length > m_stored)
            continue;
        const QByteArray frame(reinterpret_cast<const char *>(m_buffer.data() + at), length);
        if (IsValidFrame(frame))
            return true;
    }
    return false;
}

// Cuts every complete frame at the front; stops at a frame that waits for more bytes, or with two
// bytes or fewer left.
void FrameCutter::cut(QList<QByteArray> &frames) {
    while (m_stored > 2) {
        int start = -1;
        for (int i = 0; i + 1 < m_stored; ++i) {
            if (m_buffer[i] == kStartByte && m_buffer[i + 1] == kStartByte) {
                start = i;
                break;
            }
        }
        if (start < 0) {
            // Keep a lone "{" at the end: its partner may come with the next chunk.
            const auto *lone =
                static_cast<const std::uint8_t *>(std::memchr(m_buffer.data() + 1, kStartByte, m_stored - 1));
            if (lone)
                drop(int(lone - m_buffer.data()));
            else
                clear();
            continue;
        }
        drop(start);
        const int length = m_stored < 4 ? kOverhead : m_buffer[3] + kOverhead;
        if (m_stored < length) {
            // Unfinished.  However long the line stays quiet, the rest may still come (a network
            // module sends a frame's tail after a pause of its own).  But a whole valid frame
            // after its start shows that this one was damaged (a wrong length byte, a frame cut
            // off): the device has moved on to its next reply.
            if (!holdsWholeFrameAfterFront())
                break;
            drop(1);
            continue;
        }
        const QByteArray frame(reinterpret_cast<const char *>(m_buffer.data()), length);
        if (IsValidFrame(frame)) {
            frames.append(frame);
            drop(length);
        } else {
            // Not a frame after all: its start marker may have been data, or its length byte damaged.
            drop(1);
        }
    }
}
