// The Video Wall page's canvas offscreen: what it draws, and the mouse, wheel and keys on it.
#include "switcher/wall/wall_canvas.h"

#include "switcher/wall/video_wall.h"
#include "switcher/wall/wall_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Shows a real canvas over a wall model and sends it input events. The tests act on the canvas and
// read the result from `wall`, which both share.
class WallCanvasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the configuration builds the panels, so that they are laid out from this
        // corner.
        wall.setOrigin(QPoint(20, 20));
        // A 4 × 4 wall of 16 outputs whose panels 0, 1, 4 and 5 form one spliced screen.
        WallGroupTable table{4, 4, {}};
        // Panel k shows output k. The four flagged entries are the top-left 2 × 2 block of a wall
        // with four columns.
        for (int k = 0; k < 16; ++k) {
            const bool spliced = k == 0 || k == 1 || k == 4 || k == 5;
            table.entries.push_back({std::uint8_t(spliced ? 1 : 0), 0, std::uint8_t(k)});
        }
        ASSERT_TRUE(ApplyWallConfig(wall, table, 16, QStringLiteral("Screen"), nullptr));
        // The wall ends at 20 + 4 × 100 = 420 by 20 + 4 × 90 = 380, so every panel is inside the
        // canvas and can be clicked and grabbed.
        canvas.resize(460, 420);
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    }

    // Renders the canvas anew on each call, so the colour reflects the wall as it is now. Widget
    // coordinates are used as image pixels, which holds at a device pixel ratio of 1.
    QColor shown(int panel) {
        const PanelRecord &p = wall.panels()[std::size_t(panel)];
        return canvas.grab().toImage().pixelColor((p.cellLeft + p.cellRight) / 2, p.cellBottom - 10);
    }
    QPoint centre(int panel) const {
        const PanelRecord &p = wall.panels()[std::size_t(panel)];
        return {(p.cellLeft + p.cellRight) / 2, (p.cellTop + p.cellBottom) / 2};
    }
    // Sent directly and not posted: the wall has already changed when this returns. An angle delta
    // of 120 is one notch of a common wheel.
    void wheel(int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(centre(0)),
                          canvas.mapToGlobal(QPointF(centre(0))),
                          QPoint(),
                          QPoint(0, delta),
                          Qt::NoButton,
                          modifiers,
                          Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(&canvas, &event);
    }

    // Declared before the canvas, which is built on it: members are constructed in this order and
    // destroyed in reverse.
    VideoWall wall{VideoWall::kMatrixSide};
    WallCanvas canvas{wall, Qt::darkGray};
};

TEST_F(WallCanvasTest, DrawsSplicedFreeAndSelectedPanels) {
    EXPECT_EQ(shown(5), QColor(0, 255, 0)) << "spliced";
    EXPECT_EQ(shown(2), QColor(217, 217, 217)) << "free";
    // The drag from 10 to 15 covers 10, 11, 14 and 15; the colour is then read from 11, which is
    // neither end of it.
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, centre(10));
    QTest::mouseMove(&canvas, centre(15));
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, centre(15));
    EXPECT_EQ(wall.selectedCount(), 4);
    EXPECT_EQ(shown(11), QColor(0, 255, 255)) << "selected";

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/pictures");
    // Saving a pixmap does not create missing folders.
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/video_wall_4x4_spliced.png");
    ASSERT_TRUE(canvas.grab().save(path)) << path.toStdString();
}

TEST_F(WallCanvasTest, ControlWheelZoomsWithinItsRange) {
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(wall.cellWidth(), 100) << "the wheel alone does not zoom";
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(wall.cellWidth(), 104);
    EXPECT_EQ(wall.cellHeight(), 94);
    // From 104 × 94, twenty more notches would reach 184 × 174.
    for (int i = 0; i < 20; ++i)
        wheel(120, Qt::ControlModifier);
    EXPECT_EQ(wall.cellWidth(), 150);
    EXPECT_EQ(wall.cellHeight(), 140);
}

TEST_F(WallCanvasTest, ClicksAndArrowKeysMoveTheCursor) {
    int moves = 0;
    canvas.cursorMoved = [&] { ++moves; };
    QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, centre(5));
    EXPECT_EQ(wall.cursor(), 5);
    EXPECT_TRUE(wall.panels()[0].marked) << "the whole spliced screen is marked";
    QTest::keyClick(&canvas, Qt::Key_Right);
    EXPECT_EQ(wall.cursor(), 6);
    EXPECT_FALSE(wall.panels()[0].marked);
    // The wall starts at (20, 20), so this click misses it, and cursorMoved is not called: the
    // count stays at the click and the key.
    QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(wall.cursor(), 6) << "outside the wall nothing happens";
    EXPECT_EQ(moves, 2);
}

// The rectangle between 2 and 4 spans three columns and two rows, and so holds all four spliced
// panels. The band is drawn during the drag regardless; the refusal comes on release.
TEST_F(WallCanvasTest, ADragOverASplicedScreenSelectsNothing) {
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, centre(2));
    QTest::mouseMove(&canvas, centre(4));
    EXPECT_FALSE(canvas.rubberBand().isNull());
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, centre(4));
    EXPECT_EQ(wall.selectedCount(), 0);
    EXPECT_TRUE(canvas.rubberBand().isNull());
}

} // namespace
