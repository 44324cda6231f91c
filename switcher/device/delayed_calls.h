#pragma once
// Calls made a while later on the thread of the object that holds them, without blocking it: the
// reply dispatchers' waits (a device settling after a factory reset, the time a late answer gets).
// Calls still waiting when the holder goes are dropped.  User-interface thread only.
#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

class DelayedCalls {
  public:
    void after(int ms, std::function<void()> call) { QTimer::singleShot(ms, &m_context, std::move(call)); }

  private:
    QObject m_context;
};
