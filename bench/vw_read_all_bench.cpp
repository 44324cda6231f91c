// The video-wall program's read-all on its real path: the program (VideoWallApp with its pages,
// offscreen) connects at start over its serial link to a fake chain of units on a pseudo-terminal,
// and its own link, dispatcher, model-detect timer and follow-up requests walk the chain, detect
// the installation, read every unit's routes, then every port and the wall configuration.  The
// time runs from the read-all request reaching the chain (its first frame 0x95) to the end of the
// paint pass that shows the chain's last answer before the link falls quiet; the frames timed are every frame
// the read-all sent. The reference is the floor the link's pacing allows: for each frame sent after the
// first, the 50 ms pause that precedes it; before each long wall-configuration frame its 500 ms;
// for the query of the unit past the chain's end, which no unit answers, its whole time-out (the
// 500 ms the detection waits after the last registration runs inside it); every frame's bytes on
// the wire take no time on a pseudo-terminal.  Done for chains of 3 and 10 units of 4 outputs, one
// program per round.
#include "bench/bench_support.h"

#include "videowall/videowall_app.h"
#include "videowall/videowall_commands.h"
#include "videowall/videowall_link_variant.h"

#include "platform/serial_port_list.h"
#include "switcher/link/device_command.h"
#include "switcher/link/frame_codec.h"
#include "testkit/fake_chain.h"
#include "testkit/fake_matrix.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

constexpr int kRounds = 5;
constexpr int kPauseMs = 50;
constexpr double kTarget = 1.05;
constexpr int kOutputsPerUnit = 4;
/// Longer than the longest designed wait between two frames (an unanswered query's time-out).
constexpr int kQuietMs = CommandTimeout::kDefault + 500;
/// A reply is shown by the paint pass that starts this soon after it, or it changed nothing shown.
constexpr qint64 kShownWithinMs = 500;

using Round = Bench::FloorRound;

Round readAll(int units, const SettingsFolders &folders) {
    FakeMatrix fake;
    FakeChain chain(std::vector<int>(std::size_t(units), kOutputsPerUnit));
    fake.setAnswerer(chain.answerer());
    qputenv(SerialPortList::kPinsVariable, ("COM3=" + fake.startPty()).toLocal8Bit());
    const Bench::PaintTimes paints([&fake] { return fake.elapsedMs(); });

    auto app = std::make_unique<VideoWallApp>(folders);
    app->quit = [] {};
    app->network->link().setInterfaceList([] { return QList<IpAddress>(); });
    Round round;
    if (!app->WinMain())
        return round;
    // The read-all is over when the link has nothing queued and nothing arrived or was sent for
    // longer than any designed wait.
    Bench::waitUntilQuiet(
        [&]() -> std::optional<qint64> {
            if (app->links.serialLink().queuedCommands() > 0)
                return std::nullopt;
            return fake.receivedCount() + fake.sent().size(); // both only grow
        },
        kQuietMs,
        60000);
    const QList<QByteArray> sent = fake.received();
    const QList<qint64> at = fake.receivedAtMs();
    const QList<qint64> answeredAt = fake.sentAtMs();
    if (app->state.gi_OutputNum != units * kOutputsPerUnit || sent.isEmpty() || answeredAt.isEmpty() ||
        FrameCommand(sent.first()) != VideoWallCommands::kCmdChain)
        return round;
    // The last reply is shown at the end of the paint pass that follows it.
    const qint64 shown = paints.shownAfter(answeredAt.last(), kShownWithinMs);
    round.ok = true;
    round.shown = shown >= 0;
    round.ms = double((shown >= 0 ? shown : answeredAt.last()) - at.first());
    round.frameCount = int(sent.size());
    round.floorMs = 0;
    for (qsizetype i = 0; i < sent.size(); ++i) {
        const QByteArray &frame = sent.at(i);
        const std::uint8_t command = FrameCommand(frame);
        if (i > 0)
            round.floorMs += kPauseMs;
        round.floorMs += VideoWallSerialPauseBeforeMs(frame);
        const QByteArray data = FrameData(frame);
        if (command == VideoWallCommands::kCmdChain && !data.isEmpty() && std::uint8_t(data.at(0)) >= units)
            round.floorMs += CommandTimeout::kDefault; // the query past the last unit: nobody answers
        round.frames += QStringLiteral("%1 ").arg(command, 2, 16, QLatin1Char('0'));
    }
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
        const std::string label = "read-all of " + std::to_string(units) + " units";
        const Bench::FloorRuns runs = Bench::runAgainstFloor(rounds, label, [&] {
            QTemporaryDir user, program;
            written = written && Bench::writeSettings(
                                     user.filePath(QStringLiteral("config.ini")),
                                     "[USER-DATA]\r\nmatrix_info.ctrl_mode=0\r\ng_wcsCOMPort_Last=COM3\r\n");
            return written ? readAll(units, {user.path(), program.path()}) : Round{};
        });
        if (!written)
            return 1;
        std::printf(
            "video-wall read-all of %d units over a pseudo-terminal: %d frames, read-all request at the "
            "chain -> "
            "its last answer shown, median %.1f ms; floor %.0f ms = pauses before the frames after the "
            "first, 500 ms "
            "before each long wall frame, the time-out of the query past the last unit; frames sent: %s\n",
            units,
            runs.last.frameCount,
            Bench::statsOf(runs.times).median,
            runs.last.floorMs,
            qPrintable(runs.last.frames));
        Bench::printRatio(QStringLiteral("video-wall read-all %1 units / floor").arg(units).toStdString(),
                          Bench::statsOf(runs.ratios),
                          kTarget);
    }
    return 0;
}
