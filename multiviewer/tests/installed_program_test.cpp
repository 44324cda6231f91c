// The multiviewer installed as a user installs it (`cmake --install` into a prefix of the test's
// own) and started from the prefix's bin/: the program and its data files arrive together, and the
// program started through the link finds its data files and runs on its simulator.
#include "multiviewer/tests/simulator_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 60000;

/// Runs `cmake --install` of the build tree's multiviewer into the prefix; false with the output.
bool install(const QString &prefix, QString &output) {
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(VELTARO_CMAKE),
                {QStringLiteral("--install"),
                 QStringLiteral(VELTARO_BUILD_DIR),
                 QStringLiteral("--prefix"),
                 prefix,
                 QStringLiteral("--component"),
                 QStringLiteral("veltaro_multiviewer")});
    const bool finished = cmake.waitForFinished(kWaitMs);
    output = QString::fromLocal8Bit(cmake.readAll());
    return finished && cmake.exitStatus() == QProcess::NormalExit && cmake.exitCode() == 0;
}

TEST(InstalledMultiviewer, StartsFromItsPrefixWithItsDataFiles) {
    QTemporaryDir prefix;
    QTemporaryDir home;
    ASSERT_TRUE(prefix.isValid() && home.isValid());
    QString output;
    ASSERT_TRUE(install(prefix.path(), output)) << output.toStdString();

    // The program and every data file the build puts beside it, side by side in the prefix.
    const QFileInfo link(prefix.filePath(QStringLiteral("bin/Veltaro_Multiviewer")));
    ASSERT_TRUE(link.isSymLink()) << output.toStdString();
    const QDir programFolder = QFileInfo(link.canonicalFilePath()).dir();
    EXPECT_TRUE(QFileInfo(programFolder.filePath(QStringLiteral("Veltaro_Multiviewer"))).isExecutable());
    const QDir built(QStringLiteral(VELTARO_PROGRAM_DIR));
    const QStringList dataFiles = built.entryList(
        {QStringLiteral("Veltaro_Multi_*.ini"), QStringLiteral("Veltaro Multiviewer_*.lng")}, QDir::Files);
    EXPECT_EQ(dataFiles.size(), 4);
    for (const QString &name : dataFiles)
        EXPECT_EQ(ReadText(programFolder.filePath(name)), ReadText(built.filePath(name)))
            << name.toStdString();

    // Started through the link, as a user on the prefix's PATH starts it: it reads the models file
    // beside itself (the model of the settings file is one of them) and polls the simulator.
    // Its working folder holds nothing of the program: what it finds, it finds beside itself.
    const SimulatorRun run = RunOnSimulator(link.filePath(), home.path(), home.path(), kWaitMs);
    ASSERT_TRUE(run.started) << run.errors.toStdString();
    EXPECT_TRUE(run.stillRunning);
    EXPECT_TRUE(run.reported) << run.log.toStdString() << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("Sanitizer"))) << run.errors.toStdString();
}

} // namespace
