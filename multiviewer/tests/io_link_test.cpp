// The device link and the command sender against the fake multiviewer of testkit/, over a real
// pseudo-terminal, loopback TCP and loopback UDP.
#include "multiviewer/io_link.h"

#include "multiviewer/tests/io_test_support.h"
#include "platform/serial_port_list.h"
#include "platform/udp_peer.h"
#include "testkit/fake_multiviewer.h"
#include "testkit/full_backlog_listener.h"
#include "testkit/qstring_printer.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Any number would do, because pinSerialPort() ties it to the path of the pseudo-terminal the fake
// has opened.
constexpr int kPort = 7; // the serial port number the tests pin
constexpr int kWaitMs = 5000;

enum class Channel { Serial, Tcp, Udp };

// Names the parameterized tests, so each result must be unique and made of letters, digits or
// underscores. One test also calls it directly to label its trace.
std::string channelName(const ::testing::TestParamInfo<Channel> &info) {
    switch (info.param) {
    case Channel::Serial:
        return "Serial";
    case Channel::Tcp:
        return "Tcp";
    case Channel::Udp:
        return "Udp";
    }
    // Reached only by a value outside the enumeration; the function needs a return on that path
    // too.
    return "";
}

// Fixture whose helpers start the fake and write the matching settings into the program's globals.
// They open nothing: the link opens with the first command sent or with OpenLink(), so a test can
// still change settings in between.
class Link : public IoTest::FreshIO {
  protected:
    void TearDown() override {
        // The link is reset before the pin is removed and the base torn down. A pin left in the
        // environment would reach the tests that run later in the same process.
        IO::ResetState();
        qunsetenv(SerialPortList::kPinsVariable);
        FreshIO::TearDown();
    }

    /// Points the link at the device over the channel (the fake is started on it).
    static void useDevice(FakeMultiviewer &device, Channel channel) {
        // The link type is 0 for serial, 1 for TCP and 2 for UDP. The fake starts first because
        // its terminal path or port number is known only then.
        MAIN::Globals &g = MAIN::g();
        switch (channel) {
        case Channel::Serial:
            pinSerialPort(device.startPty());
            break;
        case Channel::Tcp:
            useTcp(device.startTcpServer());
            break;
        case Channel::Udp:
            g.gCommunicationType = 2;
            g.gIPAddr = FakeMultiviewer::kUdpDevice.toString();
            g.gIPPort = device.startUdp();
            break;
        }
    }

    static void pinSerialPort(const QString &path) {
        // Builds an entry such as COM7=/dev/pts/3, from which the program takes the path for port
        // 7.
        qputenv(SerialPortList::kPinsVariable, QStringLiteral("COM%1=%2").arg(kPort).arg(path).toLocal8Bit());
        MAIN::g().gCommunicationType = 0;
        MAIN::g().gComPort = kPort;
        // Sets a valid rate on each call, so a test that wants a bad one must set it after
        // pinning.
        MAIN::g().gComBaud = QStringLiteral("115200");
    }

    static void useTcp(quint16 port) {
        MAIN::g().gCommunicationType = 1;
        MAIN::g().gIPAddr = QStringLiteral("127.0.0.1");
        MAIN::g().gIPPort = port;
    }

    // The text a TCP connection attempt ends with when its wait runs out, whether the device was
    // silent or refused.
    static QString timeOutText() { return QStringLiteral("TCP/IP: ") + basTONGUE::gMSG(1); }
};

// Runs each of its tests once per channel, with the fake already started and the settings pointing
// at it.
class EveryChannel : public Link, public ::testing::WithParamInterface<Channel> {
  protected:
    void SetUp() override {
        Link::SetUp();
        useDevice(device, GetParam());
    }
    void TearDown() override {
        // The link is closed before the device stops, so stopping it does not look like a hang-up
        // to an open link.
        Link::TearDown();
        device.stop();
    }

    FakeMultiviewer device;
};

INSTANTIATE_TEST_SUITE_P(Channels,
                         EveryChannel,
                         ::testing::Values(Channel::Serial, Channel::Tcp, Channel::Udp),
                         channelName);

