// The video-wall program connecting to a fake chain of three units with 4, 8 and 4 outputs, over a
// pseudo-terminal and over loopback TCP (client and server) and UDP: the chain walk unit by unit,
// the status query of each unit once the walk has ended, the layout list after the first report,
// and what the program then shows and stores.
#include "videowall/tests/received_frames.h"
#include "videowall/tests/videowall_test_support.h"

#include "videowall/route_grid.h"
#include "videowall/videowall_switch_page.h"
#include "videowall/videowall_tool_pages.h"

#include "switcher/link/frame_codec.h"
#include "switcher/toolkit/caption_frame.h"
#include "switcher/toolkit/name_edit.h"
#include "switcher/toolkit/page_scroll_area.h"

#include "platform/serial_port_list.h"
#include "platform/tcp_server.h"

#include "testkit/drawn_text.h"
#include "testkit/fake_chain.h"
#include "testkit/fake_matrix.h"
#include "testkit/fit_check.h"
#include "testkit/screen_child.h"
#include "testkit/user_input.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

#include <numeric>
#include <optional>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

QByteArray hex(const char *text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

enum class Channel { Serial, TcpClient, TcpServer, Udp };

quint16 freePort() {
    TcpServer probe({IpAddress::localHost(), 0, IpAddress::localHost()});
    probe.open();
    return probe.localPort();
}

/// The baud rate the serial line of a pseudo-terminal is set to.
speed_t LineSpeed(const QString &path) {
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return B0;
    termios t{};
    const bool ok = ::tcgetattr(fd, &t) == 0;
    ::close(fd);
    return ok ? cfgetospeed(&t) : B0;
}

class VideoWallChainTest : public VideoWallProgramTest, public ::testing::WithParamInterface<Channel> {
  protected:
    ~VideoWallChainTest() override {
        app.reset();
        qunsetenv(SerialPortList::kPinsVariable);
    }

    /// Connects the program to the fake over the channel as a user would (the Switch page's
    /// connect); false when the channel could not be made.
    bool connect(Channel channel) {
        fake.setAnswerer(chain.answerer());
        switch (channel) {
        case Channel::Serial: {
            path = fake.startPty();
            qputenv(SerialPortList::kPinsVariable, "COM1=" + path.toUtf8());
            writeConfig("matrix_info.ctrl_mode=0\r\ng_iIndex_BaudRate=2\r\ng_wcsCOMPort_Last=COM1\r\n");
            start(); // a serial link connects at start-up
            return !path.isEmpty();
        }
        case Channel::TcpClient:
            return connectNetwork({IpAddress::localHost(), fake.startTcpServer(), 0, false, true});
        case Channel::TcpServer: {
            const quint16 port = freePort();
            if (!connectNetwork({IpAddress::localHost(), 0, port, true, true}))
                return false;
            return fake.connectToLink(port, deviceAddress);
        }
        case Channel::Udp:
            return connectNetwork({IpAddress::localHost(), fake.startUdp(), 0, false, false});
        }
        return false;
    }

    bool connectNetwork(const NetworkEndpoint &endpoint) {
        writeConfig("matrix_info.ctrl_mode=1\r\n");
        start();
        app->links.setNetworkEndpoint(endpoint);
        page()->Command(VideoWallSwitchPage::Connect, 0);
        return app->links.isNetworkOpen();
    }

    VideoWallSwitchPage *page() {
        return dynamic_cast<VideoWallSwitchPage *>(app->page(VideoWallWindow::Switch));
    }

    FakeChain chain{{4, 8, 4}};
    FakeMatrix fake;
    QString path;
    IpAddress deviceAddress = IpAddress::localHost();
};

TEST_P(VideoWallChainTest, WalksTheChainUnitByUnitAndAsksEachUnitForItsRoutes) {
    ASSERT_TRUE(connect(GetParam()));
    // The walk stops at unit 3, which stays silent; the units are asked only once the model-detect
    // time has passed since the last registration.
    const QByteArray pastTheLast = hex("7B7B 95 04 03 00 00 00 8C 7D7D");
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.received().contains(pastTheLast); }, 10000));
    uiClock.advance(VideoWallApp::kModelDetectMs - 1);
    sync(fake);
    EXPECT_EQ(DeviceSync::WithoutMarkers(fake.received()).last(), pastTheLast) << "nobody asked yet";
    uiClock.advance(1);
    const QByteArray layoutList = hex("7B7B9901008A7D7D");
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.received().contains(layoutList); }, 10000))
        << fake.received().size() << " frames";
    const QList<QByteArray> expected = {
        hex("7B7B 95 04 00 00 00 00 89 7D7D"),
        hex("7B7B 95 04 01 00 00 00 8A 7D7D"),
        hex("7B7B 95 04 02 00 00 00 8B 7D7D"),
        hex("7B7B 95 04 03 00 00 00 8C 7D7D"),
        hex("7B7B 12 02 00 00 04 7D7D"),
        hex("7B7B 12 02 01 00 05 7D7D"),
        hex("7B7B 12 02 02 00 06 7D7D"),
    };
    const QList<QByteArray> received = DeviceSync::WithoutMarkers(fake.received());
    ASSERT_GE(received.size(), expected.size() + 1);
    EXPECT_EQ(received.mid(0, expected.size()), expected);
    // The layout list follows the first report: after the first status query, before the last.
    EXPECT_GT(received.indexOf(layoutList), received.indexOf(expected[4]));

    ASSERT_TRUE(QTest::qWaitFor([&] { return app->state.gi_OutputNum == 16; }, 2000));
    EXPECT_EQ(app->state.gi_InputNum, 6);
    EXPECT_EQ(app->state.chain.count, 3);
    EXPECT_TRUE(statusBoxText().contains("Reading: Matrix Size 6x16 OK")) << statusBoxText().toStdString();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->grid().outputs(), 16); // the page was rebuilt for the chain
    EXPECT_EQ(page()->grid().units(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Channels,
    VideoWallChainTest,
    ::testing::Values(Channel::Serial, Channel::TcpClient, Channel::TcpServer, Channel::Udp));

TEST_F(VideoWallChainTest, OverTheSerialLineTheRateIs57600AndTheChainIsStored) {
    ASSERT_TRUE(connect(Channel::Serial));
    detectChain(fake, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->state.gi_OutputNum == 16; }, 8000));
    EXPECT_EQ(LineSpeed(path), speed_t(B57600));
    app->program.hooks.saveConfig();
    const QByteArray config = fileBytes(userFile("config.ini"));
    EXPECT_TRUE(config.contains("gi_SavedDevNUM=3")) << config.constData();
    EXPECT_TRUE(config.contains("g_iIndex_BaudRate=7"));
    app->links.CloseSerialLink();
}

