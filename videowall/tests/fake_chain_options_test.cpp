// The video-wall program against the fake chain made from a command line, as a person starts
// veltaro_fake_matrix --chain: the chain the program finds is the one the option lists, and an
// OSD mode recalled at a unit when the command line says so is read again and told.
#include "videowall/tests/videowall_test_support.h"

#include "videowall/tests/open_boxes.h"

#include "switcher/link/frame_codec.h"

#include "testkit/fake_matrix_session.h"

namespace {

class FakeChainOptionsTest : public VideoWallProgramTest {
  protected:
    ~FakeChainOptionsTest() override {
        CloseBoxes();
        app.reset(); // before the fake goes
    }

    /// The fake from these command-line words, a chain of units units; the program connects at
    /// start over its serial line to it and detects the chain.
    void startOn(QStringList words, int units) {
        QString error;
        ASSERT_TRUE(session.configure(words, error)) << error.toStdString();
        ASSERT_NE(session.chain(), nullptr);
        const QString path = session.fake().startPty();
        qputenv(SerialPortList::kPinsVariable, "COM1=" + path.toUtf8());
        m_pinnedSpare = true; // unpinned when the test ends
        writeConfig("matrix_info.ctrl_mode=0\r\ng_iIndex_BaudRate=2\r\ng_wcsCOMPort_Last=COM1\r\n");
        start();
        detectChain(session.fake(), units);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return app->state.gb_DeviceAnswered && app->state.chain.count > 0; }, 15000));
    }

    FakeMatrixSession session;
};

TEST_F(FakeChainOptionsTest, TheProgramFindsTheUnitsTheChainOptionLists) {
    startOn({"--chain", "2,6"}, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->state.gi_OutputNum == 8; }, 5000));
    EXPECT_EQ(std::tuple(app->state.chain.count, app->state.gi_InputNum), std::tuple(2, 4));
    EXPECT_EQ(app->state.chain.firstOutput(1), 2);
}

TEST_F(FakeChainOptionsTest, AnOsdRecallAtTheUnitIsReadAgainAndTold) {
    startOn({"--chain", "--osd-recall", "2"}, 3);
    // The read-all is over when every unit has answered its wall configuration read and nothing
    // waits in the link's queue.
    const auto wallReplies = [&] {
        int replies = 0;
        for (const QByteArray &frame : session.fake().sent())
            replies += FrameCommand(frame) == 0x93;
        return replies;
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return wallReplies() == app->state.chain.count && app->links.serialLink().queuedCommands() == 0;
        },
        20000));
    const int mark = session.fake().receivedCount();
    session.tick(1999);
    EXPECT_FALSE(QTest::qWaitFor([] { return !OpenBoxes().isEmpty(); }, 300));
    session.tick(2000);
    ASSERT_TRUE(QTest::qWaitFor([] { return !OpenBoxes().isEmpty(); }, 5000));
    EXPECT_EQ(OpenBoxes(), QStringList{"OSD Setup|Recall OSD mode done!"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.fake().receivedCount() >= mark + 9; }, 5000));
    EXPECT_EQ(FrameCommand(session.fake().received().at(mark)), 0x84)
        << "the settings of output 1, read again";
}

} // namespace
