/*
 * These tests turn the mouse wheel over a form and watch where the movement goes. While a form is
 * hooked, wheel events on its controls are gathered into notches of 120 and passed to the form's
 * MouseWheel with a screen position. The form then picks the control under that position and calls
 * the scrolling or printing routine for it. Hook belongs to loading and Unhook to unloading, so
 * the fixture shows the form before each test and unloads it afterwards. The last tests call the
 * routines directly, without a hook.
 */
#include "common/bas_wheelhook.h"

#include "platform/form.h"
#include "platform/grid.h"
#include "platform/picture_box.h"
#include "testkit/user_input.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A chooser like the layout-variant one: a grid of 40 listed rows and a picture box; its
// MouseWheel goes through the controls that have a window and contain the pointer.
class frmWHEEL : public Forms::Form {
  public:
    frmWHEEL() : Form("frmWHEEL") {
        setClientSize(6000, 6000);
        gridLIST = add<Forms::Grid>("gridLIST", {0, 0, 6000, 4500});
        picINFO = add<Forms::PictureBox>("picINFO", {0, 4600, 6000, 1000});
        gridLIST->setCols(2);
        // Row 0 is the heading row, so 41 rows give 40 listed ones.
        gridLIST->setRows(41);
        for (int r = 1; r <= 40; ++r) {
            gridLIST->setTextMatrix(r, 0, QString::number(r));
            // Heights are given in units of 15 to a pixel, so each row is 33 pixels high.
            gridLIST->setRowHeight(r, 33 * 15);
        }
    }
    Forms::Grid *gridLIST;
    Forms::PictureBox *picINFO;
    QList<qint32> rotations;

    // The rotation is recorded before the search, so a test also sees a notch that no control
    // took. The first visible grid or picture box under the pointer ends the search, so one notch
    // never acts on two controls.
    void MouseWheel(int MouseKeys, int Rotation, int Xpos, int Ypos) override {
        rotations.append(Rotation);
        for (const Forms::Control &c : Controls()) {
            QWidget *w = c.widget();
            if (!c.hasOwnWindow() || !w || !w->isVisible() || !basWHEELHOOK::IsPointInWindow(w, Xpos, Ypos))
                continue;
            if (c.Kind() == Forms::ControlKind::Grid)
                return basWHEELHOOK::ScrollGridRow(gridLIST, MouseKeys, Rotation, Xpos, Ypos);
            if (c.Kind() == Forms::ControlKind::PictureBox)
                return basWHEELHOOK::PrintWheelInfo(picINFO, MouseKeys, Rotation, Xpos, Ypos);
        }
    }

  protected:
    void Form_Load() override { basWHEELHOOK::Hook(this); }
    void Form_Unload(bool &) override { basWHEELHOOK::Unhook(this); }
};

