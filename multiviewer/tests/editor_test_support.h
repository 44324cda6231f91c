#pragma once
// The layout editors against the fake multiviewer over a pseudo-terminal: the test model
// "Test-44" of the link tests selected, the link set to the fake's serial line.
#include "multiviewer/io_link.h"
#include "multiviewer/tests/io_test_support.h"
#include "multiviewer/window_state.h"

#include "platform/serial_port_list.h"
#include "testkit/fake_multiviewer.h"

#include <QTest>

namespace EditorTest {

inline constexpr int kWaitMs = 5000;
inline constexpr int kPort = 7;

class OverSerial : public IoTest::FreshIO {
  protected:
    void SetUp() override {
        FreshIO::SetUp();
        WindowState::ResetGlobals();
        qputenv(SerialPortList::kPinsVariable,
                QStringLiteral("COM%1=%2").arg(kPort).arg(device.startPty()).toLocal8Bit());
        MAIN::g().gCommunicationType = 0;
        MAIN::g().gComPort = kPort;
        MAIN::g().gComBaud = QStringLiteral("115200");
    }
    void TearDown() override {
        IO::CloseLink();
        device.stop();
        qunsetenv(SerialPortList::kPinsVariable);
        WindowState::ResetGlobals();
        FreshIO::TearDown();
    }

    /// The lines the device received up to and including a marker sent now: everything the program
    /// sent before (the serial line keeps the order), without waiting on the absence of a command.
    QStringList receivedUpToNow() {
        IO::SendCommandList(QStringLiteral("GET MARKER"), 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return device.received().contains(QStringLiteral("GET MARKER")); },
                                    kWaitMs));
        QStringList lines = device.received();
        lines.removeAll(QStringLiteral("GET MARKER"));
        device.clearReceived();
        return lines;
    }

    FakeMultiviewer device;
};

} // namespace EditorTest
