// The picture-in-picture user-layout editor: the three forms of a layout, and the dialog against the
// fake multiviewer: what it shows, what the arrows, presets and the preview drag do, what it tries
// on the device and what it stores on closing.
#include "multiviewer/frm_pip_setup.h"

#include "multiviewer/main_layouts.h"
#include "multiviewer/tests/editor_test_support.h"
#include "testkit/qstring_printer.h"

#include "platform/dialogs.h"
#include "platform/picture_box.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using EditorTest::kWaitMs;
using MAIN::g;
using PIPUserLayout::Entry;

// Joins only the four numbers, so a check on the rectangle does not depend on the active flag or
// the description.
QString rect(const Entry &e) {
    return QStringLiteral("%1 %2 %3 %4").arg(e.PosX).arg(e.PosY).arg(e.SizeW).arg(e.SizeH);
}

// Positions are held to 1..100 first, and each size then gets at most 101 minus its position and
// at least 1. At x = 5 a width of 100 becomes 96, and at 90 95 a size of 50 50 becomes 11 6.
TEST(PIPUserLayout, TheRectangleStaysOnTheScreenWithOneHundredAndOneAsTheLimit) {
    struct Case {
        Entry in;
        const char *out;
    };
    const QList<Case> cases{
        {{true, 5, 1, 100, 20, {}}, "5 1 96 20"},
        {{true, 1, 1, 100, 100, {}}, "1 1 100 100"},
        {{true, 0, -3, 0, 250, {}}, "1 1 1 100"},
        {{true, 90, 95, 50, 50, {}}, "90 95 11 6"},
        {{true, 100, 100, 100, 100, {}}, "100 100 1 1"},
    };
    // Each case is copied because ClampRect changes the entry in place and the list is const.
    for (Case c : cases) {
        PIPUserLayout::ClampRect(c.in);
        EXPECT_EQ(rect(c.in), QLatin1String(c.out));
    }
}

TEST(PIPUserLayout, StoredTextListLineAndCommandFollowEachOther) {
    // The number before the comma is the active flag, and 7 counts as active just as 1 does.
    // Missing numbers become 1 1 20 20, and an empty text gives an inactive entry.
    const QList<std::pair<const char *, const char *>> shown{
        {"1,10 10 30 30 Camera", "+  10 10 30 30 Camera"},
        {"0,  5 5 20 20", "-  5 5 20 20"},
        {"7,", "+  1 1 20 20"},
        {"", "-  1 1 20 20"},
    };
    for (const auto &[stored, line] : shown)
        EXPECT_EQ(PIPUserLayout::ListLineFromStored(QLatin1String(stored)), QLatin1String(line))
            << "stored " << stored;

    // Runs of blanks between the numbers are skipped and "x" reads as 0, which parsing does not
    // clamp. The description loses its outer blanks but keeps the double one inside.
    const Entry e = PIPUserLayout::ParseListLine(QStringLiteral("+  10  12 30 x   Big  Camera "));
    EXPECT_TRUE(e.Active);
    EXPECT_EQ(rect(e), "10 12 30 0");
    EXPECT_EQ(e.Descr, "Big  Camera");
    EXPECT_FALSE(PIPUserLayout::ParseListLine(QStringLiteral("-  1 1 20 20")).Active);
    EXPECT_EQ(PIPUserLayout::ListLine(e), "+  10 12 30 0 Big  Camera");

    EXPECT_EQ(PIPUserLayout::StoredFromListLine(QStringLiteral("+  10 10 30 30 Camera")),
              "1,10 10 30 30 Camera");
    // The text after the sign is carried over as it is, so the trailing blank of a line without
    // description reaches the stored form.
    EXPECT_EQ(PIPUserLayout::StoredFromListLine(QStringLiteral("-  1 1 20 20 ")), "0,1 1 20 20 ");

    const Entry camera{true, 10, 10, 30, 30, QStringLiteral("Camera")};
    // Output 0 means no OUT prefix. The bar separates two commands, which reach the device one
    // after the other.
    EXPECT_EQ(PIPUserLayout::TryCommand(camera, 0), "SET MULTIVIEW PIP|SET PIP USER 10 10 30 30");
    EXPECT_EQ(PIPUserLayout::TryCommand(camera, 2), "SET OUT2 MULTIVIEW PIP|SET OUT2 PIP USER 10 10 30 30");
}

