/*
 * Drives SwitcherLinks against a fake matrix device over a serial port path, TCP and UDP on
 * loopback addresses. A test chooses the settings and control mode, then sends; the closed link
 * opens itself, sends its read-all request and after that the command. The fake records what
 * arrives and answers, while frames, messages and state changes come back through the callbacks
 * that Seen stores. These reports can come after the send has returned, so the tests wait with
 * eventually() or run the event loop before they look at them.
 */
#include "link_test_support.h"

#include "platform/serial_port_list.h"
#include "platform/tcp_server.h"
#include "switcher/link/frame_codec.h"
#include "switcher/link/link_message_box.h"
#include "switcher/link/switcher_links.h"
#include "testkit/fake_matrix.h"

#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

const IpAddress kLocal = IpAddress::localHost();
const IpAddress kStranger = IpAddress::parse(u"127.0.0.2");
const QByteArray kRoute = BuildRouteFrame(hex("0304"));

// Collects what the links report, in order of arrival. The callbacks hold a pointer to this
// object, so it must stay at its address and outlive the links that were given its seams; declare
// it before them.
struct Seen {
    QList<std::pair<LinkKind, QByteArray>> frames;
    QList<LinkMessage> messages;
    QList<std::pair<LinkKind, bool>> states;
    QList<QByteArray> givenUp;
    QStringList opened; ///< the serial ports opened, by name
    int readAllStarted = 0;

    SwitcherLinkSeams seams() {
        SwitcherLinkSeams s;
        s.frameReceived = [this](LinkKind kind, const QByteArray &f) { frames << std::pair(kind, f); };
        s.messageBox = [this](const LinkMessage &m) { messages << m; };
        s.connectedState = [this](LinkKind kind, bool connected) { states << std::pair(kind, connected); };
        // The link kind is dropped here: a test that reads givenUp has only one link in use.
        s.commandGivenUp = [this](LinkKind, const QByteArray &f) { givenUp << f; };
        s.readAllStarted = [this] { ++readAllStarted; };
        s.serialOpened = [this](const QString &port, const SerialLinkSettings &) { opened << port; };
        return s;
    }
    QList<QByteArray> framesOnly() const {
        QList<QByteArray> result;
        for (const auto &[kind, f] : frames)
            result << f;
        return result;
    }
    QStringList texts() const {
        QStringList result;
        for (const auto &m : messages)
            result << m.text;
        return result;
    }
};

// Binding to port 0 lets the system pick an unused port. The probe goes away on return, so nothing
// listens there: a link can bind the port itself, or a connection to it is refused.
quint16 freePort() {
    TcpServer probe({kLocal, 0, kLocal});
    probe.open();
    return probe.localPort();
}

enum class Channel { Serial, TcpClient, TcpServer, Udp };

// The order of the members matters: links is declared last and so destroyed first, while the
// clock, the recorder and the fake device it works with still exist.
class SwitcherLinksTest : public ::testing::TestWithParam<Channel> {
  protected:
    SwitcherLinksTest() { fake.setMatrixSize(8, 8); }

    // Runs the links' timeouts ten times faster: one given as 100000 ms ends after 10 s of real
    // time.
    ScaledLinkClock clock{10};
    Seen seen;
    FakeMatrix fake;
    SwitcherLinks links{seen.seams(), {}, clock};

    // Only prepares the link: the settings are stored and control mode 0 sends commands over
    // serial. The port is opened by the first send or by OpenSerialLink().
    void useSerial(const QString &port) {
        links.setSerialSettings({port, 8, 4, 0, 0});
        links.setCtrlMode(0);
    }
    // The counterpart for control mode 1. A caller passes 0 for the port its role doesn't fix: the
    // remote one when the link is the server, the local one when it is a client or uses UDP.
    void useNetwork(bool tcp, bool server, quint16 remotePort, quint16 localPort) {
        links.setNetworkEndpoint({kLocal, remotePort, localPort, server, tcp});
        links.setCtrlMode(1);
    }
};

