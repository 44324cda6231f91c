// The wall's commands on plain panels, with the frames they hand on recorded as lines, and the
// menu the page would show for the outputs of board model 14.
#include "switcher/wall/wall_menus.h"
#include "switcher/wall/wall_splicing.h"

#include "switcher/device/port_tables.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

/// Every frame the commands hand on, as "name output values...".
struct Recorder {
    // Lines are kept in the order of the calls, so a comparison also checks the order of the
    // frames. Tests clear it between steps.
    QStringList lines;
    // The callbacks hold a pointer to this recorder, so it has to outlive the sender it returns.
    WallSender sender() {
        WallSender s;
        const auto add = [this](const QString &line) { lines << line; };
        s.route = [add](int o, int i) { add(QStringLiteral("route %1 %2").arg(o).arg(i)); };
        // Pairs are written input>output, the other way round from the "route" line, which names
        // the output first.
        s.routes = [add](const QList<Commands::RoutePair> &pairs) {
            QString line = QStringLiteral("routes");
            for (const auto &p : pairs)
                line += QStringLiteral(" %1>%2").arg(p.input).arg(p.output);
            add(line);
        };
        // The output is followed by the screen's rows and columns, then the panel's row and column
        // in it, counted from 1. Four zeros take the output out of its screen.
        s.splice = [add](int o, int r, int c, int row, int column) {
            add(QStringLiteral("splice %1 %2 %3 %4 %5").arg(o).arg(r).arg(c).arg(row).arg(column));
        };
        // Records the length alone; the ten bytes are not compared.
        s.spliceExt = [add](int o, const std::array<std::uint8_t, 10> &, int length) {
            add(QStringLiteral("spliceExt %1 %2").arg(o).arg(length));
        };
        s.bezel = [add](int o, int l, int r, int t, int b) {
            add(QStringLiteral("bezel %1 %2 %3 %4 %5").arg(o).arg(l).arg(r).arg(t).arg(b));
        };
        s.syncLock = [add](int o, bool on) { add(QStringLiteral("sync %1 %2").arg(o).arg(on)); };
        s.mirror = [add](int o, int v) { add(QStringLiteral("mirror %1 %2").arg(o).arg(v)); };
        s.testPattern = [add](int o, int v) { add(QStringLiteral("pattern %1 %2").arg(o).arg(v)); };
        s.portType = [add](int o, int t, bool readBack) {
            add(QStringLiteral("type %1 %2 %3").arg(o).arg(t).arg(readBack));
        };
        // Calls to these two leave no line, so the expected lists hold device frames only.
        s.recordInput = [](int, int) {};
        s.debugLine = [](const QString &) {};
        return s;
    }
};

/// A rows × columns wall of as many outputs, panels showing input 0, then the rectangle of panels
/// from..to selected.
VideoWall MakeWall(int side, int rows, int columns) {
    VideoWall wall(side);
    wall.setOrigin({10, 10});
    // There are as many outputs as panels, so panel i carries output i and the numbers in the
    // recorded lines can be read as panel indices. Nothing is selected on the wall that is
    // returned.
    wall.CreatePanels(rows, columns, rows * columns, rows * columns, QStringLiteral("Screen"), [](int) {
        return WallPanelDefaults{0, BoardType::kHdmi, 3, 0, 0};
    });
    return wall;
}

QPoint Centre(const VideoWall &wall, int panel) {
    const PanelRecord &p = wall.panels()[std::size_t(panel)];
    return {(p.cellLeft + p.cellRight) / 2, (p.cellTop + p.cellBottom) / 2};
}

/// The wall with panels from..to spliced into one screen.
void Splice(VideoWall &wall, int from, int to, Recorder &r) {
    // Goes through the real selection and command, so the panels must be free and active. A failed
    // ASSERT here leaves this helper, not the test that called it.
    ASSERT_GT(wall.SelectWallRectangle(Centre(wall, from), Centre(wall, to)), 1);
    ASSERT_EQ(DoScreenSplice(wall, true, r.sender()), SpliceResult::Spliced);
    // Drops the frames of the splice itself, so that a test sees those of its next command only.
    r.lines.clear();
}

