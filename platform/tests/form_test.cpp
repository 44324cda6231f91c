/*
 * Checks the form layer from the outside: controls and their captions, loading, activation and
 * unloading, keys, twips, waits inside running code, and dialogs. Two small forms serve as
 * fixtures; their event handlers count calls into public fields, which the tests read after
 * driving the form by method calls or simulated input. Calls that block, such as a modal form or a
 * shown input box, are worked by a zero-delay timer queued beforehand, which fires inside the
 * blocking call's event loop. Dialogs run in three modes here: answered from a script, really
 * shown, or neither, when they answer at once.
 */
#include "platform/form.h"

#include "platform/box_caption.h"
#include "platform/box_owner.h"
#include "platform/dialogs.h"
#include "platform/do_events.h"
#include "testkit/drawn_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using Forms::ControlKind;

// A small form with one control of most kinds, a control array and a menu.
class frmSAMPLE : public Forms::Form {
  public:
    // The order of the add calls matters: the collection test expects the controls in just this
    // order, and the Tab key tests walk from txtNAME to cmdOK to cmdCANCEL. FrameA comes first
    // because later controls are placed in it.
    explicit frmSAMPLE(QWidget *owner = nullptr) : Form("frmSAMPLE", owner) {
        setCaption("Sample");
        // At 15 twips to a pixel this is 320 by 240 pixels; the twips test relies on the width.
        setClientSize(4800, 3600);
        FrameA = add<QGroupBox>("FrameA", {60, 60, 4600, 1500});
        labTOP = add<QLabel>("labTOP", {120, 300, 2000, 255}, FrameA);
        // The three members stand at 600, 900 and 1200 twips from the top, with indices 0 to 2.
        for (int i = 0; i < 3; ++i)
            add(chkOUT, i, {120, 600 + 300 * i, 1500, 255}, FrameA);
        imgLOGO = add<QLabel>(ControlKind::Image, "imgLOGO", {2400, 300, 900, 900}, FrameA);
        txtNAME = add<QLineEdit>("txtNAME", {120, 1700, 2000, 315});
        cmdOK = add<QPushButton>("cmdOK", {2400, 3000, 1000, 400});
        cmdCANCEL = add<QPushButton>("cmdCANCEL", {3500, 3000, 1000, 400});
        Timer1 = addTimer("Timer1", 10);
        mnuPOP = addPopupMenu("mnuPOP", "Pop");
        mnuITEM = addMenuItem(mnuPOP, "mnuITEM", "Item");
        mnuSEP = addMenuItem(mnuPOP, "mnuSEP", "-");
        setDefaultButton(cmdOK);
        setCancelButton(cmdCANCEL);
        connect(cmdOK, &QPushButton::clicked, this, [this] { ++okClicks; });
        // Escape reaches Form_Unload by way of this click, so the modal test can end its form with
        // a key.
        connect(cmdCANCEL, &QPushButton::clicked, this, [this] { Unload(); });
        connect(Timer1, &QTimer::timeout, this, [this] { ++ticks; });
    }

    QGroupBox *FrameA;
    QLabel *labTOP;
    // Initialised before the constructor's body runs, so the array is ready when add fills it. The
    // name given here is the one its members carry in Controls().
    Forms::ControlArray<QCheckBox> chkOUT{"chkOUT"};
    QLabel *imgLOGO;
    QLineEdit *txtNAME;
    QPushButton *cmdOK;
    QPushButton *cmdCANCEL;
    QTimer *Timer1;
    QMenu *mnuPOP;
    QAction *mnuITEM;
    QAction *mnuSEP;

    int loads = 0;
    int activates = 0;
    int unloads = 0;
    int okClicks = 0;
    int ticks = 0;
    // Set by a test to make Form_Unload refuse; it stays in force until the test clears it.
    bool refuseUnload = false;

