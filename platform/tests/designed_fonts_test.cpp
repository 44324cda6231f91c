// The designed typefaces resolve to installed fonts of the same widths, at their size on a 96-dpi
// desktop, whatever font the application or the desktop was given.
#include "platform/designed_fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace {

TEST(DesignedFonts, EachFaceTakesItsInstalledTwinAtItsSizeOnANinetySixDpiDesktop) {
    const QFont desktop = QApplication::font();
    // The application font is made serif and 20 points, unlike the expected results, so a size or
    // family inherited from it would show up in the checks below.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 20)); // a desktop's own choice
    const struct {
        const char *face;
        double points;
        const char *family;
        // Pixels are points times 96/72: 8.25 points give 11 and 6 give 8, while 10 points come to
        // 13.33 and are expected as 13.
        int pixels;
    } cases[] = {
        {"MS Sans Serif", 8.25, "Liberation Sans", 11},
        {"Arial", 6, "Liberation Sans", 8},
        {"Arial Narrow", 6, "Liberation Sans Narrow", 8},
        {"Times New Roman", 12, "Liberation Serif", 16},
        {"Courier New", 8.25, "Liberation Mono", 11},
        {"Consolas", 10, "Liberation Mono", 13},
        {"Tahoma", 8.25, "Tahoma", 11},
    };
    for (const auto &c : cases) {
        const QFont font = Forms::DesignedFont(QLatin1String(c.face), c.points);
        const QFontInfo shown(font);
        EXPECT_EQ(shown.family(), QLatin1String(c.family))
            << c.face << " (is scripts/setup's font installed?)";
        EXPECT_EQ(shown.pixelSize(), c.pixels) << c.face;
    }
    EXPECT_EQ(QFontInfo(Forms::DefaultFormFont()).pixelSize(), 11);
    EXPECT_TRUE(QFontInfo(Forms::DesignedFont(QStringLiteral("Arial"), 8.25, true)).bold());
    EXPECT_EQ(Forms::InstalledFamily(QStringLiteral("Wingdings")), QStringLiteral("Wingdings"))
        << "unknown: as given";
    // The application font is shared by the whole process, so it is put back for later tests. The
    // checks above are all EXPECT, which carry on after a failure, so this line is still reached.
    QApplication::setFont(desktop);
}

TEST(DesignedFonts, ConsolasKeepsItsAdvanceOfFiftyFiveHundredthsOfTheHeight) {
    // Ten digits are measured and averaged: 0.55 of 40 pixels is 22 per digit, give or take 0.4. A
    // face advancing 0.6 of its height would give 24 and fail.
    const QFontMetricsF metrics(Forms::DesignedPixelFont(QStringLiteral("Consolas"), 40));
    EXPECT_NEAR(metrics.horizontalAdvance(QStringLiteral("0123456789")) / 10, 0.55 * 40, 0.4);
}

} // namespace
