// The video-wall program across the network lab: the start-up search, the auto-connect to the first
// module found, and the Network Settings page against the fake module.
#include "videowall/tests/videowall_test_support.h"

#include "videowall/videowall_network.h"

#include "switcher/network/device_list_binding.h"
#include "switcher/network/network_settings_page.h"

#include "testkit/fake_chain.h"
#include "testkit/fake_matrix.h"
#include "testkit/fake_net_module.h"
#include "testkit/net_lab.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

class VideoWallNetworkTest : public VideoWallProgramTest {
  protected:
    ~VideoWallNetworkTest() override { app.reset(); } // the program's sockets go before the lab

    /// The lab with the fake module on its device side; false (the test skips) without one.
    bool labUp() {
        const QString why = lab.setUp();
        if (!why.isEmpty()) {
            skipped = why;
            return false;
        }
        return fake.start(lab.deviceNamespace());
    }

    /// Waits, with the program's events running, until the fake heard count commands in all.
    bool heard(qsizetype count, int timeoutMs = 3000) {
        return QTest::qWaitFor([&] { return fake.received().size() >= count; }, timeoutMs);
    }

    NetworkSettingsPage *networkPage() { return VideoWallNetworkPage(*app); }
    void click(int id) {
        QTest::mouseClick(qobject_cast<QPushButton *>(networkPage()->control(id)), Qt::LeftButton);
    }
    /// The texts of the non-modal boxes shown (the module's information boxes).
    static QStringList shownBoxes() {
        QStringList texts;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                texts << box->text();
        return texts;
    }

    NetLab lab; // declared first: it ends after the module's sockets are closed
    FakeNetModule fake;
    QString skipped;
};

// A Read Config as the module sees it: FF 13, operation 3, the fake's MAC, the settings' login
// "qorvu" / "qorvu" padded to six bytes each, and the checksum, written out by the test's own rule.
QByteArray ReadConfigFrame() {
    const QByteArray data = QByteArray::fromHex("03001cc2102030") + QByteArray("qorvu\0qorvu\0", 12);
    unsigned sum = unsigned(data.size());
    for (const char b : data)
        sum += std::uint8_t(b);
    return QByteArray::fromHex("ff13") + data + char(sum & 0xFF);
}

TEST_F(VideoWallNetworkTest, StartUpOnTheNetworkLinkBroadcastsTheSearchRequest) {
    if (!labUp())
        GTEST_SKIP() << skipped.toStdString();
    make(true);
    start();
    EXPECT_TRUE(app->gb_AutoConnectPending);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.received().isEmpty(); }, 5000));
    EXPECT_EQ(fake.received().first(), QByteArray::fromHex("FF010102"));
}

TEST_F(VideoWallNetworkTest, SilentModuleHearsTheSearchFiveTimesHalfASecondApart) {
    if (!labUp())
        GTEST_SKIP() << skipped.toStdString();
    fake.answerNothing();
    make(true);
    start();
    ASSERT_TRUE(heard(5, 4000));
    const QList<qint64> heardAt = fake.receivedAtMs();
    for (int i = 1; i < 5; ++i) {
        EXPECT_GE(heardAt[i] - heardAt[i - 1], 450) << "send " << i + 1;
        EXPECT_LE(heardAt[i] - heardAt[i - 1], 800) << "send " << i + 1;
    }
    // The module's link is idle once the last send's wait ran out: no sixth search after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->network->link().idle(); }, 3000));
    EXPECT_EQ(fake.received(), QList<QByteArray>(5, QByteArray::fromHex("FF010102")));
}