  protected:
    void Form_Load() override { ++loads; }
    void Form_Activate() override { ++activates; }
    // Counts each request, refused ones too, so a refusal followed by a successful close gives 2.
    void Form_Unload(bool &Cancel) override {
        ++unloads;
        Cancel = refuseUnload;
    }
};

// A menu item captioned "-" is a separator: the open menu draws its line there, and no text.
TEST(Form, AMenuItemCaptionedWithADashShowsALineWithoutText) {
    frmSAMPLE form;
    form.mnuPOP->addAction(QStringLiteral("Last")); // a separator at the end is not shown
    form.mnuPOP->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.mnuPOP));
    EXPECT_TRUE(form.mnuSEP->isSeparator());
    const QRect line = form.mnuPOP->actionGeometry(form.mnuSEP);
    // An empty rectangle would hold no marks at all, and the check below would pass without having
    // looked at the line.
    ASSERT_FALSE(line.isEmpty());
    EXPECT_LE(ReadDrawnText(form.mnuPOP, line).marks.size(), 1); // the line alone
    form.mnuPOP->hide();
}

TEST(Form, ControlsCollectionKeepsCreationOrderNamesIndicesAndKinds) {
    frmSAMPLE form;
    QStringList seen;
    // Array members are written as name(index), so the one joined string checks order, names and
    // indices together.
    for (const Forms::Control &c : form.Controls())
        seen << (c.isArrayMember() ? QString("%1(%2)").arg(c.Name()).arg(c.Index()) : c.Name());
    EXPECT_EQ(seen.join(' ').toStdString(),
              "FrameA labTOP chkOUT(0) chkOUT(1) chkOUT(2) imgLOGO txtNAME cmdOK cmdCANCEL Timer1 mnuPOP "
              "mnuITEM mnuSEP");
    EXPECT_EQ(form.findControl("chkOUT", 1)->object(), form.chkOUT(1));
    EXPECT_FALSE(form.findControl("chkOUT"));    // an array member needs its index
    EXPECT_FALSE(form.findControl("labTOP", 0)); // a plain control has none
    EXPECT_EQ(form.findControl("imgLOGO")->Kind(), ControlKind::Image);
    EXPECT_TRUE(form.mnuSEP->isSeparator());
    EXPECT_EQ(form.chkOUT.LBound(), 0);
    EXPECT_EQ(form.chkOUT.UBound(), 2);
    EXPECT_EQ(form.chkOUT(7), nullptr);

    // Deleting the widget directly must also take it out of the form's list and the array: 13
    // controls become 12, and the highest index left is 1.
    delete form.chkOUT(2);
    EXPECT_EQ(form.Controls().size(), 12u);
    EXPECT_FALSE(form.chkOUT.exists(2));
    EXPECT_EQ(form.chkOUT.Count(), 2);
    EXPECT_EQ(form.chkOUT.UBound(), 1);
}

