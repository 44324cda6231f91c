#include "link_test_support.h"

#include "platform/serial_port.h"
#include "platform/tcp_server.h"
#include "switcher/link/frame_codec.h"
#include "testkit/fake_matrix.h"
#include "testkit/pty_pair.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sched.h>
#include <thread>

namespace {

// While it lives, this thread and the threads it starts run on one processor.
class OneProcessor {
  public:
    OneProcessor() {
        sched_getaffinity(0, sizeof m_old, &m_old);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &m_old)) {
                CPU_SET(cpu, &one);
                break;
            }
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneProcessor() { sched_setaffinity(0, sizeof m_old, &m_old); }
    OneProcessor(const OneProcessor &) = delete;
    OneProcessor &operator=(const OneProcessor &) = delete;

  private:
    cpu_set_t m_old{};
};

ExpectedReply awaiting(std::uint8_t command, int attempts, int timeoutMs, bool clearOnFailure = false) {
    ExpectedReply r;
    r.pending = true;
    r.matchPatterns = true;
    r.patterns[0] = QByteArray("{{") + char(command);
    r.patternCount = 1;
    r.acceptedLengths = {7, 8, 9, 10};
    r.attempts = attempts;
    r.timeoutMs = timeoutMs;
    r.clearOnFailure = clearOnFailure;
    return r;
}

// A link over a pseudo-terminal with the fake matrix at the far end.
class SerialLinkTest : public ::testing::Test {
  protected:
    explicit SerialLinkTest(int speedUp = 100) : clock(speedUp) {}

    void SetUp() override {
        fake.setMatrixSize(8, 8);
        path = fake.startPty();
        ASSERT_FALSE(path.isEmpty());
    }

    bool startLink() {
        SerialSettings s;
        s.path = path;
        auto port = std::make_unique<SerialPort>(s);
        return port->open() == IoStatus::Ok && link.start(std::move(port));
    }

    FakeMatrix fake;
    QString path;
    Delivered delivered;
    ScaledLinkClock clock;
    LinkContext link{LinkKind::Serial, delivered.events(), clock};
};

const QByteArray kRoute = BuildRouteFrame(hex("0304"));
// A time-out the fake's answers always beat, even on a loaded machine (1 s on the test clock).
constexpr int kPatientMs = 100000;
const QByteArray kStatus = BuildStatusQueryFrame();

TEST_F(SerialLinkTest, SendsInOrderAndHandsEveryAnswerToTheUserInterfaceInOrder) {
    ASSERT_TRUE(startLink());
    link.push(kRoute, nullptr, kPatientMs);
    link.push(kStatus, nullptr, kPatientMs);
    const QByteArray unsolicited = FakeMatrix::frame(0x11, hex("0001"));
    ASSERT_TRUE(eventually([&] { return delivered.frames.size() == 2; }));
    fake.send(unsolicited); // nothing in flight: it is delivered and changes nothing else

    ASSERT_TRUE(eventually([&] { return delivered.frames.size() == 3; }));
    EXPECT_EQ(fake.received(), QList<QByteArray>({kRoute, kStatus}));
    // The device took the route: output 3 shows input 4.
    EXPECT_EQ(delivered.frames,
              QList<QByteArray>({kRoute, FakeMatrix::frame(0x11, hex("0001030304050607")), unsolicited}));
    EXPECT_TRUE(delivered.unanswered.isEmpty()) << "an answer came while each waited";
    ASSERT_GE(delivered.traffic.size(), 4);
    EXPECT_EQ(delivered.traffic[0],
              std::pair(TrafficSide::Sent, QStringLiteral("7B 7B 01 02 03 04 FA 7D 7D\r\n")));
    EXPECT_EQ(delivered.traffic[1].first, TrafficSide::Received);
}

class PacedSerialLinkTest : public SerialLinkTest {
  protected:
    PacedSerialLinkTest() : SerialLinkTest(20) {}
};