// Opening a link on demand asks for everything first: the device sees the matrix-size request
// before the command that opened the link, answers both, and the answers arrive in order.
TEST_P(SwitcherLinksTest, TheReadAllRequestComesBeforeTheCommandThatOpenedTheLink) {
    const Channel channel = GetParam();
    quint16 serverPort = 0;
    switch (channel) {
    case Channel::Serial:
        useSerial(fake.startPty());
        break;
    case Channel::TcpClient:
        useNetwork(true, false, fake.startTcpServer(), 0);
        break;
    case Channel::TcpServer:
        serverPort = freePort();
        useNetwork(true, true, 0, serverPort);
        break;
    case Channel::Udp:
        useNetwork(false, false, fake.startUdp(), 0);
        break;
    }
    // Succeeds for the TCP server too, although no device is connected yet: the command is kept
    // until one is.
    ASSERT_TRUE(links.SendCommand(kRoute));
    if (channel == Channel::TcpServer) {
        // Another host is turned away; the device itself is taken.
        ASSERT_TRUE(fake.connectToLink(serverPort, kStranger));
        // Wait for the refusal before the real device connects, so that the two connections can't
        // be confused.
        ASSERT_TRUE(eventually([&] { return fake.closedByPeer() == 1; }));
        ASSERT_TRUE(fake.connectToLink(serverPort, kLocal));
    }

    ASSERT_TRUE(fake.waitForFrames(2, 5000));
    EXPECT_EQ(fake.receivedCommands(), QList<std::uint8_t>({0x95, 0x01}));
    // The fake having both frames doesn't mean its answers are back, so this needs a wait of its
    // own. The 8x8 size set in the fixture returns as 000808, and the route comes back as it was
    // sent.
    ASSERT_TRUE(eventually([&] { return seen.frames.size() == 2; }));
    EXPECT_EQ(seen.framesOnly(), QList<QByteArray>({FakeMatrix::frame(0x95, hex("000808")), kRoute}));
    const LinkKind kind = channel == Channel::Serial ? LinkKind::Serial : LinkKind::Network;
    EXPECT_EQ(seen.frames[0].first, kind);
    EXPECT_EQ(seen.readAllStarted, 1);
    EXPECT_TRUE(seen.states.contains(std::pair(kind, true)));

    // Once open, a command goes out without another read-all.
    ASSERT_TRUE(links.SendRequest(REQ_READ_ALL, 1));
    // The fake counts frames from its start, so 3 means one more than the two above. A repeated
    // size request would show up as 0x95 in place of 0x12.
    ASSERT_TRUE(fake.waitForFrames(3, 5000));
    EXPECT_EQ(fake.receivedCommands().last(), 0x12);
}

INSTANTIATE_TEST_SUITE_P(
    EveryTransport,
    SwitcherLinksTest,
    ::testing::Values(Channel::Serial, Channel::TcpClient, Channel::TcpServer, Channel::Udp));

using SwitcherLinksFaults = SwitcherLinksTest;

// Tests on this alias use TEST_F and run once, without a parameter, so they must not call
// GetParam(). Here the first two answers come from the wrong address and the third from the right
// one; finding just the third proves that the others were dropped and that they didn't close the
// link.
TEST_F(SwitcherLinksFaults, UdpAnswersFromAnotherHostNeverReachTheProgram) {
    useNetwork(false, false, fake.startUdp(), 0);
    fake.replyFromOtherPeer();
    ASSERT_TRUE(links.SendCommand(BuildStatusQueryFrame()));
    ASSERT_TRUE(fake.waitForFrames(2, 5000)); // 0x95 and 0x12, both answered from 127.0.0.2
    // Switch back only after both requests have arrived, or one of them could be answered from the
    // right address and be reported.
    fake.replyFromOtherPeer(false);
    ASSERT_TRUE(links.SendCommand(kRoute));
    ASSERT_TRUE(eventually([&] { return !seen.frames.isEmpty(); }));
    EXPECT_EQ(seen.framesOnly(), QList<QByteArray>({kRoute}));
    EXPECT_TRUE(links.isNetworkOpen());
}