// sendEvent delivers the event before it returns, so the result can be checked at once. The screen
// position has to be real, because the form finds its control by it.
void turnWheel(QWidget *target, QPoint angle, QPoint at = {20, 20}) {
    QWheelEvent event(
        at, target->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

class WheelHook : public ::testing::Test {
  protected:
    void SetUp() override {
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Row 10 leaves room to scroll both ways.
        form.gridLIST->setTopRow(10);
    }
    void TearDown() override { form.Unload(); }
    frmWHEEL form;
};

TEST_F(WheelHook, OneNotchScrollsTheGridExactlyOneRow) {
    turnWheel(form.gridLIST->viewport(), {0, -120});
    EXPECT_EQ(form.gridLIST->TopRow(), 11);
    turnWheel(form.gridLIST->viewport(), {0, 120});
    turnWheel(form.gridLIST->viewport(), {0, 120});
    EXPECT_EQ(form.gridLIST->TopRow(), 9);
    EXPECT_EQ(form.rotations, (QList<qint32>{-120, 120, 120}));
}

// Scrolling counts shown rows, not row numbers: with rows 11 and 12 hidden, the notch after row 10
// brings row 13 to the top.
TEST_F(WheelHook, OverHiddenRowsANotchScrollsOneShownRow) {
    // Rows hidden at the top and between: notch by notch to the end of the list and back, the top
    // of the view steps through every shown row, one at a time, and names the row it shows.
    Forms::Grid *grid = form.gridLIST;
    const QList<int> hidden{1, 2, 11, 12, 20, 31, 32, 33};
    QList<int> shown;
    for (int r = 1; r <= 40; ++r) {
        grid->setRowHeight(r, hidden.contains(r) ? 0 : 33 * 15);
        if (!hidden.contains(r))
            shown.append(r);
    }
    grid->setTopRow(1);
    QCoreApplication::processEvents(); // the view takes the rows' new heights
    // The scroll bar counts shown rows from 0, so its end is the 32 shown rows less those that fit
    // whole into the view.
    const int last = int(shown.size()) - grid->viewport()->height() / 33; // the last top of the list
    ASSERT_EQ(grid->verticalScrollBar()->maximum(), last);
    // Collects the different top rows met in 40 notches, more than the list needs; at its end the
    // top stays put and adds nothing. A positive count moves down the list here.
    const auto tops = [&](int notches) {
        QList<int> seen{grid->TopRow()};
        for (int notch = 0; notch < 40; ++notch) {
            TurnWheel(grid->viewport(), QPoint(20, 20), notches);
            if (grid->TopRow() != seen.last())
                seen.append(grid->TopRow());
            // The view does not count the heading row, so its row numbers are one lower than the
            // grid's.
            EXPECT_EQ(grid->TopRow() - 1, grid->rowAt(0)) << "notch " << notch;
        }
        return seen;
    };
    EXPECT_EQ(tops(1), shown.mid(0, last + 1));
    QList<int> upwards = shown.mid(0, last + 1);
    std::reverse(upwards.begin(), upwards.end());
    EXPECT_EQ(tops(-1), upwards);
}

// Three movements of -40 make one notch of -120. The turn of 360 then arrives as three separate
// calls, so four rotations are recorded and the top row goes 10, 11, 8.
TEST_F(WheelHook, FineMovementsAddUpToNotchesAndSidewaysMovementIsLeftAlone) {
    turnWheel(form.gridLIST->viewport(), {0, -40});
    turnWheel(form.gridLIST->viewport(), {0, -40});
    EXPECT_TRUE(form.rotations.isEmpty());
    turnWheel(form.gridLIST->viewport(), {0, -40});
    EXPECT_EQ(form.rotations, QList<qint32>{-120});
    turnWheel(form.gridLIST->viewport(), {0, 360}); // a fast turn: three notches
    EXPECT_EQ(form.rotations.size(), 4);
    EXPECT_EQ(form.gridLIST->TopRow(), 8);
    turnWheel(form.gridLIST->viewport(), {120, 0});
    EXPECT_EQ(form.rotations.size(), 4);
}

TEST_F(WheelHook, PictureBoxShowsTheDirection) {
    turnWheel(form.picINFO, {0, -120});
    EXPECT_EQ(form.picINFO->PrintedLines(), QStringList{"MouseWheel Down"});
    turnWheel(form.picINFO, {0, 120});
    // The earlier line is gone: the box shows just the latest direction.
    EXPECT_EQ(form.picINFO->PrintedLines(), QStringList{"MouseWheel Up"});
    EXPECT_EQ(form.gridLIST->TopRow(), 10);
}

TEST_F(WheelHook, AfterUnhookTheGridScrollsOnItsOwnAgain) {
    // Form_Unload will unhook the form again at tear-down, so Unhook must accept a form that is no
    // longer hooked.
    basWHEELHOOK::Unhook(&form);
    turnWheel(form.gridLIST->viewport(), {0, -120});
    EXPECT_TRUE(form.rotations.isEmpty());
    EXPECT_GT(form.gridLIST->TopRow(), 11); // Qt's own wheel handling moves several rows
}

// A positive rotation moves up and any other value, 0 included, moves down. From row 1 four steps
// reach row 5, and the further ones must leave it there.
TEST(WheelHookRoutines, GridStaysWithinRowOneAndTheLastRow) {
    Forms::Grid grid;
    grid.resize(200, 60); // one row in view, so the last row can come to the top
    grid.horizontalHeader()->hide();
    grid.setCols(1);
    grid.setRows(6);
    for (int r = 1; r < 6; ++r)
        grid.setRowHeight(r, 33 * 15);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    basWHEELHOOK::ScrollGridRow(&grid, 0, 120, 0, 0);
    EXPECT_EQ(grid.TopRow(), 1);
    for (int i = 0; i < 8; ++i)
        basWHEELHOOK::ScrollGridRow(&grid, 0, 0, 0, 0); // a rotation of 0 scrolls down
    EXPECT_EQ(grid.TopRow(), 5);
}

TEST(WheelHookRoutines, PointsOnTheEdgesCountAsInside) {
    Forms::Form form("frmEDGE");
    form.setClientSize(3000, 1500);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.move(-300, 40); // on a monitor left of the primary one
    // The window system may carry out the move later, so the test waits up to two seconds for the
    // new position before it takes the edges.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.frameGeometry().topLeft() == QPoint(-300, 40); }, 2000));
    const QRect r = form.frameGeometry();
    // Left plus width is one pixel beyond QRect::right(). The check accepts that pixel too and
    // refuses the next one; the bottom edge works the same way.
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    EXPECT_TRUE(basWHEELHOOK::IsPointInWindow(&form, r.left(), r.top()));
    EXPECT_TRUE(basWHEELHOOK::IsPointInWindow(&form, right, bottom));
    EXPECT_TRUE(basWHEELHOOK::IsPointInWindow(&form, -250, 50));
    EXPECT_FALSE(basWHEELHOOK::IsPointInWindow(&form, right + 1, bottom));
    EXPECT_FALSE(basWHEELHOOK::IsPointInWindow(&form, r.left() - 1, r.top()));
    EXPECT_FALSE(basWHEELHOOK::IsPointInWindow(&form, right, bottom + 1));
    EXPECT_EQ(basWHEELHOOK::FindFormByHwnd(&form), &form);
    form.Unload();
    // Unload takes the form out of the search although the object itself still exists.
    EXPECT_EQ(basWHEELHOOK::FindFormByHwnd(&form), nullptr);
}

} // namespace
