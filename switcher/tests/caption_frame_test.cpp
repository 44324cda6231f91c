/*
 * Checks the geometry, mouse tracking and texts of the window caption against values worked out by
 * hand. Plain values go in and come out, so no window is created. Buttons are numbered from the
 * right end: 0 is close, 1 maximise and 2 minimise.
 */
#include "switcher/toolkit/caption_frame.h"

#include <gtest/gtest.h>

namespace {

TEST(CaptionFrame, ClientAreaLiesInsideTheBordersAndTheCaption) {
    // The borders take 2 pixels at the left, right and bottom and 34 at the top: 800 - 4 = 796
    // wide and 600 - 36 = 564 high.
    EXPECT_EQ(CalcFrameBorders(QRect(0, 0, 800, 600)), QRect(2, 34, 796, 564));
    EXPECT_EQ(CalcFrameBorders(QRect(-100, 50, 1920, 1080)), QRect(-98, 84, 1916, 1044));
}

TEST(CaptionFrame, ButtonsSitAtTheRightEndOfTheCaption) {
    // Window 800 wide: close at 776, maximise at 760, minimise at 744, each 16 × 16 from y 10.
    const struct {
        // The rows probe both sides of the edges: 791 and 25 are the last pixels inside close, 792
        // and 26 the first outside. The buttons touch, so 775 already belongs to maximise.
        int x, y;
        CaptionButton hit;
    } cases[] = {
        {776, 10, CaptionButton::Close},
        {791, 25, CaptionButton::Close},
        {792, 10, CaptionButton::None},
        {775, 10, CaptionButton::Maximise},
        {760, 17, CaptionButton::Maximise},
        {759, 17, CaptionButton::Minimise},
        {744, 17, CaptionButton::Minimise},
        {743, 17, CaptionButton::None},
        {780, 9, CaptionButton::None},
        {780, 26, CaptionButton::None},
        {780, 40, CaptionButton::None},
        {780, -3, CaptionButton::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CaptionButtonAt(800, c.x, c.y), c.hit) << c.x << "," << c.y;
    // Two button widths left of close: 1000 - 24 - 2 × 16 = 944.
    EXPECT_EQ(CaptionButtonRect(1000, 2), QRect(944, 10, 16, 16));
}

TEST(CaptionFrame, ButtonsAreRedrawnOnlyWhenTheButtonUnderTheMouseChanges) {
    // A new tracker starts with no button, so a first None is no change. Leaving a button clears
    // its state in the same update that sets the next one's.
    CaptionHitTracker tracker;
    EXPECT_FALSE(tracker.update(CaptionButton::None));
    EXPECT_TRUE(tracker.update(CaptionButton::Close));
    EXPECT_EQ(tracker.state(0), 1);
    EXPECT_FALSE(tracker.update(CaptionButton::Close)) << "moving within one button";
    EXPECT_TRUE(tracker.update(CaptionButton::Maximise));
    EXPECT_EQ(tracker.state(0), 0);
    EXPECT_EQ(tracker.state(1), 1);
    EXPECT_TRUE(tracker.update(CaptionButton::None));
    EXPECT_EQ(tracker.state(1), 0);
}

TEST(CaptionFrame, TitleNamesTheModelAndTheMatrixSize) {
    const CaptionModel modular{QStringLiteral("Modular Matrix"), true, false};
    const CaptionModel hidden{QStringLiteral("Wall Matrix"), true, true};
    const CaptionModel old{QStringLiteral("Old Matrix"), false, false};
    const QString app = QStringLiteral("Matrix Switcher");
    const QString brand = QStringLiteral("Veltaro");
    const QString unsupported = QStringLiteral("Device is not supported");
    // Index -1 gives the bare program name and -2 adds the unsupported text without a model. For
    // the other indexes here the model's flags decide: the first one false adds the unsupported
    // text, the second one true leaves out the size.
    const auto title = [&](int index, const std::optional<CaptionModel> &model, int inputs, int outputs) {
        return FormatCaptionTitle(app, index, model, brand, inputs, outputs, unsupported);
    };
    EXPECT_EQ(title(-1, std::nullopt, 8, 8), "Matrix Switcher");
    EXPECT_EQ(title(-2, std::nullopt, 8, 8), "Matrix Switcher - Device is not supported");
    EXPECT_EQ(title(2, modular, 8, 8), "Matrix Switcher - Veltaro Modular Matrix 8 x 8");
    EXPECT_EQ(title(2, modular, 16, 32), "Matrix Switcher - Veltaro Modular Matrix 16 x 32");
    EXPECT_EQ(title(1, hidden, 8, 8), "Matrix Switcher - Veltaro Wall Matrix");
    EXPECT_EQ(title(3, old, 8, 8), "Matrix Switcher - Veltaro Old Matrix - Device is not supported");
    // A size the table does not know ends at the table's end row, which has no name.
    const CaptionModel endRow{QString(), false, false};
    EXPECT_EQ(title(6, endRow, 24, 24), "Matrix Switcher - Veltaro - Device is not supported");
}

TEST(CaptionFrame, DescramblingKeepsEachCharactersClass) {
    // Worked by hand with the key "Vx7": from the last character back, 's' gets the mask
    // ('V' ^ 7) & 0x3F = 0x11 and reads 'b'; ' ' stays; '6' gets ('7' ^ ' ') & 7 = 7 and reads
    // '1'; the key wraps, and 'a' gets ('V' ^ '6') & 0x3F = 0x20 and reads 'A'.
    EXPECT_EQ(DescrambleString(u"a6 s", u"Vx7"), QStringLiteral("A1 b"));
    EXPECT_EQ(DescrambleString(u"[@VZ~` >y9", u"Vx7"), QStringLiteral("Matrix 8x8"));
    EXPECT_EQ(DescrambleString(kStoredBrandPrefix, kScrambleKey), QStringLiteral("Veltaro"));
    EXPECT_EQ(DescrambleString(u"", u"Vx7"), QString());
}

TEST(CaptionFrame, DescramblingRefusesTextsBeyondItsBuffer) {
    // 259 characters are the longest accepted text; one more gives an empty optional rather than a
    // cut text.
    EXPECT_TRUE(DescrambleString(QString(259, u'A'), u"Vx7").has_value());
    EXPECT_FALSE(DescrambleString(QString(260, u'A'), u"Vx7").has_value());
    EXPECT_FALSE(DescrambleString(u"abc", u"").has_value());
}

} // namespace
