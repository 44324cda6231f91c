// The wheel over a list, spin box, slider, dial or value scroll bar in a scrolled window: a notch
// over one the user has not chosen scrolls the window and leaves the control as it is, without the
// keyboard; once the user tabbed to it, the notch changes it.  The window's own scroll bar takes
// the wheel without the keyboard.
#include "platform/wheel_guard.h"

#include "testkit/user_input.h"

#include <QApplication>
#include <QComboBox>
#include <QDial>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

struct ValueControl {
    const char *name;
    std::function<QWidget *(QWidget *parent)> make; // at its middle value
    std::function<int(const QWidget *)> value;
};

void PrintTo(const ValueControl &c, std::ostream *out) {
    *out << c.name;
}

const ValueControl kControls[] = {
    {"DropDownList",
     [](QWidget *parent) {
         auto *list = new QComboBox(parent);
         list->addItems({"Black screen", "Signal off", "Blue screen"});
         list->setCurrentIndex(1);
         return list;
     },
     [](const QWidget *w) { return static_cast<const QComboBox *>(w)->currentIndex(); }},
    {"EditableList",
     [](QWidget *parent) {
         auto *list = new QComboBox(parent);
         list->setEditable(true);
         list->addItems({"COM1", "COM2", "COM3"});
         list->setCurrentIndex(1);
         return list;
     },
     [](const QWidget *w) { return static_cast<const QComboBox *>(w)->currentIndex(); }},
    {"SpinBox",
     [](QWidget *parent) {
         auto *spin = new QSpinBox(parent);
         spin->setRange(0, 10);
         spin->setValue(5);
         return spin;
     },
     [](const QWidget *w) { return static_cast<const QSpinBox *>(w)->value(); }},
    {"Slider",
     [](QWidget *parent) {
         auto *slider = new QSlider(Qt::Horizontal, parent);
         slider->setRange(0, 10);
         slider->setValue(5);
         return slider;
     },
     [](const QWidget *w) { return static_cast<const QSlider *>(w)->value(); }},
    {"Dial",
     [](QWidget *parent) {
         auto *dial = new QDial(parent);
         dial->setRange(0, 10);
         dial->setValue(5);
         return dial;
     },
     [](const QWidget *w) { return static_cast<const QDial *>(w)->value(); }},
    {"ValueScrollBar", // one standing alone on a form to set a value, as the extender's time-outs
     [](QWidget *parent) {
         auto *bar = new QScrollBar(Qt::Horizontal, parent);
         bar->setRange(0, 10);
         bar->setValue(5);
         bar->setFocusPolicy(Qt::StrongFocus);
         return bar;
     },
     [](const QWidget *w) { return static_cast<const QScrollBar *>(w)->value(); }},
};

/// A window taller than it shows, scrolled: a text box with the keyboard at its top and, below it,
/// the control under test.
class ScrolledForm : public ::testing::Test {
  protected:
    void SetUp() override { Forms::PassWheelOverUnchosenControls(); }

    QWidget *show(const ValueControl &c) {
        area = std::make_unique<QScrollArea>();
        auto *content = new QWidget;
        content->resize(300, 2000);
        text = new QLineEdit(content);
        text->setGeometry(10, 10, 150, 24);
        QWidget *control = c.make(content);
        control->setGeometry(10, 50, 150, 60);
        area->setWidget(content);
        area->resize(320, 300);
        area->show();
        area->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(area.get()));
        ClickAt(text, text->rect().center());
        EXPECT_EQ(QApplication::focusWidget(), text);
        return control;
    }
    int scrolled() const { return area->verticalScrollBar()->value(); }

    std::unique_ptr<QScrollArea> area;
    QLineEdit *text = nullptr;
};

class WheelOverAValueControl : public ScrolledForm, public ::testing::WithParamInterface<ValueControl> {};

TEST_P(WheelOverAValueControl, ScrollsTheWindowUntilTheUserTabsToTheControl) {
    const ValueControl &c = GetParam();
    QWidget *control = show(c);
    const int first = c.value(control);
    TurnWheel(control, control->rect().center(), 1);
    EXPECT_EQ(c.value(control), first);
    EXPECT_EQ(QApplication::focusWidget(), text) << "the keyboard stays where it was";
    EXPECT_GT(scrolled(), 0) << "the window scrolled";

    TypeKey(Qt::Key_Tab);
    ASSERT_TRUE(control->hasFocus()) << "tabbed to";
    const int shown = scrolled();
    TurnWheel(control, control->rect().center(), 1);
    EXPECT_NE(c.value(control), first) << "the chosen control takes the notch";
    EXPECT_EQ(scrolled(), shown) << "and the window stays";
}

INSTANTIATE_TEST_SUITE_P(Kinds, WheelOverAValueControl, ::testing::ValuesIn(kControls), [](const auto &info) {
    return std::string(info.param.name);
});

TEST_F(ScrolledForm, AScrollBarTakesTheWheelWithoutTheKeyboard) {
    show(kControls[0]);
    QScrollBar *bar = area->verticalScrollBar();
    TurnWheel(bar, bar->rect().center(), 2);
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(QApplication::focusWidget(), text);
}

} // namespace