// As a new user starts it on the network link kind: the program finds the module, reads its
// settings and connects to the chain behind it at the address and port of its first profile.
TEST_F(VideoWallNetworkTest, StartUpFindsReadsAndConnectsToTheChain) {
    if (!labUp())
        GTEST_SKIP() << skipped.toStdString();
    fake.setProfileCount(1); // a record of 67 + 63 bytes: TCP server on port 5000
    FakeChain chain{{4, 8, 4}};
    FakeMatrix device;
    device.setAnswerer(chain.answerer());
    ASSERT_EQ(device.startTcpServer(IpAddress::parse(u"10.77.0.2"), 5000, lab.deviceNamespace()), 5000);
    make(true);
    start();
    ASSERT_TRUE(heard(2));
    EXPECT_EQ(fake.received()[0], QByteArray::fromHex("FF010102"));
    EXPECT_EQ(fake.received()[1], ReadConfigFrame());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !device.received().isEmpty(); }, 5000)) << "a TCP connection";
    EXPECT_EQ(device.received().first(), QByteArray::fromHex("7B7B950400000000897D7D"));
    EXPECT_FALSE(app->gb_AutoConnectPending);
    EXPECT_EQ(app->links.networkEndpoint().remoteAddress, IpAddress::parse(u"10.77.0.2"));
    EXPECT_EQ(app->links.networkEndpoint().remotePort, 5000);
    detectChain(device, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->state.gi_OutputNum == 16; }, 8000)) << "the chain detected";
    EXPECT_EQ(app->state.gi_InputNum, 6);
    window().grab().save(QStringLiteral("videowall_autoconnect_switch_page.png"));
}

TEST_F(VideoWallNetworkTest, NetworkSettingsPageFindsReadsAndWritesTheModule) {
    if (!labUp())
        GTEST_SKIP() << skipped.toStdString();
    make(true);
    start();
    ASSERT_TRUE(heard(2)); // the start-up's search and read
    window().ToggleAdvancedMode();
    ASSERT_TRUE(window().selectPage(VideoWallTab::Network));
    NetworkSettingsPage *page = networkPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return fake.received().size() == 2 && app->network->link().idle(); }, 3000));

    click(NetworkSettingsPage::IDC_FIND_VIA_LAN);
    auto *list = qobject_cast<QTreeWidget *>(page->control(NetworkSettingsPage::IDC_DEVICE_LIST));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->topLevelItemCount() == 1; }, 3000));
    EXPECT_EQ(list->topLevelItem(0)->text(1), "10.77.0.2");
    app->network->SelectDevice(0);
    const auto radio = [&](int k) {
        return qobject_cast<QRadioButton *>(page->control(NetworkSettingsPage::IDC_PORT0 + k));
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !radio(2)->isEnabled(); }, 3000)) << "a record of 193 bytes";
    EXPECT_TRUE(radio(0)->isEnabled());
    EXPECT_TRUE(radio(1)->isEnabled());

    const qsizetype before = fake.received().size();
    click(NetworkSettingsPage::IDC_SAVE_BASIC);
    // Transmission, then Save Config (a late answer may bring a request again).
    const auto operations = [&] {
        QList<int> ops;
        for (const QByteArray &command : fake.received().mid(before))
            ops << std::uint8_t(command[2]);
        return ops;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return operations().contains(0x04); }, 3000));
    EXPECT_TRUE(operations().contains(0x05));
    EXPECT_LT(operations().indexOf(0x05), operations().indexOf(0x04)) << "Transmission first";
    EXPECT_EQ(page->searchBusy(), NetworkSettingsPage::kSearchBusyValue);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->network->link().idle(); }, 3000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return shownBoxes().contains(QStringLiteral("Save Config: OK!")); }, 3000));
    EXPECT_EQ(shownBoxes().count(QStringLiteral("Transmission: OK!")), 1)
        << shownBoxes().join(" | ").toStdString();
    EXPECT_EQ(shownBoxes().count(QStringLiteral("Save Config: OK!")), 1);
    // The page's search timer (IDT_DEVICE_SEARCH) holds the search busy for its time.
    uiClock.advance(NetworkSettingsPage::kSearchBusyMs - 1);
    EXPECT_EQ(page->searchBusy(), NetworkSettingsPage::kSearchBusyValue);
    uiClock.advance(1);
    EXPECT_EQ(page->searchBusy(), 0);
}

} // namespace
