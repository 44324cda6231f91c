// The video-wall program against the fake chain made from a command line, as a person starts
// veltaro_fake_matrix --chain: the chain the program finds is the one the option lists, an OSD
// mode recalled at a unit when the command line says so is read again and told, and the outputs
// the command line puts on fiber boards have their signal read once, as their rows show, and the
// link goes quiet.  The fake's program, started as scripts/run starts it, names the port the
// script pins in its start line, and the program finds the chain there without a complaint.
#include "videowall/tests/videowall_test_support.h"

#include "videowall/tests/open_boxes.h"

#include "videowall/settings_page.h"
#include "videowall/videowall_switch_page.h"

#include "matrix/video_wall_page.h"
#include "matrix/wall_page_program.h"

#include "switcher/link/frame_codec.h"
#include "switcher/wall/video_wall.h"

#include "testkit/fake_matrix_session.h"
#include "testkit/fake_program.h"
#include "testkit/log_capture.h"
#include "testkit/started_processes.h"

#include <QPlainTextEdit>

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
    /// Waits until the read-all has read output `last` (0-based) and the link's queue is empty.
    void readAllEnds(int last) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const VideoWallProgram::OutputPortRecord *output = app->state.ports.output(last);
                return output && output->boardTypeKnown && app->links.serialLink().queuedCommands() == 0;
            },
            20000));
        settle(session.fake());
    }
    /// The status reads of unit's local output with these flags the fake received.
    qsizetype statusReads(int unit, int local, int flags) {
        const QList<QByteArray> frames = DeviceSync::WithoutMarkers(session.fake().received());
        return std::count_if(frames.begin(), frames.end(), [&](const QByteArray &f) {
            const QByteArray d = FrameData(f);
            return FrameCommand(f) == 0xB7 && d.size() >= 3 && d.at(0) == char(unit) &&
                   d.at(1) == char(local) && d.at(2) == char(flags);
        });
    }

    FakeMatrixSession session;
};

TEST_F(FakeChainOptionsTest, TheProgramFindsTheUnitsTheChainOptionLists) {
    startOn({"--chain", "2,6"}, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->state.gi_OutputNum == 8; }, 5000));
    EXPECT_EQ(std::tuple(app->state.chain.count, app->state.gi_InputNum), std::tuple(2, 4));
    EXPECT_EQ(app->state.chain.firstOutput(1), 2);
}

// A fiber board reports board type 0 to the status read: its row then reads the output's signal
// alone (the read with the field flag, 0xA0), which the board answers with the signal form.  A
// plain status read would bring board type 0 back and the row would read again, without end.
TEST_F(FakeChainOptionsTest, EachFiberOutputIsReadBackOnceForItsSignalAndTheLinkGoesQuiet) {
    startOn({"--chain", "4,8,4", "--fiber-outputs", "2,10"}, 3);
    readAllEnds(9);
    // Output 2 is unit 0's second output; output 10 unit 1's sixth.
    for (const auto &[unit, local] : {std::pair(0, 1), std::pair(1, 5)}) {
        EXPECT_EQ(statusReads(unit, local, 0x80), 1) << "unit " << unit << " output " << local;
        EXPECT_EQ(statusReads(unit, local, 0xA0), 1) << "unit " << unit << " output " << local;
    }
    EXPECT_EQ(statusReads(0, 0, 0xA0), 0) << "an HDMI output is not read again";
    EXPECT_EQ(app->state.ports.output(1)->boardType, BoardType::kFiber);
    EXPECT_TRUE(app->state.ports.output(9)->signalValid) << "the signal form was taken";
    // Nothing more comes over the next seconds.
    const qsizetype heard = session.fake().receivedCount();
    EXPECT_FALSE(QTest::qWaitFor([&] { return session.fake().receivedCount() > heard; }, 3000))
        << "the link is not quiet";
}