// Another loopback address is not the device: its datagrams and its connection are not taken.
TEST_F(VideoWallChainTest, TrafficFromAnotherAddressIsIgnored) {
    fake.replyFromOtherPeer(true);
    ASSERT_TRUE(connect(Channel::Udp));
    ASSERT_TRUE(fake.waitForFrames(1, 5000));
    sync(fake); // the read-all's answers came and were dropped
    uiClock.advance(VideoWallApp::kModelDetectMs);
    sync(fake);
    // No registration came back, so the walk went no further and no unit was asked.
    const QByteArray readAll = VideoWallCommands::ReadAll().frame;
    for (const QByteArray &f : DeviceSync::WithoutMarkers(fake.received()))
        EXPECT_EQ(f, readAll);
    EXPECT_EQ(app->state.chain.count, 0);
}

TEST_F(VideoWallChainTest, ATcpServerRefusesAnotherAddress) {
    deviceAddress = IpAddress::parse(u"127.0.0.2");
    ASSERT_TRUE(connect(Channel::TcpServer));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.closedByPeer() > 0; }, 5000));
    EXPECT_EQ(fake.receivedCount(), 0);
    EXPECT_EQ(app->state.chain.count, 0);
}

// ---- the Switch page against the chain ---------------------------------------------------------

class VideoWallSwitchPageTest : public VideoWallChainTest {
  protected:
    VideoWallSwitchPageTest() {
        standIns = {VideoWallWindow::Settings}; // its reads after the detection would mix with the routes
    }

    /// Connected over the serial line with the chain detected and its reports shown.
    void connectAndDetect() {
        ASSERT_TRUE(connect(Channel::Serial));
        detectChain(fake, 3);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return fake.received().contains(hex("7B7B9901008A7D7D")); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->state.gb_DeviceAnswered; }, 2000));
        // The last unit's report has been shown: its last output shows input 0.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return cell(RouteGrid::VideoOutputs, 15, 0).state == SwitchButton::Selected; }, 3000));
        // Then every unit is asked for its wall configuration, the last unit last.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return fake.received().contains(VideoWallCommands::WallConfig(hex("020080000000")).frame);
            },
            3000));
    }

    SwitchButton &cell(int group, int row, int column) {
        return page()->grid().records()[std::size_t(page()->grid().rowStart(group, row) + 1 + column)];
    }
    QColor shownColour(const SwitchButton &b) {
        return b.button->grab().toImage().pixelColor(RouteCell::kWidth / 2, RouteCell::kHeight / 2);
    }
    void click(const SwitchButton &b) {
        // One user action per busy-gate period.
        if (window().isTimerRunning(MainWindow::IDT_BUSY_GATE))
            passBusyGate();
        QTest::mouseClick(b.button, Qt::LeftButton);
    }
};

