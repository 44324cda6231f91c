// The poll-step helpers and the send-and-wait, against the simulator, a clock of the test's own, and
// once in real time against a fake device on loopback TCP.
#include "multiviewer/bas_polltimer.h"

#include "multiviewer/tests/io_test_support.h"
#include "testkit/fake_multiviewer.h"
#include "testkit/qstring_printer.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class PollHelpers : public IoTest::FreshIO {
  protected:
    /// Replaces the wait between two looks with a record of the pauses; onPause runs in each.
    QList<int> &recordPauses(std::function<void(int pause)> onPause = {}) {
        basPOLLTIMER::state().pause = [this, onPause](int milliseconds) {
            m_pauses << milliseconds;
            if (onPause)
                onPause(int(m_pauses.size()));
        };
        return m_pauses;
    }

    QList<int> m_pauses;
};

TEST_F(PollHelpers, ASendStepEmptiesTheSlotAsksAndCountsTheStep) {
    MAIN::g().gSimulate = 1;
    io().gReplyRotation = "stale";
    qint32 countdown = 0;
    qint32 step = 2;
    basPOLLTIMER::PollSend(io().gReplyRotation, "OUT2 ROTATION", countdown, step, 50);
    EXPECT_EQ(countdown, 50);
    EXPECT_EQ(step, 3);
    EXPECT_EQ(io().gReplyRotation, "0"); // the simulator answered at once
    EXPECT_EQ(io().mainWindow.labX(), "GET OUT2 ROTATION");
}

TEST_F(PollHelpers, AWaitStepGoesOnWhenTheSlotIsFilledAndGivesUpWhenTheCountDownRunsOut) {
    QString slot;
    qint32 countdown = 2;
    qint32 step = 5;
    EXPECT_TRUE(basPOLLTIMER::PollWait(slot, countdown, step));
    EXPECT_EQ(countdown, 1);
    EXPECT_EQ(step, 5);
    EXPECT_TRUE(basPOLLTIMER::PollWait(slot, countdown, step));
    EXPECT_EQ(countdown, 0);
    EXPECT_EQ(step, basPOLLTIMER::kNoAnswerStep);

    slot = " "; // a skipped parameter counts as an answer
    step = 5;
    EXPECT_FALSE(basPOLLTIMER::PollWait(slot, countdown, step));
    EXPECT_EQ(step, 5);
}

TEST_F(PollHelpers, SendAndWaitWithoutAnAnswerPausesOneRoundLessThanAskedAndGivesZero) {
    MAIN::g().gCommunicationType = 99; // a link that sends nothing: no answer ever comes
    const QList<int> &pauses = recordPauses();
    QString &slot = io().gReplyWindow;
    slot = "stale";
    EXPECT_EQ(basPOLLTIMER::SendAndWait("SET OUT1 WINDOW2 IN HDMI3", slot, 10), 0);
    EXPECT_EQ(pauses, (QList<int>{0, 100, 100, 100, 100, 100, 100, 100, 100, 100}));
    EXPECT_EQ(io().mainWindow.labX(), "SET OUT1 WINDOW2 IN HDMI3");
}

TEST_F(PollHelpers, SendAndWaitStopsAtTheAnswer) {
    MAIN::g().gCommunicationType = 99;
    // The answer arrives during the third pause, as a received chunk would.
    const QList<int> &pauses = recordPauses([](int pause) {
        if (pause == 3)
            IO::ParseReceived("OUT1 WINDOW2 IN HDMI3\r");
    });
    EXPECT_EQ(basPOLLTIMER::SendAndWait("SET OUT1 WINDOW2 IN HDMI3", io().gReplyWindow, 20), 5);
    EXPECT_EQ(pauses.size(), 3);
    EXPECT_EQ(model().Outputs[1].WindowInput[2], 3);

    // In simulator mode the answer is there before the wait begins.
    MAIN::g().gSimulate = 1;
    const QString batch = "SET OUT2 WINDOW4 IN HDMI2|GET OUT2 ROTATION";
    EXPECT_EQ(basPOLLTIMER::SendAndWait(batch, io().gReplyRotation, 20), 1);
    EXPECT_EQ(pauses.size(), 4);
}

TEST_F(PollHelpers, SendAndWaitTakesTheDevicesAnswerInRealTime) {
    FakeMultiviewer device;
    MAIN::g().gCommunicationType = 1;
    MAIN::g().gIPAddr = "127.0.0.1";
    MAIN::g().gIPPort = device.startTcpServer();
    ASSERT_NE(MAIN::g().gIPPort, 0);
    EXPECT_EQ(basPOLLTIMER::SendAndWait("GET OUT3 RESOLUTION", io().gReplyResolution, 20), 12);
    EXPECT_EQ(io().gReplyResolution, "1920x1080p60");

    device.setSilent(true);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(basPOLLTIMER::SendAndWait("GET OUT3 HDCP", io().gReplyHDCP, 10), 0);
    EXPECT_GE(clock.elapsed(), 850);
    EXPECT_LT(clock.elapsed(), 3000);
}

} // namespace