// The signal of a fiber output is read as its row shows: with the Settings page not yet opened,
// for the outputs of its first page of rows only; output 17's when a user turns to its row.
TEST_F(FakeChainOptionsTest, AFiberOutputPastTheFirstPageOfRowsIsReadWhenItsRowShows) {
    startOn({"--chain", "8,8,4", "--fiber-outputs", "2,17"}, 3);
    readAllEnds(19);
    ASSERT_EQ(app->state.ports.output(16)->boardType, BoardType::kFiber);
    // Output 2 is unit 0's second output; output 17 unit 2's first.
    EXPECT_EQ(statusReads(0, 1, 0xA0), 1);
    EXPECT_EQ(statusReads(2, 0, 0xA0), 0) << "no row shows output 17 yet";

    ASSERT_NO_FATAL_FAILURE(clickTab(VideoWallTab::Settings));
    auto *settings = dynamic_cast<SettingsPage *>(app->window(VideoWallWindow::Settings));
    ASSERT_NE(settings, nullptr);
    QWidget *next = settings->control(SettingsPage::NextOutputPage);
    ASSERT_TRUE(next != nullptr && next->isVisible());
    passBusyGate();
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return statusReads(2, 0, 0xA0) == 1; }, 3000));
}

TEST_F(FakeChainOptionsTest, AFiberOutputOutsideTheChainIsRefused) {
    for (const QStringList &words : {QStringList{"--chain", "4,8,4", "--fiber-outputs", "17"},
                                     QStringList{"--chain", "--fiber-outputs", "0"},
                                     QStringList{"--chain", "--fiber-outputs", "2,x"},
                                     QStringList{"--fiber-outputs", "2"}}) {
        FakeMatrixSession refused;
        QStringList rest = words;
        QString error;
        EXPECT_FALSE(refused.configure(rest, error)) << words.join(u' ').toStdString();
        EXPECT_TRUE(error.contains("--fiber-outputs")) << error.toStdString();
    }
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

// scripts/run videowall --fake: the fake's program on a chain of 4, 8 and 4 outputs, its start line
// read by the script's own reader, and the program started with the settings the script writes.
// The units keep no wall yet: each answers the wall read as such a chain does, which the program
// takes without a complaint (no refusal, no box) and which leaves the start-up wall standing.
class ScriptsRunFake : public VideoWallProgramTest {};

TEST_F(ScriptsRunFake, TheChainIsFoundWhereItsStartLineSays) {
    SKIP_WHERE_NO_PROCESS_CAN_START();
    RunningFake fake(QStringLiteral(VELTARO_BIN_DIR "/veltaro_fake_matrix"),
                     {QStringLiteral("pty"), QStringLiteral("--chain"), QStringLiteral("4,8,4")});
    const QString pin = fake.serialPin();
    ASSERT_TRUE(pin.startsWith(QStringLiteral("COM1=/"))) << fake.log().toStdString();
    qputenv(SerialPortList::kPinsVariable, pin.toUtf8());
    m_pinnedSpare = true; // unpinned when the test ends
    writeConfig("matrix_info.ctrl_mode=0\r\ng_wcsCOMPort_Last=COM1\r\n");
    const LogCapture logs;
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->state.chain.count == 3; }, 15000))
        << fake.log().toStdString();
    uiClock.advance(VideoWallApp::kModelDetectMs);
    // Each unit's wall reply is told on a status line of its own.
    const auto status = [&] {
        const auto *page = dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch));
        const auto *box =
            page ? qobject_cast<QPlainTextEdit *>(page->control(VideoWallSwitchPage::StatusBox)) : nullptr;
        return box ? box->toPlainText() : QString();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().count(QStringLiteral("Screen Combine")) == 3; }, 20000))
        << status().toStdString();
    EXPECT_EQ(app->state.gi_OutputNum, 16);
    EXPECT_TRUE(status().contains(QStringLiteral("All Information OK")));
    EXPECT_FALSE(logs.text().contains(QStringLiteral("wall configuration"))) << logs.text().toStdString();
    EXPECT_TRUE(dialogs.requests().isEmpty()) << dialogs.requests().constFirst().prompt.toStdString();
    clickTab(VideoWallTab::Wall);
    const auto *page = dynamic_cast<VideoWallPage *>(app->window(VideoWallWindow::Wall));
    ASSERT_NE(page, nullptr);
    const VideoWall &wall = page->program().wall();
    EXPECT_EQ(std::tuple(wall.rows(), wall.columns(), wall.available()), std::tuple(2, 4, 8));
    app.reset(); // before its device goes
}

} // namespace
