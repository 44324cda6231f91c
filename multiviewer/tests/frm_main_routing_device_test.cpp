// Keys, routing, swap and the audio source of the main window against the fake multiviewer of
// testkit/ over a pseudo-terminal, with the window's own poll timer running.
#include "multiviewer/frm_main.h"

#include "multiviewer/tests/main_window_over_serial.h"

#include "platform/serial_port_list.h"
#include "testkit/fake_multiviewer.h"
#include "testkit/qstring_printer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 5000;

class RoutingOverSerial : public MainTest::MainWindowOverSerial {
  protected:
    static void press(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &up);
    }
    bool received(const char *command) {
        return QTest::qWaitFor([&] { return device.received().contains(QLatin1String(command)); }, kWaitMs);
    }
};

TEST_F(RoutingOverSerial, KeysRouteSwapAndChooseTheSoundOnTheDevice) {
    frmMAIN &f = startRunning();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().gCurLayout == layoutIndex("2-1"); }, kWaitMs));
    press(&f, Qt::Key_F2);
    ASSERT_EQ(window().gCurWindow, 2);
    press(&f, Qt::Key_3);
    EXPECT_TRUE(received("SET OUT1 WINDOW2 IN HDMI3"));

    // The swap waits for the device's answer to each command, so both arrive in order.
    model().Outputs[1].setInput(1, 2);
    model().Outputs[1].setInput(2, 3);
    device.clearReceived();
    press(&f, Qt::Key_0);
    ASSERT_TRUE(received("SET OUT1 WINDOW1 IN HDMI3"));
    const QStringList commands = device.received();
    EXPECT_LT(commands.indexOf("SET OUT1 WINDOW2 IN HDMI2"), commands.indexOf("SET OUT1 WINDOW1 IN HDMI3"));
    EXPECT_GE(commands.indexOf("SET OUT1 WINDOW2 IN HDMI2"), 0);

    press(&f, Qt::Key_2, Qt::ControlModifier);
    EXPECT_TRUE(received("SET OUT1 AUDIO SOURCE HDMI2"));
}

} // namespace
