// Discovery in the matrix program: the Network Settings page on the page registry, the device's
// module report through the reply dispatcher, the auto-connect across the network lab, and the
// socket profile the network link takes when it opens.
#include "matrix/matrix_network.h"
#include "matrix/tests/matrix_test_support.h"

#include "matrix/switch_page.h"
#include "matrix/switching_context.h"
#include "matrix/tool_pages.h"

#include "switcher/link/frame_codec.h"
#include "switcher/network/found_device_list.h"
#include "switcher/network/module_settings_report.h"
#include "switcher/network/network_settings_page.h"

#include "platform/box_caption.h"
#include "platform/serial_port_list.h"

#include "testkit/fake_matrix.h"
#include "testkit/fake_net_module.h"
#include "testkit/net_lab.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <sched.h>

#include <thread>

namespace {

class MatrixNetworkTest : public MatrixProgramTest {
  protected:
    ~MatrixNetworkTest() override { endProgram(); } // the pages go before the module

    /// Makes the program with discovery installed.  Outside the lab nothing may reach a network.
    void install(bool inLab) {
        make();
        if (!inLab)
            program->network.module()->link().setInterfaceList([] { return QList<IpAddress>(); });
    }
    NetworkSettingsPage *page() { return program->network.page(); }

    /// The fake matrix's TCP server on the device side of the lab, at the device's address; its port.
    quint16 startMatrixOnDeviceSide() {
        quint16 port = 0;
        std::thread([&] {
            if (::setns(lab.deviceNamespace(), CLONE_NEWNET) == 0)
                port = matrix.startTcpServer(IpAddress::parse(u"10.77.0.2"));
        }).join();
        return port;
    }

    /// Finds the devices from the Switch page and loads the settings of the first one found.
    void findAndLoadOnTheSwitchPage() {
        SwitchPage *switchPage = app->switching->switchPage;
        ASSERT_NE(switchPage, nullptr);
        auto *list = qobject_cast<QTreeWidget *>(switchPage->control(SwitchPage::DeviceList));
        ASSERT_NE(list, nullptr);
        switchPage->Command(SwitchPage::FindViaLan, 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->topLevelItemCount() == 1; }, 5000));
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return program->network.module()->record(NetworkModule::kSwitchPageSlot).recordValid; },
            5000));
    }

    NetLab lab; // declared first: it ends after the module's sockets are closed
    FakeNetModule fake;
    FakeMatrix matrix;
};

TEST_F(MatrixNetworkTest, NetworkSettingsPageIsTheShellsNetworkPage) {
    install(false);
    start();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(app->window(MatrixWindow::Network), page());
    EXPECT_FALSE(page()->isVisible());
    EXPECT_FALSE(page()->control(NetworkSettingsPage::IDC_BAUD_RATE)->isEnabled()) << "no advanced mode yet";

    activate();
    pressCtrlShift(Qt::Key_F12);
    EXPECT_FALSE(page()->extendedFields()) << "Ctrl+Shift+F12 acts only on the Network Settings page";
    ASSERT_TRUE(window().selectPage(MatrixTab::Network));
    EXPECT_TRUE(page()->isVisible());
    pressCtrlShift(Qt::Key_F12);
    EXPECT_TRUE(page()->extendedFields());
    window().ToggleAdvancedMode();
    EXPECT_TRUE(page()->control(NetworkSettingsPage::IDC_BAUD_RATE)->isEnabled());
}

// The found-device lists' four columns fit their list: no horizontal scroll bar, the last column
// ("Version") ending at the right edge of the room inside the frame, with one device found and with
// more than the list shows at once (a vertical scroll bar beside them).  The Switch page's list and
// the Network Settings page's, each filled by the modules' reports while its page is shown.
TEST_F(MatrixNetworkTest, TheFoundDeviceListsColumnsFitTheirList) {
    install(false);
    start();
    activate();
    const auto report = [this](int device) {
        ModuleSettingsReport module;
        module.ipText = QStringLiteral("10.0.0.%1").arg(device);
        module.macText = QStringLiteral("02 00 00 00 00 %1 ").arg(device, 2, 16, QChar(u'0'));
        module.deviceName = "Module " + QByteArray::number(device);
        module.version = QStringLiteral("3");
        program->network.module()->ModuleSettingsReceived(module);
    };
    const struct {
        const char *name;
        int tab;
        QTreeWidget *list;
    } lists[] = {
        {"Switch",
         MatrixTab::Switch,
         qobject_cast<QTreeWidget *>(app->switching->switchPage->control(SwitchPage::DeviceList))},
        {"Network Settings", MatrixTab::Network, page()->findChild<QTreeWidget *>()},
    };
    for (const auto &l : lists) {
        ASSERT_NE(l.list, nullptr) << l.name;
        ASSERT_NO_FATAL_FAILURE(clickTab(l.tab));
        QTreeWidget *list = l.list;
        for (const int devices : {1, 8}) {
            SCOPED_TRACE(std::string(l.name) + ", devices: " + std::to_string(devices));
            while (list->topLevelItemCount() < devices)
                report(list->topLevelItemCount() + 1);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return list->verticalScrollBar()->isVisible() == (devices > 1); }, 2000))
                << "8 rows are more than the list shows";
            QCoreApplication::processEvents();
            EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
            const QHeaderView *header = list->header();
            EXPECT_EQ(header->sectionViewportPosition(FoundDeviceRow::Version) +
                          header->sectionSize(FoundDeviceRow::Version),
                      list->viewport()->width());
            const QString version = list->headerItem()->text(FoundDeviceRow::Version);
            EXPECT_GT(header->sectionSize(FoundDeviceRow::Version),
                      list->fontMetrics().horizontalAdvance(version));
        }
    }
}