// The blanks before the third command are dropped, and the closing bar does not produce a fourth,
// empty command. The three replies then go to three different places: the version text, the
// resolution slot and window 3 of output 2.
TEST_P(EveryChannel, ABatchGoesOutAsCRTerminatedLinesInOrderAndTheRepliesFillTheirSlots) {
    IO::SendCommandList("GET VERSION|GET OUT2 RESOLUTION|  SET OUT2 WINDOW3 IN HDMI4|", 0);
    EXPECT_EQ(io().mainWindow.labX(), "GET VERSION| GET OUT2 RESOLUTION| SET OUT2 WINDOW3 IN HDMI4");
    // An open link is recorded as -1 and a closed one as 0.
    EXPECT_EQ(io().gLinkOpen, -1);

    ASSERT_TRUE(QTest::qWaitFor([&] { return device.receivedCount() == 3; }, kWaitMs));
    EXPECT_EQ(device.receivedBytes(),
              QByteArray("GET VERSION\rGET OUT2 RESOLUTION\rSET OUT2 WINDOW3 IN HDMI4\r"));
    // This is the answer to the last command; once it is in, the earlier ones have been read and
    // the checks below need no waiting.
    ASSERT_TRUE(QTest::qWaitFor([] { return model().Outputs[2].WindowInput[3] == 4; }, kWaitMs));
    EXPECT_EQ(io().gVersionText[IO::kMainVersion], "FAKE_V1.4");
    EXPECT_EQ(io().gLinkState, IO::kLinkAnswering);
    EXPECT_EQ(io().gReplyResolution, "1920x1080p60");
    EXPECT_TRUE(io().mainWindow.labX().endsWith(QStringLiteral(" \u00B7 OUT2 WINDOW3 IN HDMI4")));
}

// A reply may arrive in several reads and end in CR LF. Each wait ends as soon as the slot is
// filled, so a value taken from an unfinished piece would fail the comparison.
TEST_P(EveryChannel, RepliesEndedByCRLFAndCutIntoPiecesAreUnderstood) {
    device.setLineEnd(FakeMultiviewer::LineEnd::CRLF);
    device.splitReplies(4);
    // Each entry points at the slot its reply fills; the slots are empty at the start, so becoming
    // non-empty marks the arrival.
    const struct {
        const char *request;
        QString *slot;
        const char *value;
    } reads[] = {
        {"GET OUT1 ROTATION", &io().gReplyRotation, "0"},
        {"GET OUT2 HDCP", &io().gReplyHDCP, "FORCE-OFF"},
        {"GET VERSION", &io().gVersionText[IO::kMainVersion], "FAKE_V1.4"},
    };
    for (const auto &read : reads) {
        IO::SendCommandList(QLatin1String(read.request), 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !read.slot->isEmpty(); }, kWaitMs)) << read.request;
        EXPECT_EQ(*read.slot, QLatin1String(read.value));
    }
}

TEST_P(EveryChannel, TheProtocolLogHoldsOneTimeStampedLinePerCommandAndPerReply) {
    const QString log = startLog();
    IO::SendCommandList("GET VERSION|GET OUT2 HDCP", 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return !io().gReplyHDCP.isEmpty(); }, kWaitMs));

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Splitting at LF leaves an empty fifth piece after the last line and a CR at the end of each
    // of the other four, which the pattern requires.
    ASSERT_EQ(lines.size(), 5); // four lines ended by CR LF
    const QRegularExpression stamped(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d [^\r]+\r$)"));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(stamped.match(QString::fromLatin1(lines[i])).hasMatch()) << lines[i].toStdString();
    // Both commands stand before both replies, because the batch is written out before the first
    // answer is read.
    EXPECT_EQ(IoTest::logTexts(log),
              (QStringList{"GET VERSION", "GET OUT2 HDCP", "VERSION FAKE_V1.4", "OUT2 HDCP FORCE-OFF"}));
}