TEST_F(VideoWallSwitchPageTest, ARouteReportSelectsItsCellAndAClickRoutesAndBlinksUntilGivenUp) {
    connectAndDetect();
    SwitchButton &hdA = cell(RouteGrid::VideoOutputs, 5, 0);
    SwitchButton &hdB = cell(RouteGrid::VideoOutputs, 5, 1);
    ASSERT_EQ(hdA.state, SwitchButton::Selected);
    // Unit 1's own report that its local output 1 (output 5) shows input 1.
    const QByteArray route = hex("7B7B 01 03 01 01 01 F7 7D7D");
    fake.send(route);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hdB.state == SwitchButton::Selected; }, 2000));
    EXPECT_EQ(hdA.state, SwitchButton::NotSelected);
    EXPECT_GT(shownColour(hdB).red(), 2 * shownColour(hdB).green()) << "red";
    EXPECT_EQ(shownColour(hdA).red(), shownColour(hdA).green()) << "grey";

    // The same cell clicked with the device silent: the frame goes out, the cell blinks red and
    // grey, then turns grey when no answer has come.
    chain.setFault(FakeChain::Fault::Silent, 0x01);
    hdB.state = SwitchButton::NotSelected;
    const int before = fake.receivedCount();
    click(hdB);
    ASSERT_TRUE(fake.waitForFrames(before + 1, 3000));
    EXPECT_EQ(fake.received().last(), route);
    QList<int> seen{hdB.state};
    const int blinks = (RouteCell::kGiveUpMs - 1) / RouteCell::kBlinkMs;
    for (int k = 0; k < blinks; ++k) {
        uiClock.advance(RouteCell::kBlinkMs);
        seen << hdB.state;
    }
    EXPECT_EQ(seen.mid(0, 3),
              (QList<int>{SwitchButton::WaitingRed, SwitchButton::WaitingGrey, SwitchButton::WaitingRed}));
    EXPECT_TRUE(hdB.blinking);
    uiClock.advance(RouteCell::kGiveUpMs - blinks * RouteCell::kBlinkMs);
    EXPECT_EQ(hdB.state, SwitchButton::NotSelected);
    EXPECT_FALSE(hdB.blinking);
    app->links.CloseSerialLink();
}

// A unit behind a network module may send its echo in two parts a second apart: the click's cell
// shows the route once the echo is whole, and the echo is the one frame the link delivers for it.
TEST_F(VideoWallSwitchPageTest, ARouteEchoPausedASecondInsideItsFrameSelectsItsCell) {
    connectAndDetect();
    settle(fake);
    SwitchButton &hdB = cell(RouteGrid::VideoOutputs, 5, 1);
    ASSERT_EQ(hdB.state, SwitchButton::NotSelected);
    fake.pauseInsideReplies(1000, 0x01);
    const int before = fake.receivedCount();
    click(hdB);
    ASSERT_TRUE(fake.waitForFrames(before + 1, 3000));
    const auto selected = [&] { return hdB.state == SwitchButton::Selected; };
    EXPECT_FALSE(QTest::qWaitFor(selected, 500)) << "the echo's second part is still on its way";
    EXPECT_TRUE(QTest::qWaitFor(selected, 4000));
    EXPECT_EQ(cell(RouteGrid::VideoOutputs, 5, 0).state, SwitchButton::NotSelected);
    app->links.CloseSerialLink();
}

// "All Outputs to" goes to every unit, which echo it: every output of the chain shows that input
// at once.
TEST_F(VideoWallSwitchPageTest, AllOutputsToAndFactoryResetReachTheWholeChain) {
    connectAndDetect();
    auto *inputs = qobject_cast<QComboBox *>(page()->control(VideoWallSwitchPage::AllOutputsTo));
    ASSERT_NE(inputs, nullptr);
    ChooseListEntry(inputs, QStringLiteral("HD B"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.received().contains(hex("7B7B0103FF01FFF37D7D")); }, 3000));
    const auto everyOutputOnHdB = [this] {
        for (int output = 0; output < 16; ++output)
            if (cell(RouteGrid::VideoOutputs, output, 1).state != SwitchButton::Selected ||
                cell(RouteGrid::VideoOutputs, output, 0).state != SwitchButton::NotSelected)
                return false;
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(everyOutputOnHdB, 3000));
    for (int output = 0; output < 16; ++output) {
        const QColor hdB = shownColour(cell(RouteGrid::VideoOutputs, output, 1));
        EXPECT_GT(hdB.red(), 2 * hdB.green()) << "output " << output + 1 << ": red";
    }

    dialogs.answerMsgBox(Forms::MsgAnswer::Yes);
    page()->Command(VideoWallSwitchPage::FactoryReset, -1);
    ASSERT_FALSE(dialogs.requests().isEmpty());
    EXPECT_EQ(dialogs.requests().last().buttons, Forms::MsgButtons::YesNo);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return fake.received().contains(hex("7B7BAA03FF0101") + char(0x9E) + hex("7D7D")); }, 3000));
    EXPECT_EQ(app->state.chain.count, 0);
    app->links.CloseSerialLink();
}