// Both refusals send nothing and keep the selection: the last call succeeds on the rectangle
// selected at the start.
TEST(WallSplicingTest, SplicingNeedsTwoSupportedPanelsAndADevice) {
    for (const int side : {VideoWall::kMatrixSide, VideoWall::kWallProgramSide}) {
        VideoWall wall = MakeWall(side, 3, 3);
        Recorder r;
        // Gives panel 4 another input than the anchor's 0, so that splicing has a route to send.
        wall.panels()[4].inputPort = 2;
        ASSERT_EQ(wall.SelectWallRectangle(Centre(wall, 0), Centre(wall, 4)), 4);
        EXPECT_EQ(DoScreenSplice(wall, false, r.sender()), SpliceResult::NotIdentified);
        EXPECT_FALSE(wall.HasSplicedScreen());
        EXPECT_TRUE(r.lines.isEmpty());
        // Changed after the selection on purpose: the rubber band would not have taken a panel of
        // this type, and the command has to check it again.
        wall.panels()[1].outputType = BoardType::kHdmiDirectAuto;
        EXPECT_EQ(DoScreenSplice(wall, true, r.sender()), SpliceResult::Unsupported);
        EXPECT_TRUE(r.lines.isEmpty());
        wall.panels()[1].outputType = BoardType::kHdmi;
        EXPECT_EQ(DoScreenSplice(wall, true, r.sender()), SpliceResult::Spliced);
        // Panel 4 is the one whose input differs, so it alone is routed to the anchor's input 0.
        // The splice frames follow row by row: output 3 is row 2, column 1 of the 2 × 2 screen.
        EXPECT_EQ(r.lines,
                  (QStringList{"routes 0>4",
                               "splice 0 2 2 1 1",
                               "splice 1 2 2 1 2",
                               "splice 3 2 2 2 1",
                               "splice 4 2 2 2 2"}));
        const PanelRecord &anchor = wall.panels()[0];
        EXPECT_TRUE(anchor.groupAnchor);
        EXPECT_EQ(anchor.groupRight, wall.panels()[4].cellRight);
        EXPECT_EQ(wall.panels()[4].anchorIndex, 0);
        EXPECT_FALSE(wall.panels()[4].groupAnchor);
    }
}

// The 2 × 4 wall holds two screens, panels 0, 1, 4, 5 and panels 2, 3, and leaves 6 and 7 free.
TEST(WallSplicingTest, SyncLockAndCancelActOnTheCursorsScreenOnly) {
    VideoWall wall = MakeWall(VideoWall::kMatrixSide, 2, 4);
    Recorder r;
    Splice(wall, 0, 5, r);
    Splice(wall, 2, 3, r);
    // The cursor is on the screen's last panel, yet the commands reach all four members.
    wall.SelectWallScreen(5);
    ASSERT_TRUE(SetGroupSyncLock(wall, r.sender()));
    EXPECT_EQ(r.lines, (QStringList{"sync 0 1", "sync 1 1", "sync 4 1", "sync 5 1"}));
    r.lines.clear();
    ASSERT_TRUE(CancelSplicedScreen(wall, r.sender()));
    EXPECT_EQ(r.lines,
              (QStringList{"splice 0 0 0 0 0", "splice 1 0 0 0 0", "splice 4 0 0 0 0", "splice 5 0 0 0 0"}));
    EXPECT_TRUE(wall.panels()[2].spliced) << "the other screen stays";
    wall.SelectWallScreen(6);
    EXPECT_FALSE(CancelSplicedScreen(wall, r.sender())) << "a free cursor panel";
    r.lines.clear();
    CancelAllSplicing(wall, r.sender());
    // The first screen is gone by now, so its outputs get no second cancel frame.
    EXPECT_EQ(r.lines, (QStringList{"splice 2 0 0 0 0", "splice 3 0 0 0 0"}));
    EXPECT_FALSE(wall.HasSplicedScreen());
}

// Width and height are worked out separately: the first line has no height sizes and still gives
// 40 across.
TEST(WallSplicingTest, BezelsFromMillimetresAndOnTheScreensEdges) {
    EXPECT_EQ(BezelPixelsFromMm(3, 500, 480, 0, 0), QPoint(40, 0)) << "single precision, truncated";
    EXPECT_EQ(BezelPixelsFromMm(3, 500, 480, 300, 280), QPoint(40, 38));
    EXPECT_EQ(BezelPixelsFromMm(16, 500, 480, 300, 280), QPoint(0, 0)) << "no pixel size";
    EXPECT_EQ(BezelPixelsFromMm(3, 500, 0, 300, 280).x(), 0) << "a zero size never divides";
    // The result is capped at 255 before it is sent as a bezel value.
    EXPECT_EQ(BezelPixelsFromMm(7, 5000, 10, 0, 0).x(), 255) << "kept within a byte";

    VideoWall wall = MakeWall(VideoWall::kMatrixSide, 2, 2);
    Recorder r;
    Splice(wall, 0, 3, r);
    wall.SelectWallScreen(0);
    ASSERT_TRUE(ApplyBezel(wall, 4, 5, 6, 7, true, r.sender()));
    // Left, right, top and bottom are 4, 5, 6 and 7, and with the flag set a panel gets a value
    // only on the sides facing another panel of the screen. Output 0 is top left, so it keeps
    // right 5 and bottom 7; output 3 is bottom right and keeps left 4 and top 6.
    EXPECT_EQ(r.lines,
              (QStringList{"bezel 0 0 5 0 7", "bezel 1 4 0 0 7", "bezel 2 0 5 6 0", "bezel 3 4 0 6 0"}));
    r.lines.clear();
    ASSERT_TRUE(ApplyBezel(wall, 4, 5, 6, 7, false, r.sender()));
    // With the flag off, the outer sides get their values as well.
    EXPECT_EQ(r.lines.first(), "bezel 0 4 5 6 7");
}

