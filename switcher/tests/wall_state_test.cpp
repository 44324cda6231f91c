/*
 * Takes the splice groups of a video wall through their whole cycle: a wall becomes a group table,
 * the table is packed into bytes, a reply is parsed back into a table, and a table is applied to a
 * wall. Three tests start from the same spliced 2 x 2 wall, so its bezels, flags and anchor turn
 * up again as literal bytes. The others feed hand-made bytes or tables to check what is refused,
 * cut short or turned into free panels.
 */
#include "switcher/wall/wall_state.h"

#include <gtest/gtest.h>

namespace {

// Takes ints so that values above 127, such as 0x80, can be listed without a narrowing error; each
// is cut to one byte.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (const int v : values)
        out.append(char(v));
    return out;
}

/// A 2 × 2 wall of outputs 0 … 3 with panels 0, 1, 2, 3 spliced as one screen anchored at 0.
VideoWall splicedSquare() {
    VideoWall wall(VideoWall::kMatrixSide);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so does not
    // compile in a function that returns a wall.
    EXPECT_TRUE(wall.CreatePanels(2, 2, 4, 4, QStringLiteral("Screen"), nullptr));
    for (PanelRecord &p : wall.panels()) {
        p.spliced = p.groupMember = true;
        p.groupAnchor = p.index == 0;
        p.groupRows = p.groupColumns = 2;
    }
    // Detached yet still spliced: its entry gets flags 0x05, where panel 0 with splice and sync
    // lock gets 0x03.
    wall.panels()[3].detached = true;
    wall.panels()[0].syncLock = true;
    // Left equals right and top equals bottom because a short entry has one nibble for each pair:
    // 3 and 2 become 0x32. Unequal sides would not survive the short round trip.
    wall.panels()[0].bezelLeft = 3;
    wall.panels()[0].bezelRight = 3;
    wall.panels()[0].bezelTop = 2;
    wall.panels()[0].bezelBottom = 2;
    return wall;
}

} // namespace

TEST(WallStateTest, PacksBothEntryForms) {
    const VideoWall wall = splicedSquare();
    // Output + 10 gives an input that cannot be mistaken for the output number: output 0 shows up
    // as 10.
    const WallGroupTable table = BuildWallGroupTable(wall, 4, [](int output) { return output + 10; });
    ASSERT_EQ(table.entries.size(), 4u);

    // The first option selects the full entry, the second adds the input byte to a short one.
    const auto shortForm = PackWallState(table, {false, false});
    ASSERT_TRUE(shortForm);
    // Two zeros, count 4, 2 rows and 2 columns, then entry 0 as flags, anchor, output and bezels.
    EXPECT_EQ(shortForm->left(9), bytes({0, 0, 4, 2, 2, 0x03, 0, 0, 0x32}));
    EXPECT_EQ(shortForm->size(), 5 + 4 * 4);
    EXPECT_EQ(shortForm->mid(5 + 3 * 4, 4), bytes({0x05, 0, 3, 0})) << "detached and spliced";

    const auto withInput = PackWallState(table, {false, true});
    ASSERT_TRUE(withInput);
    EXPECT_EQ(withInput->mid(5, 5), bytes({0x03, 0, 0, 0x32, 10}));

    const auto full = PackWallState(table, {true, false});
    ASSERT_TRUE(full);
    // The full entry gives each bezel its own byte and ends with the input even though the input
    // option is off.
    EXPECT_EQ(full->mid(5, 8), bytes({0x03, 0, 0, 3, 3, 2, 2, 10}));
}

TEST(WallStateTest, RepliesParseBackInBothForms) {
    const WallGroupTable table = BuildWallGroupTable(splicedSquare(), 4, nullptr);
    for (const bool full : {false, true}) {
        // The input option is on because a short entry in a reply has five bytes, the input being
        // the last.
        const QByteArray written = *PackWallState(table, {full, true});
        // A reply carries count, rows, columns where the write has two zeros before them.
        const auto parsed = ParseWallState(written.mid(2), full, VideoWall::kMatrixSide);
        ASSERT_TRUE(parsed) << full;
        EXPECT_EQ(*parsed, table) << (full ? "full" : "short") << " entries";
    }
}

