/*
 * Drives the about box through its texts, its countdown and the ways to close it. The box takes
 * its title and body from the ini state and its headings and licence path from its own state, so
 * these must be filled before it is shown. Timer1 lowers OkCountdown; most tests stop the timer
 * and call the tick method themselves, which makes the count exact. Clicks and activation set the
 * count back to 30, and the tick that follows 0 unloads the form.
 */
#include "common/frm_about.h"

#include "common/ini_files_api.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Fills the shared texts before a test and clears them afterwards, so that a box does not pick up
// what another test left.
class AboutBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        IniFilesAPI::ResetState();
        AboutBox::ResetState();
        // gIniValue becomes the window title and gIniKey the body text. The last two braces leave
        // the licence path empty, which keeps the licence button hidden.
        IniFilesAPI::state().gIniValue = "About the program";
        IniFilesAPI::state().gIniKey = "First paragraph\r\n\r\nSecond paragraph";
        AboutBox::state() = {"Veltaro Multiviewer v1.0\r\n(c) Veltaro", "Middle heading", {}, {}};
    }
    void TearDown() override {
        IniFilesAPI::ResetState();
        AboutBox::ResetState();
    }

    // Waiting for activation matters because activation resets the count. The timer is stopped
    // again afterwards, in case showing the form has started it. Late real ticks would spoil the
    // numbers the tests expect.
    void open(frmABOUT &box) {
        box.Timer1->stop(); // the ticks are driven by the test
        box.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        box.Timer1->stop();
    }
};

TEST_F(AboutBoxTest, ShowsTheHandedOverTextsAndHidesTheLicenceButtonWithoutAPath) {
    frmABOUT box;
    open(box);
    EXPECT_EQ(box.windowTitle(), "About the program");
    // The CR LF pairs of the source text arrive in the widgets as single LFs.
    EXPECT_EQ(box.labTOP->text(), "Veltaro Multiviewer v1.0\n(c) Veltaro");
    EXPECT_EQ(box.labMID->text(), "Middle heading");
    EXPECT_EQ(box.txtOTHER->toPlainText(), "First paragraph\n\nSecond paragraph");
    EXPECT_TRUE(box.txtOTHER->isReadOnly());
    EXPECT_FALSE(box.cmdEULA->isVisible());
    EXPECT_EQ(box.cmdOK->text(), "&1. OK (0)"); // the count as it stood: 0 the first time
    EXPECT_EQ(box.OkCountdown, 30);
    box.Unload();
}

TEST_F(AboutBoxTest, ClosesAtTheThirtyFirstTickAndAClickRestartsTheCount) {
    frmABOUT box;
    open(box);
    // Ten ticks take the count from 30 to 20.
    for (int tick = 1; tick <= 10; ++tick)
        box.Timer1_Timer();
    EXPECT_EQ(box.cmdOK->text(), "&1. OK (20)");
    // The viewport is the target because a text edit receives its mouse events there.
    QTest::mouseClick(box.txtOTHER->viewport(), Qt::LeftButton);
    EXPECT_EQ(box.OkCountdown, 30);
    EXPECT_EQ(box.cmdOK->text(), "&1. OK (20)"); // the caption follows at the next tick
    // After the click 30 ticks bring the count to 0 with the box still open; it takes one more to
    // close it.
    for (int tick = 1; tick <= 30; ++tick)
        box.Timer1_Timer();
    EXPECT_EQ(box.cmdOK->text(), "&1. OK (0)");
    EXPECT_TRUE(box.isVisible());
    box.Timer1_Timer(); // the 31st tick since the click
    EXPECT_FALSE(box.isVisible());
    EXPECT_FALSE(box.isLoaded());
}

TEST_F(AboutBoxTest, ClicksOnHeadingsAndFormRestartTheCount) {
    frmABOUT box;
    open(box);
    for (QWidget *target : {static_cast<QWidget *>(box.labTOP),
                            static_cast<QWidget *>(box.labMID),
                            static_cast<QWidget *>(&box)}) {
        // A low count makes the jump to 30 visible for this target, whatever the previous one did.
        box.OkCountdown = 3;
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(box.OkCountdown, 30);
    }
    box.Unload();
}

