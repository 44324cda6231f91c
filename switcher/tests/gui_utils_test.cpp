/*
 * Checks the toolkit's small helper functions: hex digits, substring search, window placement and
 * version text. Each is called directly with fixed values, with no window or screen, because the
 * screen's size or available area is passed in as an argument. Most expected values sit at an edge
 * of a rule, such as the characters next to the digits or an odd difference in size.
 */
#include "switcher/toolkit/gui_utils.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

TEST(GuiUtils, HexCharactersMapToTheirValuesAndEverythingElseToZero) {
    const struct {
        char c;
        int value;
    } cases[] = {{'0', 0},
                 {'9', 9},
                 {'a', 10},
                 {'f', 15},
                 {'A', 10},
                 {'F', 15},
                 {'g', 0},
                 {'G', 0},
                 {' ', 0},
                 {'/', 0},
                 {':', 0},
                 {'\xB0', 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(HexCharToValue(c.c), c.value) << c.c;
        // The cast to unsigned char makes '\xB0' the code unit 0x00B0; where char is signed,
        // converting it directly would give 0xFFB0.
        EXPECT_EQ(HexWCharToValue(char16_t(static_cast<unsigned char>(c.c))), std::uint32_t(c.value)) << c.c;
    }
    EXPECT_EQ(HexWCharToValue(u'\uFF21'), 0u) << "a full-width A is no digit";
}

TEST(GuiUtils, FindNthSubstringCountsFurtherMatchesWithoutOverlap) {
    const QString text = QStringLiteral("ab--ab--ab");
    EXPECT_EQ(FindNthSubstring(text, u"ab", 0), 0);
    EXPECT_EQ(FindNthSubstring(text, u"ab", 1), 4);
    EXPECT_EQ(FindNthSubstring(text, u"ab", 2), 8);
    EXPECT_EQ(FindNthSubstring(text, u"ab", 3), -1);
    // The search goes on behind the whole match, so the second one is at 2; overlapping matches
    // would give 1.
    EXPECT_EQ(FindNthSubstring(QStringLiteral("aaaa"), u"aa", 1), 2) << "matches do not overlap";
    EXPECT_EQ(FindNthSubstring(text, u"AB", 0), -1) << "case-sensitive";
    // This view is empty but not null and gives the text's length, 10, even for n = 5; the null
    // view below gives -1.
    EXPECT_EQ(FindNthSubstring(text, QStringView(u""), 5), text.size()) << "an empty pattern: the end";
    EXPECT_EQ(FindNthSubstring(QString(), u"ab", 0), -1);
    EXPECT_EQ(FindNthSubstring(text, QStringView(), 0), -1);
}

TEST(GuiUtils, CentringOnASmallerScreenGivesNegativeCoordinates) {
    PageRect main{0, 0, 1920, 1080};
    CentreRectOnScreen(main, 2560, 1440);
    EXPECT_EQ(main, (PageRect{320, 180, 1920, 1080}));
    CentreRectOnScreen(main, 1366, 768);
    EXPECT_EQ(main, (PageRect{-277, -156, 1920, 1080}));
    // (1365 - 1920) / 2 is -277.5 and (767 - 1080) / 2 is -156.5; rounding down would give -278
    // and -157.
    CentreRectOnScreen(main, 1365, 767);
    EXPECT_EQ(main.left, -277) << "truncated towards zero";
    EXPECT_EQ(main.top, -156);
}

TEST(GuiUtils, VersionTextIsTheMajorAndTheFourthNumber) {
    EXPECT_EQ(FormatVersionText(1, 7), "1.7");
    EXPECT_EQ(FormatVersionText(0, 0), "0.0");
    EXPECT_EQ(FormatVersionText(12, 345), "12.345");
}

} // namespace

TEST(GuiUtils, AWindowBesideItsOwnerStaysInsideTheAvailableArea) {
    const QRect screen(0, 0, 1366, 740); // below it, a task bar
    const QSize console(480, 555);
    struct Case {
        const char *what;
        QRect owner;
        QRect expected;
    };
    // The right side is tried first: 810 + 480 = 1290 fits into 1366. Otherwise the left is taken
    // if it fits, 500 - 480 = 20, and failing both the right edge, 1366 - 480 = 886, where the
    // console overlaps its owner. The low owner's top of 400 becomes 740 - 555 = 185.
    const Case cases[] = {
        {"room on the right", QRect(10, 20, 800, 600), QRect(810, 20, 480, 555)},
        {"no room on the right: on the left", QRect(500, 20, 800, 600), QRect(20, 20, 480, 555)},
        {"no room on either side: at the right edge", QRect(100, 20, 1070, 604), QRect(886, 20, 480, 555)},
        {"low owner: moved up to keep the bottom in", QRect(10, 400, 800, 300), QRect(810, 185, 480, 555)},
        {"owner above the area: at its top", QRect(10, -50, 800, 600), QRect(810, 0, 480, 555)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BesideRect(c.owner, console, screen), c.expected) << c.what;
}
