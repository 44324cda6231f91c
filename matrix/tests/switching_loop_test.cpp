// The switching loop's sequences on a clock of the test's own: which frames go to the link, at
// which moment, when a pass starts again and how Stop and "one loop" end it.
#include "matrix/switching_loop.h"

#include "switcher/link/frame_codec.h"

#include "testkit/qstring_printer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

/// The link and the stop signal on a virtual clock: a wait takes no real time, Stop comes at stopAtMs.
class VirtualLoop : public LoopEnvironment {
  public:
    std::vector<LoopOutput> outputs;
    // Negative means Stop never comes, so a test that leaves it so relies on the loop ending by
    // itself.
    qint64 stopAtMs = -1;
    /// The link sends one frame per this many milliseconds (0: at once).
    int linkFrameMs = 0;

    qint64 nowMs = 0;
    int snapshots = 0;
    int queueClears = 0;
    int maxBacklogAtSend = 0;
    int droppedAtClear = 0;
    /// "time: command data..." per frame handed to the link.
    QStringList sent;
    // The lengths the loop asked for, recorded before Stop can cut a wait short.
    std::vector<qint64> waits;

    std::vector<LoopOutput> takeSnapshot() override {
        ++snapshots;
        return outputs;
    }
    void send(const QByteArray &frame, int) override {
        // The backlog is read before this frame is counted, so the maximum is what the loop found
        // queued when it decided to send.
        if (stopAtMs < 0 || nowMs < stopAtMs) // after Stop the rest goes at once, to be dropped
            maxBacklogAtSend = std::max(maxBacklogAtSend, linkBacklog());
        ++m_handedOver;
        sent << QStringLiteral("%1: %2 %3")
                    .arg(nowMs)
                    .arg(FrameCommand(frame), 2, 16, QLatin1Char('0'))
                    .arg(QString::fromLatin1(FrameData(frame).toHex(' ')))
                    .toUpper();
    }
    int linkBacklog() override {
        if (linkFrameMs == 0)
            return 0;
        // The link is taken to send at a steady rate from time 0: with 10 ms per frame, 5 frames
        // handed over and the clock at 25, 25 / 10 = 2 have gone and 3 wait. The lower bound of 0
        // covers a clock that has passed more frame times than there were frames.
        return int(std::max<qint64>(0, m_handedOver - nowMs / linkFrameMs));
    }
    void clearLinkQueues() override {
        ++queueClears;
        // Counted before m_handedOver is lowered, because linkBacklog() is computed from it and is
        // 0 afterwards.
        droppedAtClear += linkBacklog();
        m_handedOver -= linkBacklog();
    }
    bool waitForStop(int ms) override {
        waits.push_back(ms);
        // A wait that ends exactly at stopAtMs already counts as stopped. From 6000, a wait of
        // 2000 with Stop at 7000 leaves the clock at 7000, which is why frames handed over after
        // Stop carry that time.
        if (stopAtMs >= 0 && nowMs + ms >= stopAtMs) {
            // The maximum keeps the clock from running backwards when the loop waits again after
            // Stop.
            nowMs = std::max(nowMs, stopAtMs);
            return true;
        }
        nowMs += ms;
        return false;
    }

  private:
    qint64 m_handedOver = 0;
};

// Output 1 <- inputs 1, 2, 3 and output 2 <- inputs 4, 5 (0-based on the wire).
const std::vector<LoopOutput> kTwoOutputs = {{0, {0, 1, 2}}, {1, {3, 4}}};

struct SequenceCase {
    const char *name;
    LoopSettings settings;
    qint64 stopAtMs;
    QStringList sent;
    LoopEnd end;
    int snapshots;
};

