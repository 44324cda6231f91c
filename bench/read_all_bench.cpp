// The matrix program's read-all on its real path: the program (MatrixApp with its pages, offscreen)
// connects at start over its serial link to the fake matrix on a pseudo-terminal, and its own link,
// reply dispatcher and follow-up requests run the whole read-all sequence, from the size request to
// the OSD settings of the first output and whatever follows them, until the link falls quiet.  The
// time runs from the read-all's first frame (the size request 0x95) reaching the device to the end
// of the paint pass that shows the device's answer to the read-all's last frame; the frames timed
// are every frame the read-all sent (the OSD clock's time sync may go out among them, and counts
// apart).  The reference is the floor the link's pacing allows: for each frame sent after the
// first, the 50 ms pause that precedes it, plus every frame's bytes on the wire at the link's rate
// (none on a pseudo-terminal).  Done for 16 x 16 and 64 x 64 devices, one program per round, the
// rounds sharing the program's settings files (the first round adapts the program to the device's
// size, as a first connection does).
#include "bench/bench_support.h"

#include "matrix/matrix_app.h"
#include "matrix/matrix_network.h"
#include "platform/serial_port_list.h"
#include "switcher/link/device_command.h"
#include "switcher/link/frame_codec.h"
#include "testkit/fake_matrix.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRounds = 5;
constexpr int kPauseMs = 50;
constexpr double kTarget = 1.05;
constexpr int kDeadlineMs = 60000;
/// Longer than the longest designed wait between two frames (an unanswered command's time-out).
constexpr int kQuietMs = CommandTimeout::kDefault + 500;
/// A reply is shown by the paint pass that starts this soon after it, or it changed nothing shown.
constexpr qint64 kShownWithinMs = 500;
constexpr std::uint8_t kSizeRequest = 0x95;
constexpr std::uint8_t kOsdSettingsRead = 0x84;
constexpr std::uint8_t kOsdLine = 0x85;
constexpr std::uint8_t kAllPorts = 254;

/// The OSD clock's time sync: a text line for every port.
bool IsTimeSync(const QByteArray &frame) {
    return FrameCommand(frame) == kOsdLine && FrameData(frame).startsWith(char(kAllPorts));
}

using Round = Bench::FloorRound;

/// Index of the first frame of the command from `from` on, or -1.
qsizetype indexOf(const QList<QByteArray> &frames, std::uint8_t command, qsizetype from = 0) {
    for (qsizetype i = from; i < frames.size(); ++i)
        if (FrameCommand(frames.at(i)) == command)
            return i;
    return -1;
}

Round readAll(int ports, const SettingsFolders &folders) {
    FakeMatrix fake;
    fake.setMatrixSize(ports, ports);
    qputenv(SerialPortList::kPinsVariable, ("COM3=" + fake.startPty()).toLocal8Bit());
    const Bench::PaintTimes paints([&fake] { return fake.elapsedMs(); });

    MatrixNetwork network;
    auto app = std::make_unique<MatrixApp>(folders);
    app->quit = [] {};
    network.install(*app);
    Round round;
    if (!app->WinMain())
        return round;
    // Over when, for longer than any designed wait, the link has had nothing queued and sent the
    // device nothing but the OSD clock's time sync.
    const bool quiet = Bench::waitUntilQuiet(
        [&]() -> std::optional<qint64> {
            const QList<QByteArray> received = fake.received();
            if (app->links.serialLink().queuedCommands() > 0)
                return std::nullopt;
            return std::count_if(
                received.begin(), received.end(), [](const QByteArray &f) { return !IsTimeSync(f); });
        },
        kQuietMs,
        kDeadlineMs);
    const QList<QByteArray> received = fake.received();
    const QList<qint64> receivedAt = fake.receivedAtMs();
    const QList<qint64> sentAt = fake.sentAtMs();
    const qsizetype first = indexOf(received, kSizeRequest);
    qsizetype last = received.size() - 1;
    while (last > first && IsTimeSync(received.at(last)))
        --last;
    if (!quiet || first < 0 || indexOf(received, kOsdSettingsRead, first) < 0)
        return round;
    // The last reply: the device's first answer to the read-all's last frame (it answers as a frame
    // arrives); shown at the end of the paint pass that follows it.
    const auto answer = std::lower_bound(sentAt.begin(), sentAt.end(), receivedAt.at(last));
    const qint64 replied = answer == sentAt.end() ? receivedAt.at(last) : *answer;
    const qint64 shown = paints.shownAfter(replied, kShownWithinMs);
    round.ok = true;
    round.shown = shown >= 0;
    round.ms = double((shown >= 0 ? shown : replied) - receivedAt.at(first));
    // A pseudo-terminal moves the bytes at once: only the pauses between frames remain.
    round.floorMs = double(last - first) * kPauseMs;
    for (qsizetype i = first; i <= last; ++i) {
        if (IsTimeSync(received.at(i)))
            continue;
        ++round.frameCount;
        round.frames += QStringLiteral("%1 ").arg(FrameCommand(received.at(i)), 2, 16, QLatin1Char('0'));
    }
    round.timeSyncFrames = int(last - first + 1) - round.frameCount;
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
        const Bench::FloorRuns runs = Bench::runAgainstFloor(rounds, label, [&] {
            return readAll(ports, {user.path(), program.path()});
        });
        std::printf(
            "read-all %dx%d over a pseudo-terminal: %d frames (and %d of the OSD clock's time sync among "
            "them), first frame at the device -> the last reply shown, median %.1f ms; floor %.0f ms = "
            "pauses "
            "before the frames after the first; frames sent: %s\n",
            ports,
            ports,
            runs.last.frameCount,
            runs.last.timeSyncFrames,
            Bench::statsOf(runs.times).median,
            runs.last.floorMs,
            qPrintable(runs.last.frames));
        Bench::printRatio(QStringLiteral("read-all %1x%1 / floor").arg(ports).toStdString(),
                          Bench::statsOf(runs.ratios),
                          kTarget);
    }
    return 0;
}
