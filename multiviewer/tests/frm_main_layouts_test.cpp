// The main window's layout slots, window selection, freeze, wall preview, presets and output
// buttons, driven on the simulator.
#include "multiviewer/frm_main.h"
#include "multiviewer/frm_main_pictures.h"

#include "multiviewer/tests/frm_main_test_support.h"
#include "multiviewer/window_state.h"

#include "common/ini_files_api.h"
#include "platform/caption_fit.h"
#include "testkit/qstring_printer.h"
#include "testkit/user_input.h"

#include <QImage>
#include <QMenu>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using MAIN::g;

class WindowLayouts : public MainTest::MainWindow {
  protected:
    /// The one-output VMV-41 (freeze, audio, 8 presets) after its start-up and the read of the
    /// device's layout.
    frmMAIN &startOneOutput(const QStringList &extraSettings = {}) {
        writeSettings(QStringList{"selectedmodel=VMV-41"} + extraSettings);
        frmMAIN &f = start();
        readBack();
        sent();
        return f;
    }
};

TEST_F(WindowLayouts, TheSlotsShowTheirDefaultsOrTheStoredVariants) {
    writeSettings({"selectedmodel=VMV-41", "lay3variant=2-1", "lay4variant=no-such-layout"});
    frmMAIN &f = start();
    EXPECT_EQ(f.SlotLayout[0], layoutIndex("1-1"));
    EXPECT_EQ(f.SlotLayout[1], layoutIndex("2-8-M"));
    EXPECT_EQ(f.SlotLayout[2], layoutIndex("2-1"));
    EXPECT_EQ(f.SlotLayout[3], layoutIndex("4-1"));
    EXPECT_EQ(f.SlotDefaultId[2], "3-3");
    EXPECT_FALSE(f.imgLAYOUT(1)->pixmap().isNull());
    EXPECT_EQ(f.imgLAYOUT(1)->toolTip(), "Картинка в картинке справа внизу, среднее окно");
}

TEST_F(WindowLayouts, AUserPictureInPictureLayoutShowsItsNameUnderItsSlot) {
    writeSettings({"selectedmodel=VMV-41",
                   "pipusermode=1,1,10 10 50 50 Camera",
                   "pipusermode=2,1,5 5 20 20",
                   "lay2variant=2-USER-1",
                   "lay3variant=2-USER-2"});
    frmMAIN &f = start();
    EXPECT_EQ(f.SlotLayout[1], layoutIndex("2-USER-1"));
    EXPECT_FALSE(f.txtDESCR(1)->isHidden());
    EXPECT_EQ(f.txtDESCR(1)->text(), "Camera");
    // Without a description the layout is named "PIP User2", which the box shows as well.
    EXPECT_EQ(f.txtDESCR(2)->text(), "PIP User2");
    EXPECT_TRUE(f.txtDESCR(0)->isHidden());
    f.cmdLAYOUT(1)->click();
    EXPECT_EQ(sent(), (QStringList{"SET MULTIVIEW PIP", "SET PIP USER 10 10 50 50"}));
}

TEST_F(WindowLayouts, ALayoutWithoutACommandForTheModelSendsNothingButIsDrawn) {
    frmMAIN &f = startOneOutput();
    f.ApplyLayout(layoutIndex("2-2"), 0); // offered to devices with several outputs only
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(f.labX->text().isEmpty());
    tick();
    EXPECT_EQ(window().gCurLayout, layoutIndex("2-2"));
    EXPECT_FALSE(f.boxWIN(1)->isHidden());
}

TEST_F(WindowLayouts, ASlotSendsItsLayoutAndTheNextTickDrawsIt) {
    frmMAIN &f = startOneOutput();
    f.cmdLAYOUT(3)->click(); // R: four windows
    EXPECT_EQ(sent(), QStringList{"SET MULTIVIEW 4xWIN"});
    tick();
    EXPECT_EQ(window().gCurLayout, layoutIndex("4-1"));
    for (int w = 0; w <= 3; ++w) {
        EXPECT_FALSE(f.boxWIN(w)->isHidden()) << w;
        EXPECT_FALSE(f.cmdWIN(w)->isHidden()) << w;
    }
    EXPECT_EQ(window().gCurWindow, 0); // several windows: none selected
    EXPECT_FALSE(f.cmdSRC(0)->isEnabled());
    EXPECT_FALSE(f.labWIN_HEAD->isHidden());
}