TEST(SwitchingLoop, SequencesOfTheThreeSchemes) {
    // In the 94 frames a leading 01 is followed by (input, output) pairs: 00 00 03 01 is input 0
    // to output 0 and input 3 to output 1. Independent cycles of 3 and 2 inputs meet again after 6
    // steps, so the step at 12000 belongs to a second pass and needs a second snapshot. The 01
    // frames hold one route each; their last byte is 01 or 02 for the two outputs, but 00 or 01 in
    // the large matrix case.
    const SequenceCase cases[] = {
        {"combined, independent cycles: six steps, then the next pass",
         {2000, true, false, false, false},
         13000,
         {"0: 94 01 00 00 03 01",
          "2000: 94 01 01 00 04 01",
          "4000: 94 01 02 00 03 01",
          "6000: 94 01 00 00 04 01",
          "8000: 94 01 01 00 03 01",
          "10000: 94 01 02 00 04 01",
          "12000: 94 01 00 00 03 01"},
         LoopEnd::Stopped,
         2},
        {"combined, when others finished: three steps, the third for output 1 alone; Stop during the "
         "next pass still hands over its queued steps",
         {2000, true, true, false, false},
         7000,
         {"0: 94 01 00 00 03 01",
          "2000: 94 01 01 00 04 01",
          "4000: 94 01 02 00",
          "6000: 94 01 00 00 03 01",
          "7000: 94 01 01 00 04 01",
          "7000: 94 01 02 00"},
         LoopEnd::Stopped,
         2},
        {"combined, one loop",
         {2000, true, false, true, false},
         -1,
         {"0: 94 01 00 00 03 01", "2000: 94 01 01 00 04 01", "4000: 94 01 02 00"},
         LoopEnd::OnceFinished,
         1},
        {"step by step, one loop",
         {2000, true, true, true, false},
         -1,
         {"0: 94 01 00 00 03 01", "2000: 94 01 01 00 04 01", "4000: 94 01 02 00"},
         LoopEnd::OnceFinished,
         1},
        {"separate: five routes, each followed by the period",
         {2000, false, false, false, false},
         11000,
         {"0: 01 00 01",
          "2000: 01 01 01",
          "4000: 01 02 01",
          "6000: 01 03 02",
          "8000: 01 04 02",
          "10000: 01 00 01",
          "11000: 01 01 01",
          "11000: 01 02 01",
          "11000: 01 03 02",
          "11000: 01 04 02"},
         LoopEnd::Stopped,
         2},
        {"separate on a large matrix: output numbers",
         {2000, false, false, true, true},
         -1,
         {"0: 01 00 00", "2000: 01 01 00", "4000: 01 02 00", "6000: 01 03 01", "8000: 01 04 01"},
         LoopEnd::OnceFinished,
         1},
    };
    for (const SequenceCase &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualLoop loop;
        loop.outputs = kTwoOutputs;
        loop.stopAtMs = c.stopAtMs;
        WorkerSlot queue;
        EXPECT_EQ(RunSwitchingLoop(c.settings, loop, queue), c.end);
        EXPECT_EQ(loop.sent, c.sent);
        EXPECT_EQ(loop.snapshots, c.snapshots);
        EXPECT_EQ(loop.queueClears, 2) << "the link queues are emptied at the start and at the end";
        EXPECT_EQ(queue.size(), 0);
    }
}

// A frame holds one leading byte and two per pair, so 51 pairs make 1 + 51 * 2 = 103 bytes and the
// other 9 of the 60 make 1 + 9 * 2 = 19. The second frame starts with output 51 (hex 33), whose
// input is 51 % 8 = 3. Both frames leave at time 0, as they are one step.
TEST(SwitchingLoop, AStepOfMoreThanFiftyOnePairsGoesOutInFramesOf103Bytes) {
    for (const bool waitOthers : {false, true}) {
        SCOPED_TRACE(waitOthers);
        VirtualLoop loop;
        for (int o = 0; o < 60; ++o)
            loop.outputs.push_back({o, {o % 8}});
        WorkerSlot queue;
        EXPECT_EQ(RunSwitchingLoop({2000, true, waitOthers, true, true}, loop, queue), LoopEnd::OnceFinished);
        ASSERT_EQ(loop.sent.size(), 2);
        // "0: 94 " and three characters per data byte.
        EXPECT_TRUE(loop.sent[0].startsWith(QStringLiteral("0: 94 01 00 00 01 01")));
        EXPECT_EQ((loop.sent[0].size() - 5) / 3, 103);
        EXPECT_TRUE(loop.sent[1].startsWith(QStringLiteral("0: 94 01 03 33")));
        EXPECT_EQ((loop.sent[1].size() - 5) / 3, 19);
        EXPECT_EQ(loop.nowMs, 2000) << "one wait for the whole step";
    }
}

