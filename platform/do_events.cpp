/*
 * Runs the event loop from inside a handler and counts how many such waits are nested; deletions
 * asked for meanwhile are queued until the count is back to 0.
 */
#include "platform/do_events.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace Forms {

namespace {

int gWaitDepth = 0;
QList<QPointer<QObject>> gDeleteAfterWaits;

// Counts a running wait; when the outermost one ends, the objects closed meanwhile go.
class WaitScope {
  public:
    WaitScope() { ++gWaitDepth; }
    ~WaitScope() {
        if (--gWaitDepth == 0) {
            // Emptied before the loop, so each entry is scheduled once. An object destroyed during
            // the wait has left a null QPointer and is skipped.
            const QList<QPointer<QObject>> pending = std::exchange(gDeleteAfterWaits, {});
            for (const QPointer<QObject> &object : pending) {
                if (object)
                    object->deleteLater();
            }
        }
    }
    WaitScope(const WaitScope &) = delete;
    WaitScope &operator=(const WaitScope &) = delete;
};

} // namespace

void DoEvents() {
    WaitScope scope;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void DoEventsFor(int milliseconds) {
    if (milliseconds <= 0) {
        DoEvents();
        return;
    }
    WaitScope scope;
    QEventLoop loop;
    // The quit ends this loop only. A 500 ms wait nested inside a 100 ms one must return first, so
    // the outer one then lasts over 500 ms.
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::AllEvents);
}

int WaitDepth() {
    return gWaitDepth;
}

void deleteAfterWaits(QObject *object) {
    if (!object)
        return;
    if (gWaitDepth == 0)
        object->deleteLater();
    else if (!gDeleteAfterWaits.contains(object))
        gDeleteAfterWaits.append(object);
}

} // namespace Forms
