// The video-wall program's wall behind its page, on a chain of two units with four outputs each,
// its frames recorded as the link would send them: splicing with the unit byte and local outputs,
// the output mode a member takes, the menu of a screen and the frames of its commands, the rubber
// band's refusals, the arrow keys, zoom and the bezel from millimetres.
#include "videowall/videowall_wall_page.h"

#include "videowall/chain_table.h"

#include "switcher/device/port_tables.h"
#include "switcher/device/reply_hooks.h"
#include "switcher/link/frame_codec.h"

#include "testkit/qstring_printer.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace WallMenuId;

/// A frame as "cmd: data" in hex, for readable comparisons.
QString frameText(const QByteArray &frame) {
    // Two zero-padded hex digits of command, then the data bytes separated by spaces, so an
    // expected frame can be written as "01: 00 03 04" and a failed comparison prints readably.
    return QStringLiteral("%1: %2")
        .arg(FrameCommand(frame), 2, 16, QLatin1Char('0'))
        .arg(QString::fromLatin1(FrameData(frame).toHex(' ')));
}

// The page program is driven without widgets or a link. Its callbacks read and write the fixture's
// own fields: outputs stands in for the device's port records, and sent collects what would go
// out. A test changes a record or a flag, rebuilds the wall if the panels must pick the change up,
// runs one command and compares sent as a whole.
class WallModel : public ::testing::Test {
  protected:
    WallModel() {
        int first = 0;
        for (int u = 0; u < 2; ++u) {
            // The last two bytes are the unit's output count and its first output on the wall: 4
            // and 0 for unit 0, 4 and 4 for unit 1. Wall output 5 therefore goes out as unit 1,
            // local output 1, which the expected frames rely on.
            const char registration[] = {char(0x80), 1, 1, 8, 8, 0, 4, char(first)};
            chain.RegisterUnit(u, QByteArray(registration, sizeof registration));
            first += 4;
        }
        // Filled before the wall is built, because building copies these records into the panels.
        // The values are input, type, format, mirror, test pattern and signal text.
        for (int o = 0; o < 8; ++o)
            outputs[o] = {0, BoardType::kHdmi, 0, 0, 0, QString()};
        VideoWallPageSetup s;
        s.hooks = &hooks;
        s.chain = &chain;
        // Returning true reports the command as accepted; a frame stays in sent until a test
        // clears the list.
        s.send = [this](const DeviceCommand &c) {
            sent << frameText(c.frame);
            return true;
        };
        s.inputCount = [] { return 4; };
        s.outputCount = [] { return 8; };
        // Read through this at each call, so a test can flip the flag between two menus without
        // making a new program.
        s.pictureOnly = [this] { return pictureOnly; };
        s.uhdFormatList = [] { return false; };
        s.deviceAnswered = [this] { return answered; };
        s.osdReplyTicks = &ticks;
        // Looked up at each call. A later change to outputs is seen here at once, but a panel
        // already built keeps its old values until the wall is rebuilt.
        s.output = [this](int o) { return outputs[o]; };
        // This and the store callbacks below write to the same map that the output callback reads,
        // so a command's effect on the record can be checked beside its effect on the panel.
        s.storeType = [this](int o, int type) { outputs[o].boardType = type; };
        s.storeFormat = [this](int o, int format) { outputs[o].outputFormat = format; };
        s.storeMirror = [this](int o, int v) { outputs[o].mirror = v; };
        s.storeTestPattern = [this](int o, int v) { outputs[o].testPattern = v; };
        s.storeInput = [this](int o, int input) { outputs[o].wallInput = input; };
        // The wall's content is not examined here. The word "config" marks where the configuration
        // write falls among the frames, so its order can be compared too.
        s.sendWallConfig = [this](const VideoWall &) {
            sent << QStringLiteral("config");
            return true;
        };
        program = std::make_unique<VideoWallPageProgram>(std::move(s));
        program->BuildStartWall();
    }

