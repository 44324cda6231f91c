#include "testkit/screen_child.h"

#include "testkit/started_processes.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ScreenChild {

namespace {

constexpr const char *kChildMarker = "VELTARO_SCREEN_CHILD";

} // namespace

bool InChild() {
    return qEnvironmentVariableIsSet(kChildMarker);
}

void Run(const QString &testName, const QSize &screen) {
    SKIP_WHERE_NO_PROCESS_CAN_START();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,)"
                              R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(screen.width())
                   .arg(screen.height())
                   .toUtf8());
    file.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QLatin1String(kChildMarker), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + testName});
    ASSERT_TRUE(child.waitForFinished(300000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << output.toStdString();
}

bool On(const QSize &screen, const QString &testName) {
    if (QGuiApplication::primaryScreen()->availableGeometry().size() == screen)
        return true;
    if (InChild())
        ADD_FAILURE() << "the screen configuration was not taken";
    else
        Run(testName, screen);
    return false;
}

} // namespace ScreenChild
