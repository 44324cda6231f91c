/*
 * Calls FaultOptions::onTick() about every 50 ms on its own thread until the destructor stops and
 * joins it.
 */
#include "testkit/fault_schedule.h"

#include <chrono>

namespace {

constexpr std::chrono::milliseconds kTick{50};

} // namespace

FaultSchedule::FaultSchedule(FaultOptions options,
                             std::function<void(const QByteArray &bytes)> send,
                             std::function<void()> hangUp)
    : m_options(std::move(options)), m_send(std::move(send)), m_hangUp(std::move(hangUp)),
      m_thread(&FaultSchedule::run, this) {}

FaultSchedule::~FaultSchedule() {
    {
        // Set under the lock, so that the wait in run() cannot miss it. run() holds the lock
        // during a tick, so a callback must not destroy the schedule.
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_stopped.notify_all();
    m_thread.join();
}

void FaultSchedule::run() {
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock lock(m_lock);
    while (!m_stopped.wait_for(lock, kTick, [this] { return m_stop; })) {
        const auto elapsed = std::chrono::steady_clock::now() - start;
        m_options.onTick(
            std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), m_send, m_hangUp);
    }
}
