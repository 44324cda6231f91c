// The main window against the fake multiviewer of testkit/ over a pseudo-terminal: the window's
// own poll timer runs, reaches the device, and the window follows the device's answers; Return presses
// only a button the user chose, and Tab reaches only what the window shows.  And the window's TCP link
// to a device that never accepts the connection.
#include "multiviewer/frm_main.h"
#include "multiviewer/frm_preset_setup.h"

#include "multiviewer/tests/main_window_over_serial.h"

#include "common/bas_tongue.h"

#include "platform/do_events.h"
#include "platform/picture_box.h"
#include "platform/serial_port_list.h"
#include "testkit/fake_multiviewer.h"
#include "testkit/full_backlog_listener.h"
#include "testkit/paint_counter.h"
#include "testkit/qstring_printer.h"
#include "testkit/screen_child.h"
#include "testkit/user_input.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using MAIN::g;

constexpr int kWaitMs = 5000;

/// Whether the window shows the whole control: its rectangle, cut by each container's on the way
/// to the window, is whole.
bool WholeInSight(const QWidget *control) {
    QRect part = control->rect();
    for (const QWidget *w = control; !w->isWindow(); w = w->parentWidget())
        part = part.translated(w->pos()).intersected(w->parentWidget()->rect());
    return part.size() == control->size();
}

QString NameOf(const QWidget *control) {
    return control == nullptr ? QStringLiteral("nothing") : control->objectName();
}

class OverSerial : public MainTest::MainWindowOverSerial {
  protected:
    void SetUp() override {
        MainWindowOverSerial::SetUp();
        device.setValue(QStringLiteral("OUT2 MULTIVIEW-SYNC"), QStringLiteral("SINGLE"));
    }
};

TEST_F(OverSerial, ThePollReachesTheDeviceAndTheWindowShowsItsLayout) {
    frmMAIN &f = startRunning();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().gCurLayout == layoutIndex("2-1"); }, kWaitMs));
    EXPECT_TRUE(device.received().contains("GET OUT1 MULTIVIEW-SYNC"));
    EXPECT_TRUE(device.received().contains("GET TVWALL-INFO"));
    EXPECT_TRUE(device.received().contains("GET VERSION"));
    EXPECT_FALSE(f.boxWIN(1)->isHidden());
    EXPECT_EQ(f.labNUM(0)->text(), "2");
    EXPECT_EQ(f.labNUM(1)->text(), "4");
    ASSERT_TRUE(QTest::qWaitFor([&] { return IO::state().gLinkState == 0; }, kWaitMs));
    EXPECT_EQ(f.pictCOMM->Picture().toImage(), f.picLEDGreenBase->Picture().toImage());

    // Another output: only its sync is asked, and the window follows.
    device.clearReceived();
    QTest::mouseClick(f.cmdOUT(1), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().gCurLayout == layoutIndex("1-1"); }, kWaitMs));
    EXPECT_TRUE(device.received().contains("GET OUT2 MULTIVIEW-SYNC"));
    EXPECT_FALSE(device.received().contains("GET TVWALL-INFO"));
    EXPECT_FALSE(f.labWIN_FULLSCREEN->isHidden());
}

TEST_F(OverSerial, ASilentDeviceIsShownLostAndItsAnswerBringsTheLinkBack) {
    frmMAIN &f = startRunning();
    ASSERT_TRUE(QTest::qWaitFor([&] { return IO::state().gLinkState == 0; }, kWaitMs));
    device.setSilent(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return IO::state().gLinkState == 1; }, kWaitMs));
    EXPECT_EQ(f.Poll.LinkLost, 1);
    EXPECT_EQ(f.pictCOMM->Picture().toImage(), f.picLEDGrayBase->Picture().toImage());

    device.clearReceived();
    device.setSilent(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return IO::state().gLinkState == 0; }, kWaitMs));
    // The first keep-alive tick after the answer reads the current output again.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return device.received().contains("GET OUT1 MULTIVIEW-SYNC"); }, kWaitMs));
    EXPECT_EQ(f.Poll.LinkLost, 0);
}

