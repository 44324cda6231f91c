#pragma once
// A settings dialog of the multiviewer against the fake multiviewer of testkit/ over a real
// pseudo-terminal: the program's link is pinned to the fake, the dialog is shown offscreen, and
// its poll timer is driven by hand (tick()), so that a test sees each step and every count-down
// runs in ticks, not in seconds.
#include "multiviewer/tests/io_test_support.h"
#include "multiviewer/window_state.h"

#include "platform/dialogs.h"
#include "platform/serial_port_list.h"
#include "testkit/fake_multiviewer.h"

#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace DialogTest {

inline constexpr int kSerialPort = 7; // the COM number the tests pin to the fake's pty
inline constexpr int kWaitMs = 5000;

template <class Dialog> class DeviceDialog : public IoTest::FreshIO {
  protected:
    void SetUp() override {
        FreshIO::SetUp();
        WindowState::ResetGlobals();
        const QString path = device.startPty();
        qputenv(SerialPortList::kPinsVariable,
                QStringLiteral("COM%1=%2").arg(kSerialPort).arg(path).toLocal8Bit());
        MAIN::Globals &g = MAIN::g();
        g.gCommunicationType = 0;
        g.gComPort = kSerialPort;
        g.gComBaud = QStringLiteral("9600");
    }
    void TearDown() override {
        form.reset();
        IO::ResetState();
        device.stop();
        qunsetenv(SerialPortList::kPinsVariable);
        WindowState::ResetGlobals();
        FreshIO::TearDown();
    }

    /// Shows the dialog (its Load runs); its timer then only runs through tick().
    Dialog &open(QTimer *Dialog::*timer, void (Dialog::*tickHandler)()) {
        form = std::make_unique<Dialog>();
        form->Show();
        ((*form).*timer)->setInterval(24 * 3600 * 1000); // a restart by the dialog keeps it quiet
        m_tick = [this, tickHandler] { ((*form).*tickHandler)(); };
        return *form;
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            m_tick();
    }

    /// Waits until the device has received the line.
    bool deviceGot(const QString &line) {
        return QTest::qWaitFor([&] { return device.received().contains(line); }, kWaitMs);
    }
    /// Waits until the reply slot holds an answer.
    static bool replied(const QString &slot) {
        return QTest::qWaitFor([&] { return !slot.isEmpty(); }, kWaitMs);
    }
    /// The lines the device received that begin with the text.
    QStringList receivedStarting(const QString &text) const {
        QStringList lines = device.received();
        lines.removeIf([&](const QString &line) { return !line.startsWith(text); });
        return lines;
    }

    static WindowState::Globals &window() { return WindowState::g(); }

    FakeMultiviewer device;
    Forms::ScriptedDialogs dialogs;
    std::unique_ptr<Dialog> form;

  private:
    std::function<void()> m_tick;
};

} // namespace DialogTest