// The snapshot is an empty list here and the period is 0. The virtual clock moves only through
// waits, so a loop that waited 0 ms would never reach Stop at 1000.
TEST(SwitchingLoop, CheckedOutputsWithoutInputsIdleWithoutSpinning) {
    const LoopSettings schemes[] = {
        {0, false, false, false, false}, {0, true, true, false, false}, {0, true, false, false, false}};
    for (const LoopSettings &settings : schemes) {
        SCOPED_TRACE(int(settings.combined) * 2 + int(settings.waitOthers));
        VirtualLoop loop;
        loop.stopAtMs = 1000;
        WorkerSlot queue;
        EXPECT_EQ(RunSwitchingLoop(settings, loop, queue), LoopEnd::Stopped);
        EXPECT_TRUE(loop.sent.isEmpty());
        // One snapshot per idle wait that fits into the 1000 ms, plus the first one at time 0.
        EXPECT_LE(loop.snapshots, 1000 / SwitchingLoop::kIdleWaitMs + 1);
        EXPECT_TRUE(std::all_of(
            loop.waits.begin(), loop.waits.end(), [](qint64 w) { return w >= SwitchingLoop::kIdleWaitMs; }));

        VirtualLoop once;
        LoopSettings onceSettings = settings;
        onceSettings.once = true;
        EXPECT_EQ(RunSwitchingLoop(onceSettings, once, queue), LoopEnd::OnceFinished);
        EXPECT_EQ(once.nowMs, 0) << "one loop of nothing ends at once";
    }
}

// With a period of 0 only the link's backlog can slow the loop down. It has to wait for the link,
// or the clock would stand still while frames pile up.
TEST(SwitchingLoop, PeriodZeroGoesAsFastAsTheLinkSends) {
    const LoopSettings schemes[] = {
        {0, false, false, false, false}, {0, true, true, false, false}, {0, true, false, false, false}};
    for (const LoopSettings &settings : schemes) {
        SCOPED_TRACE(int(settings.combined) * 2 + int(settings.waitOthers));
        VirtualLoop loop;
        loop.outputs = kTwoOutputs;
        loop.linkFrameMs = 10;
        loop.stopAtMs = 1000;
        WorkerSlot queue;
        EXPECT_EQ(RunSwitchingLoop(settings, loop, queue), LoopEnd::Stopped);
        EXPECT_LE(loop.maxBacklogAtSend, SwitchingLoop::kMaxLinkBacklog);
        // Link pace: about 100 frames in a second, plus what Stop still hands over.
        EXPECT_GE(loop.sent.size(), 90);
        // 1000 ms at 10 ms per frame is 100 frames; the backlog allowance covers those queued
        // ahead of the link, and the 5 matches the five routes of a separate pass over
        // kTwoOutputs.
        EXPECT_LE(loop.sent.size(), 100 + SwitchingLoop::kMaxLinkBacklog + 5);

        // One loop is finished when the link has sent it, not when it was handed over.
        VirtualLoop once;
        once.outputs = kTwoOutputs;
        once.linkFrameMs = 10;
        LoopSettings onceSettings = settings;
        onceSettings.once = true;
        EXPECT_EQ(RunSwitchingLoop(onceSettings, once, queue), LoopEnd::OnceFinished);
        // The closing clear adds whatever is still queued to this count, so 0 shows that the loop
        // let the link drain first.
        EXPECT_EQ(once.droppedAtClear, 0);
        // Three is the shortest pass, that of the combined schemes; the separate one sends five
        // frames.
        EXPECT_GE(once.sent.size(), 3);
    }
}

} // namespace