TEST_F(OverSerial, WhileTheDeviceStaysTheSameOnlyTheTrafficLineRepaints) {
    frmMAIN &f = startRunning();
    f.Timer_POLL->setInterval(50); // the program's own tick: the keep-alive's answers come in time
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window().gCurLayout == layoutIndex("2-1") && IO::state().gLinkState == 0; }, kWaitMs));
    int ticks = 0;
    QObject::connect(f.Timer_POLL, &QTimer::timeout, [&ticks] { ++ticks; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 5; }, kWaitMs)); // the window settles
    FlushPaints();

    // Every tick sets the link light and its text again, and the poll goes on asking the device.
    PaintCounter paints;
    for (QWidget *widget : f.findChildren<QWidget *>())
        if (widget != f.labX)
            paints.watch(widget);
    // A late answer under load may turn the light grey for a while: a real change.  The query light
    // that each keep-alive query sets is replaced within the same tick: nothing to repaint.
    int lampChanges = 0;
    QObject::connect(&IO::state().mainWindow, &LinkControls::lampChanged, [&lampChanges] { ++lampChanges; });
    device.clearReceived();
    ticks = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 40; }, 2 * kWaitMs));
    FlushPaints();
    ASSERT_FALSE(device.received().filter(QStringLiteral("VERSION")).isEmpty());
    EXPECT_LE(paints.count(f.pictCOMM), lampChanges) << paints.painted().toStdString();
    EXPECT_LE(paints.count(f.txtCOMM), lampChanges);
    EXPECT_EQ(paints.total() - paints.count(f.pictCOMM) - paints.count(f.txtCOMM) - paints.count(f.FrameCOMM),
              0)
        << paints.painted().toStdString();
    EXPECT_EQ(f.pictCOMM->Picture().toImage(), f.picLEDGreenBase->Picture().toImage());
}

TEST_F(OverSerial, ARecalledPresetShowsTheLayoutAndInputsItBrings) {
    // Four windows with input 3 in window 2, stored as preset 1 in the dialog; then full screen.
    // Recalled from the list, and again from the dialog, the preset's layout and inputs are shown.
    frmMAIN &f = startRunning();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().gCurLayout == layoutIndex("2-1"); }, kWaitMs));
    const auto click = [](QWidget *control) { ClickAt(control, control->rect().center()); };
    // The layout shown, once the poll's next ticks have taken the report of the change.
    const QSignalSpy ticks(f.Timer_POLL, &QTimer::timeout);
    const auto shows = [&](const char *layout) {
        const qsizetype from = ticks.size();
        return QTest::qWaitFor(
            [&] { return ticks.size() > from + 2 && window().gCurLayout == layoutIndex(layout); }, kWaitMs);
    };
    const auto window2Badge = [&f] { return f.labNUM(1)->isVisible() ? f.labNUM(1)->text() : "(none)"; };
    const auto deviceReceives = [&](const char *line) {
        return QTest::qWaitFor([&] { return device.received().contains(QLatin1String(line)); }, kWaitMs);
    };
    click(f.cmdLAYOUT(3));
    ASSERT_TRUE(shows("4-1"));
    click(f.boxWIN(1));
    click(f.cmdSRC(2));
    ASSERT_EQ(window2Badge(), "3");
    const auto presetDialog = [&](QPushButton *frmPRESETSETUP::*button) {
        MainTest::OnModal<frmPRESETSETUP> dialog([&](frmPRESETSETUP &d) {
            QListWidget *list = d.lstPRESETS;
            ClickAt(list->viewport(), list->visualItemRect(list->item(0)).center());
            click(d.*button);
        });
        click(f.cmdPRESETS);
        ASSERT_EQ(dialog.handled, 1);
    };
    presetDialog(&frmPRESETSETUP::cmdSAVE);
    ASSERT_TRUE(deviceReceives("SET SAVE SCENE 1"));

    click(f.cmdLAYOUT(0));
    ASSERT_TRUE(shows("1-1"));
    ChooseListEntry(f.lstPRESETS, f.lstPRESETS->itemText(0));
    ASSERT_TRUE(deviceReceives("SET LOAD SCENE 1"));
    EXPECT_TRUE(shows("4-1"));
    EXPECT_EQ(window2Badge(), "3");

    click(f.cmdLAYOUT(0));
    ASSERT_TRUE(shows("1-1"));
    device.clearReceived();
    presetDialog(&frmPRESETSETUP::cmdLOAD);
    ASSERT_TRUE(deviceReceives("SET LOAD SCENE 1"));
    EXPECT_TRUE(shows("4-1"));
    EXPECT_EQ(window2Badge(), "3");
}

