// The main window against the fake multiviewer of testkit/ over a pseudo-terminal: the window's
// own poll timer runs, reaches the device, and the window follows the device's answers.
#include "multiviewer/frm_main.h"

#include "multiviewer/tests/main_window_over_serial.h"

#include "platform/picture_box.h"
#include "platform/serial_port_list.h"
#include "testkit/fake_multiviewer.h"
#include "testkit/paint_counter.h"
#include "testkit/qstring_printer.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using MAIN::g;

constexpr int kWaitMs = 5000;

class OverSerial : public MainTest::MainWindowOverSerial {
protected:
    void SetUp() override
    {
        MainWindowOverSerial::SetUp();
        device.setValue(QStringLiteral("OUT2 MULTIVIEW-SYNC"), QStringLiteral("SINGLE"));
    }
};

TEST_F(OverSerial, ThePollReachesTheDeviceAndTheWindowShowsItsLayout)
{
    frmMAIN& f = startRunning();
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

TEST_F(OverSerial, ASilentDeviceIsShownLostAndItsAnswerBringsTheLinkBack)
{
    frmMAIN& f = startRunning();
    ASSERT_TRUE(QTest::qWaitFor([&] { return IO::state().gLinkState == 0; }, kWaitMs));
    device.setSilent(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return IO::state().gLinkState == 1; }, kWaitMs));
    EXPECT_EQ(f.Poll.LinkLost, 1);
    EXPECT_EQ(f.pictCOMM->Picture().toImage(), f.picLEDGrayBase->Picture().toImage());

    device.clearReceived();
    device.setSilent(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return IO::state().gLinkState == 0; }, kWaitMs));
    // The first keep-alive tick after the answer reads the current output again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.received().contains("GET OUT1 MULTIVIEW-SYNC"); }, kWaitMs));
    EXPECT_EQ(f.Poll.LinkLost, 0);
}

TEST_F(OverSerial, WhileTheDeviceStaysTheSameOnlyTheTrafficLineRepaints)
{
    frmMAIN& f = startRunning();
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
    for (QWidget* widget : f.findChildren<QWidget*>())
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
    EXPECT_EQ(paints.total() - paints.count(f.pictCOMM) - paints.count(f.txtCOMM) - paints.count(f.FrameCOMM), 0)
        << paints.painted().toStdString();
    EXPECT_EQ(f.pictCOMM->Picture().toImage(), f.picLEDGreenBase->Picture().toImage());
}

} // namespace
