#include "platform/posted_calls.h"

#include <QCoreApplication>
#include <QEvent>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
extern "C" void __tsan_acquire(void *address);
extern "C" void __tsan_release(void *address);
#define VELTARO_TELL_THREAD_SANITIZER
#endif
#endif

namespace {

const QEvent::Type kCallEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class CallEvent : public QEvent {
  public:
    explicit CallEvent(std::function<void()> call) : QEvent(kCallEvent), call(std::move(call)) {}
    std::function<void()> call;
};

// The hand-over of one call: released by the posting thread once the event holds the call, taken
// by the receiving thread before it reads the call.
void handOver([[maybe_unused]] CallEvent *event) {
#ifdef VELTARO_TELL_THREAD_SANITIZER
    __tsan_release(event);
#endif
}

void takeOver([[maybe_unused]] CallEvent *event) {
#ifdef VELTARO_TELL_THREAD_SANITIZER
    __tsan_acquire(event);
#endif
}

} // namespace

void PostedCalls::post(std::function<void()> call) {
    auto *event = new CallEvent(std::move(call));
    handOver(event);
    QCoreApplication::postEvent(this, event);
}

bool PostedCalls::event(QEvent *event) {
    if (event->type() != kCallEvent)
        return QObject::event(event);
    auto *posted = static_cast<CallEvent *>(event);
    takeOver(posted);
    posted->call();
    return true;
}
