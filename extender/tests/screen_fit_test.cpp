// The extender's window and its About box lie inside a laptop's screen (1366 x 768).
#include "extender/tests/main_window_fixture.h"

#include "testkit/fit_check.h"
#include "testkit/screen_child.h"

#include <QTest>

namespace {

constexpr QSize kLaptop{1366, 768};

class ExtenderOnALaptop : public MainWindowTest {};

TEST_F(ExtenderOnALaptop, theWindowAndItsAboutBoxLieInsideTheScreen) {
    // On returns false in a process without this screen, after running the test in a child process
    // that has it; the string must therefore match the suite and test name exactly.
    if (!ScreenChild::On(kLaptop,
                         QStringLiteral("ExtenderOnALaptop.theWindowAndItsAboutBoxLieInsideTheScreen")))
        return;
    openWindow({});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QStringList defects = FitCheck::BeyondScreen(window.get(), QStringLiteral("frmMAIN"));
    // Set only inside the box callback: if no About box came up, its check would add no defects
    // and the test would pass without it.
    bool aboutShown = false;
    defects += FitCheck::CheckModal([&] { window->cmdABOUT_Click(); },
                                    [&](QWidget *box) {
                                        aboutShown = true;
                                        return FitCheck::BeyondScreen(box, QStringLiteral("frmABOUT"));
                                    });
    EXPECT_TRUE(aboutShown);
    // Findings for both windows are gathered first, so one failure lists them all.
    EXPECT_TRUE(defects.isEmpty()) << defects.join(QLatin1Char('\n')).toStdString();
}

} // namespace
