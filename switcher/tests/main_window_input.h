#pragma once
// Input to the switcher programs' main window as a user gives it.
#include "switcher/shell/main_tab_control.h"
#include "switcher/shell/main_window.h"

#include "testkit/user_input.h"

#include <gtest/gtest.h>

#include <algorithm>

/// A left click on a page's tab; the page is current afterwards.
inline void ClickPageTab(MainWindow &window, int page) {
    const std::vector<int> &map = window.tabControl()->tabMap();
    const auto at = std::find(map.begin(), map.end(), page);
    ASSERT_NE(at, map.end()) << "no tab for page " << page;
    ASSERT_NO_FATAL_FAILURE(ClickTab(window.tabControl()->tabBar(), int(at - map.begin())));
    ASSERT_EQ(window.currentPage(), page);
}

/// The language chosen in the list on the tab strip, as a user picks it there.
inline void ChooseLanguage(MainWindow &window, const QString &language) {
    ChooseListEntry(window.languageCombo(), language);
}
