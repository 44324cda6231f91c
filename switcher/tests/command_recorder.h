#pragma once
// The program state of the matrix with a command set whose queue records what the senders hand to the
// link, so that a test reads the frames and expected replies that would go out, in order.
#include "switcher/command_set.h"
#include "switcher/matrix_state.h"
#include "switcher/port_tables.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <utility>

struct CommandRecorder {
    MatrixState state;
    PortTables tables;
    CommandSet commands{state, tables};
    QList<DeviceCommand> queued;
    int refuseFrom = -1; ///< the queue refuses from this many commands on (-1: never)

    CommandRecorder()
    {
        commands.setQueue([this](const DeviceCommand& c) {
            if (refuseFrom >= 0 && queued.size() >= refuseFrom)
                return false;
            queued.append(c);
            return true;
        });
    }

    /// The commands queued since the last call, as "CC DD DD ..." (command and data bytes).
    QStringList takeFrames()
    {
        QStringList frames;
        for (const DeviceCommand& c : std::exchange(queued, {}))
            frames << QString::fromLatin1(
                (c.frame.mid(2, 1) + c.frame.mid(4, c.frame.size() - 7)).toHex(' ').toUpper());
        return frames;
    }
};

inline QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}

/// An awaited or not awaited answer with patterns (hex) compared from offset 0.
inline ExpectedReply Await(bool pending,
                           std::initializer_list<const char*> patterns,
                           QList<int> lengths,
                           int timeoutMs,
                           int attempts,
                           bool clearOnFailure = false)
{
    ExpectedReply r;
    r.pending = pending;
    r.matchPatterns = true;
    r.clearOnFailure = clearOnFailure;
    for (const char* p : patterns)
        r.patterns.append(Hex(p));
    r.acceptedLengths = lengths;
    r.timeoutMs = timeoutMs;
    r.attempts = attempts;
    return r;
}

inline void PrintTo(const ExpectedReply& r, std::ostream* os)
{
    *os << "{pending " << r.pending << ", match " << r.matchPatterns << ", clear " << r.clearOnFailure
        << ", patterns";
    for (const QByteArray& p : r.patterns)
        *os << ' ' << p.toHex().constData();
    *os << ", lengths";
    for (const int n : r.acceptedLengths)
        *os << ' ' << n;
    *os << ", offset " << r.compareOffset << ", timeout " << r.timeoutMs << ", attempts " << r.attempts
        << '}';
}
