/*
 * Exercises the wall model without a window: builds walls of numbered panels, joins, selects,
 * zooms, stores and reloads them, then compares the panel records and rectangles that result. Most
 * tests start from wallOf, which sets the origin and creates the panels, and use splice to write a
 * group straight into the records, so that no splicing command is involved. centreOf turns a panel
 * index back into a point for the hit test and the rubber band. Panel indices and the cursor count
 * from 0 with -1 for no cursor, while hit-test results count from 1 with 0 for no cell.
 */
#include "switcher/wall/video_wall.h"

#include "switcher/device/port_tables.h"

#include <QTemporaryDir>

#include <functional>
#include <tuple>

#include <gtest/gtest.h>

namespace {

// Expected rectangles are worked out from this corner: with 100 × 90 cells, the panel in row r and
// column c starts at (200 + 100c, 54 + 90r).
constexpr QPoint kOrigin(200, 54);

/// A rows × columns wall of `side` limit, cells 100 × 90 from kOrigin, output i on panel i.
VideoWall wallOf(int side, int rows, int columns, int available = -1, int outputs = 64) {
    // A negative `available` stands for all rows × columns panels. The origin is set before the
    // panels are created, so their first layout already starts there.
    VideoWall wall(side);
    wall.setOrigin(kOrigin);
    // EXPECT and not ASSERT, because a fatal GoogleTest assertion returns without a value and so
    // compiles only in a function returning void.
    EXPECT_TRUE(wall.CreatePanels(rows,
                                  columns,
                                  available < 0 ? rows * columns : available,
                                  outputs,
                                  QStringLiteral("Screen"),
                                  nullptr));
    return wall;
}

/// Joins the rectangle of panels into one spliced group anchored at its top-left panel.
void splice(VideoWall &wall, int anchor, int groupColumns, int groupRows) {
    // The indices are not checked: the caller must keep the rectangle inside the wall. A group too
    // wide for its row would run on into the next row, since panels are numbered row by row.
    for (int r = 0; r < groupRows; ++r) {
        for (int c = 0; c < groupColumns; ++c) {
            // One row down is columns() further in the vector: anchor 1 on a wall of 3 columns
            // gives panels 1, 2, 4 and 5 for a 2 × 2 group.
            PanelRecord &panel = wall.panels()[static_cast<size_t>(anchor + r * wall.columns() + c)];
            // Each member repeats the group's size and the anchor's index, but groupAnchor is true
            // for the top-left panel alone.
            panel.spliced = panel.groupMember = true;
            panel.groupAnchor = r == 0 && c == 0;
            panel.anchorIndex = anchor;
            panel.groupColumns = groupColumns;
            panel.groupRows = groupRows;
        }
    }
    // The group's outer rectangle is derived from these fields, so the layout has to run again
    // after they change; otherwise groupLeft to groupBottom would still describe the panels before
    // the join.
    wall.LayoutWallCells();
}

/// A point in the middle of panel `index`.
QPoint centreOf(const VideoWall &wall, int index) {
    // Integer halves are exact enough here: a cell from 200 to 300 gives 250, far from the edges
    // where the hit test changes its answer.
    const PanelRecord &p = wall.panels()[static_cast<size_t>(index)];
    return {(p.cellLeft + p.cellRight) / 2, (p.cellTop + p.cellBottom) / 2};
}

} // namespace

// The limit holds for rows and columns separately, not for their product: 17 × 1 is refused on a
// 16 wall although 16 × 16 is built. Zero rows are refused too.
TEST(VideoWallTest, BuildsWithinTheSideLimitOnly) {
    struct Case {
        int side, rows, columns;
        bool built;
    };
    for (const Case c : {Case{16, 16, 16, true},
                         Case{16, 17, 1, false},
                         Case{16, 1, 17, false},
                         Case{32, 32, 32, true},
                         Case{32, 33, 2, false},
                         Case{16, 0, 4, false}}) {
        VideoWall wall(c.side);
        EXPECT_EQ(wall.CreatePanels(c.rows, c.columns, 1, 8, QStringLiteral("Screen"), nullptr), c.built)
            << c.side << ' ' << c.rows << 'x' << c.columns;
        // A refused size leaves a new wall with no panels at all, not with as many as would fit.
        EXPECT_EQ(wall.panelCount(), c.built ? c.rows * c.columns : 0);
    }
}

