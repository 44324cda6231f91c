// The video-wall editor against the fake multiviewer over a pseudo-terminal: the read-back, the
// load, and what the user does on the field and the panel, checked on what the dialog shows, what
// the model holds and what the device received.
#include "multiviewer/frm_vw_setup.h"

#include "multiviewer/main_lookups.h"
#include "multiviewer/tests/editor_test_support.h"
#include "testkit/fit_check.h"
#include "testkit/qstring_printer.h"
#include "testkit/user_input.h"

#include "platform/caption_fit.h"
#include "platform/picture_box.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using EditorTest::kWaitMs;
using MAIN::g;

// Fixture for the editor over the base's fake device. A test either calls open(), which fills the
// model and draws the field with polling off, or start(), which leaves the dialog's own timer to
// read the device. The helpers then click the real labels and options, and results are read from
// three places: the dialog's controls, the model, and the commands the device received. The dialog
// lives in form, which open() and start() replace.
class VideoWallEditor : public EditorTest::OverSerial {
  protected:
    void TearDown() override {
        // The dialog goes before the base fixture is torn down, so none of its timers can fire
        // into state that is being dismantled.
        form.reset();
        OverSerial::TearDown();
    }

    /// The field columns x rows with these wall groups, and the editor shown with its poll timer
    /// stopped and idle, the field drawn: as after a read-back.
    frmVWSETUP &open(int columns, int rows, const QList<int> &walls = {}) {
        // The model is filled before start(), so the dialog is built on these values instead of
        // being changed afterwards.
        model().WallColumns = columns;
        model().WallRows = rows;
        // Outputs count from 1 and the list from 0: {0, 2, 0, 2} puts outputs 2 and 4 into wall 2.
        // Outputs beyond the end of the list keep the group they had, so a test that reuses the
        // model must pass explicit zeros to clear it.
        for (int n = 1; n <= walls.size(); ++n)
            model().Outputs[n].WallGroup = walls.at(n - 1);
        frmVWSETUP &f = start();
        // With the timer stopped, requests reach the device only when a test causes them, which
        // lets tests compare the received commands exactly.
        f.TimerPOLL->stop();
        f.PollStep = 0;
        f.FrameALL->show();
        // The handler is called directly, so the field is drawn on return without waiting for the
        // delay.
        f.TimerREDRAW_Timer();
        return f;
    }
    // The new dialog is constructed before the assignment destroys the one held so far. A test
    // that must not have both at once, or that changes the model in between, calls form.reset()
    // first.
    frmVWSETUP &start() {
        form = std::make_unique<frmVWSETUP>();
        form->Show();
        return *form;
    }

    void click(int cell,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton) {
        // The caption label lies over the cell's picture and is what takes the mouse, so clicks go
        // to it and not to imgCELL.
        QLabel *label = form->labCELL(cell);
        QTest::mouseClick(label, button, modifiers, QPoint(5, 5));
    }
    /// The editor's delayed redraw, started by a change, has come.
    bool redrawn() const {
        // Returns true at once when the timer is not running, so it proves a redraw only after a
        // change that started the timer. False means five seconds passed with the redraw still
        // pending.
        return QTest::qWaitFor([this] { return !form->TimerREDRAW->isActive(); }, 5000);
    }
    /// A click on the option "In video wall n", on its round mark.
    void joinWall(int wall) {
        QRadioButton *option = form->selVW(wall);
        // Near the left edge and half-way down hits the mark whatever the option's height; a fixed
        // y could miss it.
        QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(5, option->height() / 2));
    }
    // isHidden() reads the option's own flag, so the answer does not change when a parent frame is
    // not visible.
    bool selectable(int wall) const { return !form->selVW(wall)->isHidden(); }
    static int wallOf(int n) { return model().Outputs.at(n).WallGroup; }
    static int inputOf(int n) { return model().Outputs.at(n).WindowInput[1]; }

    std::unique_ptr<frmVWSETUP> form;
};

/// Where the marks along the top of a cell's picture end (its frame and the bar along the display's
/// top edge), in the cell's pixels: the last row above the middle, down the middle, that is not the
/// display's colour.
int topMarksBottom(const QLabel *cell) {
    // The search runs on the picture's own pixels, which may differ in number from the cell's, so
    // the result is scaled at the end.
    const QImage picture = cell->pixmap().toImage();
    const int x = picture.width() / 2;
    // The centre pixel stands for the display's colour, which holds as long as the picture has no
    // mark in its middle.
    const QRgb display = picture.pixel(x, picture.height() / 2);
    int bottom = 0;
    // The loop does not stop at the first match: a later differing row overwrites the earlier one,
    // so display-coloured rows between the frame and the bar do not end the search too early.
    for (int y = 0; y < picture.height() / 2; ++y) {
        if (picture.pixel(x, y) != display)
            bottom = y + 1;
    }
    // Scales to the cell's height and rounds up, so a partly covered row counts as covered: bottom
    // 7 in a picture 100 high, shown 50 high, gives (350 + 99) / 100 = 4, not 3.
    return (bottom * cell->height() + picture.height() - 1) / picture.height();
}