// The third argument is added before rounding: 1440 / 3840 is 37.5 %, plus 1 is 38.5, which rounds
// to 38. Rounding first would give 39. A full length of 0 yields 1 here instead of a division.
TEST(PIPUserLayout, PreviewLengthsBecomeWholePercentagesWithHalvesToEven) {
    EXPECT_EQ(PIPUserLayout::ToPercent(1440, 3840, 1), 38); // 38.5
    EXPECT_EQ(PIPUserLayout::ToPercent(1824, 3840, 1), 48); // 48.5
    EXPECT_EQ(PIPUserLayout::ToPercent(1920, 3840, 0), 50);
    EXPECT_EQ(PIPUserLayout::ToPercent(100, 0, 1), 1);
}

class PIPEditor : public EditorTest::OverSerial {
  protected:
    void SetUp() override {
        OverSerial::SetUp();
        // The model has three user layouts but four are stored, so the tests can see that the
        // surplus one is neither listed nor changed.
        model().PIPUserModes = 3;
        g().gPIPUserMode[1] = QStringLiteral("1,10 10 30 30 Camera");
        g().gPIPUserMode[2] = QStringLiteral("0,");
        g().gPIPUserMode[3] = QStringLiteral("1,90 5 20 20");
        g().gPIPUserMode[4] = QStringLiteral("1,1 1 50 50 Fourth");
    }
    // The form is destroyed first, while what the base class set up still exists.
    void TearDown() override {
        form.reset();
        OverSerial::TearDown();
    }
    // The reference holds until the next open(), which replaces the form.
    frmPIPSETUP &open() {
        form = std::make_unique<frmPIPSETUP>();
        form->Show();
        return *form;
    }
    QStringList lines() const {
        QStringList texts;
        for (int i = 0; i < form->lstPIPUserModes->count(); ++i)
            texts.append(form->lstPIPUserModes->item(i)->text());
        return texts;
    }
    QString values() const {
        return form->txtPOS_HOR->text() + u' ' + form->txtPOS_VERT->text() + u' ' +
               form->txtSIZE_HOR->text() + u' ' + form->txtSIZE_VERT->text();
    }
    // Rows count from 0 but gPIPUserMode from 1, so row 0 edits gPIPUserMode[1].
    void choose(int row) { form->lstPIPUserModes->setCurrentRow(row); }

    Forms::ScriptedDialogs dialogs;
    std::unique_ptr<frmPIPSETUP> form;
};

TEST_F(PIPEditor, TheModelsLayoutsAreListedAndClosingStoresThemAndRebuildsTheLayoutTable) {
    frmPIPSETUP &f = open();
    // Only the line taken is rewritten in the editor's form; the others stand as stored.
    EXPECT_EQ(lines(), (QStringList{"+  10 10 30 30 Camera", "-  1 1 20 20", "+  90 5 20 20"}));
    EXPECT_EQ(values(), "10 10 30 30");
    EXPECT_TRUE(f.selACTIVE->isChecked());
    EXPECT_EQ(f.txtDESCR->text(), "Camera");
    EXPECT_EQ(f.txtOUTPUT->text(), "Загружать на выход: 0");

    choose(1);
    EXPECT_TRUE(f.selNOTACTIVE->isChecked());
    f.selACTIVE->click();
    f.txtDESCR->setText(QStringLiteral(" Lecturer "));
    // Each edit goes into the list line at once, with the description trimmed.
    EXPECT_EQ(lines().at(1), "+  1 1 20 20 Lecturer");
    choose(0);
    f.selNOTACTIVE->click();
    // Index 0 means not found: activating a layout in the editor does not touch the layout table
    // until the dialog closes.
    EXPECT_EQ(MAIN::FindLayout(QStringLiteral("2-USER-2")), 0);

    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(g().gPIPUserMode.at(1), "0,10 10 30 30 Camera");
    EXPECT_EQ(g().gPIPUserMode.at(2), "1,1 1 20 20 Lecturer");
    EXPECT_EQ(g().gPIPUserMode.at(3), "1,90 5 20 20");
    EXPECT_EQ(g().gPIPUserMode.at(4), "1,1 1 50 50 Fourth");
    // A layout that was switched off gets no entry when the table is rebuilt.
    EXPECT_EQ(MAIN::FindLayout(QStringLiteral("2-USER-1")), 0);
    EXPECT_NE(MAIN::FindLayout(QStringLiteral("2-USER-2")), 0);
    EXPECT_NE(MAIN::FindLayout(QStringLiteral("2-USER-3")), 0);
    EXPECT_EQ(MAIN::FindLayout(QStringLiteral("2-USER-4")), 0); // beyond the model's count
    EXPECT_EQ(receivedUpToNow(), QStringList{});                // closing sends nothing
}

