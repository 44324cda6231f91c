// The video wall as the routing views and the device see it: routes to a spliced screen, the wall
// state exchanged with the fake matrix over loopback TCP, and the queries of the other pages.
#include "matrix/tests/switching_test_support.h"

#include "matrix/video_wall_seams.h"

namespace {

// Joins two views of the same action: the wall model held by app->videoWall and the bytes the fake
// matrix recorded, so a test can compare what the wall holds with what went over the link.
class VideoWallSeamsTest : public SwitchingTest {
  protected:
    VideoWall &wall() { return app->videoWall->wall(); }

    /// A 4 × 4 wall of outputs 0 … 15 with panels 0, 1, 4 and 5 (outputs 0, 1, 4, 5) spliced.
    void spliceSquare() {
        ASSERT_TRUE(
            wall().CreatePanels(4, 4, 16, app->tables.gi_OutputNum, QStringLiteral("Screen"), nullptr));
        // With four columns, index 4 is the first panel of the second row, so 0, 1, 4 and 5 form a
        // 2 × 2 square in the top left corner, with panel 0 as its anchor.
        for (const int i : {0, 1, 4, 5}) {
            PanelRecord &p = wall().panels()[std::size_t(i)];
            p.spliced = p.groupMember = true;
            p.groupAnchor = i == 0;
            p.groupColumns = p.groupRows = 2;
        }
    }

    // Covers the whole connection, not just the last step: a wall query sent on connecting still
    // counts when a test later looks for a write with the same command.
    QList<QByteArray> sent(std::uint8_t command) { return CommandData(fake.received(), command); }
};

TEST_F(VideoWallSeamsTest, ConnectingAsksForTheWallStateOnce) {
    startOnTcp(16, 16);
    ASSERT_TRUE(connectAndRead());
    // Both conditions are needed: the fake records the query before its answer is back, and only a
    // panel count above zero shows that the answer has been parsed into a wall.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sent(0x93).isEmpty() && wall().panelCount() > 0; }, 5000))
        << "the device's wall";
    settle();
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end. Comparing the whole list makes a second query fail the test.
    EXPECT_EQ(sent(0x93), QList<QByteArray>{QByteArray("\x00\x80\x00\x00\x00", 5)});
}

TEST_F(VideoWallSeamsTest, ARouteToASplicedScreenAsksAndRoutesTheWholeScreen) {
    startOnTcp(32, 32);
    ASSERT_TRUE(connectAndRead());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sent(0x93).isEmpty() && wall().panelCount() > 0; }, 5000))
        << "the device's wall";
    // Splice only after the device's answer has built its wall: an answer that came later would
    // rebuild the panels and lose the square.
    spliceSquare();
    fake.setAnswer(0x94, {});
    fake.setAnswer(0x93, {});
    fake.setAnswer(0x01, {});
    const int before = fake.receivedCount();

    // The answer has to be in place before the click, because the click itself raises the
    // question.
    dialogs.answerMsgBox(Forms::MsgAnswer::No);
    // Output 4 belongs to the screen but is not its anchor, so the route has to be widened from
    // the clicked output to all four.
    clickCell(4, 2);
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].prompt,
              "This output port is used in Video Wall Mode. Want to switch its input?");
    EXPECT_EQ(dialogs.requests()[0].title, "Video Wall");
    sync();
    EXPECT_EQ(receivedSince(before), QList<QByteArray>()) << "No sends nothing";

    dialogs.answerMsgBox(Forms::MsgAnswer::Yes);
    clickCell(4, 2);
    // Two, because the query sent on connecting is the first 0x93 and the write after the route is
    // the second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent(0x93).size() == 2; }, 5000));
    const QList<QByteArray> routes = sent(0x94);
    ASSERT_EQ(routes.size(), 1);
    // Counted from the high bit, 0xCC (1100 1100) has places 0, 1, 4 and 5 set, which are the four
    // outputs of the screen.
    EXPECT_EQ(routes[0].left(3), QByteArray("\x02\x02\xCC", 3));
    // The length follows the size of the matrix: 32 outputs give 32 / 8 + 3 = 7 bytes.
    EXPECT_EQ(routes[0].size(), 32 / 8 + 3);
    const QByteArray state = sent(0x93).last();
    EXPECT_EQ(state.left(5), QByteArray("\x00\x00\x10\x04\x04", 5))
        << "the write: count 16, 4 rows, 4 columns";
    QList<std::uint8_t> order;
    // These are whole frames, with the command in the byte at index 2, unlike the bare data that
    // sent() returns.
    for (const QByteArray &f : receivedSince(before))
        order << std::uint8_t(f.at(2));
    EXPECT_EQ(order, (QList<std::uint8_t>{0x94, 0x93})) << "the route, then the wall state";
    for (const int i : {0, 1, 4, 5})
        EXPECT_EQ(wall().panels()[std::size_t(i)].inputPort, 2) << i;
    // The click was on output 4, so output 5 shows that the port records follow the whole screen
    // too.
    EXPECT_EQ(context().records.output(5)->routedInput, 2);
    for (const int row : {0, 1, 4, 5})
        EXPECT_EQ(litColumns(row), QList<int>{2})
            << "the crosspoint shows the screen's new input, row " << row;

    // Output 20 lies past the wall's outputs: routed alone, without a question.
    const qsizetype asked = dialogs.requests().size();
    context().seams.RouteInputToWallScreen(20, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sent(0x01).isEmpty(); }, 5000));
    // The call takes the output first, the data carries the input first: input 3, then output 20
    // as 0x14.
    EXPECT_EQ(sent(0x01).last(), QByteArray("\x03\x14", 2));
    EXPECT_EQ(dialogs.requests().size(), asked);
}