TEST_F(MatrixNetworkTest, TheTypedAddressIsReadInDecimal) {
    install(false);
    start();
    SwitchPage *switchPage = app->switching->switchPage;
    ASSERT_NE(switchPage, nullptr);
    auto *address = qobject_cast<QLineEdit *>(switchPage->control(SwitchPage::ManualAddress));
    ASSERT_NE(address, nullptr);
    // The masked field: each part takes three digits, and a typed leading zero is no octal sign.
    const std::pair<const char *, const char *> cases[] = {
        {"192168001010", "192.168.1.10"},
        {"010000000001", "10.0.0.1"},
        {"008009000255", "8.9.0.255"},
        {"300000000001", ""}, // no address
    };
    for (const auto &[typed, expected] : cases) {
        address->clear();
        address->setCursorPosition(0);
        QTest::keyClicks(address, QString::fromLatin1(typed));
        switchPage->ApplyManualAddress();
        EXPECT_EQ(app->links.networkEndpoint().remoteAddress.toString(), QString::fromLatin1(expected))
            << typed << " shown as " << address->text().toStdString();
    }
}

TEST_F(MatrixNetworkTest, DeviceReportOfItsModuleFillsTheNetworkSettingsPage) {
    install(false);
    start();
    ASSERT_TRUE(window().selectPage(MatrixTab::Network));
    const QByteArray report("\x01"
                            "001CC2102030"
                            "\x02"
                            "STATIC,10.1.2.3,255.255.0.0,10.1.0.1"
                            "\x08"
                            "ROOM-7");
    app->dispatcher.DispatchReply(BuildFrame(0x9A, report));
    EXPECT_EQ(qobject_cast<QLineEdit *>(page()->control(NetworkSettingsPage::IDC_DEVICE_NAME))->text(),
              "ROOM-7");
    EXPECT_EQ(qobject_cast<QLineEdit *>(page()->control(NetworkSettingsPage::IDC_DEVICE_ID))->text(), "1");
    EXPECT_TRUE(program->network.module()->record(NetworkModule::kNetworkPageSlot).recordValid);
    EXPECT_FALSE(program->network.module()->record(NetworkModule::kSwitchPageSlot).found);
}

TEST_F(MatrixNetworkTest, FindViaRs232AsksTheDeviceOnlyOverAnOpenLink) {
    const QByteArray report("\x01"
                            "001CC2102030"
                            "\x02"
                            "STATIC,10.1.2.3,255.255.0.0,10.1.0.1"
                            "\x07"
                            "115200,8,1,NONE,NFC"
                            "\x08"
                            "ROOM-7");
    matrix.setAnswer(0x9A, {FakeMatrix::frame(0x9A, report)});
    qputenv(SerialPortList::kPinsVariable, "COM7=" + matrix.startPty().toUtf8());
    writeConfig("g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=0\r\ng_wcsCOMPort_Last=COM7\r\n");
    install(false);
    start();
    ASSERT_TRUE(window().selectPage(MatrixTab::Network));
    const auto findViaRs232 = [&] {
        QWidget *button = page()->control(NetworkSettingsPage::IDC_FIND_VIA_RS232);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    };
    findViaRs232();
    EXPECT_EQ(dialogTexts(), QStringList{"Please connect to the device"});
    EXPECT_FALSE(app->links.isSerialOpen()) << "nothing could go out";

    // The Switch page's "Disconnected" opens the serial link to the device.
    QWidget *connect = app->switching->switchPage->control(SwitchPage::Connect);
    QTest::mouseClick(connect, Qt::LeftButton, {}, connect->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->links.isSerialOpen(); }, 5000));
    findViaRs232();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return qobject_cast<QLineEdit *>(page()->control(NetworkSettingsPage::IDC_DEVICE_NAME))->text() ==
                   "ROOM-7";
        },
        15000));
    EXPECT_EQ(matrix.receivedCommands().count(0x9A), 1);
    EXPECT_EQ(dialogTexts(), QStringList{"Please connect to the device"});
    app->links.CloseSerialLink();
    qunsetenv(SerialPortList::kPinsVariable);
}

