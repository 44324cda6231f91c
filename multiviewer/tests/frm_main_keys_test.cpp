// The main window's keys (they act on the key's place, whatever the keyboard layout), About, the
// language load and the developer buttons, driven on the simulator.
#include "multiviewer/frm_main.h"

#include "multiviewer/tests/frm_main_test_support.h"

#include "common/bas_dunce2.h"
#include "common/frm_about.h"
#include "common/ini_files_api.h"
#include "testkit/qstring_printer.h"
#include "testkit/screen_child.h"
#include "testkit/user_input.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using MAIN::g;

// The Cyrillic letters on the keys marked Q, W, E, R of a Russian keyboard (Qt reports them by
// their upper-case code points).
constexpr int kKeyShortI = 0x0419;      // Й
constexpr int kKeyTse = 0x0426;         // Ц
constexpr int kKeyU = 0x0423;           // У
constexpr int kKeyKa = 0x041A;          // К
constexpr int kKeyShortISmall = 0x0439; // й

class WindowKeys : public MainTest::MainWindow {
  protected:
    void TearDown() override {
        AboutBox::ResetState();
        MainWindow::TearDown();
    }

    /// VMV-41 (one output, four inputs, freeze, audio, 8 presets) with four windows drawn.
    frmMAIN &startFourWindows(const QStringList &extraSettings = {}, const QStringList &switches = {"/s"}) {
        writeSettings(QStringList{"selectedmodel=VMV-41"} + extraSettings);
        frmMAIN &f = start(switches);
        f.ApplyLayout(layoutIndex("4-1"), 1);
        for (int w = 1; w <= 4; ++w)
            model().Outputs[1].setInput(w, w); // as the device reports them
        sent();
        return f;
    }

    /// The window on the screen with the keyboard, as a user sees it.
    static void activate(frmMAIN &f) {
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }

    /// Presses and releases the key as the keyboard delivers it to the target.
    static void press(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &up);
    }
};

TEST_F(WindowKeys, KeysDoWhatTheirButtonsDo) {
    struct Case {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QStringList expected;
        int window = 3; ///< the window selected afterwards
    };
    const QStringList pip{"SET MULTIVIEW PIP", "SET PIP POS RightBottom", "SET PIP SIZE MIDDLE"};
    const Case cases[] = {
        {"F2 selects window 2 only", Qt::Key_F2, Qt::NoModifier, {}, 2},
        {"digit 4 routes input 4", Qt::Key_4, Qt::NoModifier, {"SET WINDOW3 IN HDMI4"}},
        {"digit 0 swaps with window 1",
         Qt::Key_0,
         Qt::NoModifier,
         {"SET WINDOW3 IN HDMI1", "SET WINDOW1 IN HDMI3"}},
        {"keypad 2 is not the digit 2", Qt::Key_2, Qt::KeypadModifier, {}},
        {"Shift+2 is no key of the window", Qt::Key_2, Qt::ShiftModifier, {}},
        {"F8 recalls preset 4", Qt::Key_F8, Qt::NoModifier, {"SET LOAD SCENE 4"}},
        {"Q is slot 0", Qt::Key_Q, Qt::NoModifier, {"SET MULTIVIEW SINGLE"}, 1},
        {"Й is slot 0 as well", kKeyShortI, Qt::NoModifier, {"SET MULTIVIEW SINGLE"}, 1},
        {"й in lower case too", kKeyShortISmall, Qt::NoModifier, {"SET MULTIVIEW SINGLE"}, 1},
        {"Ц is slot 1", kKeyTse, Qt::NoModifier, pip, 0},
        {"У is slot 2", kKeyU, Qt::NoModifier, {"SET MULTIVIEW 3xWIN"}, 0},
        {"К is slot 3", kKeyKa, Qt::NoModifier, {"SET MULTIVIEW 4xWIN"}, 0},
        {"Space freezes the selected window", Qt::Key_Space, Qt::NoModifier, {"SET FREEZE-WIN3 ON"}},
        {"Alt+3 on one output does nothing", Qt::Key_3, Qt::AltModifier, {}},
        {"Ctrl alone does nothing", Qt::Key_Control, Qt::ControlModifier, {}},
        {"Ctrl+F5 recalls no preset beyond the model's 8", Qt::Key_F5, Qt::ControlModifier, {}},
        {"Ctrl+2 is the sound of input 2", Qt::Key_2, Qt::ControlModifier, {"SET AUDIO SOURCE HDMI2"}},
        {"Ctrl+0 is the sound of window 1", Qt::Key_0, Qt::ControlModifier, {"SET AUDIO SOURCE WIN1"}},
        {"Ctrl+K is the sound of the KVM window",
         Qt::Key_K,
         Qt::ControlModifier,
         {"SET AUDIO SOURCE WIN-KVM"}},
        {"Ctrl+= turns up", Qt::Key_Equal, Qt::ControlModifier, {"SET AUDIO VOL+"}},
        {"Ctrl+keypad plus turns up",
         Qt::Key_Plus,
         Qt::ControlModifier | Qt::KeypadModifier,
         {"SET AUDIO VOL+"}},
        {"Ctrl+- turns down", Qt::Key_Minus, Qt::ControlModifier, {"SET AUDIO VOL-"}},
        {"Ctrl+Space mutes", Qt::Key_Space, Qt::ControlModifier, {"SET AUDIO-MUTE ON"}},
    };
    for (const Case &c : cases) {
        frmMAIN &f = startFourWindows();
        f.boxWIN_Click(2);
        press(&f, c.key, c.modifiers);
        EXPECT_EQ(sent(), c.expected) << c.name;
        EXPECT_EQ(window().gCurWindow, c.window) << c.name;
        form.reset();
    }
}

