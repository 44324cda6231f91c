// The video-wall program's reply cases on a chain of 4, 8 and 4 outputs: what each reply changes,
// which pages it reaches, what it sends, and what a reply from outside the chain or a short reply
// does (nothing).
#include "videowall/videowall_dispatcher.h"
#include "videowall/videowall_state.h"

#include "switcher/link/frame_codec.h"

#include "testkit/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char *text) {
    return QByteArray::fromHex(text);
}

struct Cell {
    int row, column, group;
    bool operator==(const Cell &) const = default;
};

class VideoWallDispatcherTest : public ::testing::Test {
  protected:
    VideoWallDispatcherTest() {
        d.pages.InvalidateSwitchButton = [this](int r, int c, int g) { cells.push_back({r, c, g}); };
        d.pages.SettingsCommand = [this](int id) { commands << id; };
        d.pages.RestartModelDetect = [this] { ++detectRestarts; };
        d.hooks.wallPage.Command = [this](int id) { commands << id; };
        d.hooks.wallPage.FillScenarioCombos = [this](int n) { scenarioFills << n; };
        d.hooks.mainWindow.InformationBox = [this](const QString &text, const QString &caption) {
            boxes << text;
            captions << caption;
        };
        d.hooks.switchPage.AppendStatusText = [this](const QString &line, bool) { status += line; };
        d.hooks.edidPage.ClearBusyFlags = [this] { ++edidCleared; };
        d.hooks.edidPage.ReportEdidReadResult = [this](int, int, const QByteArray &, bool) { ++edidReports; };
        d.hooks.edidPage.ReportEdidWriteResult = [this](int, int, const QByteArray &, bool) {
            ++edidReports;
        };
        d.hooks.link.ClearCommandQueue = [this] { ++queueClears; };
        d.hooks.link.CommandLinkIdle = [this] { return linkIdle; };
        d.pages.ShowRoutedInput = [this](int output, int input) { shownRoutes << qMakePair(output, input); };
    }

    /// Registers units with these output counts through their 0x95 replies.
    void walk(std::initializer_list<int> outputs) {
        int first = 0;
        int unit = 0;
        for (int count : outputs) {
            QByteArray data = hex("80010110080000");
            data[6] = char(count);
            data += char(first);
            EXPECT_TRUE(d.DispatchReply(0x95, data, unit++));
            first += count;
        }
    }

    VideoWallState state;
    QList<QByteArray> sent;
    VideoWallDispatcher d{state, [this](const DeviceCommand &c) {
                              sent << c.frame;
                              return true;
                          }};
    std::vector<Cell> cells;
    QList<int> commands;
    QList<int> scenarioFills;
    QStringList boxes;
    QStringList captions;
    QString status;
    int detectRestarts = 0;
    int edidCleared = 0;
    int edidReports = 0;
    int queueClears = 0;
    bool linkIdle = true;
    QList<QPair<int, int>> shownRoutes; ///< (output, input) shown beyond the Switch page's buttons
};

TEST_F(VideoWallDispatcherTest, TheWalkRegistersEachUnitAndQueriesTheNext) {
    walk({4, 8, 4});
    EXPECT_EQ(state.chain.count, 3);
    EXPECT_EQ(state.giDevicePortCount, 16);
    EXPECT_EQ(state.giModeCount, 8);
    EXPECT_TRUE(state.gbPictureOnly);
    EXPECT_TRUE(state.gb_RouteByNumber);
    EXPECT_TRUE(state.gb_DeviceAnswered);
    EXPECT_EQ(detectRestarts, 3);
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0], hex("7B7B9504010000008A7D7D"));
    EXPECT_EQ(sent[2], hex("7B7B9504030000008C7D7D"));
    // A reply that is no registration ends the walk: nothing registered, nothing sent.
    EXPECT_TRUE(d.DispatchReply(0x95, hex("80010110080004"), 3));
    EXPECT_EQ(state.chain.count, 3);
    EXPECT_EQ(sent.size(), 3);
}

