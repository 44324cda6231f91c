#pragma once
// A user-interface clock the test turns: time stands still until advance(), which ends the periods
// of the running timers on the way, each at its own time and in time order, as the event loop
// would.  A program given this clock does nothing on a timer unless the test moves time on.
#include "platform/ui_clock.h"

#include <QtGlobal>

#include <vector>

class ManualUiClock final : public UiClock {
  public:
    ManualUiClock() = default;
    ~ManualUiClock() override;
    ManualUiClock(const ManualUiClock &) = delete;
    ManualUiClock &operator=(const ManualUiClock &) = delete;

    std::unique_ptr<UiTimer> makeTimer(int periodMs, std::function<void()> expired) override;

    /// Moves time on by ms.  A handler may start, stop or delete timers; a timer it starts fires
    /// within this call when its first period ends before the call's end.
    void advance(qint64 ms);
    qint64 nowMs() const { return m_nowMs; }

  private:
    class Timer;
    friend class Timer;
    Timer *nextDue(qint64 until) const;

    qint64 m_nowMs = 0;
    quint64 m_starts = 0; ///< counts starts: timers due at the same time fire in the order they started
    std::vector<Timer *> m_timers;
};