// The steps share one wall and one cursor, on panel 3, so each works on what the step before has
// left.
TEST(WallSplicingTest, AdjustMirrorAndOutputSelect) {
    VideoWall wall = MakeWall(VideoWall::kMatrixSide, 2, 2);
    Recorder r;
    wall.SelectWallScreen(3);
    ASSERT_TRUE(ApplyAdjust(wall, true, 4, false, r.sender()));
    EXPECT_EQ(r.lines, QStringList{"bezel 3 4 0 0 0"}) << "a free panel: its left bezel only";
    r.lines.clear();
    Splice(wall, 0, 3, r);
    wall.SelectWallScreen(3);
    ASSERT_TRUE(ApplyAdjust(wall, false, 3, true, r.sender()));
    // With the first flag false the value goes to the top. Only outputs 2 and 3 have a neighbour
    // above and get the 3, but every panel of the screen is sent a frame, and the left bezel of 4
    // sent before is not repeated.
    EXPECT_EQ(r.lines,
              (QStringList{"bezel 0 0 0 0 0", "bezel 1 0 0 0 0", "bezel 2 0 0 3 0", "bezel 3 0 0 3 0"}));
    r.lines.clear();

    // Mirror on a screen: only when every output has the cursor's board model.
    int stored = 0;
    const auto store = [&stored](int, int) { ++stored; };
    // Output 2 alone has another model than the cursor's output 3. The check runs over the whole
    // screen before the first frame, so no panel is mirrored when one does not match.
    const auto mixed = [](int output) { return output == 2 ? 5 : 0; };
    EXPECT_FALSE(ApplyMirror(wall, 1, true, mixed, store, r.sender()));
    EXPECT_TRUE(r.lines.isEmpty());
    EXPECT_TRUE(ApplyMirror(
        wall, 1, true, [](int) { return 0; }, store, r.sender()));
    EXPECT_EQ(r.lines.size(), 4);
    // The value is stored once for each output, matching the four frames.
    EXPECT_EQ(stored, 4);
    r.lines.clear();

    // Another output on a spliced panel: the old one leaves the splice, the new one joins as HDMI.
    wall.panels()[0].inputPort = 2;
    int storedType = -1;
    SelectPanelOutput(
        wall, 1, {0, {5, BoardType::kVga, 0, 0, 0}}, [&](int, int type) { storedType = type; }, r.sender());
    // The new output is routed to the anchor's input 2, then takes the place the cursor's panel
    // has in the screen, row 2, column 2. VGA was handed in, but HDMI is both sent and stored.
    EXPECT_EQ(r.lines, (QStringList{"splice 3 0 0 0 0", "route 1 2", "type 1 7 0", "splice 1 2 2 2 2"}));
    EXPECT_EQ(storedType, BoardType::kHdmi);
    EXPECT_EQ(wall.panels()[3].outputPort, 1);
}

// Each call flips the cursor's panel: out, back in, out again. The screen lasts while one panel
// remains in it, so detaching panel 1 last dissolves it, and a further call finds no screen.
TEST(WallSplicingTest, DetachingKeepsTheScreenUntilTheLastPanel) {
    VideoWall wall = MakeWall(VideoWall::kMatrixSide, 1, 2);
    Recorder r;
    Splice(wall, 0, 1, r);
    wall.SelectWallScreen(0);
    EXPECT_EQ(ToggleDetachPanel(wall, r.sender(), {}), DetachResult::Kept);
    // Input 1 is set while the panel is detached; rejoining has to bring it back to input 0, which
    // panel 1 shows.
    wall.panels()[0].inputPort = 1;
    EXPECT_EQ(ToggleDetachPanel(wall, r.sender(), [](int) { return 7; }), DetachResult::Kept);
    // The list covers both calls: the first line is the detaching, the other two the return.
    EXPECT_EQ(r.lines, (QStringList{"splice 0 0 0 0 0", "spliceExt 0 12", "route 0 0"}));
    EXPECT_EQ(ToggleDetachPanel(wall, r.sender(), {}), DetachResult::Kept);
    wall.SelectWallScreen(1);
    EXPECT_EQ(ToggleDetachPanel(wall, r.sender(), {}), DetachResult::Dissolved);
    EXPECT_FALSE(wall.HasSplicedScreen());
    EXPECT_EQ(ToggleDetachPanel(wall, r.sender(), {}), DetachResult::NotSpliced);
}

