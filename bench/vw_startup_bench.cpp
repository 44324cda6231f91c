// How long the video-wall program takes to show its main window, as a ratio to a bare Qt window
// started the same way.  Each run is a whole process started by the benchmark (this executable
// again, with a child switch), offscreen: one child starts the video-wall program as main() does,
// the other shows an empty QWidget.  After the first pass of its event loop a child writes "shown"
// to its standard output; the time from the process's start to that line is its start-up.  The
// counter "ratio" is the median video-wall start-up over the median bare start-up; it should stay
// under 1.5.  The program's settings choose the serial link, so it searches no network; with no
// serial port its connect attempt fails at once, as on a PC without the device.
#include "videowall/videowall_app.h"

#include "platform/app_folders.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kChildSwitch[] = "--startup-child";
constexpr int kRuns = 9;
constexpr char kShown[] = "shown\n";

/// One child process: the window is built and shown, then the event loop runs once and ends.
int runChild(int argc, char **argv) {
    QApplication app(argc, argv);
    const QString kind = QString::fromLocal8Bit(argv[2]);
    std::unique_ptr<VideoWallApp> videoWall;
    std::unique_ptr<QWidget> bare;
    if (kind == u"videowall") {
        AppFolders::setProgramFolder(QString::fromLocal8Bit(argv[3]));
        videoWall = std::make_unique<VideoWallApp>(SettingsFolders::forProgram(kVideoWallUserFolder));
        if (!videoWall->WinMain())
            return 1;
    } else {
        bare = std::make_unique<QWidget>();
        bare->resize(640, 480);
        bare->show();
    }
    QTimer::singleShot(0, &app, [] {
        std::fputs(kShown, stdout);
        std::fflush(stdout);
        QApplication::quit();
    });
    return app.exec();
}

/// Milliseconds from a child process's start to its window shown; -1 when it failed.
double timeChild(const QString &kind, const QString &programFolder, const QProcessEnvironment &environment) {
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), {QLatin1String(kChildSwitch), kind, programFolder});
    QByteArray output;
    while (!output.contains(kShown) && child.waitForReadyRead(30000))
        output += child.readAllStandardOutput();
    const double shown = double(timer.nsecsElapsed()) / 1e6;
    if (!child.waitForFinished(30000) || child.exitCode() != 0 || !output.contains(kShown))
        return -1;
    return shown;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void StartUp(benchmark::State &state) {
    QTemporaryDir home;
    QTemporaryDir programFolder;
    const QString userFolder = home.path() + QStringLiteral("/Kestro/Videowall");
    QFile config(userFolder + QStringLiteral("/config.ini"));
    if (!QDir().mkpath(userFolder) || !config.open(QIODevice::WriteOnly) ||
        config.write("[USER-DATA]\r\nmatrix_info.ctrl_mode=0\r\n") < 0) {
        state.SkipWithError("cannot write the settings file");
        return;
    }
    config.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    double ratio = 0;
    for (auto _ : state) {
        std::vector<double> bare;
        std::vector<double> videoWall;
        for (int run = 0; run < kRuns; ++run) {
            bare.push_back(timeChild(QStringLiteral("bare"), programFolder.path(), environment));
            videoWall.push_back(timeChild(QStringLiteral("videowall"), programFolder.path(), environment));
        }
        if (*std::min_element(bare.begin(), bare.end()) < 0 ||
            *std::min_element(videoWall.begin(), videoWall.end()) < 0) {
            state.SkipWithError("a child process failed");
            return;
        }
        ratio = median(videoWall) / median(bare);
        state.SetIterationTime(median(videoWall) / 1000);
        std::printf("main window shown after %.1f ms, a bare Qt window after %.1f ms: ratio %.3f\n",
                    median(videoWall), median(bare), ratio);
    }
    state.counters["ratio"] = ratio;
}

} // namespace

BENCHMARK(StartUp)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    if (argc >= 4 && std::strcmp(argv[1], kChildSwitch) == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