TEST_F(VideoWallDispatcherTest, AStatusReportSelectsTheUnitsOutputsAndTheLastStartsTheReads) {
    walk({4, 8, 4});
    sent.clear();
    state.gb_DeviceAnswered = false; // the status queries after the detection
    EXPECT_TRUE(d.DispatchReply(0x11, hex("010001"), 1));
    EXPECT_EQ(cells, (std::vector<Cell>{{4, 1, 0}, {5, 0, 0}, {6, 1, 0}}));
    EXPECT_EQ(sent, QList<QByteArray>{hex("7B7B9901008A7D7D")}); // the layout list, fewer than 36 ports
    EXPECT_EQ(scenarioFills, QList<int>{0});
    EXPECT_EQ(status, "\r\nReading: Matrix Route OK");
    EXPECT_TRUE(commands.isEmpty());
    EXPECT_TRUE(d.DispatchReply(0x11, hex("00000000"), 2));
    EXPECT_EQ(commands, (QList<int>{6017, 6018, 5001}));
    EXPECT_EQ(sent.size(), 1);
    EXPECT_TRUE(d.DispatchReply(0x11, hex("01"), 2));
    EXPECT_EQ(commands.size(), 3); // once per read-all
    // A report with more bytes than the unit has outputs: those past them are none of the next unit's.
    cells.clear();
    EXPECT_TRUE(d.DispatchReply(0x11, hex("0101010101"), 0));
    EXPECT_EQ(cells, (std::vector<Cell>{{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}}));
}

// A route names the unit's local output; output 255 is every output of the unit, and unit 255
// (the route-to-all's echo) every unit; an output the unit does not have is none.  Each output
// routed shows on the Switch page's buttons and on every other view of its route.
TEST_F(VideoWallDispatcherTest, ARouteSelectsItsOutputsAndTheRouteToAllEveryOutput) {
    walk({4, 8, 4});
    const auto rows = [](int first, int count, int column) {
        std::vector<Cell> selected;
        for (int row = first; row < first + count; ++row)
            selected.push_back({row, column, 0});
        return selected;
    };
    struct Case {
        const char *data;
        int unit;
        std::vector<Cell> selected;
    };
    const Case cases[] = {
        {"0102", 1, {{6, 1, 0}}},
        {"01FF", 1, rows(4, 8, 1)},
        {"00FF", 255, rows(0, 16, 0)},
        {"0104", 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data);
        cells.clear();
        shownRoutes.clear();
        EXPECT_TRUE(d.DispatchReply(0x01, hex(c.data), c.unit));
        EXPECT_EQ(cells, c.selected);
        QList<QPair<int, int>> shown;
        for (const Cell &cell : c.selected)
            shown << qMakePair(cell.row, cell.column);
        EXPECT_EQ(shownRoutes, shown);
    }
    // A multi-route's echo, outputs and inputs counted over the chain, in each of its three forms; an
    // output or an input beyond the chain is left alone.
    struct MultiCase {
        const char *data;
        QList<QPair<int, int>> shown;
    };
    const MultiCase multi[] = {
        {"010005010F", {{5, 0}, {15, 1}}},
        {"01010F0110", {{15, 1}}},
        {"020140800001", {{1, 1}, {8, 1}}},
        {"00010C", {{12, 1}}},
        {"000302", {{2, 3}}},
        {"01000501", {{5, 0}}}, // the last pair one byte short
        {"000510", {}},
        {"00060C", {}},
    };
    for (const MultiCase &c : multi) {
        SCOPED_TRACE(c.data);
        cells.clear();
        shownRoutes.clear();
        EXPECT_TRUE(d.DispatchReply(0x94, hex(c.data), 255));
        EXPECT_EQ(shownRoutes, c.shown);
        std::vector<Cell> selected;
        for (const auto &[output, input] : c.shown)
            selected.push_back({output, input, 0});
        EXPECT_EQ(cells, selected);
    }

    // A route in the bit form of a chain of small units: the bits past the unit's outputs name none
    // (not the next unit's first outputs).
    state.gb_RouteByNumber = false;
    cells.clear();
    shownRoutes.clear();
    EXPECT_TRUE(d.DispatchReply(0x01, hex("01F1"), 0));
    EXPECT_EQ(cells, (std::vector<Cell>{{0, 1, 0}}));
    EXPECT_EQ(shownRoutes, (QList<QPair<int, int>>{{0, 1}}));

    // No unit known (the chain's read was lost or refused): the route of every unit to every output
    // shows on each output the page shows; one to a single output names none.
    VideoWallState unknown;
    VideoWallDispatcher fresh(unknown, {});
    QList<QPair<int, int>> freshShown;
    fresh.pages.ShowRoutedInput = [&](int output, int input) { freshShown << qMakePair(output, input); };
    EXPECT_TRUE(fresh.DispatchReply(0x01, hex("01FF"), 255));
    QList<QPair<int, int>> everyOutput;
    for (int output = 0; output < unknown.gi_OutputNum; ++output)
        everyOutput << qMakePair(output, 1);
    EXPECT_EQ(freshShown, everyOutput);
    freshShown.clear();
    fresh.DispatchReply(0x01, hex("0103"), 255);
    fresh.DispatchReply(0x01, hex("05FF"), 255); // an input the page does not show
    EXPECT_TRUE(freshShown.isEmpty());
}

