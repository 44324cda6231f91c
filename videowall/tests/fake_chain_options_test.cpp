// The video-wall program against the fake chain made from a command line, as a person starts
// veltaro_fake_matrix --chain: the chain the program finds is the one the option lists, an OSD
// mode recalled at a unit when the command line says so is read again and told, and the outputs
// the command line puts on fiber boards have their signal read once, as their rows show, and the
// link goes quiet; a run of their reports sent unasked leaves the program free and its link quiet.
// The fake's program, started as scripts/run starts it, names the port the script pins in its
// start line, and the program finds the chain there without a complaint.
#include "videowall/tests/videowall_test_support.h"

#include "videowall/tests/open_boxes.h"

#include "videowall/route_grid.h"
#include "videowall/settings_page.h"
#include "videowall/videowall_switch_page.h"

#include "matrix/video_wall_page.h"
#include "matrix/wall_page_program.h"

#include "switcher/link/frame_codec.h"
#include "switcher/toolkit/status_box.h"
#include "switcher/wall/video_wall.h"

#include "testkit/fake_matrix_session.h"
#include "testkit/fake_program.h"
#include "testkit/log_capture.h"
#include "testkit/started_processes.h"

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

    /// The signal reads (0xB7 with the field flag) the fake received after the time given, on
    /// its clock.
    int signalReadsAfter(qint64 ms) {
        const QList<QByteArray> frames = session.fake().received();
        const QList<qint64> at = session.fake().receivedAtMs();
        int reads = 0;
        for (qsizetype i = 0; i < std::min(frames.size(), at.size()); ++i) {
            const QByteArray d = FrameData(frames.at(i));
            reads +=
                at.at(i) > ms && FrameCommand(frames.at(i)) == 0xB7 && d.size() >= 3 && d.at(2) == char(0xA0);
        }
        return reads;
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

// The read-all of a chain with fiber outputs, frame by frame: the chain walk, each unit's routes,
// the layout list, every port's status, each unit's wall, and last the signal of each fiber output.
TEST_F(FakeChainOptionsTest, TheReadAllOfAChainWithFiberOutputsSendsTheseFramesInThisOrder) {
    startOn({"--chain", "4,8,4", "--fiber-outputs", "2,10"}, 3);
    readAllEnds(9);
    QStringList sent;
    for (const QByteArray &frame : DeviceSync::WithoutMarkers(session.fake().received()))
        sent << QString::fromLatin1(frame.toHex(' ').toUpper());
    const QStringList expected = {
        // the chain walk, to the unit past the last
        "7B 7B 95 04 00 00 00 00 89 7D 7D",
        "7B 7B 95 04 01 00 00 00 8A 7D 7D",
        "7B 7B 95 04 02 00 00 00 8B 7D 7D",
        "7B 7B 95 04 03 00 00 00 8C 7D 7D",
        // each unit's routes
        "7B 7B 12 02 00 00 04 7D 7D",
        "7B 7B 12 02 01 00 05 7D 7D",
        "7B 7B 12 02 02 00 06 7D 7D",
        // the layout list, after the first report
        "7B 7B 99 01 00 8A 7D 7D",
        // every input's status, then every output's
        "7B 7B B7 08 00 00 C0 00 00 00 00 00 6F 7D 7D",
        "7B 7B B7 08 00 01 C0 00 00 00 00 00 70 7D 7D",
        "7B 7B B7 08 01 00 C0 00 00 00 00 00 70 7D 7D",
        "7B 7B B7 08 01 01 C0 00 00 00 00 00 71 7D 7D",
        "7B 7B B7 08 02 00 C0 00 00 00 00 00 71 7D 7D",
        "7B 7B B7 08 02 01 C0 00 00 00 00 00 72 7D 7D",
        "7B 7B B7 08 00 00 80 00 00 00 00 00 2F 7D 7D",
        "7B 7B B7 08 00 01 80 00 00 00 00 00 30 7D 7D",
        "7B 7B B7 08 00 02 80 00 00 00 00 00 31 7D 7D",
        "7B 7B B7 08 00 03 80 00 00 00 00 00 32 7D 7D",
        "7B 7B B7 08 01 00 80 00 00 00 00 00 30 7D 7D",
        "7B 7B B7 08 01 01 80 00 00 00 00 00 31 7D 7D",
        "7B 7B B7 08 01 02 80 00 00 00 00 00 32 7D 7D",
        "7B 7B B7 08 01 03 80 00 00 00 00 00 33 7D 7D",
        "7B 7B B7 08 01 04 80 00 00 00 00 00 34 7D 7D",
        "7B 7B B7 08 01 05 80 00 00 00 00 00 35 7D 7D",
        "7B 7B B7 08 01 06 80 00 00 00 00 00 36 7D 7D",
        "7B 7B B7 08 01 07 80 00 00 00 00 00 37 7D 7D",
        "7B 7B B7 08 02 00 80 00 00 00 00 00 31 7D 7D",
        "7B 7B B7 08 02 01 80 00 00 00 00 00 32 7D 7D",
        "7B 7B B7 08 02 02 80 00 00 00 00 00 33 7D 7D",
        "7B 7B B7 08 02 03 80 00 00 00 00 00 34 7D 7D",
        // each unit's wall
        "7B 7B 93 06 00 00 80 00 00 00 09 7D 7D",
        "7B 7B 93 06 01 00 80 00 00 00 0A 7D 7D",
        "7B 7B 93 06 02 00 80 00 00 00 0B 7D 7D",
        // the signal of outputs 2 and 10, the fiber boards
        "7B 7B B7 08 00 01 A0 00 00 00 00 00 50 7D 7D",
        "7B 7B B7 08 01 05 A0 00 00 00 00 00 55 7D 7D",
    };
    EXPECT_EQ(sent, expected) << sent.join(u'\n').toStdString();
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

// Long after the read-all a chain may send the type report of its fiber boards again and again,
// unasked.  Each report asks for its output's signal again, but a read still waiting to go out is
// not queued twice, and each report's lines go on at the end of the status box, which keeps its
// newest lines within its limit: once the run is over the window is free again within moments, a
// route clicked then goes out at once, and the link falls quiet.
TEST_F(FakeChainOptionsTest, AfterARunOfFiberReportsTheWindowIsFreeARouteGoesOutAtOnceAndTheLinkFallsQuiet) {
    constexpr qint64 kFreeWithinMs = 5000;
    constexpr int kAtOnceMs = 2000;
    startOn({"--chain", "4,8,4", "--fiber-outputs", "2,10", "--fiber-burst", "1,1000,500"}, 3);
    readAllEnds(9);
    FakeMatrix &fake = session.fake();
    session.tick(1000); // 1000 reports, 500 a second, outputs 2 and 10 in turn
    const qint64 lastReport = fake.sentAtMs().constLast();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.elapsedMs() > lastReport; }, 30000));

    // Then unit 1 reports that its second output (output 6) shows input 2.  Frames are handled in
    // the order they came, so once the cell shows it the window has handled the whole run.
    auto *page = dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch));
    ASSERT_NE(page, nullptr);
    const auto cell = [page](int output, int input) -> const SwitchButton & {
        RouteGrid &grid = page->grid();
        return grid.records()[std::size_t(grid.rowStart(RouteGrid::VideoOutputs, output) + 1 + input)];
    };
    fake.send(FakeMatrix::frame(0x01, QByteArray::fromHex("010101")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell(5, 1).state == SwitchButton::Selected; }, 120000));
    const qint64 handledAt = fake.elapsedMs();
    EXPECT_LE(handledAt - lastReport, kFreeWithinMs) << "the window was busy after the last report";

    // Input 2 (HD B) clicked for output 1.
    const SwitchButton &hdB = cell(0, 1);
    ASSERT_TRUE(hdB.button && hdB.button->isVisible());
    passBusyGate();
    const int before = fake.receivedCount();
    ASSERT_NO_FATAL_FAILURE(ClickAt(hdB.button, hdB.button->rect().center()));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<QByteArray> since = fake.received().mid(before);
            return std::any_of(
                since.begin(), since.end(), [](const QByteArray &f) { return FrameCommand(f) == 0x01; });
        },
        kAtOnceMs))
        << "the route waits behind " << app->links.serialLink().queuedCommands() << " commands";

    // The link falls quiet: once the run was handled at most each fiber output's read that was
    // waiting went out, and the one on its way then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->links.serialLink().queuedCommands() == 0; }, 5000))
        << app->links.serialLink().queuedCommands() << " commands still queued";
    settle(fake);
    EXPECT_LE(signalReadsAfter(handledAt), 2 + 1);

    // The status box holds the newest lines, within its limit.
    const QString status = statusBoxText();
    EXPECT_LE(status.size(), kStatusTextLimit);
    EXPECT_TRUE(status.endsWith(QStringLiteral("\nReading: Output Information10 ->Signal Resolution OK")))
        << status.right(200).toStdString();
}