// Each command whose last wait ended without an answer is reported unanswered, after that wait; one
// sent without a wait (a time-out of 0) never is.
TEST_F(PacedSerialLinkTest, ResendsUntilTheAttemptsAreUsedThenMovesOn) {
    fake.answerNothing();
    ASSERT_TRUE(startLink());
    const qint64 pushedAt = fake.elapsedMs();
    link.push(kRoute, nullptr, 0); // a node without a block is sent once, here without a wait
    const ExpectedReply threeTimes = awaiting(0x30, 3, 2000);
    link.push(BuildFrame(0x30, hex("01")), &threeTimes, 0);
    link.push(kStatus, nullptr, 200);
    ASSERT_TRUE(eventually([&] { return delivered.unanswered.size() == 2; }));
    EXPECT_EQ(delivered.unanswered, QList<QByteArray>({BuildFrame(0x30, hex("01")), kStatus}));

    ASSERT_TRUE(fake.waitForFrames(5, 5000));
    EXPECT_EQ(fake.receivedCommands(), QList<std::uint8_t>({0x01, 0x30, 0x30, 0x30, 0x12}));
    // 2000 ms of link time are 100 ms here: the third send follows two whole time-outs, the next
    // command three.  (Arrival times can only be late, so only lower bounds are checked.)
    const QList<qint64> at = fake.receivedAtMs();
    EXPECT_GE(at[3] - pushedAt, 200);
    EXPECT_GE(at[4] - pushedAt, 300);
    EXPECT_TRUE(delivered.givenUp.isEmpty());
}

// A read pushed to merge is not queued while the same frame still waits; once it has gone
// out it is queued again.  Other commands are queued as often as they are pushed.
TEST_F(PacedSerialLinkTest, AFrameStillWaitingIsNotQueuedAgainButOneSentAlreadyIs) {
    fake.answerNothing();
    ASSERT_TRUE(startLink());
    const ExpectedReply unanswered = awaiting(0x30, 1, 2000);
    const QByteArray read = BuildFrame(0xB7, hex("0180"));
    link.push(BuildFrame(0x30, hex("01")), &unanswered, 0); // holds the queue for its time-out
    link.push(read, nullptr, 0, WhileWaiting::Merge);
    link.push(read, nullptr, 0, WhileWaiting::Merge);
    link.push(kStatus, nullptr, 0);
    link.push(kStatus, nullptr, 0);
    link.push(read, nullptr, 0, WhileWaiting::Merge);
    // The queue sends in order: once the command queued behind them all has reached the device,
    // whatever was queued before it has gone out.
    const QByteArray behind = BuildFrame(0x31, hex("02"));
    link.push(behind, nullptr, 0);
    ASSERT_TRUE(eventually([&] { return fake.received().contains(behind); }));
    EXPECT_EQ(fake.receivedCommands(), QList<std::uint8_t>({0x30, 0xB7, 0x12, 0x12, 0x31}));

    link.push(read, nullptr, 0, WhileWaiting::Merge);
    ASSERT_TRUE(fake.waitForFrames(6, 5000));
    EXPECT_EQ(fake.received().last(), read);
}

// A set of a picture value (command 0xB2): item 0x20 is the brightness, 0x21 the contrast, 0xA0
// the brightness read.
QByteArray pictureFrame(int port, int item, int value) {
    return BuildFrame(0xB2, QByteArray(1, char(port)) + char(item) + char(value));
}

