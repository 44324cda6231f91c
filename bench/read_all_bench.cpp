// How close the link comes to its own pacing floor: a read-all of N commands against the fake
// matrix answering at once, over a pseudo-terminal and over loopback TCP.  The send thread waits for
// each answer and then pauses 50 ms, so N commands can take no less than about N x 50 ms; the
// benchmark reports the measured time as a ratio to that floor (counter "ratio"), which should
// stay under 1.1.
#include "platform/serial_port.h"
#include "platform/tcp_client.h"
#include "switcher/frame_codec.h"
#include "switcher/link_context.h"
#include "testkit/fake_matrix.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kPauseMs = 50;

std::unique_ptr<Transport> openTransport(FakeMatrix &fake, bool tcp) {
    std::unique_ptr<Transport> transport;
    if (tcp) {
        transport =
            std::make_unique<TcpClient>(TcpClientSettings{QHostAddress::LocalHost, fake.startTcpServer()});
    } else {
        SerialSettings s;
        s.path = fake.startPty();
        s.baudRate = 115200;
        transport = std::make_unique<SerialPort>(s);
    }
    return transport->open() == IoStatus::Ok ? std::move(transport) : nullptr;
}

// The requests a read-all sends, repeated up to n commands.
QList<QByteArray> readAllCommands(int n) {
    const QList<QByteArray> requests = {BuildFrame(0x95, QByteArray(3, '\0')),
                                        BuildFrame(0x46, QByteArray::fromHex("00F000000000")),
                                        BuildFrame(0x45, QByteArray::fromHex("00F0") + QByteArray(10, '\0')),
                                        BuildStatusQueryFrame()};
    QList<QByteArray> commands;
    for (int i = 0; i < n; ++i)
        commands << requests[i % requests.size()];
    return commands;
}

void ReadAll(benchmark::State &state) {
    const int n = int(state.range(0));
    const bool tcp = state.range(1) != 0;
    FakeMatrix fake;
    int delivered = 0;
    LinkEvents events;
    QEventLoop loop;
    events.frameReceived = [&](const QByteArray &) {
        if (++delivered == n)
            loop.quit();
    };
    LinkContext link(tcp ? LinkKind::Network : LinkKind::Serial, events);
    if (!link.start(openTransport(fake, tcp))) {
        state.SkipWithError("the link did not start");
        return;
    }
    double worst = 0;
    for (auto _ : state) {
        delivered = 0;
        QElapsedTimer timer;
        timer.start();
        for (const QByteArray &command : readAllCommands(n))
            link.push(command, nullptr, 2000);
        QTimer::singleShot(n * 200, &loop, &QEventLoop::quit);
        loop.exec();
        if (delivered != n) {
            state.SkipWithError("answers missing");
            return;
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds / (n * kPauseMs / 1000.0));
        QTest::qWait(kPauseMs); // the last command's pause, so the next round starts fresh
    }
    state.counters["ratio"] = worst;
    std::printf("read-all of %d commands over %s: %.3f x the %d ms pacing floor\n",
                n,
                tcp ? "TCP" : "a pseudo-terminal",
                worst,
                n * kPauseMs);
}

} // namespace

BENCHMARK(ReadAll)->Args({20, 0})->Args({20, 1})->Args({60, 0})->UseManualTime()->Iterations(3)->Unit(
    benchmark::kMillisecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
