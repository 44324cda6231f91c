#pragma once
// The answer a queued command waits for, and the two pure rules around it: whether a received frame
// is that answer (MatchExpectedReply), and what the send thread does once a wait has ended
// (StepAfterWait).  The link holds the current ExpectedReply under its own lock; nothing here locks.
#include <QByteArray>

#include <array>

struct ExpectedReply {
    static constexpr int kMaxPatterns = 4;
    static constexpr int kMaxPatternBytes = 1024;
    static constexpr int kMaxLengths = 4;
    static constexpr int kDefaultTimeoutMs = 2000;
    /// In acceptedLengths: a frame of any length (no frame is 0 bytes long).
    static constexpr int kAnyLength = 0;

    bool pending = false;        // 1 while the answer is awaited; the matcher clears it
    bool matchPatterns = false;  // the frame must also equal one of the patterns
    bool clearOnFailure = false; // when every attempt failed, the link's send queue is emptied
    /// Compared with the frame from compareOffset on; an empty pattern matches any frame.
    std::array<QByteArray, kMaxPatterns> patterns;
    int patternCount = 0;
    int matchedLengthIndex = -1;  // written by the matcher
    int matchedPatternIndex = -1; // written by the matcher
    int compareOffset = 0;
    /// A frame byte that no pattern compares (-1: none): the length byte of an answer of any length
    /// whose first data bytes tell it from others (a unit's, by its unit byte).
    int uncomparedByte = -1;
    /// Total frame lengths that may be the answer (kAnyLength: any); the first -1 ends the list.
    std::array<int, kMaxLengths> acceptedLengths{-1, -1, -1, -1};
    int timeoutMs = kDefaultTimeoutMs; // waited after each send
    int attempts = 1;                  // sends in all; 1 means no resend
};

enum class ReplyMatch {
    NothingAwaited, // no answer was pending: any frame ends the send thread's wait
    Matched,        // the awaited answer: pending is now clear
    NotTheReply,    // ignored; the send thread keeps waiting
};

/// Decides whether frame answers current and, when it does, clears current.pending and records the
/// matched length and pattern indexes.
ReplyMatch MatchExpectedReply(ExpectedReply &current, const QByteArray &frame);

enum class SendStep {
    Done,           // answered (or nothing was awaited)
    SendAgain,      // no answer yet and attempts are left
    GiveUp,         // attempts used up: drop the command silently
    GiveUpAndClear, // attempts used up with clear-on-failure: drop every queued command and report
};

/// Called once after each wait for an answer: counts the attempt and says what comes next.  A
/// command with attempts N (N >= 1) is thus sent at most N times; 0 or less sends once.
SendStep StepAfterWait(ExpectedReply &current);

/// A frame with the error command 0xFF.
bool IsErrorAnswer(const QByteArray &frame);

/// Whether the error answer with data errorData (byte 1: the command refused) refuses the frame
/// sent; false for no frame sent.
bool ErrorAnswerRefuses(const QByteArray &errorData, const QByteArray &sent);