// A setting's newer value pushed to replace drops the older value still waiting and goes last:
// what was queued between them goes out before it.  The value in flight, another setting, another
// port, a read of the same setting and a set not pushed to replace are left alone.
TEST_F(PacedSerialLinkTest, ASettingsNewerValueReplacesTheWaitingOneAndGoesLast) {
    fake.answerNothing();
    ASSERT_TRUE(startLink());
    const auto replacing = [&](const QByteArray &frame) {
        link.push(frame, nullptr, 0, WhileWaiting::Replace);
    };
    const ExpectedReply unanswered = awaiting(0xB2, 1, 2000);
    link.push(pictureFrame(0, 0x20, 10), &unanswered, 0, WhileWaiting::Replace); // holds the queue
    ASSERT_TRUE(eventually([&] { return fake.receivedCount() == 1; }));
    const QByteArray step = BuildFrame(0xB3, hex("015000"));
    replacing(pictureFrame(0, 0x20, 11));
    replacing(pictureFrame(0, 0x21, 50));
    link.push(step, nullptr, 0);
    link.push(pictureFrame(0, 0xA0, 0), nullptr, 0);
    replacing(pictureFrame(0, 0x20, 12));
    replacing(pictureFrame(1, 0x20, 12));
    link.push(pictureFrame(0, 0x20, 20), nullptr, 0);
    replacing(pictureFrame(0, 0x20, 13));

    const QList<QByteArray> expected = {pictureFrame(0, 0x20, 10),
                                        pictureFrame(0, 0x21, 50),
                                        step,
                                        pictureFrame(0, 0xA0, 0),
                                        pictureFrame(1, 0x20, 12),
                                        pictureFrame(0, 0x20, 20),
                                        pictureFrame(0, 0x20, 13)};
    ASSERT_TRUE(eventually([&] { return fake.received().contains(expected.last()); }));
    EXPECT_EQ(fake.received(), expected);
}

// A reply whose length byte is damaged announces 255 data bytes and brings 3.  The answer the device
// sends right after it is found as soon as it is whole, and releases its command within its
// time-out; a frame sent unasked behind one is delivered as well.
TEST_F(SerialLinkTest, AnAnswerBehindADamagedReplyIsFoundAsSoonAsItIsWhole) {
    const QByteArray damaged = hex("7B7B01FF0001007D7D");
    const QByteArray echo = BuildFrame(0x30, hex("01"));
    fake.setAnswer(0x30, {damaged, echo});
    ASSERT_TRUE(startLink());
    const ExpectedReply once = awaiting(0x30, 1, kPatientMs);
    link.push(echo, &once, 0);
    ASSERT_TRUE(eventually([&] { return !delivered.frames.isEmpty() || !delivered.unanswered.isEmpty(); }));
    EXPECT_EQ(delivered.frames, QList<QByteArray>({echo}));
    EXPECT_TRUE(delivered.unanswered.isEmpty()) << "answered within its time-out";

    fake.send(damaged);
    const QByteArray report = FakeMatrix::frame(0x11, hex("0001"));
    fake.send(report);
    ASSERT_TRUE(eventually([&] { return delivered.frames.size() == 2; }));
    EXPECT_EQ(delivered.frames.last(), report);
    EXPECT_EQ(fake.receivedCommands(), QList<std::uint8_t>({0x30}));
}

// A network module sends what it holds when its package time runs out and the rest of a frame
// later: an answer whose second part comes 1.2 s after its first (longer than a quiet line ever
// lasted inside a frame before) is kept, releases its command and is delivered once, whole; the
// commands after it go on as usual.
TEST_F(SerialLinkTest, AnAnswerPausedInsideItsFrameIsKept) {
    ASSERT_TRUE(startLink());
    fake.pauseInsideReplies(1200, 0x12, 1, 5);
    ExpectedReply report = awaiting(0x11, 1, 4 * kPatientMs);
    report.acceptedLengths = {15, -1, -1, -1}; // the routes of 8 outputs
    link.push(kStatus, &report, 0);
    const ExpectedReply echo = awaiting(0x01, 1, kPatientMs);
    link.push(kRoute, &echo, 0);
    ASSERT_TRUE(eventually([&] { return delivered.frames.size() == 2; }, 8000)) << delivered.frames.size();
    EXPECT_EQ(delivered.frames, fake.sent());
    EXPECT_EQ(FrameCommand(delivered.frames.first()), 0x11);
    EXPECT_TRUE(delivered.unanswered.isEmpty());
    EXPECT_EQ(fake.receivedCommands(), QList<std::uint8_t>({0x12, 0x01})) << "each sent once";
}