TEST_F(WindowKeys, SpaceIsTakenFromTheFocusedButtonOnlyWhereTheWindowUsesIt) {
    // With freeze, Space on a button with the keyboard freezes the window, whether or not the user
    // chose the button (here: the program put the keyboard there; then Tab took it there).
    frmMAIN &f = startFourWindows();
    ASSERT_NO_FATAL_FAILURE(activate(f));
    f.boxWIN_Click(2);
    sent();
    f.cmdSRC(1)->setFocus();
    TypeKey(Qt::Key_Space); // the window freezes; the button is not pressed
    EXPECT_EQ(sent(), QStringList{"SET FREEZE-WIN3 ON"});
    TypeKey(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(sent(), QStringList{"SET AUDIO-MUTE ON"});
    TypeKey(Qt::Key_Backtab);
    TypeKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f.cmdSRC(1));
    TypeKey(Qt::Key_Space);
    EXPECT_EQ(sent(), QStringList{"SET FREEZE-WIN3 OFF"});
    form.reset();

    // Without freeze Space presses the button with the keyboard, once the user chose it: not where
    // the program put the keyboard, but after a click on it.
    writeSettings({"selectedmodel=VMV-91K"});
    frmMAIN &k = start();
    k.ApplyLayout(layoutIndex("1-1"), 1);
    ASSERT_NO_FATAL_FAILURE(activate(k));
    sent();
    ASSERT_EQ(window().gCurWindow, 1);
    k.cmdSRC(1)->setFocus();
    TypeKey(Qt::Key_Space);
    EXPECT_EQ(sent().join(u'|'), "");
    ClickAt(k.cmdSRC(1), k.cmdSRC(1)->rect().center());
    ASSERT_EQ(sent(), QStringList{"SET IN SOURCE HDMI2"});
    TypeKey(Qt::Key_Space);
    EXPECT_EQ(sent(), QStringList{"SET IN SOURCE HDMI2"});
}

TEST_F(WindowKeys, ReturnAtStartPressesNoButton) {
    // The window gives the keyboard to a control as it opens and moves it on as it builds its
    // panels: Return then sends nothing, whatever button holds the keyboard.  On a laptop's screen,
    // where the window needs no scrolling and a button takes the keyboard.
    if (!ScreenChild::On(QSize(1366, 768), QStringLiteral("WindowKeys.ReturnAtStartPressesNoButton")))
        return;
    writeSettings({"selectedmodel=VMV-41"});
    frmMAIN &f = start();
    ASSERT_NO_FATAL_FAILURE(activate(f));
    readBack();
    sent();
    ASSERT_NE(qobject_cast<QPushButton *>(QApplication::focusWidget()), nullptr);
    TypeKey(Qt::Key_Return);
    tick(3);
    EXPECT_EQ(sent().join(u'|'), "");
}

TEST_F(WindowKeys, AnEndUserReachesOnlyTheShownSlotsAndAllowedPresets) {
    frmMAIN &f = startFourWindows({"userlayoutvariants=1", "usershowpresets=0"}, {"/s", "/u"});
    press(&f, Qt::Key_R);
    press(&f, kKeyU);
    press(&f, Qt::Key_F8);
    EXPECT_TRUE(sent().isEmpty());
    press(&f, Qt::Key_W);
    EXPECT_EQ(sent(), (QStringList{"SET MULTIVIEW PIP", "SET PIP POS RightBottom", "SET PIP SIZE MIDDLE"}));
}

