/*
 * Derives a table view's scroll position from row geometry, and holds it against the value of its
 * vertical scroll bar. Neither function scrolls the view.
 */
#include "testkit/table_view_position.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

QList<int> RowsShownWhole(const QTableView &view) {
    QList<int> rows;
    const int height = view.viewport()->height();
    for (int row = 0; row < view.model()->rowCount(); ++row) {
        const int y = view.rowViewportPosition(row);
        // In a viewport 100 high with rows of 30, the row at 60 counts; the one at 90 would end at
        // 120 and doesn't.
        if (!view.isRowHidden(row) && y >= 0 && y + view.rowHeight(row) <= height)
            rows.append(row);
    }
    return rows;
}

int ExpectViewAgreesWithItsBar(const QTableView &view, const std::string &where) {
    const int top = view.rowAt(0);
    if (top < 0) {
        ADD_FAILURE() << where << ": no row in view";
        return -1;
    }
    EXPECT_FALSE(view.isRowHidden(top)) << where;
    EXPECT_EQ(view.rowViewportPosition(top), 0) << where << ": row " << top << " at the top is cut";
    int shownAbove = 0;
    // Hidden rows take no step of the bar: with rows 1 and 2 hidden and row 4 at the top, the bar
    // must read 2.
    for (int row = 0; row < top; ++row)
        shownAbove += view.isRowHidden(row) ? 0 : 1;
    EXPECT_EQ(view.verticalScrollBar()->value(), shownAbove)
        << where << ": the bar's value, with row " << top << " at the top";
    return top;
}
