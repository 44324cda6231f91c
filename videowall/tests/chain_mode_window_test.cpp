// The chain-mode window (Ctrl+Shift+F4) in the running program, over a pseudo-terminal pinned as
// COM5: the unit-setting command it sends, and what it says without a port.
#include "videowall/tests/videowall_test_support.h"

#include "videowall/chain_mode_window.h"

#include "switcher/tests/device_sync.h"

#include "platform/serial_port_list.h"

#include "testkit/fake_matrix.h"
#include "testkit/user_input.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>

namespace {

class ChainModeWindowTest : public VideoWallProgramTest {
  protected:
    ChainModeWindowTest() : m_path(fake.startPty()) {
        qputenv(SerialPortList::kPinsVariable, "COM5=" + m_path.toUtf8());
    }
    ~ChainModeWindowTest() override {
        app.reset();
        qunsetenv(SerialPortList::kPinsVariable);
    }

    ChainModeWindow &open() {
        start();
        return openWindow();
    }
    /// Ctrl+Shift+F4 in the running program.
    ChainModeWindow &openWindow() {
        activate();
        pressCtrlShift(Qt::Key_F4);
        auto *w = qobject_cast<ChainModeWindow *>(app->window(VideoWallWindow::ChainMode));
        EXPECT_NE(w, nullptr);
        return *w;
    }
    void click(ChainModeWindow &w, int id) {
        QTest::mouseClick(qobject_cast<QPushButton *>(w.control(id)), Qt::LeftButton);
    }
    QStringList prompts() const {
        QStringList texts;
        for (const Forms::DialogRequest &r : dialogs.requests())
            texts << r.prompt;
        return texts;
    }

    FakeMatrix fake;
    const QString m_path; ///< COM5
};

TEST_F(ChainModeWindowTest, ApplySendsTheSettingOverThePortChosenAndKeepsItOpen) {
    ChainModeWindow &w = open();
    QComboBox *ports = w.list(ChainModeWindow::PortList);
    ASSERT_EQ(ports->count(), 64);
    EXPECT_EQ(ports->itemText(0), "Not selected");
    EXPECT_EQ(ports->itemText(63), "com 63");
    ports->setCurrentIndex(ports->findText(QStringLiteral("com 5")));
    w.list(ChainModeWindow::UnitList)->setCurrentIndex(w.list(ChainModeWindow::UnitList)->findText("3"));
    w.list(ChainModeWindow::OutputList)->setCurrentIndex(w.list(ChainModeWindow::OutputList)->findText("9"));
    QPointer<ChainModeWindow> alive(&w);
    click(w, ChainModeWindow::ApplyButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.received().isEmpty(); }, 3000));
    EXPECT_EQ(fake.received().first(), QByteArray::fromHex("7B7B9504FF010802937D7D"));
    EXPECT_TRUE(app->links.isSerialOpen());
    EXPECT_EQ(app->store.settings.g_wcsCOMPort_Last, "COM5");
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 1000)) << "the window closes";

    // The units take the setting at the next detection: nothing is read now, and the status log,
    // under route buttons gone grey with the link's close, says to connect again.
    app->links.serialLink().push(DeviceSync::Marker(), nullptr, 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.received().contains(DeviceSync::Marker()); }, 3000));
    EXPECT_EQ(DeviceSync::WithoutMarkers(fake.received()),
              QList<QByteArray>{QByteArray::fromHex("7B7B9504FF010802937D7D")});
    const QString hint = QStringLiteral("Please wait for device stability, and then re connect again!");
    EXPECT_TRUE(statusBoxText().endsWith(hint)) << statusBoxText().toStdString();
}

// The serial link was open on COM1, the port stored, until the window closed it; its Apply opened
// COM5.  The program is on COM5 then, as if the user had connected there from the Switch page: its
// list shows COM5, and a click on its status button, "Connected", closes COM5 rather than opening
// COM1 again.
TEST_F(ChainModeWindowTest, AfterApplyTheStatusButtonClosesThePortApplyOpened) {
    qputenv(SerialPortList::kPinsVariable,
            "COM1=" + m_spareLine.slavePath().toUtf8() + ",COM5=" + m_path.toUtf8());
    writeConfig("matrix_info.ctrl_mode=0\r\ng_iIndex_BaudRate=2\r\ng_wcsCOMPort_Last=COM1\r\n");
    start();
    ASSERT_TRUE(app->links.isSerialOpen()) << "connected at start on COM1";
    ChainModeWindow &w = openWindow();
    auto *page = dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch));
    ASSERT_NE(page, nullptr);
    const auto *ports = qobject_cast<QComboBox *>(page->control(VideoWallSwitchPage::ComPortList));
    ASSERT_EQ(ports->currentText(), "COM1");

    ChooseListEntry(w.list(ChainModeWindow::PortList), QStringLiteral("com 5"));
    click(w, ChainModeWindow::ApplyButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.received().isEmpty(); }, 3000));
    auto *connect = qobject_cast<QAbstractButton *>(page->control(VideoWallSwitchPage::Connect));
    ASSERT_TRUE(QTest::qWaitFor([&] { return connect->text() == "Connected"; }, 3000));
    EXPECT_EQ(ports->currentText(), "COM5");
    EXPECT_EQ(app->store.settings.g_wcsCOMPort_Last, "COM5");

    passBusyGate();
    ClickAt(connect, connect->rect().center());
    EXPECT_FALSE(app->links.isSerialOpen()) << "\"Connected\" closes the port in use";
    EXPECT_TRUE(QTest::qWaitFor([&] { return connect->text() == "Disconnected"; }, 3000));
}

TEST_F(ChainModeWindowTest, ApplyWithoutAPortSaysSoAndDefaultResetsTheNumbers) {
    ChainModeWindow &w = open();
    w.list(ChainModeWindow::UnitList)->setCurrentIndex(6);
    w.list(ChainModeWindow::OutputList)->setCurrentIndex(3);
    click(w, ChainModeWindow::DefaultButton);
    EXPECT_EQ(w.list(ChainModeWindow::UnitList)->currentText(), "1");
    EXPECT_EQ(w.list(ChainModeWindow::OutputList)->currentText(), "1");
    click(w, ChainModeWindow::ApplyButton);
    EXPECT_EQ(prompts(), QStringList{"Please select the com port"});
    EXPECT_FALSE(app->links.isSerialOpen());
    EXPECT_TRUE(w.isVisible()) << "the window stays";
    EXPECT_TRUE(fake.received().isEmpty());
    w.grab().save(QStringLiteral("videowall_chain_mode.png"));
}

} // namespace