    VideoWall &wall() { return program->wall(); }
    PanelRecord &panel(int i) { return wall().panels()[std::size_t(i)]; }
    // Integer midpoint of the cell in the wall's current layout. It must be taken again after a
    // zoom or a build with other dimensions.
    QPoint centre(int i) {
        return {(panel(i).cellLeft + panel(i).cellRight) / 2, (panel(i).cellTop + panel(i).cellBottom) / 2};
    }
    // Returns how many screens the band selected, 0 when it was refused. On the 2 × 4 start wall,
    // panel 0 to panel 5 spans two rows and two columns, hence 4.
    int band(int from, int to) { return wall().SelectWallRectangle(centre(from), centre(to)); }

    /// A 2 × 2 screen of panels 0, 1, 4, 5 (outputs 0 and 1 of both units); the frames cleared.
    void spliceSquare() {
        // A failed assertion here leaves only this helper; the calling test runs on, and its later
        // failures may then be mere consequences.
        ASSERT_EQ(band(0, 5), 4);
        ASSERT_EQ(DoScreenSplice(wall(), true, program->sender()), SpliceResult::Spliced);
        sent.clear();
    }
    void select(int i) { ASSERT_TRUE(wall().SelectWallScreen(i)); }

    // The setup given to program holds the addresses of chain, hooks and ticks. Members are
    // destroyed in reverse order, so these must stay declared before program.
    ChainTable chain;
    WallPageHooks hooks;
    // Keyed by the wall-wide output number, 0 to 7, not by the unit's local one.
    std::map<int, WallOutputState> outputs;
    bool pictureOnly = true;
    bool answered = true;
    int ticks = 0;
    // Frames and "config" marks in the order they were sent. Tests compare the whole list, so
    // anything sent by their preparation has to be cleared first.
    QStringList sent;
    std::unique_ptr<VideoWallPageProgram> program;
};

TEST_F(WallModel, TheStartWallAndBuiltWallsTakeTheirOutputsRecords) {
    EXPECT_EQ(wall().rows(), 2);
    EXPECT_EQ(wall().columns(), 4);
    EXPECT_EQ(wall().available(), 8);
    outputs[2] = {1, BoardType::kUhdDvi, 5, 1, 1, QString()};
    // Asks for 1024 available screens on a 32 × 32 wall; the chain's eight outputs cap that at 8,
    // although all 1024 cells get a panel.
    program->BuildNewWall(32, 32, 1024);
    ASSERT_EQ(wall().panelCount(), 1024);
    EXPECT_EQ(wall().available(), 8) << "no more screens than outputs";
    // These three leave remainder 2 when divided by 8 (1018 = 127 × 8 + 2), so each must show the
    // record of output 2 that was changed above.
    for (const int i : {2, 10, 1018}) {
        const PanelRecord &p = panel(i);
        EXPECT_EQ(p.outputPort, i % 8);
        EXPECT_EQ(p.caption, QStringLiteral("Screen %1").arg(i + 1));
        EXPECT_EQ(std::tuple(p.inputPort, p.outputType, p.outputFormat, p.mirror, p.testPattern),
                  std::tuple(1, BoardType::kUhdDvi, 5, 1, 1));
    }
    // Index 8 is the first cell beyond the eight available screens.
    EXPECT_FALSE(panel(8).active);
    // A single mark: the new wall sends its configuration once, and the start wall built by the
    // constructor sent nothing.
    EXPECT_EQ(sent, QStringList{"config"});
}

TEST_F(WallModel, SplicingSendsEachMembersPlaceWithItsUnitAndLocalOutput) {
    outputs[4].wallInput = 2; // screen 5 shows another input than its leader
    program->BuildStartWall();
    ASSERT_EQ(band(0, 5), 4);
    ASSERT_EQ(DoScreenSplice(wall(), true, program->sender()), SpliceResult::Spliced);
    // After unit, local output and a zero byte come the group's size and the member's row and
    // column, counted from 1. Panel 4 is output 4, so it is addressed as unit 1, local output 0,
    // and placed at row 2, column 1.
    EXPECT_EQ(sent,
              (QStringList{"90: 00 00 00 02 02 01 01",
                           "90: 00 01 00 02 02 01 02",
                           "90: 01 00 00 02 02 02 01",
                           "90: 01 01 00 02 02 02 02"}))
        << "no route: the member only records its leader's input";
    EXPECT_EQ(panel(4).inputPort, 0);
    EXPECT_EQ(outputs[4].wallInput, 0);
    EXPECT_TRUE(panel(0).groupAnchor);
    EXPECT_EQ(std::tuple(panel(1).rowInGroup, panel(1).columnInGroup), std::tuple(1, 2));
    EXPECT_EQ(std::tuple(panel(4).rowInGroup, panel(4).columnInGroup), std::tuple(2, 1));

    answered = false;
    // Selecting works without an answered device; it is the splice that checks the flag. The
    // refusal must leave the panels unspliced and send nothing.
    ASSERT_EQ(band(2, 7), 4);
    sent.clear();
    EXPECT_EQ(DoScreenSplice(wall(), answered, program->sender()), SpliceResult::NotIdentified);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_FALSE(panel(2).spliced);
}

