#include "platform/grid.h"

#include "testkit/table_view_position.h"
#include "testkit/user_input.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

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

/// The listed rows shown whole in the view.
QList<int> listedRowsInView(const Forms::Grid &grid) {
    QList<int> rows = RowsShownWhole(grid);
    for (int &row : rows)
        row += grid.FixedRows();
    return rows;
}

/// The view, the scroll bar and TopRow tell one position.
void expectOnePosition(const Forms::Grid &grid, const std::string &where) {
    const int top = ExpectViewAgreesWithItsBar(grid, where);
    EXPECT_EQ(grid.TopRow(), top + grid.FixedRows()) << where;
}

/// The middle of the scroll bar's arrow that steps down (AddLine) or up (SubLine).
QPoint arrowOf(QScrollBar *bar, QStyle::SubControl arrow) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar).center();
}

// Thirty listed rows, some hidden, in a view of some rows and a half.  Whichever rows are hidden,
// the view, the scroll bar and TopRow agree at every position, a step of the bar, a wheel notch, a
// key and setTopRow each move it, and each way reaches every shown row.
TEST(Grid, WithOrWithoutHiddenRowsTheViewAndTheScrollBarAgreeAndEveryRowIsReached) {
    struct Case {
        const char *name;
        QList<int> hidden;
    };
    const Case cases[] = {
        {"no hidden rows", {}},
        {"hidden rows at the end", {26, 27, 28, 29, 30}},
        {"hidden rows at the start", {1, 2, 3, 4, 5}},
        {"hidden rows here and there", {2, 3, 9, 15, 16, 17, 24, 30}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ListedGrid g(30);
        QList<int> shown;
        for (int r = 1; r <= 30; ++r) {
            if (c.hidden.contains(r))
                g.grid.setRowHeight(r, 0);
            else
                shown.append(r);
        }
        g.grid.resize(g.grid.width(), g.grid.height() + 33 / 2);
        g.grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.grid));
        QScrollBar *bar = g.grid.verticalScrollBar();
        ASSERT_NE(g.grid.viewport()->height() % 33, 0); // a part of a row would fit
        ASSERT_EQ(bar->maximum(), shown.size() - g.grid.viewport()->height() / 33);
        QList<int> seen;
        const auto look = [&](const std::string &where) {
            expectOnePosition(g.grid, where);
            for (int row : listedRowsInView(g.grid)) {
                if (!seen.contains(row))
                    seen.append(row);
            }
        };
        const auto seenAll = [&] {
            std::sort(seen.begin(), seen.end());
            const bool all = seen == shown;
            seen.clear();
            return all;
        };

        // The bar's arrows, a step at a time, to its end and back.
        look("opened");
        for (int step = 1; step <= bar->maximum(); ++step) {
            ClickAt(bar, arrowOf(bar, QStyle::SC_ScrollBarAddLine));
            EXPECT_EQ(bar->value(), step);
            look("the bar's step " + std::to_string(step));
        }
        EXPECT_TRUE(seenAll()) << "by the bar";
        look("the bar at its end");
        for (int step = bar->maximum() - 1; step >= 0; --step) {
            ClickAt(bar, arrowOf(bar, QStyle::SC_ScrollBarSubLine));
            EXPECT_EQ(bar->value(), step);
            look("the bar's step back to " + std::to_string(step));
        }
        EXPECT_TRUE(seenAll()) << "by the bar, back";

        // setTopRow of every listed row: a shown row comes to the top as far as the list goes, a
        // hidden row brings the next shown row.
        for (int row = 1; row <= 30; ++row) {
            g.grid.setTopRow(row);
            look("setTopRow(" + std::to_string(row) + ")");
            const auto next = std::find_if(shown.begin(), shown.end(), [row](int r) { return r >= row; });
            const int top = next == shown.end() || next - shown.begin() > bar->maximum()
                                ? shown.at(bar->maximum())
                                : *next;
            EXPECT_EQ(g.grid.TopRow(), top) << "setTopRow(" << row << ")";
        }
        EXPECT_TRUE(seenAll()) << "by setTopRow";

        // The wheel, a notch at a time, from the top to the end and back.
        g.grid.setTopRow(1);
        for (int notch = 1; notch <= 30 && bar->value() < bar->maximum(); ++notch) {
            const int before = bar->value();
            TurnWheel(g.grid.viewport(), QPoint(20, 20), 1);
            EXPECT_GT(bar->value(), before);
            look("wheel notch " + std::to_string(notch));
        }
        EXPECT_EQ(bar->value(), bar->maximum());
        for (int notch = 1; notch <= 30 && bar->value() > 0; ++notch) {
            const int before = bar->value();
            TurnWheel(g.grid.viewport(), QPoint(20, 20), -1);
            EXPECT_LT(bar->value(), before);
            look("wheel notch back " + std::to_string(notch));
        }
        EXPECT_TRUE(seenAll()) << "by the wheel";

        // The cursor keys from the first shown row, clicked, to the last and back: the cursor's
        // row is in view at every step.
        ClickAt(g.grid.viewport(), g.grid.visualRect(g.grid.model()->index(shown.first() - 1, 0)).center());
        ASSERT_EQ(g.grid.Row(), shown.first());
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
            for (int i = 1; i < shown.size(); ++i) {
                TypeKey(key);
                const int row = key == Qt::Key_Down ? shown.at(i) : shown.at(shown.size() - 1 - i);
                EXPECT_EQ(g.grid.Row(), row);
                EXPECT_TRUE(listedRowsInView(g.grid).contains(row)) << "row " << row;
                look(std::string(key == Qt::Key_Down ? "down" : "up") + " to row " + std::to_string(row));
            }
        }
        EXPECT_TRUE(seenAll()) << "by the keys";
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
