// The crosspoint view's fixed geometry and paging.
#include "matrix/crosspoint_geometry.h"

#include <gtest/gtest.h>

namespace {

using namespace Crosspoint;

// Cells repeat every 56 pixels across and 24 down but measure 54 x 22, which leaves a 2-pixel gap.
// Headers sit one step before the first cell: 145 - 56 = 89 and 46 - 24 = 22.
TEST(CrosspointGeometry, CellsHeadersAndEditsSitOnTheFixedGrid) {
    EXPECT_EQ(CellRect(0, 0), QRect(145, 46, 54, 22));
    EXPECT_EQ(CellRect(15, 15), QRect(145 + 56 * 15, 46 + 24 * 15, 54, 22));
    EXPECT_EQ(RowHeaderRect(3), QRect(89, 46 + 72, 54, 22));
    EXPECT_EQ(ColumnHeaderRect(2), QRect(145 + 112, 22, 54, 22));
    EXPECT_EQ(RowNameEditRect(3), QRect(0, 46 + 72 + 1, 89, 22));
    EXPECT_EQ(ColumnNameEditRect(2), QRect(145 + 112, 0, 54, 22));
}

// The width ends at the last cell's right edge: for 16 columns, 145 + 15 * 56 + 54 = 1039 = 16 *
// 56 + 143. Only the rows have a minimum; four columns stay four wide.
TEST(CrosspointGeometry, ViewSizeCountsAtMostSixteenAndAtLeastEightRows) {
    EXPECT_EQ(ViewSize(8, 8), QSize(8 * 56 + 143, 8 * 24 + 45));
    EXPECT_EQ(ViewSize(4, 4), QSize(4 * 56 + 143, 8 * 24 + 45)) << "a 4 x 4 device is 8 rows high";
    EXPECT_EQ(ViewSize(16, 16), QSize(16 * 56 + 143, 16 * 24 + 45));
    EXPECT_EQ(ViewSize(32, 20), QSize(16 * 56 + 143, 16 * 24 + 45));
    // Row name edits sit one pixel lower than their cells, so the last one, not the last cell,
    // sets the height: 47 + 15 * 24 + 22 = 429.
    EXPECT_EQ(RowNameEditRect(15).bottom(), ViewSize(16, 16).height() - 1)
        << "the last name edit lies inside";
}

TEST(CrosspointGeometry, PagesWrapAtBothEnds) {
    EXPECT_EQ(PageCount(8), 1);
    EXPECT_EQ(PageCount(16), 1);
    EXPECT_EQ(PageCount(20), 2);
    EXPECT_EQ(PageCount(0), 0);
    EXPECT_EQ(WrapPage(2, 20), 0) << "forward from the second of two pages";
    EXPECT_EQ(WrapPage(-1, 20), 1) << "back from the first page";
    EXPECT_EQ(WrapPage(1, 8), 0);
    // With a single page, or none at all, stepping back gives page 0, never -1.
    EXPECT_EQ(WrapPage(-1, 8), 0);
    EXPECT_EQ(WrapPage(-1, 0), 0);
}

TEST(CrosspointGeometry, TheLastPageShowsOnlyThePortsThatExist) {
    // 20 outputs: the second page shows outputs 16 to 19 in its first four rows.
    EXPECT_EQ(PortAt(3, 1, 20), 19);
    EXPECT_EQ(PortAt(4, 1, 20), -1);
    EXPECT_EQ(PortAt(15, 0, 20), 15);
    EXPECT_EQ(PortAt(8, 0, 8), -1);
    // Port 16 exists among 40, but a page has only positions 0 to 15.
    EXPECT_EQ(PortAt(16, 0, 40), -1);
    EXPECT_EQ(PositionOf(17, 1, 20), 1);
    EXPECT_EQ(PositionOf(17, 0, 20), -1) << "on another page";
    EXPECT_EQ(PositionOf(20, 1, 20), -1) << "no such port";
    // 2 * 16 + 3; no port count is passed, so this conversion cannot tell whether the port exists.
    EXPECT_EQ(ToAbsolutePortIndex(3, 2), 35);
}

TEST(CrosspointGeometry, PortsOnEitherSideOfAPageBoundaryLandOnTheirOwnPage) {
    // 40 ports: pages of 16 hold ports 0..15, 16..31 and 32..39.
    const struct {
        int port;
        int page;
        // -1 when the port is on another page or does not exist: port 40 would take position 8 of
        // page 2, but the ports end at 39.
        int position;
    } cases[] = {
        {15, 0, 15},
        {16, 0, -1},
        {15, 1, -1},
        {16, 1, 0},
        {31, 1, 15},
        {32, 1, -1},
        {32, 2, 0},
        {39, 2, 7},
        {40, 2, -1},
        {-1, 0, -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PositionOf(c.port, c.page, 40), c.position) << "port " << c.port << " on page " << c.page;
        // PortAt must undo PositionOf; -1 is no position, so those cases have no way back to
        // check.
        if (c.position >= 0) {
            EXPECT_EQ(PortAt(c.position, c.page, 40), c.port)
                << "position " << c.position << " on page " << c.page;
        }
    }
}

} // namespace