// With no unit known (the walk's size request left unanswered), a route button sends nothing, as
// the route goes to the unit that holds its output: a box says why, the cell does not wait for an
// answer, and the chain is read again; the box is the click's only one.  "All Outputs to" needs no unit: it
// goes to every unit, and once they confirm it every output the page shows takes the input.
TEST_F(VideoWallSwitchPageTest, WithoutAKnownUnitAButtonSaysWhyAndAllOutputsToShowsWhatTheUnitsTook) {
    chain.leaveUnanswered(0x95, 0);
    ASSERT_TRUE(connect(Channel::Serial));
    const QByteArray walk = VideoWallCommands::ChainSetting(true, 0, 0, 0).frame;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return fake.received().contains(walk) && statusBoxText().startsWith("Reading..."); }, 5000));
    uiClock.advance(VideoWallApp::kModelDetectMs); // no unit answered: the device is silent
    ASSERT_EQ(app->state.chain.outputCount(), 0);
    const qsizetype boxes = dialogs.requests().size();

    auto *inputs = qobject_cast<QComboBox *>(page()->control(VideoWallSwitchPage::AllOutputsTo));
    ASSERT_NE(inputs, nullptr);
    ChooseListEntry(inputs, QStringLiteral("HD B"));
    const QByteArray allToHdB = hex("7B7B0103FF01FFF37D7D");
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.received().contains(allToHdB); }, 5000));
    const int outputs = app->state.gi_OutputNum;
    ASSERT_GT(outputs, 0);
    const auto everyOutputOnHdB = [&] {
        for (int output = 0; output < outputs; ++output)
            if (cell(RouteGrid::VideoOutputs, output, 1).state != SwitchButton::Selected)
                return false;
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(everyOutputOnHdB, 3000)) << "the units' echo is shown";

    const qsizetype walks = fake.received().count(walk);
    SwitchButton &hdA = cell(RouteGrid::VideoOutputs, 5, 0);
    click(hdA);
    ASSERT_EQ(dialogs.requests().size(), boxes + 1);
    EXPECT_EQ(dialogs.requests().last().prompt,
              "The units of the chain are not known yet, so nothing was switched: a route goes to the unit "
              "that holds its output. They are being read; try again once the status box shows them.");
    EXPECT_EQ(hdA.state, SwitchButton::NotSelected) << "nothing waits for an answer";
    EXPECT_TRUE(QTest::qWaitFor([&] { return fake.received().count(walk) == walks + 1; }, 5000))
        << "the chain is read again";
    // The units stay silent: the read again ends in the status box the click's box pointed to, with
    // no second box over it.
    uiClock.advance(VideoWallApp::kModelDetectMs);
    EXPECT_EQ(dialogs.requests().size(), boxes + 1) << dialogs.requests().constLast().prompt.toStdString();
    EXPECT_TRUE(statusBoxText().endsWith("Reading: Matrix Size failed\nReading: All Information failed"))
        << statusBoxText().toStdString();
    qsizetype routes = 0;
    for (const QByteArray &frame : fake.received())
        routes += FrameCommand(frame) == 0x01 ? 1 : 0;
    EXPECT_EQ(routes, 1) << "\"All Outputs to\" alone";
    app->links.CloseSerialLink();
}

// A change of language words the Switch page's lists again: "All Outputs to" keeps showing the input
// the user sent every output to, and nothing is routed again.
TEST_F(VideoWallSwitchPageTest, ALanguageChangeKeepsTheInputChosenForAllOutputs) {
    connectAndDetect();
    activate();
    auto *inputs = qobject_cast<QComboBox *>(page()->control(VideoWallSwitchPage::AllOutputsTo));
    ASSERT_NE(inputs, nullptr);
    ChooseListEntry(inputs, QStringLiteral("HD B"));
    const QByteArray allToHdB = hex("7B7B0103FF01FFF37D7D");
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.received().contains(allToHdB); }, 3000));
    writeFile(programFile(QStringLiteral("Language-Deutsch.ini")),
              "[Matrix-Ctrl]\r\nString_TVWall=Videowand\r\n");

    ASSERT_NO_FATAL_FAILURE(chooseLanguage(QStringLiteral("Deutsch")));
    EXPECT_EQ(inputs->currentText(), "HD B");
    ASSERT_TRUE(DeviceSync::Settle(app->links, fake));
    EXPECT_EQ(fake.received().count(allToHdB), 1) << "the language sends no route";
    app->links.CloseSerialLink();
}

