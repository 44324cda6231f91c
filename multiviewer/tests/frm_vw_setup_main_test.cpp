// The video-wall editor opened over the main window: the main window's poll, which reads the same
// reply slots, stands still while the editor is open and runs again afterwards; and the editor
// reached as a user reaches it, from the main window through the settings, against the fake
// multiviewer.
#include "multiviewer/frm_settings.h"
#include "multiviewer/frm_vw_setup.h"

#include "multiviewer/tests/frm_main_test_support.h"
#include "multiviewer/tests/main_window_over_serial.h"

#include "testkit/qstring_printer.h"
#include "testkit/screen_child.h"
#include "testkit/user_input.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using EditorOverMainWindow = MainTest::MainWindow;
using MainTest::OnModal;

constexpr int kReadMs = 20000;

TEST_F(EditorOverMainWindow, TheMainWindowsPollStandsStillWhileTheEditorIsOpen) {
    writeSettings({"selectedmodel=VMV-44W"});
    frmMAIN &f = start();
    f.Timer_POLL->start();
    bool editorShown = false;
    bool pollRunning = true;
    QTimer::singleShot(0, &f, [&] {
        for (Forms::Form *form : Forms::Form::LoadedForms()) {
            if (form->Name() != QLatin1String("frmVWSETUP"))
                continue;
            editorShown = form->isVisible();
            pollRunning = f.Timer_POLL->isActive();
            form->Unload();
        }
    });
    frmVWSETUP::ShowDialog(&f);
    EXPECT_TRUE(editorShown);
    EXPECT_FALSE(pollRunning);
    EXPECT_TRUE(f.Timer_POLL->isActive());

    // A poll that was stopped already stays stopped.
    f.Timer_POLL->stop();
    QTimer::singleShot(0, &f, [&] {
        for (Forms::Form *form : Forms::Form::LoadedForms()) {
            if (form->Name() == QLatin1String("frmVWSETUP"))
                form->Unload();
        }
    });
    frmVWSETUP::ShowDialog(&f);
    EXPECT_FALSE(f.Timer_POLL->isActive());
}

using EditorFromTheSettings = MainTest::MainWindowOverSerial;

/// Opens the settings with their button, waits for their read-back, opens the video-wall editor
/// with its button and hands it to `use` once its own read-back has drawn the field.
void UseEditor(frmMAIN &f, const std::function<void(frmVWSETUP &)> &use) {
    const auto click = [](QWidget *control) { ClickAt(control, control->rect().center()); };
    OnModal<frmVWSETUP> editor([&](frmVWSETUP &d) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return d.FrameALL->isVisible() && d.imgCELL.exists(4) && d.imgCELL(4)->isVisible(); },
            kReadMs));
        use(d);
    });
    OnModal<frmSETTINGS> settings([&](frmSETTINGS &d) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.cmdVW->isVisible() && d.cmdVW->isEnabled(); }, kReadMs));
        click(d.cmdVW);
    });
    click(f.cmdSETTINGS);
    ASSERT_EQ(settings.handled, 1);
    ASSERT_EQ(editor.handled, 1);
}

TEST_F(EditorFromTheSettings, AClickOnAnotherOutputBeforeTheRedrawIsKeptAndTheLoadSendsWhatTheUserChose) {
    // Output 2 into wall 1, output 3 clicked before the editor's redraw of that change, then into
    // wall 2.  The redraw keeps output 3 selected, and the load sends both walls.  On a laptop's
    // screen, where the settings and the editor show whole.
    if (!ScreenChild::On(
            QSize(1366, 768),
            QStringLiteral("EditorFromTheSettings."
                           "AClickOnAnotherOutputBeforeTheRedrawIsKeptAndTheLoadSendsWhatTheUserChose")))
        return;
    frmMAIN &f = startRunning();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().gCurLayout == layoutIndex("2-1"); }, kReadMs));
    const auto click = [](QWidget *control) { ClickAt(control, control->rect().center()); };
    // An option button takes a click on its circle or its text.
    const auto choose = [](QRadioButton *option) { ClickAt(option, QPoint(6, option->height() / 2)); };
    QStringList load;
    UseEditor(f, [&](frmVWSETUP &d) {
        ClickAt(d.labCELL(2), QPoint(5, 5));
        choose(d.selVW(1));
        ClickAt(d.labCELL(3), QPoint(5, 5));
        ASSERT_TRUE(d.TimerREDRAW->isActive()) << "the second click came before the redraw";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d.TimerREDRAW->isActive(); }, kReadMs));

        EXPECT_EQ(d.Selection(), QList<int>{3});
        EXPECT_EQ(d.txtSEL->text(), "Вых. 3");
        EXPECT_TRUE(d.selVW(0)->isChecked()) << "output 3 is free";
        choose(d.selVW(2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d.TimerREDRAW->isActive(); }, kReadMs));
        EXPECT_EQ(d.labCELL(2)->text(), "Вых. 2\nВ видеостене 1");
        EXPECT_EQ(d.labCELL(3)->text(), "Вых. 3\nВ видеостене 2");
        EXPECT_EQ(d.Selection(), QList<int>{3});

        device.clearReceived();
        click(d.cmdLOAD);
        const auto sent = [&] {
            load = device.received().filter(QRegularExpression(QStringLiteral("^SET ")));
            return !load.isEmpty() && load.last().startsWith(QStringLiteral("SET TVWALL-INFO"));
        };
        EXPECT_TRUE(QTest::qWaitFor(sent, kReadMs));
    });
    // Outputs 2 and 3 each a wall of one display at its own anchor, outputs 1 and 4 free; each
    // output keeps the input it showed.
    EXPECT_EQ(
        load.join(u'\n'),
        QStringList({"SET IN2 VIDEO OUT1,2",
                     "SET IN3 VIDEO OUT3",
                     "SET IN4 VIDEO OUT4",
                     "SET OUT1 WALLPORT 0 0 0 0 0 0 0 0 ",
                     "SET OUT2 WALLPORT 1 1 1 1 0 0 0 0 ",
                     "SET OUT3 WALLPORT 1 1 1 1 0 0 0 0 ",
                     "SET OUT4 WALLPORT 0 0 0 0 0 0 0 0 ",
                     "SET TVWALL-INFO 4 2 2 0 0 0 0 0 0 0 1 1 1 1 0 0 0 0 1 1 2 2 0 0 0 0 2 0 0 3 0 0 0 0 3"})
            .join(u'\n'));
}

} // namespace
