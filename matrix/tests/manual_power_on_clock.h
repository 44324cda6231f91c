#pragma once
// A power-on clock the test turns: local time starts at 2026-03-01 08:00:00 and moves only by
// advance(), which fires the delay when its time comes.
#include "matrix/power_on_read.h"

class ManualPowerOnClock final : public PowerOnClock {
  public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 1), QTime(8, 0, 0)).addMSecs(m_nowMs); }
    void startDelay(qint64 ms, std::function<void()> fire) override {
        m_dueMs = m_nowMs + ms;
        m_fire = std::move(fire);
    }
    void stopDelay() override { m_fire = {}; }

    qint64 nowMs() const { return m_nowMs; }
    void advance(qint64 ms) {
        const qint64 end = m_nowMs + ms;
        while (m_fire && m_dueMs <= end) {
            m_nowMs = m_dueMs;
            std::function<void()> fire = std::exchange(m_fire, {});
            fire();
        }
        m_nowMs = end;
    }

  private:
    qint64 m_nowMs = 0;
    qint64 m_dueMs = 0;
    std::function<void()> m_fire;
};