TEST_F(WallModel, AMemberTakesTheOutputModeItsGroupNeeds) {
    struct Case {
        const char *what;
        int memberType, memberFormat, leaderType, leaderFormat;
        int type, format;
        QStringList frames;
    } cases[] = {
        {"VGA becomes HDMI, stored only", BoardType::kVga, 1, BoardType::kHdmi, 7, BoardType::kHdmi, 1, {}},
        {"a UHD screen takes its leader's type and format",
         BoardType::kUhdHdmi,
         2,
         BoardType::kUhdDvi,
         4,
         BoardType::kUhdDvi,
         4,
         {"b0: 00 01 00 0a", "b1: 00 01 00 04"}},
        {"another screen gets 1920x1080p60, stored only",
         BoardType::kDvi,
         3,
         BoardType::kHdmi,
         7,
         BoardType::kDvi,
         7,
         {}},
    };
    // Each case follows a different rule: the VGA screen changes its type but keeps format 1, the
    // UHD screen copies both values and sends them, and the DVI screen keeps its type and moves to
    // format 7.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        program->BuildStartWall();
        panel(0).outputType = c.leaderType;
        panel(0).outputFormat = c.leaderFormat;
        panel(1).outputType = c.memberType;
        panel(1).outputFormat = c.memberFormat;
        // Makes panel 0 the leader without a real splice, so that no splice frames mix with those
        // of the mode change.
        panel(1).anchorIndex = 0;
        // The panel was changed after the build, so its record is brought to the same start
        // values; otherwise the check of the stored values would begin from a different state.
        outputs[1] = {0, c.memberType, c.memberFormat, 0, 0, QString()};
        sent.clear();
        program->MatchLeaderOutputMode(1);
        EXPECT_EQ(std::tuple(panel(1).outputType, panel(1).outputFormat), std::tuple(c.type, c.format));
        EXPECT_EQ(std::tuple(outputs[1].boardType, outputs[1].outputFormat), std::tuple(c.type, c.format))
            << "the output's record follows";
        // Command b0 carries the type and b1 the format, each after unit, local output and a zero
        // byte: 0a is type 10, UHD-DVI.
        EXPECT_EQ(sent, c.frames);
    }
}

TEST_F(WallModel, TheRubberBandRefusesWhatCannotBeSpliced) {
    struct Case {
        const char *what;
        std::function<void()> prepare;
        QPoint from, to;
        bool cursorRefuses; ///< the drag shows the "no splice" cursor
    };
    // Taken once from the start wall. Each pass rebuilds that same wall, so the points stay on
    // panels 0 and 5.
    const QPoint a = centre(0), b = centre(5);
    const Case refused[] = {
        {"under 5 pixels", [] {}, a, a + QPoint(4, 4), false},
        {"a Fiber output", [&] { panel(1).outputType = BoardType::kFiber; }, a, b, true},
        {"an HDMI-Direct output", [&] { panel(4).outputType = BoardType::kHdmiDirect; }, a, b, true},
        {"a spliced screen", [&] { panel(1).spliced = true; }, a, b, true},
        {"an empty cell", [&] { panel(5).active = false; }, a, b, false},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.what);
        // The rebuild has to come before prepare: it clears the previous case's changes to the
        // panels, and would clear this one's too.
        program->BuildStartWall();
        c.prepare();
        // The cursor check and the selection are separate. A drag that is too short or covers an
        // empty cell keeps the normal cursor, yet still selects nothing on release.
        EXPECT_EQ(wall().CanSpliceRectangle(c.from, c.to), !c.cursorRefuses);
        EXPECT_EQ(wall().SelectWallRectangle(c.from, c.to), 0);
        EXPECT_TRUE(std::none_of(
            wall().panels().begin(), wall().panels().end(), [](const PanelRecord &p) { return p.selected; }));
    }
    program->BuildStartWall();
    EXPECT_TRUE(wall().CanSpliceRectangle(a, b));
    EXPECT_EQ(wall().SelectWallRectangle(b, a), 4) << "either corner first";
}

