/*
 * Builds the frames and reply expectations that a DeviceCommand carries. NoReply and WithReply
 * join a frame from BuildFrame with what to wait for; Expect fills an ExpectedReply, and AnswerOf
 * and EchoOf are its ready-made forms. Data too long for a frame leave it empty instead of raising
 * an error, so isValid() has to be checked before sending.
 */
#include "switcher/link/device_command.h"

#include "switcher/link/frame_codec.h"

#include <algorithm>

namespace CommandBytes {

QByteArray Data(std::initializer_list<int> bytes) {
    QByteArray data;
    data.reserve(int(bytes.size()));
    for (const int b : bytes)
        data.append(static_cast<char>(b & 0xFF));
    return data;
}

QByteArray FullLengthFrame(std::uint8_t command, const QByteArray &data) {
    constexpr int kMaxData = 0xFF;
    if (data.size() > kMaxData)
        return {};
    // 255 data bytes and 7 of overhead make 262, more than kFrameBufferSize, hence a buffer of its
    // own.
    std::uint8_t buffer[kMaxData + FrameCodec::kOverhead];
    const int n = BuildFrame(command,
                             static_cast<std::uint8_t>(data.size()),
                             reinterpret_cast<const std::uint8_t *>(data.constData()),
                             buffer,
                             int(sizeof buffer));
    return QByteArray(reinterpret_cast<const char *>(buffer), n);
}

DeviceCommand NoReply(std::uint8_t command, const QByteArray &data, int timeoutMs, ChecksumRule rule) {
    return {BuildFrame(command, data, rule), std::nullopt, timeoutMs};
}

QByteArray ReplyStart(std::uint8_t command, std::uint8_t length, std::initializer_list<int> bytes) {
    return Data({FrameCodec::kStartByte, FrameCodec::kStartByte, command, length}) + Data(bytes);
}

ExpectedReply Expect(bool pending,
                     std::initializer_list<QByteArray> patterns,
                     std::initializer_list<int> acceptedLengths,
                     int timeoutMs,
                     int attempts,
                     bool clearOnFailure) {
    // The fixed arrays take at most four patterns and four lengths, and the copies below have no
    // other bound.
    Q_ASSERT(patterns.size() <= ExpectedReply::kMaxPatterns);
    Q_ASSERT(acceptedLengths.size() <= ExpectedReply::kMaxLengths);
    ExpectedReply reply;
    reply.pending = pending;
    reply.matchPatterns = patterns.size() > 0;
    reply.clearOnFailure = clearOnFailure;
    std::copy(patterns.begin(), patterns.end(), reply.patterns.begin());
    reply.patternCount = int(patterns.size());
    // Places not filled keep their default -1, which ends the list for the matcher.
    std::copy(acceptedLengths.begin(), acceptedLengths.end(), reply.acceptedLengths.begin());
    reply.compareOffset = 0;
    reply.timeoutMs = timeoutMs;
    reply.attempts = attempts;
    return reply;
}

DeviceCommand
WithReply(std::uint8_t command, const QByteArray &data, const ExpectedReply &reply, ChecksumRule rule) {
    return {BuildFrame(command, data, rule), reply, reply.timeoutMs};
}

ExpectedReply AnswerOf(std::uint8_t answerCommand, int timeoutMs) {
    const QByteArray start = Data({FrameCodec::kStartByte, FrameCodec::kStartByte, answerCommand});
    return Expect(true, {start}, {ExpectedReply::kAnyLength}, timeoutMs, 1);
}

ExpectedReply AnswerOf(std::uint8_t answerCommand, std::initializer_list<int> leadingData, int timeoutMs) {
    constexpr int kLengthByte = 3; // "{{", the command, then the length
    // The shorter overload has already set one pattern and any length; only the pattern is
    // replaced. For command 0x12 and leading data 5 it becomes 7B 7B 12 00 05, where 00 merely
    // holds the place of the length.
    ExpectedReply reply = AnswerOf(answerCommand, timeoutMs);
    reply.patterns[0] = ReplyStart(answerCommand, 0, leadingData);
    reply.uncomparedByte = kLengthByte;
    return reply;
}

// The frame must not be empty: its size 0 would equal kAnyLength, and an empty pattern matches any
// frame.
ExpectedReply EchoOf(const QByteArray &frame, int timeoutMs) {
    return Expect(true, {frame}, {int(frame.size())}, timeoutMs, 1);
}

} // namespace CommandBytes