TEST_F(SerialLinkTest, ClearOnFailureDropsTheQueueAndReportsTheCommand) {
    fake.answerNothing();
    ASSERT_TRUE(startLink());
    const qint64 pushedAt = fake.elapsedMs();
    const QByteArray edid = BuildFrame(0xB8, hex("0280"));
    const ExpectedReply twice = awaiting(0xB8, 2, 20000, true); // a long rule: 200 ms here
    link.push(edid, &twice, 0);
    link.push(kStatus, nullptr, 2000);
    link.push(kRoute, nullptr, 2000);

    ASSERT_TRUE(eventually([&] { return delivered.givenUp.size() == 1; }));
    EXPECT_EQ(delivered.givenUp[0], edid);
    EXPECT_TRUE(delivered.unanswered.isEmpty()) << "given up with the queue, not left unanswered";
    EXPECT_EQ(link.queuedCommands(), 0);
    EXPECT_EQ(fake.received(), QList<QByteArray>({edid, edid}));
    EXPECT_GE(fake.receivedAtMs()[1] - pushedAt, 200);
}

TEST_F(SerialLinkTest, AnErrorAnswerEmptiesTheQueueBeforeReleasingTheCommand) {
    const QByteArray refused = FakeMatrix::frame(0xFF, hex("30"));
    fake.setAnswer(0x30, {refused});
    fake.delayReplies(200); // the test queues the other two meanwhile
    ASSERT_TRUE(startLink());
    ExpectedReply reply = awaiting(0x30, 1, 100000); // 1 s here: longer than the reply's delay
    reply.patterns[1] = "{{\xFF";
    reply.patternCount = 2;
    link.push(BuildFrame(0x30, hex("01")), &reply, 0);
    link.push(kStatus, nullptr, 2000);
    link.push(kRoute, nullptr, 2000);

    ASSERT_TRUE(eventually([&] { return !delivered.frames.isEmpty() && link.queuedCommands() == 0; }));
    // A command queued now goes out right after whatever the refusal left in the queue.
    const QByteArray later = BuildFrame(0x31, hex("02"));
    fake.setAnswer(0x31, {});
    link.push(later, nullptr, 0);
    ASSERT_TRUE(fake.waitForFrames(2, 5000));
    EXPECT_EQ(fake.received(), QList<QByteArray>({BuildFrame(0x30, hex("01")), later}));
    EXPECT_EQ(delivered.frames, QList<QByteArray>({refused}));
}

// An error answer whose form the command's expected reply does not take (a device written apart, or
// a read that awaits a longer answer than the error's) still ends the command's wait: it is neither
// sent again after its time-out nor reported unanswered, and the next command goes out at once.
TEST_F(PacedSerialLinkTest, AnErrorAnswerEndsTheWaitOfTheCommandInFlight) {
    const QByteArray refused = FakeMatrix::frame(0xFF, hex("003001"));
    fake.setAnswer(0x30, {refused});
    ASSERT_TRUE(startLink());
    const ExpectedReply twice = awaiting(0x30, 2, 20000); // 1 s here: its pattern is the answer's alone
    link.push(BuildFrame(0x30, hex("01")), &twice, 0);
    ASSERT_TRUE(eventually([&] { return delivered.frames.size() == 1; }));
    const QByteArray later = BuildFrame(0x31, hex("02"));
    fake.setAnswer(0x31, {});
    const qint64 pushedAt = fake.elapsedMs();
    link.push(later, nullptr, 0);
    ASSERT_TRUE(fake.waitForFrames(2, 5000));
    EXPECT_LT(fake.receivedAtMs()[1] - pushedAt, 500) << "not after the refused command's time-out";
    QTest::qWait(1200); // past the refused command's time-out: no second attempt, no report
    EXPECT_EQ(fake.received(), QList<QByteArray>({BuildFrame(0x30, hex("01")), later}));
    EXPECT_TRUE(delivered.unanswered.isEmpty());
    EXPECT_EQ(delivered.frames, QList<QByteArray>({refused}));
}

class SlowSerialLinkTest : public SerialLinkTest {
  protected:
    SlowSerialLinkTest() : SerialLinkTest(4) {}
};