TEST_F(SwitcherLinksFaults, AMissingSerialPortIsShownOnceUntilTheUserOpensAPort) {
    useSerial("/dev/veltaro-no-such-port");
    EXPECT_FALSE(links.SendCommand(kRoute));
    EXPECT_FALSE(links.SendCommand(kRoute));
    ASSERT_TRUE(eventually([&] { return !seen.messages.isEmpty(); }));
    QCoreApplication::processEvents(); // both sends posted what they had to say before returning
    // Two failed sends, one message. The event loop ran just before, so a second message would
    // have been counted by now.
    ASSERT_EQ(seen.messages.size(), 1);
    EXPECT_EQ(seen.messages[0].text, "/dev/veltaro-no-such-port not detected!");
    EXPECT_EQ(seen.messages[0].caption, "Matrix Switcher");

    links.setSerialSettings({fake.startPty(), 2, 4, 0, 0});
    ASSERT_TRUE(links.OpenSerialLink());
    EXPECT_TRUE(links.SendCommand(kRoute));
    ASSERT_TRUE(fake.waitForFrames(1, 5000));
    EXPECT_EQ(links.lastOpenedPort(), links.serialSettings().port);
}

// A link with no port selected opens the one the port list would choose: the one opened last.  The
// program is told the port it is on, by the name its lists show.
TEST_F(SwitcherLinksFaults, WithoutASelectedPortTheLinkOpensThePortOpenedLast) {
    const QString path = fake.startPty();
    // Gives the path the name COM9 in the port list. The settings keep the path while serialOpened
    // reports the name, which is why the two checks below differ.
    qputenv(SerialPortList::kPinsVariable, "COM9=" + path.toUtf8());
    useSerial(QString());
    links.setLastOpenedPort(path);
    EXPECT_TRUE(links.SendCommand(kRoute));
    ASSERT_TRUE(fake.waitForFrames(2, 5000));
    EXPECT_EQ(links.serialSettings().port, path);
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen.messages.isEmpty()) << seen.texts().join(u'|').toStdString();
    EXPECT_EQ(seen.opened, QStringList{"COM9"});
    links.CloseSerialLink();
    // The environment belongs to the whole process, so the name would otherwise carry over into
    // later tests.
    qunsetenv(SerialPortList::kPinsVariable);
}

// OpenSerialLink() works as a toggle: its result says whether the link is open afterwards, so
// false here means closed, not failed. With a different port in the settings it switches over
// instead. CloseSerialLink() returns true only when there was something to close.
TEST_F(SwitcherLinksFaults, OpeningTheOpenPortAgainClosesIt) {
    FakeMatrix other;
    useSerial(fake.startPty());
    ASSERT_TRUE(links.OpenSerialLink());
    EXPECT_FALSE(links.OpenSerialLink());
    EXPECT_FALSE(links.isSerialOpen());
    ASSERT_TRUE(links.OpenSerialLink());
    links.setSerialSettings({other.startPty(), 2, 4, 0, 0});
    EXPECT_TRUE(links.OpenSerialLink()); // another port: the old one is closed, the new one opened
    EXPECT_TRUE(links.isSerialOpen());
    EXPECT_TRUE(links.CloseSerialLink());
    EXPECT_FALSE(links.CloseSerialLink());
}