TEST_F(WallModel, ArrowKeysWrapAndCtrlWheelStopsAtTheCellLimits) {
    const struct {
        // Left and right run through the wall as one sequence (7 right gives 0), while up and down
        // stay in the column (1 up gives 5). With no selection, Down starts at screen 0; key 65 is
        // no arrow and moves nothing.
        int from, key, to;
    } moves[] = {{-1, WallKey::kDown, 0},
                 {7, WallKey::kRight, 0},
                 {0, WallKey::kLeft, 7},
                 {1, WallKey::kUp, 5},
                 {6, WallKey::kDown, 2},
                 {3, 65, 3}};
    for (const auto &m : moves) {
        program->BuildStartWall();
        if (m.from >= 0)
            select(m.from);
        wall().MoveWallSelection(m.key);
        EXPECT_EQ(wall().cursor(), m.to) << m.from << " key " << m.key;
    }
    // Forty steps go well past the limit, so the test depends on the end size and not on the size
    // of one step.
    for (int k = 0; k < 40; ++k)
        wall().Zoom(-120);
    EXPECT_EQ(std::tuple(wall().cellWidth(), wall().cellHeight()), std::tuple(50, 40));
    for (int k = 0; k < 40; ++k)
        wall().Zoom(240);
    EXPECT_EQ(std::tuple(wall().cellWidth(), wall().cellHeight()), std::tuple(150, 140));
}