TEST_F(SlowSerialLinkTest, AnAnswerLateForTheFirstSendReleasesTheSecond) {
    // 2000 ms of link time are 500 ms here; the answer to the first send comes after 750 ms,
    // during the wait that follows the second send.
    fake.delayReplies(750);
    fake.setAnswer(0x30, {BuildFrame(0x30, hex("01"))}); // the device's echo
    ASSERT_TRUE(startLink());
    const ExpectedReply threeTimes = awaiting(0x30, 3, 2000);
    link.push(BuildFrame(0x30, hex("01")), &threeTimes, 0);
    link.push(kStatus, nullptr, 0);
    ASSERT_TRUE(fake.waitForFrames(3, 5000));
    EXPECT_EQ(fake.receivedCommands(), QList<std::uint8_t>({0x30, 0x30, 0x12}));
}

TEST_F(SerialLinkTest, ReplaysItsWaitsInRealTimeOnce) {
    // The same rule on the real clock: two attempts of 2000 ms.
    LinkContext realTime(LinkKind::Serial, delivered.events());
    fake.answerNothing();
    SerialSettings s;
    s.path = path;
    auto port = std::make_unique<SerialPort>(s);
    ASSERT_EQ(port->open(), IoStatus::Ok);
    ASSERT_TRUE(realTime.start(std::move(port)));
    const qint64 pushedAt = fake.elapsedMs();
    const ExpectedReply twice = awaiting(0x30, 2, 2000);
    realTime.push(BuildFrame(0x30, hex("01")), &twice, 0);
    realTime.push(kStatus, nullptr, 0);
    ASSERT_TRUE(fake.waitForFrames(3, 8000));
    const QList<qint64> at = fake.receivedAtMs();
    EXPECT_GE(at[1] - pushedAt, 2000);
    EXPECT_GE(at[2] - pushedAt, 4050); // two waits, then the 50 ms pause
}

TEST_F(SerialLinkTest, ALostPortStopsTheLinkAndIsReportedOnce) {
    ASSERT_TRUE(startLink());
    const quint64 run = link.run();
    fake.hangUp();
    ASSERT_TRUE(eventually([&] { return !delivered.faults.isEmpty(); }));
    EXPECT_EQ(delivered.faults[0].step, LinkFault::Step::Receive);
    EXPECT_EQ(delivered.faults[0].run, run);
    EXPECT_FALSE(link.isRunning());
    EXPECT_TRUE(link.stop());
    QCoreApplication::processEvents(); // the workers have ended: all they posted is delivered now
    EXPECT_EQ(delivered.faults.size(), 1);
}

TEST_F(SerialLinkTest, StopsDuringTrafficWithoutHangingAndStartsAgain) {
    std::atomic<bool> pushing{true};
    std::thread pusher([&] {
        while (pushing)
            link.push(kRoute, nullptr, 2000), std::this_thread::yield();
    });
    for (int cycle = 0; cycle < 20; ++cycle) {
        ASSERT_TRUE(startLink());
        EXPECT_TRUE(link.start(nullptr)); // running: nothing more is started
        ASSERT_TRUE(fake.waitForFrames(cycle + 1, 5000));
        const auto before = std::chrono::steady_clock::now();
        ASSERT_TRUE(link.stop());
        EXPECT_LT(std::chrono::steady_clock::now() - before,
                  std::chrono::milliseconds(LinkContext::kJoinTimeoutMs));
        EXPECT_FALSE(link.isRunning());
    }
    pushing = false;
    pusher.join();
}

