#pragma once
// The extender's main window, offscreen, with fresh program state and its folders in a temporary
// folder.  Port 1 leads nowhere unless connectDevice() puts the fake extender pair on a
// pseudo-terminal there.  The tests drive the poll timer's ticks themselves.
#include "extender/bas_main.h"
#include "extender/extender_program.h"
#include "extender/frm_main.h"
#include "extender/io.h"
#include "extender/traffic_view.h"

#include "common/bas_tongue.h"
#include "common/common_state.h"
#include "platform/app_folders.h"
#include "platform/form_control.h"
#include "platform/serial_port_list.h"
#include "testkit/fake_extender.h"
#include "testkit/qstring_printer.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

class MainWindowTest : public ::testing::Test {
  protected:
    static constexpr int kWaitMs = 5000;

    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        programFolder = temp.path() + "/program";
        ASSERT_TRUE(QDir().mkpath(programFolder));
        AppFolders::setProgramFolder(programFolder);
        AppFolders::setUserFolder(temp.path() + "/user");
        ResetCommonState();
        IO::ResetState();
        basMAIN::ResetState();
        pinPorts({{1, temp.path() + "/no-such-port"}});
    }

    void TearDown() override {
        window.reset();
        IO::ResetState();
        device.reset();
        qunsetenv(SerialPortList::kPinsVariable);
        AppFolders::setProgramFolder(QString());
        AppFolders::setUserFolder(QString());
    }

    static void pinPorts(const QList<QPair<int, QString>> &pins) {
        QStringList entries;
        for (const auto &[number, path] : pins)
            entries << QString("COM%1=%2").arg(number).arg(path);
        qputenv(SerialPortList::kPinsVariable, entries.join(',').toLocal8Bit());
    }

    /// The fake extender pair on port 1, with the options of its command line.
    void connectDevice(const QStringList &options = {}) {
        device = std::make_unique<FakeExtender>();
        QString error;
        ASSERT_TRUE(device->configure(options, error)) << error.toStdString();
        devicePath = device->startPty();
        ASSERT_FALSE(devicePath.isEmpty());
        pinPorts({{1, devicePath}});
    }

    /// The language files shipped with the program, in the program folder.
    void installLanguageFiles() {
        for (const char *code : {"EN", "RU"}) {
            const QString name = QString("Veltaro_QLXx-300HB_%1.lng").arg(code);
            ASSERT_TRUE(QFile::copy(QString(VELTARO_SOURCE_DIR "/resources/extender/") + name,
                                    programFolder + '/' + name));
        }
    }

    void writeSettings(const QByteArray &lines) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(basMAIN::SettingsPath()).path()));
        QFile file(basMAIN::SettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines);
    }

    /// Starts the program as main() does and waits for its first paint, after which it builds the
    /// pages not shown at start; its timer is stopped so the test drives the ticks.
    void openWindow(const QStringList &commandLine = {}) {
        openWindowUndrawn(commandLine);
        if (!QTest::qWaitFor([this] { return window->LaterPagesBuilt(); }, kWaitMs))
            ADD_FAILURE() << "the pages not shown at start were not built after the first paint";
    }

    /// Starts the program as main() does, without waiting for anything.
    void openWindowUndrawn(const QStringList &commandLine = {}) {
        window = StartExtender(commandLine);
        window->Timer_POLL->stop();
        basTONGUE::state().settings.endProgram = [this] { ++programEnded; };
    }

    /// One poll tick, waiting for the device's answer to its request.
    bool tickAndAwaitReply() {
        window->Timer_POLL_Timer();
        return QTest::qWaitFor([] { return !IO::state().gAwaitingReply; }, kWaitMs);
    }

    void ticks(int count) {
        for (int i = 0; i < count; ++i)
            window->Timer_POLL_Timer();
    }

    /// Waits until the device has received the line.
    bool deviceReceives(const QString &line) {
        return QTest::qWaitFor([&] { return device->received().contains(line); }, kWaitMs);
    }

    /// The traffic box as the window shows it.
    QString shownTraffic() const { return window->labX->toPlainText(); }

    /// The user's choice of an item, as the list reports it.
    static void choose(QComboBox *list, int index) {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    QTemporaryDir temp;
    QString programFolder;
    QString devicePath; // the port the fake device is on
    std::unique_ptr<FakeExtender> device;
    std::unique_ptr<frmMAIN> window;
    int programEnded = 0;
};