TEST_F(WindowKeys, AnEndUserSeesTheVariantButtonsOfTheShownSlotsOnlyWhenAllowed) {
    for (const char *allowed : {"0", "1"}) {
        frmMAIN &f = startFourWindows(
            {"userlayoutvariants=2", QStringLiteral("userallowalterlayouts=") + allowed}, {"/s", "/u"});
        const bool shown = QLatin1String(allowed) == QLatin1String("1");
        EXPECT_EQ(f.cmdVARIANT(1)->isVisibleTo(f.FrameLAYOUT), shown) << allowed;
        EXPECT_EQ(f.cmdVARIANT(2)->isVisibleTo(f.FrameLAYOUT), shown) << allowed;
        EXPECT_FALSE(f.cmdVARIANT(3)->isVisibleTo(f.FrameLAYOUT)) << allowed;
        form.reset();
    }
}

TEST_F(WindowKeys, AltDigitsPressTheOutputButtonsOfAModelWithSeveralOutputs) {
    writeSettings({"selectedmodel=VMV-44W"});
    frmMAIN &f = start();
    readBack();
    press(&f, Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(g().gCurOutput, 3);
    press(&f, Qt::Key_F12, Qt::ControlModifier); // preset 16 of 16
    EXPECT_TRUE(sent().contains("SET LOAD SCENE 16"));
}

TEST_F(WindowKeys, AboutHandsTheBoxItsTextsByTheExactLanguageCode) {
    writeSettings({"selectedmodel=VMV-41"});
    frmMAIN &f = start();
    for (const char *tongue : {"EN", "en", "RU"}) {
        g().gTongue = QLatin1String(tongue);
        QTimer::singleShot(0, [] {
            for (Forms::Form *form : Forms::Form::LoadedForms()) {
                if (form->Name() == "frmABOUT")
                    form->Unload();
            }
        });
        f.cmdABOUT->click();
        const bool english = QLatin1String(tongue) == QLatin1String("EN");
        EXPECT_TRUE(AboutBox::state().gEulaPath.endsWith(english ? "/Veltaro Multiviewer_EULA.txt"
                                                                 : "/Veltaro Multiviewer_EULA_RU.txt"))
            << tongue;
        EXPECT_EQ(IniFilesAPI::state().gIniValue, basTONGUE::gMSG(10));
        EXPECT_TRUE(AboutBox::state().gAboutTop.startsWith("Veltaro Multiviewer v"));
        EXPECT_EQ(basDunce2::state().gDecodeKey, "VMV");
        EXPECT_FALSE(AboutBox::state().gAboutMiddle.isEmpty());
        EXPECT_EQ(IniFilesAPI::state().gIniKey.count("\r\n\r\n"), 4) << tongue;
    }
}

TEST_F(WindowKeys, TheCommandLineLanguageWinsAtEveryLoad) {
    writeProgramFile("Veltaro Multiviewer_EN.lng",
                     MainTest::utf8File({"Product=Veltaro Multiviewer", "Language=English"}));
    writeSettings({"selectedmodel=VMV-41", "tongue=RU"});
    frmMAIN &f = start({"/s", "/l:en"});
    EXPECT_EQ(g().gTongue, "EN");
    g().gTongue = QStringLiteral("RU");       // as the settings dialog would choose
    const MainTest::ModalDialogCloser closer; // the settings dialog opens modally
    f.cmdSETTINGS->click();
    EXPECT_EQ(g().gTongue, "EN");
}

TEST_F(WindowKeys, TheDeveloperButtonsAskTheLayoutToggleSetupModeAndUseSlot1) {
    frmMAIN &f = startFourWindows();
    f.Command2->click();
    EXPECT_EQ(sent(), QStringList{"GET MULTIVIEW-SYNC"});
    ASSERT_NE(g().gSetupMode, 0);
    f.Command3->click();
    EXPECT_EQ(g().gSetupMode, 0);
    EXPECT_EQ(window().gCurLayout, 0);
    f.Command3->click();
    EXPECT_EQ(g().gSetupMode, -1);
    sent();
    f.Command4->click();
    EXPECT_EQ(sent(), (QStringList{"SET MULTIVIEW PIP", "SET PIP POS RightBottom", "SET PIP SIZE MIDDLE"}));
}

} // namespace
