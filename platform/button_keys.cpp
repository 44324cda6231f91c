#include "platform/button_keys.h"

#include "platform/application_filter.h"
#include "platform/chosen_controls.h"

#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace Forms {

namespace {

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Space presses any button (Select is Space on keyboards that have it); Return a push button.
bool PressesTheButton(const QAbstractButton *button, int key) {
    return key == Qt::Key_Space || key == Qt::Key_Select ||
           (IsEnter(key) && qobject_cast<const QPushButton *>(button) != nullptr);
}

// The button Return presses in its dialog wherever the keyboard is, drawn as the default.
bool IsTheDialogsDefault(const QAbstractButton *button) {
    const auto *push = qobject_cast<const QPushButton *>(button);
    return push != nullptr && push->isDefault() && qobject_cast<const QDialog *>(push->window()) != nullptr;
}

class ButtonKeys : public QObject {
  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (button == nullptr || !button->hasFocus())
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (!PressesTheButton(button, key))
            return false;
        if (ChosenByTheUser(button)) {
            if (!IsEnter(key))
                return false;
            // Qt presses a push button on Return only as a dialog's default or auto-default one:
            // the one the user chose is pressed wherever it is, as Qt presses an auto-default one.
            button->click();
            return true;
        }
        if (IsEnter(key) && IsTheDialogsDefault(button))
            return false;
        // Left to the button's parents, as Qt hands on a key a widget does not use.
        event->ignore();
        return true;
    }
};

} // namespace

void PassKeysOverUnchosenButtons() {
    WatchWhatTheUserChooses();
    ApplicationFilter<ButtonKeys>();
}

} // namespace Forms