// The Switch page's "Find via RS-232" before any "Connect" opens the port the page shows; a port that
// cannot be opened is named in the box.  A link's box is as wide as its caption needs.
TEST_F(MatrixNetworkTest, FindViaRs232BeforeConnectingOpensThePortThePageShows) {
    const auto boxes = [] {
        QList<QMessageBox *> shown;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                shown << box;
        }
        return shown;
    };
    const auto findViaRs232 = [&] {
        if (window().isTimerRunning(MainWindow::IDT_BUSY_GATE))
            uiClock.advance(MainWindow::kBusyGateMs); // the click passes the busy gate
        QWidget *button = app->switching->switchPage->control(SwitchPage::FindViaRs232);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    };
    const QTemporaryDir folder;
    const QString notATerminal = folder.filePath(QStringLiteral("not-a-terminal"));
    QFile(notATerminal).open(QIODevice::WriteOnly);
    qputenv(SerialPortList::kPinsVariable,
            "COM7=" + matrix.startPty().toUtf8() + ",COM8=" + notATerminal.toUtf8());
    writeConfig("g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=0\r\ng_wcsCOMPort_Last=COM7\r\n");
    install(false);
    start();
    findViaRs232();
    // The device's size rebuilds the page: its list is looked up afresh.
    const auto found = [&] {
        const auto *list =
            qobject_cast<QTreeWidget *>(app->switching->switchPage->control(SwitchPage::DeviceList));
        return list && list->topLevelItemCount() == 1 ? list->topLevelItem(0)->text(0) : QString();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return found() == "MATRIX-NET"; }, 15000));
    EXPECT_TRUE(boxes().isEmpty());
    app->links.CloseSerialLink();

    auto *ports = qobject_cast<QComboBox *>(app->switching->switchPage->control(SwitchPage::ComPortList));
    ports->setCurrentIndex(ports->findText(QStringLiteral("COM8")));
    emit ports->activated(ports->currentIndex());
    findViaRs232();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes().isEmpty(); }, 5000));
    QMessageBox *box = boxes().first();
    EXPECT_EQ(box->text(), notATerminal + " not detected!");
    EXPECT_EQ(box->windowTitle(), "Matrix Switcher");
    box->close();

    // A box with a short text is still as wide as its caption needs.
    app->links.postMessage(LinkMessage::Icon::Information, QStringLiteral("OK"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes().isEmpty(); }, 5000));
    box = boxes().first();
    EXPECT_EQ(box->windowTitle(), "Matrix Switcher");
    EXPECT_GE(box->width(), Forms::CaptionRoom(box->windowTitle()));
    EXPECT_GT(Forms::CaptionRoom(box->windowTitle()),
              box->fontMetrics().horizontalAdvance(box->windowTitle()));
    box->close();
    qunsetenv(SerialPortList::kPinsVariable);
}

TEST_F(MatrixNetworkTest, AutoConnectFindsReadsAndConnectsTheLastConnectedDevice) {
    const QString why = lab.setUp();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(fake.start(lab.deviceNamespace()));
    writeConfig(
        "g_AppAutoConnectFlag=1\r\nmatrix_info.ctrl_mode=1\r\n"
        "LastNetConnectIP1=10\r\nLastNetConnectIP2=77\r\nLastNetConnectIP3=0\r\nLastNetConnectIP4=2\r\n");
    install(true);
    usePlaceholderSwitchPage(); // it counts the connect command instead of connecting
    start();
    EXPECT_TRUE(app->gb_AutoConnectPending);
    const QList<QPair<int, int>> connect{{MatrixApp::CMD_CONNECT, -1}};
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return placeholder(MatrixWindow::Switch)->commands() == connect; }, 5000));
    const FoundDeviceRecord &record = program->network.module()->record(NetworkModule::kSwitchPageSlot);
    EXPECT_TRUE(record.found && record.recordValid) << "the Switch page's record is the one in use";
    EXPECT_EQ(record.module.toByteArray(), fake.record());
    EXPECT_FALSE(app->gb_AutoConnectPending);
    // The network link, as it opens, takes the device's address and the ports of its first profile
    // (TCP Server).
    ASSERT_TRUE(app->discovery.SelectDeviceEndpoint());
    const NetworkEndpoint endpoint = app->links.networkEndpoint();
    EXPECT_EQ(endpoint.remoteAddress, IpAddress::parse(u"10.77.0.2"));
    EXPECT_EQ(endpoint.remotePort, 5000);
    EXPECT_EQ(endpoint.localPort, 5001);
    EXPECT_TRUE(endpoint.tcp);
    EXPECT_FALSE(endpoint.server);
}

