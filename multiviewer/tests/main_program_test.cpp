// The program Veltaro_Multiviewer itself, started as a user starts it on the simulator: its own
// process, offscreen, with a settings file and a protocol log of the test's own.
#include "multiviewer/tests/simulator_run.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 20000;

TEST(MultiviewerProgram, StartsOffscreenOnItsSimulatorAndReadsTheReportedLayout) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const SimulatorRun run =
        RunOnSimulator(QStringLiteral(VELTARO_BIN_DIR "/Veltaro_Multiviewer"), home.path(), {}, kWaitMs);
    ASSERT_TRUE(run.started) << run.errors.toStdString();
    // The poll has read the current output back: the simulator's layout report came in.
    ASSERT_TRUE(run.reported) << run.log.toStdString() << run.errors.toStdString();
    EXPECT_TRUE(run.stillRunning); // its window and its poll ran on
    EXPECT_TRUE(run.log.contains(QStringLiteral(" GET OUT1 MULTIVIEW-SYNC"))) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral(" GET VERSION"))) << run.log.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("runtime error"))) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("Sanitizer"))) << run.errors.toStdString();
}

} // namespace
