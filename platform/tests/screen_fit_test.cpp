/*
 * Checks how a form designed larger than the screen, or placed past its edge, is made to fit. Each
 * test gives ScreenChild::On a screen size and its own full name, and goes on only when that
 * returns true. On the small screen the tall form has to scroll and, once unloaded, return to its
 * designed size; on the large screen it has to stay as designed. A small form past the edge is
 * moved without being resized.
 */
#include "platform/screen_fit.h"

#include "platform/form.h"
#include "testkit/screen_child.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Wide enough for the 870 pixels of frmTALL but too low for its 843, as 768 is less; only vertical
// scrolling is needed. The large screen below has room both ways.
constexpr QSize kLaptop{1366, 768};
constexpr QSize kLargeScreen{1600, 1000};

// A dialog of the settings dialog's largest size (870 x 843 pixels), its closing button at the
// bottom right.
class frmTALL : public Forms::Form {
  public:
    frmTALL() : Form("frmTALL") {
        setCaption("Tall");
        // Form sizes are in twips, 15 to the pixel: 13050 / 15 = 870 and 12645 / 15 = 843.
        setClientSize(13050, 12645);
        setBorderStyle(Forms::BorderStyle::FixedSingle);
        labTOP = add<QLabel>("labTOP", {120, 120, 3000, 255});
        labTOP->setText("Top");
        // Left, top, width and height in twips. The button ends at 12450, or 830 pixels, close to
        // the form's lower edge and so out of sight on the laptop screen.
        cmdDONE = add<QPushButton>("cmdDONE", {11400, 12000, 1500, 450});
        cmdDONE->setText("Done");
    }
    QLabel *labTOP = nullptr;
    QPushButton *cmdDONE = nullptr;
};

// The closing button's place on the window as designed: 11400, 12000 twips, 1500 x 450.
constexpr QRect kDoneDesigned{760, 800, 100, 30};

// The control's place in window coordinates, scrolling included, so the result changes as the area
// scrolls and has to be taken anew after that.
QRect onWindow(const QWidget *control) {
    return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
}

TEST(ScreenFit, ADialogTallerThanTheScreenScrollsUntilItsLastControlShows) {
    // The text has to match the suite and test name, so renaming the test means changing it here
    // too.
    if (!ScreenChild::On(
            kLaptop, QStringLiteral("ScreenFit.ADialogTallerThanTheScreenScrollsUntilItsLastControlShows")))
        return;
    frmTALL form;
    for (int round = 0; round < 2; ++round) { // shown again after an unload, it scrolls again
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const QRect available = form.screen()->availableGeometry();
        EXPECT_TRUE(available.contains(form.frameGeometry())) << round;
        // The designed size is still reported in full although the window itself is smaller.
        EXPECT_EQ(Forms::DesignedClientSize(&form), QSize(870, 843));
        auto *area = form.findChild<QScrollArea *>();
        ASSERT_NE(area, nullptr);
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << "the width fits: no horizontal bar";
        // Proves that the button starts out of sight; otherwise the check after scrolling would
        // show nothing.
        EXPECT_FALSE(form.rect().contains(onWindow(form.cmdDONE)));
        area->ensureWidgetVisible(form.cmdDONE);
        EXPECT_TRUE(area->viewport()->geometry().contains(onWindow(form.cmdDONE)));
        // Asserted because the checks below and the next round both start from an unloaded form.
        ASSERT_TRUE(form.Unload());
        EXPECT_EQ(form.size(), QSize(870, 843)) << "unloaded, the form is as designed";
        EXPECT_EQ(onWindow(form.cmdDONE), kDoneDesigned) << "and its button where it was put";
    }

    // A control added and a size set while the form shows land in the scrolled area.
    form.Show();
    // The parent is clientArea(), not the form, so that the label scrolls along with the designed
    // controls.
    QLabel *late = new QLabel("Late", form.clientArea());
    late->move(60, 860); // below the designed height: reachable only in the larger client
    // 13500 / 15 = 900 pixels, so a label at 860 lies within the new height but past the old 843.
    form.setClientSize(13050, 13500);
    EXPECT_EQ(Forms::DesignedClientSize(&form), QSize(870, 900));
    EXPECT_TRUE(form.screen()->availableGeometry().contains(form.frameGeometry()));
    auto *area = form.findChild<QScrollArea *>();
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->viewport()->geometry().contains(onWindow(late)));
    area->ensureWidgetVisible(late);
    EXPECT_TRUE(area->viewport()->geometry().contains(onWindow(late)))
        << "the late control scrolls into view";
}

TEST(ScreenFit, WhereTheDesignFitsNothingChanges) {
    if (!ScreenChild::On(kLargeScreen, QStringLiteral("ScreenFit.WhereTheDesignFitsNothingChanges")))
        return;
    frmTALL form;
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.size(), QSize(870, 843));
    EXPECT_EQ(onWindow(form.cmdDONE), kDoneDesigned);
    // Bars may exist as long as they are hidden; with none at all the loop simply passes.
    for (const QScrollBar *bar : form.findChildren<QScrollBar *>())
        EXPECT_FALSE(bar->isVisible()) << "no scroll bar";
}

TEST(ScreenFit, AWindowPlacedBeyondTheScreenIsMovedIntoIt) {
    if (!ScreenChild::On(kLaptop, QStringLiteral("ScreenFit.AWindowPlacedBeyondTheScreenIsMovedIntoIt")))
        return;
    Forms::Form form("frmSMALL");
    form.setClientSize(6000, 4500);
    // In pixels, unlike the size above, which is 400 x 300 after dividing by 15. Left there, the
    // window would reach to 1600 x 1000 on a 1366 x 768 screen.
    form.move(1200, 700);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.screen()->availableGeometry().contains(form.frameGeometry()))
        << form.frameGeometry().x() << "," << form.frameGeometry().y();
    // The window fits the screen, so only its position may change, not its size.
    EXPECT_EQ(form.size(), QSize(400, 300));
}

} // namespace