TEST(Form, CaptionToolTipAndTagFollowTheKind) {
    frmSAMPLE form;
    auto lab = *form.findControl("labTOP");
    // Line ends are CR LF on the caller's side and a bare LF in the widget; Caption() gives back
    // the caller's form. The window's own caption at the end of this test follows the same rule.
    EXPECT_TRUE(lab.setCaption("two\r\nlines"));
    EXPECT_EQ(form.labTOP->text(), "two\nlines");
    EXPECT_EQ(lab.Caption(), "two\r\nlines");

    auto frame = *form.findControl("FrameA");
    EXPECT_TRUE(frame.setCaption("Outputs"));
    EXPECT_EQ(form.FrameA->title(), "Outputs");

    auto menu = *form.findControl("mnuITEM");
    EXPECT_TRUE(menu.setCaption("Open"));
    EXPECT_EQ(form.mnuITEM->text(), "Open");
    EXPECT_FALSE(menu.setToolTipText("no tool tips on menus"));

    auto text = *form.findControl("txtNAME");
    EXPECT_FALSE(text.setCaption("text boxes have no caption"));
    EXPECT_TRUE(text.setToolTipText("name|with bar"));
    EXPECT_EQ(form.txtNAME->toolTip(), "name|with bar");

    auto timer = *form.findControl("Timer1");
    EXPECT_FALSE(timer.setCaption("x"));
    EXPECT_FALSE(timer.setToolTipText("x"));
    // A tag needs no visible control: the timer refuses a caption and a tool tip but keeps a tag,
    // which can also be read through the QTimer itself.
    timer.setTag("T");
    EXPECT_EQ(Forms::Tag(form.Timer1), "T");

    auto image = *form.findControl("imgLOGO");
    // imgLOGO is a QLabel just like labTOP, so the answer has to come from the kind it was added
    // with, not from the widget's class.
    EXPECT_FALSE(image.hasCaption());
    EXPECT_FALSE(image.hasOwnWindow());
    EXPECT_TRUE(form.findControl("txtNAME")->hasOwnWindow());

    form.setCaption("A\r\nB");
    EXPECT_EQ(form.windowTitle(), "A\nB");
    EXPECT_EQ(form.Caption(), "A\r\nB");
}

TEST(Form, LoadRunsOnceWithoutShowingAndTimersRunOnlyWhileLoaded) {
    frmSAMPLE form;
    // Adding a timer does not start it; loading the form does.
    EXPECT_FALSE(form.Timer1->isActive());
    form.Load();
    // The second call finds the form loaded and must not run Form_Load again.
    form.Load();
    EXPECT_EQ(form.loads, 1);
    EXPECT_TRUE(form.isLoaded());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(Forms::Form::LoadedForms().contains(&form));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.ticks > 0; }, 2000));

    EXPECT_TRUE(form.Unload());
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_FALSE(Forms::Form::LoadedForms().contains(&form));
    // An unloaded form is still a usable object: loading it again runs Form_Load a second time and
    // restarts the timer.
    form.Load();
    EXPECT_EQ(form.loads, 2);
    EXPECT_TRUE(form.Timer1->isActive());
}

TEST(Form, ActivateRunsOnceWhenShownAndAgainAfterAnotherWindowWasActive) {
    frmSAMPLE form;
    form.Show();
    EXPECT_EQ(form.activates, 1); // at once, not only when the system activates the window
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Still 1: the system's own activation, arriving after Show, must not count as a second one.
    EXPECT_EQ(form.activates, 1);
    // Another window has to become active in between, since only coming back from it counts as a
    // new activation.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.activates, 2);
    form.Unload();
}

TEST(Form, UnloadCanBeCancelledAndTheCloseBoxGoesThroughUnload) {
    frmSAMPLE form;
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.refuseUnload = true;
    // close() passes on the form's refusal as false, and the form stays both visible and loaded.
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isLoaded());
    form.refuseUnload = false;
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.isLoaded());
    EXPECT_EQ(form.unloads, 2);
}

TEST(Form, ShowModalReturnsAfterUnloadAndActivateRuns) {
    frmSAMPLE form;
    // Queued before ShowModal because that call does not return until the form is unloaded; the
    // timer fires in the modal loop and ends it.
    QTimer::singleShot(0, &form, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.activates > 0; }, 2000));
        QTest::keyClick(&form, Qt::Key_Escape); // presses cmdCANCEL, which unloads
    });
    form.ShowModal();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.isLoaded());
    EXPECT_GE(form.activates, 1);
}

TEST(Form, EnterPressesTheDefaultButtonAndEscapeWithoutCancelButtonDoesNothing) {
    frmSAMPLE form;
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The key goes to the text box, not to the button, so the click counted below shows that the
    // form hands Enter on to its default button.
    form.txtNAME->setFocus();
    QTest::keyClick(form.txtNAME, Qt::Key_Return);
    EXPECT_EQ(form.okClicks, 1);

    // A hidden cancel button counts as none, so Escape must not unload the form.
    form.cmdCANCEL->hide();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    form.Unload();
}

