// The pages' combo boxes make their drop-down lists only when they drop down, with the width the
// page asked for.
#include "switcher/toolkit/page_combo_box.h"
#include "switcher/toolkit/port_combo.h"

#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(PageComboBox, TheListIsMadeWhenItDropsDownWithTheWidthAskedFor) {
    QWidget page;
    auto *combo = new PageComboBox(&page);
    combo->setGeometry(10, 10, 60, 22);
    FillPortCombo(combo, {QStringLiteral("Input 1"), QStringLiteral("Input 2")}, 1, true, true, 110);
    EXPECT_EQ(combo->findChild<QAbstractItemView *>(), nullptr) << "no list before it drops down";
    EXPECT_EQ(combo->currentIndex(), 1);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    combo->showPopup();
    EXPECT_EQ(combo->view()->minimumWidth(), 130); // 110, and 20 more for a wide list
    EXPECT_GE(combo->view()->window()->width(), 130);
    combo->hidePopup();

    // A plain combo box gets the width at once.
    QComboBox plain;
    FillPortCombo(&plain, {QStringLiteral("Output 1")}, 0, true, false, 110);
    EXPECT_EQ(plain.view()->minimumWidth(), 110);
}

} // namespace