// Nine panels, seven available and eight outputs: panels 7 and 8 are inactive, and panel 8 starts
// over at output 0, since 8 modulo 8 is 0.
TEST(VideoWallTest, NewPanelsTakeTheirOutputsAndAvailability) {
    VideoWall wall(VideoWall::kMatrixSide);
    ASSERT_TRUE(wall.CreatePanels(3, 3, 7, 8, QStringLiteral("Screen"), [](int output) {
        return WallPanelDefaults{output + 1, BoardType::kHdmi, 5, 0, 0};
    }));
    EXPECT_EQ(wall.available(), 7);
    int inactive = 0;
    for (const PanelRecord &p : wall.panels())
        inactive += p.active ? 0 : 1;
    EXPECT_EQ(inactive, 2);
    EXPECT_FALSE(wall.panels()[7].active);
    EXPECT_EQ(wall.panels()[8].outputPort, 0) << "outputs repeat past the device's count";
    // The defaults are asked for by output, not by panel: panel 8 carries output 0 and so gets
    // input 0 + 1 = 1, where its own index would have given 9.
    EXPECT_EQ(wall.panels()[8].inputPort, 1);
    EXPECT_EQ(wall.panels()[4].caption, QStringLiteral("Screen 5"));
    EXPECT_EQ(wall.cursor(), -1);

    // Available never exceeds the outputs nor falls below one.
    ASSERT_TRUE(wall.CreatePanels(4, 4, 16, 8, QStringLiteral("Screen"), nullptr));
    // 16 requested panels are cut to the 8 outputs, and below, a request for 0 is raised to 1.
    EXPECT_EQ(wall.available(), 8);
    ASSERT_TRUE(wall.CreatePanels(2, 2, 0, 8, QStringLiteral("Screen"), nullptr));
    EXPECT_EQ(wall.available(), 1);
}

// The group starts at panel side + 1, which is row 1, column 1, so that it touches neither the top
// nor the left edge of the wall. Two columns by three rows make it 200 × 270.
TEST(VideoWallTest, LaysOutCellsGroupsAndTheFrame) {
    for (const int side : {VideoWall::kMatrixSide, VideoWall::kWallProgramSide}) {
        VideoWall wall = wallOf(side, side, side);
        splice(wall, side + 1, 2, 3);
        const PanelRecord &last = wall.panels().back();
        // For a side of 16 the last cell starts at 200 + 15 × 100 = 1700 and ends at 54 + 16 × 90
        // = 1494.
        EXPECT_EQ(last.cellLeft, kOrigin.x() + (side - 1) * 100);
        EXPECT_EQ(last.cellBottom, kOrigin.y() + side * 90);
        // The frame stands two pixels outside the cells on all four sides; the hit test takes its
        // outer bounds from it.
        EXPECT_EQ(wall.wallRect().left(), kOrigin.x() - 2);
        EXPECT_EQ(wall.wallRect().top(), kOrigin.y() - 2);
        EXPECT_EQ(wall.wallRect().right(), last.cellRight + 2);
        EXPECT_EQ(wall.wallRect().bottom(), last.cellBottom + 2);
        const PanelRecord &anchor = wall.panels()[static_cast<size_t>(side + 1)];
        EXPECT_EQ(anchor.groupLeft, anchor.cellLeft);
        EXPECT_EQ(anchor.groupRight - anchor.groupLeft, 200);
        EXPECT_EQ(anchor.groupBottom - anchor.groupTop, 270);
    }
    VideoWall empty(VideoWall::kMatrixSide);
    // Without panels there is nothing to lay out, and the call reports that by returning false.
    EXPECT_FALSE(empty.LayoutWallCells());
}

