/*
 * Decides whether a received frame ends a wait and what follows once the wait is over.
 * MatchExpectedReply checks the length, then the patterns if asked to, and clears pending only on
 * a match; StepAfterWait reads that flag to tell an answer from a time-out. Both change the
 * ExpectedReply passed in, so they must not run on it at the same time.
 */
#include "switcher/link/expected_reply.h"

#include "switcher/link/frame_codec.h"

#include <algorithm>

namespace {

int matchingLengthIndex(const ExpectedReply &reply, qsizetype frameLength) {
    for (int i = 0; i < ExpectedReply::kMaxLengths; ++i) {
        if (reply.acceptedLengths[i] == -1)
            return -1;
        if (reply.acceptedLengths[i] == frameLength || reply.acceptedLengths[i] == ExpectedReply::kAnyLength)
            return i;
    }
    return -1;
}

// uncompared is an index into the frame, not into the pattern, hence the added offset. The caller
// has already checked that the pattern fits.
bool patternMatches(const QByteArray &pattern, const QByteArray &frame, int offset, int uncompared) {
    for (qsizetype i = 0; i < pattern.size(); ++i)
        if (offset + i != uncompared && frame.at(offset + i) != pattern.at(i))
            return false;
    return true;
}

int matchingPatternIndex(const ExpectedReply &reply, const QByteArray &frame) {
    const int count = std::min(reply.patternCount, ExpectedReply::kMaxPatterns);
    for (int k = 0; k < count; ++k) {
        const QByteArray &pattern = reply.patterns[k];
        if (reply.compareOffset < 0 || reply.compareOffset + pattern.size() > frame.size())
            continue;
        if (patternMatches(pattern, frame, reply.compareOffset, reply.uncomparedByte))
            return k;
    }
    return -1;
}

} // namespace

ReplyMatch MatchExpectedReply(ExpectedReply &current, const QByteArray &frame) {
    if (!current.pending)
        return ReplyMatch::NothingAwaited;
    current.matchedLengthIndex = -1;
    current.matchedPatternIndex = -1;
    const int length = matchingLengthIndex(current, frame.size());
    if (length < 0)
        return ReplyMatch::NotTheReply;
    current.matchedLengthIndex = length;
    if (current.matchPatterns) {
        const int pattern = matchingPatternIndex(current, frame);
        if (pattern < 0)
            return ReplyMatch::NotTheReply;
        current.matchedPatternIndex = pattern;
    }
    current.pending = false;
    return ReplyMatch::Matched;
}

SendStep StepAfterWait(ExpectedReply &current) {
    // With attempts 3 the unanswered waits leave 2, 1 and 0: two resends, then giving up, three
    // sends in all.
    current.attempts -= 1;
    if (!current.pending)
        return SendStep::Done;
    if (current.attempts >= 1)
        return SendStep::SendAgain;
    if (!current.clearOnFailure)
        return SendStep::GiveUp;
    // Cleared so that a late frame is no longer matched against the abandoned command.
    current.pending = false;
    return SendStep::GiveUpAndClear;
}

bool IsErrorAnswer(const QByteArray &frame) {
    // The size test comes first because FrameCommand reads byte 2 without checking the length.
    return frame.size() >= FrameCodec::kOverhead && frame.startsWith("{{") && FrameCommand(frame) == 0xFF;
}

bool ErrorAnswerRefuses(const QByteArray &errorData, const QByteArray &sent) {
    // Error data 00 12 refuse a sent frame that starts 7B 7B 12. Only the command is compared, so
    // two frames of one command are not told apart.
    return errorData.size() >= 2 && sent.size() >= FrameCodec::kOverhead &&
           FrameCommand(sent) == std::uint8_t(errorData[1]);
}