TEST_F(OverSerial, InAVideoWallTheFreezeMarkStandsOverTheWallAndItsClickEndsTheFreeze) {
    // The device keeps outputs 1 and 2 as wall 1 of its 2 x 2 field, as a load of the video-wall
    // editor leaves it: the window shows output 1 in video-wall mode, the whole wall drawn.
    device.setValue(QStringLiteral("TVWALL-INFO"),
                    QStringLiteral("4 2 2 1 0 0 0 0 0 0 1 1 0 1 0 0 0 0 1 0 0 2 0 0 0 0 2 0 0 3 0 0 0 0 3"));
    frmMAIN &f = startRunning();
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.labWIN_VW->isVisible() && f.Poll.PollStep == 0; }, kWaitMs));
    ASSERT_FALSE(f.imgCELL(1)->isHidden());
    QLabel *mark = f.imgSTOP(100);
    const auto deviceReceives = [&](const char *line) {
        return QTest::qWaitFor([&] { return device.received().contains(QLatin1String(line)); }, kWaitMs);
    };
    const std::pair<const char *, std::function<void()>> freezes[] = {
        {"Space", [] { TypeKey(Qt::Key_Space); }},
        {"the Freeze button", [&f] { ClickAt(f.cmdFREEZE, f.cmdFREEZE->rect().center()); }},
    };
    for (const auto &[how, freeze] : freezes) {
        SCOPED_TRACE(how);
        device.clearReceived();
        freeze();
        ASSERT_TRUE(deviceReceives("SET FREEZE-WIN1 ON"));
        ASSERT_TRUE(mark->isVisible());
        const QPoint centre = mark->mapTo(&f, mark->rect().center());
        const QWidget *top = f.childAt(centre);
        EXPECT_EQ(top, mark) << "the mark lies under " << (top ? top->objectName().toStdString() : "nothing");

        ClickAt(mark, mark->rect().center());
        ASSERT_TRUE(deviceReceives("SET FREEZE-WIN1 OFF"));
        EXPECT_TRUE(mark->isHidden());
        EXPECT_EQ(f.FreezeState[1], 0);
    }
}

TEST_F(OverSerial, ReturnPressesOnlyAButtonTheUserChose) {
    // The window gives the keyboard to a control as it opens, and Qt moves it on to a button (Freeze)
    // when an output's click builds the panels again: Return there sends nothing.  A button clicked,
    // or reached with Tab, takes Return as its click, once.  On a laptop's screen, where the window
    // needs no scrolling and a button takes the keyboard as it opens.
    if (!ScreenChild::On(QSize(1366, 768), QStringLiteral("OverSerial.ReturnPressesOnlyAButtonTheUserChose")))
        return;
    frmMAIN &f = startRunning();
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return IO::state().gLinkState == 0 && f.Poll.PollStep == 0; }, kWaitMs));
    const QSignalSpy ticks(f.Timer_POLL, &QTimer::timeout);
    // The commands the device received, a few ticks of the poll on.
    const auto commandsAfterAWhile = [&] {
        const qsizetype from = ticks.size();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ticks.size() > from + 3; }, kWaitMs));
        return device.received().filter(QRegularExpression(QStringLiteral("^SET "))).join(u'|');
    };
    ASSERT_NE(qobject_cast<QPushButton *>(QApplication::focusWidget()), nullptr);
    device.clearReceived();
    TypeKey(Qt::Key_Return);
    EXPECT_EQ(commandsAfterAWhile(), "") << "at start";

    ClickAt(f.cmdOUT(1), f.cmdOUT(1)->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().gCurLayout == layoutIndex("1-1"); }, kWaitMs));
    ASSERT_EQ(QApplication::focusWidget(), f.cmdFREEZE) << "the keyboard moved on as the panels were built";
    device.clearReceived();
    TypeKey(Qt::Key_Return);
    TypeKey(Qt::Key_Return);
    EXPECT_EQ(commandsAfterAWhile(), "") << "after an output's click";

    ClickAt(f.cmdAUDIO_PLUS, f.cmdAUDIO_PLUS->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.received().contains("SET AUDIO VOL+"); }, kWaitMs));
    device.clearReceived();
    TypeKey(Qt::Key_Return);
    EXPECT_EQ(commandsAfterAWhile(), "SET AUDIO VOL+") << "the button clicked";

    TypeKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f.cmdAUDIO_MINUS);
    device.clearReceived();
    TypeKey(Qt::Key_Return);
    EXPECT_EQ(commandsAfterAWhile(), "SET AUDIO VOL-") << "the button Tab reached";
}

