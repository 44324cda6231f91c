// The page area of the main window, on pages of one control: the bars show only where the control
// reaches beyond what the area shows, and scrolled to their ends they bring the control's far
// corner into view with the end margin after it, wherever one bar takes room from the other.
#include "switcher/toolkit/page_scroll_area.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

constexpr int kPageTop = 30; // below the tab strip, as the main window places the pages
constexpr int kWidth = 400;
constexpr int kHeight = 300;

class PageScrollAreaTest : public ::testing::Test {
  protected:
    PageScrollAreaTest() {
        window.resize(kWidth, kPageTop + kHeight);
        area = new PageScrollArea(&window);
        area->setPageTop(kPageTop);
        area->setGeometry(0, kPageTop, kWidth, kHeight);
        window.show();
    }

    /// A page whose one control ends where the page's reach, with the end margin, is `reach`.
    QWidget *page(QSize reach) {
        auto *page = new QWidget(area->pageHost());
        page->setGeometry(0, kPageTop, 4000, 4000); // pages are larger than what they hold
        auto *control = new QPushButton(QStringLiteral("Last"), page);
        control->setGeometry(10,
                             10,
                             reach.width() - PageScrollArea::kEndMargin - 10,
                             reach.height() - PageScrollArea::kEndMargin - 10);
        page->show();
        return page;
    }

    static QWidget *controlOf(QWidget *page) { return page->findChild<QPushButton *>(); }

    void show(QWidget *page) {
        area->showPage(page);
        QCoreApplication::processEvents(); // the bars show or hide on a queued call
    }

    QScrollBar *bar(Qt::Orientation o) const {
        return o == Qt::Horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
    }
    int barWidth() const { return area->verticalScrollBar()->sizeHint().width(); }
    int barHeight() const { return area->horizontalScrollBar()->sizeHint().height(); }

    /// The control's rectangle as the area shows it now.
    QRect seen(QWidget *control) const {
        return QRect(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
    }

    QWidget window;
    PageScrollArea *area = nullptr;
};

TEST_F(PageScrollAreaTest, ScrolledToTheEndsTheLastControlShowsWithTheEndMarginAfterIt) {
    struct Case {
        const char *name;
        int right;  ///< how far the page reaches: kWidth plus this
        int bottom; ///< kHeight plus this
        bool horizontal;
        bool vertical;
    };
    const int bw = barWidth();
    const int bh = barHeight();
    ASSERT_GT(bw, 2);
    ASSERT_GT(bh, 2);
    const Case cases[] = {
        {"fits exactly", 0, 0, false, false},
        {"a pixel too wide", 1, -bh, true, false},
        {"a pixel too tall", -bw, 1, false, true},
        {"wider, fits but for the horizontal bar's height", 50, -bh / 2, true, true},
        {"taller, fits but for the vertical bar's width", -bw / 2, 50, true, true},
        {"wider, fits even under the horizontal bar", 50, -bh, true, false},
        {"taller, fits even beside the vertical bar", -bw, 50, false, true},
        {"larger both ways", 120, 80, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *shown = page(QSize(kWidth + c.right, kHeight + c.bottom));
        show(shown);
        EXPECT_EQ(bar(Qt::Horizontal)->isVisible(), c.horizontal);
        EXPECT_EQ(bar(Qt::Vertical)->isVisible(), c.vertical);
        for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical})
            bar(o)->setValue(bar(o)->maximum()); // as dragging each bar to its end
        const QRect control = seen(controlOf(shown));
        const QSize room = area->viewport()->size();
        EXPECT_EQ(room, QSize(kWidth - (c.vertical ? bw : 0), kHeight - (c.horizontal ? bh : 0)));
        // Beyond the area, the control is scrolled so far that its margin ends at the area's
        // edge; within it, it stays where the page puts it.
        const QPoint end(kWidth + c.right - PageScrollArea::kEndMargin,
                         kHeight + c.bottom - PageScrollArea::kEndMargin);
        EXPECT_EQ(control.right() + 1, c.horizontal ? room.width() - PageScrollArea::kEndMargin : end.x());
        EXPECT_EQ(control.bottom() + 1, c.vertical ? room.height() - PageScrollArea::kEndMargin : end.y());
        delete shown;
    }
}

TEST_F(PageScrollAreaTest, ANewlyShownPageOpensAtItsTopLeftCorner) {
    QWidget *first = page(QSize(kWidth + 200, kHeight + 200));
    QWidget *second = page(QSize(kWidth + 200, kHeight + 200));
    second->hide();
    show(first);
    for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical})
        bar(o)->setValue(bar(o)->maximum());
    ASSERT_LT(seen(controlOf(first)).left(), 0);
    ASSERT_LT(seen(controlOf(first)).top(), 0);

    first->hide(); // as the tab control turns the page
    second->show();
    show(second);
    EXPECT_EQ(seen(controlOf(second)).topLeft(), QPoint(10, 10));
    EXPECT_EQ(bar(Qt::Horizontal)->value(), 0);
    EXPECT_EQ(bar(Qt::Vertical)->value(), 0);
}

} // namespace
