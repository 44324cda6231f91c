// Virtual key codes: the key's place decides, whatever the keyboard layout.
#include "platform/key_preview.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// The events carry only a Qt key and modifiers, with no native scan code, so the place has to be
// worked out from the letter itself. Cyrillic Й sits where Q does, and both give 81.
TEST(VirtualKeyCode, QtKeysGiveThePlacesCodes) {
    struct Case {
        const char *name;
        // An int rather than Qt::Key, since a Cyrillic letter arrives as its Unicode code point,
        // such as 0x0419, for which Qt has no named key.
        int key;
        Qt::KeyboardModifiers modifiers;
        // 0 means that the key has no code.
        int code;
    };
    // The modifiers choose between places that share a Qt key: Key_1 is 49 on the digit row but 97
    // with KeypadModifier. Key_Plus is 107 on the keypad, and with Shift it is 187, the same as
    // Key_Equal, because both are typed on one key.
    const Case cases[] = {
        {"digit 1", Qt::Key_1, Qt::NoModifier, 49},
        {"digit 0", Qt::Key_0, Qt::NoModifier, 48},
        {"keypad 1", Qt::Key_1, Qt::KeypadModifier, 97},
        {"letter Q", Qt::Key_Q, Qt::NoModifier, 81},
        {"letter L with Ctrl", Qt::Key_L, Qt::ControlModifier, 76},
        {"Cyrillic Й on the Q key", 0x0419, Qt::NoModifier, 81},
        {"Cyrillic й in lower case", 0x0439, Qt::NoModifier, 81},
        {"Cyrillic К on the R key", 0x041A, Qt::NoModifier, 82},
        {"Cyrillic Д on the L key", 0x0414, Qt::ControlModifier, 76},
        {"Cyrillic Л on the K key", 0x041B, Qt::ControlModifier, 75},
        {"F1", Qt::Key_F1, Qt::NoModifier, 112},
        {"F12", Qt::Key_F12, Qt::NoModifier, 123},
        {"Space", Qt::Key_Space, Qt::NoModifier, 32},
        {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, 107},
        {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, 109},
        {"=+ key", Qt::Key_Equal, Qt::NoModifier, 187},
        {"=+ key with Shift", Qt::Key_Plus, Qt::ShiftModifier, 187},
        {"-_ key", Qt::Key_Minus, Qt::NoModifier, 189},
        {"Ctrl", Qt::Key_Control, Qt::ControlModifier, 17},
        {"a key without a code", Qt::Key_Home, Qt::NoModifier, 0},
        {"a letter outside both layouts", 0x00E9, Qt::NoModifier, 0},
    };
    for (const Case &c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(Forms::VirtualKeyCode(event), c.code) << c.name;
    }
}

// Input codes do not run in step with virtual key codes, so a single offset per group will not do.
// F1 is 59 and gives 112, but F11 is 87: counting on from F1 would make it 140 instead of 122.
// Likewise 0 follows 9 in the input codes (11), while its virtual code 48 comes before that of 1.
TEST(VirtualKeyCode, InputCodesGiveThePlacesCodes) {
    // Linux input codes: KEY_1 2, KEY_0 11, KEY_Q 16, KEY_R 19, KEY_L 38, KEY_SPACE 57, KEY_F1 59,
    // KEY_F11 87, KEY_KP1 79, KEY_KPPLUS 78, KEY_EQUAL 13, KEY_LEFTCTRL 29, KEY_HOME 102.
    const std::pair<int, int> cases[] = {{2, 49},
                                         {11, 48},
                                         {16, 81},
                                         {19, 82},
                                         {38, 76},
                                         {57, 32},
                                         {59, 112},
                                         {87, 122},
                                         {79, 97},
                                         {78, 107},
                                         {13, 187},
                                         {29, 17},
                                         {102, 0}};
    for (const auto &[input, code] : cases)
        EXPECT_EQ(Forms::VirtualKeyCodeOfInputCode(input), code) << input;
}

// The bits add up: Ctrl alone is 2, and Alt with Shift is 4 + 1 = 5. KeypadModifier adds no bit,
// so a keypad key counts as pressed without modifiers.
TEST(VirtualKeyCode, TheShiftArgumentHoldsShiftCtrlAndAltBits) {
    EXPECT_EQ(Forms::ShiftState(QKeyEvent(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier)), 0);
    EXPECT_EQ(Forms::ShiftState(QKeyEvent(QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier)), 0);
    EXPECT_EQ(Forms::ShiftState(QKeyEvent(QEvent::KeyPress, Qt::Key_1, Qt::ControlModifier)), 2);
    EXPECT_EQ(Forms::ShiftState(QKeyEvent(QEvent::KeyPress, Qt::Key_1, Qt::AltModifier | Qt::ShiftModifier)),
              5);
}

} // namespace