TEST_F(WindowLayouts, OnAModelWithSeveralOutputsTheCommandNamesTheCurrentOutput) {
    writeSettings({"selectedmodel=VMV-44W"});
    frmMAIN &f = start();
    readBack();
    f.SelectOutput(3);
    readBack();
    sent();
    f.cmdLAYOUT(1)->click(); // W: picture in picture
    const QStringList commands = sent();
    ASSERT_FALSE(commands.isEmpty());
    for (const QString &command : commands)
        EXPECT_TRUE(command.startsWith("SET OUT3 ")) << command.toStdString();
    tick();
    EXPECT_EQ(model().Outputs[3].LayoutId, "2-8-M");
}

TEST_F(WindowLayouts, AFullScreenLayoutOnSeveralOutputsSwitchesTheWholeOutput) {
    writeSettings({"selectedmodel=VMV-44W"});
    frmMAIN &f = start();
    readBack(); // the simulator reports SINGLE
    EXPECT_EQ(window().gCurLayout, layoutIndex("1-1"));
    EXPECT_TRUE(f.boxWIN(0)->isHidden());
    EXPECT_TRUE(f.cmdWIN(0)->isHidden());
    EXPECT_FALSE(f.labWIN_FULLSCREEN->isHidden());
    EXPECT_EQ(window().gCurWindow, 1);
    EXPECT_EQ(f.cmdSRC(0)->toolTip(), "Текущий выход подключить к входу 1");
    EXPECT_TRUE(f.chkFREEZE_ALL->isHidden());
}

TEST_F(WindowLayouts, ChoosingAWindowMarksItAndOffersTheSwap) {
    frmMAIN &f = startOneOutput();
    f.ApplyLayout(layoutIndex("4-1"), 1);
    model().Outputs[1].WindowInput = {0, 2, 5, 0, 0};
    f.cmdWIN(1)->click();
    EXPECT_EQ(window().gCurWindow, 2);
    EXPECT_FALSE(f.red_box->isHidden());
    EXPECT_EQ(f.red_box->geometry(), f.boxWIN(1)->geometry());
    EXPECT_TRUE(f.cmdSRC(0)->isEnabled());
    EXPECT_FALSE(f.cmdSRC(100)->isHidden());
    EXPECT_EQ(f.labSRC(100)->text(), "Обмен с окном 1 (2<>5)");

    f.cmdWIN(2)->click(); // window 3 has no known input: no swap
    EXPECT_TRUE(f.cmdSRC(100)->isHidden());
    f.cmdWIN(0)->click(); // window 1 itself
    EXPECT_TRUE(f.cmdSRC(100)->isHidden());
}

TEST_F(WindowLayouts, TheInputMenuChecksTheWindowsInput) {
    frmMAIN &f = startOneOutput();
    f.ApplyLayout(layoutIndex("2-1"), 1);
    // An input not known (0) checks none: the menu names no input the window may not show.
    for (auto [input, checked] : {std::pair{0, 0}, std::pair{9, 9}, std::pair{4, 4}}) {
        model().Outputs[1].WindowInput[2] = input;
        f.boxWIN_MouseDown(1, Qt::RightButton);
        EXPECT_EQ(window().gCurWindow, 2);
        for (int i = 1; i <= 9; ++i)
            EXPECT_EQ(f.mnuIN(i)->isChecked(), i == checked) << input << " " << i;
        f.mnuINSWITCH->hide();
    }
}

TEST_F(WindowLayouts, FreezeAllWindowsAndOneWindow) {
    frmMAIN &f = startOneOutput();
    f.ApplyLayout(layoutIndex("4-1"), 1);
    f.chkFREEZE_ALL->setChecked(true);
    f.cmdFREEZE->click();
    EXPECT_EQ(sent(), QStringList{"SET FREEZE-WINALL ON"});
    for (int w = 0; w <= 3; ++w)
        EXPECT_FALSE(f.imgSTOP(w)->isHidden()) << w;
    f.cmdFREEZE->click();
    EXPECT_EQ(sent(), QStringList{"SET FREEZE-WINALL OFF"});
    for (int w = 0; w <= 3; ++w)
        EXPECT_TRUE(f.imgSTOP(w)->isHidden()) << w;

    f.cmdWIN(2)->click(); // unticks "all windows"
    f.cmdFREEZE->click();
    EXPECT_EQ(sent(), QStringList{"SET FREEZE-WIN3 ON"});
    EXPECT_FALSE(f.imgSTOP(2)->isHidden());
    QTest::mouseClick(f.imgSTOP(2), Qt::LeftButton);
    EXPECT_EQ(sent(), QStringList{"SET FREEZE-WIN3 OFF"});
    EXPECT_TRUE(f.imgSTOP(2)->isHidden());
}

