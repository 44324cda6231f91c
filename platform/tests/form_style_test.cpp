// The forms' frames: a titled frame's border runs through the middle of its title's line and stops
// on either side of the title, which stands in from the left border; a flat frame draws no border.
#include "platform/form_style.h"

#include <QGroupBox>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

namespace {

TEST(FormStyle, aFramesBorderStopsOnEitherSideOfItsTitle) {
    Forms::UseFormStyle();
    // A title of blanks draws no text: whatever shows where it stands is the border.
    QGroupBox box(QStringLiteral("                    "));
    box.resize(300, 100);
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title =
        box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    ASSERT_GT(title.width(), 20);
    const QImage picture = box.grab().toImage();
    const int middle = box.fontMetrics().height() / 2;
    const QRgb background = picture.pixel(picture.width() / 2, 1);
    EXPECT_NE(picture.pixel(picture.width() - 20, middle), background)
        << "the border's top line beyond the title";
    for (int x = title.left(); x <= title.right(); ++x)
        ASSERT_EQ(picture.pixel(x, middle), background) << "the border crosses the title at x = " << x;
}

// The title keeps clear of the frame's left border and of a neighbour's border just beside it.
TEST(FormStyle, aFramesTitleStandsInFromItsLeftBorder) {
    Forms::UseFormStyle();
    QGroupBox box(QStringLiteral("Windows"));
    box.resize(200, 100);
    const QImage picture = box.grab().toImage();
    const QRgb background = picture.pixel(picture.width() / 2, picture.height() / 2);
    // Where the title's line of text runs, the first columns show nothing but the border's top
    // line, which runs through the middle of that line, and the left border.
    const int middle = box.fontMetrics().height() / 2;
    int firstLetter = -1;
    for (int x = 1; x < picture.width() && firstLetter < 0; ++x) {
        for (int y = 0; y < box.fontMetrics().height() + 2; ++y) {
            if (y != middle && picture.pixel(x, y) != background)
                firstLetter = x;
        }
    }
    EXPECT_GE(firstLetter, Forms::kTitleIndent) << "the title's first letter";
    EXPECT_LE(firstLetter, Forms::kTitleIndent + 2) << "the title's first letter";
}

// A scroll bar's block is what a user reads as the block: darker than its track, and where the bar's
// value puts it (at the top at the start, at the bottom at the end).  The colours down the bar's
// middle between its arrow buttons: one run of the block's colour in the track's.
TEST(FormStyle, aScrollBarsBlockIsDarkerThanItsTrackAndStandsAtItsValue) {
    Forms::UseFormStyle();
    struct Bar : QScrollBar {
        using QScrollBar::initStyleOption;
    } bar;
    bar.setOrientation(Qt::Vertical);
    bar.resize(17, 300);
    bar.setRange(0, 8);
    bar.setPageStep(16);
    for (const int value : {0, 4, 8}) {
        SCOPED_TRACE(value);
        bar.setValue(value);
        QStyleOptionSlider option;
        bar.initStyleOption(&option);
        const QRect track =
            bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, &bar);
        ASSERT_GT(track.height(), 200);
        const QImage picture = bar.grab().toImage();
        const int x = track.center().x();
        const QRgb trackColour = 0xFFF0F0F0;
        const QRgb blockColour = 0xFFCDCDCD;
        int first = -1;
        int last = -1;
        for (int y = track.top(); y <= track.bottom(); ++y) {
            const QRgb shown = picture.pixel(x, y);
            ASSERT_TRUE(shown == trackColour || shown == blockColour)
                << "y = " << y << ": " << std::hex << shown;
            if (shown == blockColour) {
                ASSERT_TRUE(first < 0 || last == y - 1) << "the block in one piece";
                first = first < 0 ? y : first;
                last = y;
            }
        }
        ASSERT_GE(first, 0) << "a block";
        EXPECT_NEAR(last - first + 1, track.height() * 16 / 24, 2) << "the block's length shows the page";
        if (value == 0) {
            EXPECT_EQ(first, track.top());
        }
        if (value == 8) {
            EXPECT_EQ(last, track.bottom());
        }
        if (value == 4) {
            EXPECT_GT(first, track.top());
            EXPECT_LT(last, track.bottom());
        }
    }
}

TEST(FormStyle, aFlatFrameIsAPlainContainer) {
    Forms::UseFormStyle();
    QWidget window;
    window.resize(200, 100);
    QGroupBox box(&window);
    box.setFlat(true);
    box.setGeometry(10, 10, 150, 60);
    const QImage picture = window.grab().toImage();
    const QRgb background = picture.pixel(2, 2);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(picture.pixel(x, y), background) << "drawn at " << x << "," << y;
    }
}

} // namespace