TEST_F(SwitcherLinksFaults, UnsupportedLineSettingsAreShownAndTheRestApplied) {
    // Against the settings used elsewhere, the third value goes from 4 to 0 and the last from 0 to
    // 1. The values are choices, not the line's own numbers.
    links.setSerialSettings({fake.startPty(), 2, 0, 0, 1}); // 4 data bits, 1.5 stop bits
    links.setCtrlMode(0);
    ASSERT_TRUE(links.SendCommand(kRoute));
    // Both frames still arrive, so unsupported settings lead to a warning and don't keep the port
    // from opening.
    ASSERT_TRUE(fake.waitForFrames(2, 5000));
    ASSERT_TRUE(eventually([&] { return !seen.messages.isEmpty(); }));
    EXPECT_EQ(seen.messages[0].icon, LinkMessage::Icon::Warning);
    EXPECT_TRUE(seen.messages[0].text.endsWith("not supported: 4 data bits, 1.5 stop bits"));
}

using UnansweredCommand = SwitcherLinksTest;

// Both links tell the user when they drop what was queued after an unanswered command.
TEST_P(UnansweredCommand, IsSentItsAttemptsThenTheTimeoutIsShown) {
    if (GetParam() == Channel::Serial)
        useSerial(fake.startPty());
    else
        useNetwork(true, false, fake.startTcpServer(), 0);
    // An empty answer keeps the fake silent for this command alone; the read-all request before it
    // is still answered, so the queue gets as far as the EDID frame.
    fake.setAnswer(0xB8, {});
    ExpectedReply reply;
    reply.pending = true;
    // Lengths that count as the answer; the unused places hold -1.
    reply.acceptedLengths = {26, -1, -1, -1};
    reply.attempts = 2;
    // Makes the failure drop what waits behind the command as well, here the route.
    reply.clearOnFailure = true;
    const QByteArray edid = BuildFrame(0xB8, hex("0380"));
    ASSERT_TRUE(links.SendCommand(edid, &reply));
    ASSERT_TRUE(links.SendCommand(kRoute));
    ASSERT_TRUE(eventually([&] { return !seen.givenUp.isEmpty(); }));
    EXPECT_EQ(seen.givenUp, QList<QByteArray>({edid}));
    ASSERT_TRUE(eventually([&] { return !seen.messages.isEmpty(); }));
    EXPECT_EQ(seen.messages[0].text, "device response timeout");
    // One read-all, then the two attempts. The absence of 0x01 shows that the queued route was
    // dropped and not sent after the timeout.
    EXPECT_EQ(fake.receivedCommands(), QList<std::uint8_t>({0x95, 0xB8, 0xB8}));
}

INSTANTIATE_TEST_SUITE_P(Links,
                         UnansweredCommand,
                         ::testing::Values(Channel::Serial, Channel::TcpClient),
                         [](const auto &info) {
                             // Test names must be unique within a suite. Whatever isn't Serial is
                             // called Network, so adding a second network channel above needs a
                             // further name here.
                             return std::string(info.param == Channel::Serial ? "Serial" : "Network");
                         });

TEST_F(SwitcherLinksFaults, ADeviceThatHangsUpClosesTheLinkAndTheNextCommandReopensIt) {
    useNetwork(true, false, fake.startTcpServer(), 0);
    ASSERT_TRUE(links.SendCommand(kRoute));
    ASSERT_TRUE(fake.waitForFrames(2, 5000));
    fake.hangUp();
    ASSERT_TRUE(eventually([&] { return seen.texts().contains("Network connection closed"); }));
    EXPECT_FALSE(links.isNetworkOpen());
    EXPECT_EQ(seen.states.last(), std::pair(LinkKind::Network, false));

    // The reopened link starts over with the read-all, so this one command adds two frames to the
    // two already recorded.
    ASSERT_TRUE(links.SendCommand(kRoute));
    ASSERT_TRUE(fake.waitForFrames(4, 5000));
    EXPECT_EQ(fake.receivedCommands(), QList<std::uint8_t>({0x95, 0x01, 0x95, 0x01}));
}

