// The wall configuration the units keep: the write frames per unit, the reassembly of the units'
// replies, the refusals of what the format cannot carry, and the whole read against a fake chain
// over a pseudo-terminal.
#include "videowall/wall_config_exchange.h"

#include "videowall/tests/fake_chain_program.h"
#include "videowall/videowall_commands.h"
#include "videowall/videowall_state.h"

#include "switcher/link/frame_codec.h"

#include <QElapsedTimer>

namespace {

QByteArray hex(const char *text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

ChainTable chainOf(const std::vector<int> &outputs) {
    ChainTable chain;
    std::uint32_t first = 0;
    for (const int count : outputs) {
        chain.units[std::size_t(chain.count)] = {std::uint32_t(chain.count), std::uint32_t(count), first};
        first += std::uint32_t(count);
        ++chain.count;
    }
    return chain;
}

/// One 9-byte entry: flags, leader, output, four zero edges, input, number.
QByteArray entry(int flags, int leader, int output, int input, int number) {
    const char bytes[] = {char(flags), char(leader), char(output), 0, 0, 0, 0, char(input), char(number)};
    return QByteArray(bytes, sizeof bytes);
}

/// A reply body: count, rows, columns and entries of unit-local outputs first … first + n - 1
/// numbered from `number`; numbers in `spliced` are spliced with leader 0.
QByteArray body(int count, int rows, int columns, int first, int n, int number, QList<int> spliced = {}) {
    QByteArray b;
    b.append(char(count)).append(char(rows)).append(char(columns));
    for (int i = 0; i < n; ++i)
        b += entry(spliced.contains(number + i) ? 1 : 0, 0, first + i, 0, number + i);
    return b;
}

class WallConfigExchangeTest : public ::testing::Test {
  protected:
    WallConfigExchangeTest() {
        state.gbPictureOnly = true;
        WallConfigExchange::Seams seams;
        seams.send = [this](const DeviceCommand &command) {
            sent << command;
            return true;
        };
        seams.isPageCurrent = [this] { return pageCurrent; };
        seams.information = [this](const QString &message, const QString &, QWidget *) { boxes << message; };
        exchange = std::make_unique<WallConfigExchange>(state, seams);
        exchange->configReady = [this](WallGroupTable config) { ready << config; };
    }

    /// A wall of rows × columns screens on outputs 0 … available - 1, screen k showing input k % 2.
    VideoWall wall(int rows, int columns, int available) {
        VideoWall w(VideoWall::kWallProgramSide);
        w.CreatePanels(
            rows, columns, available, state.gi_OutputNum, QStringLiteral("Screen"), [](int output) {
                return WallPanelDefaults{output % 2, 0, 0, 0, 0};
            });
        return w;
    }

    /// The data bytes of each command sent.
    QList<QByteArray> sentData() const {
        QList<QByteArray> data;
        for (const DeviceCommand &c : sent)
            data << FrameData(c.frame);
        return data;
    }

    VideoWallState state;
    std::unique_ptr<WallConfigExchange> exchange;
    QList<DeviceCommand> sent;
    QStringList boxes;
    QList<WallGroupTable> ready;
    bool pageCurrent = true;
};

} // namespace

// ---- writes -----------------------------------------------------------------------------------

TEST_F(WallConfigExchangeTest, OneUnitGetsTheWholeWallInOneFrame) {
    state.chain = chainOf({8});
    state.gi_OutputNum = 8;
    ASSERT_TRUE(exchange->SendWallConfigToUnits(wall(2, 4, 8)));
    ASSERT_EQ(sent.size(), 1);
    const QByteArray data = sentData().first();
    ASSERT_EQ(data.size(), 6 + 72);
    EXPECT_EQ(data.left(6), hex("00 00 00 08 02 04"));
    EXPECT_EQ(data.mid(6 + 3 * 9, 9), entry(0, 0, 3, 1, 4)) << "screen 3, not spliced, showing input 1";
    EXPECT_EQ(sent.first().timeoutMs, 200);
    EXPECT_FALSE(sent.first().reply.has_value());
}

TEST_F(WallConfigExchangeTest, EachUnitGetsItsOwnScreensWithLocalOutputs) {
    state.chain = chainOf({4, 4, 4});
    state.gi_OutputNum = 12;
    VideoWall w = wall(2, 4, 8);
    w.panels()[5].outputPort = 2; // screen 6 shows unit 0's output 2, screen 3 keeps it too
    ASSERT_TRUE(exchange->SendWallConfigToUnits(w, [](int output) { return output + 10; }));
    const QList<QByteArray> data = sentData();
    ASSERT_EQ(data.size(), 3);
    EXPECT_EQ(data[0].left(6), hex("00 00 00 08 02 04"));
    EXPECT_EQ(data[0].mid(6),
              entry(0, 0, 0, 10, 1) + entry(0, 0, 1, 11, 2) + entry(0, 0, 2, 12, 3) + entry(0, 0, 3, 13, 4) +
                  entry(0, 0, 2, 12, 6));
    EXPECT_EQ(data[1].left(6), hex("01 00 01 08 02 04"));
    EXPECT_EQ(data[1].mid(6), entry(0, 0, 0, 14, 5) + entry(0, 0, 2, 16, 7) + entry(0, 0, 3, 17, 8));
    EXPECT_EQ(data[2], hex("02 00 02 08 02 04") + QByteArray(9, '\0')) << "a unit without screens";
    EXPECT_EQ(exchange->lastSent().entries.size(), 8u);
}

// What the one-byte fields cannot carry is refused as a whole; nothing of it goes out.
TEST_F(WallConfigExchangeTest, AWallTheFormatCannotCarryIsRefused) {
    struct Case {
        const char *what;
        std::vector<int> units;
        int rows, columns;
        std::function<void(VideoWall &)> change;
    };
    const std::vector<Case> cases = {
        {"28 screens on one unit", {28}, 4, 7, {}},
        {"255 screens", {26, 26, 26, 26, 26, 26, 26, 26, 26, 26}, 16, 16, {}},
        {"a leader above 255", {100, 100, 100}, 2, 2, [](VideoWall &w) { w.panels()[0].anchorIndex = 256; }},
        {"an output above 255", {100, 100, 100}, 2, 2, [](VideoWall &w) { w.panels()[1].outputPort = 280; }},
        {"an edge above 255", {4}, 2, 2, [](VideoWall &w) { w.panels()[2].bezelRight = 256; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        state.chain = chainOf(c.units);
        state.gi_OutputNum = state.chain.outputCount();
        VideoWall w = wall(c.rows, c.columns, c.rows * c.columns);
        if (c.change)
            c.change(w);
        sent.clear();
        boxes.clear();
        EXPECT_FALSE(exchange->SendWallConfigToUnits(w));
        EXPECT_TRUE(sent.isEmpty());
        EXPECT_EQ(boxes, QStringList{"ERROR:receive data >2048 Bytes,it's too large!"});
    }
    // 27 screens on a unit is the most one frame carries.
    state.chain = chainOf({27});
    state.gi_OutputNum = 27;
    sent.clear();
    EXPECT_TRUE(exchange->SendWallConfigToUnits(wall(3, 9, 27)));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(FrameData(sent.first().frame).size(), 6 + 27 * 9);
}

TEST_F(WallConfigExchangeTest, AReadAsksEveryUnitAndStartsTheReassemblyAfresh) {
    state.chain = chainOf({4, 4});
    exchange->ParseWallConfigReply(body(8, 2, 4, 0, 4, 1), false, 0);
    exchange->RequestWallConfig();
    EXPECT_EQ(sentData(), (QList<QByteArray>{hex("00 00 80 00 00 00"), hex("01 00 80 00 00 00")}));
    EXPECT_EQ(sent.first().timeoutMs, 2000);
    // Unit 1 alone does not complete what unit 0 sent before the read.
    exchange->ParseWallConfigReply(body(8, 2, 4, 0, 4, 5), false, 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ready.isEmpty());
}

// ---- replies ----------------------------------------------------------------------------------

TEST_F(WallConfigExchangeTest, AReadOverTwoUnitsCompletesOnceWithGlobalOutputs) {
    state.chain = chainOf({4, 4});
    state.gi_OutputNum = 8;
    exchange->RequestWallConfig();
    exchange->ParseWallConfigReply(body(8, 2, 4, 0, 4, 1, {1, 2}), false, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ready.isEmpty());
    // The second unit's header is not taken: the first unit's count decides.
    exchange->ParseWallConfigReply(body(9, 3, 3, 0, 4, 5, {5, 6}), false, 1);
    EXPECT_TRUE(ready.isEmpty()) << "the hand-over is queued, never a direct call";
    QCoreApplication::processEvents();
    ASSERT_EQ(ready.size(), 1);
    const WallGroupTable &config = ready.first();
    EXPECT_EQ(config.rows, 2);
    EXPECT_EQ(config.columns, 4);
    ASSERT_EQ(config.entries.size(), 8u);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(config.entries[std::size_t(k)].output, k);
    EXPECT_EQ(config.entries[4].flags, 1);
    EXPECT_EQ(config.entries[6].flags, 0);

    // Later replies never complete again until the next read.
    exchange->ParseWallConfigReply(body(8, 2, 4, 0, 4, 5), false, 1);
    exchange->ParseWallConfigReply(body(8, 2, 4, 0, 4, 1), false, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(ready.size(), 1);
    EXPECT_TRUE(boxes.isEmpty());

    // Applied, the two flagged pairs form one 2 × 2 screen led by screen 1.
    VideoWall w(VideoWall::kWallProgramSide);
    ASSERT_TRUE(exchange->ApplyWallConfigToWall(w, config, QStringLiteral("Screen")));
    EXPECT_EQ(w.available(), 8);
    for (const int k : {0, 1, 4, 5}) {
        const PanelRecord &p = w.panels()[std::size_t(k)];
        EXPECT_TRUE(p.spliced && p.groupRows == 2 && p.groupColumns == 2) << k;
    }
    EXPECT_TRUE(w.panels()[0].groupAnchor);
    EXPECT_FALSE(w.panels()[2].spliced);
}

// A completed configuration is applied within the wall: no more screens than it has cells, and an
// entry whose leader lies outside the wall or whose output the chain does not have is a free screen.
TEST_F(WallConfigExchangeTest, AConfigurationIsAppliedWithinTheWall) {
    state.gi_OutputNum = 8;
    WallGroupTable config{2, 2, {}};
    for (int k = 0; k < 6; ++k)
        config.entries.push_back({1, 0, std::uint8_t(k), 0, 0, 0, 0, 0});
    config.entries[1].anchor = 9; // outside a 2 × 2 wall
    config.entries[2].output = 8; // no output of the chain
    VideoWall w(VideoWall::kWallProgramSide);
    ASSERT_TRUE(exchange->ApplyWallConfigToWall(w, config, QStringLiteral("Screen")));
    EXPECT_EQ(w.panelCount(), 4);
    EXPECT_EQ(w.available(), 4);
    EXPECT_TRUE(w.panels()[0].spliced);
    EXPECT_FALSE(w.panels()[1].spliced);
    EXPECT_FALSE(w.panels()[2].spliced);
    EXPECT_LT(w.panels()[2].outputPort, 8);
}

TEST_F(WallConfigExchangeTest, AReadIsReportedWithTheZoomTipOnlyOnThePage) {
    exchange->ReportWallConfigRead(nullptr);
    pageCurrent = false;
    exchange->ReportWallConfigRead(nullptr);
    EXPECT_EQ(boxes,
              (QStringList{"Reading data ok\r\n\r\nTip: Use \"Ctrl+ Mouse Wheel\"to zoom in/out",
                           "Reading data ok"}));
}

TEST_F(WallConfigExchangeTest, ARepeatedNumberCountsOnceSoTheSetCompletes) {
    state.chain = chainOf({4, 4});
    exchange->RequestWallConfig();
    QByteArray first = body(4, 2, 2, 0, 2, 1);
    first[0] = char(4);
    first += entry(0, 0, 1, 0, 2); // number 2 again
    exchange->ParseWallConfigReply(first, false, 0);
    exchange->ParseWallConfigReply(body(4, 2, 2, 0, 2, 3), false, 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(ready.size(), 1);
    EXPECT_EQ(ready.first().entries.size(), 4u);
}

// Replies refused by their length or values, or that complete the count badly, say "No data saved
// before" while the page is the current tab, and change nothing.
TEST_F(WallConfigExchangeTest, BadRepliesAreRefused) {
    state.chain = chainOf({8});
    struct Case {
        const char *what;
        QByteArray reply;
        bool box;
    };
    const QByteArray two = entry(0, 0, 0, 0, 1) + entry(0, 0, 1, 0, 2);
    const std::vector<Case> cases = {
        {"count 0", hex("00 02 04") + two, true},
        {"count 255", hex("FF 02 04") + two, true},
        {"rows 0", hex("02 00 04") + two, true},
        {"rows 255", hex("02 FF 04") + two, true},
        {"columns 0", hex("02 02 00") + two, true},
        {"columns 255", hex("02 02 FF") + two, true},
        {"33 rows", hex("02 21 01") + two, true},
        {"a cut entry", hex("02 01 02") + two.left(17), true},
        {"shorter than its counts", hex("02 01"), true},
        {"entry number 0 marks the reply bad",
         hex("01 01 02") + entry(0, 0, 0, 0, 1) + entry(0, 0, 1, 0, 0),
         true},
        {"entry number 0 stops the walk",
         hex("01 01 02") + entry(0, 0, 0, 0, 0) + entry(0, 0, 1, 0, 1),
         false},
        {"a number missing", hex("02 01 02") + entry(0, 0, 0, 0, 1) + entry(0, 0, 1, 0, 3), true},
        {"one entry completing badly is not reported", hex("01 01 01") + entry(0, 0, 0, 0, 2), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        exchange->RequestWallConfig();
        exchange->ParseWallConfigReply(c.reply, false, 0);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ready.isEmpty());
        EXPECT_EQ(boxes, c.box ? QStringList{"No data saved before"} : QStringList{});
    }
    // Behind another tab the refusal says nothing.
    pageCurrent = false;
    boxes.clear();
    exchange->ParseWallConfigReply(hex("00 02 04") + two, false, 0);
    EXPECT_TRUE(boxes.isEmpty());
}

// Units without the device variant send shorter replies; their length rules stay as they are, and
// a reply is still cut into whole 9-byte entries within it.
TEST(WallConfigAssemblyTest, LengthRulesOfTheReplyForms) {
    const ChainTable chain = chainOf({8});
    struct Case {
        bool pictureOnly, markerAF, longForm;
        int count, length;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {true, false, false, 2, 3 + 18, true},
        {true, false, false, 2, 3 + 17, false},
        {true, false, true, 8, 4 * 8 + 3, true},
        {true, false, true, 8, 4 * 8 + 4, false},
        {false, false, false, 2, 4 * 2 + 3, true},
        {false, false, false, 2, 4 * 2 + 4, false},
        {false, true, false, 2, 5 * 2 + 3, true},
        {false, true, false, 2, 4 * 2 + 3, false},
        {false, true, true, 8, 4 * 8 + 3, true},
        {false, false, true, 8, 4 * 8 + 4, false},
    };
    for (const Case &c : cases) {
        WallConfigAssembly rx;
        QByteArray reply(c.length, '\0');
        reply[0] = char(c.count);
        reply[1] = 2;
        reply[2] = 4;
        for (int at = 3; at + 9 <= c.length; at += 9)
            reply[at + 8] = char(1 + (at - 3) / 9);
        const auto outcome = rx.Feed(reply, c.longForm, 0, chain, {c.pictureOnly, c.markerAF, 32});
        EXPECT_EQ(outcome != WallConfigAssembly::Outcome::Bad, c.accepted)
            << c.pictureOnly << c.markerAF << c.longForm << " count " << c.count << " length " << c.length;
    }
}

// ---- against the fake chain ---------------------------------------------------------------------

/// The Video Wall page is a stand-in: the test takes the completed configurations itself.
class WallConfigChainTest : public FakeChainProgramTest {
  protected:
    void startOnChain() {
        standIns = {VideoWallWindow::Settings, VideoWallWindow::Wall};
        makeOnChain();
        app->wallConfig.configReady = [this](WallGroupTable config) { ready << config; };
        start();
        detectChain(fake, 2);
    }
    QList<WallGroupTable> ready;
};

// After the connect every unit is asked in turn; the two answers together give the wall, handed to
// the page once, and nothing is written back.
TEST_F(WallConfigChainTest, AfterAConnectTheUnitsWallComesBackOnce) {
    chain.setWallConfig(0, body(8, 2, 4, 0, 4, 1, {1, 2}));
    chain.setWallConfig(1, body(8, 2, 4, 0, 4, 5, {5, 6}));
    startOnChain();

    const QByteArray read0 = hex("7B7B 93 06 00 00 80 00 00 00 09 7D7D");
    const QByteArray read1 = hex("7B7B 93 06 01 00 80 00 00 00 0A 7D7D");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready.size() == 1; }, 10000))
        << fake.received().size() << " frames";
    const QList<QByteArray> received = fake.received();
    const qsizetype lastQuery = received.lastIndexOf(hex("7B7B 12 02 01 00 05 7D7D"));
    EXPECT_GT(received.indexOf(read0), lastQuery);
    EXPECT_EQ(received.indexOf(read1), received.indexOf(read0) + 1);
    EXPECT_TRUE(app->state.gbPictureOnly);

    const WallGroupTable &config = ready.first();
    EXPECT_EQ(config.rows, 2);
    EXPECT_EQ(config.columns, 4);
    ASSERT_EQ(config.entries.size(), 8u);
    EXPECT_EQ(config.entries[5].output, 5);
    EXPECT_EQ(config.entries[5].flags, 1);

    // No splice and no wall write follows, however the exchange goes on.
    const qsizetype before = fake.received().size();
    settle(fake);
    for (const QByteArray &frame : DeviceSync::WithoutMarkers(fake.received().mid(before))) {
        const std::uint8_t command = std::uint8_t(frame.at(2));
        EXPECT_NE(command, 0x90) << frame.toHex(' ').constData();
        EXPECT_FALSE(command == 0x93 && (std::uint8_t(frame.at(6)) & 0x80) == 0)
            << frame.toHex(' ').constData();
    }
    EXPECT_EQ(ready.size(), 1);
    app->links.CloseSerialLink();
}

// What the program writes is what a unit answers with on the next read.
TEST_F(WallConfigChainTest, TheUnitsKeepWhatWasWritten) {
    startOnChain();
    // Nothing kept yet: the first read after the connect completes nothing.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return fake.received().contains(hex("7B7B 93 06 01 00 80 00 00 00 0A 7D7D")); }, 10000));
    ASSERT_EQ(app->state.gi_OutputNum, 8);

    VideoWall w(VideoWall::kWallProgramSide);
    ASSERT_TRUE(w.CreatePanels(2, 4, 8, 8, QStringLiteral("Screen"), nullptr));
    for (const int k : {2, 3, 6, 7}) {
        w.panels()[std::size_t(k)].spliced = w.panels()[std::size_t(k)].groupMember = true;
        w.panels()[std::size_t(k)].anchorIndex = 2;
    }
    ASSERT_TRUE(app->wallConfig.SendWallConfigToUnits(w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chain.wallConfig(1).isEmpty(); }, 3000));
    EXPECT_EQ(chain.wallConfig(1).left(3), hex("08 02 04"));
    app->wallConfig.RequestWallConfig();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready.size() == 1; }, 5000));
    EXPECT_EQ(ready.first(), app->wallConfig.lastSent());
    app->links.CloseSerialLink();
}
