// The extender link over a real pseudo-terminal, against the fake extender pair of testkit/.
#include "extender/io.h"

#include "platform/serial_port_list.h"
#include "testkit/fake_extender.h"
#include "testkit/pty_pair.h"
#include "testkit/qstring_printer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr qint32 kPort = 7;
constexpr int kWaitMs = 5000;

class ExtenderLink : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.isOpen());
        pin(kPort, pty.slavePath());
        IO::ResetState();
        IO::BuildParameterTable();
        IO::State &s = IO::state();
        s.gComPort = kPort;
        // What the main window does with the port's receive event.
        QObject::connect(&s.MSComm1, &CommPort::OnComm, [](int event) {
            if (event != CommPort::comEvReceive)
                return;
            IO::ReceiveText(IO::state().MSComm1.Input());
            IO::state().gLinkState = IO::kLinkAnswering;
        });
    }
    void TearDown() override {
        IO::ResetState();
        qunsetenv(SerialPortList::kPinsVariable);
    }

    static void pin(qint32 number, const QString &path) {
        qputenv(SerialPortList::kPinsVariable, QString("COM%1=%2").arg(number).arg(path).toLocal8Bit());
    }

    /// A fake extender pair on the link's port (closed, so that the next write opens it there).
    static std::unique_ptr<FakeExtender> startDevice() {
        auto device = std::make_unique<FakeExtender>();
        pin(kPort, device->startPty());
        IO::ClosePort();
        return device;
    }

    // One poll tick as the main window runs it, waiting for the reply line.
    static bool pollAndWait() {
        IO::PollNext();
        IO::state().gAwaitingReply = true;
        return QTest::qWaitFor([] { return !IO::state().gAwaitingReply; }, kWaitMs);
    }

    PtyPair pty;
};

QByteArray lines(std::initializer_list<const char *> commands) {
    QByteArray bytes;
    for (const char *command : commands)
        bytes += QByteArray(command) + '\r';
    return bytes;
}

} // namespace

TEST_F(ExtenderLink, OnePollCycleFillsEveryRowWhateverTheReplyStyle) {
    const struct {
        FakeExtender::LineEnd lineEnd;
        bool getPrefix;
    } styles[] = {
        {FakeExtender::LineEnd::CR, false},
        {FakeExtender::LineEnd::CRLF, false},
        {FakeExtender::LineEnd::CR, true},
        {FakeExtender::LineEnd::CRLF, true},
    };
    for (const auto &style : styles) {
        IO::BuildParameterTable();
        const std::unique_ptr<FakeExtender> fake = startDevice();
        FakeExtender &device = *fake;
        device.setLineEnd(style.lineEnd);
        device.setGetPrefix(style.getPrefix);
        IO::State &s = IO::state();
        s.gPollIndex = 1;
        s.gPollCycle = 1;

        QStringList expectedRequests;
        for (qint32 row = 1; row <= IO::kParameterRows; ++row) {
            expectedRequests << "GET " + s.gParamSide[row] + " " + s.gParamWord[row];
            ASSERT_TRUE(pollAndWait()) << "row " << row;
            // The box shows the request, then the reply line under it.
            EXPECT_EQ(s.labX.Text(),
                      expectedRequests.last() + "\r\n" + (style.getPrefix ? "GET " : "") + s.gParamSide[row] +
                          " " + s.gParamWord[row] + " " + device.value(s.gParamSide[row], s.gParamWord[row]));
        }
        EXPECT_EQ(device.received(), expectedRequests);
        for (qint32 row = 1; row <= IO::kParameterRows; ++row)
            EXPECT_EQ(s.gParamReceived[row], device.value(s.gParamSide[row], s.gParamWord[row])) << row;
        EXPECT_EQ(s.gPollIndex, 1);
        EXPECT_EQ(s.gPollCycle, 2);
        EXPECT_EQ(s.gLinkState, IO::kLinkAnswering);
        EXPECT_EQ(s.gLinkOpen, -1);
    }
}

