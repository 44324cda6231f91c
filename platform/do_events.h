#pragma once
// DoEvents: the one way the event-driven programs wait.  Where a forms program loops "process events,
// sleep a little, look again" (waiting for a reply slot, a TCP connect, an upload), the loop calls
// DoEvents or DoEventsFor; received data, clicks and timer ticks of every window run inside.
//
// Such nested event processing is made safe by three rules, which these helpers support:
// 1. The handler that waits copies what it needs before the wait: any global may change inside.
// 2. Actions that must not run inside a wait (a second send-and-wait, closing the link, a second
//    copy of the same dialog) are refused while one runs: NestingGuard / WaitDepth.
// 3. A window closed inside a wait is not deleted until every wait has returned, so the waiting
//    code never touches a dead object: deleteAfterWaits.  Form::Unload never deletes anything.
//
// User-interface thread only.
#include <QString>

class QObject;

namespace Forms {

/// Processes the events that are pending now and returns.
void DoEvents();

/// Keeps processing events for the given time (a forms program's "DoEvents, Sleep n"); the user
/// interface stays alive meanwhile.  0 or less behaves as DoEvents.
void DoEventsFor(int milliseconds);

/// How many DoEvents waits are running (0 outside any wait).
int WaitDepth();

/// Deletes the object once no wait is running any more (at once via deleteLater when none runs).
void deleteAfterWaits(QObject *object);

/// Refuses re-entry: the first guard on a flag takes it, a nested one finds it taken.
///     static bool sending = false;
///     NestingGuard guard(sending);
///     if (!guard.entered()) return;   // already inside a send-and-wait
class NestingGuard {
  public:
    explicit NestingGuard(bool &busy) : m_busy(busy), m_entered(!busy) { m_busy = true; }
    ~NestingGuard() {
        if (m_entered)
            m_busy = false;
    }
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;

    bool entered() const { return m_entered; }

  private:
    bool &m_busy;
    bool m_entered;
};

} // namespace Forms
