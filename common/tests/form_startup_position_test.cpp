#include "common/form_startup_position.h"

#include "platform/form.h"

#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr const char *kChildMarker = "VELTARO_TWO_SCREEN_CHILD";

// The offscreen platform takes its screens from a configuration file given with the platform
// name, which is fixed for a process: the test runs itself again in a child process with a
// desktop of two screens, the left one reaching above the primary one.
void runInTwoScreenChild(const QString &testName) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", QString("offscreen:configfile=%1/two_screens.json").arg(VELTARO_TEST_DATA));
    env.insert(kChildMarker, "1");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + testName});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
}

struct Case {
    qint32 left, top;                 // wanted, twips
    qint32 expectedLeft, expectedTop; // placed, twips
};

TEST(FormStartupPosition, PlacesInsideATwoScreenDesktopWithNegativeOrigin) {
    if (QGuiApplication::screens().size() < 2) {
        ASSERT_FALSE(qEnvironmentVariableIsSet(kChildMarker)) << "the screen configuration was not taken";
        runInTwoScreenChild("FormStartupPosition.PlacesInsideATwoScreenDesktopWithNegativeOrigin");
        return;
    }
    FormStartupPosition::ReadVirtualScreen();
    const auto vs = FormStartupPosition::state();
    EXPECT_EQ(vs.left, -1280);
    EXPECT_EQ(vs.top, -200);
    EXPECT_EQ(vs.width, 3200);
    EXPECT_EQ(vs.height, 1280);

    Forms::Form form("frmMAIN");
    form.setClientSize(9000, 6000);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const qint32 w = Forms::Width(&form);
    const qint32 h = Forms::Height(&form);
    // Virtual screen in twips: left -19200, top -3000, right 28800, bottom 16200.
    const Case cases[] = {
        {-15000, -1995, -15000, -1995}, // on the left monitor, above the primary: kept
        {28000, 1500, 28800 - w, 1500}, // right edge beyond: moved left until it meets it
        {150, 16000, 150, 16200 - h},   // bottom edge beyond: moved up
        {-30000, -9000, -19200, -3000}, // before the left and top edges: moved onto them
    };
    for (const Case &c : cases) {
        qint32 left = c.left;
        qint32 top = c.top;
        FormStartupPosition::PlaceForm(&form, &form, left, top);
        EXPECT_EQ(left, c.expectedLeft) << c.left;
        EXPECT_EQ(top, c.expectedTop) << c.top;
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return Forms::Left(&form) == left && Forms::Top(&form) == top; }, 2000))
            << Forms::Left(&form) << "," << Forms::Top(&form) << " wanted " << left << "," << top;
    }

    // Wider and taller than the whole desktop (designed so; once shown it would fit the screen): it
    // ends at the left and top edges.
    form.Unload();
    form.setClientSize(60000, 30000);
    qint32 left = 2000000000;
    qint32 top = 2000000000;
    FormStartupPosition::PlaceForm(&form, &form, left, top);
    EXPECT_EQ(left, -19200);
    EXPECT_EQ(top, -3000);
}

} // namespace