TEST_F(VideoWallDispatcherTest, RepliesFromBeyondTheChainChangeNothing) {
    walk({4, 8, 4});
    cells.clear();
    sent.clear();
    EXPECT_FALSE(d.DispatchReply(0x11, hex("01"), 4)); // count + 1
    EXPECT_FALSE(d.DispatchReply(0x11, hex("01"), 3)); // count, not a registration
    EXPECT_TRUE(cells.empty());
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(d.DispatchReply(0x95, hex("8001011008000410"), 3)); // count: the unit about to register
    EXPECT_EQ(state.chain.count, 4);
    // A frame without data bytes carries no unit byte.
    EXPECT_TRUE(d.HandleFrame(BuildFrame(0x11, {}, ChecksumRule::Plain)));
    EXPECT_TRUE(cells.empty());
    // An empty chain refuses everything but unit 0's registration, and no case divides by its count.
    VideoWallState empty;
    VideoWallDispatcher fresh(empty, {});
    EXPECT_FALSE(fresh.DispatchReply(0x01, hex("0101"), 0));
    EXPECT_FALSE(fresh.DispatchReply(0xD4, hex("0001000001"), 0));
}

TEST_F(VideoWallDispatcherTest, ShortRepliesAreIgnored) {
    walk({4, 8, 4});
    cells.clear();
    sent.clear();
    const int layouts = state.giDeviceLayoutCount;
    struct Case {
        std::uint8_t command;
        const char *data;
    } cases[] = {{0x95, "80010110080004"},
                 {0x01, "01"},
                 {0x99, ""},
                 {0xD4, ""},
                 {0xD6, ""},
                 {0xD9, ""},
                 {0xB8, "0180"}};
    for (const Case &c : cases)
        EXPECT_TRUE(d.DispatchReply(c.command, hex(c.data), 1)) << int(c.command);
    EXPECT_TRUE(cells.empty());
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(state.chain.count, 3);
    EXPECT_EQ(state.giDeviceLayoutCount, layouts);
    EXPECT_EQ(edidReports, 0);
    // 0xD4 with one byte selects the audio cell only; with five it also stores the unit's state.
    EXPECT_TRUE(d.DispatchReply(0xD4, hex("01"), 1));
    EXPECT_EQ(cells, (std::vector<Cell>{{1, 1, 2}}));
    EXPECT_TRUE(d.DispatchReply(0xD4, hex("0001030100"), 2));
    EXPECT_EQ(state.chain.units[2].noSignalMode, 3u);
    EXPECT_EQ(state.chain.units[2].testPatternOn, 1);
    EXPECT_EQ(cells.back(), (Cell{2, 0, 1}));
}

TEST_F(VideoWallDispatcherTest, DeviceErrorsAndModuleReplies) {
    walk({4});
    EXPECT_TRUE(d.DispatchReply(0xFF, hex("008301"), 0));
    EXPECT_TRUE(d.DispatchReply(0x9B, hex("4F4B"), 0));
    EXPECT_EQ(boxes, (QStringList{"OSD Setup:Set Colour failed!", "OK"}));
    EXPECT_EQ(captions.first(), "Video Wall Controller");
    EXPECT_EQ(status, "\r\nReading: failed");
    EXPECT_EQ(queueClears, 1);
    // An EDID error with another code clears the busy flags and reports nothing.
    EXPECT_TRUE(d.DispatchReply(0xFF, hex("00B802"), 0));
    EXPECT_EQ(edidCleared, 1);
    EXPECT_EQ(edidReports, 0);
    EXPECT_TRUE(d.DispatchReply(0xFF, hex("00B801"), 0));
    EXPECT_EQ(edidReports, 1);
    // A module error names the ways out; an error of two bytes only writes its line.
    EXPECT_TRUE(d.DispatchReply(0xFF, hex("009A00"), 0));
    EXPECT_TRUE(boxes.last().startsWith("Network module operation failed."));
    const int shown = int(boxes.size());
    EXPECT_TRUE(d.DispatchReply(0xFF, hex("0083"), 0));
    EXPECT_EQ(boxes.size(), shown);

    // The read in flight when the error came is named, as an unanswered one is; one the error does
    // not refuse is not.
    const QByteArray statusRead = BuildFrame(0xB7, hex("0002800000000000"), ChecksumRule::Plain);
    status.clear();
    d.ReadRefused(statusRead);
    EXPECT_TRUE(d.DispatchReply(0xFF, hex("02B701"), 0));
    EXPECT_EQ(status, "\r\nReading: Output Information3 failed");
    status.clear();
    d.ReadRefused(statusRead);
    EXPECT_TRUE(d.DispatchReply(0xFF, hex("009301"), 0));
    EXPECT_EQ(status, "\r\nReading: failed");
}

