#include "platform/ui_clock.h"

#include <QTimer>

namespace {

class QtUiTimer final : public UiTimer {
  public:
    QtUiTimer(int periodMs, std::function<void()> expired) {
        m_timer.setInterval(periodMs);
        QObject::connect(&m_timer, &QTimer::timeout, std::move(expired));
    }
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    int intervalMs() const override { return m_timer.interval(); }
    int remainingMs() const override { return m_timer.remainingTime(); }

  private:
    QTimer m_timer;
};

class QtUiClock final : public UiClock {
  public:
    std::unique_ptr<UiTimer> makeTimer(int periodMs, std::function<void()> expired) override {
        return std::make_unique<QtUiTimer>(periodMs, std::move(expired));
    }
};

} // namespace

UiClock &UiClock::real() {
    static QtUiClock clock;
    return clock;
}
