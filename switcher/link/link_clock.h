#pragma once
// The time base of a link's waits (reply time-outs, the pause between commands).  Programs use the
// steady clock; tests inject a faster one so that rules of seconds run in milliseconds.
// WaitForLinkTime is the wait of a send thread for its reply, on whichever clock the link has.
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class LinkClock {
  public:
    virtual ~LinkClock() = default;
    /// Milliseconds of link time since an arbitrary start.
    virtual qint64 nowMs() const = 0;
    /// How long to really wait for ms of link time.
    virtual std::chrono::nanoseconds realSpan(qint64 ms) const = 0;

    /// The real, monotonic clock.
    static const LinkClock &steady();
};

/// Link time running speedUp times faster than real time.
class ScaledLinkClock final : public LinkClock {
  public:
    explicit ScaledLinkClock(int speedUp);
    qint64 nowMs() const override;
    std::chrono::nanoseconds realSpan(qint64 ms) const override;

  private:
    int m_speedUp;
    std::chrono::steady_clock::time_point m_start;
};

/// Waits on changed, holding lock between the wakes, until done() (called under lock) holds or
/// timeoutMs of link time have passed.
void WaitForLinkTime(const LinkClock &clock,
                     std::mutex &lock,
                     std::condition_variable &changed,
                     int timeoutMs,
                     const std::function<bool()> &done);