TEST_F(VideoWallSwitchPageTest, UnitCellsNeedAnAnswerAndAnEmptyPortWarns) {
    writeConfig("matrix_info.ctrl_mode=1\r\n");
    start();
    // 9 outputs and one unit before any detection.
    EXPECT_EQ(page()->buttonCount(), 16 + 3 * (10 + 4));
    EXPECT_EQ(page()->editCount(), 1 + 9 + 8);
    const RouteGrid small(4, 1);
    EXPECT_EQ(small.records().size(), 27u);
    EXPECT_EQ(small.rowStart(RouteGrid::AudioOutputs, 0), 24);

    click(cell(RouteGrid::LoopOuts, 0, 1));
    click(cell(RouteGrid::AudioOutputs, 0, 0));
    ASSERT_EQ(dialogs.requests().size(), 2);
    EXPECT_EQ(dialogs.requests()[0].prompt, "Please connect to the device");
    EXPECT_EQ(dialogs.requests()[1].prompt, "Please connect to the device");
    EXPECT_EQ(cell(RouteGrid::LoopOuts, 0, 1).state, SwitchButton::NotSelected);

    // The serial link without a port chosen: a warning and nothing else.
    page()->Command(VideoWallSwitchPage::Rs232, -1);
    app->state.chain.count = 2;
    auto *ports = qobject_cast<QComboBox *>(page()->control(VideoWallSwitchPage::ComPortList));
    ports->setCurrentIndex(-1);
    page()->Command(VideoWallSwitchPage::Connect, -1);
    EXPECT_EQ(dialogs.requests().last().prompt, "Please select COM port");
    EXPECT_FALSE(app->links.isSerialOpen());
    EXPECT_EQ(app->state.chain.count, 2);
}

// The window shows the Switch page whole, its port panel included, where the screen has the room; a
// large chain's page scrolls in the window's page area, and the page itself has no scroll bar of its
// own.
TEST_F(VideoWallSwitchPageTest, TheWindowFitsThePageWithinTheScreensArea) {
    if (!ScreenChild::On(QSize(1600, 1000),
                         QStringLiteral("VideoWallSwitchPageTest.TheWindowFitsThePageWithinTheScreensArea")))
        return;
    writeConfig("matrix_info.ctrl_mode=1\r\nXInt_route_switch_mode=1\r\n"); // the port panel with icons
    start();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const auto scrolls = [this](Qt::Orientation o) {
        const PageScrollArea *pages = window().pageArea();
        return (o == Qt::Vertical ? pages->verticalScrollBar() : pages->horizontalScrollBar())->maximum() > 0;
    };
    const QRect nine = window().geometry();
    EXPECT_GE(nine.width(), VideoWallSwitchPage::kPageWidth);
    EXPECT_TRUE(area.contains(nine));
    ASSERT_NE(app->window(VideoWallWindow::PortInfo), nullptr);
    EXPECT_TRUE(app->window(VideoWallWindow::PortInfo)->isVisible());
    EXPECT_FALSE(scrolls(Qt::Vertical)) << "a unit's page shows whole";
    EXPECT_FALSE(scrolls(Qt::Horizontal));

    chainFound({16, 16, 16, 16, 16, 16, 16, 16, 16, 16}, 160);
    app->DetectModel();
    const QRect large = window().geometry();
    EXPECT_EQ(large.height(), area.height()) << "as tall as the screen allows";
    EXPECT_TRUE(area.contains(large));
    EXPECT_TRUE(scrolls(Qt::Vertical)) << "the page area scrolls the page";
    EXPECT_EQ(page()->verticalScrollBar()->maximum(), 0) << "no bar of the page's own";
    EXPECT_GE(page()->height(), page()->content()->height());
}

/// The program connected to a chain of the fake's, which the test gives; the program goes before the
/// device.
class VideoWallOnFakeChainTest : public VideoWallProgramTest {
  protected:
    ~VideoWallOnFakeChainTest() override { app.reset(); }

    /// Starts on the chain of these units' output counts and waits until the program has applied
    /// what its walk found.
    void startOnChainOf(const std::vector<int> &units) {
        chain.emplace(units);
        startOnChain(fake, *chain);
        detectChain(fake, int(units.size()));
        const int outputs = std::accumulate(units.begin(), units.end(), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->state.gi_OutputNum == outputs; }, 5000));
        settle(fake);
    }

    std::optional<FakeChain> chain;
    FakeMatrix fake;
};

