#pragma once
// The main window against the fake multiviewer of testkit/ over a pseudo-terminal: the program's
// settings point at serial port COM3, which is pinned to the fake's pseudo-terminal.  Output 1
// shows two windows side by side with inputs 2 and 4.
#include "multiviewer/frm_main.h"
#include "multiviewer/tests/frm_main_test_support.h"

#include "platform/serial_port_list.h"
#include "testkit/fake_multiviewer.h"

#include <QTimer>

namespace MainTest {

class MainWindowOverSerial : public MainWindow {
  protected:
    void SetUp() override {
        MainWindow::SetUp();
        const QString path = device.startPty();
        qputenv(SerialPortList::kPinsVariable, QStringLiteral("COM3=%1").arg(path).toLocal8Bit());
        for (const auto &[parameter, value] : {std::pair{"OUT1 MULTIVIEW", "PBP"},
                                               {"OUT1 WINDOW1 IN", "HDMI2"},
                                               {"OUT1 WINDOW2 IN", "HDMI4"},
                                               {"OUT1 WINDOW3 IN", "HDMI1"},
                                               {"OUT1 WINDOW4 IN", "HDMI1"}})
            device.setValue(QLatin1String(parameter), QLatin1String(value));
        writeSettings({"selectedmodel=VMV-44W", "communicationtype=serial", "comport=3", "combaud=115200"});
    }
    void TearDown() override {
        MainWindow::TearDown();
        device.stop();
        qunsetenv(SerialPortList::kPinsVariable);
    }
    /// Starts the window with its poll timer running.
    frmMAIN &startRunning() {
        frmMAIN &f = start({});
        f.Timer_POLL->setInterval(10); // the same ticks, only faster: every count-down is in ticks
        f.Timer_POLL->start();
        return f;
    }

    FakeMultiviewer device;
};

} // namespace MainTest