// The three field sizes give the caption cells of different sizes, since a caption that clears the
// bar in a large cell may still overlap it in a small one.
TEST_F(VideoWallEditor, TheCaptionOfAnUnturnedCellStandsBelowTheBarAlongItsTop) {
    for (const int size : {1, 2, 4}) {
        SCOPED_TRACE(size);
        frmVWSETUP &f = open(size, size);
        // Checks one cell for size 1 and four for sizes 2 and 4, the model having four outputs
        // however many places the field offers.
        for (int n = 1; n <= std::min(size * size, 4); ++n) {
            const QLabel *cell = f.imgCELL(n);
            ASSERT_FALSE(cell->isHidden()) << n;
            // Wider than high shows that the cell is unturned; on a turned cell the bar would not
            // be where the measurement looks.
            ASSERT_GT(cell->width(), cell->height()) << n;
            EXPECT_GE(f.labCELL(n)->y(), cell->y() + topMarksBottom(cell)) << n;
            EXPECT_TRUE(cell->geometry().contains(f.labCELL(n)->geometry().topLeft())) << n;
        }
    }
}

// Lets the dialog's own timer drive the whole read-back. In the wall reply, eight numbers per
// output follow the first three: output 1 has 1 0 0 5 5 5 5 0, while output 3's begin with 0 and
// it comes out free.
TEST_F(VideoWallEditor, TheReadBackAsksRotationsWallsAndRoutingInOrderAndThePreviewShowsTheWalls) {
    // Wall 1: outputs 1 and 2 (anchor cell 1, bezels 5); output 3 free and turned; wall 2: output 4.
    device.setValue("TVWALL-INFO", "4 2 2 1 0 0 5 5 5 5 0 1 0 1 5 5 5 5 0 0 0 2 0 0 0 0 2 1 3 3 0 0 0 0 2");
    device.setValue("MATRIX-ROUTE", "0 0 2 2");
    device.setValue("OUT3 ROTATION", "90");
    // The device's values must be in place before this call, because showing the dialog starts the
    // read-back by itself.
    frmVWSETUP &f = start();
    EXPECT_TRUE(f.FrameALL->isHidden());
    // Waits for the frame and for the last cell, since a visible frame alone would not show that
    // the field has been drawn.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !f.FrameALL->isHidden() && !f.imgCELL(4)->isHidden(); }, kWaitMs));

    // Comparing the entire list also catches a repeated or additional request, not just a wrong
    // order.
    EXPECT_EQ(device.received(),
              (QStringList{"GET OUT1 ROTATION",
                           "GET OUT2 ROTATION",
                           "GET OUT3 ROTATION",
                           "GET OUT4 ROTATION",
                           "GET TVWALL-INFO",
                           "GET MATRIX-ROUTE"}));
    EXPECT_EQ(f.labINFO->text(), basTONGUE::gMSG(12));
    EXPECT_EQ(f.lstFIELD_X->currentText(), "2");
    EXPECT_EQ(f.lstFIELD_Y->currentText(), "2");
    EXPECT_EQ(f.labCELL(1)->text(), "Вых. 1\nВ видеостене 1");
    EXPECT_EQ(f.labCELL(2)->text(), "Вых. 2\nВ видеостене 1");
    EXPECT_EQ(f.labCELL(3)->text(), "Вых. 3\nСвободный выход");
    EXPECT_EQ(f.labCELL(4)->text(), "Вых. 4\nВ видеостене 2");
    EXPECT_EQ(f.labNUM(3)->text(), "3");
    EXPECT_GT(f.imgCELL(3)->height(), f.imgCELL(3)->width()); // turned by 90: portrait
    EXPECT_LT(f.imgCELL(1)->height(), f.imgCELL(1)->width());
    // The pictures are compared by content. The index of the reference picture is the wall number,
    // with 0 for a free output, and the turned set applies to output 3 because it was read as 90.
    EXPECT_EQ(f.imgCELL(1)->pixmap().toImage(), f.imgACTIVE(1)->pixmap().toImage());
    EXPECT_EQ(f.imgCELL(3)->pixmap().toImage(), f.imgACTIVE90(0)->pixmap().toImage());
    EXPECT_EQ(model().Walls.at(1).BezelLeft, 5);
    EXPECT_EQ(model().Outputs.at(3).Rotation, 90);
    EXPECT_TRUE(f.txtX->toPlainText().contains("4 2 2 1 0 0 5 5 5 5")) << f.txtX->toPlainText().toStdString();
}

