// The matrix program's read-all on its real path: the program (MatrixApp with its pages, offscreen)
// connects at start over its serial link to the fake matrix on a pseudo-terminal, and its own link,
// reply dispatcher and follow-up requests run the read-all.  The time runs from the read-all request
// being queued (the Switch page's "Reading..." line) to the dispatch of the read-all's last reply
// (the last answer the pages act on before the link falls quiet).  The reference is the floor the
// link's pacing allows: for each frame sent after the first, the 50 ms pause that precedes it, plus
// every frame's bytes on the wire at the link's rate (none on a pseudo-terminal).  Done for 16 x 16
// and 64 x 64 devices, one program per round, the rounds sharing the program's settings files (the
// first round adapts the program to the device's size, as a first connection does).
#include "bench/bench_support.h"

#include "matrix/matrix_app.h"
#include "matrix/matrix_network.h"
#include "platform/serial_port_list.h"
#include "testkit/fake_matrix.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

constexpr int kRounds = 5;
constexpr int kPauseMs = 50;
constexpr double kTarget = 1.1;
constexpr int kQuietMs = 800;

using Round = Bench::FloorRound;

/// Makes the hook note the time after doing what it did.
template <typename... Args> void chain(std::function<void(Args...)> &hook, std::function<void()> note) {
    hook = [previous = hook, note](Args... args) {
        if (previous)
            previous(args...);
        note();
    };
}

Round readAll(int ports, const SettingsFolders &folders) {
    FakeMatrix fake;
    fake.setMatrixSize(ports, ports);
    qputenv(SerialPortList::kPinsVariable, ("COM3=" + fake.startPty()).toLocal8Bit());

    MatrixNetwork network;
    auto app = std::make_unique<MatrixApp>(folders);
    app->quit = [] {};
    network.install(*app);
    QElapsedTimer clock;
    double started = -1;
    double last = -1;
    int startFrames = 0;
    const auto note = [&] { last = double(clock.nsecsElapsed()) / 1e6; };
    SwitchPageHooks &page = app->dispatcher.hooks.switchPage;
    page.AppendStatusText = [previous = page.AppendStatusText, &started, &startFrames, &fake, &clock,
                             note](const QString &text, bool clear) {
        if (previous)
            previous(text, clear);
        if (clear && text.endsWith(QStringLiteral("..."))) { // "Reading...": the request was queued
            started = double(clock.nsecsElapsed()) / 1e6;
            startFrames = fake.receivedCount();
        }
        note();
    };
    chain(page.RefreshPortSelection, note);
    chain(app->dispatcher.hooks.wallPage.FillScenarioCombos, note);
    chain(app->dispatcher.hooks.wallPage.ParseWallGroupReply, note);
    chain(app->dispatcher.hooks.signalPage.ShowInputSelectCheck, note);
    clock.start();
    Round round;
    if (!app->WinMain())
        return round;
    // The read-all is over when nothing was sent or dispatched for a while.
    int frames = -1;
    QElapsedTimer quiet;
    quiet.start();
    while (clock.elapsed() < 30000 && quiet.elapsed() < kQuietMs) {
        QTest::qWait(20);
        if (fake.receivedCount() != frames || double(clock.nsecsElapsed()) / 1e6 - last < 20) {
            frames = fake.receivedCount();
            quiet.restart();
        }
    }
    // The read-all's frames begin with its request 0x95, which may have reached the device before
    // the page wrote its line.
    const QList<std::uint8_t> received = fake.receivedCommands();
    const qsizetype request = received.lastIndexOf(std::uint8_t(0x95), startFrames);
    const QList<std::uint8_t> sent = received.mid(request >= 0 ? request : startFrames);
    if (started < 0 || sent.isEmpty())
        return round;
    round.ok = true;
    round.ms = last - started;
    // A pseudo-terminal moves the bytes at once: only the pauses between frames remain.
    round.floorMs = double(sent.size() - 1) * kPauseMs;
    for (const std::uint8_t command : sent)
        round.frames += QStringLiteral("%1 ").arg(command, 2, 16, QLatin1Char('0'));
    app.reset();
    return round;
}

} // namespace

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kRounds;
    for (const int ports : {16, 64}) {
        QTemporaryDir user, program;
        if (!Bench::writeSettings(user.filePath(QStringLiteral("config.ini")),
                                  "[USER-DATA]\r\ng_AppAutoConnectFlag=1\r\nmatrix_info.ctrl_mode=0\r\n"
                                  "g_wcsCOMPort_Last=COM3\r\ng_iIndex_BaudRate=8\r\n"))
            return 1;
        const std::string label = QStringLiteral("read-all %1x%1").arg(ports).toStdString();
        const Bench::FloorRuns runs =
            Bench::runAgainstFloor(rounds, label, [&] { return readAll(ports, {user.path(), program.path()}); });
        std::printf("read-all %dx%d over a pseudo-terminal: \"Reading...\" queued -> last reply dispatched, "
                    "median %.1f ms; floor %.0f ms = pauses before the frames after the first, frames sent: %s\n",
                    ports, ports, Bench::statsOf(runs.times).median, runs.last.floorMs, qPrintable(runs.last.frames));
        Bench::printRatio(QStringLiteral("read-all %1x%1 / floor").arg(ports).toStdString(), Bench::statsOf(runs.ratios),
                          kTarget);
    }
    return 0;
}
