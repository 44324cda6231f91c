#include "platform/grid.h"

#include "testkit/user_input.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A grid with a header row and `listed` rows of 33 px, about 10 of which fit in view.
struct ListedGrid {
    explicit ListedGrid(int listed, int hiddenAfter = 0) {
        grid.resize(300, 10 * 33 + grid.horizontalHeader()->sizeHint().height() + 2 * grid.frameWidth());
        grid.setCols(3);
        grid.setRows(listed + hiddenAfter + 1);
        grid.setTextMatrix(0, 0, "No");
        for (int r = 1; r < grid.Rows(); ++r) {
            grid.setTextMatrix(r, 0, QString::number(r));
            grid.setRowHeight(r, r <= listed ? 33 * 15 : 0);
        }
    }
    Forms::Grid grid;
};

TEST(Grid, HeaderIsRowZeroAndListedRowsFollow) {
    ListedGrid g(5);
    EXPECT_EQ(g.grid.Rows(), 6);
    EXPECT_EQ(g.grid.rowCount(), 5);
    EXPECT_EQ(g.grid.TextMatrix(0, 0), "No");
    EXPECT_EQ(g.grid.horizontalHeaderItem(0)->text(), "No");
    EXPECT_EQ(g.grid.TextMatrix(3, 0), "3");
    EXPECT_EQ(g.grid.item(2, 0)->text(), "3");
    EXPECT_EQ(g.grid.RowHeight(3), 33 * 15);
    EXPECT_EQ(g.grid.TextMatrix(9, 0), ""); // beyond the last row
    g.grid.Clear();
    EXPECT_EQ(g.grid.TextMatrix(3, 0), "");
    EXPECT_EQ(g.grid.Rows(), 6);
}

TEST(Grid, AHeaderCellWithoutTextShowsNothing) {
    // Qt numbers the header's sections that have no item of their own; the fixed row shows only
    // the texts given to it.
    ListedGrid g(2);
    for (int col = 0; col < g.grid.Cols(); ++col)
        EXPECT_EQ(g.grid.model()->headerData(col, Qt::Horizontal).toString(), col == 0 ? "No" : "") << col;
    g.grid.setCols(4);
    EXPECT_EQ(g.grid.model()->headerData(3, Qt::Horizontal).toString(), "");
}

TEST(Grid, CursorMovesEmitEnterCellAndHeaderRowIsReachable) {
    ListedGrid g(5);
    QSignalSpy enter(&g.grid, &Forms::Grid::EnterCell);
    g.grid.setRow(4);
    EXPECT_EQ(g.grid.Row(), 4);
    EXPECT_EQ(g.grid.currentRow(), 3);
    g.grid.setRow(0);
    EXPECT_EQ(g.grid.Row(), 0);
    EXPECT_EQ(enter.count(), 2);
    g.grid.setRow(99);
    EXPECT_EQ(g.grid.Row(), 0);
}

TEST(Grid, TopRowScrollsByWholeRowsAndStaysInRange) {
    ListedGrid g(30, 5);
    g.grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.grid));
    EXPECT_EQ(g.grid.TopRow(), 1);
    g.grid.setTopRow(7);
    EXPECT_EQ(g.grid.TopRow(), 7);
    EXPECT_EQ(g.grid.rowAt(0), 6);
    g.grid.setTopRow(0); // the header cannot scroll: the first listed row
    EXPECT_EQ(g.grid.TopRow(), 1);
    g.grid.setTopRow(99); // no such row: position kept
    EXPECT_EQ(g.grid.TopRow(), 1);
    g.grid.setTopRow(35); // a hidden row at the end: as far as the list goes
    const int rowsInView = g.grid.viewport()->height() / 33;
    EXPECT_EQ(g.grid.TopRow(), 31 - rowsInView);
}

// A view that holds ten and a half rows: scrolled to the end of the list, by the program, the scroll
// bar or the wheel, its top row still shows whole (the half row's room stays empty at the bottom).
TEST(Grid, AtTheEndOfTheListTheTopRowInViewShowsWhole) {
    struct Case {
        const char *name;
        std::function<void(Forms::Grid &)> scroll;
    };
    const Case cases[] = {
        {"setTopRow past the end", [](Forms::Grid &grid) { grid.setTopRow(30); }},
        {"the scroll bar to its end",
         [](Forms::Grid &grid) {
             grid.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
         }},
        {"the wheel to the end", [](Forms::Grid &grid) { TurnWheel(grid.viewport(), QPoint(20, 20), 30); }},
    };
    for (const Case &c : cases) {
        ListedGrid g(30, 5);
        g.grid.resize(g.grid.width(), g.grid.height() + 33 / 2);
        g.grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.grid));
        c.scroll(g.grid);
        QCoreApplication::processEvents();
        const int rowsInView = g.grid.viewport()->height() / 33;
        ASSERT_NE(g.grid.viewport()->height() % 33, 0) << c.name; // a part of a row would fit
        EXPECT_EQ(g.grid.TopRow(), 31 - rowsInView) << c.name;
        const int top = g.grid.rowAt(0);
        EXPECT_EQ(top, 30 - rowsInView) << c.name;
        EXPECT_EQ(g.grid.rowViewportPosition(top), 0) << c.name;
        EXPECT_LE(g.grid.rowViewportPosition(29) + 33, g.grid.viewport()->height()) << c.name;
    }
}

TEST(Grid, TopRowSetBeforeShowingIsAppliedWhenShown) {
    ListedGrid g(30);
    g.grid.setTopRow(9);
    EXPECT_EQ(g.grid.TopRow(), 9);
    g.grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.grid));
    EXPECT_EQ(g.grid.TopRow(), 9);
    EXPECT_EQ(g.grid.rowAt(0), 8);
}

TEST(Grid, ClickAndDoubleClickOnACellAreReported) {
    ListedGrid g(5);
    g.grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.grid));
    QSignalSpy click(&g.grid, &Forms::Grid::Click);
    QSignalSpy dbl(&g.grid, &Forms::Grid::DblClick);
    g.grid.setTextMatrix(2, 1, "x");
    const QPoint cell = g.grid.visualItemRect(g.grid.item(1, 1)).center();
    QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(g.grid.Row(), 2);
    EXPECT_EQ(g.grid.Col(), 1);
    EXPECT_EQ(click.count(), 1);
    QTest::mouseDClick(g.grid.viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(dbl.count(), 1);
}

} // namespace
