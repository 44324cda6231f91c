#pragma once
// The faults of FaultOptions that come at their own time, garbage and the hang-up, carried out on a
// thread of its own from the schedule's creation to its end, so that a fake device shows them
// whether or not its owner runs an event loop.  send and hangUp must be safe to call from any
// thread (FakeChannel's are).
#include "testkit/fault_options.h"

#include <QByteArray>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class FaultSchedule {
  public:
    FaultSchedule(FaultOptions options,
                  std::function<void(const QByteArray &bytes)> send,
                  std::function<void()> hangUp);
    ~FaultSchedule();
    FaultSchedule(const FaultSchedule &) = delete;
    FaultSchedule &operator=(const FaultSchedule &) = delete;

  private:
    void run();

    FaultOptions m_options;
    std::function<void(const QByteArray &)> m_send;
    std::function<void()> m_hangUp;
    std::mutex m_lock;
    std::condition_variable m_stopped;
    bool m_stop = false;
    std::thread m_thread;
};
