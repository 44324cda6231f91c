#pragma once
// Waiting for a link to catch up instead of for a quiet time.  A marker frame that neither the
// programs nor the fake devices act on (command 0x00; a device that echoes it is ignored) goes
// through the program's own link.  The send queue is first in, first out and sends one command
// at a time, so once the device has the marker, every frame queued before it has gone out and
// every command before it has ended: answered, or its time-outs run out.
//
// Use it while the link that carries commands is open: on a closed link the marker would open it.
#include "switcher/link/switcher_links.h"

#include "testkit/fake_matrix.h"

#include <QCoreApplication>
#include <QTest>

#include <algorithm>

namespace DeviceSync {

inline QByteArray Marker() {
    return FakeMatrix::frame(0x00, QByteArray::fromHex("ffffffff"));
}

inline bool IsMarker(const QByteArray &frame) {
    return frame == Marker();
}

/// The frames without the markers.
inline QList<QByteArray> WithoutMarkers(QList<QByteArray> frames) {
    frames.removeIf(IsMarker);
    return frames;
}

/// Sends a marker and waits until the device has it, then lets the user-interface thread handle
/// what the link handed it before (the answers to the commands before the marker); false when the
/// marker did not come in time.
inline bool Sync(SwitcherLinks &links, const FakeMatrix &fake, int timeoutMs = 15000) {
    const auto markers = [&fake] {
        const QList<QByteArray> frames = fake.received();
        return std::count_if(frames.begin(), frames.end(), IsMarker);
    };
    const auto before = markers();
    // Awaiting nothing: the device's echo, or a short time without one, ends its turn.
    constexpr int kTurnMs = 200;
    if (!links.SendCommand(Marker(), nullptr, kTurnMs) ||
        !QTest::qWaitFor([&] { return markers() > before; }, timeoutMs))
        return false;
    QCoreApplication::processEvents();
    return true;
}

/// Syncs until a round brings the device no other frame: the answers' follow-ups, and theirs, have
/// gone out.  False when a marker did not come in time or the exchange never ends.
inline bool Settle(SwitcherLinks &links, const FakeMatrix &fake, int maxRounds = 50) {
    for (int round = 0; round < maxRounds; ++round) {
        const qsizetype before = WithoutMarkers(fake.received()).size();
        if (!Sync(links, fake))
            return false;
        if (WithoutMarkers(fake.received()).size() == before)
            return true;
    }
    return false;
}

} // namespace DeviceSync