// A form without a default button: a text box and two buttons.
class frmPLAIN : public Forms::Form {
  public:
    frmPLAIN() : Form("frmPLAIN") {
        setClientSize(4800, 1800);
        txtNAME = add<QLineEdit>("txtNAME", {120, 120, 2000, 315});
        for (int i = 0; i < 2; ++i) {
            add(cmdGO, i, {120 + 1200 * i, 900, 1000, 400});
            // Connected after add, since cmdGO(i) has no button to give before that; i is captured
            // by value, so each button raises its own count.
            connect(cmdGO(i), &QPushButton::clicked, this, [this, i] { ++clicks[i]; });
        }
    }
    QLineEdit *txtNAME;
    Forms::ControlArray<QPushButton> cmdGO{"cmdGO"};
    QList<int> clicks{0, 0};
};

TEST(Form, EnterPressesTheButtonWithTheKeyboardAndNoButtonBecomesTheDefaultByHavingHadIt) {
    // The first button took the keyboard once (a click), then the text box: Enter there presses
    // nothing, and no button is drawn as the default.  Enter on a button presses that one; on the
    // sample form's cancel button, the cancel button, not the default OK.
    frmPLAIN form;
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(form.cmdGO(0), Qt::LeftButton);
    ASSERT_EQ(form.clicks, (QList<int>{1, 0}));
    QTest::mouseClick(form.txtNAME, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), form.txtNAME);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form.clicks, (QList<int>{1, 0}));
    EXPECT_FALSE(form.cmdGO(0)->isDefault());

    // Tab follows the order of creation: from txtNAME to cmdGO(0), then to cmdGO(1).
    for (int tab = 0; tab < 2; ++tab) // on past the first button to the second
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.cmdGO(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form.clicks, (QList<int>{1, 1}));
    form.Unload();

    frmSAMPLE sample;
    sample.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sample));
    QTest::mouseClick(sample.txtNAME, Qt::LeftButton);
    for (int tab = 0; tab < 2; ++tab) // on past OK to Cancel
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), sample.cmdCANCEL);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(sample.okClicks, 0);
    EXPECT_FALSE(sample.isVisible()); // the cancel button unloads
}

TEST(Twips, ControlsAndWindowsAreMeasuredInTwips) {
    // There are 15 twips to a pixel, rounded to the nearest: 4635 / 15 is 309, 7 / 15 is below a
    // half and gives 0, 8 / 15 is above it and gives 1. Negative values round the same way by
    // size, so -8 gives -1.
    EXPECT_EQ(Forms::toPixels(4635), 309);
    EXPECT_EQ(Forms::toPixels(7), 0);
    EXPECT_EQ(Forms::toPixels(8), 1);
    EXPECT_EQ(Forms::toPixels(-8), -1);
    frmSAMPLE form;
    EXPECT_EQ(Forms::Left(form.labTOP), 120);
    EXPECT_EQ(Forms::Width(form.labTOP), 1995); // 2000 twips round to 133 px
    Forms::Move(form.labTOP, 300, 450, 1500, 300);
    // 300, 450, 1500 and 300 twips divided by 15 give 20, 30, 100 and 20 pixels.
    EXPECT_EQ(form.labTOP->geometry(), QRect(20, 30, 100, 20));
    EXPECT_EQ(form.width(), 320);

    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Forms::Move(&form, 1500, 3000);
    // A window is measured by its outer frame, unlike a control: 1500 and 3000 twips put the
    // frame's corner at 100, 200, and a width of 6000 makes the whole frame 400 pixels wide.
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(100, 200));
    EXPECT_EQ(Forms::Left(&form), 1500);
    Forms::setWidth(&form, 6000);
    EXPECT_EQ(form.frameGeometry().width(), 400);
    form.Unload();
}

