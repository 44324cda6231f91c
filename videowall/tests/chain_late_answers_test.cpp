// The video-wall program started on its serial link to a fake chain (three units of 4, 8 and 4
// outputs, unless a test makes another) that writes late: an answer stops inside its frame, with
// every answer behind it, until the test lets it go on.  A late answer is not taken for the answer of
// the read that waits meanwhile, and one that comes after the read-all's closing line asks for
// nothing.
#include "videowall/tests/videowall_test_support.h"

#include "switcher/device/port_commands.h"
#include "switcher/device/port_tables.h"

#include "testkit/fake_chain.h"
#include "testkit/fake_matrix.h"

#include <algorithm>

namespace {

constexpr int kUnits = 3;
/// The read-all's port reads: the status of 6 inputs, then of 16 outputs.
constexpr int kPortReads = 6 + 16;

class ChainLateAnswersTest : public VideoWallProgramTest {
  protected:
    ~ChainLateAnswersTest() override { app.reset(); } // before the fake goes

    /// The read-all's read of unit u's wall.
    static QByteArray wallRead(int unit) {
        return VideoWallCommands::WallConfig(CommandBytes::Data({unit, 0, CommandBytes::kPortRead, 0, 0, 0}))
            .frame;
    }
    /// The units keep a wall of one row of 16 screens, screen k on output k: each unit its part, the
    /// entries of its own outputs.
    void keepOneRowOfSixteen() {
        const int firstOutput[kUnits] = {0, 4, 12};
        const int outputs[kUnits] = {4, 8, 4};
        for (int unit = 0; unit < kUnits; ++unit) {
            QByteArray body = CommandBytes::Data({16, 1, 16});
            for (int local = 0; local < outputs[unit];
                 ++local) // flags, leader, output, 4 edges, input, number
                body += CommandBytes::Data({0, 0, local, 0, 0, 0, 0, 0, firstOutput[unit] + local + 1});
            chain.setWallConfig(unit, body);
        }
    }
    /// The box the wall page shows once the units' wall has come whole.
    bool wallReadBoxShown() const {
        const QList<Forms::DialogRequest> boxes = dialogs.requests();
        return std::any_of(boxes.begin(), boxes.end(), [](const Forms::DialogRequest &box) {
            return box.prompt.startsWith(QStringLiteral("Reading data ok"));
        });
    }

    FakeChain chain{{4, 8, 4}};
    FakeMatrix fake;
};

// Output 16's status answers stop until the wall read of unit 0 is under way; each unit's wall
// stops the same way until the next unit's wall read is under way, and the last until the read-all
// has closed.  The late answers that come while a wall read waits are not its answer: the status of
// output 16 and the walls are named failed, once each, and the closing line is the status box's
// last.  The wall that comes whole after it is shown, but writes no line and asks for nothing.
TEST_F(ChainLateAnswersTest, ALateAnswerEndsNoOtherReadAndNothingFollowsTheClosingLine) {
    keepOneRowOfSixteen();
    fake.holdInsideReply(Commands::kCmdOutputStatus, kPortReads);
    startOnChain(fake, chain);
    detectChain(fake, kUnits);
    for (int unit = 0; unit < kUnits; ++unit) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return fake.received().contains(wallRead(unit)); }, 20000))
            << "the wall read of unit " << unit << "\n"
            << statusBoxText().toStdString();
        fake.holdInsideReply(VideoWallCommands::kCmdWallConfig);
        fake.releaseHeldReply(); // what was held up to this unit's wall, which stops in its turn
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusBoxText().contains("Reading: All Information"); }, 20000))
        << statusBoxText().toStdString();
    const QString closed = statusBoxText();
    const QStringList lines = closed.split('\n');
    for (const char *failed : {"Reading: Output Information16 failed", "Reading: Screen Combine failed"})
        EXPECT_EQ(lines.count(QString::fromLatin1(failed)), 1) << failed << "\n" << closed.toStdString();
    EXPECT_EQ(lines.last(), "Reading: All Information failed") << closed.toStdString();
    EXPECT_EQ(closed.count("Reading: All Information"), 1) << closed.toStdString();

    ASSERT_FALSE(wallReadBoxShown()) << "the wall is not whole yet";

    const int atClose = fake.receivedCount();
    fake.releaseHeldReply(); // the last unit's wall
    ASSERT_TRUE(QTest::qWaitFor([&] { return wallReadBoxShown(); }, 5000)) << "the late wall is shown";
    sync(fake);
    EXPECT_EQ(statusBoxText(), closed);
    EXPECT_TRUE(DeviceSync::WithoutMarkers(fake.received().mid(atClose)).isEmpty()) << "no read after it";
    EXPECT_EQ(dialogs.requests().size(), 1) << dialogs.requests().constLast().prompt.toStdString();
}