TEST_F(SwitcherLinksFaults, ARefusedTcpConnectionIsShownWithItsCode) {
    useNetwork(true, false, freePort(), 0);
    EXPECT_TRUE(links.SendCommand(kRoute)); // queued: the connect runs on the link's thread
    ASSERT_TRUE(eventually([&] { return !seen.messages.isEmpty(); }));
    EXPECT_EQ(seen.messages[0].icon, LinkMessage::Icon::Error);
    // 111 is ECONNREFUSED on Linux: the port was free a moment ago and nobody listens on it.
    EXPECT_EQ(seen.messages[0].text, "TCP client connection failed Error Code: 111");
    EXPECT_FALSE(links.isNetworkOpen());
}

TEST_F(SwitcherLinksFaults, ABusyLocalPortIsShownWhenOpening) {
    TcpServer holder({kLocal, 0, kLocal});
    ASSERT_EQ(holder.open(), IoStatus::Ok);
    useNetwork(true, true, 0, holder.localPort());
    // Unlike a refused connection, a failed bind is known before the call returns, so the send
    // itself reports false. 98 is EADDRINUSE on Linux.
    EXPECT_FALSE(links.SendCommand(kRoute));
    ASSERT_TRUE(eventually([&] { return !seen.messages.isEmpty(); }));
    EXPECT_TRUE(
        seen.messages[0].text.startsWith("PC tool as TCP Server:binding failed 98 \nPC port may be in use"));
}

TEST_F(SwitcherLinksFaults, ClosingAndOpeningDuringTrafficNeverHangs) {
    useNetwork(true, false, fake.startTcpServer(), 0);
    std::atomic<bool> sending{true};
    // Sends about every millisecond from a second thread, so that closing on the test's thread
    // meets sends and reopenings in progress.
    std::thread pages([&] {
        while (sending)
            links.SendCommand(kRoute), std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    for (int i = 0; i < 10; ++i) {
        // The count covers all rounds, so each round needs at least one frame more than the round
        // before.
        ASSERT_TRUE(fake.waitForFrames(i + 1, 5000));
        const auto before = std::chrono::steady_clock::now();
        links.ToggleNetworkLink(); // closes it; the sending thread opens it again
        // A close that takes as long as the join timeout would mean that the link's thread did not
        // end by itself.
        EXPECT_LT(std::chrono::steady_clock::now() - before,
                  std::chrono::milliseconds(LinkContext::kJoinTimeoutMs));
        QCoreApplication::processEvents();
    }
    // Stop and join the sender before the last close; one more send would open the link again and
    // the check after it would fail.
    sending = false;
    pages.join();
    links.CloseNetworkSocket();
    EXPECT_FALSE(links.isNetworkOpen());
}

// The read-all ends only once the link that carries commands is idle: a command on the line whose
// answer is not back yet keeps it busy, also when nothing else waits to be sent.
TEST_F(SwitcherLinksFaults, TheCommandLinkIsBusyUntilTheAnswerToItsCommandIsBack) {
    useSerial(fake.startPty());
    fake.setAnswer(0x01, {}); // the test answers the route itself
    EXPECT_TRUE(links.commandLinkIdle()) << "nothing sent yet";
    ExpectedReply echo;
    echo.pending = true;
    echo.acceptedLengths = {int(kRoute.size()), -1, -1, -1};
    // Long enough that the route is neither repeated nor given up while the test looks at the
    // link.
    echo.timeoutMs = 100000; // 10 s here: the answer comes well before
    ASSERT_TRUE(links.SendCommand(kRoute, &echo));
    ASSERT_TRUE(fake.waitForFrames(2, 5000)); // the read-all request, then the route
    ASSERT_EQ(fake.receivedCommands().last(), 0x01);
    // An empty queue isn't enough for idle: the route has left the queue, but its answer is still
    // due. Code that waits for the end of a read-all must ask commandLinkIdle().
    EXPECT_EQ(links.serialLink().queuedCommands(), 0);
    EXPECT_FALSE(links.commandLinkIdle()) << "the route is in flight";

    fake.send(kRoute);
    ASSERT_TRUE(eventually([&] { return links.commandLinkIdle(); }));
    ASSERT_TRUE(eventually([&] { return seen.frames.size() == 2; }));
    EXPECT_EQ(seen.framesOnly().last(), kRoute);
}

// Spaces and the line break only separate the typed bytes, and the lone digit 5 becomes the byte
// 05. The check compares raw bytes, not frames, because that last byte belongs to no frame.
TEST_F(SwitcherLinksFaults, TypedHexGoesOutAsRawPackets) {
    useSerial(fake.startPty());
    ASSERT_TRUE(links.SendHexFromEdit("7B 7B 12 01 00 03 7D 7D\r\n5"));
    const QByteArray expected = ReadAllRequestFrame() + hex("7B7B120100037D7D05");
    ASSERT_TRUE(eventually([&] { return fake.receivedBytes().size() >= expected.size(); }));
    EXPECT_EQ(fake.receivedBytes(), expected);
}

// Reaching the line after the call is itself part of the test: a box that waited for a click would
// stop it there, as nobody answers it.
TEST(ShowLinkMessageBox, ShowsABoxWithoutBlocking) {
    ShowLinkMessageBox({LinkMessage::Icon::Warning, "Matrix Switcher", "device response timeout"});
    QMessageBox *box = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<QMessageBox *>(w))
            box = b;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Matrix Switcher");
    EXPECT_EQ(box->text(), "device response timeout");
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    box->close();
}

} // namespace