TEST_F(WallModel, TheMenuFollowsTheScreenAndTheDeviceVariant) {
    spliceSquare();
    // Runs the output-mode step on the leader itself. Screen 0 was built with format 0, and a case
    // below expects format 7 to be ticked on it.
    program->MatchLeaderOutputMode(0);
    // Leaves screens 2 and 3 selected but free, the state in which the splice item must be
    // enabled.
    ASSERT_EQ(band(2, 3), 2);
    panel(6).outputType = BoardType::kUhdHdmi;
    panel(6).mirror = 1;
    panel(7).outputType = BoardType::kHdmiDirect;
    outputs[7].signalText = QString();
    struct Case {
        const char *what;
        int screen;
        bool pictureOnly;
        int id;
        // An absent item is checked for its absence alone; enabled and checked are compared when
        // the item is present.
        bool present, enabled, checked;
    } cases[] = {
        {"splice on a banded free screen", 2, true, kSplice, true, true, false},
        {"splice on a spliced screen", 0, true, kSplice, true, false, false},
        {"cancel on a spliced screen", 0, true, kCancel, true, true, false},
        {"cancel on a free screen", 2, true, kCancel, true, false, false},
        {"the per-screen cancel of the device variant", 5, true, kDetach, true, true, false},
        {"no per-screen cancel without it", 5, false, kDetach, false, false, false},
        {"no sync-lock item", 5, true, kSyncLock, false, false, false},
        {"the screen's input is ticked", 2, true, kInputBase + 0, true, true, true},
        {"outputs of a spliced screen are locked", 0, true, kOutputBase + 3, true, false, false},
        {"the screen's own output is ticked", 2, true, kOutputBase + 2, true, true, true},
        {"HDMI may become DVI", 2, true, kTypeBase + 3, true, true, false},
        {"never Fiber", 2, true, kTypeBase + 0, true, false, false},
        {"never HDMI-Direct", 2, true, kTypeBase + 8, true, false, false},
        {"types of a spliced screen are locked", 1, true, kTypeBase + 3, true, false, false},
        {"a UHD screen offers four types", 6, true, kTypeBase + 3, true, true, false},
        {"and no fifth", 6, true, kTypeBase + 4, false, false, false},
        {"a UHD screen offers sixteen formats", 6, true, kFormatBase + 15, true, true, false},
        {"a UHD screen ticks its mirror", 6, true, kMirrorBase + 1, true, true, true},
        {"HDMI-Direct lists its signal only", 7, true, kFormatBase + 1, false, false, false},
        {"the format of 1920x1080p60 is ticked", 0, true, kFormatBase + 7, true, false, true},
        {"mirror of a spliced screen is locked", 0, true, kMirrorBase + 1, true, false, false},
        {"test pattern of a free screen", 3, false, kTestPatternBase + 1, true, true, false},
        {"adjust without the device variant", 3, false, kHorizontalBase + 0, true, true, true},
        {"no adjust with it", 3, true, kHorizontalBase + 0, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Must be set before the menu is built, since the program asks for the variant while
        // building it.
        pictureOnly = c.pictureOnly;
        // Kept in a variable because the item found below is a pointer into this list.
        const std::vector<WallMenuEntry> menu = program->menuFor(panel(c.screen));
        const WallMenuItem *item = FindWallMenuItem(menu, c.id);
        ASSERT_EQ(item != nullptr, c.present);
        if (item) {
            EXPECT_EQ(std::tuple(item->enabled, item->checked), std::tuple(c.enabled, c.checked));
        }
    }
    pictureOnly = true;
    const std::vector<WallMenuEntry> menu = program->menuFor(panel(7));
    const WallMenuItem *signal = FindWallMenuItem(menu, kFormatBase);
    ASSERT_NE(signal, nullptr);
    // Screen 7 is HDMI-Direct and its record has an empty signal text, which the menu shows as
    // this entry in place of a format list.
    EXPECT_EQ(signal->text, "No Signal");
    EXPECT_EQ(FindWallMenuItem(menu, kInputBase + 3)->text, "HD D");
    EXPECT_EQ(FindWallMenuItem(menu, kOutputBase + 7)->text, "HDMI 8");
}

TEST_F(WallModel, MenuCommandsSendTheirFrames) {
    // In the 01 frames the last byte has one bit per local output: 04 is local output 2. A third
    // byte of 80 in a b1 frame asks for the value instead of setting it. Moving screen 5 to output
    // 6 first clears the old output's place, then routes the group's input, forces type and format
    // 7, sends the new place and finally the configuration.
    struct Case {
        const char *what;
        int screen;
        int id;
        QStringList frames;
    } cases[] = {
        {"input of a free screen", 2, kInputBase + 3, {"01: 00 03 04"}},
        {"type of a free screen, read back", 2, kTypeBase + 3, {"b0: 00 02 00 03", "b1: 00 02 80 00"}},
        {"format of a free screen", 3, kFormatBase + 2, {"b1: 00 03 00 02"}},
        {"mirror of a free screen", 6, kMirrorBase + 1, {"ba: 01 02 00 01"}},
        {"test pattern of a free screen", 7, kTestPatternBase + 1, {"d8: 01 03 00 01"}},
        {"mirror of a spliced screen does nothing", 5, kMirrorBase + 1, {}},
        {"another output for a spliced screen",
         5,
         kOutputBase + 6,
         {"90: 01 01 00 00 00 00 00",
          "01: 01 00 04",
          "b0: 01 02 00 07",
          "b1: 01 02 00 07",
          "90: 01 02 00 02 02 02 02",
          "config"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        program->BuildStartWall();
        // Differs from the group in input, type and format, so that moving a spliced screen here
        // needs a route and both mode frames. It is set again in each pass because commands write
        // to the record.
        outputs[6] = {1, BoardType::kVga, 3, 0, 0, QString()};
        spliceSquare();
        // The command acts on the selected screen, so the selection comes after the splice, whose
        // rubber band would replace it.
        select(c.screen);
        program->panelCommand(c.id);
        EXPECT_EQ(sent, c.frames);
    }
    // These checks look at the state the last case left behind. A case added after the output
    // change would rebuild the wall and break them.
    EXPECT_EQ(panel(5).outputPort, 6);
    EXPECT_EQ(std::tuple(outputs[6].boardType, outputs[6].outputFormat), std::tuple(7, 7))
        << "the forced type and format stay in the record until the device reports otherwise";

    // "UHD-DVI" on a UHD screen stores type 10.
    program->BuildStartWall();
    panel(2).outputType = BoardType::kUhdHdmi;
    select(2);
    sent.clear();
    program->panelCommand(kTypeBase + 1);
    EXPECT_EQ(panel(2).outputType, BoardType::kUhdDvi);
    EXPECT_EQ(outputs[2].boardType, BoardType::kUhdDvi);
    // The item's offset is its position in the UHD list, not the type number: position 1 stores
    // type 10, sent as 0a. Using value(0) gives an empty string, not a crash, if nothing was sent.
    EXPECT_EQ(sent.value(0), "b0: 00 02 00 0a");
}

TEST_F(WallModel, SplicingCommandsOnAGroup) {
    spliceSquare();
    // Any member will do: the sync lock and the cancel below reach all four screens from screen 5.
    select(5);
    EXPECT_TRUE(SetGroupSyncLock(wall(), program->sender()));
    EXPECT_EQ(sent,
              (QStringList{"92: 00 00 00 01", "92: 00 01 00 01", "92: 01 00 00 01", "92: 01 01 00 01"}));

    sent.clear();
    // Gives the screen another input than its group, so that joining again has something to
    // restore: the 01 frame routes input 0 to unit 1's local output 1 (bit value 02).
    panel(5).inputPort = 3;
    // The first toggle takes the screen out by sending a zero place, the second puts it back at
    // row 2, column 2. Kept means that the group still stands after either.
    EXPECT_EQ(ToggleDetachPanel(wall(), program->sender(), {}), DetachResult::Kept);
    EXPECT_EQ(sent, QStringList{"90: 01 01 00 00 00 00 00"});
    sent.clear();
    EXPECT_EQ(ToggleDetachPanel(wall(), program->sender(), {}), DetachResult::Kept);
    EXPECT_EQ(sent, (QStringList{"90: 01 01 00 02 02 02 02 01 00 00 00 00 00", "01: 01 00 02"}))
        << "back in its group with the group's input, then routed";

    sent.clear();
    EXPECT_TRUE(CancelSplicedScreen(wall(), program->sender()));
    EXPECT_EQ(sent,
              (QStringList{"90: 00 00 00 00 00 00 00",
                           "90: 00 01 00 00 00 00 00",
                           "90: 01 00 00 00 00 00 00",
                           "90: 01 01 00 00 00 00 00"}));
    EXPECT_FALSE(wall().HasSplicedScreen());
}

TEST_F(WallModel, TheBezelFromMillimetresAndItsOuterEdges) {
    // The arguments are the format, then outer and inner width, then outer and inner height; the
    // result is whole pixels, x for the width and y for the height. An axis given as zeros yields
    // 0.
    EXPECT_EQ(program->bezelFromMm(3, 1000, 980, 0, 0), QPoint(19, 0));
    EXPECT_EQ(program->bezelFromMm(3, 1000, 0, 600, 580), QPoint(0, 18)) << "a zero inner width gives 0";
    EXPECT_EQ(program->bezelFromMm(99, 1000, 980, 600, 580), QPoint(0, 0)) << "a format outside the table";
    EXPECT_EQ(program->bezelFromMm(3, 100000, 1, 0, 0), QPoint(255, 0)) << "clamped to one byte";

    spliceSquare();
    select(0);
    // Asks for 19 pixels left and right and 7 above and below. The frames carry left, right, top
    // and bottom after the address: screen 0, the top-left member, gets 0, 19 (hex 13), 0, 7,
    // since only its right and lower edges touch other members.
    EXPECT_TRUE(ApplyBezel(wall(), 19, 19, 7, 7, program->splicer(), program->sender()));
    EXPECT_EQ(sent,
              (QStringList{"91: 00 00 00 00 13 00 07",
                           "91: 00 01 00 13 00 00 07",
                           "91: 01 00 00 00 13 07 00",
                           "91: 01 01 00 13 00 07 00"}))
        << "the device variant leaves the group's outer edges without a bezel";
}

} // namespace
