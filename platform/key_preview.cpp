/*
 * Translates Qt key presses into virtual key codes and lets a form's handler see them before the
 * focused control does. An application-wide event filter picks out presses bound for widgets of
 * its form, computes code and modifier mask, and calls the handler, which can zero the code to
 * swallow the key. The code comes from the scan code where that identifies a physical place,
 * otherwise from Qt's key value. The filter remembers the last event so that one press reaches the
 * handler once, however many parents it climbs through.
 */
#include "platform/key_preview.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QWidget>

namespace Forms {

namespace {

constexpr int kVkShift = 16;
constexpr int kVkControl = 17;
constexpr int kVkMenu = 18;
constexpr int kVkSpace = 32;
constexpr int kVkNumpad0 = 96;
constexpr int kVkAdd = 107;
constexpr int kVkSubtract = 109;
constexpr int kVkF1 = 112;
constexpr int kVkOemPlus = 187;
constexpr int kVkOemMinus = 189;

/// Linux input key codes (X11 and Wayland keycodes less 8) of the keys that have a virtual key.
const QHash<int, int> &inputCodeTable() {
    // Built on first use and only read afterwards; a code missing from it yields 0 through
    // value().
    static const QHash<int, int> table = [] {
        QHash<int, int> t;
        // Works because the keys of a row have consecutive input codes: row(16, ...) puts Q at 16,
        // W at 17 and so on up to P at 25.
        const auto row = [&t](int firstCode, const char *letters) {
            for (int i = 0; letters[i] != '\0'; ++i)
                t.insert(firstCode + i, letters[i]);
        };
        row(2, "123456789");
        t.insert(11, '0');
        row(16, "QWERTYUIOP");
        row(30, "ASDFGHJKL");
        row(44, "ZXCVBNM");
        t.insert(12, kVkOemMinus);
        t.insert(13, kVkOemPlus);
        t.insert(57, kVkSpace);
        for (int i = 0; i < 10; ++i)
            t.insert(59 + i, kVkF1 + i); // F1..F10
        // F11 and F12 do not continue the run of F1..F10, which ends at 68, so they are entered
        // singly.
        t.insert(87, kVkF1 + 10);
        t.insert(88, kVkF1 + 11);
        for (int code : {29, 97})
            t.insert(code, kVkControl);
        for (int code : {42, 54})
            t.insert(code, kVkShift);
        for (int code : {56, 100})
            t.insert(code, kVkMenu);
        t.insert(74, kVkSubtract);
        t.insert(78, kVkAdd);
        // Indexed by digit, since the codes follow the keypad's rows from 7-8-9 downwards: digit 5
        // is code 76 and becomes 96 + 5 = 101.
        const int keypadDigits[] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73}; // keypad 0..9
        for (int d = 0; d <= 9; ++d)
            t.insert(keypadDigits[d], kVkNumpad0 + d);
        return t;
    }();
    return table;
}

/// The keys of the standard Russian layout, by their places on the Latin one.
int cyrillicLetterPlace(char16_t upper) {
    static const QHash<char16_t, int> places = [] {
        QHash<char16_t, int> p;
        const auto row = [&p](const char16_t *cyrillic, const char *latin) {
            for (int i = 0; cyrillic[i] != 0; ++i)
                p.insert(cyrillic[i], latin[i]);
        };
        row(u"ЙЦУКЕНГШЩЗ", "QWERTYUIOP");
        row(u"ФЫВАПРОЛД", "ASDFGHJKL");
        row(u"ЯЧСМИТЬ", "ZXCVBNM");
        return p;
    }();
    return places.value(upper, 0);
}

int codeOfQtKey(int key, bool keypad) {
    // Qt's values for digits and Latin letters equal the virtual key codes, so they pass through
    // unchanged; only keypad digits need moving.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? kVkNumpad0 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return kVkF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Space:
        return kVkSpace;
    // Shift turns the =+ key from Key_Equal into Key_Plus, so both give 187; only the keypad flag
    // tells the keypad's plus apart.
    case Qt::Key_Plus:
        return keypad ? kVkAdd : kVkOemPlus;
    case Qt::Key_Equal:
        return kVkOemPlus;
    case Qt::Key_Minus:
        return keypad ? kVkSubtract : kVkOemMinus;
    case Qt::Key_Underscore:
        return kVkOemMinus;
    case Qt::Key_Shift:
        return kVkShift;
    case Qt::Key_Control:
        return kVkControl;
    case Qt::Key_Alt:
        return kVkMenu;
    default:
        break;
    }
    // Qt's non-character keys lie above 0xFFFF and must not be cut down to a char16_t. Й, in
    // either case, gives Q, 81.
    if (key > 0 && key <= 0xFFFF)
        return cyrillicLetterPlace(char16_t(QChar::toUpper(char32_t(key))));
    return 0;
}

bool scanCodesArePlaces() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("wayland");
}

} // namespace

int VirtualKeyCodeOfInputCode(int inputCode) {
    return inputCodeTable().value(inputCode, 0);
}

int VirtualKeyCode(const QKeyEvent &event) {
    constexpr quint32 kKeycodeOffset = 8; // X11 and Wayland keycodes are Linux input codes + 8
    // The comparison keeps the unsigned subtraction from wrapping for events without a scan code.
    // Keycode 24 becomes input code 16, hence 81 for Q.
    if (event.nativeScanCode() > kKeycodeOffset && scanCodesArePlaces()) {
        const int code = VirtualKeyCodeOfInputCode(int(event.nativeScanCode() - kKeycodeOffset));
        // A place without an entry in the table still gets a chance through Qt's key value below.
        if (code != 0)
            return code;
    }
    return codeOfQtKey(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));
}

int ShiftState(const QKeyEvent &event) {
    // The masks are separate bits, so Ctrl and Shift together give 3.
    const Qt::KeyboardModifiers held = event.modifiers();
    return (held.testFlag(Qt::ShiftModifier) ? kShiftMask : 0) |
           (held.testFlag(Qt::ControlModifier) ? kCtrlMask : 0) |
           (held.testFlag(Qt::AltModifier) ? kAltMask : 0);
}

KeyPreview::KeyPreview(QWidget *form, KeyDown handler)
    : QObject(form), m_form(form), m_handler(std::move(handler)) {
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
    qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event) {
    // The application filter also sees events for objects that are not widgets, such as the native
    // window that receives the key first; the type check makes the cast below valid.
    if (event->type() != QEvent::KeyPress || !m_form || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != m_form)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // A key that its control leaves alone travels up to the control's parents: the form has
    // seen it already at its first receiver.
    const bool travelling = key == m_lastEvent && key->timestamp() == m_lastTimestamp && m_lastReceiver &&
                            m_lastReceiver != widget && widget->isAncestorOf(m_lastReceiver);
    if (travelling)
        return false;
    // A travelling key returned above, so m_lastReceiver stays the first receiver during the
    // climb. The timestamp is kept because a later event can occupy the same address.
    m_lastEvent = key;
    m_lastTimestamp = key->timestamp();
    m_lastReceiver = widget;
    int code = VirtualKeyCode(*key);
    if (code == 0)
        return false;
    // The handler takes code by reference, and what it leaves there decides whether the key goes
    // on.
    m_handler(code, ShiftState(*key));
    if (code != 0)
        return false;
    // Returning true alone keeps the key from this widget; Qt would still offer an unaccepted key
    // to the parents.
    key->accept();
    return true;
}

} // namespace Forms