TEST_F(ExtenderLink, CommandsGoOutAsExactLines) {
    IO::State &s = IO::state();
    IO::SendCommands("SET RX SAFE-TEMP-VALUE 80 75 70|SET TX HDBTPOC OFF", 0);
    EXPECT_EQ(pty.read(lines({"SET RX SAFE-TEMP-VALUE 80 75 70", "SET TX HDBTPOC OFF"}).size(), kWaitMs),
              lines({"SET RX SAFE-TEMP-VALUE 80 75 70", "SET TX HDBTPOC OFF"}));
    EXPECT_EQ(s.labX.Text(), "SET RX SAFE-TEMP-VALUE 80 75 70; SET TX HDBTPOC OFF");

    // Empty parts are skipped and leading blanks dropped; a quiet send leaves the box alone.
    IO::SendCommands("|| SET TX CEC-MUTE|  |SET TX CEC-ON |", 1);
    EXPECT_EQ(pty.read(lines({"SET TX CEC-MUTE", "SET TX CEC-ON "}).size(), kWaitMs),
              lines({"SET TX CEC-MUTE", "SET TX CEC-ON "}));
    EXPECT_EQ(s.labX.Text(), "SET RX SAFE-TEMP-VALUE 80 75 70; SET TX HDBTPOC OFF");
    EXPECT_EQ(pty.readAvailable(PtyPair::Side::Master, 50), QByteArray());
}

TEST_F(ExtenderLink, ASettingReachesTheDeviceAndComesBackOnTheNextPoll) {
    const std::unique_ptr<FakeExtender> device = startDevice();
    IO::State &s = IO::state();
    IO::SendCommands("SET RX HDBTPOC OFF", 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !device->received().isEmpty(); }, kWaitMs));
    EXPECT_EQ(device->received(), QStringList{"SET RX HDBTPOC OFF"});
    EXPECT_EQ(device->value("RX", "HDBTPOC"), "OFF");

    s.gPollIndex = 11;
    ASSERT_TRUE(pollAndWait());
    EXPECT_EQ(s.gParamReceived[11], "OFF");
    EXPECT_EQ(s.gPollIndex, 12);
}

TEST_F(ExtenderLink, ThePollWalkSkipsUnpolledRowsAndCountsCycles) {
    const std::unique_ptr<FakeExtender> device = startDevice();
    IO::State &s = IO::state();
    for (qint32 row = 1; row <= IO::kParameterRows; ++row)
        s.gParamPoll[row] = (row == 2 || row == 30) ? 1 : 0;

    s.gPollIndex = 1;
    ASSERT_TRUE(pollAndWait());
    EXPECT_EQ(s.gPollIndex, 3);
    s.gPollCycle = 256;
    ASSERT_TRUE(pollAndWait());
    EXPECT_EQ(s.gPollIndex, 1);
    EXPECT_EQ(s.gPollCycle, 1);
    EXPECT_EQ(device->received(), (QStringList{"GET TX INPUT-HDCP-CONFIG", "GET RX SW-VERSION"}));

    // With nothing left to poll, a step only starts the walk again.
    for (qint32 row = 1; row <= IO::kParameterRows; ++row)
        s.gParamPoll[row] = 0;
    s.gPollIndex = 5;
    IO::PollNext();
    EXPECT_EQ(s.gPollIndex, 1);
    EXPECT_EQ(s.gPollCycle, 1);
    // The next line the device gets is the one sent after the step.
    IO::SendCommands("GET TX CPU-TEMP", 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return device->receivedCount() == 3; }, kWaitMs));
    EXPECT_EQ(device->received().last(), "GET TX CPU-TEMP");
}