// An error answer in the matrix's form puts a port where the unit stands, here beyond the chain:
// the link has dropped what the read-all queued, so the read-all ends failed, never "OK".
TEST_F(VideoWallDispatcherTest, AnErrorAnswerNamingNoUnitOfTheChainEndsTheReadAll) {
    walk({4, 8, 4});
    d.ReadAllStarted();
    d.StatusQueriesSent();
    status.clear();
    EXPECT_TRUE(d.DispatchReply(0xFF, hex("B701"), 5));
    d.SendQueueDrained();
    EXPECT_EQ(status, "\r\nReading: failed\r\nReading: All Information failed");
    EXPECT_EQ(queueClears, 1);
}

// A read the link gave up unanswered is named in the status box as the status lines name what it
// reads; what is no read passes unnoticed.
TEST_F(VideoWallDispatcherTest, AnUnansweredReadIsNamedFailed) {
    walk({4, 8, 4});
    struct Case {
        std::uint8_t command;
        const char *data;
        const char *line;
    };
    const Case cases[] = {
        {0xB7, "0102800000000000", "\r\nReading: Output Information7 failed"},
        {0xB7, "0201C00000000000", "\r\nReading: Input Information6 failed"},
        {0x93, "020080000000", "\r\nReading: Screen Combine failed"},
        {0x93, "0000000101010000", ""}, // a write
        {0xB7, "0102000000000000", ""}, // no read
        {0xB2, "010280000000", ""},
        {0x12, "0100", "\r\nReading: Matrix Route failed"},
        {0x99, "00", "\r\nReading: Layout failed"},
        {0x95, "03000000", ""}, // the unit after the last: the chain walk ends there
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data);
        status.clear();
        d.ReadUnanswered(BuildFrame(c.command, hex(c.data), ChecksumRule::Plain));
        EXPECT_EQ(status, c.line);
    }
}

