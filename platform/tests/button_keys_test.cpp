// Return and Space on a button with the keyboard: they press it once the user chose it (a click,
// Tab, Shift+Tab, its shortcut), never where the window gave it the keyboard as it opened, the
// program gave it, Qt moved the keyboard on to it from a button hidden or disabled (a panel built
// again) or gave it back after a message box.  Alike on a form (whose buttons Qt does not press on
// Return) and on the plain windows the switchers' pages are, of default-style buttons (which Qt
// presses on Return) or plain ones (which it does not).  A dialog's default button takes Return as
// Qt gives it.
#include "platform/button_keys.h"

#include "platform/box_owner.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/tests/focus_way.h"
#include "testkit/user_input.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

namespace {

/// A window with, in the order of Tab, the button under test "Go", a text box and "Hall": the window
/// gives "Go" the keyboard when it opens.  A label "&Go to" reaches "Go" by its shortcut, Alt+G (the
/// button's own shortcut would press it without giving it the keyboard).
struct Panel {
    std::unique_ptr<QWidget> window;
    QPushButton *go = nullptr;
    QLineEdit *text = nullptr;
    QPushButton *hall = nullptr;
    int goes = 0;
};

class frmPANEL : public Forms::Form {
  public:
    explicit frmPANEL(Panel &p) : Form("frmPANEL") {
        setClientSize(4800, 1800);
        p.go = add<QPushButton>("cmdGO", {120, 120, 1200, 400});
        p.text = add<QLineEdit>("txtNAME", {1500, 120, 2000, 315});
        p.hall = add<QPushButton>("cmdHALL", {120, 900, 1200, 400});
    }
};

struct WindowKind {
    const char *name;
    std::function<void(Panel &)> make;
};

void PrintTo(const WindowKind &k, std::ostream *out) {
    *out << k.name;
}

/// A plain window, as the switchers' pages are, of push buttons that are default ones or not.
void MakePlainWindow(Panel &p, bool defaultButtons) {
    p.window = std::make_unique<QWidget>();
    p.window->resize(320, 120);
    p.go = new QPushButton(p.window.get());
    p.go->setGeometry(8, 8, 80, 26);
    p.text = new QLineEdit(p.window.get());
    p.text->setGeometry(100, 8, 130, 24);
    p.hall = new QPushButton(p.window.get());
    p.hall->setGeometry(8, 60, 80, 26);
    for (QPushButton *b : {p.go, p.hall})
        b->setDefault(defaultButtons);
}

const WindowKind kWindows[] = {
    {"Form", [](Panel &p) { p.window = std::make_unique<frmPANEL>(p); }},
    // The style of every push button of some switcher pages, which Qt presses on Return itself.
    {"DefaultButtonsWindow", [](Panel &p) { MakePlainWindow(p, true); }},
    // The buttons of most switcher pages ("EDID", the status button), which Qt leaves Return alone on.
    {"PlainButtonsWindow", [](Panel &p) { MakePlainWindow(p, false); }},
};

class ButtonKeys;

/// How the control under test came to have the keyboard, and whether the user chose it so.
using Way = FocusWay<ButtonKeys>;

class ButtonKeys : public ::testing::TestWithParam<std::tuple<WindowKind, Way, Qt::Key>> {
  protected:
    void SetUp() override { Forms::PassKeysOverUnchosenButtons(); }

  public:
    void open() {
        std::get<0>(GetParam()).make(p);
        p.go->setText(QStringLiteral("Go"));
        p.hall->setText(QStringLiteral("Hall"));
        auto *label = new QLabel(QStringLiteral("&Go to"), p.go->parentWidget());
        label->setGeometry(p.hall->x(), p.hall->y() + p.hall->height() + 4, 60, 20);
        label->setBuddy(p.go);
        QObject::connect(p.go, &QPushButton::clicked, [this] { ++p.goes; });
        showWindow();
        ASSERT_EQ(QApplication::focusWidget(), p.go) << "the window's first focus";
    }
    void showWindow() {
        p.window->show();
        p.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(p.window.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return p.window->isAncestorOf(QApplication::focusWidget()); }));
    }
    static void click(QWidget *widget) { ClickAt(widget, widget->rect().center()); }
    static void activate(QWidget &window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    Panel p;
};