TEST_F(FakeChainOptionsTest, AFiberOutputOutsideTheChainOrABurstWithoutOneIsRefused) {
    const struct {
        QStringList words;
        const char *option; ///< the option the error names
    } cases[] = {
        {{"--chain", "4,8,4", "--fiber-outputs", "17"}, "--fiber-outputs"},
        {{"--chain", "--fiber-outputs", "0"}, "--fiber-outputs"},
        {{"--chain", "--fiber-outputs", "2,x"}, "--fiber-outputs"},
        {{"--fiber-outputs", "2"}, "--fiber-outputs"},
        {{"--chain", "--fiber-burst", "1,100,500"}, "--fiber-burst"},
        {{"--chain", "--fiber-outputs", "2", "--fiber-burst", "1,100"}, "--fiber-burst"},
        {{"--chain", "--fiber-outputs", "2", "--fiber-burst", "1,0,500"}, "--fiber-burst"},
        {{"--fiber-burst", "1,100,500"}, "--fiber-burst"},
    };
    for (const auto &c : cases) {
        FakeMatrixSession refused;
        QStringList rest = c.words;
        QString error;
        EXPECT_FALSE(refused.configure(rest, error)) << c.words.join(u' ').toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.option))) << error.toStdString();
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
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return statusBoxText().count(QStringLiteral("Screen Combine")) == 3; }, 20000))
        << statusBoxText().toStdString();
    EXPECT_EQ(app->state.gi_OutputNum, 16);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return statusBoxText().contains(QStringLiteral("All Information OK")); }, 5000))
        << statusBoxText().toStdString();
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