TEST_F(ExtenderLink, ClosingThePortEmptiesTheTrafficBox) {
    const std::unique_ptr<FakeExtender> device = startDevice();
    IO::State &s = IO::state();
    ASSERT_TRUE(pollAndWait());
    EXPECT_FALSE(s.labX.Text().isEmpty());
    IO::ClosePort();
    EXPECT_EQ(s.labX.Text(), "");
    EXPECT_EQ(s.gLinkOpen, 0);
    EXPECT_EQ(s.gLinkState, IO::kLinkSilent);
    EXPECT_FALSE(s.MSComm1.PortOpen());

    // The next write opens the port again.
    ASSERT_TRUE(pollAndWait());
    EXPECT_EQ(s.gLinkOpen, -1);
}

TEST_F(ExtenderLink, AnAbsentPortIsTriedAgainAtEveryTick) {
    IO::State &s = IO::state();
    pin(kPort, "/dev/veltaro-no-such-port");
    for (int tick = 0; tick < 3; ++tick) {
        IO::PollNext();
        EXPECT_EQ(s.gLinkState, IO::kLinkError);
        EXPECT_EQ(s.gLinkOpen, 0);
        // The request shown after the failed open is what the user sees in the box.
        EXPECT_EQ(s.labX.Text(), "GET TX " + s.gParamWord[tick + 1]);
    }
    IO::SendCommands("GET TX CPU-TEMP", 1);
    EXPECT_TRUE(s.labX.Text().startsWith("COM: /dev/veltaro-no-such-port: not found"))
        << s.labX.Text().toStdString();

    // A number that no present port has (never a real port of this machine).
    qunsetenv(SerialPortList::kPinsVariable);
    if (SerialPortList::pathOf(63).isEmpty()) {
        s.gComPort = 63;
        IO::SendCommands("GET TX CPU-TEMP", 1);
        EXPECT_EQ(s.labX.Text(), "COM: no port COM63");
        EXPECT_EQ(s.gLinkState, IO::kLinkError);
    }

    // Once the port is there, the next tick gets through.
    s.gComPort = kPort;
    const std::unique_ptr<FakeExtender> device = startDevice();
    ASSERT_TRUE(pollAndWait());
    EXPECT_EQ(s.gLinkState, IO::kLinkAnswering);
}

TEST_F(ExtenderLink, AWriteOnAHungUpLineClosesThePortAndSaysWhy) {
    IO::State &s = IO::state();
    IO::SendCommands("GET TX CPU-TEMP", 1);
    ASSERT_EQ(s.gLinkOpen, -1);
    pty.closeMaster();
    // The hang-up must not keep the event loop busy; the next write finds the fault.
    QCoreApplication::processEvents();
    IO::SendCommands("GET TX CPU-TEMP", 1);
    EXPECT_EQ(s.gLinkState, IO::kLinkError);
    EXPECT_EQ(s.gLinkOpen, 0);
    EXPECT_FALSE(s.MSComm1.PortOpen());
    EXPECT_TRUE(s.labX.Text().startsWith(pty.slavePath() + ": ")) << s.labX.Text().toStdString();
}

TEST_F(ExtenderLink, ChoosingAnotherPortTakesEffectAtTheNextTick) {
    FakeExtender first;
    FakeExtender second;
    const QString firstPath = first.startPty();
    const QString secondPath = second.startPty();
    pin(kPort, firstPath);
    second.setValue("TX", "PREDEFINE-EDID", "PASS");
    IO::State &s = IO::state();
    ASSERT_TRUE(pollAndWait());
    EXPECT_EQ(s.gParamReceived[1], first.value("TX", "PREDEFINE-EDID"));

    qputenv(SerialPortList::kPinsVariable,
            QString("COM%1=%2,COM8=%3").arg(kPort).arg(firstPath, secondPath).toLocal8Bit());
    s.gComPort = 8;
    IO::ClosePort();
    s.gPollIndex = 1;
    ASSERT_TRUE(pollAndWait());
    EXPECT_EQ(s.gParamReceived[1], "PASS");
    EXPECT_EQ(first.received().size(), 1);
    EXPECT_EQ(second.received(), QStringList{"GET TX PREDEFINE-EDID"});
}
