// The matrix program's hidden pages are built when they are first shown or asked for, or before the
// device's first reply reaches the pages; what the user sees and what a reply does stay the same.
#include "matrix_test_support.h"

#include "switcher/shell/main_tab_control.h"

#include "testkit/fake_matrix.h"

#include <QPointer>

namespace {

using namespace MatrixWindow;

const int kBuiltOnDemand[] = {Cec, Osd, Picture, Wall, Firmware, Signal, AdvancedSwitching, PortInfo};

TEST_F(MatrixProgramTest, HiddenPagesWaitUntilTheirTabShowsThemOrTheProgramAsksForThem) {
    usePlaceholderPage(Wall);
    start();
    for (int page : kBuiltOnDemand) {
        EXPECT_TRUE(window().isPageWaiting(page)) << page;
        EXPECT_EQ(app->program.builtWindow(page), nullptr) << page;
    }
    for (int page : {Switch, Network, Debug})
        EXPECT_NE(app->program.builtWindow(page), nullptr) << page;

    // A tab click builds its page and shows it, below the tab strip like the pages built at start.
    app->state.gi_ModelIndex = 2; // identified: the Signal Settings tab is there
    window().FillMainTabItems();
    ASSERT_TRUE(window().selectPage(MatrixTab::Signal));
    // Guarded: a page made again may take the address the first one freed.
    const QPointer<QWidget> signal = app->program.builtWindow(Signal);
    ASSERT_FALSE(signal.isNull());
    EXPECT_TRUE(signal->isVisible());
    EXPECT_EQ(signal->mapTo(window().clientArea(), QPoint(0, 0)),
              QPoint(0, window().tabControl()->pageTop()));
    EXPECT_FALSE(app->window(Switch)->isVisible());
    EXPECT_FALSE(window().isPageWaiting(Signal));

    // Asked for while hidden: built, kept hidden, and told that advanced mode is on.
    window().ToggleAdvancedMode();
    ASSERT_TRUE(window().isPageWaiting(Wall));
    ASSERT_NE(placeholder(Wall), nullptr);
    EXPECT_FALSE(placeholder(Wall)->isVisible());
    EXPECT_TRUE(placeholder(Wall)->advancedMode());
    EXPECT_FALSE(signal.isNull()) << "a page is built once";
    EXPECT_EQ(app->window(Signal), signal.data());
}

TEST_F(MatrixProgramTest, ARebuildLeavesHiddenPagesWaitingAndBuildsTheShownOne) {
    start();
    app->state.gi_ModelIndex = 2;
    window().FillMainTabItems();
    ASSERT_TRUE(window().selectPage(MatrixTab::Picture));
    window().RebuildPages();
    EXPECT_FALSE(window().isPageWaiting(Picture));
    EXPECT_TRUE(app->program.builtWindow(Picture)->isVisible());
    EXPECT_TRUE(window().isPageWaiting(Signal));
}

// The string-debug console and the Network Settings page are not part of the window's first picture:
// they are made right after it, and from then on with every page build.
TEST_F(MatrixProgramTest, PagesBuiltAfterTheFirstPaintWaitOnlyForIt) {
    writeConfig("g_AppAutoConnectFlag=0\r\n");
    make();
    ASSERT_TRUE(program->start());
    for (int page : {Network, Debug})
        EXPECT_TRUE(window().isPageWaiting(page)) << page;
    waitUntilDrawn();
    for (int page : {Network, Debug}) {
        EXPECT_FALSE(window().isPageWaiting(page)) << page;
        ASSERT_NE(app->program.builtWindow(page), nullptr) << page;
        EXPECT_FALSE(app->program.builtWindow(page)->isVisible()) << page;
    }
    window().RebuildPages();
    for (int page : {Network, Debug})
        EXPECT_NE(app->program.builtWindow(page), nullptr) << page;
}

class PagesAndTheDevice : public MatrixProgramTest {
  protected:
    void TearDown() override { endProgram(); }
    FakeMatrix fake;
};

// Pages take some replies only while they exist (the OSD page's settings read after the last
// output's status): the first reply finds them built, and so do the replies after a rebuild for a
// new matrix size.  The pages that show what replies bring from the program's state wait on.
TEST_F(PagesAndTheDevice, TheDevicesFirstReplyFindsThePagesRepliesNeedBuilt) {
    fake.setMatrixSize(8, 8);
    writeConfig("g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=1\r\n");
    start();
    ASSERT_TRUE(window().isPageWaiting(Signal));
    reportFoundDevice(fake.startTcpServer());
    ASSERT_TRUE(app->links.OpenNetworkLink());
    ASSERT_TRUE(app->links.SendRequest(REQ_READ_ALL, 0));
    ASSERT_TRUE(QTest::qWaitFor([this] { return app->state.gb_DeviceIdentified; }, 15000));
    for (int page : kBuiltOnDemand) {
        const bool filledFromState = page != Osd;
        EXPECT_EQ(window().isPageWaiting(page), filledFromState) << page;
        EXPECT_EQ(app->program.builtWindow(page) == nullptr, filledFromState) << page;
    }
}

} // namespace