// Pages that send a command after the device answered the one before rely on this order: each
// answer reaches the user-interface thread before the next command goes out (the wire's log of
// that command is handed over after it).  On one processor a send thread released too early
// would run ahead of the thread that released it.
TEST(LinkContext, EachAnswerReachesTheUserInterfaceBeforeTheNextCommandGoesOut) {
    OneProcessor pinned;
    FakeMatrix fake;
    fake.setMatrixSize(8, 8);
    const QString path = fake.startPty();
    ASSERT_FALSE(path.isEmpty());
    QStringList seen;
    LinkEvents events;
    events.frameReceived = [&seen](const QByteArray &frame) {
        seen << "answer " + BytesToHexText(frame).trimmed();
    };
    events.trafficLogged = [&seen](TrafficSide side, const QString &text) {
        if (side == TrafficSide::Sent)
            seen << "sent " + text.trimmed();
    };
    ScaledLinkClock clock(100);
    LinkContext link(LinkKind::Serial, events, clock);
    link.setPacing({0, {}}); // no pause between commands
    SerialSettings s;
    s.path = path;
    auto port = std::make_unique<SerialPort>(s);
    ASSERT_EQ(port->open(), IoStatus::Ok);
    ASSERT_TRUE(link.start(std::move(port)));

    constexpr int kCommands = 200;
    const ExpectedReply echo = awaiting(0x01, 1, kPatientMs);
    QStringList expected;
    for (int k = 0; k < kCommands; ++k) {
        QByteArray pair;
        pair.append(char(k % 8)).append(char(1 << (k / 8 % 8))); // input, output mask
        const QByteArray route = BuildRouteFrame(pair);
        link.push(route, &echo, 0);
        expected << "sent " + BytesToHexText(route).trimmed() << "answer " + BytesToHexText(route).trimmed();
    }
    ASSERT_TRUE(eventually([&] { return seen.size() == expected.size(); }, 20000))
        << seen.join("|").toStdString();
    EXPECT_EQ(seen, expected);
}

TEST(LinkContext, StopsWhileATcpServerStillWaitsForTheDevice) {
    Delivered delivered;
    LinkContext link(LinkKind::Network, delivered.events());
    auto server =
        std::make_unique<TcpServer>(TcpServerSettings{IpAddress::localHost(), 0, IpAddress::localHost()});
    ASSERT_EQ(server->open(), IoStatus::Ok);
    ASSERT_TRUE(link.start(std::move(server), {true}));
    link.push(kRoute, nullptr, 2000);
    EXPECT_TRUE(link.stop());
    QCoreApplication::processEvents();       // the workers have ended: all they posted is delivered now
    EXPECT_TRUE(delivered.faults.isEmpty()); // a stop is not a failed accept
}

// A serial peer that never reads: once the line's buffers are full a write cannot finish, and the
// link stops within the write budget instead of holding its send thread for ever.
TEST(LinkContext, AWriteThatCannotFinishWithinItsBudgetStopsTheLink) {
    PtyPair line; // nobody reads its master side
    ASSERT_TRUE(line.isOpen());
    Delivered delivered;
    ScaledLinkClock clock(100);
    LinkContext link(LinkKind::Serial, delivered.events(), clock);
    link.setPacing({0, {}});
    SerialSettings s;
    s.path = line.slavePath();
    auto port = std::make_unique<SerialPort>(s);
    ASSERT_EQ(port->open(), IoStatus::Ok);
    ASSERT_TRUE(link.start(std::move(port)));
    const QByteArray big = BuildFrame(0x20, QByteArray(FrameCodec::kMaxData, 'x'));
    for (int i = 0; i < 2000; ++i)
        link.push(big, nullptr, 0);
    ASSERT_TRUE(eventually([&] { return !delivered.faults.isEmpty(); }, 10000));
    EXPECT_EQ(delivered.faults.first().step, LinkFault::Step::Send);
    EXPECT_EQ(delivered.faults.first().status, IoStatus::Timeout);
    EXPECT_FALSE(link.isRunning());
    EXPECT_EQ(link.queuedCommands(), 0);
}

TEST(LinkContext, CutsFramesOutOfReadsLargerThanTheAccumulator) {
    Delivered delivered;
    LinkContext link(LinkKind::Serial, delivered.events());
    QByteArray flood;
    for (int i = 0; i < 400; ++i)
        flood += BuildFrame(0x11, QByteArray(1, char(i)));
    ASSERT_GT(flood.size(), FrameCodec::kAccumulatorSize);
    // One read of 3200 bytes: the cutter's overflow rule would drop it all if fed at once.
    EXPECT_EQ(link.ExtractFrames(flood.constData(), int(flood.size())), 400);
    EXPECT_EQ(link.ExtractFrames(flood.constData(), 0), 0);
}

} // namespace