// A large chain's Switch page, taller than the window, scrolls by lines of its text with the wheel
// over its bar (three notches, the lines the system sets each) and by pages from the keyboard with
// Page Down, End and Home, which the page leaves.
TEST_F(VideoWallOnFakeChainTest, ALargeChainsSwitchPageScrollsByLinesAndByThePageKeys) {
    startOnChainOf(std::vector<int>(10, 9));
    activate();
    clickTab(VideoWallTab::Settings);
    clickTab(VideoWallTab::Switch);
    QScrollBar *bar = window().pageArea()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }, 2000));
    ASSERT_GT(bar->maximum(), bar->pageStep()) << "a page more than a window taller than the window";
    const QWidget *page = app->window(VideoWallWindow::Switch);
    const int notch = QApplication::wheelScrollLines() * QFontMetrics(page->font()).lineSpacing();
    TurnWheel(bar, bar->rect().center(), 3);
    EXPECT_EQ(bar->value(), 3 * notch);

    const struct {
        Qt::Key key;
        int value;
    } keys[] = {{Qt::Key_Home, 0}, {Qt::Key_PageDown, bar->pageStep()}, {Qt::Key_End, bar->maximum()}};
    for (const auto &k : keys) {
        ASSERT_NO_FATAL_FAILURE(TypeKey(k.key));
        EXPECT_EQ(bar->value(), k.value) << QKeySequence(k.key).toString().toStdString();
    }
}

// The wheel turned with the pointer resting on a large chain's Switch page scrolls it to its end,
// where "All Outputs to" has slid under the pointer: the notches that come over the list, which the
// user never chose, go on to the page and send no route.
TEST_F(VideoWallOnFakeChainTest, TheWheelScrollsThePageToItsEndOverAListThatSlidUnderThePointer) {
    startOnChainOf(std::vector<int>(10, 4));
    activate();
    clickTab(VideoWallTab::Settings);
    clickTab(VideoWallTab::Switch);
    QScrollBar *bar = window().pageArea()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }, 2000)) << "a page taller than the window";
    auto *page = dynamic_cast<VideoWallSwitchPage *>(app->page(VideoWallWindow::Switch));
    ASSERT_NE(page, nullptr);
    auto *list = qobject_cast<QComboBox *>(page->control(VideoWallSwitchPage::AllOutputsTo));
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->hasFocus());
    const QString chosen = list->currentText();
    // The point of the page area where the list shows once the page is scrolled to its end.
    QWidget *area = window().pageArea()->viewport();
    const QPoint rest = list->mapTo(area, list->rect().center()) - QPoint(0, bar->maximum());
    ASSERT_TRUE(area->rect().contains(rest));
    ASSERT_NE(window().childAt(area->mapTo(&window(), rest)), list) << "the pointer rests elsewhere at first";
    ReceivedFrames frames(fake);
    frames.rest(app->links);

    const int notch = QApplication::wheelScrollLines() * QFontMetrics(page->font()).lineSpacing();
    TurnWheel(area, rest, bar->maximum() / notch + 4);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(window().childAt(area->mapTo(&window(), rest)), list) << "the list slid under the pointer";
    EXPECT_EQ(list->currentText(), chosen);
    EXPECT_EQ(frames.rest(app->links), QStringList{});
}

// Closing the console ends advanced mode and leaves the pages as they are until the tabs are filled
// again, here by a language change: the advanced tabs and the advanced Settings page go together,
// and the window is as wide again as its pages, with no band beside them and none scrolling sideways.
TEST_F(VideoWallOnFakeChainTest, AfterTheAdvancedTabsGoTheWindowIsAsWideAsItsPagesAgain) {
    if (!ScreenChild::On(
            QSize(1366, 768),
            QStringLiteral(
                "VideoWallOnFakeChainTest.AfterTheAdvancedTabsGoTheWindowIsAsWideAsItsPagesAgain")))
        return;
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELTARO_SOURCE_DIR "/resources/videowall/Language-Русский.ini"),
                            programFile(QStringLiteral("Language-Русский.ini"))));
    startOnChainOf({4, 8, 4});
    activate();
    clickTab(VideoWallTab::Settings);
    clickTab(VideoWallTab::Switch);
    const int basic = window().width();
    pressCtrlShift(Qt::Key_F2);
    clickTab(VideoWallTab::Settings);
    ASSERT_GT(window().width(), basic) << "the advanced Settings page widens the window";

    QWidget *console = app->toolPages->debugWindow();
    ASSERT_NE(console, nullptr);
    console->windowHandle()->close(); // as its frame's close button does: it hides
    ASSERT_FALSE(console->isVisible());
    ASSERT_FALSE(window().advancedMode());
    clickTab(VideoWallTab::Switch);
    chooseLanguage(QStringLiteral("Русский"));
    EXPECT_EQ(tabs().size(), 4) << "the advanced tabs went";
    EXPECT_EQ(window().width(), basic);
    const QScrollBar *sideways = window().pageArea()->horizontalScrollBar();
    for (const int tab :
         {VideoWallTab::Switch, VideoWallTab::Settings, VideoWallTab::Picture, VideoWallTab::Wall}) {
        clickTab(tab);
        EXPECT_EQ(sideways->maximum(), 0) << "tab " << tab;
    }
}

