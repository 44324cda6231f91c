#include "platform/wheel_guard.h"

#include "platform/application_filter.h"
#include "platform/chosen_controls.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QScrollBar>
#include <QWidget>

namespace Forms {

namespace {

// A scroll bar of a scrolled area (a page, a list, a text box) rather than one standing alone on a
// form to set a value, as a time-out or a temperature is set.
bool ScrollsAnArea(const QScrollBar *bar) {
    for (const QObject *p = bar->parent(); p != nullptr; p = p->parent())
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(p))
            return area->horizontalScrollBar() == bar || area->verticalScrollBar() == bar;
    return false;
}

// A control whose value a wheel turn changes.  An area's scroll bar only moves what it scrolls.
bool SetsValueByWheel(const QObject *object) {
    if (const auto *bar = qobject_cast<const QScrollBar *>(object))
        return !ScrollsAnArea(bar);
    return qobject_cast<const QComboBox *>(object) || qobject_cast<const QAbstractSpinBox *>(object) ||
           qobject_cast<const QAbstractSlider *>(object);
}

class WheelGuard : public QObject {
  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Polish && type != QEvent::Wheel) || !SetsValueByWheel(watched))
            return false;
        auto *control = static_cast<QWidget *>(watched);
        if (type == QEvent::Polish) {
            // Qt gives the keyboard to a widget of this policy under a turning wheel before the
            // widget sees the turn; a click or Tab still gives it.
            if (control->focusPolicy() == Qt::WheelFocus)
                control->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (control->hasFocus() && ChosenByTheUser(control))
            return false;
        // Left to the control's parents, as Qt hands on a wheel turn a widget ignores.
        event->ignore();
        return true;
    }
};

} // namespace

void PassWheelOverUnchosenControls() {
    WatchWhatTheUserChooses();
    ApplicationFilter<WheelGuard>();
}

} // namespace Forms
