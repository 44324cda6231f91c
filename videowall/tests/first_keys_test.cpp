// The keys of the video-wall program typed as a user types them, to the widget that has the
// keyboard.  The arrows: from the start, before any click, they switch no tab, and on the Settings
// tab they page its rows, after its tab was clicked and after the pages were built again.  Return:
// it presses the Switch page's button the user chose.
#include "videowall/settings_page.h"
#include "videowall/tests/videowall_test_support.h"

#include "testkit/user_input.h"

#include <QKeySequence>

namespace {

class FirstKeysTest : public VideoWallProgramTest {
  protected:
    ~FirstKeysTest() override { app.reset(); } // before the fake goes

    SettingsPage &settings() { return *dynamic_cast<SettingsPage *>(app->window(VideoWallWindow::Settings)); }

    /// Down, then Up: the Settings page's output rows turn to the next page and back.
    void expectArrowsPageTheOutputRows(const char *when) {
        for (const auto &[key, page] : {std::pair{Qt::Key_Down, 1}, {Qt::Key_Up, 0}}) {
            passBusyGate();
            ASSERT_NO_FATAL_FAILURE(TypeKey(key));
            EXPECT_EQ(window().currentPage(), VideoWallTab::Settings)
                << when << ", key " << QKeySequence(key).toString().toStdString();
            EXPECT_EQ(settings().outputPage(), page)
                << when << ", key " << QKeySequence(key).toString().toStdString();
        }
    }

    /// Started on the chain, which the program has walked and read.
    void startAndDetect() {
        startOnChain(fake, chain);
        detectChain(fake, 3); // the pages are built again for the chain found
        ASSERT_TRUE(QTest::qWaitFor([this] { return app->state.gi_OutputNum == 20; }, 5000));
        settle(fake);
    }

    FakeChain chain{{8, 8, 4}}; // 20 outputs: two pages of output rows
    FakeMatrix fake;
};

TEST_F(FirstKeysTest, ArrowsWorkOnThePageShownFromTheStartAndAfterARebuild) {
    ASSERT_NO_FATAL_FAILURE(startAndDetect());
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
        ASSERT_NO_FATAL_FAILURE(TypeKey(key));
        EXPECT_EQ(window().currentPage(), VideoWallTab::Switch)
            << "before any click, key " << QKeySequence(key).toString().toStdString();
    }

    ASSERT_NO_FATAL_FAILURE(clickTab(VideoWallTab::Settings));
    expectArrowsPageTheOutputRows("after the tab click");
    window().RebuildPages(); // as a detection of another chain does
    expectArrowsPageTheOutputRows("after a page build");
}

} // namespace

// Return presses the button the user chose, though Qt presses none of the page's on Return: the
// status button reached with Tab closes the link ("Connected"), as Space does; clicked, which opens
// the link again, Return closes it again.
TEST_F(FirstKeysTest, ReturnPressesTheStatusButtonTheUserReachedWithTabOrClicked) {
    ASSERT_NO_FATAL_FAILURE(startAndDetect());
    activate();
    auto *page = dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch));
    ASSERT_NE(page, nullptr);
    QWidget *status = page->control(VideoWallSwitchPage::Connect);
    ASSERT_NO_FATAL_FAILURE(TabTo(status));
    ASSERT_TRUE(app->commandLinkOpen());
    passBusyGate();
    ASSERT_NO_FATAL_FAILURE(TypeKey(Qt::Key_Return));
    EXPECT_FALSE(app->commandLinkOpen()) << "Return on the button Tab reached";

    passBusyGate();
    ASSERT_NO_FATAL_FAILURE(ClickAt(status, status->rect().center()));
    ASSERT_TRUE(app->commandLinkOpen());
    passBusyGate();
    ASSERT_NO_FATAL_FAILURE(TypeKey(Qt::Key_Return));
    EXPECT_FALSE(app->commandLinkOpen()) << "Return on the button clicked";
}