// The menu is built from the panel record and the context, and its items are looked up by id: a
// base plus the value they stand for. The panel's mirror value 2 thus checks the item at
// kPanelMirrorBase + 2.
TEST(WallMenusTest, BoardModel14OutputsGetTheirOwnSet) {
    PanelRecord p;
    p.index = 2;
    p.outputType = BoardType::kUhdHdmi14;
    p.outputFormat = 6;
    p.mirror = 2;
    WallMenuContext c;
    c.inputs = 4;
    c.outputs = 4;
    c.boardModel = WallMenuId::kRotatingBoardModel;
    const std::vector<WallMenuEntry> menu = BuildWallMenu(p, c, {});
    const WallMenuItem *rotated = FindWallMenuItem(menu, WallMenuId::kPanelMirrorBase + 2);
    // A lookup gives null for an id the menu does not hold, so this has to be fatal before the
    // item is read.
    ASSERT_NE(rotated, nullptr);
    EXPECT_EQ(rotated->text, "180");
    EXPECT_TRUE(rotated->checked);
    EXPECT_EQ(FindWallMenuItem(menu, WallMenuId::kTypeBase + 2)->text, "UHD-HDMI-1.4");
    EXPECT_TRUE(FindWallMenuItem(menu, WallMenuId::kTypeBase + 2)->checked);
    const WallMenuItem *format = FindWallMenuItem(menu, WallMenuId::kFormatBase + 6);
    EXPECT_EQ(format->text, "4K2Kp50");
    EXPECT_FALSE(format->enabled) << "formats are shown, not chosen";
    EXPECT_EQ(FindWallMenuItem(menu, WallMenuId::kSyncLock), nullptr);

    // The board model stays the same; changing the output type alone empties the type menu.
    p.outputType = BoardType::kHdmi;
    const std::vector<WallMenuEntry> plain = BuildWallMenu(p, c, {});
    EXPECT_EQ(FindWallMenuItem(plain, WallMenuId::kTypeBase), nullptr) << "non-UHD types: an empty type menu";
}

// The list depends on both type and model: YPbPr has 6 formats on model 13 and 2 on model 0, and
// UHD-HDMI has 12 on model 11 and 18 on model 12.
TEST(WallMenusTest, FormatListsFollowTypeAndBoardModel) {
    const struct {
        int type;
        int model;
        qsizetype size;
        const char *first;
    } cases[] = {
        {BoardType::kYPbPr, 13, 6, "1280x720p50"},
        {BoardType::kYPbPr, 0, 2, "1280x720p60"},
        {BoardType::kCvbs, 0, 2, "NTSC"},
        {BoardType::kSdi, 0, 29, "1920x1080p60"},
        {BoardType::kHdmi, 5, 11, "1024x768p60"},
        {BoardType::kUhdHdmi, 11, 12, "1280x720p50"},
        {BoardType::kUhdHdmi, 12, 18, "1280x720p50"},
        {BoardType::kHdbt, 15, 21, "1280x720p50"},
        {BoardType::kFiber, 0, 16, "1280x720p50"},
    };
    for (const auto &c : cases) {
        const QStringList names = WallFormatNames(c.type, c.model, {}, QStringLiteral("No Signal"));
        EXPECT_EQ(names.size(), c.size) << c.type << " " << c.model;
        // value(0) gives an empty string for an empty list, so a missing list fails the comparison
        // instead of stopping the program.
        EXPECT_EQ(names.value(0), QString::fromLatin1(c.first)) << c.type << " " << c.model;
    }
    // A direct output has no list to choose from: its one entry is the resolution passed in, and
    // 0x0p0 is replaced by the text for no signal.
    EXPECT_EQ(
        WallFormatNames(BoardType::kHdmiDirect, 0, QStringLiteral("0x0p0"), QStringLiteral("No Signal")),
        QStringList{"No Signal"});
    EXPECT_EQ(WallFormatNames(
                  BoardType::kHdmiDirect, 0, QStringLiteral("1920x1080p60"), QStringLiteral("No Signal")),
              QStringList{"1920x1080p60"});
}

} // namespace