TEST(WallStateTest, AReplyIsReadOnlyAsFarAsItReaches) {
    struct Case {
        const char *what;
        QByteArray data;
        int entries; ///< -1: refused
    };
    // Each row is count, rows, columns, then five-byte entries. "Count above what the data hold"
    // claims 4 but has 9 bytes after the header, so one whole entry is read and the 4 left over
    // are dropped. "Count above rows x columns" claims 9 and holds 3, but a 1 x 2 wall stops it at
    // 2.
    const Case cases[] = {
        {"counts cut short", bytes({4, 2}), -1},
        {"no rows", bytes({1, 0, 2, 1, 0, 0, 0, 0}), -1},
        {"wider than the limit", bytes({1, 1, 17, 1, 0, 0, 0, 0}), -1},
        {"count above what the data hold", bytes({4, 2, 2, 1, 0, 0, 0, 0, 1, 0, 1, 0}), 1},
        {"count above rows x columns", bytes({9, 1, 2, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 2, 0, 0}), 2},
        {"a broken last entry", bytes({2, 1, 2, 1, 0, 0, 0, 0, 1, 0}), 1},
    };
    for (const Case &c : cases) {
        const auto parsed = ParseWallState(c.data, false, VideoWall::kMatrixSide);
        if (c.entries < 0) {
            EXPECT_FALSE(parsed) << c.what;
        } else {
            ASSERT_TRUE(parsed) << c.what;
            EXPECT_EQ(static_cast<int>(parsed->entries.size()), c.entries) << c.what;
        }
    }
}

TEST(WallStateTest, ApplyingATableRebuildsTheGroups) {
    const WallGroupTable table = BuildWallGroupTable(splicedSquare(), 4, nullptr);
    VideoWall wall(VideoWall::kMatrixSide);
    ASSERT_TRUE(ApplyWallConfig(wall, table, 4, QStringLiteral("Screen"), [](int output) {
        return WallPanelDefaults{output, 7, 3, 0, 0};
    }));
    EXPECT_EQ(wall.panelCount(), 4);
    EXPECT_TRUE(wall.HasSplicedScreen());
    EXPECT_TRUE(wall.panels()[0].groupAnchor);
    EXPECT_EQ(wall.panels()[0].groupColumns, 2);
    EXPECT_EQ(wall.panels()[0].groupRows, 2);
    // Places within a group count from 1, so the bottom right panel of a 2 x 2 screen is row 2,
    // column 2.
    EXPECT_EQ(wall.panels()[3].rowInGroup, 2);
    EXPECT_EQ(wall.panels()[3].columnInGroup, 2);
    EXPECT_TRUE(wall.panels()[3].detached);
    EXPECT_EQ(wall.panels()[2].inputPort, 2);
    EXPECT_EQ(wall.panels()[0].bezelRight, 3);
}

TEST(WallStateTest, EntriesPointingOutsideTheWallBecomeFreePanels) {
    // Each entry is flags, anchor, output. The last has both numbers in range and still ends up
    // free, as panels 1 and 2 are not part of anchor 0's screen.
    WallGroupTable table{2, 2, {{1, 0, 0}, {1, 9, 1}, {1, 0, 40}, {1, 0, 3}}};
    VideoWall wall(VideoWall::kMatrixSide);
    ASSERT_TRUE(ApplyWallConfig(wall, table, 8, QStringLiteral("Screen"), nullptr));
    EXPECT_TRUE(wall.panels()[0].spliced);
    EXPECT_FALSE(wall.panels()[1].spliced) << "anchor 9 lies outside a 2 x 2 wall";
    EXPECT_FALSE(wall.panels()[2].spliced) << "output 40 is no device output";
    // The output that cannot be used is replaced by the panel's own number.
    EXPECT_EQ(wall.panels()[2].outputPort, 2);
    EXPECT_FALSE(wall.panels()[3].spliced) << "anchor 0's screen does not reach it";

    // Runs on the wall filled above, so the four panels must still be there after the refusal.
    EXPECT_FALSE(ApplyWallConfig(wall, WallGroupTable{0, 2, {}}, 8, QStringLiteral("Screen"), nullptr));
    EXPECT_EQ(wall.panelCount(), 4) << "a table without a wall leaves the wall alone";
}

TEST(WallStateTest, AStateTooLongForOneFrameIsRefused) {
    VideoWall wall(VideoWall::kMatrixSide);
    ASSERT_TRUE(wall.CreatePanels(16, 16, 62, 64, QStringLiteral("Screen"), nullptr));
    WallGroupTable table = BuildWallGroupTable(wall, 64, nullptr);
    // 253 bytes still fit; the refusals below are for 315, 501 and 257 bytes.
    EXPECT_TRUE(PackWallState(table, {false, false})) << "5 + 62 x 4 bytes";
    EXPECT_FALSE(PackWallState(table, {false, true})) << "5 + 62 x 5 bytes";
    EXPECT_FALSE(PackWallState(table, {true, false}));
    // One more entry is enough to push the shortest form over the limit.
    table.entries.push_back({});
    EXPECT_FALSE(PackWallState(table, {false, false})) << "5 + 63 x 4 bytes";
    EXPECT_EQ(WallStateRequest(), bytes({0, 0x80, 0, 0, 0}));
}
