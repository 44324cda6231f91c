#pragma once
// The forms runtime's KeyDown with KeyPreview: a form sees every key pressed in any of its controls
// before the control does, as a virtual key code and a modifier mask, and may consume it.
//
// Virtual key codes name the key's place on the keyboard, not the character the keyboard layout
// gives it: the digit row is 48..57, the letters 65..90 (so the key marked Q and Й gives 81 in both
// Latin and Cyrillic layouts), F1..F12 112..123, Space 32, the keypad digits 96..105 and its
// plus and minus 107 and 109, the main keyboard's =+ and -_ 187 and 189, Shift 16, Ctrl 17, Alt 18.
// Other keys give 0.  Where the platform reports the key's place (its scan code: X11 and Wayland
// keycodes are Linux input codes + 8) that decides; otherwise the key Qt reports does, with the
// Cyrillic letters taken back to their places on the standard Russian layout.
//
// User-interface thread only.
#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QWidget;

namespace Forms {

/// Modifier bits of a KeyDown: Shift 1, Ctrl 2, Alt 4.
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

/// The virtual key code of a pressed key; 0 for a key without one.
int VirtualKeyCode(const QKeyEvent &event);
/// The virtual key code of the key with that Linux input code (KEY_Q is 16 ...); 0 for none.
int VirtualKeyCodeOfInputCode(int inputCode);
/// The Shift argument of a KeyDown: the bits of the modifiers held.
int ShiftState(const QKeyEvent &event);

/// Hands every key pressed in a form (its window or any control in it) to the form's KeyDown
/// first.  The handler may set KeyCode to 0 to consume the key; otherwise the key goes on to the
/// control with the focus.
class KeyPreview : public QObject {
  public:
    using KeyDown = std::function<void(int &KeyCode, int Shift)>;
    KeyPreview(QWidget *form, KeyDown handler);
    ~KeyPreview() override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QPointer<QWidget> m_form;
    KeyDown m_handler;
    // The key last handed over, to know it again while it travels up to the parents.
    const QEvent *m_lastEvent = nullptr;
    quint64 m_lastTimestamp = 0;
    QPointer<QWidget> m_lastReceiver;
};

} // namespace Forms