// The frame's own edge lines count as outside. Near the top left, the pixel between frame and cell
// still belongs to cell 1: x = 199 is accepted although the cell starts at 200. At the bottom
// right, the matching pixel lies past the last cell and gives 0.
TEST(VideoWallTest, HitTestNamesTheCellUnderAPoint) {
    for (const int side : {VideoWall::kMatrixSide, VideoWall::kWallProgramSide}) {
        const VideoWall wall = wallOf(side, side, side);
        const QRect frame = wall.wallRect();
        struct Case {
            QPoint point;
            int cell;
        };
        const Case cases[] = {
            {{frame.left(), frame.top() + 10}, 0},     // on the frame's edge
            {{frame.left() + 10, frame.top()}, 0},     // on the frame's top
            {{frame.right(), frame.bottom() - 5}, 0},  // on the far edge
            {{frame.left() - 1, frame.top() + 10}, 0}, // outside
            {{frame.left() + 1, frame.top() + 1}, 1},  // just inside
            {centreOf(wall, 0), 1},
            {centreOf(wall, side + 2), side + 3},
            {centreOf(wall, side * side - 1), side * side},
            {{frame.right() - 1, frame.bottom() - 1}, 0}, // past the last cell
        };
        // The result is the panel index plus one, so a caller has to subtract 1 before indexing
        // panels(), and must test for 0 first.
        for (const Case &c : cases)
            EXPECT_EQ(wall.HitTestWallCell(c.point.x(), c.point.y()), c.cell)
                << side << " at " << c.point.x() << ',' << c.point.y();
    }
    // A wall without panels answers 0 for any point, here (10, 10).
    EXPECT_EQ(VideoWall(VideoWall::kMatrixSide).HitTestWallCell(10, 10), 0);
}

// Left and right move by 1, up and down by the 4 columns, and the sum wraps over all 12 panels
// rather than within a row.
TEST(VideoWallTest, ArrowKeysMoveTheCursorWithWrapAround) {
    VideoWall wall = wallOf(VideoWall::kMatrixSide, 3, 4);
    struct Step {
        int key, cursor;
    };
    // The steps build on each other: each starts from the cursor the step before has left, so
    // their order matters.
    const Step steps[] = {
        {65, -1},             // not an arrow: no cursor yet
        {WallKey::kDown, 0},  // any arrow puts it on panel 0
        {WallKey::kLeft, 11}, // below 0 wraps to the end
        {WallKey::kRight, 0}, // past the end wraps to 0
        {WallKey::kDown, 4},
        {WallKey::kUp, 0},
        {WallKey::kUp, 8},   // up from the first row: 0 - 4 + 12
        {WallKey::kDown, 0}, // down from the last row: 8 + 4 - 12
        {65, 0},
    };
    for (const Step &s : steps) {
        wall.MoveWallSelection(s.key);
        EXPECT_EQ(wall.cursor(), s.cursor) << "key " << s.key;
    }

    VideoWall empty(VideoWall::kWallProgramSide);
    // With no panels there is nothing to wrap around: the move is refused and the cursor stays at
    // -1.
    EXPECT_FALSE(empty.MoveWallSelection(WallKey::kDown));
    EXPECT_EQ(empty.cursor(), -1);
    // Panel indices are taken modulo the panel count, so a count of zero has to be answered before
    // the division.
    EXPECT_FALSE(empty.IsPanelSpliced(0)) << "no wall built yet";
}

// The cursor is put on panel 5, a member that is not the anchor, and the marks still cover the
// whole group, found through the panel's group fields.
TEST(VideoWallTest, TheCursorMarksItsWholeSplicedScreen) {
    VideoWall wall = wallOf(VideoWall::kMatrixSide, 4, 4);
    splice(wall, 0, 2, 2); // panels 0, 1, 4, 5
    ASSERT_TRUE(wall.SelectWallScreen(5));
    std::vector<int> marked;
    for (const PanelRecord &p : wall.panels())
        if (p.marked)
            marked.push_back(p.index);
    EXPECT_EQ(marked, (std::vector<int>{0, 1, 4, 5}));

    // Moving to the free panel 2 marks that panel and takes the marks off the screen left behind.
    ASSERT_TRUE(wall.SelectWallScreen(2));
    EXPECT_TRUE(wall.panels()[2].marked);
    EXPECT_FALSE(wall.panels()[0].marked);
    // A 4 × 4 wall ends at index 15. Unlike IsPanelSpliced, the selection does not wrap an index
    // past the end: it refuses it and keeps the cursor on 2.
    EXPECT_FALSE(wall.SelectWallScreen(16)) << "outside the panels";
    EXPECT_EQ(wall.cursor(), 2);
    wall.ClearWallMarks();
    EXPECT_FALSE(wall.panels()[2].marked);
}

