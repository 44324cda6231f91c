#pragma once
// The time base of the user-interface timers: a window's timers, the gate that drops a second click,
// a page's one-second clock.  Programs run them on Qt's timers (UiClock::real()); a test hands the
// program a clock it turns itself, so that whatever waits on a timer happens when the test says.
//
// User-interface thread only.
#include <functional>
#include <memory>

/// A repeating timer of a UiClock: once started it calls its handler at the end of every period
/// until it is stopped.
class UiTimer {
  public:
    virtual ~UiTimer() = default;
    /// Starts the timer; a running timer starts its period again.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int intervalMs() const = 0;
    /// Milliseconds until the end of the current period; -1 while stopped.
    virtual int remainingMs() const = 0;
};

class UiClock {
  public:
    virtual ~UiClock() = default;
    /// A stopped timer of periodMs that calls expired each time a period ends.
    virtual std::unique_ptr<UiTimer> makeTimer(int periodMs, std::function<void()> expired) = 0;

    /// Qt's timers, run by the user-interface thread's event loop.
    static UiClock &real();
};