TEST_F(VideoWallSeamsTest, OtherPagesAskTheWall) {
    startOnTcp(16, 16);
    // There is no connection in this test, so no device answer builds a wall before spliceSquare()
    // does.
    const SwitchingSeams &s = context().seams;
    EXPECT_FALSE(s.HasSplicedScreen());
    EXPECT_FALSE(s.IsPanelSpliced(0)) << "no wall built yet";
    spliceSquare();
    EXPECT_TRUE(s.HasSplicedScreen());
    EXPECT_TRUE(s.IsOutputInWall(4));
    // Output 2 has a panel on the wall, but an unspliced one: the query answers for spliced
    // screens, not for the wall's whole extent.
    EXPECT_FALSE(s.IsOutputInWall(2));
    EXPECT_TRUE(s.IsPanelSpliced(5));
    // One call has to reach both sides, the wall's panel and the routed input in the port tables,
    // which the next two checks read separately.
    s.SetPanelInputSource(1, 7);
    EXPECT_TRUE(s.IsInputUsedInWall(7));
    EXPECT_EQ(app->tables.output(1)->routedInput, 7);
    s.SetPanelOutputType(4, 9);
    s.SetPanelOutputFormat(4, 6);
    EXPECT_EQ(wall().panels()[4].outputType, 9);
    EXPECT_EQ(wall().panels()[4].outputFormat, 6);
}

TEST_F(VideoWallSeamsTest, TheDevicesWallStateRebuildsTheWall) {
    startOnTcp(16, 16);
    // count 4, a 2 × 2 wall, short entries: the first two panels spliced under anchor 0.
    app->dispatcher.hooks.wallPage.ParseWallGroupReply(QByteArray::fromHex("040202"
                                                                           "0100000003"
                                                                           "0100010003"
                                                                           "0000020000"
                                                                           "0000030000"));
    EXPECT_EQ(wall().panelCount(), 4);
    EXPECT_EQ(wall().panels()[0].groupColumns, 2);
    // Places within a group count from 1, so the right-hand panel of a screen two columns wide has
    // column 2.
    EXPECT_EQ(wall().panels()[1].columnInGroup, 2);
    EXPECT_TRUE(context().seams.IsOutputInWall(1));
    EXPECT_FALSE(context().seams.IsOutputInWall(2));

    // A reply that holds no wall leaves the wall as it was.
    app->dispatcher.hooks.wallPage.ParseWallGroupReply(QByteArray::fromHex("0480"));
    EXPECT_EQ(wall().panelCount(), 4);
}