// With 7 of 9 panels available, panels 7 and 8 are inactive. The corners may be given in any
// order, and one unsuitable panel refuses the whole rectangle instead of being left out of it.
TEST(VideoWallTest, RubberBandSelectsOnlyFreeActivePanels) {
    VideoWall wall = wallOf(VideoWall::kMatrixSide, 3, 3, 7);
    // Panel 2 becomes a pass-through output. The last case drags from 1 to 5, covering 1, 2, 4 and
    // 5, and so meets it without starting or ending on it.
    wall.panels()[2].outputType = BoardType::kHdmiDirectAuto;
    struct Case {
        const char *what;
        int from, to;
        int selected;
    };
    const Case cases[] = {
        {"2 x 2 from the bottom right", 4, 0, 4},
        {"a row", 3, 5, 3},
        {"onto an inactive panel", 4, 7, 0},
        {"from an inactive panel", 8, 0, 0},
        {"over a pass-through output", 1, 5, 0},
    };
    // The cases share one wall, so a refusal meets the marks of the case before: the row leaves
    // three, and the drag onto panel 7 has to clear them.
    for (const Case &c : cases) {
        EXPECT_EQ(wall.SelectWallRectangle(centreOf(wall, c.from), centreOf(wall, c.to)), c.selected)
            << c.what;
        int flagged = 0;
        for (const PanelRecord &p : wall.panels())
            flagged += p.selected ? 1 : 0;
        EXPECT_EQ(flagged, c.selected) << c.what << ": a refusal clears every selection mark";
    }

    // A drag of 4 pixels selects nothing, whatever it crosses.
    const QPoint start(wall.panels()[0].cellRight - 2, centreOf(wall, 0).y());
    // The drag starts at x = 298 and ends at 302, so it does cross from panel 0 into panel 1; it
    // is refused for its length, not for what it covers.
    EXPECT_EQ(wall.SelectWallRectangle(start, start + QPoint(4, 4)), 0);

    splice(wall, 0, 2, 1);
    // From 3 to 1 the rectangle is 0, 1, 3 and 4, and it takes in the spliced panels 0 and 1
    // although the drag starts on a free one. Panels 3 and 4 alone can be joined.
    EXPECT_EQ(wall.SelectWallRectangle(centreOf(wall, 3), centreOf(wall, 1)), 0) << "holds a spliced panel";
    EXPECT_FALSE(wall.CanSpliceRectangle(centreOf(wall, 3), centreOf(wall, 1)));
    EXPECT_TRUE(wall.CanSpliceRectangle(centreOf(wall, 3), centreOf(wall, 4)));
}