// A command with a line end inside would reach the device as two. It is dropped whole, neither cut
// nor split, and is missing from the traffic line and the log too, while the rest of the batch
// still goes out.
TEST_P(EveryChannel, ACommandHoldingCROrLFIsRefused) {
    const QString log = startLog();
    IO::SendCommandList("SET OUT1 HDCP ON\rSET OUT2 HDCP OFF|GET OUT1 HDCP\n|GET VERSION", 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.receivedCount() == 1; }, kWaitMs));
    EXPECT_EQ(device.receivedBytes(), QByteArray("GET VERSION\r"));
    EXPECT_EQ(io().mainWindow.labX(), "GET VERSION");
    EXPECT_EQ(IoTest::logTexts(log).first(), "GET VERSION");
}

// ---- faults --------------------------------------------------------------------------------------

TEST_F(Link, AWriteErrorClosesTheLinkWithState2AndTheNextCommandReopensIt) {
    // UDP is left out, having no connection that could be hung up.
    for (const Channel channel : {Channel::Serial, Channel::Tcp}) {
        SCOPED_TRACE(channelName({channel, 0}));
        // The second pass would otherwise start with the link and slots of the first.
        IO::ResetState();
        FakeMultiviewer device;
        useDevice(device, channel);
        IO::SendCommandList("GET VERSION", 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return io().gLinkState == IO::kLinkAnswering; }, kWaitMs));

        device.hangUp();
        // A TCP socket learns of the hang-up from the device's answer to the first write.
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                // The command is repeated until a write fails, since the first write after the
                // hang-up may still succeed.
                IO::SendCommandList("GET OUT1 HDCP", 1);
                return io().gLinkState == IO::kLinkError;
            },
            kWaitMs));
        EXPECT_EQ(io().gLinkOpen, 0);
        EXPECT_FALSE(io().MSComm1.isOpen());
        EXPECT_FALSE(io().Winsock1.isOpen());
        EXPECT_FALSE(io().mainWindow.labX().isEmpty());

        FakeMultiviewer replacement; // the device is back (a new line for the serial port)
        // A serial device comes back on a new pseudo-terminal that must be pinned again; the TCP
        // fake is reached at its old port.
        if (channel == Channel::Serial)
            useDevice(replacement, channel);
        FakeMultiviewer &answering = channel == Channel::Serial ? replacement : device;
        // Drops the commands from before the fault, so the count below is that of the reopened
        // link alone.
        answering.clearReceived();
        IO::SendCommandList("GET VERSION", 1);
        EXPECT_EQ(io().gLinkOpen, -1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answering.receivedCount() == 1; }, kWaitMs));
        EXPECT_EQ(answering.received(), QStringList{"GET VERSION"});
        ASSERT_TRUE(QTest::qWaitFor([] { return io().gLinkState == IO::kLinkAnswering; }, kWaitMs));
    }
}

// The first answer is sent from a foreign address and must be ignored, the second from the right
// one. The count of ignored datagrams shows that the first did arrive and was not simply lost.
TEST_F(Link, UdpTakesRepliesOnlyFromTheDevicesAddress) {
    FakeMultiviewer device;
    useDevice(device, Channel::Udp);
    device.replyFromOtherPeer(true);
    IO::SendCommandList("GET OUT2 HDCP", 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.receivedCount() == 1; }, kWaitMs));
    device.replyFromOtherPeer(false);
    IO::SendCommandList("GET VERSION", 1);
    // Both answers come in the order sent; once the second is in, the first was read and dropped.
    ASSERT_TRUE(QTest::qWaitFor([] { return !io().gVersionText[IO::kMainVersion].isEmpty(); }, kWaitMs));
    EXPECT_EQ(io().gReplyHDCP, "");
    const auto *socket = dynamic_cast<const UdpPeer *>(io().Winsock1.transport());
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->ignoredDatagrams(), 1);
    EXPECT_EQ(socket->localPort(), MAIN::g().gIPPort); // the program listens on the device's port number
}