TEST_F(VideoWallSeamsTest, AFileScenarioRoundTripsAndALoadSplicesAndCancelsOnlyWhatChanged) {
    startOnTcp(16, 16);
    ASSERT_TRUE(connectAndRead());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sent(0x93).isEmpty() && wall().panelCount() > 0; }, 5000))
        << "the device's wall";
    EXPECT_EQ(app->saveLoadActions.scenarioCount(), 10) << "no device scenarios: the ten file slots";
    for (const std::uint8_t c : {0x90, 0x93, 0x94, 0xB0})
        fake.setAnswer(c, {});

    // Stored: a 2 x 2 wall, one spliced screen of outputs 0 … 3.
    WallGroupTable stored{2, 2, {}};
    for (std::uint8_t k = 0; k < 4; ++k)
        stored.entries.push_back({1, 0, k});
    ASSERT_TRUE(ApplyWallConfig(wall(), stored, 16, QStringLiteral("Screen"), [this](int output) {
        return app->videoWall->defaultsOf(output);
    }));
    app->saveLoadActions.saveScenario(0);
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].prompt, "Layout saved");
    // A copy, not a reference: CreatePanels() below rebuilds the wall's own records, and the
    // loaded wall is compared with these.
    const std::vector<PanelRecord> saved = wall().panels();

    // Current: a 2 x 4 wall whose outputs 2 and 5 are spliced.
    ASSERT_TRUE(wall().CreatePanels(2, 4, 8, 16, QStringLiteral("Screen"), nullptr));
    // Output 2 is also part of the stored screen and output 5 is not, so loading must splice the
    // first anew and cancel only the second.
    for (const int i : {2, 5}) {
        PanelRecord &p = wall().panels()[std::size_t(i)];
        p.spliced = p.groupMember = true;
    }
    const int before = fake.receivedCount();
    app->saveLoadActions.loadScenario(0);
    // The count includes the "Layout saved" box, so the load adds exactly one.
    ASSERT_EQ(dialogs.requests().size(), 2);
    EXPECT_EQ(dialogs.requests()[1].prompt, "Layout loaded\r\nPlease wait a moment for device processing...");
    ASSERT_EQ(wall().panelCount(), 4);
    for (const PanelRecord &p : wall().panels()) {
        const PanelRecord &was = saved[std::size_t(p.index)];
        EXPECT_TRUE(p.spliced && p.groupMember) << p.index;
        EXPECT_EQ(p.outputPort, was.outputPort);
        EXPECT_EQ(p.cellLeft, was.cellLeft);
        EXPECT_EQ(p.inputPort, saved[0].inputPort) << "every panel shows its anchor's input";
    }
    // The splice commands are counted as soon as the wall state has arrived, so this relies on the
    // state being sent after them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.receivedCommands().mid(before).contains(0x93); }, 5000));
    const QList<QByteArray> splices = CommandData(fake.received().mid(before), 0x90);
    ASSERT_EQ(splices.size(), 5);
    // The first byte is the output and the last two are its place in the 2 × 2 screen, counted
    // from 1: output 0 at 1, 1 and output 3 at 2, 2.
    EXPECT_EQ(splices[0], QByteArray::fromHex("000002020101"));
    EXPECT_EQ(splices[3], QByteArray::fromHex("030002020202"));
    EXPECT_EQ(splices[4], QByteArray::fromHex("050000000000")) << "only output 5 is cancelled";

    // An empty slot keeps the wall.
    app->saveLoadActions.loadScenario(7);
    EXPECT_EQ(dialogs.requests().last().prompt, "No data saved before");
    EXPECT_EQ(wall().panelCount(), 4);
}

TEST_F(VideoWallSeamsTest, ADeviceThatKeepsScenariosOnlyGetsItsCommand) {
    startOnTcp(16, 16);
    ASSERT_TRUE(connectAndRead());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sent(0x93).isEmpty() && wall().panelCount() > 0; }, 5000))
        << "the device's wall";
    fake.setAnswer(0x98, {});
    // A count above zero replaces the ten file slots with the device's own scenarios, here 0 to 3.
    app->state.giDeviceScenarioCount = 4;
    EXPECT_EQ(app->saveLoadActions.scenarioCount(), 4);
    const int before = fake.receivedCount();
    app->saveLoadActions.loadScenario(3);
    sync();
    // Slot 3 goes out as the single byte 3. Since the whole list is compared, a splice or wall
    // state sent along with it would fail the test.
    EXPECT_EQ(receivedSince(before), QList<QByteArray>{FakeMatrix::frame(0x98, QByteArray(1, 3))});
    EXPECT_TRUE(dialogs.requests().isEmpty());
}

} // namespace
