// The video-wall program's connect on its real path: the program (VideoWallApp with its pages,
// offscreen) connects at start over its serial link to a fake chain of units on a pseudo-terminal,
// and its own link, dispatcher and model-detect timer walk the chain.  The time runs from the
// read-all request reaching the chain to the end of the detection (the model-detect timer fires;
// the pages are rebuilt for the chain after it).  The reference is the floor the design allows: the 500 ms the detection waits after
// the last registration, plus the 50 ms pause before each chain query after the first up to it.
// Done for chains of 3 and 10 units of 4 outputs, one program per round.
#include "bench/bench_support.h"

#include "videowall/videowall_app.h"

#include "platform/serial_port_list.h"
#include "testkit/fake_chain.h"
#include "testkit/fake_matrix.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

constexpr int kRounds = 5;
constexpr int kPauseMs = 50;
constexpr int kDetectMs = 500;
constexpr double kTarget = 1.1;
constexpr int kOutputsPerUnit = 4;

using Round = Bench::FloorRound;

Round connect(int units, const SettingsFolders &folders) {
    FakeMatrix fake;
    FakeChain chain(std::vector<int>(std::size_t(units), kOutputsPerUnit));
    fake.setAnswerer(chain.answerer());
    qputenv(SerialPortList::kPinsVariable, ("COM3=" + fake.startPty()).toLocal8Bit());
    auto app = std::make_unique<VideoWallApp>(folders);
    app->quit = [] {};
    app->network->link().setInterfaceList([] { return QList<QHostAddress>(); });
    // The detection ends when the model-detect timer fires (the pages are rebuilt after it).
    qint64 detected = -1;
    for (ShellTimer &timer : app->program.timers)
        if (timer.id == VideoWallApp::IDT_MODEL_DETECT)
            timer.expired = [&detected, &fake, expired = timer.expired](MainWindow &window) {
                detected = fake.elapsedMs();
                expired(window);
            };
    Round round;
    if (!app->WinMain())
        return round;
    QElapsedTimer wait;
    wait.start();
    while (app->state.gi_OutputNum != units * kOutputsPerUnit && wait.elapsed() < 30000)
        QTest::qWait(1);
    const QList<qint64> at = fake.receivedAtMs();
    if (app->state.gi_OutputNum != units * kOutputsPerUnit || at.isEmpty() || detected < 0)
        return round;
    round.ok = true;
    round.ms = double(detected - at.first());
    // The queries of units 1 ... units - 1 each wait their pause; the last registration then starts
    // the 500 ms (the unanswered query after it runs inside them).
    round.floorMs = kDetectMs + double(units - 1) * kPauseMs;
    app->links.CloseSerialLink();
    app.reset();
    return round;
}

} // namespace

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kRounds;
    for (const int units : {3, 10}) {
        bool written = true;
        const std::string label = "connect to " + std::to_string(units) + " units";
        const Bench::FloorRuns runs = Bench::runAgainstFloor(rounds, label, [&] {
            QTemporaryDir user, program;
            written = written && Bench::writeSettings(user.filePath(QStringLiteral("config.ini")),
                                                      "[USER-DATA]\r\nmatrix_info.ctrl_mode=0\r\ng_wcsCOMPort_Last=COM3\r\n");
            return written ? connect(units, {user.path(), program.path()}) : Round{};
        });
        if (!written)
            return 1;
        std::printf("connect to %d units over a pseudo-terminal: first chain query -> model-detect timer fired, median %.1f ms; "
                    "floor %.0f ms = 500 ms after the last registration + 50 ms before each later frame\n",
                    units, Bench::statsOf(runs.times).median, runs.last.floorMs);
        Bench::printRatio(QStringLiteral("connect to %1 units / floor").arg(units).toStdString(), Bench::statsOf(runs.ratios),
                          kTarget);
    }
    return 0;
}
