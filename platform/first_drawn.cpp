#include "platform/first_drawn.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>
#include <vector>

namespace Forms {

namespace {

const QString kWatchName = QStringLiteral("Forms.firstDrawnWatch");

/// Waits for the first exposure of a window (or the latest time after it was shown), then runs
/// its actions in the order they were given, twice queued: the exposure paints the window
/// synchronously, and what that paint queued goes first.
class FirstDrawnWatch : public QObject {
  public:
    explicit FirstDrawnWatch(QWidget *window) : QObject(window), m_window(window) {
        setObjectName(kWatchName);
        m_latest.setSingleShot(true);
        connect(&m_latest, &QTimer::timeout, this, &FirstDrawnWatch::finish);
        if (window->isVisible())
            watchExposure();
        else
            window->installEventFilter(this); // until it is shown
    }

    /// The watch of window that has not finished yet, if any.
    static FirstDrawnWatch *of(QWidget *window) {
        for (QObject *child : window->children()) {
            if (child->objectName() == kWatchName)
                return static_cast<FirstDrawnWatch *>(child);
        }
        return nullptr;
    }

    void add(std::function<void()> action) { m_actions.push_back(std::move(action)); }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_window && event->type() == QEvent::Show) {
            m_window->removeEventFilter(this);
            watchExposure();
        } else if (watched == m_handle && event->type() == QEvent::Expose && m_handle->isExposed()) {
            finish();
        }
        return false;
    }

  private:
    void watchExposure() {
        QWindow *handle = m_window->windowHandle();
        if (!handle || handle->isExposed()) {
            finish();
            return;
        }
        m_handle = handle;
        handle->installEventFilter(this);
        m_latest.start(kFirstDrawnLatestMs);
    }

    void finish() {
        if (m_finishing)
            return;
        m_finishing = true;
        m_latest.stop();
        if (m_handle)
            m_handle->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
                QMetaObject::invokeMethod(
                    this, [this] { run(); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

    void run() {
        setObjectName(QString()); // actions given from now on wait for nothing
        const std::vector<std::function<void()>> actions = std::move(m_actions);
        deleteLater();
        for (const std::function<void()> &action : actions)
            action();
    }

    QWidget *m_window;
    std::vector<std::function<void()>> m_actions;
    QPointer<QWindow> m_handle;
    QTimer m_latest;
    bool m_finishing = false;
};

/// Swallows the timer events of the timers it watches.
class TickGate : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::Timer; }
};

} // namespace

void AfterFirstDrawn(QWidget *window, std::function<void()> action) {
    FirstDrawnWatch *watch = FirstDrawnWatch::of(window);
    if (!watch)
        watch = new FirstDrawnWatch(window);
    watch->add(std::move(action));
}

void HoldTicksUntilFirstDrawn(QWidget *window, const QList<QTimer *> &timers) {
    auto *gate = new TickGate(window);
    for (QTimer *timer : timers)
        timer->installEventFilter(gate);
    AfterFirstDrawn(window, [gate] { delete gate; });
}

} // namespace Forms
