// The wheel over a list, spin box, slider, dial or value scroll bar in a scrolled window: a notch
// over one the user has not chosen scrolls the window and leaves the control as it is, without the
// keyboard; once the user tabbed to it, the notch changes it.  The window's own scroll bars take
// the wheel without the keyboard.  In a dialog, a control with the keyboard the user did not give
// it (the dialog's first focus, the program's, Qt's when the control that had it was hidden) leaves
// the notch too; one the user clicked, tabbed to, reached by its shortcut or typed into takes it.
#include "platform/wheel_guard.h"

#include "platform/tests/focus_way.h"
#include "testkit/user_input.h"

#include <QApplication>
#include <QComboBox>
#include <QDial>
#include <QDialog>
#include <QLabel>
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
#include <tuple>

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

TEST_F(ScrolledForm, TheWindowsScrollBarsTakeTheWheelWithoutTheKeyboard) {
    // Each bar scrolls its own way: a notch over the bar along the bottom scrolls sideways.
    show(kControls[0]);
    area->widget()->resize(2000, 2000);
    ASSERT_TRUE(QTest::qWaitFor([this] { return area->horizontalScrollBar()->isVisible(); }));
    for (QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
        SCOPED_TRACE(bar->orientation() == Qt::Vertical ? "vertical" : "horizontal");
        QScrollBar *other =
            bar == area->verticalScrollBar() ? area->horizontalScrollBar() : area->verticalScrollBar();
        other->setValue(0);
        TurnWheel(bar, bar->rect().center(), 2);
        EXPECT_GT(bar->value(), 0);
        EXPECT_EQ(other->value(), 0);
        EXPECT_EQ(QApplication::focusWidget(), text);
    }
}

class FirstFocus;

/// How the control under test came to have the keyboard, and whether the user chose it so.
using Way = FocusWay<FirstFocus>;

/// A dialog that gives the control under test the keyboard when it opens: the control first in the
/// order of Tab, labelled "&Value" (Alt+V), and a text box after it.
class FirstFocus : public ::testing::TestWithParam<std::tuple<ValueControl, Way>> {
  protected:
    void SetUp() override { Forms::PassWheelOverUnchosenControls(); }

  public:
    void open() {
        dialog = std::make_unique<QDialog>();
        dialog->resize(320, 200);
        control = kind().make(dialog.get());
        control->setGeometry(100, 10, 150, 60);
        auto *label = new QLabel(QStringLiteral("&Value"), dialog.get());
        label->setGeometry(10, 10, 80, 24);
        label->setBuddy(control);
        after = new QLineEdit(dialog.get());
        after->setGeometry(10, 100, 150, 24);
        showDialog();
        ASSERT_EQ(QApplication::focusWidget(), control) << "the dialog's first focus";
    }
    void showDialog() {
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return dialog->isAncestorOf(QApplication::focusWidget()); }));
    }
    void click(QWidget *widget) {
        ClickAt(widget, widget->rect().center());
        if (QApplication::activePopupWidget() != nullptr) { // a list dropped down: closed again
            TypeKey(Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
        }
    }
    static void activate(QWidget &window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    const ValueControl &kind() const { return std::get<0>(GetParam()); }

    std::unique_ptr<QDialog> dialog;
    QWidget *control = nullptr;
    QLineEdit *after = nullptr;
};

const Way kWays[] = {
    {"DialogOpens", false, [](FirstFocus &) {}},
    {"ProgramSetsIt",
     false,
     [](FirstFocus &t) {
         t.click(t.after);
         t.control->setFocus();
     }},
    {"TextBoxWithTheKeyboardHidden", // a panel built again: Qt moves the keyboard on as Tab would
     false,
     [](FirstFocus &t) {
         t.click(t.after);
         t.after->hide();
     }},
    {"TextBoxWithTheKeyboardDisabled",
     false,
     [](FirstFocus &t) {
         t.click(t.after);
         t.after->setEnabled(false);
     }},
    {"Click",
     true,
     [](FirstFocus &t) {
         t.click(t.after);
         t.click(t.control);
     }},
    {"ClickOnTheControlWithTheKeyboard", true, [](FirstFocus &t) { t.click(t.control); }},
    {"Tab",
     true,
     [](FirstFocus &t) {
         t.click(t.after);
         TypeKey(Qt::Key_Tab); // round to the first
     }},
    {"Backtab",
     true,
     [](FirstFocus &t) {
         t.click(t.after);
         TypeKey(Qt::Key_Backtab, Qt::ShiftModifier);
     }},
    {"Shortcut",
     true,
     [](FirstFocus &t) {
         t.click(t.after);
         TypeKey(Qt::Key_V, Qt::AltModifier);
     }},
    {"Typing", true, [](FirstFocus &) { TypeKey(Qt::Key_Up); }},
    {"ControlKeyAlone", false, [](FirstFocus &) { TypeKey(Qt::Key_Control); }},
    {"ClickedThenLeftAndSetAgainByTheProgram",
     false,
     [](FirstFocus &t) {
         t.click(t.control);
         t.click(t.after);
         t.control->setFocus();
     }},
    {"ClickedThenAnotherWindowAndBack",
     true,
     [](FirstFocus &t) {
         t.click(t.control);
         QWidget other;
         t.activate(other);
         t.showDialog();
     }},
    {"ClickedThenTheDialogClosedAndOpenedAgain",
     false,
     [](FirstFocus &t) {
         t.click(t.control);
         t.dialog->hide();
         QWidget beneath; // the window a desktop activates when the dialog closes
         t.activate(beneath);
         t.control->setFocus(); // where the dialog gives the keyboard when it opens
         t.showDialog();
     }},
};

TEST_P(FirstFocus, TheControlTakesTheWheelOnlyOnceTheUserChoseIt) {
    const Way &way = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(way.give(*this));
    ASSERT_TRUE(control->hasFocus());
    const int before = kind().value(control);
    TurnWheel(control, control->rect().center(), 1);
    EXPECT_EQ(kind().value(control) != before, way.chosen);
    EXPECT_TRUE(control->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(KindsAndWays,
                         FirstFocus,
                         ::testing::Combine(::testing::ValuesIn(kControls), ::testing::ValuesIn(kWays)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
