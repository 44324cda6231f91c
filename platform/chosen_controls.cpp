#include "platform/chosen_controls.h"

#include "platform/application_filter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace Forms {

namespace {

// The keyboard went somewhere it comes back from: another window (the user switched windows, or a
// message box or dialog opened over this one) or a pop-up (the control's own drop-down list, a
// menu).  The control keeps what it was, chosen or not.
bool LeftForAWhile(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
           reason == Qt::MenuBarFocusReason;
}

bool MovedAsByTab(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
}

// What the user does to give a control the keyboard.  Any other reason is the program's: the focus
// a window gives when it opens, or one the program sets.
bool GivenByTheUser(Qt::FocusReason reason) {
    return reason == Qt::MouseFocusReason || MovedAsByTab(reason) || reason == Qt::ShortcutFocusReason;
}

bool IsModifierAlone(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_AltGr ||
           key == Qt::Key_Meta;
}

// The widget that takes a control's keyboard: the control, or the end of its focus proxies.
const QWidget *KeyboardTaker(const QWidget *control) {
    while (control->focusProxy() != nullptr)
        control = control->focusProxy();
    return control;
}

// The control with the keyboard when a click on this widget is a click on it: the widget itself, or
// the control it is part of in the same window (the text field inside an editable list or a spin
// box).  A click beside the control, on the window or a frame around it, is none.
QWidget *KeyboardHolderClicked(QWidget *clicked) {
    for (QWidget *w = clicked; w != nullptr; w = w->parentWidget()) {
        if (w->hasFocus())
            return QApplication::focusWidget();
        if (w->isWindow())
            break;
    }
    return nullptr;
}

class ChoiceWatch : public QObject {
  public:
    bool chosen(const QWidget *control) const { return m_chosen.contains(KeyboardTaker(control)); }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched->isWidgetType())
            noteWhatTheUserDid(static_cast<QWidget *>(watched), event);
        return false;
    }

  private:
    void noteWhatTheUserDid(QWidget *widget, QEvent *event) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Qt gives a click's control the keyboard before the click; one on the control that had
            // it already chooses it too.
            if (QWidget *holder = KeyboardHolderClicked(widget))
                choose(holder);
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                m_pushedOn = false;
            // Typed into; a modifier alone is the start of a shortcut or of Ctrl with the wheel.
            if (widget == QApplication::focusWidget() && !IsModifierAlone(key) &&
                qobject_cast<QAbstractButton *>(widget) == nullptr)
                choose(widget);
            break;
        }
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // Qt hands the keyboard of a control hidden or disabled (a panel built again) on to the
            // next control as Tab would; the user did not move it.
            m_pushedOn = MovedAsByTab(reason) && (!widget->isVisible() || !widget->isEnabled());
            // A pop-up that opens takes the keyboard for its list or menu in steps of its own.
            if (!LeftForAWhile(reason) && QApplication::activePopupWidget() == nullptr)
                forget(widget);
            break;
        }
        case QEvent::FocusIn: {
            // A dialog shown again sends its remembered control a focus event of its own before the
            // control has the keyboard: only the keyboard's real arrival counts.  Given back by the
            // program (after a message box, say), a chosen control stays so.
            if (!widget->hasFocus())
                break;
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            const bool pushedOn = std::exchange(m_pushedOn, false) && MovedAsByTab(reason);
            if (GivenByTheUser(reason) && !pushedOn)
                choose(QApplication::focusWidget());
            break;
        }
        case QEvent::Hide:
            // Its window closed (or its page was put away): shown again, its keyboard is the
            // window's first focus.  A window minimised (a hide from the window system) keeps it.
            if (!event->spontaneous())
                forget(widget);
            break;
        default:
            break;
        }
    }

    void choose(QWidget *control) {
        if (control == nullptr)
            return;
        m_chosen.removeIf([](const QPointer<QWidget> &c) { return c.isNull(); });
        if (!m_chosen.contains(control))
            m_chosen.append(control);
    }
    void forget(QWidget *control) { m_chosen.removeAll(control); }

    // The controls the user chose that still are: one a window at most, the one that has its
    // keyboard or had it before another window or a pop-up took it.
    QList<QPointer<QWidget>> m_chosen;
    // The control that had the keyboard was hidden or disabled: the next arrival is Qt's.
    bool m_pushedOn = false;
};

} // namespace

void WatchWhatTheUserChooses() {
    ApplicationFilter<ChoiceWatch>();
}

bool ChosenByTheUser(const QWidget *control) {
    const ChoiceWatch *watch = ApplicationFilter<ChoiceWatch>();
    return control != nullptr && watch != nullptr && watch->chosen(control);
}

} // namespace Forms
