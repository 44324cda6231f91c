// The matrix program's pages in their class colour, as a user sees them on a 4 x 4 device (every tab
// there, the CEC Control tab included, in advanced mode): around the controls of each page and in
// the crosspoint view's empty background.
#include "matrix/tests/switching_test_support.h"

#include "switcher/tests/page_background.h"
#include "switcher/toolkit/gui_resources.h"

namespace {

TEST_F(SwitchingTest, EveryPageShowsThePageColourAroundItsControls) {
    realSignalPage = true;
    startOnTcp(4, 4);
    ASSERT_TRUE(connectAndRead());
    activate();
    ASSERT_NO_FATAL_FAILURE(TypeKey(Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier)); // every tab
    ASSERT_TRUE(window().tabControl()->tabMap().size() == MatrixTab::Count)
        << tabs().join(u'|').toStdString();
    ExpectEveryPageInColour(window(), kPageColour);

    ASSERT_NO_FATAL_FAILURE(clickTab(MatrixTab::Switch));
    EXPECT_EQ(ShownBackground(&view()), kPageColour.name()) << "the crosspoint view";
}

} // namespace
