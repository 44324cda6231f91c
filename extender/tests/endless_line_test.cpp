// The extender polling the scripted extender pair on its own 300 ms timer while the line also
// brings characters without end and never a CR: the characters are dropped as they come, the
// requests keep going out at their pace all along, and once the line is quiet again the device's
// answers are read within a poll or two.
#include "main_window_fixture.h"

#include "testkit/endless_line.h"

#include <QElapsedTimer>

#include <algorithm>

TEST_F(MainWindowTest, AnEndlessLineIsDroppedAsItComesAndPollingGoesOn) {
    connectDevice();
    openWindow();
    window->Timer_POLL->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !device->received().isEmpty(); }, kWaitMs));

    // The longest time between two requests the device received.
    QElapsedTimer clock;
    clock.start();
    qint64 lastRequestMs = 0;
    qint64 longestGapMs = 0;
    int requests = device->receivedCount();
    const auto noteRequests = [&] {
        if (device->receivedCount() == requests)
            return;
        requests = device->receivedCount();
        longestGapMs = std::max(longestGapMs, clock.elapsed() - lastRequestMs);
        lastRequestMs = clock.elapsed();
    };

    // Far more than any reply of the pair, from several writers so that the line is full whenever
    // the program reads it, and going on while the program polls.
    constexpr qint64 kAtLeast = 12 * 1024 * 1024;
    constexpr int kLongestMs = 60000;
    std::vector<std::unique_ptr<EndlessLine>> floods;
    for (int i = 0; i < 3; ++i)
        floods.push_back(std::make_unique<EndlessLine>(device->ptyMaster()));
    const auto sent = [&] {
        qint64 total = 0;
        for (const auto &flood : floods)
            total += flood->sent();
        return total;
    };
    const qsizetype before = device->received().size();
    const bool flooded = QTest::qWaitFor(
        [&] {
            EXPECT_LE(IO::state().gRecvBuffer.size(), IO::kMaxPendingCharacters);
            noteRequests();
            return sent() >= kAtLeast;
        },
        kLongestMs);
    // From here on every answer carries a value the program has not seen before.
    const QString fresh = QStringLiteral("AFTER-FLOOD");
    for (const QString &key : FakeExtender::defaultValues().keys())
        device->setValue(key.section(' ', 0, 0), key.section(' ', 1), fresh);
    floods.clear();
    noteRequests();
    EXPECT_TRUE(flooded) << sent() << " bytes sent";
    // A poll every 300 ms; two seconds leave room for a slow build.
    EXPECT_LE(std::max(longestGapMs, clock.elapsed() - lastRequestMs), 2000)
        << device->received().size() - before << " requests in " << clock.elapsed() << " ms of flood";

    // The line is quiet: an answer is read and stored at once, not after a backlog.
    QElapsedTimer quiet;
    quiet.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return IO::state().gParamReceived.contains(fresh); }, 2000))
        << "no answer read " << quiet.elapsed() << " ms after the line went quiet";
    EXPECT_LE(IO::state().gRecvBuffer.size(), IO::kMaxPendingCharacters);
}