// Drives the poll by hand to count ticks exactly. Four rotation rounds and the step after them
// lead to step 5, where the wall reply is awaited; the thirtieth fruitless tick moves to step
// 1000, which shows the error for thirty ticks and returns to step 1.
TEST_F(VideoWallEditor, ADeviceThatDoesNotAnswerShowsTheErrorForThirtyTicksAndReadsAgainFromTheRotations) {
    device.setReply("GET TVWALL-INFO", {});
    frmVWSETUP &f = start();
    // A tick from the real timer would upset the counts below, so it is stopped and the step is
    // set by hand.
    f.TimerPOLL->stop();
    f.PollStep = 1;
    for (int n = 1; n <= 4; ++n) {
        f.TimerPOLL_Timer(); // step 1 or 3 -> 2
        f.TimerPOLL_Timer(); // GET OUTn ROTATION
        // The wait runs the event loop in which the serial reply is read. The next tick has to
        // find the reply there, otherwise it would count as a tick of waiting.
        ASSERT_TRUE(QTest::qWaitFor([] { return !IO::state().gReplyRotation.isEmpty(); }, kWaitMs));
    }
    f.TimerPOLL_Timer();
    f.TimerPOLL_Timer(); // GET TVWALL-INFO
    ASSERT_EQ(f.PollStep, 5);
    // Twenty-nine ticks must leave the step alone; the one after the check is the thirtieth and
    // gives up.
    for (int i = 0; i < 29; ++i)
        f.TimerPOLL_Timer();
    EXPECT_EQ(f.PollStep, 5);
    f.TimerPOLL_Timer();
    EXPECT_EQ(f.PollStep, 1000);
    for (int i = 0; i < 30; ++i) {
        // The text is checked after each tick, so an error message that vanished early would be
        // noticed.
        f.TimerPOLL_Timer();
        EXPECT_EQ(f.labINFO->text(), basTONGUE::gMSG(13));
    }
    EXPECT_EQ(f.PollStep, 1);
    // Fetching the received commands also consumes them, so the last check sees only what follows
    // the error.
    receivedUpToNow();
    f.TimerPOLL_Timer();
    f.TimerPOLL_Timer();
    EXPECT_TRUE(f.FrameALL->isHidden());
    // The two ticks went 1 to 2 and then sent the request: reading starts over at output 1's
    // rotation, not at the wall request that failed.
    EXPECT_EQ(receivedUpToNow(), QStringList{"GET OUT1 ROTATION"});
}

// A rotation list holding one empty entry stands for a model that cannot rotate. Step 1 then jumps
// to 4, past the rotation requests, and both rotation lists stay hidden even where a single output
// or a wall would otherwise show them.
TEST_F(VideoWallEditor, AModelWithoutRotationsReadsTheWallsAtOnceAndNeverOffersARotation) {
    model().OutputRotations = QStringList{QString()};
    frmVWSETUP &f = start();
    f.TimerPOLL->stop();
    f.PollStep = 1;
    f.TimerPOLL_Timer();
    EXPECT_EQ(f.PollStep, 4);
    f.TimerPOLL_Timer();
    EXPECT_EQ(receivedUpToNow(), QStringList{"GET TVWALL-INFO"});
    form.reset();
    frmVWSETUP &g2 = open(2, 2);
    click(1);
    EXPECT_TRUE(g2.lstROT->isHidden());
    // Entry 0 is wall 1; choosing it opens the wall's panel, the place where the virtual rotation
    // would appear.
    g2.lstVW->setCurrentIndex(0);
    EXPECT_TRUE(g2.lstVIRTROT->isHidden());
}

// One 2 x 2 wall with all bezels at 10. A WALLPORT line gives the wall's size, the cell's row and
// column, then left, right, top and bottom bezels, and an edge on the outside of the wall gets 0.
// Output 1, top left, thus has 0 10 0 10, and output 4, bottom right, has 10 0 10 0.
TEST_F(VideoWallEditor, LoadingSendsTheWholeConfigurationByteForByteAndReadsItBack) {
    frmVWSETUP &f = open(2, 2, {1, 1, 1, 1});
    MAIN::VideoWallSlot &wall = model().Walls[1];
    wall.BezelLeft = wall.BezelRight = wall.BezelTop = wall.BezelBottom = 10;
    f.cmdLOAD_Click();
    const QByteArray expected =
        "SET IN1 VIDEO OUT1,2,3,4\r"
        "SET OUT1 WALLPORT 2 2 1 1 0 10 0 10 \r"
        "SET OUT2 WALLPORT 2 2 1 2 10 0 0 10 \r"
        "SET OUT3 WALLPORT 2 2 2 1 0 10 10 0 \r"
        "SET OUT4 WALLPORT 2 2 2 2 10 0 10 0 \r"
        "SET TVWALL-INFO 4 2 2 1 0 0 0 10 0 10 0 1 0 1 10 0 0 10 0 1 0 2 0 10 10 0 0 1 0 3 "
        "10 0 10 0 0\r";
    // Compares only the beginning, because the read-back that follows may already have added
    // requests of its own. The blank before each WALLPORT line's CR is part of the expected bytes.
    EXPECT_EQ(device.receivedBytes().left(expected.size()), expected);
    // In the view each command stands after a line break, so the text begins with one and the
    // break made from the last CR is cut off.
    EXPECT_EQ(f.txtXO->toPlainText(), "\n" + QString::fromLatin1(expected).replace('\r', '\n').chopped(1));
    // The read-back follows from the wall information.
    EXPECT_EQ(f.PollStep, 4);
    EXPECT_TRUE(f.TimerPOLL->isActive());
    EXPECT_TRUE(f.cmdLOAD->isEnabled());
}

