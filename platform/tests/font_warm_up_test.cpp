// The font database read ahead on a worker: fonts the user-interface thread resolves meanwhile,
// including one whose files it registers itself, come out as they do without the worker.
// Each test runs in a process of its own (ctest), so the worker does the database's first reading.
#include "platform/designed_fonts.h"
#include "platform/font_warm_up.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

TEST(FontWarmUp, FontsResolvedWhileTheWorkerReadsAreTheInstalledTwins) {
    Forms::StartFontWarmUp({QStringLiteral("Arial"), QStringLiteral("Consolas"), QStringLiteral("Tahoma")});
    const struct {
        const char *face;
        int pixels;
        bool bold;
        const char *family;
    } cases[] = {
        {"Arial", 12, false, "Liberation Sans"},
        {"Arial", 19, true, "Liberation Sans"},
        {"Consolas", 14, false, "Liberation Mono"},
        {"Tahoma", 11, false, "Tahoma"},                 // registered from its files by this thread
        {"MS Sans Serif", 11, false, "Liberation Sans"}, // not asked for ahead
    };
    std::vector<int> widths;
    for (const auto &c : cases) {
        const QFont font = Forms::DesignedPixelFont(QLatin1String(c.face), c.pixels, c.bold);
        const QFontInfo shown(font);
        EXPECT_EQ(shown.family(), QLatin1String(c.family)) << c.face;
        EXPECT_EQ(shown.pixelSize(), c.pixels) << c.face;
        EXPECT_EQ(shown.bold(), c.bold) << c.face;
        widths.push_back(QFontMetrics(font).horizontalAdvance(QStringLiteral("Output 16")));
    }
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000)) << "the worker ends";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const QFont font =
            Forms::DesignedPixelFont(QLatin1String(cases[i].face), cases[i].pixels, cases[i].bold);
        EXPECT_EQ(QFontMetrics(font).horizontalAdvance(QStringLiteral("Output 16")), widths[i])
            << cases[i].face;
    }
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Liberation Mono")));
}

} // namespace