namespace {

// A program with its own read-all request and request frames: a link that opens for a command
// sends the program's read-all first, and SendRequest asks the program for each id's command.
TEST(SwitcherLinksVariant, OpensWithTheProgramsReadAllAndSendsItsRequests) {
    // The clock, the recorder, the fake and the list that requestFrame fills are all declared
    // before links, so they outlive it.
    ScaledLinkClock clock{10};
    Seen seen;
    FakeMatrix fake;
    LinkVariant variant;
    const QByteArray chainQuery = BuildFrame(0x95, hex("00000000"), ChecksumRule::Plain);
    variant.readAll = DeviceCommand{chainQuery, std::nullopt, 2000};
    QList<std::pair<int, int>> asked;
    variant.requestFrame = [&](int id, int parameter) -> std::optional<DeviceCommand> {
        asked << std::pair(id, parameter);
        // No value means that the program has no command for the id; SendRequest then returns
        // false and nothing is sent.
        if (id != 2046)
            return std::nullopt;
        // With parameter 7 the data is FF 07 and the frame 7B 7B 03 02 FF 07 FB 7D 7D. The FB is
        // the low byte of the sum of the other eight bytes, 0x2FB.
        return CommandBytes::NoReply(0x03, CommandBytes::Data({255, parameter}), 2000, ChecksumRule::Plain);
    };
    SwitcherLinks links(seen.seams(), variant, clock);
    links.setSerialSettings({fake.startPty(), 7, 4, 0, 0});
    links.setCtrlMode(0);

    EXPECT_TRUE(links.SendRequest(2046, 7));
    EXPECT_FALSE(links.SendRequest(2999, 1));
    EXPECT_TRUE(links.SendRequest(REQ_READ_ALL, 0));
    // The query appears twice: once because the first request opened the link, once for
    // REQ_READ_ALL. The refused id 2999 leaves no bytes between them.
    const QByteArray expected = chainQuery + hex("7B7B0302FF07FB7D7D") + chainQuery;
    ASSERT_TRUE(eventually([&] { return fake.receivedBytes().size() >= expected.size(); }));
    EXPECT_EQ(fake.receivedBytes(), expected);
    EXPECT_EQ(asked, (QList<std::pair<int, int>>{{2046, 7}, {2999, 1}})); // the read-all is not asked for
    // Both count as a started read-all, the one sent on opening and the one requested.
    ASSERT_TRUE(eventually([&] { return seen.readAllStarted == 2; }));
    links.CloseSerialLink();
}

} // namespace