// The load runs the event loop while it waits for replies, so the user could press other controls
// in the meantime. Closing must be refused and the controls disabled until the load returns.
TEST_F(VideoWallEditor, TheDialogCannotBeClosedOrReadWhileALoadWaitsForTheDevice) {
    frmVWSETUP &f = open(2, 2, {1, 1, 0, 0});
    device.delayReplies(150);
    // Both start as true, the failing value, so the test cannot pass if the timer's function did
    // not run during the load.
    bool closed = true;
    bool readable = true;
    // The first pass of the event loop inside the load's wait (the device answers 150 ms late).
    QTimer::singleShot(0, &f, [&] {
        closed = f.Unload();
        readable = f.cmdREAD->isEnabled() || f.FrameALL->isEnabled() || f.imgPOOL->isEnabled();
    });
    f.cmdLOAD_Click();
    EXPECT_FALSE(closed);
    EXPECT_FALSE(readable);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_TRUE(f.cmdOK->isEnabled());
    // The refusal ends with the load: the same call that returned false inside it now closes the
    // dialog.
    EXPECT_TRUE(f.Unload());
}

// Four outputs offer two walls, five and eight offer four. Option 0, leaving the walls, is shown
// as well, so with four outputs options 0 to 2 are shown and 3 and 4 are hidden.
TEST_F(VideoWallEditor, TheWallChoicesFollowTheNumberOfOutputs) {
    for (const auto &[outputs, walls] : {std::pair{4, 2}, std::pair{5, 4}, std::pair{8, 4}}) {
        SCOPED_TRACE(outputs);
        // One entry more than there are outputs, since outputs are numbered from 1 and entry 0 is
        // not one of them.
        model().Outputs = QList<MAIN::ModelOutput>(outputs + 1);
        MAIN::ResetOutputs(model());
        open(2, 2);
        // The wall options are hidden while nothing is selected, so a cell has to be chosen before
        // they can be counted.
        click(1);
        for (int w = 0; w <= 4; ++w)
            EXPECT_EQ(selectable(w), w <= walls) << w;
        EXPECT_EQ(form->lstVW->count(), walls);
        // The next pass replaces the model's outputs, and no dialog built on the old number should
        // be there when it does.
        form.reset();
    }
}

// With four outputs, three columns leave room for one row: 3 x 2 would need six outputs. The model
// and the list change at once, but the cells keep the old layout until Apply is pressed.
TEST_F(VideoWallEditor, ChoosingMoreColumnsThanTheOutputsAllowCutsTheRowsAndWaitsForApply) {
    frmVWSETUP &f = open(2, 2);
    f.lstFIELD_X->setCurrentIndex(2); // 3 columns
    EXPECT_EQ(f.lstFIELD_Y->currentText(), "1");
    EXPECT_EQ(model().WallColumns, 3);
    EXPECT_EQ(model().WallRows, 1);
    EXPECT_FALSE(f.imgCELL(4)->isHidden()); // still the old field
    QTest::mouseClick(f.cmdAPPLY_FIELD, Qt::LeftButton);
    EXPECT_FALSE(f.imgCELL(3)->isHidden());
    EXPECT_TRUE(f.imgCELL(4)->isHidden());
    // In the old 2 x 2 field cell 3 began the second row; sharing cell 1's y shows it now stands
    // in the single row.
    EXPECT_EQ(f.imgCELL(3)->y(), f.imgCELL(1)->y());
}

