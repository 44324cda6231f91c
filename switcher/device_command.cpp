/*
 * Builds command frames and the reply expectations that travel with them, as plain values without
 * any state.
 */
#include "switcher/device_command.h"

#include "switcher/frame_codec.h"

namespace CommandBytes {

QByteArray Data(std::initializer_list<int> bytes)
{
    QByteArray data;
    data.reserve(int(bytes.size()));
    // Keeps the low eight bits: 0x1FF and -1 both become 0xFF.
    for (const int b : bytes)
        data.append(static_cast<char>(b & 0xFF));
    return data;
}

QByteArray FullLengthFrame(std::uint8_t command, const QByteArray& data)
{
    constexpr int kMaxData = 0xFF;
    // At 256 bytes the cast to the one-byte length would wrap to 0.
    if (data.size() > kMaxData)
        return {};
    std::uint8_t buffer[kMaxData + FrameCodec::kOverhead];
    const int n = BuildFrame(command,
                             static_cast<std::uint8_t>(data.size()),
                             reinterpret_cast<const std::uint8_t*>(data.constData()),
                             buffer,
                             int(sizeof buffer));
    return QByteArray(reinterpret_cast<const char*>(buffer), n);
}

DeviceCommand NoReply(std::uint8_t command, const QByteArray& data, int timeoutMs)
{
    return {BuildFrame(command, data), ExpectedReply::None(timeoutMs)};
}

// The length is the awaited answer's, not the count of the given bytes, so a pattern may cover
// just the beginning of the data.
QByteArray ReplyStart(std::uint8_t command, std::uint8_t length, std::initializer_list<int> bytes)
{
    return Data({FrameCodec::kStartByte, FrameCodec::kStartByte, command, length}) + Data(bytes);
}

// An echo of an 8-byte frame must itself be 8 bytes long.
ExpectedReply EchoOf(const QByteArray& frame, int timeoutMs)
{
    ExpectedReply reply;
    reply.pending = true;
    reply.matchPatterns = true;
    reply.patterns = {frame};
    reply.acceptedLengths = {int(frame.size())};
    reply.timeoutMs = timeoutMs;
    reply.attempts = 1;
    return reply;
}

} // namespace CommandBytes