TEST_F(AboutBoxTest, ReactivationRestartsTheCountAndShowsTheOldCountUntilTheNextTick) {
    frmABOUT box;
    open(box);
    // Five ticks leave the caption at 25. Losing and regaining activation sets the count to 30 but
    // not the caption, and the next tick then shows 29.
    for (int tick = 1; tick <= 5; ++tick)
        box.Timer1_Timer();
    // A second window has to take the activation first, or activating the box again would change
    // nothing.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    EXPECT_EQ(box.OkCountdown, 30);
    EXPECT_EQ(box.cmdOK->text(), "&1. OK (25)");
    box.Timer1_Timer();
    EXPECT_EQ(box.cmdOK->text(), "&1. OK (29)");
    box.Unload();
}

TEST_F(AboutBoxTest, EnterEscapeAndAltOneCloseTheBox) {
    for (const auto &keys : {QKeyCombination(Qt::Key_Return),
                             QKeyCombination(Qt::Key_Escape),
                             QKeyCombination(Qt::AltModifier, Qt::Key_1)}) {
        // Closing ends a box, so each key gets a new one. Alt+1 works through the "&1" in the OK
        // caption.
        frmABOUT box;
        open(box);
        QTest::keyClick(&box, keys.key(), keys.keyboardModifiers());
        // a mnemonic presses its button with a short animation
        EXPECT_TRUE(QTest::qWaitFor([&] { return !box.isLoaded(); }, 2000)) << keys.toCombined();
    }
}

TEST_F(AboutBoxTest, LicenceButtonOpensAnExistingFileAndNamesAMissingOne) {
    QTemporaryDir dir;
    const QString eula = dir.filePath("EULA.txt");
    AboutBox::state().gEulaPath = eula;
    // Collects the requests for message boxes and documents, so the test can read what the user
    // would have been shown.
    Forms::ScriptedDialogs script;
    frmABOUT box;
    open(box);
    EXPECT_TRUE(box.cmdEULA->isVisible()); // shown for any non-empty path
    // Counts the clicks, since the shortcut presses the button with a delay and the request must
    // not be looked for earlier.
    QSignalSpy pressed(box.cmdEULA, &QPushButton::clicked);
    QTest::keyClick(&box, Qt::Key_2, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed.count() == 1; }, 2000));
    // No file there: the user is told which file could not be opened.
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].kind, Forms::DialogRequest::Kind::MessageBox);
    EXPECT_TRUE(script.requests()[0].prompt.contains(QDir::toNativeSeparators(eula)))
        << script.requests()[0].prompt.toStdString();

    // An empty file is enough, as the choice between message and opening depends on whether the
    // file is there.
    QFile file(eula);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    box.cmdEULA->click();
    ASSERT_EQ(script.requests().size(), 2);
    EXPECT_EQ(script.requests()[1].kind, Forms::DialogRequest::Kind::OpenDocument);
    EXPECT_EQ(script.requests()[1].prompt, eula);
    // Opening the licence leaves the box loaded; only its own closing rules end it.
    EXPECT_TRUE(box.isLoaded());
    box.Unload();
}

TEST_F(AboutBoxTest, LeftAloneTheModalBoxClosesByItself) {
    frmABOUT box;
    box.Timer1->setInterval(5); // a second per tick in the program; 31 ticks are the rule
    QElapsedTimer clock;
    clock.start();
    // Returns once the form has closed, so the timer must run here. 31 ticks of 5 ms make 155 ms,
    // and the bound of 150 leaves one tick of slack.
    box.ShowModal();
    EXPECT_FALSE(box.isLoaded());
    EXPECT_GE(clock.elapsed(), 30 * 5); // coarse timers may fire a little early
}

} // namespace