TEST_F(PIPEditor, TheLargePresetMovesTheWindowRatherThanShrinkingIt) {
    frmPIPSETUP &f = open();
    choose(2); // x = 90
    f.cmdSIZE(2)->click();
    // A width of 50 fits only up to x = 101 - 50 = 51, so x moves back from 90, while y = 5
    // already leaves room. The small preset afterwards keeps x at 51.
    EXPECT_EQ(values(), "51 5 50 50");
    EXPECT_EQ(lines().at(2), "+  51 5 50 50 ");
    f.cmdSIZE(0)->click();
    EXPECT_EQ(values(), "51 5 15 15");
}

TEST_F(PIPEditor, AnArrowStepsAtOnceThenRepeatsAndTheClampHoldsTheWindowOnTheScreen) {
    g().gPIPUserMode[1] = QStringLiteral("1,5 1 100 20");
    frmPIPSETUP &f = open();
    EXPECT_EQ(values(), "5 1 96 20");
    QTest::mousePress(f.cmdPOS_HOR_UP, Qt::LeftButton);
    // The press itself makes the first step, before any timer tick. With x at 6 the width can be
    // at most 101 - 6 = 95.
    EXPECT_EQ(values(), "6 1 95 20");
    EXPECT_TRUE(f.Timer_autorepeat->isActive());
    EXPECT_EQ(f.Timer_autorepeat->interval(), 500);
    // The timer handler is called directly, so the test need not wait. The first repeat shortens
    // the interval from 500 to 100 ms.
    f.Timer_autorepeat_Timer();
    EXPECT_EQ(values(), "7 1 94 20");
    EXPECT_EQ(f.Timer_autorepeat->interval(), 100);
    QTest::mouseRelease(f.cmdPOS_HOR_UP, Qt::LeftButton);
    EXPECT_FALSE(f.Timer_autorepeat->isActive());

    QTest::mousePress(f.cmdSIZE_VERT_DN, Qt::LeftButton);
    // The press takes the height from 20 to 19, and thirty more steps would pass zero, so the
    // lower limit of 1 has to hold.
    for (int i = 0; i < 30; ++i)
        f.Timer_autorepeat_Timer();
    QTest::mouseRelease(f.cmdSIZE_VERT_DN, Qt::LeftButton);
    EXPECT_EQ(values(), "7 1 94 1");
    EXPECT_EQ(lines().at(0), "+  7 1 94 1 ");
}

TEST_F(PIPEditor, DraggingThePreviewMovesAndSizesTheWindowInWholePercentages) {
    frmPIPSETUP &f = open();
    choose(1); // 1 1 20 20: the Preview is 768 x 432 twips at the box's corner
    ASSERT_EQ(Forms::Left(f.Preview), Forms::Left(f.box));
    // At 15 twips a pixel, 768 twips are 51.2 pixels; 51 whole pixels make 765.
    ASSERT_EQ(Forms::Width(f.Preview), 765); // 768 twips on whole pixels
    // Mouse coordinates are relative to the Preview. A grab away from the right and bottom edges
    // moves the window.
    f.Preview_MouseDown(300, 100);
    EXPECT_EQ(f.DragMode, 1);
    f.Preview_MouseMove(Qt::LeftButton, 300 + 1440, 100);
    f.Preview_MouseUp();
    EXPECT_EQ(values(), "38 1 20 20"); // 1440 / 3840 = 37.5 %, plus 1, halves to even

    // A grab 50 twips above the bottom edge changes the height only. Adding 435 twips to about 432
    // gives roughly 40 % of the box's 2160; sizes get no plus 1.
    f.Preview_MouseDown(300, Forms::Height(f.Preview) - 50);
    EXPECT_EQ(f.DragMode, 3);
    EXPECT_TRUE(f.boxPreview->isHidden());
    f.Preview_MouseMove(Qt::LeftButton, 300, Forms::Height(f.Preview) - 50 + 435);
    f.Preview_MouseUp();
    EXPECT_EQ(values(), "38 1 20 40");
    EXPECT_FALSE(f.boxPreview->isHidden());

    // Near the right edge the drag changes the width: 765 + 390 = 1155 twips, 30 % of 3840.
    f.Preview_MouseDown(Forms::Width(f.Preview) - 60, 600);
    EXPECT_EQ(f.DragMode, 2);
    f.Preview_MouseMove(Qt::NoButton, 5000, 600); // no button held: nothing moves
    f.Preview_MouseMove(Qt::LeftButton, Forms::Width(f.Preview) - 60 + 390, 600);
    f.Preview_MouseUp();
    EXPECT_EQ(values(), "38 1 30 40");
    EXPECT_EQ(lines().at(1), "-  38 1 30 40 ");
}

