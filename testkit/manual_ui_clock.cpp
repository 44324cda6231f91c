/*
 * Keeps a list of live timers and a time that moves only in advance(), which repeatedly picks the
 * earliest due timer, sets the clock to its due time and runs its handler. Timers enter the list
 * when made and leave it when deleted; a clock that ends first detaches them, so either may go
 * first.
 */
#include "testkit/manual_ui_clock.h"

#include <algorithm>

class ManualUiClock::Timer final : public UiTimer {
  public:
    // A period below 1 becomes 1: with 0 the due time would never move on and advance() would loop
    // forever.
    Timer(ManualUiClock &clock, int periodMs, std::function<void()> expired)
        : m_clock(&clock), m_periodMs(std::max(periodMs, 1)), m_expired(std::move(expired)) {
        clock.m_timers.push_back(this);
    }
    ~Timer() override {
        if (m_clock)
            std::erase(m_clock->m_timers, this);
    }
    void start() override {
        if (!m_clock)
            return;
        m_dueMs = m_clock->m_nowMs + m_periodMs;
        m_order = ++m_clock->m_starts;
    }
    void stop() override { m_dueMs = -1; }
    bool isActive() const override { return m_dueMs >= 0; }
    int intervalMs() const override { return m_periodMs; }
    int remainingMs() const override { return isActive() && m_clock ? int(m_dueMs - m_clock->m_nowMs) : -1; }

    ManualUiClock *m_clock;
    const int m_periodMs;
    std::function<void()> m_expired;
    qint64 m_dueMs = -1;
    quint64 m_order = 0;
};

ManualUiClock::~ManualUiClock() {
    for (Timer *timer : m_timers)
        timer->m_clock = nullptr;
}

std::unique_ptr<UiTimer> ManualUiClock::makeTimer(int periodMs, std::function<void()> expired) {
    return std::make_unique<Timer>(*this, periodMs, std::move(expired));
}

ManualUiClock::Timer *ManualUiClock::nextDue(qint64 until) const {
    Timer *next = nullptr;
    for (Timer *timer : m_timers) {
        if (!timer->isActive() || timer->m_dueMs > until)
            continue;
        if (!next || timer->m_dueMs < next->m_dueMs ||
            (timer->m_dueMs == next->m_dueMs && timer->m_order < next->m_order))
            next = timer;
    }
    return next;
}

// With a period of 100 started at 0, advance(250) fires at 100 and 200, then leaves the clock at
// 250 and the timer due at 300. A negative ms counts as 0.
void ManualUiClock::advance(qint64 ms) {
    const qint64 end = m_nowMs + std::max<qint64>(ms, 0);
    while (Timer *timer = nextDue(end)) {
        m_nowMs = timer->m_dueMs;
        // Set before the handler runs, so that a stop() or start() in the handler has the last
        // word.
        timer->m_dueMs += timer->m_periodMs; // repeats unless its handler stops it
        // The handler may delete its own timer: it runs from a copy.
        const std::function<void()> expired = timer->m_expired;
        if (expired)
            expired();
    }
    m_nowMs = end;
}
