#pragma once
// Handing a control's events of one kind to a function: the events the forms runtime names
// (MouseMove, MouseUp, DblClick ...) that Qt delivers only to the control itself.
//
//     Forms::onEvent(MIC_Tick, [this](QEvent* e) { ...; return false; });
//
// The function returns true to consume the event.  The hook lives as long as the control.
// User-interface thread only.
#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

namespace Forms {

class EventHook : public QObject {
  public:
    EventHook(QObject *target, std::function<bool(QEvent *)> handler)
        : QObject(target), m_handler(std::move(handler)) {
        target->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        Q_UNUSED(watched)
        return m_handler(event);
    }

  private:
    std::function<bool(QEvent *)> m_handler;
};

inline void onEvent(QObject *target, std::function<bool(QEvent *)> handler) {
    new EventHook(target, std::move(handler));
}

} // namespace Forms
