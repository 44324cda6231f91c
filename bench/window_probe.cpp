// The window probe: a small library that the start-up and idle benchmarks load into a program with
// LD_PRELOAD, the same way into each project program and into the bare Qt program they are compared
// with.  The programs carry no measuring code; the probe watches their widgets' events from outside
// their code and reports on its standard output, then ends the process at once.
//
//   VELTARO_PROBE=first-paint   at the end of the first paint of a window (once the whole window has
//                               been drawn and flushed) prints
//                               "first-paint <class> <width>x<height> <title>" and ends.
//   VELTARO_PROBE=idle:<ms>     from the first paint on, lets the program settle (no widget
//                               painted for 3 s, or at the latest 90 s after the first paint), then
//                               for <ms> milliseconds counts paint events, the process's CPU time and
//                               its wake-ups (all threads, from the kernel's accounting: a wake-up is
//                               a thread that went to sleep, waiting for an event, a timer or a lock,
//                               and was woken); prints "idle <paint events> <cpu ms> <wall ms>
//                               <settled after ms> <wake-ups> <width>x<height> <busiest widgets>"
//                               and ends.  The size is that of the window of the first paint at the
//                               end of the count (a read-all may have resized it since), "gone" when
//                               that window is no more.
//   VELTARO_PROBE=idle:<ms>:signal
//                               the same, but the program has settled when the process receives
//                               SIGUSR1 (its read-all is over, as the device that answered it
//                               tells), at the earliest at the first paint.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kQuietMs = 3000;         ///< no paint for this long: the read-all has settled
constexpr int kSettleLatestMs = 90000; ///< counting starts at the latest this long after the first paint
constexpr int kSettleCheckMs = 100;

volatile sig_atomic_t settleSignalled = 0;

void onSettleSignal(int) {
    settleSignalled = 1;
}

rusage usageNow() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

double cpuMs(const rusage &usage) {
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

[[noreturn]] void reportAndEnd(const std::string &line) {
    const std::string text = line + '\n';
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
    _exit(0);
}

std::string describe(const QObject *object) {
    std::string name = object->metaObject()->className();
    if (!object->objectName().isEmpty())
        name += ':' + object->objectName().toStdString();
    return name;
}

/// "<width>x<height>" of a window, "gone" for one that is no more.
std::string sizeOf(const QWidget *window) {
    return window ? std::to_string(window->width()) + 'x' + std::to_string(window->height()) : "gone";
}

class Probe : public QObject {
  public:
    Probe(int idleMs, bool settleOnSignal) : m_idleMs(idleMs), m_settleOnSignal(settleOnSignal) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        m_sinceLastPaint.start();
        if (m_counting) {
            Count &count = m_paints[watched];
            if (count.paints++ == 0)
                count.name = describe(watched);
        }
        if (!m_painted) {
            m_painted = true;
            // The first paint event of any widget opens the window's first paint pass (a window
            // covered by its children gets none itself); the window paints all of them within this
            // same pass, and what is queued behind it runs once the pass has been drawn and flushed.
            QWidget *window = static_cast<QWidget *>(watched)->window();
            QTimer::singleShot(
                0, this, [this, window = QPointer<QWidget>(window)] { firstPaintDone(window); });
        }
        return false;
    }

  private:
    void firstPaintDone(const QPointer<QWidget> &window) {
        if (m_idleMs <= 0 && window)
            reportAndEnd("first-paint " + describe(window) + ' ' + sizeOf(window) + ' ' +
                         window->windowTitle().toStdString());
        if (m_idleMs <= 0)
            reportAndEnd("first-paint (a window that is gone)");
        m_window = window;
        m_sinceFirstPaint.start();
        m_settleCheck.setInterval(kSettleCheckMs);
        connect(&m_settleCheck, &QTimer::timeout, this, [this] {
            const bool settled =
                m_settleOnSignal ? settleSignalled != 0 : m_sinceLastPaint.elapsed() >= kQuietMs;
            if (!settled && m_sinceFirstPaint.elapsed() < kSettleLatestMs)
                return;
            m_settleCheck.stop();
            m_settledAfterMs = m_sinceFirstPaint.elapsed();
            m_counting = true;
            m_start = usageNow();
            m_clock.start();
            QTimer::singleShot(m_idleMs, this, [this] { idleDone(); });
        });
        m_settleCheck.start();
    }

    void idleDone() {
        const rusage end = usageNow();
        const double cpu = cpuMs(end) - cpuMs(m_start);
        const double wall = double(m_clock.nsecsElapsed()) / 1e6;
        const long wakeUps = end.ru_nvcsw - m_start.ru_nvcsw;
        int total = 0;
        std::vector<std::pair<int, std::string>> busiest;
        for (const Count &count : std::as_const(m_paints)) {
            total += count.paints;
            busiest.emplace_back(count.paints, count.name);
        }
        std::sort(busiest.rbegin(), busiest.rend());
        std::string line = "idle " + std::to_string(total) + ' ' + std::to_string(cpu) + ' ' +
                           std::to_string(wall) + ' ' + std::to_string(m_settledAfterMs) + ' ' +
                           std::to_string(wakeUps) + ' ' + sizeOf(m_window);
        for (std::size_t i = 0; i < busiest.size() && i < 4; ++i)
            line += ' ' + busiest[i].second + '=' + std::to_string(busiest[i].first);
        reportAndEnd(line);
    }

    int m_idleMs;
    bool m_settleOnSignal;
    QPointer<QWidget> m_window; ///< the window of the first paint
    bool m_painted = false;
    bool m_counting = false;
    rusage m_start{};
    QElapsedTimer m_clock;
    QElapsedTimer m_sinceFirstPaint;
    QElapsedTimer m_sinceLastPaint;
    QTimer m_settleCheck;
    qint64 m_settledAfterMs = 0;
    struct Count {
        int paints = 0;
        std::string name; ///< taken when first counted: the widget may be gone at the end
    };
    QHash<const QObject *, Count> m_paints;
};

void installProbe() {
    const QByteArray mode = qgetenv("VELTARO_PROBE");
    int idleMs = 0;
    bool settleOnSignal = false;
    if (mode.startsWith("idle:")) {
        const QList<QByteArray> parts = mode.split(':');
        idleMs = parts.value(1).toInt();
        settleOnSignal = parts.value(2) == "signal";
        if (settleOnSignal)
            signal(SIGUSR1, onSettleSignal);
    } else if (mode != "first-paint") {
        return;
    }
    auto *probe = new Probe(idleMs, settleOnSignal);
    QCoreApplication::instance()->installEventFilter(probe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