TEST_F(OverSerial, TabReachesOnlyWhatTheWindowShowsAndNoDeveloperButton) {
    // The developer's buttons stand right of the window, out of sight.  Tab from the start, a full
    // round either way, lands only on controls the window shows whole; Return and Space after each
    // Tab send none of the developer's commands, switch no mode, open no editor and end nothing.
    if (!ScreenChild::On(QSize(1366, 768),
                         QStringLiteral("OverSerial.TabReachesOnlyWhatTheWindowShowsAndNoDeveloperButton")))
        return;
    frmMAIN &f = startRunning();
    int ended = 0;
    basTONGUE::state().settings.endProgram = [&ended] { ++ended; };
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return IO::state().gLinkState == 0 && f.Poll.PollStep == 0; }, kWaitMs));
    const int setupMode = g().gSetupMode;
    // The controls Tab (with these modifiers) reaches until it comes back to the first of them.
    const auto round = [](Qt::KeyboardModifiers modifiers) {
        QStringList reached;
        const QWidget *first = nullptr;
        for (int step = 0; step < 200; ++step) {
            TypeKey(Qt::Key_Tab, modifiers);
            const QWidget *control = QApplication::focusWidget();
            if (control != nullptr && control == first)
                break;
            first = first != nullptr ? first : control;
            EXPECT_TRUE(control != nullptr && WholeInSight(control))
                << "Tab reached " << NameOf(control).toStdString();
            reached << NameOf(control);
        }
        return reached;
    };
    const QStringList forward = round(Qt::NoModifier);
    ASSERT_GT(forward.size(), 20) << forward.join(u' ').toStdString();
    QStringList backward = round(Qt::ShiftModifier);
    std::sort(backward.begin(), backward.end());
    QStringList sorted = forward;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(backward, sorted);

    // A round pressing each button Tab reaches: the dialogs they open are closed at once.
    const MainTest::ModalDialogCloser closer;
    device.clearReceived();
    for (qsizetype step = 0; step < forward.size(); ++step) {
        TypeKey(Qt::Key_Tab);
        QWidget *control = QApplication::focusWidget();
        EXPECT_TRUE(control != nullptr && WholeInSight(control))
            << "Tab reached " << NameOf(control).toStdString();
        if (qobject_cast<QAbstractButton *>(control) == nullptr)
            continue;
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
            TypeKey(key);
            // A dialog closed (and gone) gives its window the keyboard back, as the desktop does.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (QApplication::activeWindow() != &f) {
                f.activateWindow();
                ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &f; }, kWaitMs));
            }
        }
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Poll.PollStep == 0 && device.receivedCount() > 0; }, kWaitMs));
    EXPECT_FALSE(device.received().contains("GET MULTIVIEW-SYNC"));
    EXPECT_EQ(g().gSetupMode, setupMode);
    EXPECT_FALSE(closer.closed.contains("frmVWSETUP")) << closer.closed.join(u' ').toStdString();
    EXPECT_EQ(ended, 0);
}

using OverTcp = MainTest::MainWindow;

TEST_F(OverTcp, ADeviceThatNeverAcceptsIsGivenUpAfterTenPassesOfTheConnectWait) {
    FullBacklogListener listener;
    const quint16 port = listener.port();
    ASSERT_NE(port, 0);
    writeSettings({"selectedmodel=VMV-44W",
                   "communicationtype=tcp",
                   "ipaddr=127.0.0.1",
                   QStringLiteral("ipport=%1").arg(port)});
    // The passes of the connect wait, by the opening of the link they belong to: each only lets
    // the pending events run, so the count does not hang on the clock.
    QMap<quint64, QList<int>> passes;
    IO::state().connectPause = [&passes](int milliseconds) {
        passes[IO::state().openCount].append(milliseconds);
        Forms::DoEvents();
    };
    QStringList shown;
    QObject::connect(&IO::state().mainWindow, &LinkControls::labXChanged, [&shown](const QString &text) {
        shown.append(text);
    });

    start({});
    const QString timeOut = QStringLiteral("TCP/IP: ") + basTONGUE::gMSG(1);
    for (int i = 0; i < 50 && !shown.contains(timeOut); ++i)
        tick();

    ASSERT_TRUE(shown.contains(timeOut)) << shown.join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(passes.isEmpty());
    EXPECT_EQ(passes.first(), QList<int>(10, 20)) << "ten passes of 20 ms, then the time-out";
    EXPECT_EQ(IO::state().gLinkState, IO::kLinkSilent);
    EXPECT_EQ(IO::state().gLinkOpen, 0);
    EXPECT_FALSE(IO::state().Winsock1.isOpen());
}

} // namespace