// The window of chains of eight outputs (one unit, four units) and of 1, 2, 3 and 10 units of nine:
// as tall as the Switch page shows down to "Find via LAN", with a margin of 10 below it (20 with at
// most eight outputs) and the frame, within 625 … 740, or taller where that page needs it; inside
// the screen's area; at least as wide as the Switch page; and as wide as the pages its tabs have
// shown, so that on a screen with room none of them, in advanced mode either, scrolls sideways.
// With one unit the Picture Settings and Video Wall pages open whole.
class VideoWallWindowSizeTest : public VideoWallSwitchPageTest {
  protected:
    VideoWallWindowSizeTest() { standIns.clear(); } // the Settings page as it is: no link, no reads
    void sizesOnThisScreen() {
        writeConfig("matrix_info.ctrl_mode=1\r\n");
        start();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const PageScrollArea *pages = window().pageArea();
        const auto scrolls = [pages](Qt::Orientation o) {
            return (o == Qt::Vertical ? pages->verticalScrollBar() : pages->horizontalScrollBar())
                       ->maximum() > 0;
        };
        const std::vector<int> chains[] = {
            {8}, {2, 2, 2, 2}, {9}, {9, 9}, {9, 9, 9}, std::vector<int>(10, 9)};
        for (const std::vector<int> &chain : chains) {
            const int outputs = std::accumulate(chain.begin(), chain.end(), 0);
            const std::string what = std::to_string(outputs) + " outputs";
            chainFound(chain, outputs);
            app->DetectModel();
            clickTab(VideoWallTab::Switch);
            ASSERT_EQ(pages->verticalScrollBar()->value(), 0) << what;
            const QRect placed = window().geometry();
            // What the window shows: the lowest of the page's own controls, the margin, the frame.
            const QWidget *lan = page()->control(VideoWallSwitchPage::FindViaLan);
            ASSERT_NE(lan, nullptr);
            const int lanBottom = lan->mapTo(&window(), QPoint(0, lan->height())).y();
            const int frame = window().height() - CalcFrameBorders(window().rect()).bottom() - 1;
            const int margin = outputs <= 8 ? 20 : 10;
            const int asked = std::clamp(lanBottom + margin + frame, 625, 740);
            const int pageNeeds = page()->minimumHeight() + window().chromeSize().height();
            EXPECT_TRUE(area.contains(placed)) << what;
            EXPECT_GE(placed.width(), std::min(VideoWallSwitchPage::kPageWidth, area.width())) << what;
            EXPECT_EQ(placed.height(), std::min(std::max(asked, pageNeeds), area.height())) << what;
            if (chain.size() == 1)
                for (const int tab : {VideoWallTab::Picture, VideoWallTab::Wall}) {
                    clickTab(tab);
                    EXPECT_FALSE(scrolls(Qt::Vertical)) << "tab " << tab << " opens whole";
                }
            window().ToggleAdvancedMode();
            for (const int tab : {VideoWallTab::Switch,
                                  VideoWallTab::Settings,
                                  VideoWallTab::Picture,
                                  VideoWallTab::Wall,
                                  VideoWallTab::Network,
                                  VideoWallTab::Uart}) {
                clickTab(tab);
                EXPECT_TRUE(area.contains(window().geometry())) << what << ", tab " << tab;
                if (window().width() < area.width()) {
                    EXPECT_FALSE(scrolls(Qt::Horizontal))
                        << what << ", tab " << tab << ": window " << window().width() << " wide";
                }
            }
            window().ToggleAdvancedMode();
        }
    }
};

TEST_F(VideoWallWindowSizeTest, OnALaptopScreen) {
    if (ScreenChild::On(QSize(1366, 768), QStringLiteral("VideoWallWindowSizeTest.OnALaptopScreen")))
        sizesOnThisScreen();
}

TEST_F(VideoWallWindowSizeTest, OnALargerScreen) {
    if (ScreenChild::On(QSize(1600, 1000), QStringLiteral("VideoWallWindowSizeTest.OnALargerScreen")))
        sizesOnThisScreen();
}