const Way kWays[] = {
    {"WindowOpens", false, [](ButtonKeys &) {}},
    {"ProgramSetsIt",
     false,
     [](ButtonKeys &t) {
         t.click(t.p.text);
         t.p.go->setFocus();
     }},
    {"ButtonWithTheKeyboardHidden", // a panel built again: Qt moves the keyboard on as Tab would
     false,
     [](ButtonKeys &t) {
         t.click(t.p.hall);
         t.p.hall->hide();
     }},
    {"ButtonWithTheKeyboardDisabled",
     false,
     [](ButtonKeys &t) {
         t.click(t.p.hall);
         t.p.hall->setEnabled(false);
     }},
    {"ClickOnTheWindowBesideIt",
     false,
     [](ButtonKeys &t) {
         QWidget *window = t.p.window.get();
         ClickAt(window, QPoint(window->width() - 4, 4));
     }},
    {"Click",
     true,
     [](ButtonKeys &t) {
         t.click(t.p.text);
         t.click(t.p.go);
     }},
    {"ClickOnTheButtonWithTheKeyboard", true, [](ButtonKeys &t) { t.click(t.p.go); }},
    {"Tab",
     true,
     [](ButtonKeys &t) {
         t.click(t.p.hall);
         TypeKey(Qt::Key_Tab); // round to the first
     }},
    {"Backtab",
     true,
     [](ButtonKeys &t) {
         t.click(t.p.text);
         TypeKey(Qt::Key_Backtab, Qt::ShiftModifier);
     }},
    {"Shortcut", // which presses it too
     true,
     [](ButtonKeys &t) {
         t.click(t.p.text);
         TypeKey(Qt::Key_G, Qt::AltModifier);
         ASSERT_TRUE(QTest::qWaitFor([&t] { return !t.p.go->isDown(); }));
     }},
    {"MessageBoxOverIt", // the program tells something while the window's first focus is on it
     false,
     [](ButtonKeys &t) {
         const Forms::ShownDialogs shownForReal;
         QTimer::singleShot(0, [] { ClickBoxOk(QStringLiteral("The link was lost.")); });
         Forms::MsgBox(QStringLiteral("The link was lost."));
         t.showWindow(); // a desktop gives the window the keyboard back
     }},
    {"ClickedThenAnotherWindowAndBack",
     true,
     [](ButtonKeys &t) {
         t.click(t.p.go);
         QWidget other;
         t.activate(other);
         t.showWindow();
     }},
    {"ClickedThenLeftAndSetAgainByTheProgram",
     false,
     [](ButtonKeys &t) {
         t.click(t.p.go);
         t.click(t.p.text);
         t.p.go->setFocus();
     }},
    {"ClickedThenTheWindowClosedAndOpenedAgain",
     false,
     [](ButtonKeys &t) {
         t.click(t.p.go);
         t.p.window->hide();
         QWidget beneath; // the window a desktop activates when the other closes
         t.activate(beneath);
         t.p.go->setFocus(); // where the window gives the keyboard when it opens
         t.showWindow();
     }},
};

TEST_P(ButtonKeys, TheKeyPressesTheButtonOnlyOnceTheUserChoseIt) {
    const Way &way = std::get<1>(GetParam());
    const Qt::Key key = std::get<2>(GetParam());
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(way.give(*this));
    ASSERT_EQ(QApplication::focusWidget(), p.go);
    const int before = p.goes;
    TypeKey(key);
    EXPECT_EQ(p.goes - before, way.chosen ? 1 : 0);
    EXPECT_TRUE(p.go->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(WindowsWaysAndKeys,
                         ButtonKeys,
                         ::testing::Combine(::testing::ValuesIn(kWindows),
                                            ::testing::ValuesIn(kWays),
                                            ::testing::Values(Qt::Key_Return, Qt::Key_Space)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name + "_" +
                                    (std::get<2>(info.param) == Qt::Key_Return ? "Return" : "Space");
                         });

// A form with a default button (OK) and another button (Go), the program's keyboard on Go.
class frmDEFAULT : public Forms::Form {
  public:
    frmDEFAULT() : Form("frmDEFAULT") {
        setClientSize(4800, 1800);
        txtNAME = add<QLineEdit>("txtNAME", {120, 120, 2000, 315});
        cmdGO = add<QPushButton>("cmdGO", {120, 900, 1000, 400});
        cmdOK = add<QPushButton>("cmdOK", {1500, 900, 1000, 400});
        setDefaultButton(cmdOK);
        connect(cmdGO, &QPushButton::clicked, this, [this] { ++goes; });
        connect(cmdOK, &QPushButton::clicked, this, [this] { ++oks; });
    }
    QLineEdit *txtNAME;
    QPushButton *cmdGO;
    QPushButton *cmdOK;
    int goes = 0;
    int oks = 0;
};

TEST(DialogDefaultButton, TakesReturnWhereverTheProgramPutTheKeyboard) {
    Forms::PassKeysOverUnchosenButtons();
    frmDEFAULT form;
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.cmdGO->setFocus();
    TypeKey(Qt::Key_Return);
    EXPECT_EQ(form.oks, 1) << "the dialog's default";
    EXPECT_EQ(form.goes, 0) << "not the button the program gave the keyboard";
    TypeKey(Qt::Key_Space);
    EXPECT_EQ(form.goes + form.oks, 1) << "Space presses no unchosen button";

    form.cmdOK->setFocus();
    TypeKey(Qt::Key_Return);
    EXPECT_EQ(form.oks, 2) << "the default button with the keyboard, whoever gave it";
    TypeKey(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(form.oks, 3) << "with Shift held too, as Qt presses a default button with the keyboard";
    TypeKey(Qt::Key_Space);
    EXPECT_EQ(form.oks, 3) << "Space presses it only once chosen";

    ClickAt(form.txtNAME, form.txtNAME->rect().center());
    TypeKey(Qt::Key_Return);
    EXPECT_EQ(form.oks, 4) << "Return in a text box, as before";
    TypeKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.cmdGO);
    TypeKey(Qt::Key_Return);
    EXPECT_EQ(form.goes, 1) << "the button Tab reached";
    EXPECT_EQ(form.oks, 4);
    form.Unload();

    // A message box opens with the keyboard on its default answer: Return gives that answer.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Box"), QStringLiteral("Go on?"));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    ASSERT_TRUE(QTest::qWaitFor([&box] { return box.isAncestorOf(QApplication::focusWidget()); }));
    TypeKey(Qt::Key_Return);
    EXPECT_EQ(box.clickedButton(), box.button(QMessageBox::No));
    EXPECT_FALSE(box.isVisible());
}

} // namespace