// With 8 outputs on 16 panels, output i is on panels i and i + 8, so a change to an output has to
// reach two records.
TEST(VideoWallTest, QueriesAndStoresFollowTheOutputs) {
    VideoWall wall = wallOf(VideoWall::kMatrixSide, 4, 4, 16, 8); // panels 8 … 15 repeat outputs 0 … 7
    EXPECT_FALSE(wall.HasSplicedScreen());
    splice(wall, 0, 2, 2); // outputs 0, 1, 4, 5
    wall.panels()[1].inputPort = 3;
    EXPECT_TRUE(wall.HasSplicedScreen());
    EXPECT_TRUE(wall.IsOutputInWall(4));
    // An output counts as in the wall when a spliced panel carries it: output 2 is shown by panels
    // 2 and 10, but both are free.
    EXPECT_FALSE(wall.IsOutputInWall(2));
    EXPECT_TRUE(wall.IsInputUsedInWall(3));
    EXPECT_FALSE(wall.IsInputUsedInWall(6));
    EXPECT_TRUE(wall.IsPanelSpliced(16 + 5)) << "taken modulo the panel count";
    EXPECT_FALSE(wall.IsPanelSpliced(2));

    EXPECT_TRUE(wall.SetPanelOutputType(1, BoardType::kVga));
    EXPECT_EQ(wall.panels()[9].outputType, BoardType::kVga) << "every panel of output 1";
    // The result tells whether the output is part of a spliced screen: true for output 1 above,
    // false for output 2, which only free panels show.
    EXPECT_FALSE(wall.SetPanelOutputType(2, BoardType::kVga));
    wall.SetPanelOutputFormat(5, 12);
    EXPECT_EQ(wall.panels()[13].outputFormat, 12);
    EXPECT_TRUE(wall.SetPanelInputSource(0, 6));
    EXPECT_EQ(wall.panels()[8].inputPort, 6);

    wall.RefreshWallScreenNames(QStringLiteral("Bildschirm"));
    EXPECT_EQ(wall.panels()[15].caption, QStringLiteral("Bildschirm 16"));
}

// A notch of 120 adds 4 pixels to the width and to the height, and anything short of a full notch
// is ignored.
TEST(VideoWallTest, ZoomKeepsCellsInTheirRanges) {
    VideoWall wall = wallOf(VideoWall::kMatrixSide, 2, 2);
    wall.Zoom(120);
    EXPECT_EQ(wall.cellWidth(), 104);
    EXPECT_EQ(wall.cellHeight(), 94);
    EXPECT_EQ(wall.panels()[1].cellLeft, kOrigin.x() + 104);
    wall.Zoom(119); // less than a notch
    EXPECT_EQ(wall.cellWidth(), 104);
    // Twenty notches would bring 104 × 94 to 184 × 174; each dimension stops at its own maximum.
    for (int i = 0; i < 20; ++i)
        wall.Zoom(120);
    EXPECT_EQ(wall.cellWidth(), 150);
    EXPECT_EQ(wall.cellHeight(), 140);
    // Forty notches in a single call ask for 160 pixels less, which would give negative sizes from
    // 150 × 140; the minimum is applied to the result.
    wall.Zoom(-120 * 40);
    EXPECT_EQ(wall.cellWidth(), 50);
    EXPECT_EQ(wall.cellHeight(), 40);
}

// Splice, cursor marks, zoom and a partly available wall are all set before writing, so that the
// comparison of whole records covers them together.
TEST(VideoWallTest, StoredLayoutsRoundTripThroughTheScenarioFile) {
    VideoWall wall = wallOf(VideoWall::kMatrixSide, 2, 3, 5, 8);
    splice(wall, 1, 2, 2);
    wall.SelectWallScreen(4);
    wall.Zoom(240);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(SceneFile::kFileName);
    ASSERT_EQ(WriteWallSceneSlot(path, 3, wall.LayoutHeader(), wall.panels()),
              SceneFile::WriteStatus::Written);

    WallLayoutHeader header;
    std::vector<PanelRecord> records;
    ASSERT_TRUE(ReadWallSceneSlot(path, 3, header, records));
    VideoWall loaded(VideoWall::kMatrixSide);
    // Loading lays the cells out afresh from the wall's own origin unless told otherwise, so the
    // rectangles compare equal only when both walls have the same one.
    loaded.setOrigin(kOrigin);
    ASSERT_TRUE(loaded.LoadLayout(header, records, 8, 8));
    EXPECT_EQ(loaded.panels(), wall.panels());
    // Zoom(240) is two notches: 100 + 2 × 4 = 108.
    EXPECT_EQ(loaded.LayoutHeader().cellWidth, 108);
    EXPECT_EQ(loaded.cursor(), 4);
}