// With "all windows" ticked, the freeze button marks every window of the layout drawn, each in its
// own window, and no window beyond them.  Another layout drawn while they are frozen shows no mark:
// the redraw forgets the freeze, and the marks of the four-window layout drawn first stay hidden.
TEST_F(WindowLayouts, FreezingAllWindowsMarksOnlyTheWindowsOfTheLayout) {
    frmMAIN &f = startOneOutput();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const auto click = [](QWidget *control) { ClickAt(control, control->rect().center()); };
    const auto marksShown = [&f] {
        QList<int> windows;
        for (int w = 0; w <= 3; ++w) {
            if (f.imgSTOP(w)->isVisible())
                windows.append(w + 1);
        }
        if (f.imgSTOP(100)->isVisible())
            windows.append(100);
        return windows;
    };
    for (const auto &[slot, windows] : {std::pair{3, 4}, std::pair{1, 2}, std::pair{2, 3}}) {
        SCOPED_TRACE(slot);
        click(f.cmdLAYOUT(slot));
        ASSERT_EQ(WindowState::g().gCurLayoutWindows, windows);
        EXPECT_EQ(marksShown(), QList<int>{});
        sent(); // the layout's commands
        ClickAt(f.chkFREEZE_ALL, QPoint(6, f.chkFREEZE_ALL->height() / 2));
        ASSERT_TRUE(f.chkFREEZE_ALL->isChecked());
        click(f.cmdFREEZE);
        EXPECT_EQ(sent(), QStringList{"SET FREEZE-WINALL ON"});
        QList<int> layoutWindows;
        for (int w = 1; w <= windows; ++w) {
            layoutWindows.append(w);
            EXPECT_TRUE(f.boxWIN(w - 1)->geometry().contains(f.imgSTOP(w - 1)->geometry())) << "window " << w;
        }
        EXPECT_EQ(marksShown(), layoutWindows);
    }
    click(f.cmdFREEZE);
    EXPECT_EQ(sent(), QStringList{"SET FREEZE-WINALL OFF"});
    EXPECT_EQ(marksShown(), QList<int>{});
}

TEST_F(WindowLayouts, OnAOneWindowLayoutTheAllWindowsBoxIsIgnored) {
    frmMAIN &f = startOneOutput();
    f.ApplyLayout(layoutIndex("1-1"), 1);
    f.chkFREEZE_ALL->setChecked(true);
    f.cmdFREEZE->click();
    EXPECT_EQ(sent(), QStringList{"SET FREEZE-WIN1 ON"});
    EXPECT_FALSE(f.imgSTOP(100)->isHidden());
    f.ApplyLayout(layoutIndex("1-1"), 1); // a redraw forgets the freeze without sending
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(f.FreezeState[1], 0);
}

// Every window's input badge shows whole: inside its own window, over no window drawn on top of
// that one (a picture in picture in the badge's usual corner) and over no other badge.
TEST_F(WindowLayouts, EveryWindowsBadgeShowsClearOfTheOtherWindowsAndBadges) {
    frmMAIN &f = startOneOutput();
    int pictureInPicture = 0;
    for (int layout = 1; layout < g().gLayouts.size(); ++layout) {
        f.ApplyLayout(layout, 1);
        const std::string id = g().gLayouts.at(layout).Id.toStdString();
        for (int w = 0; w <= 3; ++w) {
            if (f.boxWIN(w)->isHidden())
                continue;
            const QRect badge = f.imgNUM(w)->geometry();
            const QRect own = f.boxWIN(w)->geometry();
            EXPECT_TRUE(own.contains(badge)) << id << " window " << w + 1;
            EXPECT_TRUE(own.contains(f.labNUM(w)->geometry())) << id << " window " << w + 1;
            for (int other = 0; other <= 3; ++other) {
                if (other == w || f.boxWIN(other)->isHidden())
                    continue;
                const QRect otherBox = f.boxWIN(other)->geometry();
                pictureInPicture += otherBox.contains(own);
                if (!otherBox.contains(own)) {
                    EXPECT_FALSE(otherBox.intersects(badge))
                        << id << " window " << w + 1 << " under " << other + 1;
                }
                EXPECT_FALSE(f.imgNUM(other)->geometry().intersects(badge))
                    << id << " badges " << w + 1 << ", " << other + 1;
            }
        }
    }
    EXPECT_GT(pictureInPicture, 0);
}

