// The extender's window and its About box lie inside a laptop's screen (1366 x 768).
#include "extender/tests/main_window_fixture.h"

#include "testkit/fit_check.h"
#include "testkit/screen_child.h"

#include <QScreen>
#include <QTest>

namespace {

constexpr QSize kLaptop{1366, 768};

class ExtenderOnALaptop : public MainWindowTest {};

TEST_F(ExtenderOnALaptop, theWindowAndItsAboutBoxLieInsideTheScreen) {
    if (!ScreenChild::On(kLaptop,
                         QStringLiteral("ExtenderOnALaptop.theWindowAndItsAboutBoxLieInsideTheScreen")))
        return;
    openWindow({});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QRect available = window->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window->frameGeometry()));
    QRect about;
    FitCheck::CheckModal([&] { window->cmdABOUT_Click(); },
                         [&](QWidget *box) {
                             about = box->frameGeometry();
                             return QStringList();
                         });
    EXPECT_FALSE(about.isEmpty());
    EXPECT_TRUE(available.contains(about))
        << about.x() << "," << about.y() << " " << about.width() << "x" << about.height();
}

} // namespace
