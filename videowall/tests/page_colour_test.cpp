// The video-wall program's pages in their class colour, as a user sees them (every tab, in advanced
// mode): around the controls of each page.
#include "videowall/tests/fake_chain_program.h"

#include "switcher/tests/page_background.h"
#include "switcher/toolkit/gui_resources.h"

namespace {

TEST_F(FakeChainProgramTest, EveryPageShowsThePageColourAroundItsControls) {
    startOnChain(fake, chain);
    detectChain(fake, 2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return app->state.gi_OutputNum == 8; }, 5000));
    settle(fake);
    activate();
    ASSERT_NO_FATAL_FAILURE(TypeKey(Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier)); // every tab
    ASSERT_EQ(window().tabControl()->tabMap().size(), std::size_t(VideoWallTab::Count));
    ExpectEveryPageInColour(window(), kPageColour);
}

} // namespace