TEST(DoEvents, AFormDeletedInsideAWaitLivesUntilTheWaitEnds) {
    // QPointer becomes null when the form is destroyed, which lets the test watch the deletion
    // without touching a dead object.
    QPointer<frmSAMPLE> form = new frmSAMPLE;
    bool deletedInside = true;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(Forms::WaitDepth(), 1);
        Forms::deleteAfterWaits(form);
    });
    Forms::DoEventsFor(50);
    // Read as soon as the wait returns, before events run again: the form must still exist here.
    // It goes later, while qWaitFor below runs the event loop.
    deletedInside = form.isNull();
    EXPECT_FALSE(deletedInside);
    EXPECT_EQ(Forms::WaitDepth(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 2000));
}

TEST(DoEvents, NestingGuardRefusesReentry) {
    bool busy = false;
    int entered = 0;
    // A std::function, so that the lambda can call itself by name. Only depth 0 calls on, so a
    // guard that let the inner call in would give a count of 2 rather than endless recursion.
    std::function<void(int)> step = [&](int depth) {
        Forms::NestingGuard guard(busy);
        if (!guard.entered())
            return;
        ++entered;
        if (depth == 0)
            step(1);
    };
    step(0);
    EXPECT_EQ(entered, 1);
    // The flag must be free again after the outer guard ends, or later calls would be refused as
    // well.
    EXPECT_FALSE(busy);
}

TEST(Dialogs, ScriptedAnswersAreTakenInOrderAndRecorded) {
    Forms::ScriptedDialogs script;
    script.answerMsgBox(Forms::MsgAnswer::Cancel);
    script.answerInputBox("42");
    script.answerFileDialog("/tmp/a.bin");

    // The scripted answer is Cancel, not the default button, so it can only have come from the
    // script.
    EXPECT_EQ(Forms::MsgBox("Sure?", Forms::MsgButtons::OkCancel, Forms::MsgIcon::Exclamation, "Title"),
              Forms::MsgAnswer::Cancel);
    EXPECT_EQ(Forms::MsgBox("Again?", Forms::MsgButtons::YesNoCancel, Forms::MsgIcon::Question, "T", 2),
              Forms::MsgAnswer::No); // unanswered: the default button
    EXPECT_EQ(Forms::InputBox("Gain", "Mic", "5"), "42");
    EXPECT_EQ(Forms::InputBox("Gain", "Mic", "5"), ""); // unanswered: cancelled
    EXPECT_EQ(Forms::ShowOpen({"EDID", "*.bin|*.bin", "/tmp", "x.bin"}), "/tmp/a.bin");
    EXPECT_TRUE(Forms::OpenDocument("/tmp/EULA.txt"));

    const auto &r = script.requests();
    // Six calls were made, and each is recorded whether or not an answer was waiting for it. The
    // size is asserted first because the checks below index into the list.
    ASSERT_EQ(r.size(), 6);
    EXPECT_EQ(r[0].prompt, "Sure?");
    EXPECT_EQ(r[0].icon, Forms::MsgIcon::Exclamation);
    // The third request is the first input box; its value is the default text offered, not the
    // scripted answer "42".
    EXPECT_EQ(r[2].value, "5");
    EXPECT_EQ(r[4].kind, Forms::DialogRequest::Kind::OpenFile);
    EXPECT_EQ(r[4].value, "*.bin|*.bin");
    EXPECT_EQ(r[5].kind, Forms::DialogRequest::Kind::OpenDocument);
    EXPECT_EQ(r[5].prompt, "/tmp/EULA.txt");
}