TEST_F(MatrixNetworkTest, SwitchPageFindsDevicesInItsOwnList) {
    const QString why = lab.setUp();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(fake.start(lab.deviceNamespace()));
    writeConfig("g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=1\r\n");
    install(true);
    start();
    SwitchPage *switchPage = app->switching->switchPage;
    ASSERT_NE(switchPage, nullptr);
    auto *list = qobject_cast<QTreeWidget *>(switchPage->control(SwitchPage::DeviceList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->headerItem()->text(1), "IP Address");
    switchPage->Command(SwitchPage::FindViaLan, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->topLevelItemCount() == 1; }, 5000));
    EXPECT_EQ(list->topLevelItem(0)->text(2), "00 1C C2 10 20 30");
    EXPECT_EQ(page()->findChild<QTreeWidget *>()->topLevelItemCount(), 0)
        << "the Network Settings list is its own";
    // The module link's traffic is in the string-debug console: the search and the device's answer.
    // The search is logged once sent, so its line may come after the answer's.
    DebugWindow *console = app->tools->debugWindow();
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !console->log(DebugWindow::Sent)->toPlainText().isEmpty(); }, 5000));
    EXPECT_TRUE(console->log(DebugWindow::Received)->toPlainText().contains("00 1C C2 10 20 30"));

    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return program->network.module()->record(NetworkModule::kSwitchPageSlot).recordValid; }, 5000));
    EXPECT_FALSE(app->links.isNetworkOpen()) << "no connect without the auto-connect";
    ASSERT_TRUE(app->discovery.SelectDeviceEndpoint()) << "the endpoint the link takes when it opens";
    EXPECT_EQ(app->links.networkEndpoint().remoteAddress, IpAddress::parse(u"10.77.0.2"));
}

TEST_F(MatrixNetworkTest, APortChosenLaterOnTheNetworkSettingsPageIsTheProfileTheLinkOpens) {
    const QString why = lab.setUp();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    matrix.setMatrixSize(8, 8);
    const quint16 matrixPort = startMatrixOnDeviceSide();
    ASSERT_NE(matrixPort, 0);
    // Port 1's profile leads to the matrix; nothing listens on Port 0's device port (5000).
    fake.setDevicePort(1, matrixPort);
    ASSERT_TRUE(fake.start(lab.deviceNamespace()));
    writeConfig("g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=1\r\n");
    install(true);
    start();
    findAndLoadOnTheSwitchPage();

    // After the device was loaded, the user checks Port 1 on the Network Settings page.
    ASSERT_TRUE(window().selectPage(MatrixTab::Network));
    auto *port1 = qobject_cast<QRadioButton *>(page()->control(NetworkSettingsPage::IDC_PORT0 + 1));
    ASSERT_NE(port1, nullptr);
    ASSERT_TRUE(port1->isEnabled());
    QTest::mouseClick(port1, Qt::LeftButton, {}, QPoint(8, port1->height() / 2));
    ASSERT_TRUE(port1->isChecked());

    // Back on the Switch page, "Disconnected" opens the link to Port 1's device port.
    ASSERT_TRUE(window().selectPage(MatrixTab::Switch));
    uiClock.advance(MainWindow::kBusyGateMs); // the busy gate's time passes before the next click
    QWidget *connect = app->switching->switchPage->control(SwitchPage::Connect);
    QTest::mouseClick(connect, Qt::LeftButton, {}, connect->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return matrix.receivedCount() > 0; }, 5000))
        << dialogTexts().join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(app->links.isNetworkOpen());
    EXPECT_EQ(app->links.networkEndpoint().remoteAddress, IpAddress::parse(u"10.77.0.2"));
    EXPECT_EQ(app->links.networkEndpoint().remotePort, matrixPort);
    EXPECT_TRUE(dialogTexts().isEmpty()) << dialogTexts().join(QStringLiteral("; ")).toStdString();
}

} // namespace