// One unit, whose output 3 is an HDMI-direct board and output 4 a fiber board: the status answers
// of both stop until the read-all has closed.  What they say is shown when they come, but they ask
// for nothing: neither the terminal type of output 3 nor the signal of output 4 is read after the
// closing line.
TEST_F(ChainLateAnswersTest, LatePortAnswersAfterTheClosingLineAskForNothing) {
    chain = FakeChain({4});
    FakeChainPorts::Port direct = chain.ports().output(0, 2);
    direct.boardType = BoardType::kHdmiDirect;
    chain.ports().setOutput(0, 2, direct);
    ASSERT_TRUE(chain.setFiberOutputs({3}));
    fake.holdInsideReply(Commands::kCmdOutputStatus, 2 + 3); // after the two inputs', output 3's
    startOnChain(fake, chain);
    detectChain(fake, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusBoxText().contains("Reading: All Information"); }, 20000))
        << statusBoxText().toStdString();
    const QString closed = statusBoxText();
    const QStringList lines = closed.split('\n');
    for (const char *failed : {"Reading: Output Information3 failed",
                               "Reading: Output Information4 failed",
                               "Reading: Screen Combine failed"})
        EXPECT_EQ(lines.count(QString::fromLatin1(failed)), 1) << failed << "\n" << closed.toStdString();
    EXPECT_EQ(lines.last(), "Reading: All Information failed") << closed.toStdString();

    const int atClose = fake.receivedCount();
    fake.releaseHeldReply();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return app->state.ports.output(2)->boardType == BoardType::kHdmiDirect &&
                   app->state.ports.output(3)->boardType == BoardType::kFiber;
        },
        5000))
        << "the late answers are shown";
    settle(fake);
    EXPECT_EQ(statusBoxText(), closed);
    EXPECT_TRUE(DeviceSync::WithoutMarkers(fake.received().mid(atClose)).isEmpty()) << "no read after it";
}

// The first unit's registration stops inside its frame until the model-detect time has judged the
// units silent and the read-all has closed.  When it comes, the walk does not go on after the
// closing line: no unit is asked, no line is written, and the units stay unknown, as the box said.
TEST_F(ChainLateAnswersTest, ARegistrationAfterTheUnitsWereJudgedSilentAsksForNothing) {
    fake.holdInsideReply(VideoWallCommands::kCmdChain);
    startOnChain(fake, chain);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return fake.received().contains(VideoWallCommands::ReadAll().frame); }, 10000));
    QCoreApplication::processEvents(); // the link's word that the walk's query went out
    uiClock.advance(VideoWallApp::kModelDetectMs);
    const QString closed = statusBoxText();
    ASSERT_EQ(closed.split('\n'),
              (QStringList{"Reading...", "Reading: Matrix Size failed", "Reading: All Information failed"}))
        << closed.toStdString();
    ASSERT_EQ(dialogs.requests().size(), 1) << "the box that the device did not answer";

    const int atClose = fake.receivedCount();
    const QList<QByteArray> sentBefore = fake.sent();
    fake.releaseHeldReply();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.sent().size() > sentBefore.size(); }, 5000));
    settle(fake);
    uiClock.advance(VideoWallApp::kModelDetectMs);
    settle(fake);
    EXPECT_EQ(statusBoxText(), closed);
    EXPECT_TRUE(DeviceSync::WithoutMarkers(fake.received().mid(atClose)).isEmpty()) << "no walk after it";
    EXPECT_EQ(app->state.chain.count, 0);
    EXPECT_EQ(dialogs.requests().size(), 1);
}

} // namespace