// A short question under a long title: the box is as wide as the window frame needs to show the
// title whole, and gives back what the user typed (or nothing when cancelled).
TEST(Dialogs, AnInputBoxIsAsWideAsItsTitleAndGivesBackTheTypedText) {
    // While this object lives, dialogs open as real windows, so there is a box to measure and type
    // into.
    const Forms::ShownDialogs shownForReal;
    const QString title = QStringLiteral("Reading EDID data from one of the outputs");
    struct Seen {
        int width = 0;
        QString title;
    };
    // Must be called before InputBox, which blocks; the timer then fires while the box is open.
    // The text and key are copied because the timer outlives this call, while seen refers to the
    // caller's object, which lasts through the box.
    const auto work = [](const QString &typed, Qt::Key key, Seen &seen) {
        QTimer::singleShot(0, [typed, key, &seen] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr) << "no box open";
            EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
            seen.width = box->frameGeometry().width();
            seen.title = box->windowTitle();
            QWidget *keys = QApplication::focusWidget();
            if (keys == nullptr) {
                ADD_FAILURE() << "no widget has the keyboard";
                box->close(); // the box must not wait for keys that never come
                return;
            }
            // Selects the "1" the box opens with, so the typed text replaces it: the answer is "3"
            // and not a mixture of both.
            QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(keys, typed);
            QTest::keyClick(keys, key);
        });
    };
    Seen seen;
    work(QStringLiteral("3"), Qt::Key_Return, seen);
    EXPECT_EQ(Forms::InputBox(QStringLiteral("Output (1 to 4)"), title, QStringLiteral("1")), "3");
    EXPECT_EQ(seen.title, title);
    EXPECT_GE(seen.width, Forms::CaptionRoom(title));
    work(QStringLiteral("2"), Qt::Key_Escape, seen);
    // Escape discards the typed "2", and the default "1" is not given back either.
    EXPECT_EQ(Forms::InputBox(QStringLiteral("Output (1 to 4)"), title, QStringLiteral("1")), "");
}

// A window asks for a number as the programs do, giving itself as the owner: the box opens as a
// part of that window, kept above it, or over the modal dialog open above the window.
TEST(Dialogs, AnInputBoxOpensOverTheWindowThatAsks) {
    const Forms::ShownDialogs shownForReal;
    frmSAMPLE owner;
    owner.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    // Built once but shown only in the second round, so the first round has no dialog above the
    // owner.
    QDialog modal;
    modal.setWindowTitle(QStringLiteral("Settings"));
    modal.setModal(true);
    for (const bool underModal : {false, true}) {
        SCOPED_TRACE(underModal ? "under a modal dialog" : "alone");
        if (underModal) {
            modal.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&modal));
        }
        // The owner passed to InputBox is the same in both rounds; with the modal dialog open, the
        // box must attach itself to that dialog instead.
        QWidget *over = underModal ? static_cast<QWidget *>(&modal) : &owner;
        // Filled in by the timer while the box is open and compared after InputBox has returned,
        // when the box itself may be gone.
        QWidget *parent = nullptr;
        QWindow *transientParent = nullptr;
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr) << "no box open";
            EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
            parent = box->parentWidget();
            // A widget has no window handle until its native window exists, hence the check for
            // null.
            transientParent = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
            if (QWidget *keys = QApplication::focusWidget())
                QTest::keyClick(keys, Qt::Key_Escape);
            else
                box->close(); // the box must not wait for keys that never come
        });
        Forms::InputBox(QStringLiteral("Gain of microphone 1"), QStringLiteral("Microphone"), "5", &owner);
        EXPECT_EQ(parent, over);
        EXPECT_EQ(transientParent, over->windowHandle());
    }
}

TEST(Dialogs, WithoutScriptOffscreenNothingIsShownAndEnterIsAssumed) {
    const auto windowsBefore = QApplication::topLevelWidgets().size();
    EXPECT_EQ(Forms::MsgBox("x", Forms::MsgButtons::OkCancel), Forms::MsgAnswer::Ok);
    EXPECT_EQ(Forms::InputBox("x"), "");
    EXPECT_EQ(Forms::ShowSave({}), "");
    EXPECT_FALSE(Forms::OpenDocument("/nonexistent"));
    // The count is the same as before the calls, so none of them left a top-level window behind.
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
}

} // namespace
