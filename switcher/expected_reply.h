#pragma once
// What a queued command awaits from the device, as a plain value.  The link's matcher compares every
// received frame with the expectation of the command in flight: the frame's whole length must be one of
// the accepted lengths and, when matchPatterns is set, its bytes from compareOffset on must start with
// one of the patterns.  A command without an expectation is sent once and its wait ends at the time-out
// or as soon as any frame arrives.
#include <QByteArray>
#include <QList>

struct ExpectedReply {
    static constexpr int kMaxPatterns = 4;
    static constexpr int kMaxAcceptedLengths = 4;

    bool pending = false;        ///< the answer is awaited
    bool matchPatterns = false;  ///< a frame must also start with one of the patterns
    bool clearOnFailure = false; ///< when every attempt failed, the send queue is cleared
    QList<QByteArray> patterns;  ///< at most kMaxPatterns
    int compareOffset = 0;       ///< offset in the received frame where the patterns are compared
    QList<int> acceptedLengths;  ///< whole-frame lengths, at most kMaxAcceptedLengths
    int timeoutMs = 0;           ///< wait after each send
    int attempts = 0;            ///< number of sends; 1 means no resend

    /// No expectation: only the wait after the send.
    static ExpectedReply None(int timeoutMs)
    {
        ExpectedReply reply;
        reply.timeoutMs = timeoutMs;
        return reply;
    }

    friend bool operator==(const ExpectedReply&, const ExpectedReply&) = default;
};