TEST_F(Link, AUdpPortInUseLeavesTheLinkClosedInState1) {
    // Port 0 lets the system choose a free one. The link listens on the device's port number, so
    // giving it this number makes its own bind collide.
    UdpPeer holder({IpAddress::localHost(), 0, IpAddress::localHost(), 9});
    ASSERT_EQ(holder.open(), IoStatus::Ok);
    MAIN::g().gCommunicationType = 2;
    MAIN::g().gIPAddr = FakeMultiviewer::kUdpDevice.toString();
    MAIN::g().gIPPort = holder.localPort();
    IO::SendCommandList("GET VERSION", 1);
    EXPECT_TRUE(io().mainWindow.labX().startsWith("UDP/IP: ")) << io().mainWindow.labX().toStdString();
    EXPECT_EQ(io().gLinkState, IO::kLinkSilent);
    EXPECT_EQ(io().gLinkOpen, 0);
}

// Three causes in turn: no port chosen, a port that does not exist, and a rate that is no number.
// Each leaves its own text in the traffic line and the state at error.
TEST_F(Link, SerialPortFailuresShowWhyInState2) {
    const QString log = startLog();
    // Port 0: nothing is opened, and every command fails on the closed port.
    MAIN::g().gCommunicationType = 0;
    MAIN::g().gComPort = 0;
    // The second round shows that a failed command leaves nothing behind that would make the next
    // one behave differently.
    for (int i = 0; i < 2; ++i) {
        IO::SendCommandList("GET VERSION", 1);
        EXPECT_EQ(io().gLinkState, IO::kLinkError);
        EXPECT_EQ(io().gLinkOpen, 0);
        EXPECT_EQ(io().mainWindow.labX(), "port not open");
    }
    // Commands are logged even though neither of them could be sent.
    EXPECT_EQ(IoTest::logTexts(log), (QStringList{"GET VERSION", "GET VERSION"}));

    pinSerialPort("/dev/veltaro-no-such-port");
    IO::OpenLink();
    EXPECT_TRUE(io().mainWindow.labX().startsWith("COM: /dev/veltaro-no-such-port: not found"))
        << io().mainWindow.labX().toStdString();
    EXPECT_EQ(io().gLinkState, IO::kLinkError);
    EXPECT_EQ(io().gLinkOpen, 0);

    FakeMultiviewer device;
    pinSerialPort(device.startPty());
    // Set after pinning, which writes a valid rate. The port itself exists here, so the rate is
    // the sole cause of the failure.
    MAIN::g().gComBaud = QStringLiteral("fast");
    IO::OpenLink();
    EXPECT_EQ(io().mainWindow.labX(), "COM: no baud rate \"fast\"");
    EXPECT_EQ(io().gLinkState, IO::kLinkError);
}

// The listener's queue is full, so the attempt is neither accepted nor refused and the wait runs
// to its end. The link then closes as silent, not as an error.
TEST_F(Link, ATcpDeviceThatDoesNotAcceptWithinTheWaitEndsInTheTimeOutText) {
    FullBacklogListener listener;
    const quint16 port = listener.port();
    ASSERT_NE(port, 0);
    useTcp(port);
    // A poll tick inside the wait sends a command: it is kept for the connection, not failed.
    qint32 stateAfterTick = -1;
    QTimer::singleShot(0, [&] {
        IO::SendCommandList("GET VERSION", 1);
        stateAfterTick = io().gLinkState;
    });
    QElapsedTimer clock;
    clock.start();
    IO::SendCommandList("GET OUT2 HDCP", 1);
    // The lower bound shows that the link did wait, the upper one that the user interface is not
    // held up for long.
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(stateAfterTick, IO::kLinkSilent);
    EXPECT_EQ(io().mainWindow.labX(), timeOutText());
    EXPECT_EQ(io().gLinkState, IO::kLinkSilent);
    EXPECT_EQ(io().gLinkOpen, 0);
    EXPECT_FALSE(io().Winsock1.isOpen());

    // What was kept went with the failed connection: a device reached later gets only new commands.
    FakeMultiviewer device;
    useTcp(device.startTcpServer());
    IO::SendCommandList("GET OUT3 HDCP", 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.receivedCount() >= 1; }, kWaitMs));
    // Neither command given during the failed attempt may turn up here.
    EXPECT_EQ(device.received(), QStringList{"GET OUT3 HDCP"});
}