// A layout of the video-wall program comes back on the rectangles it was stored with, wherever the
// page's canvas starts now; a stored corner far off the canvas is held near it.
TEST(VideoWallTest, ALayoutLoadedAsStoredKeepsItsCellRectangles) {
    VideoWall source = wallOf(VideoWall::kWallProgramSide, 2, 3, 6, 6);
    splice(source, 0, 2, 2);
    const WallLayoutHeader header = source.LayoutHeader();
    std::vector<PanelRecord> records = source.panels();

    VideoWall kept(VideoWall::kWallProgramSide);
    // The origin differs from the source's by (250, 60), which tells the two ways of loading
    // apart: AsStored ignores it, the default follows it.
    kept.setOrigin(kOrigin + QPoint(250, 60));
    ASSERT_TRUE(kept.LoadLayout(header, records, 6, 6, VideoWall::LoadedCells::AsStored));
    EXPECT_EQ(kept.panels(), source.panels());
    EXPECT_EQ(kept.wallRect(), source.wallRect());
    EXPECT_EQ(kept.LayoutHeader().wallLeft, header.wallLeft);

    VideoWall laid(VideoWall::kWallProgramSide);
    laid.setOrigin(kOrigin + QPoint(250, 60));
    ASSERT_TRUE(laid.LoadLayout(header, records, 6, 6));
    EXPECT_EQ(laid.panels()[0].cellLeft, source.panels()[0].cellLeft + 250)
        << "the matrix program lays them out";

    // Every record gets the same impossible corner; x is held at the upper bound and y at 0.
    for (PanelRecord &p : records) {
        p.cellLeft = 2000000000;
        p.cellTop = -5;
    }
    ASSERT_TRUE(kept.LoadLayout(header, records, 6, 6, VideoWall::LoadedCells::AsStored));
    EXPECT_EQ(kept.panels()[0].cellLeft, VideoWall::kMaxStoredOrigin);
    EXPECT_EQ(kept.panels()[0].cellTop, 0);
    // Panel 4 is found as cell 5 at the place its rectangle names, so the hit test and the cells
    // still agree after the corner was moved.
    EXPECT_EQ(kept.HitTestWallCell(kept.panels()[4].cellLeft + 5, kept.panels()[4].cellTop + 5), 5);
}

// A layout takes the rubber band it was stored with, its counts and its marks, so that the screens
// marked then may be spliced now; marks that are not the rectangle the counts give, or that hold
// a screen no band may take, are dropped, and counts beyond the wall are held within it.
TEST(VideoWallTest, ALayoutTakesItsStoredRubberBand) {
    // The band from 1 to 6 on four columns is 2 × 2: panels 1, 2, 5 and 6. Ten panels are
    // available, so panel 9 is active too.
    VideoWall source = wallOf(VideoWall::kWallProgramSide, 3, 4, 10, 16);
    ASSERT_EQ(source.SelectWallRectangle(centreOf(source, 1), centreOf(source, 6)), 4);
    const std::vector<int> band{1, 2, 5, 6};
    struct Case {
        const char *what;
        std::function<void(WallLayoutHeader &, std::vector<PanelRecord> &)> change;
        int count, columns, rows;
        std::vector<int> marked;
    };
    // Counts and marks are judged separately: a case may lose all its marks and still keep the
    // counts from the header.
    const Case cases[] = {
        {"as stored", [](WallLayoutHeader &, std::vector<PanelRecord> &) {}, 4, 2, 2, band},
        {"marks cleared after a splice: the counts stay",
         [](WallLayoutHeader &, std::vector<PanelRecord> &r) {
             for (PanelRecord &p : r)
                 p.selected = false;
         },
         4,
         2,
         2,
         {}},
        {"a mark outside the rectangle",
         [](WallLayoutHeader &, std::vector<PanelRecord> &r) { r[9].selected = true; },
         4,
         2,
         2,
         {}},
        {"counts of another rectangle",
         [](WallLayoutHeader &h, std::vector<PanelRecord> &) { h.selectionColumns = 4, h.selectionRows = 1; },
         4,
         4,
         1,
         {}},
        {"a marked screen that is spliced",
         [](WallLayoutHeader &, std::vector<PanelRecord> &r) {
             // A 1 × 1 screen anchored on itself has group fields that agree with each other, so
             // the band is refused for holding a spliced panel.
             r[5].spliced = r[5].groupMember = r[5].groupAnchor = true;
             r[5].anchorIndex = 5;
             r[5].groupColumns = r[5].groupRows = 1;
         },
         4,
         2,
         2,
         {}},
        {"a marked screen past the available ones",
         [](WallLayoutHeader &h, std::vector<PanelRecord> &) { h.available = 6; },
         4,
         2,
         2,
         {}},
        {"counts beyond the wall",
         [](WallLayoutHeader &h, std::vector<PanelRecord> &) {
             // On the 3 × 4 wall 500 is held at 12 panels, 40 at 4 columns, and -3 at 0.
             h.selectedCount = 500, h.selectionColumns = 40, h.selectionRows = -3;
         },
         12,
         4,
         0,
         {}},
    };
    for (const Case &c : cases) {
        // Each case changes its own copies of the header and records, so that no change carries
        // over into the next.
        WallLayoutHeader header = source.LayoutHeader();
        std::vector<PanelRecord> records = source.panels();
        c.change(header, records);
        // The wall starts as 1 × 1, so the load also has to replace its size.
        VideoWall loaded = wallOf(VideoWall::kWallProgramSide, 1, 1);
        ASSERT_TRUE(loaded.LoadLayout(header, records, 16, 8)) << c.what;
        EXPECT_EQ(std::tuple(loaded.selectedCount(), loaded.selectionColumns(), loaded.selectionRows()),
                  std::tuple(c.count, c.columns, c.rows))
            << c.what;
        std::vector<int> marked;
        for (const PanelRecord &p : loaded.panels())
            if (p.selected)
                marked.push_back(p.index);
        EXPECT_EQ(marked, c.marked) << c.what;
    }
}

