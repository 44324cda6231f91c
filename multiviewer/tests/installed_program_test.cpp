// The multiviewer installed as a user installs it (`cmake --install` into a prefix of the test's
// own) and started from the prefix's bin/: the program and its data files arrive together, and the
// program started through the link finds its data files and runs on its simulator.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 60000;

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/// Runs `cmake --install` of the build tree's multiviewer into the prefix; false with the output.
bool install(const QString& prefix, QString& output)
{
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(VELTARO_CMAKE),
                {QStringLiteral("--install"), QStringLiteral(VELTARO_BUILD_DIR), QStringLiteral("--prefix"), prefix,
                 QStringLiteral("--component"), QStringLiteral("veltaro_multiviewer")});
    const bool finished = cmake.waitForFinished(kWaitMs);
    output = QString::fromLocal8Bit(cmake.readAll());
    return finished && cmake.exitStatus() == QProcess::NormalExit && cmake.exitCode() == 0;
}

TEST(InstalledMultiviewer, StartsFromItsPrefixWithItsDataFiles)
{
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
    const QDir built(QStringLiteral(VELTARO_BIN_DIR));
    const QStringList dataFiles = built.entryList({QStringLiteral("Veltaro_Multi_*.ini"),
                                                   QStringLiteral("Veltaro Multiviewer_*.lng")}, QDir::Files);
    EXPECT_EQ(dataFiles.size(), 4);
    for (const QString& name : dataFiles)
        EXPECT_EQ(readText(programFolder.filePath(name)), readText(built.filePath(name))) << name.toStdString();

    // Started through the link, as a user on the prefix's PATH starts it: it reads the models file
    // beside itself (the model of the settings file is one of them) and polls the simulator.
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
    program.setWorkingDirectory(home.path()); // nothing found by way of the working folder
    program.start(link.filePath(), {QStringLiteral("/s"), QStringLiteral("/i:") + settings, QStringLiteral("/p:") + log});
    ASSERT_TRUE(program.waitForStarted(kWaitMs)) << program.errorString().toStdString();
    const bool reported =
        QTest::qWaitFor([&] { return readText(log).contains(QStringLiteral(" OUT1 MULTIVIEW-SYNC SINGLE")); }, kWaitMs);
    EXPECT_EQ(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished(kWaitMs);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(reported) << readText(log).toStdString() << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("Sanitizer"))) << errors.toStdString();
}

} // namespace