TEST_F(Link, ARefusedTcpConnectionShowsItsErrorThenTheTimeOutText) {
    quint16 closedPort = 0;
    {
        // The probe obtains a port number and gives it up at the end of the block, so nothing
        // listens there when the link connects.
        FakeMultiviewer probe;
        closedPort = probe.startTcpServer();
    }
    useTcp(closedPort);
    QString shownDuringWait;
    qint32 stateDuringWait = -1;
    // Looks in while OpenLink() is still waiting. The refusal has arrived by then, but the wait
    // goes on and at its end replaces both the error text and the error state.
    QTimer::singleShot(100, [&] {
        shownDuringWait = io().mainWindow.labX();
        stateDuringWait = io().gLinkState;
    });
    IO::OpenLink();
    EXPECT_TRUE(shownDuringWait.contains("refused")) << shownDuringWait.toStdString();
    EXPECT_EQ(stateDuringWait, IO::kLinkError);
    EXPECT_EQ(io().mainWindow.labX(), timeOutText());
    EXPECT_EQ(io().gLinkState, IO::kLinkSilent);
    EXPECT_EQ(io().gLinkOpen, 0);
}

// The timer's call comes while the outer call is still waiting for the connection. Its command is
// kept and goes out first; the outer command follows when its own wait is over.
TEST_F(Link, CommandsSentFromInsideTheTcpWaitGoOutInOrder) {
    FakeMultiviewer device;
    useTcp(device.startTcpServer());
    QTimer::singleShot(0, [] { IO::SendCommandList("GET VERSION", 1); });
    IO::SendCommandList("GET OUT2 HDCP", 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.receivedCount() == 2; }, kWaitMs));
    EXPECT_EQ(device.received(), (QStringList{"GET VERSION", "GET OUT2 HDCP"}));
    ASSERT_TRUE(QTest::qWaitFor([] { return !io().gReplyHDCP.isEmpty(); }, kWaitMs));
    EXPECT_EQ(io().gLinkState, IO::kLinkAnswering);
}

// ---- what the main window shows ------------------------------------------------------------------

TEST_F(Link, TheTrafficLineShowsTheBatchUnlessQuiet) {
    // With nothing opened or sent, no reply or error can change the traffic line, so it shows the
    // batch alone.
    MAIN::g().gCommunicationType = 99; // a link type that opens and sends nothing
    // Empty and blank entries are left out, so five bars yield just two commands.
    IO::SendCommandList("||GET A|  |GET B |", 0);
    EXPECT_EQ(io().mainWindow.labX(), "GET A| GET B "); // blanks before a bar stay, after it go
    io().mainWindow.setLabX("a write error");
    IO::SendCommandList("GET C", 1);
    EXPECT_EQ(io().mainWindow.labX(), "a write error");
    // An empty batch that is not quiet clears the line, including an error shown there.
    IO::SendCommandList("", 0);
    EXPECT_EQ(io().mainWindow.labX(), "");
}

// Each state selects a lamp and a message. A value that is none of the three, such as 7, lights
// red like an error.
TEST_F(Link, ShowLinkStateTurnsTheStateIntoTheLightAndItsText) {
    using Lamp = LinkControls::Lamp;
    const struct {
        qint32 state;
        Lamp lamp;
        int message;
    } cases[] = {
        {IO::kLinkAnswering, Lamp::Green, 2},
        {IO::kLinkSilent, Lamp::Gray, 3},
        {IO::kLinkError, Lamp::Red, 4},
    };
    for (const auto &c : cases) {
        io().gLinkState = c.state;
        IO::ShowLinkState();
        EXPECT_EQ(io().mainWindow.pictCOMM(), c.lamp);
        EXPECT_EQ(io().mainWindow.txtCOMM(), basTONGUE::gMSG(c.message));
    }
    io().gLinkState = 7;
    IO::ShowLinkState();
    EXPECT_EQ(io().mainWindow.pictCOMM(), Lamp::Red);
    // The checks above compare gMSG() with itself and would pass on a wrong table; this one ties
    // message 2 to its actual wording.
    EXPECT_EQ(basTONGUE::gMSG(2), QStringLiteral("Связь с прибором в норме"));
}

} // namespace
