// The video-wall program under a run of unasked replies: the program (VideoWallApp with its pages,
// offscreen) connects at start over its serial link to a fake chain of 4, 8 and 4 outputs whose
// outputs 2 and 10 are fiber boards, reads it all, and then the chain sends 5000 type reports of
// those boards, 500 a second, in turn (veltaro_fake_matrix --fiber-burst).  Each report asks the
// program to read that output's signal again.  Timed, from the last report leaving the chain: until
// the window shows a route report the chain sends after the run (frames are handled in order, so
// the window has handled the whole run then), against a target of 5 s; then a route clicked on the
// Switch page, until its frame reaches the chain.  Also told: the signal reads the chain received
// after the run was handled, and the length of the status box's text.
#include "bench/bench_support.h"

#include "videowall/route_grid.h"
#include "videowall/videowall_app.h"
#include "videowall/videowall_pages.h"
#include "videowall/videowall_switch_page.h"

#include "platform/serial_port_list.h"
#include "switcher/link/device_command.h"
#include "switcher/link/frame_codec.h"
#include "testkit/fake_matrix_session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRounds = 3;
constexpr int kReports = 5000;
constexpr int kReportsASecond = 500;
constexpr double kFreeTargetMs = 5000;
constexpr int kDeadlineMs = 180000;
/// Longer than the longest designed wait between two frames (an unanswered query's time-out).
constexpr int kQuietMs = CommandTimeout::kDefault + 500;
constexpr std::uint8_t kStatusRead = 0xB7;
constexpr char kSignalReadFlags = char(0xA0);
constexpr std::uint8_t kRoute = 0x01;

struct Round {
    bool ok = false;
    double freeMs = 0;
    double routeMs = -1;
    int readsAfter = 0;
    qsizetype statusLength = 0;
};

/// Waits until the link has nothing queued and nothing arrived or was sent for kQuietMs.
bool waitUntilQuiet(VideoWallApp &app, const FakeMatrix &fake) {
    return Bench::waitUntilQuiet(
        [&]() -> std::optional<qint64> {
            if (app.links.serialLink().queuedCommands() > 0)
                return std::nullopt;
            return fake.receivedCount() + fake.sent().size(); // both only grow
        },
        kQuietMs,
        kDeadlineMs);
}

Round burst(const SettingsFolders &folders) {
    Round round;
    FakeMatrixSession session;
    QStringList words{QStringLiteral("--chain"),
                      QStringLiteral("4,8,4"),
                      QStringLiteral("--fiber-outputs"),
                      QStringLiteral("2,10"),
                      QStringLiteral("--fiber-burst"),
                      QStringLiteral("1,%1,%2").arg(kReports).arg(kReportsASecond)};
    QString error;
    if (!session.configure(words, error))
        return round;
    FakeMatrix &fake = session.fake();
    qputenv(SerialPortList::kPinsVariable, ("COM3=" + fake.startPty()).toLocal8Bit());
    auto app = std::make_unique<VideoWallApp>(folders);
    app->quit = [] {};
    app->network->link().setInterfaceList([] { return QList<IpAddress>(); });
    if (!app->WinMain() || !waitUntilQuiet(*app, fake) || app->state.gi_OutputNum != 16)
        return round;

    session.tick(fake.elapsedMs());
    const qint64 lastReport = fake.sentAtMs().constLast();
    QElapsedTimer all;
    all.start();
    while (fake.elapsedMs() <= lastReport && all.elapsed() < kDeadlineMs)
        QTest::qWait(20);
    // Then unit 1 reports that its second output (output 6) shows input 2: frames are handled in
    // the order they came, so once the cell shows it the window has handled the whole run.
    auto *page = dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch));
    if (!page)
        return round;
    const auto cell = [page](int output, int input) -> const SwitchButton & {
        RouteGrid &grid = page->grid();
        return grid.records()[std::size_t(grid.rowStart(RouteGrid::VideoOutputs, output) + 1 + input)];
    };
    fake.send(FakeMatrix::frame(kRoute, QByteArray::fromHex("010101")));
    while (cell(5, 1).state != SwitchButton::Selected && all.elapsed() < kDeadlineMs)
        QTest::qWait(5);
    if (cell(5, 1).state != SwitchButton::Selected)
        return round;
    const qint64 handledAt = fake.elapsedMs();
    round.freeMs = double(handledAt - lastReport);

    // A route clicked now: input 2 (HD B) for output 1.
    const SwitchButton &hdB = cell(0, 1);
    const int before = fake.receivedCount();
    const qint64 clickedAt = fake.elapsedMs();
    QTest::mouseClick(hdB.button, Qt::LeftButton);
    while (round.routeMs < 0 && all.elapsed() < kDeadlineMs) {
        const QList<QByteArray> frames = fake.received();
        const QList<qint64> at = fake.receivedAtMs();
        for (qsizetype i = before; i < std::min(frames.size(), at.size()); ++i)
            if (FrameCommand(frames.at(i)) == kRoute)
                round.routeMs = double(at.at(i) - clickedAt);
        QTest::qWait(5);
    }
    if (!waitUntilQuiet(*app, fake))
        return round;
    const QList<QByteArray> frames = fake.received();
    const QList<qint64> at = fake.receivedAtMs();
    for (qsizetype i = 0; i < std::min(frames.size(), at.size()); ++i) {
        const QByteArray data = FrameData(frames.at(i));
        round.readsAfter += at.at(i) > handledAt && FrameCommand(frames.at(i)) == kStatusRead &&
                            data.size() >= 3 && data.at(2) == kSignalReadFlags;
    }
    if (auto *box = qobject_cast<QPlainTextEdit *>(page->control(VideoWallSwitchPage::StatusBox)))
        round.statusLength = box->toPlainText().size();
    round.ok = round.routeMs >= 0;
    app->links.CloseSerialLink();
    return round;
}

} // namespace

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kRounds;
    std::vector<double> ratios;
    for (int i = 0; i < rounds; ++i) {
        QTemporaryDir user, program;
        if (!Bench::writeSettings(user.filePath(QStringLiteral("config.ini")),
                                  "[USER-DATA]\r\nmatrix_info.ctrl_mode=0\r\ng_wcsCOMPort_Last=COM3\r\n"))
            return 1;
        const Round r = burst({user.path(), program.path()});
        if (!r.ok) {
            std::printf("video-wall burst of fiber reports: round %d did not finish\n", i);
            continue;
        }
        std::printf(
            "  round %d: %d fiber type reports, %d a second: the window free %.0f ms after the last; "
            "a route clicked then at the chain in %.0f ms; %d signal reads after the run was handled; "
            "status box %lld characters\n",
            i,
            kReports,
            kReportsASecond,
            r.freeMs,
            r.routeMs,
            r.readsAfter,
            static_cast<long long>(r.statusLength));
        ratios.push_back(r.freeMs / kFreeTargetMs);
    }
    std::printf(
        "video-wall after %d unasked fiber type reports: time from the last report until the window has "
        "handled it, against 5 s\n",
        kReports);
    if (!ratios.empty()) // no round finished: not measured
        Bench::printRatio("video-wall window busy after 5000 reports / 5 s", Bench::statsOf(ratios), 1.0);
    return 0;
}
