/*
 * Checks that one start-up call leaves a GuiResources object ready to draw with, and that a
 * gradient reaches its two end colours. The frame images are a separate load, made here after
 * start-up. Pictures are checked for presence or size, not for what they show.
 */
#include "switcher/toolkit/gui_resources.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

TEST(GuiResources, StartUpMakesEveryPictureFontAndBrush) {
    GuiResources gui;
    gui.InitGuiResources(1, 7);
    EXPECT_EQ(gui.versionText, "1.7");
    EXPECT_EQ(gui.brushes[kPageBrush], QColor(218, 222, 232));
    EXPECT_EQ(gui.brushes[4], QColor(44, 189, 250));
    EXPECT_EQ(gui.smallFont.pixelSize(), 12);
    EXPECT_EQ(gui.largeFont.pixelSize(), 19);
    EXPECT_TRUE(gui.consoleFont.fixedPitch());
    EXPECT_GT(gui.metrics.cxScreen, 0);

    for (int i = 0; i < int(IconTable::kResourceIds.size()); ++i)
        EXPECT_FALSE(gui.icons.icon(i).isNull()) << "table index " << i;
    // An index outside the table, on either side, gives a null image, and so does 150, an id that
    // has no picture.
    EXPECT_TRUE(gui.icons.icon(29).isNull());
    EXPECT_TRUE(gui.icons.icon(-1).isNull());
    EXPECT_FALSE(gui.icons.resource(132).isNull()) << "HDMI with a signal";
    EXPECT_TRUE(gui.icons.resource(150).isNull());
    EXPECT_FALSE(DrawIconResource(kProgramIconId).isNull());

    gui.frame.LoadFrameImages();
    EXPECT_EQ(gui.frame.logo.size(), QSize(FrameImages::kLogoWidth, FrameImages::kLogoHeight));
    EXPECT_EQ(gui.frame.buttons[FrameImages::Close][FrameImages::Hot].size(), QSize(16, 16));
}

TEST(GuiResources, GradientRunsFromTheFirstColourToTheSecond) {
    QImage image(10, 20, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    FillGradientRect(
        p, image.rect(), QColor(245, 245, 245), QColor(192, 192, 192), 255, GradientMode::Vertical);
    p.end();
    // The colours differ by 53 over 20 rows, about 2.7 a row, so a tolerance of 3 allows an end
    // row to be one step off.
    EXPECT_NEAR(qRed(image.pixel(5, 0)), 245, 3);
    EXPECT_NEAR(qRed(image.pixel(5, 19)), 192, 3);
    EXPECT_EQ(image.pixel(0, 10), image.pixel(9, 10)) << "vertical: rows are even";
}

} // namespace