TEST_F(PIPEditor, APreviewDraggedOffTheScreenSnapsBackOnRelease) {
    frmPIPSETUP &f = open();
    QTest::mousePress(f.Preview, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    const QPoint to(10 + 300, 10 + 200);
    // The event is built by hand to carry the held left button, since a move without it is
    // ignored. The 300 x 200 pixels are 4500 x 3000 twips, more than the whole box.
    QMouseEvent move(
        QEvent::MouseMove, to, f.Preview->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.Preview, &move);
    // During the drag the Preview may leave the box; the clamp shows in its place only after the
    // release.
    EXPECT_GT(Forms::Left(f.Preview) + Forms::Width(f.Preview), Forms::Left(f.box) + Forms::Width(f.box));
    QTest::mouseRelease(f.Preview, Qt::LeftButton, Qt::NoModifier, QPoint(310, 210));
    EXPECT_EQ(values(), "100 100 1 1");
    EXPECT_LE(Forms::Left(f.Preview) + Forms::Width(f.Preview), Forms::Left(f.box) + Forms::Width(f.box));
    EXPECT_LE(Forms::Top(f.Preview) + Forms::Height(f.Preview), Forms::Top(f.box) + Forms::Height(f.box));
}

TEST_F(PIPEditor, TryingSendsTheLayoutToTheChosenOutputOrToTheOnlyOne) {
    // The form takes its output number from gDialogResult, so this must be set before opening.
    WindowState::g().gDialogResult = 2;
    frmPIPSETUP &f = open();
    EXPECT_EQ(f.txtOUTPUT->text(), "Загружать на выход: 2");
    f.cmdPROBE->click();
    EXPECT_EQ(receivedUpToNow(), (QStringList{"SET OUT2 MULTIVIEW PIP", "SET OUT2 PIP USER 10 10 30 30"}));
    f.Unload();

    // Entry 0 of Outputs stands for no output, so two entries mean a single one. The output label
    // is then empty and the commands carry no prefix.
    model().Outputs = QList<MAIN::ModelOutput>(2);
    frmPIPSETUP &single = open();
    EXPECT_EQ(single.txtOUTPUT->text(), "");
    choose(1); // not used: tried all the same
    single.cmdPROBE->click();
    EXPECT_EQ(receivedUpToNow(), (QStringList{"SET MULTIVIEW PIP", "SET PIP USER 1 1 20 20"}));
}

TEST_F(PIPEditor, UndoRestoresTheLayoutsAsOpenedUnlessCancelled) {
    frmPIPSETUP &f = open();
    f.cmdSIZE(0)->click();
    choose(2);
    f.cmdSIZE(2)->click();
    // The middle line was never chosen and stands as listed. The third has moved to x = 51 and
    // ends in a blank, having no description.
    const QStringList edited{"+  10 10 15 15 Camera", "-  1 1 20 20", "+  51 5 50 50 "};
    EXPECT_EQ(lines(), edited);

    // The answer is queued before the click, because the click handler asks for it at once.
    dialogs.answerMsgBox(Forms::MsgAnswer::Cancel);
    f.cmdUNDO->click();
    EXPECT_EQ(lines(), edited);
    // An ASSERT, so that the test stops here rather than reading the first request of an empty
    // list.
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests().at(0).title, basTONGUE::gMSG(15));
    EXPECT_EQ(dialogs.requests().at(0).buttons, Forms::MsgButtons::OkCancel);

    dialogs.answerMsgBox(Forms::MsgAnswer::Ok);
    f.cmdUNDO->click();
    // Undo also selects the first row again, so the fields show that layout and not the one edited
    // last.
    EXPECT_EQ(lines(), (QStringList{"+  10 10 30 30 Camera", "-  1 1 20 20", "+  90 5 20 20"}));
    EXPECT_EQ(f.lstPIPUserModes->currentRow(), 0);
    EXPECT_EQ(values(), "10 10 30 30");
}

} // namespace
