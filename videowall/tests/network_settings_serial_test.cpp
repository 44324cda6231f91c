// The Network Settings page of the video-wall program through the device, over a pseudo-terminal:
// "Find via RS-232" waits until the device has answered, then fills the page from the settings a
// unit relays (reply 0x9A), and "Save Config" sends the "AT+WANN=" command inside 0x9B; the unit's
// answer shows "OK".
#include "videowall/tests/videowall_test_support.h"

#include "videowall/videowall_network.h"

#include "switcher/tests/device_sync.h"

#include "switcher/network/network_settings_page.h"

#include "platform/ip_address_edit.h"
#include "platform/serial_port_list.h"

#include "testkit/fake_chain.h"
#include "testkit/fake_matrix.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using Page = NetworkSettingsPage;

/// One relayed field: its tag, then its text.
QByteArray Field(int tag, const QByteArray &text) {
    return QByteArray(1, char(tag)) + text;
}

class NetworkSettingsSerialTest : public VideoWallProgramTest {
  protected:
    NetworkSettingsSerialTest() {
        qputenv(SerialPortList::kPinsVariable, "COM1=" + fake.startPty().toUtf8());
        writeConfig("matrix_info.ctrl_mode=0\r\ng_wcsCOMPort_Last=COM1\r\n");
        // The chain of one unit, which also relays its network module's settings and AT commands.
        fake.setAnswerer([answer = chain.answerer()](const QByteArray &frame) {
            const auto command = std::uint8_t(frame[2]);
            if (command == 0x9A)
                return QList<QByteArray>{FakeMatrix::frame(0x9A, QByteArray(1, '\0') + kRelayed)};
            if (command == 0x9B)
                return QList<QByteArray>{FakeMatrix::frame(0x9B, QByteArray::fromHex("00"))};
            return answer(frame);
        });
    }
    ~NetworkSettingsSerialTest() override {
        app.reset();
        qunsetenv(SerialPortList::kPinsVariable);
    }
    Page *page() { return VideoWallNetworkPage(*app); }
    void click(int id) {
        QTest::mouseClick(qobject_cast<QPushButton *>(page()->control(id)), Qt::LeftButton);
    }

    static inline const QByteArray kRelayed = Field(0, "V1.2") + Field(1, "001CC2102030") +
                                              Field(2, "STATIC,192.168.0.10,255.255.255.0,192.168.0.1") +
                                              Field(3, "admin,12345") + Field(4, "80") + Field(8, "WALL-1");
    FakeChain chain{{4}};
    FakeMatrix fake;
};

TEST_F(NetworkSettingsSerialTest, FindViaRs232FillsThePageAndSaveSendsTheWannCommand) {
    start();
    activate();
    // The chain answered and was detected (the pages are rebuilt for its 4 outputs).
    detectChain(fake, 1);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return app->state.gb_DeviceAnswered && app->state.gi_OutputNum == 4; }, 8000));
    window().ToggleAdvancedMode();
    ASSERT_TRUE(window().selectPage(VideoWallTab::Network));
    click(Page::IDC_FIND_VIA_RS232);
    const auto list = [&] { return qobject_cast<QTreeWidget *>(page()->control(Page::IDC_DEVICE_LIST)); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->topLevelItemCount() == 1; }, 3000));
    EXPECT_EQ(list()->topLevelItem(0)->text(0), "WALL-1");
    EXPECT_EQ(list()->topLevelItem(0)->text(1), "STATIC,192.168.0.10");

    const ModuleRecord &record = app->network->record(NetworkModule::kNetworkPageSlot).module;
    const QByteArray bytes = record.toByteArray();
    EXPECT_EQ(std::uint8_t(bytes[3]), 0x80);
    EXPECT_EQ(bytes.mid(9, 4), QByteArray::fromHex("0a00a8c0")) << "10, 0, 168, 192";
    EXPECT_EQ(qobject_cast<QLineEdit *>(page()->control(Page::IDC_DEVICE_NAME))->text(), "WALL-1");
    EXPECT_EQ(qobject_cast<QLineEdit *>(page()->control(Page::IDC_PASSWORD))->echoMode(),
              QLineEdit::Password);
    page()->grab().save(QStringLiteral("videowall_network_settings_page.png"));

    qobject_cast<QComboBox *>(page()->control(Page::IDC_IP_TYPE))->setCurrentIndex(0); // Auto IP (DHCP)
    click(Page::IDC_SAVE_BASIC);
    const QByteArray wann = "AT+WANN=DHCP,192.168.0.10,255.255.255.0,192.168.0.1\r";
    const QByteArray frame = FakeMatrix::frame(0x9B, wann);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.received().contains(frame); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const Forms::DialogRequest &r : dialogs.requests())
                if (r.prompt == u"OK")
                    return true;
            return false;
        },
        3000))
        << "the unit's answer";
}

TEST_F(NetworkSettingsSerialTest, FindViaRs232WaitsUntilTheDeviceHasAnswered) {
    chain.setFault(FakeChain::Fault::Silent); // the line is open, the device does not answer
    start();
    activate();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return app->links.isSerialOpen() && !fake.received().isEmpty(); }, 5000));
    window().ToggleAdvancedMode();
    ASSERT_TRUE(window().selectPage(VideoWallTab::Network));
    click(Page::IDC_FIND_VIA_RS232);
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].prompt, "Please connect to the device");
    ASSERT_TRUE(DeviceSync::Sync(app->links, fake));
    EXPECT_FALSE(fake.receivedCommands().contains(0x9A)) << "the unit is not asked";

    // The device answers the next read: now the unit is asked and its settings fill the page.
    chain.setFault(FakeChain::Fault::None);
    ASSERT_TRUE(app->SendRequest(VideoWallCommands::REQ_READ_ALL, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->state.gb_DeviceAnswered; }, 5000));
    click(Page::IDC_FIND_VIA_RS232);
    const auto list = [&] { return qobject_cast<QTreeWidget *>(page()->control(Page::IDC_DEVICE_LIST)); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->topLevelItemCount() == 1; }, 5000));
    EXPECT_EQ(list()->topLevelItem(0)->text(0), "WALL-1");
    QStringList prompts;
    for (const Forms::DialogRequest &r : dialogs.requests())
        prompts << r.prompt;
    EXPECT_EQ(prompts.count("Please connect to the device"), 1) << prompts.join("; ").toStdString();
}

} // namespace