TEST_F(WindowLayouts, ApplyingNoLayoutClearsTheArea) {
    frmMAIN &f = startOneOutput();
    f.ApplyLayout(layoutIndex("4-1"), 1);
    f.cmdWIN(1)->click();
    f.ApplyLayout(0, 0);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(window().gCurLayout, 0);
    EXPECT_EQ(window().gCurLayoutWindows, 0);
    EXPECT_EQ(window().gCurWindow, 0);
    for (int w = 0; w <= 3; ++w)
        EXPECT_TRUE(f.boxWIN(w)->isHidden());
    EXPECT_TRUE(f.boxBACK->isHidden());
    EXPECT_TRUE(f.cmdSRC(0)->isHidden());
    EXPECT_TRUE(f.red_box->isHidden());
}

TEST_F(WindowLayouts, TheVariantChooserStoresAndAppliesTheChosenLayout) {
    class Chooser : public frmMAIN {
      public:
        int answer = 0;
        int chosen = 0;
        QString handedDefault;
        int handedIndex = 0;

      protected:
        void ShowVariantDialog() override {
            handedDefault = IniFilesAPI::state().gIniValue;
            handedIndex = WindowState::g().gDialogIndex;
            WindowState::g().gDialogResult = answer;
            WindowState::g().gDialogIndex = chosen;
        }
    };
    writeSettings({"selectedmodel=VMV-41"});
    auto chooser = std::make_unique<Chooser>();
    Chooser &f = *chooser;
    form = std::move(chooser);
    form->Arguments =
        QStringList{QStringLiteral("/i:") + settingsPath(), QStringLiteral("/p:") + logPath(), "/s"};
    form->Show();
    form->Timer_POLL->stop();
    sent();

    f.answer = 1; // select
    f.chosen = layoutIndex("2-1");
    f.cmdVARIANT(2)->click();
    EXPECT_EQ(f.handedDefault, "3-3");
    EXPECT_EQ(f.handedIndex, layoutIndex("3-3"));
    EXPECT_EQ(g().gLayVariant[3], "2-1");
    EXPECT_EQ(f.SlotLayout[2], layoutIndex("2-1"));
    EXPECT_TRUE(sent().isEmpty());

    f.answer = 2; // select and apply
    f.chosen = layoutIndex("4-1");
    f.cmdVARIANT(1)->click();
    EXPECT_EQ(g().gLayVariant[2], "4-1");
    EXPECT_EQ(sent(), QStringList{"SET MULTIVIEW 4xWIN"});

    f.answer = 0; // cancel
    f.chosen = layoutIndex("1-1");
    f.cmdVARIANT(3)->click();
    EXPECT_TRUE(g().gLayVariant[4].isEmpty());
}