// The layout is accepted with its bad values repaired one by one; only a size the wall or the
// records cannot hold refuses it as a whole.
TEST(VideoWallTest, ABrokenStoredLayoutLoadsSafely) {
    VideoWall source = wallOf(VideoWall::kMatrixSide, 2, 2, 4, 4);
    splice(source, 0, 2, 2);
    WallLayoutHeader header = source.LayoutHeader();
    std::vector<PanelRecord> records = source.panels();
    header.cellWidth = 0; // would divide by zero in the hit test
    header.cellHeight = 1000;
    header.cursorPanel = 9;
    // On 4 outputs and 4 panels, output 40 and anchor 77 do not exist, and neither does type 99.
    records[1].outputPort = 40;
    records[2].anchorIndex = 77;
    records[3].outputType = 99;

    VideoWall wall(VideoWall::kMatrixSide);
    wall.setOrigin(kOrigin);
    ASSERT_TRUE(wall.LoadLayout(header, records, 4, 4));
    EXPECT_EQ(wall.cellWidth(), VideoWall::kMinCellWidth);
    EXPECT_EQ(wall.cellHeight(), VideoWall::kMaxCellHeight);
    EXPECT_EQ(wall.cursor(), -1);
    EXPECT_TRUE(wall.panels()[0].spliced);
    // A panel with a bad record leaves the splice, while panel 0, whose record is intact, stays
    // spliced.
    for (const int i : {1, 2, 3}) {
        EXPECT_FALSE(wall.panels()[static_cast<size_t>(i)].spliced) << i;
        EXPECT_FALSE(wall.panels()[static_cast<size_t>(i)].groupMember) << i;
    }
    // The impossible output is replaced by the one that belongs to the panel's position, 1 for
    // panel 1.
    EXPECT_EQ(wall.panels()[1].outputPort, 1);
    EXPECT_LT(wall.panels()[3].outputType, BoardType::kCount);
    EXPECT_GT(wall.HitTestWallCell(centreOf(wall, 3).x(), centreOf(wall, 3).y()), 0);

    header.rows = 17;
    EXPECT_FALSE(wall.LoadLayout(header, records, 4, 4));
    header.rows = 3;
    // Three rows of two columns need 6 records and only 4 are given. The check comes before
    // anything is changed, so the wall keeps its 2 rows.
    EXPECT_FALSE(wall.LoadLayout(header, records, 4, 4)) << "fewer records than panels";
    EXPECT_EQ(wall.rows(), 2) << "a refused layout leaves the wall as it was";
}
