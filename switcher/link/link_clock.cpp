/*
 * Two clocks turn monotonic time into link time and back. One passes it through; the other
 * multiplies readings and divides spans by one factor. The wait at the end takes its deadline and
 * its sleeps from the same clock, so both run at one speed.
 */
#include "switcher/link/link_clock.h"

#include <algorithm>

namespace {

class SteadyLinkClock final : public LinkClock {
  public:
    qint64 nowMs() const override {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    }
    std::chrono::nanoseconds realSpan(qint64 ms) const override { return std::chrono::milliseconds(ms); }
};

} // namespace

const LinkClock &LinkClock::steady() {
    static const SteadyLinkClock clock;
    return clock;
}

ScaledLinkClock::ScaledLinkClock(int speedUp)
    : m_speedUp(speedUp < 1 ? 1 : speedUp), m_start(std::chrono::steady_clock::now()) {}

qint64 ScaledLinkClock::nowMs() const {
    const auto elapsed = std::chrono::steady_clock::now() - m_start;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed * m_speedUp).count();
}

std::chrono::nanoseconds ScaledLinkClock::realSpan(qint64 ms) const {
    // At a speed-up of 20, 25 ms of link time become 1.25 ms; dividing nanoseconds keeps the
    // fraction.
    return std::chrono::nanoseconds(std::chrono::milliseconds(ms)) / m_speedUp;
}

void WaitForLinkTime(const LinkClock &clock,
                     std::mutex &lock,
                     std::condition_variable &changed,
                     int timeoutMs,
                     const std::function<bool()> &done) {
    const qint64 deadline = clock.nowMs() + std::max(timeoutMs, 0);
    std::unique_lock held(lock);
    while (!done()) {
        const qint64 left = deadline - clock.nowMs();
        if (left <= 0)
            break;
        // A wake alone proves nothing: the loop tests done() again and sleeps only for what is
        // left.
        changed.wait_for(held, clock.realSpan(left));
    }
}
