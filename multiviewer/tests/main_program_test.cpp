// The program Veltaro_Multiviewer itself, started as a user starts it on the simulator: its own
// process, offscreen, with a settings file and a protocol log of the test's own.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 20000;

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(MultiviewerProgram, StartsOffscreenOnItsSimulatorAndReadsTheReportedLayout)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString settings = home.filePath(QStringLiteral("Veltaro_Multi.ini"));
    const QString log = home.filePath(QStringLiteral("protocol.log"));
    {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("selectedmodel=VMV-44W\r\n");
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VELTARO_BIN_DIR "/Veltaro_Multiviewer"),
                  {QStringLiteral("/s"), QStringLiteral("/i:") + settings, QStringLiteral("/p:") + log});
    ASSERT_TRUE(program.waitForStarted(kWaitMs)) << program.errorString().toStdString();

    // The poll has read the current output back: the simulator's layout report came in.
    const bool reported =
        QTest::qWaitFor([&] { return readText(log).contains(QStringLiteral(" OUT1 MULTIVIEW-SYNC SINGLE")); }, kWaitMs);
    const QString sent = readText(log);
    EXPECT_EQ(program.state(), QProcess::Running); // still up: its window and its poll run on
    program.kill();
    program.waitForFinished(kWaitMs);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    ASSERT_TRUE(reported) << sent.toStdString() << errors.toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral(" GET OUT1 MULTIVIEW-SYNC"))) << sent.toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral(" GET VERSION"))) << sent.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("runtime error"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("Sanitizer"))) << errors.toStdString();
}

} // namespace