// A name config.ini holds shows in its port's field; an empty one (a field the user emptied before
// the last save) shows the port's label, which the next save stores.
TEST_F(VideoWallSwitchPageTest, ANameFromTheConfigurationShowsAndIsSavedAgain) {
    writeConfig("matrix_info.ctrl_mode=1\r\nHDMI 6=Lobby\r\nHDMI 2=\r\n");
    start();
    ASSERT_NE(page()->nameField(5), nullptr);
    EXPECT_EQ(page()->nameText(5), "Lobby");
    EXPECT_EQ(page()->nameText(1), "HDMI 2");
    EXPECT_EQ(page()->nameText(0), "HDMI 1");
    ASSERT_NE(page()->typedNameField(), nullptr);
    EXPECT_FALSE(page()->typedNameField()->isReadOnly());
    page()->typedNameField()->setText("Foyer");
    app->program.hooks.saveConfig();
    const QByteArray config = fileBytes(userFile("config.ini"));
    EXPECT_TRUE(config.contains("HDMI 6=Lobby")) << config.constData();
    EXPECT_TRUE(config.contains("HDMI 1=Foyer"));
    EXPECT_TRUE(config.contains("HDMI 2=HDMI 2\r\n"));
}

// Output 1's name is typed in place, in a field without a border.  Every other name shows read-only
// in a box of the status box's kind, with a border and a scroll bar and its name's line whole
// inside: a click there gives no text cursor, and the keys change nothing.
TEST_F(VideoWallSwitchPageTest, OnlyOutputOnesNameIsTypedInPlaceTheOthersShowTheirsReadOnly) {
    connectAndDetect();
    activate();
    NameEdit *typed = page()->typedNameField();
    ASSERT_NE(typed, nullptr);
    const QImage bare = typed->grab().toImage();
    for (const QPoint edge : {QPoint(0, bare.height() / 2), QPoint(bare.width() / 2, 0)})
        EXPECT_EQ(bare.pixel(edge), bare.pixel(QPoint(bare.width() - 2, bare.height() - 2)))
            << "no border drawn at " << edge.x() << ", " << edge.y();
    ASSERT_NO_FATAL_FAILURE(ReplaceText(typed, QStringLiteral("Foyer")));
    ExpectTypedTextWithCaretAtItsEnd(typed, typed->rect());
    EXPECT_EQ(page()->nameText(0), "Foyer");

    int shown = 0;
    for (int k = 1; k < page()->nameFieldCount(); ++k) {
        auto *box = qobject_cast<QPlainTextEdit *>(page()->nameField(k));
        ASSERT_NE(box, nullptr) << "field " << k;
        EXPECT_TRUE(box->isReadOnly()) << "field " << k;
        if (!box->isVisible())
            continue; // the names of the inputs over the grid
        ++shown;
        SCOPED_TRACE(page()->nameText(k).toStdString());
        const DrawnText whole = ReadDrawnText(box);
        EXPECT_GT(whole.inside.left(), 0) << "a border drawn";
        EXPECT_GT(whole.inside.top(), 0) << "a border drawn";
        EXPECT_TRUE(box->verticalScrollBar()->isVisible());
        const DrawnText name = ReadDrawnText(box, box->viewport()->geometry());
        ASSERT_FALSE(name.ink().isEmpty()) << "the name shows";
        EXPECT_GT(name.ink().top(), name.inside.top()) << "its line whole";
        EXPECT_LT(name.ink().bottom(), name.inside.bottom()) << "its line whole";
        ExpectTypingChangesNothing(box);
    }
    EXPECT_EQ(shown, 21) << "15 outputs, 3 loop outputs, 3 audio outputs";
    auto *second = qobject_cast<QPlainTextEdit *>(page()->nameField(1));
    ASSERT_NO_FATAL_FAILURE(ClickAt(second, second->rect().center()));
    ASSERT_EQ(QApplication::focusWidget(), second);
    EXPECT_FALSE(WaitForCaret(second->viewport(), 1500)) << "no text cursor where no typing is taken";
}

// Two units of four outputs each: the page as a user sees it, checked for cut or misplaced texts
// and saved for a person to look at.
TEST_F(VideoWallSwitchPageTest, APictureOfThePageForTwoUnits) {
    writeConfig("matrix_info.ctrl_mode=1\r\n");
    start();
    chainFound({4, 4}, 8);
    app->DetectModel();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->grid().units(), 2);
    cell(RouteGrid::VideoOutputs, 2, 1).state = SwitchButton::Selected;
    cell(RouteGrid::LoopOuts, 1, 0).state = SwitchButton::Selected;
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    const QString saved =
        FitCheck::SavePicture(&window(), QStringLiteral("videowall"), QStringLiteral("switch_two_units"));
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_EQ(FitCheck::Check(page()->widget(), QStringLiteral("Switch")), QStringList());
}

} // namespace