// Control, Shift and Alt all toggle one cell. A right click on a selected cell keeps the selection
// for its menu, while one on an unselected cell selects that cell alone.
TEST_F(VideoWallEditor, ModifierClicksToggleCellsAndARightClickKeepsAMultipleSelection) {
    frmVWSETUP &f = open(2, 2);
    click(1);
    click(3, Qt::ControlModifier);
    click(4, Qt::ShiftModifier);
    EXPECT_EQ(f.Selection(), (QList<int>{1, 3, 4}));
    EXPECT_EQ(f.txtSEL->text(), "Выходы: 1, 3, 4");
    // The frame's title tells what would be routed: message 44 for several free outputs, 43 for a
    // single free one and 45 for a wall, as the routing test shows.
    EXPECT_EQ(f.FrameSWITCH->title(), basTONGUE::gMSG(44));
    click(3, Qt::AltModifier);
    EXPECT_EQ(f.Selection(), (QList<int>{1, 4}));
    click(4, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(f.Selection(), (QList<int>{1, 4}));
    EXPECT_TRUE(f.mnuVW->isVisible());
    f.mnuVW->hide();
    click(2, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(f.Selection(), QList<int>{2});
    f.mnuVW->hide();
    EXPECT_EQ(g().gCurOutput, 2);

    // Toggling off the only selected cell leaves nothing selected.
    click(2, Qt::ControlModifier);
    EXPECT_TRUE(f.Selection().isEmpty());
    EXPECT_EQ(f.txtSEL->text(), "");
    EXPECT_FALSE(selectable(0));
    EXPECT_TRUE(f.FrameSWITCH->isHidden());
}

// Selects by crossing cells 1, 2 and 4 of a 2 x 2 field; cell 3 is not on the way and must stay
// out.
TEST_F(VideoWallEditor, DraggingWithTheLeftButtonAddsEveryCellThePointerCrosses) {
    frmVWSETUP &f = open(2, 2);
    QLabel *from = f.labCELL(1);
    QTest::mousePress(from, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    const auto moveTo = [&](int cell) {
        // The pressed label keeps receiving the moves after the pointer has left it, so the target
        // cell's centre is converted into that label's coordinates and the event is sent to it.
        const QPoint target = from->mapFrom(f.imgPOOL, f.imgCELL(cell)->geometry().center());
        // As in a real drag, the move names no button that caused it but reports the left one as
        // held.
        QMouseEvent move(QEvent::MouseMove,
                         target,
                         from->mapToGlobal(target),
                         Qt::NoButton,
                         Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(from, &move);
    };
    moveTo(2);
    EXPECT_FALSE(f.lineDRAG->isHidden());
    moveTo(4);
    // The release lands back on cell 1, which shows that its position neither adds nor removes a
    // cell.
    QTest::mouseRelease(from, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(f.Selection(), (QList<int>{1, 2, 4}));
    EXPECT_TRUE(f.lineDRAG->isHidden());
}

// Output 2 is already in wall 1 and shows input 3, so outputs 3 and 4 must take input 3 on
// joining. A wall without members has no input to give, as output 1 shows on entering wall 2.
TEST_F(VideoWallEditor, JoiningAWallGivesTheNewMembersItsInputAndWaitsForALoad) {
    model().Outputs[2].WindowInput[1] = 3;
    frmVWSETUP &f = open(2, 2, {0, 1, 0, 0});
    click(3);
    click(4, Qt::ControlModifier);
    joinWall(1);
    EXPECT_EQ(wallOf(3), 1);
    EXPECT_EQ(wallOf(4), 1);
    EXPECT_EQ(inputOf(3), 3);
    EXPECT_EQ(inputOf(4), 3);
    EXPECT_FALSE(f.imgLOAD->isHidden());
    EXPECT_TRUE(f.TimerREDRAW->isActive());
    EXPECT_EQ(receivedUpToNow(), QStringList{}); // membership goes out only with a load
    f.TimerREDRAW_Timer();
    EXPECT_EQ(f.labCELL(4)->text(), "Вых. 4\nВ видеостене 1");

    // The menu item does what the option does: output 1 leaves wall 0 for wall 2, keeping its input.
    click(1);
    f.mnuVW_N(2)->trigger();
    EXPECT_EQ(wallOf(1), 2);
    EXPECT_EQ(inputOf(1), 1);
    // The output is remembered so that the coming redraw can select it again.
    EXPECT_EQ(f.ReselectOutput, 1);
}

TEST_F(VideoWallEditor, TheRedrawAfterAChangeKeepsWhatTheUserChoseSinceThen) {
    // Output 2 joins wall 1 (outputs 2 and 4 for the last case); then, before the redraw, the user
    // clicks or not.  The redraw shows the selection the mouse made, else the changed output
    // alone, else nothing; and the wall chosen in the list since, else the selection's wall.
    struct Case {
        const char *what;
        QList<int> changed;
        // Runs between the change and the redraw; it gets the dialog as an argument because each
        // case opens a new one.
        std::function<void(frmVWSETUP &)> clicks;
        QList<int> shown;
        int wall; // shown in the wall list; 0 for none
    };
    // The expected wall is 0 whenever the selection has no single wall: output 3 is free, outputs
    // 2 and 3 differ, and an empty selection has none.
    const QList<Case> cases{
        {"no click", {2}, [](frmVWSETUP &) {}, {2}, 1},
        {"a click on another output", {2}, [&](frmVWSETUP &) { click(3); }, {3}, 0},
        {"a modifier click adding an output",
         {2},
         [&](frmVWSETUP &) { click(3, Qt::ControlModifier); },
         {2, 3},
         0},
        {"a modifier click taking the output off",
         {2},
         [&](frmVWSETUP &) { click(2, Qt::ControlModifier); },
         {},
         0},
        {"another wall chosen in the list",
         {2},
         [](frmVWSETUP &f) { ChooseListEntry(f.lstVW, f.lstVW->itemText(1)); },
         {2},
         2},
        {"two outputs changed, no click", {2, 4}, [](frmVWSETUP &) {}, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        form.reset();
        // The explicit zeros clear the wall groups that the preceding case left in the model.
        frmVWSETUP &f = open(2, 2, {0, 0, 0, 0});
        click(c.changed.first());
        // The first output is selected by a plain click and the others are added with Control, so
        // {2, 4} becomes a selection of two.
        for (int n : c.changed.mid(1))
            click(n, Qt::ControlModifier);
        joinWall(1);
        c.clicks(f);
        // Waits for the real timer instead of calling the handler, so the case also shows that the
        // change started it.
        ASSERT_TRUE(redrawn()) << "the delayed redraw came";
        EXPECT_EQ(f.Selection(), c.shown);
        EXPECT_EQ(f.FrameOUT->isEnabled(), !c.shown.isEmpty());
        // The list gives -1 when nothing is chosen, so adding 1 yields the wall number, or 0 for
        // none.
        EXPECT_EQ(f.lstVW->currentIndex() + 1, c.wall);
        EXPECT_EQ(f.FrameVW->isVisible(), c.wall > 0);
    }
}

// A bezel value being typed when the redraw comes goes into its wall, and the keyboard stays in its
// box.
TEST_F(VideoWallEditor, ABezelBeingTypedWhenTheRedrawComesIsKept) {
    // The selected output is in wall 1 while the list shows wall 2, so the typed 7 must go to wall
    // 2: the value belongs to the wall on the panel, not to the selection's wall.
    frmVWSETUP &f = open(2, 2, {0, 0, 0, 0});
    click(2);
    joinWall(1);
    ChooseListEntry(f.lstVW, f.lstVW->itemText(1));
    f.activateWindow(); // the dialog has the keyboard, as the one window on the screen
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ReplaceText(f.txtBEZEL_L, QStringLiteral("7"));
    // No Return was pressed and the box still has the focus, so the redraw itself has to store the
    // value before it fills the panel again.
    f.TimerREDRAW_Timer(); // the delayed redraw comes while the value is still being typed
    EXPECT_EQ(model().Walls.at(2).BezelLeft, 7);
    EXPECT_EQ(f.lstVW->currentIndex(), 1);
    EXPECT_EQ(f.txtBEZEL_L->text(), "7");
    EXPECT_EQ(QApplication::focusWidget(), f.txtBEZEL_L);
}

// Covers three selections: an output in a wall routes all members (2 and 4), free and walled
// outputs together route nothing, and free outputs alone go out in one command.
TEST_F(VideoWallEditor, AnInputChosenInsideAWallRoutesTheWholeWallAndAMixedSelectionCannotRoute) {
    frmVWSETUP &f = open(2, 2, {0, 2, 0, 2});
    click(2);
    EXPECT_EQ(f.FrameSWITCH->title(), basTONGUE::gMSG(45));
    // List entries count from 0 and inputs from 1, whereas mnuIN_Click() below takes the input
    // number itself.
    f.lstINPUT->setCurrentIndex(2); // input 3
    EXPECT_EQ(inputOf(2), 3);
    EXPECT_EQ(inputOf(4), 3);
    EXPECT_EQ(receivedUpToNow(), QStringList{"SET IN3 VIDEO OUT2,4"});
    EXPECT_TRUE(f.txtXO->toPlainText().endsWith("\nSET IN3 VIDEO OUT2,4"));

    f.TimerREDRAW_Timer();
    click(1);
    EXPECT_EQ(f.FrameSWITCH->title(), basTONGUE::gMSG(43));
    click(2, Qt::ControlModifier);
    EXPECT_TRUE(f.FrameSWITCH->isHidden());
    // The list is changed although its frame is hidden, to show that the handler itself refuses
    // and does not rely on the control being out of reach.
    f.lstINPUT->setCurrentIndex(3);
    EXPECT_EQ(inputOf(1), 1);
    f.mnuIN_Click(2);
    EXPECT_EQ(receivedUpToNow(), QStringList{});

    // Free outputs are routed one by one as selected.
    click(1);
    click(3, Qt::ControlModifier);
    f.mnuIN_Click(4);
    EXPECT_EQ(receivedUpToNow(), QStringList{"SET IN4 VIDEO OUT1,3"});
}

// Unlike wall membership, a rotation is sent without a load. The model changes at once as well,
// but the cell's shape follows with the redraw.
TEST_F(VideoWallEditor, ARotationGoesToTheDeviceAtOnceAndTurnsTheCell) {
    frmVWSETUP &f = open(2, 2);
    click(2);
    ASSERT_FALSE(f.lstROT->isHidden());
    EXPECT_EQ(f.lstROT->count(), 4);
    f.lstROT->setCurrentIndex(1); // 90°
    EXPECT_EQ(receivedUpToNow(), QStringList{"SET OUT2 ROTATION 90"});
    EXPECT_EQ(model().Outputs.at(2).Rotation, 90);
    f.TimerREDRAW_Timer();
    EXPECT_GT(f.imgCELL(2)->height(), f.imgCELL(2)->width());
    EXPECT_EQ(f.Selection(), QList<int>{2}); // selected again after the redraw
    click(1, Qt::ControlModifier);
    EXPECT_TRUE(f.lstROT->isHidden()); // several outputs: no rotation
}

// Names and virtual rotations are stored by wall number, from 1, while the list counts from 0, so
// entry 1 is wall 2. A new name is trimmed and kept in the program with no load called for; a new
// virtual rotation does call for one.
TEST_F(VideoWallEditor, TheWallPanelNamesTheWallAndChoosesItsVirtualRotation) {
    g().gVWName[2] = QStringLiteral("Hall");
    g().gVWVirtRot[2] = 180;
    model().Walls[2].BezelTop = 12;
    frmVWSETUP &f = open(2, 2, {0, 2, 0, 2});
    EXPECT_EQ(f.lstVW->itemText(1), "Видеостена 2. Hall");
    f.lstVW->setCurrentIndex(1);
    EXPECT_FALSE(f.FrameVW->isHidden());
    EXPECT_EQ(f.txtVWNAME->text(), "Hall");
    EXPECT_EQ(MAIN::ComboValue(*f.lstVIRTROT), "180");
    EXPECT_EQ(f.txtBEZEL_T->text(), "12");
    EXPECT_EQ(receivedUpToNow(), QStringList{}); // showing the wall's input routes nothing

    f.txtVWNAME->setText(QStringLiteral("  Lobby "));
    EXPECT_EQ(g().gVWName.at(2), "Lobby");
    EXPECT_EQ(f.lstVW->itemText(1), "Видеостена 2. Lobby");
    EXPECT_TRUE(f.imgLOAD->isHidden());
    f.lstVIRTROT->setCurrentIndex(1);
    EXPECT_EQ(g().gVWVirtRot.at(2), 90);
    EXPECT_FALSE(f.imgLOAD->isHidden());
}

TEST_F(VideoWallEditor, TheSideNamesStandWholeInsideTheDisplayPicture) {
    frmVWSETUP &f = open(2, 2, {1, 1, 0, 0});
    ChooseListEntry(f.lstVW, f.lstVW->itemText(0));
    ASSERT_TRUE(f.FrameVW->isVisible());
    // White letters reaching the picture's edge run into the panel's background.
    const QRect inside = f.Image1->geometry().adjusted(2, 2, -2, -2);
    for (const QLabel *name : {f.labNADP_L, f.labNADP_R, f.labNADP_T, f.labNADP_B}) {
        const Forms::TextFit fit = Forms::MeasureText(name);
        EXPECT_TRUE(fit.fits()) << name->text().toStdString();
        // The measured text is relative to its label and is moved by the label's position to be
        // comparable with the picture's geometry.
        const QRect text = fit.textRect.translated(name->pos());
        // QRect::right() is the last column inside the rectangle, hence the + 1 in the message to
        // print the edge itself.
        EXPECT_TRUE(inside.contains(text))
            << name->text().toStdString() << " at " << text.left() << ".." << text.right() + 1 << " in "
            << inside.left() << ".." << inside.right() + 1;
    }
}

// "Виртуальный поворот:" is longer than the caption column beside its list: it wraps onto a second
// line in its box, shown whole, and starts where the panel's other captions start.
TEST_F(VideoWallEditor, TheVirtualRotationCaptionWrapsWholeInsideTheCaptionColumn) {
    frmVWSETUP &f = open(2, 2, {1, 1, 0, 0});
    ChooseListEntry(f.lstVW, f.lstVW->itemText(0));
    ASSERT_TRUE(f.labVIRTROT->isVisible());
    EXPECT_EQ(f.labVIRTROT->text(), "Виртуальный поворот:");
    EXPECT_EQ(Forms::WholeText(f.labVIRTROT), QString());
    EXPECT_EQ(f.labVIRTROT->x(), f.labVWNAME->x());
    const Forms::TextFit fit = Forms::MeasureText(f.labVIRTROT);
    EXPECT_TRUE(fit.fits());
    // The text must be at least two font heights tall, which a caption kept on one line would not
    // reach.
    EXPECT_GE(fit.textRect.height(), 2 * f.labVIRTROT->fontMetrics().height()) << "two lines";
    // The check covers the whole dialog; filtering by this label's name keeps findings about other
    // controls out of this test.
    EXPECT_EQ(FitCheck::Check(&f, QStringLiteral("frmVWSETUP")).filter(QStringLiteral("labVIRTROT")),
              QStringList());
}

// Bezels range from 0 to 200: 250 becomes 200, and text that is no number becomes 0. The arrows
// obey the same limits, both on the press and on its repeats.
TEST_F(VideoWallEditor, BezelFieldsClampTypedValuesAndTheArrowsRepeat) {
    frmVWSETUP &f = open(2, 2, {1, 1, 0, 0});
    f.lstVW->setCurrentIndex(0);
    MAIN::VideoWallSlot &wall = model().Walls[1];
    // setText() alone commits nothing here; Return in the focused box ends the input as a user
    // would.
    const auto type = [&](QLineEdit *box, const char *text) {
        box->setText(QLatin1String(text));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
    };
    type(f.txtBEZEL_R, "250");
    EXPECT_EQ(f.txtBEZEL_R->text(), "200");
    EXPECT_EQ(wall.BezelRight, 200);
    EXPECT_FALSE(f.imgLOAD->isHidden());
    type(f.txtBEZEL_L, "abc");
    EXPECT_EQ(f.txtBEZEL_L->text(), "0");
    EXPECT_EQ(wall.BezelLeft, 0);

    // The earlier entries raised the load mark, so it is cleared by hand to see whether typing the
    // stored value raises it again.
    f.imgLOAD->hide();
    type(f.txtBEZEL_R, "200");
    EXPECT_TRUE(f.imgLOAD->isHidden()); // the stored value: nothing to load

    wall.BezelTop = 199;
    // The model was changed behind the panel's back. Going to no wall and back to wall 1 makes the
    // panel read 199; setting index 0 alone would change nothing.
    f.lstVW->setCurrentIndex(-1);
    f.lstVW->setCurrentIndex(0);
    QTest::mousePress(f.cmdBEZEL_T_UP, Qt::LeftButton);
    EXPECT_EQ(wall.BezelTop, 200); // one step at once
    EXPECT_EQ(f.Timer_autorepeat->interval(), 500);
    EXPECT_TRUE(f.Timer_autorepeat->isActive());
    // The first repeat shortens the interval from 500 to 100 ms. The value was 199, the press made
    // it 200, and the repeat must not pass that limit.
    f.Timer_autorepeat_Timer();
    EXPECT_EQ(wall.BezelTop, 200);
    EXPECT_EQ(f.Timer_autorepeat->interval(), 100);
    QTest::mouseRelease(f.cmdBEZEL_T_UP, Qt::LeftButton);
    EXPECT_FALSE(f.Timer_autorepeat->isActive());

    QTest::mousePress(f.cmdBEZEL_B_DN, Qt::LeftButton);
    f.Timer_autorepeat_Timer();
    QTest::mouseRelease(f.cmdBEZEL_B_DN, Qt::LeftButton);
    EXPECT_EQ(wall.BezelBottom, 0); // from 0: held at the lower end
}

// Shift with the read button reveals both views and still starts a read at step 4. Each double
// click removes the first line, here the empty one first, then the two commands, until nothing is
// left.
TEST_F(VideoWallEditor, TheProtocolViewsShowOnAModifiedReadClickAndLoseALineOnADoubleClick) {
    frmVWSETUP &f = open(2, 2);
    EXPECT_TRUE(f.txtXO->isHidden());
    QTest::mouseClick(f.cmdREAD, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(f.txtX->isHidden());
    EXPECT_FALSE(f.txtXO->isHidden());
    EXPECT_EQ(f.PollStep, 4);
    f.txtXO->setPlainText(QStringLiteral("\nSET IN1 VIDEO OUT1\nSET IN2 VIDEO OUT2"));
    // Mouse events of a text edit arrive at its viewport, so the double click is sent there and
    // not to the edit itself.
    QTest::mouseDClick(f.txtXO->viewport(), Qt::LeftButton);
    EXPECT_EQ(f.txtXO->toPlainText(), "SET IN1 VIDEO OUT1\nSET IN2 VIDEO OUT2");
    QTest::mouseDClick(f.txtXO->viewport(), Qt::LeftButton);
    QTest::mouseDClick(f.txtXO->viewport(), Qt::LeftButton);
    EXPECT_EQ(f.txtXO->toPlainText(), "");
}

// Load() without Show() must neither start polling nor send anything; the tests that see a
// read-back get it through start(), which shows the dialog.
TEST_F(VideoWallEditor, LoadingTheFormAloneLeavesTheDeviceAlone) {
    frmVWSETUP f;
    f.Load();
    EXPECT_TRUE(f.isLoaded());
    EXPECT_FALSE(f.TimerPOLL->isActive());
    EXPECT_EQ(receivedUpToNow(), QStringList{});
    f.Unload();
}

} // namespace
