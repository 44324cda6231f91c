#include "platform/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QScrollBar>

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

// The value control a click on this widget is a click on: the widget itself or the control it is
// part of in the same window (the text field inside an editable list or a spin box).
QWidget *ValueControlAt(QObject *object) {
    for (auto *w = qobject_cast<QWidget *>(object); w != nullptr; w = w->parentWidget()) {
        if (SetsValueByWheel(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// The keyboard went somewhere it comes back from: another window (the user switched windows, or a
// message box or dialog opened over this one) or a pop-up (the control's own drop-down list, a
// menu).  The control keeps what it was, chosen or not.
bool LeftForAWhile(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
           reason == Qt::MenuBarFocusReason;
}

// What the user does to give the control the keyboard.  Any other reason is the program's: the
// focus a window gives when it opens, or one the program sets.
bool ChosenByTheUser(Qt::FocusReason reason) {
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
           reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

bool IsModifierAlone(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_AltGr ||
           key == Qt::Key_Meta;
}

class WheelGuard : public QObject {
  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::Wheel:
            return passOn(watched, event);
        case QEvent::MouseButtonPress:
            // Qt gives a click's control the keyboard before the click; one on the control that
            // had it already chooses it too.
            if (QWidget *control = ValueControlAt(watched); control != nullptr && control->hasFocus())
                choose(control);
            return false;
        default:
            if (SetsValueByWheel(watched))
                noteWhatTheUserDid(static_cast<QWidget *>(watched), event);
            return false;
        }
    }

  private:
    void noteWhatTheUserDid(QWidget *control, QEvent *event) {
        switch (event->type()) {
        case QEvent::Polish:
            // Qt gives the keyboard to a widget of this policy under a turning wheel before the
            // widget sees the turn; a click or Tab still gives it.
            if (control->focusPolicy() == Qt::WheelFocus)
                control->setFocusPolicy(Qt::StrongFocus);
            break;
        case QEvent::FocusIn:
            // A dialog shown again sends its remembered control a focus event of its own before the
            // control has the keyboard: only the keyboard's real arrival counts.  Given back by the
            // program (after a message box, say), a chosen control stays so.
            if (control->hasFocus() && ChosenByTheUser(static_cast<QFocusEvent *>(event)->reason()))
                choose(control);
            break;
        case QEvent::FocusOut:
            // A pop-up that opens takes the keyboard for its list or menu in steps of its own.
            if (!LeftForAWhile(static_cast<QFocusEvent *>(event)->reason()) &&
                QApplication::activePopupWidget() == nullptr)
                forget(control);
            break;
        case QEvent::KeyPress:
            // Typed into; a modifier alone is the start of a shortcut or of Ctrl with the wheel.
            if (control->hasFocus() && !IsModifierAlone(static_cast<QKeyEvent *>(event)->key()))
                choose(control);
            break;
        case QEvent::Hide:
            // Its window closed (or its page was put away): shown again, its keyboard is the
            // window's first focus.  A window minimised (a hide from the window system) keeps it.
            if (!event->spontaneous())
                forget(control);
            break;
        default:
            break;
        }
    }

    bool passOn(QObject *watched, QEvent *event) {
        if (!SetsValueByWheel(watched))
            return false;
        const auto *control = static_cast<QWidget *>(watched);
        if (control->hasFocus() && m_chosen.contains(control))
            return false;
        // Left to the control's parents, as Qt hands on a wheel turn a widget ignores.
        event->ignore();
        return true;
    }

    void choose(QWidget *control) {
        m_chosen.removeIf([](const QPointer<QWidget> &c) { return c.isNull(); });
        if (!m_chosen.contains(control))
            m_chosen.append(control);
    }
    void forget(QWidget *control) { m_chosen.removeAll(control); }

    // The controls the user chose that still are: one a window at most, the one that has its
    // keyboard or had it before another window or a pop-up took it.
    QList<QPointer<QWidget>> m_chosen;
};

} // namespace

void PassWheelOverUnchosenControls() {
    static QPointer<WheelGuard> guard;
    if (guard || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    guard = new WheelGuard;
    guard->setParent(qApp);
    qApp->installEventFilter(guard);
}

} // namespace Forms
