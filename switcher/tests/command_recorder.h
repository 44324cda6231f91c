#pragma once
// The program state of the matrix with a command set whose queue records what the senders hand to the
// link, so that a test reads the frames and expected replies that would go out, in order.
#include "switcher/device/command_set.h"
#include "switcher/device/matrix_state.h"
#include "switcher/device/port_tables.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

struct CommandRecorder {
    MatrixState state;
    PortTables tables;
    CommandSet commands{state, tables};
    QList<DeviceCommand> queued;
    int refuseFrom = -1; ///< the queue refuses from this many commands on (-1: never)

    CommandRecorder() {
        commands.setQueue([this](const DeviceCommand &c) {
            if (refuseFrom >= 0 && queued.size() >= refuseFrom)
                return false;
            queued.append(c);
            return true;
        });
    }

    /// The commands queued since the last call, as "CC DD DD ..." (command and data bytes).
    QStringList takeFrames() {
        QStringList frames;
        for (const DeviceCommand &c : std::exchange(queued, {}))
            frames << QString::fromLatin1(
                (c.frame.mid(2, 1) + c.frame.mid(4, c.frame.size() - 7)).toHex(' ').toUpper());
        return frames;
    }
};

inline QByteArray Hex(const char *text) {
    return QByteArray::fromHex(text);
}

/// What a test expects a command to wait for: an expected reply, or none and a plain time-out.
struct Wait {
    std::optional<ExpectedReply> reply;
    int timeoutMs = 0;
};

inline Wait None(int timeoutMs) {
    return {std::nullopt, timeoutMs};
}

/// An answer with patterns (hex, compared from offset 0) and accepted whole-frame lengths.
inline Wait Await(bool pending,
                  std::initializer_list<const char *> patterns,
                  std::initializer_list<int> lengths,
                  int timeoutMs,
                  int attempts,
                  bool clearOnFailure = false) {
    QList<QByteArray> bytes;
    for (const char *p : patterns)
        bytes.append(Hex(p));
    ExpectedReply r = CommandBytes::Expect(pending, {}, lengths, timeoutMs, attempts, clearOnFailure);
    std::copy(bytes.begin(), bytes.end(), r.patterns.begin());
    r.patternCount = int(bytes.size());
    r.matchPatterns = !bytes.isEmpty();
    return {r, timeoutMs};
}

/// The echo of a whole frame.
inline Wait Echo(const QByteArray &frame, int timeoutMs) {
    return {CommandBytes::EchoOf(frame, timeoutMs), timeoutMs};
}

/// A readable account of a wait, compared as text so that a failure shows both sides.
inline std::string Describe(const std::optional<ExpectedReply> &reply, int timeoutMs) {
    if (!reply)
        return "no reply, wait " + std::to_string(timeoutMs);
    const ExpectedReply &r = *reply;
    std::string text = "pending " + std::to_string(r.pending) + ", match " + std::to_string(r.matchPatterns) +
                       ", clear " + std::to_string(r.clearOnFailure) + ", patterns";
    for (int i = 0; i < r.patternCount; ++i)
        text += ' ' + r.patterns[std::size_t(i)].toHex().toStdString();
    text += ", lengths";
    for (const int n : r.acceptedLengths)
        if (n != -1)
            text += ' ' + std::to_string(n);
    return text + ", offset " + std::to_string(r.compareOffset) + ", time-out " +
           std::to_string(r.timeoutMs) + ", attempts " + std::to_string(r.attempts) + ", wait " +
           std::to_string(timeoutMs);
}

inline std::string Describe(const DeviceCommand &c) {
    return Describe(c.reply, c.timeoutMs);
}

inline std::string Describe(const Wait &w) {
    return Describe(w.reply, w.timeoutMs);
}