// The read-all on a chain of three units ends once the link has sent and waited for what the last
// unit's routes asked for: "All Information OK" only when no read failed.  Without the last unit's
// routes by then, they get their request's time again; still missing, they are named failed and
// the read-all ends.  A unit whose routes did not come before the last one's is named failed.
TEST_F(VideoWallDispatcherTest, TheReadAllEndsOnceWhatItAskedForIsDone) {
    const QString route = "\r\nReading: Matrix Route OK";
    const QString wall = "\r\nReading: Screen Combine OK";
    std::function<void()> timeUp;
    d.setWait([&](int, std::function<void()> done) { timeUp = std::move(done); });
    const auto report = [&](int unit) { d.DispatchReply(0x11, hex("00"), unit); };
    const auto start = [&] {
        d.ReadAllStarted();
        state.gb_DeviceAnswered = false;
        d.StatusQueriesSent();
        status.clear();
    };
    walk({4, 8, 4});

    start();
    for (int unit = 0; unit < 3; ++unit)
        report(unit);
    d.DispatchReply(0x93, hex("020101000000"), 0);
    d.SendQueueDrained();
    EXPECT_EQ(status, route + wall + "\r\nReading: All Information OK");

    start();
    report(0);
    report(2);
    d.SendQueueDrained();
    EXPECT_EQ(status, route + "\r\nReading: Matrix Route failed" + "\r\nReading: All Information failed");

    start();
    report(0);
    d.SendQueueDrained(); // another frame ended the wait: the last units' routes may still come
    EXPECT_EQ(status, route);
    report(1);
    report(2);
    ASSERT_TRUE(timeUp);
    std::exchange(timeUp, nullptr)();
    d.SendQueueDrained();
    EXPECT_EQ(status, route + "\r\nReading: All Information OK");

    start();
    report(0);
    d.SendQueueDrained();
    ASSERT_TRUE(timeUp);
    std::exchange(timeUp, nullptr)();
    EXPECT_EQ(status, route + "\r\nReading: Matrix Route failed" + "\r\nReading: All Information failed");

    // The link said it ran empty, but commands were queued since: the reads of the last unit still
    // wait, and the read-all ends only when the link has run empty after them.
    start();
    for (int unit = 0; unit < 3; ++unit)
        report(unit);
    linkIdle = false;
    d.SendQueueDrained();
    EXPECT_EQ(status, route);
    linkIdle = true;
    d.DispatchReply(0x93, hex("020101000000"), 2);
    d.SendQueueDrained();
    EXPECT_EQ(status, route + wall + "\r\nReading: All Information OK");

    // Unit 0's routes come after their read was named failed, while the read-all runs: one line for
    // the read, and the reads the routes ask for are made.
    const auto givenUp = [&](int unit) { d.ReadUnanswered(VideoWallCommands::StatusQuery(unit).frame); };
    start();
    givenUp(0);
    for (int unit = 0; unit < 3; ++unit)
        report(unit);
    d.DispatchReply(0x93, hex("020101000000"), 2);
    d.SendQueueDrained();
    EXPECT_EQ(status, "\r\nReading: Matrix Route failed" + wall + "\r\nReading: All Information failed");

    // Every unit's routes come after the read-all gave them up: shown, and the device counts as
    // answered, but the read-all is over: no line and no read after its closing one.
    start();
    commands.clear();
    sent.clear();
    scenarioFills.clear();
    for (int unit = 0; unit < 3; ++unit)
        givenUp(unit);
    d.SendQueueDrained(); // the link ran empty after them
    ASSERT_EQ(status, "\r\nReading: Matrix Route failed\r\nReading: All Information failed");
    cells.clear();
    for (int unit = 0; unit < 3; ++unit)
        report(unit);
    d.SendQueueDrained();
    EXPECT_EQ(status, "\r\nReading: Matrix Route failed\r\nReading: All Information failed");
    EXPECT_EQ(cells.size(), 3u) << "each unit's first output";
    EXPECT_TRUE(state.gb_DeviceAnswered);
    EXPECT_EQ(scenarioFills, QList<int>{0});
    EXPECT_TRUE(commands.isEmpty());
    EXPECT_TRUE(sent.isEmpty()) << "no layout list";

    // The last unit's routes come after the link gave them up, before it ran empty: shown, but they
    // ask for no read; the read-all ends once the link has run empty.
    start();
    report(0);
    report(1);
    commands.clear();
    givenUp(2);
    report(2);
    EXPECT_TRUE(commands.isEmpty());
    EXPECT_EQ(status, route + "\r\nReading: Matrix Route failed");
    d.SendQueueDrained();
    EXPECT_EQ(status, route + "\r\nReading: Matrix Route failed\r\nReading: All Information failed");

    // The link closes before the last unit's wall came: the read-all ends failed, and nothing late
    // adds a line after its closing one.
    start();
    for (int unit = 0; unit < 3; ++unit)
        report(unit);
    d.LinkClosed();
    d.SendQueueDrained();
    EXPECT_EQ(status, route + "\r\nReading: All Information failed");
}

TEST_F(VideoWallDispatcherTest, TheLayoutListCountsTheDevicesLayouts) {
    walk({4});
    EXPECT_TRUE(d.DispatchReply(0x99, hex("05AF"), 0));
    EXPECT_EQ(state.giDeviceLayoutCount, 5);
    EXPECT_TRUE(state.gbLayoutMarkerAF);
    EXPECT_TRUE(d.DispatchReply(0x99, hex("05AF00"), 0));
    EXPECT_FALSE(state.gbLayoutMarkerAF);
    EXPECT_EQ(scenarioFills, (QList<int>{5, 5}));
}

} // namespace

TEST_F(VideoWallDispatcherTest, AWallReplyOfALargeChainNamingAUnitOutsideItIsRefused) {
    walk({16, 16, 8});
    state.giDevicePortCount = 40; // a device this large answers in the form that names its unit
    QList<int> parsed;
    d.hooks.wallPage.ParseWallConfigReply = [&](const QByteArray &, bool longForm, int unit) {
        parsed << int(longForm) << unit;
    };
    d.DispatchReply(0x93, hex("00810102"), 0);
    EXPECT_EQ(parsed, (QList<int>{1, 1}));
    parsed.clear();
    for (const char *reply : {"00830102", "00FF0102", "00010102"}) // unit 3 = count, unit 127, no mark
        d.DispatchReply(0x93, hex(reply), 0);
    EXPECT_TRUE(parsed.isEmpty());
}
