#pragma once
// The video-wall program connected over a pseudo-terminal to the fake chain of two units with four
// outputs each, detected and read, with the advanced Settings page shown; and a 2 x 2 group spliced
// on the start-up wall as the screen menu splices it.
#include "videowall/tests/fake_chain_program.h"

#include "matrix/video_wall_page.h"
#include "matrix/wall_page_program.h"

#include "switcher/wall/video_wall.h"
#include "switcher/wall/wall_canvas.h"
#include "switcher/wall/wall_menus.h"

class ConnectedChainTest : public FakeChainProgramTest {
  protected:
    /// Started on the chain, the chain detected and read; the advanced Settings page shown.
    void connectAndOpenSettings() {
        makeOnChain();
        start();
        detectChain(fake, 2);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return app->state.gb_DeviceAnswered && tabs().contains("Video Wall"); }, 15000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return app->state.ports.output(7) && app->state.ports.output(7)->boardTypeKnown; }, 5000))
            << "the outputs' types are read after the connect";
        settle(fake);
        window().ToggleAdvancedMode();
        ASSERT_TRUE(window().selectPage(VideoWallTab::Settings));
    }

    /// The frames the fake received, without the markers the tests' synchronisation sends.
    qsizetype framesReceived() const { return DeviceSync::WithoutMarkers(fake.received()).size(); }
    /// No port record holds anything the chain reported.
    void expectPortTablesReset() {
        const VideoWallProgram::PortTables &ports = app->state.ports;
        for (int k = 0; k < ports.outputCount(); ++k)
            EXPECT_TRUE(*ports.output(k) == VideoWallProgram::OutputPortRecord{}) << "output " << k;
        for (int k = 0; k < ports.inputCount(); ++k)
            EXPECT_TRUE(*ports.input(k) == VideoWallProgram::InputPortRecord{}) << "input " << k;
    }

    VideoWallPage &wallPage() { return *dynamic_cast<VideoWallPage *>(app->window(VideoWallWindow::Wall)); }
    VideoWall &wall() { return wallPage().program().wall(); }

    /// Splices screens 0, 1, 4 and 5 of the start-up wall (2 rows of 4) as the screen menu does.
    void spliceTwoByTwo() {
        ASSERT_TRUE(window().selectPage(VideoWallTab::Wall));
        const auto centre = [&](int i) {
            const PanelRecord &p = wall().panels()[std::size_t(i)];
            return QPoint((p.cellLeft + p.cellRight) / 2, (p.cellTop + p.cellBottom) / 2);
        };
        ASSERT_EQ(wall().SelectWallRectangle(centre(0), centre(5)), 4);
        wallPage().MenuCommand(WallMenuId::kSplice);
        ASSERT_TRUE(wall().HasSplicedScreen());
        settle(fake);
        ASSERT_TRUE(window().selectPage(VideoWallTab::Settings));
    }
};