TEST_F(WindowLayouts, AnOutputInAWallShowsTheWallPreview) {
    writeSettings({"selectedmodel=VMV-44W"});
    frmMAIN &f = start();
    readBack();
    // The device reports a 2 x 2 field with outputs 2 and 3 in wall 1, output 3 rotated.
    IO::ParseReceived(QStringLiteral(
        "TVWALL-INFO 4 2 2 0 0 0 0 0 0 0 0 1 1 1 0 0 0 0 0 1 1 2 0 0 0 0 0 0 0 3 0 0 0 0 0\r"));
    IO::ParseReceived(QStringLiteral("OUT3 ROTATION 90\r"));
    ASSERT_EQ(model().Outputs[2].WallGroup, 1);
    f.SelectOutput(2);
    sent();
    readBack();
    EXPECT_EQ(sent(), QStringList{"GET MATRIX-ROUTE"});
    EXPECT_EQ(window().gCurLayout, layoutIndex("1-1"));
    EXPECT_FALSE(f.labWIN_VW->isHidden());
    EXPECT_TRUE(f.FrameLAYOUT->isHidden());
    for (int k = 1; k <= 4; ++k)
        EXPECT_FALSE(f.imgCELL(k)->isHidden()) << k;
    EXPECT_GT(f.imgCELL(3)->height(), f.imgCELL(3)->width()); // portrait
    // A number drawn: white on a cell of the wall, unseen on a cell outside it, whose face has the
    // window area's colour, in which its number is written.
    const QImage drawn = f.FrameWIN->grab().toImage();
    const QColor area = MainPictures::BackColor(f.boxBACK);
    const auto numberColours = [&](int k) {
        // The number's line inside the cell's dark outline.
        const QRect line = f.labCELL(k)->geometry() & f.imgCELL(k)->geometry().adjusted(3, 3, -3, -3);
        QSet<QRgb> colours;
        for (int y = line.top(); y <= line.bottom(); ++y) {
            for (int x = line.left(); x <= line.right(); ++x)
                colours.insert(drawn.pixel(x, y));
        }
        return colours;
    };
    EXPECT_EQ(f.labCELL(1)->palette().color(QPalette::WindowText), area);
    EXPECT_EQ(numberColours(1), QSet<QRgb>{area.rgb()});
    EXPECT_EQ(numberColours(4), QSet<QRgb>{area.rgb()});
    EXPECT_EQ(f.labCELL(2)->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_TRUE(numberColours(2).contains(QColor(Qt::white).rgb()));
    // One button for the wall, on its first output; the red frame marks it.
    EXPECT_EQ(f.OutputOfButton[0], 1);
    EXPECT_EQ(f.OutputOfButton[1], 2);
    EXPECT_EQ(f.OutputOfButton[2], 4);
    EXPECT_EQ(f.labOUT(1)->text(), "Видеостена1");
    EXPECT_EQ(f.red_box_output->y(), f.cmdOUT(1)->y() - Forms::toPixels(50));
}

TEST_F(WindowLayouts, PresetsAreListedByTheirFlagsAndRecalledByNumber) {
    frmMAIN &f = startOneOutput({"presetname=1,1,Studio", "presetname=2,0,Old"});
    ASSERT_EQ(f.lstPRESETS->count(), 7);                 // 8 presets, number 2 hidden
    EXPECT_EQ(f.lstPRESETS->itemText(0), "[F5] Studio"); // the preset number stays out of sight
    EXPECT_EQ(f.lstPRESETS->itemText(1), "[F7] Пресет 3");
    f.lstPRESETS->setCurrentIndex(1);
    emit f.lstPRESETS->activated(1);
    EXPECT_EQ(sent(), QStringList{"SET LOAD SCENE 3"});
    f.RecallPresetByNumber(2); // hidden
    f.RecallPresetByNumber(9); // the model has 8
    EXPECT_TRUE(sent().isEmpty());
    f.RecallPresetByNumber(8);
    EXPECT_EQ(sent(), QStringList{"SET LOAD SCENE 8"});
    EXPECT_TRUE(f.lstPRESETS->currentText().startsWith("[F12] "));
    // The layout and inputs the preset brought are read from the device.
    readBack();
    EXPECT_EQ(sent(), QStringList{"GET MULTIVIEW-SYNC"});
}

TEST_F(WindowLayouts, AnOutputButtonMakesItsOutputCurrentAndARightClickOpensTheMenu) {
    writeSettings({"selectedmodel=VMV-44W"});
    frmMAIN &f = start();
    readBack();
    QTest::mouseClick(f.cmdOUT(2), Qt::RightButton);
    EXPECT_EQ(g().gCurOutput, 3);
    EXPECT_TRUE(f.mnuINSWITCH->isVisible());
    f.mnuINSWITCH->hide();
    EXPECT_EQ(f.Poll.PollStep, 1);
    readBack();
    f.Poll.PollStep = 0;
    QTest::mouseClick(f.cmdOUT(2), Qt::RightButton); // the current output: only the menu
    EXPECT_EQ(f.Poll.PollStep, 0);
    EXPECT_TRUE(f.mnuINSWITCH->isVisible());
    f.mnuINSWITCH->hide();
}

} // namespace

// Nine inputs stand in two columns.  An input's name ends where the button of the next column on
// its row begins, so a click on that button finds the button; and fitting the names, as every
// return from the settings does, never narrows the columns.
TEST_F(WindowLayouts, InputNamesEndWhereTheNextColumnBeginsAndTheColumnsStay) {
    writeSettings({"selectedmodel=VMV-91K"});
    frmMAIN &f = start();
    sent();
    QList<QRect> designed;
    for (int i = 0; i <= 8; ++i)
        designed.append(f.cmdSRC(i)->geometry());
    for (int round = 0; round < 3; ++round) {
        // What a return from the settings does.
        f.RebuildForModel();
        f.FillLayoutSlots();
        f.ApplyLayout(0, 0);
        f.SelectOutput(1);
        f.ApplyLayout(1, 1); // and the layout the device reports
        Forms::FitCaptions(&f);
        for (int i = 0; i <= 8; ++i) {
            ASSERT_FALSE(f.labSRC(i)->isHidden()) << i;
            EXPECT_EQ(f.cmdSRC(i)->geometry(), designed[i]) << "button " << i << ", round " << round;
            for (int k = 0; k <= 8; ++k) {
                EXPECT_FALSE(f.labSRC(i)->geometry().intersects(f.cmdSRC(k)->geometry()))
                    << "name " << i << " over button " << k << ", round " << round;
            }
        }
    }
}
