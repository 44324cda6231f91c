// The video-wall program before the units of its chain are known, against the fake chain of three
// units with 4, 8 and 4 outputs, as a user meets it: the Switch page's route buttons of the three
// sections on an open link (the units stayed silent to the first read) and on a closed one (after
// a Disconnect), "All Outputs to" chosen on a closed link, which opens it and goes out before the
// chain is read, and a screen's input chosen in its menu on the Video Wall page.
#include "videowall/tests/videowall_test_support.h"

#include "videowall/route_grid.h"
#include "videowall/videowall_switch_page.h"
#include "videowall/videowall_wall_page.h"

#include "matrix/video_wall_page.h"

#include "switcher/link/frame_codec.h"
#include "switcher/wall/video_wall.h"
#include "switcher/wall/wall_canvas.h"

#include "testkit/fake_chain.h"
#include "testkit/fake_matrix.h"
#include "testkit/user_input.h"

#include <QComboBox>

namespace {

constexpr int kUnits = 3;
const QString kChainUnknown = QStringLiteral(
    "The units of the chain are not known yet, so nothing was switched: a route goes to the unit that "
    "holds its output.");

QByteArray walkStart() {
    return VideoWallCommands::ChainSetting(true, 0, 0, 0).frame;
}

class ChainUnknownTest : public VideoWallProgramTest {
  protected:
    explicit ChainUnknownTest(std::vector<int> units = {4, 8, 4}) : chain(std::move(units)) {}
    ~ChainUnknownTest() override { app.reset(); } // before the fake goes

    VideoWallSwitchPage *page() {
        return dynamic_cast<VideoWallSwitchPage *>(app->page(VideoWallWindow::Switch));
    }
    SwitchButton &cell(int group, int row, int column) {
        return page()->grid().records()[std::size_t(page()->grid().rowStart(group, row) + 1 + column)];
    }
    /// A click as a user gives it, one per busy-gate period.
    void click(QWidget *widget) {
        passBusyGate();
        ASSERT_NO_FATAL_FAILURE(ClickAt(widget, widget->rect().center()));
    }
    /// A click on a cell of the grid, which may lie beyond the window's width on a small screen.
    void click(const SwitchButton &b) {
        passBusyGate();
        QTest::mouseClick(b.button, Qt::LeftButton);
    }
    QString connectText() {
        return page()->control(VideoWallSwitchPage::Connect)->property("text").toString();
    }

    /// Started on the serial line to the chain, whose units stay silent to the walk: the read-all
    /// ends failed, the link stays open and no unit is known.
    void openWithTheUnitsSilent() {
        chain.leaveUnanswered(VideoWallCommands::kCmdChain, 0);
        startOnChain(fake, chain);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return fake.received().contains(walkStart()) && statusBoxText().startsWith("Reading..."); },
            5000));
        uiClock.advance(VideoWallApp::kModelDetectMs);
        ASSERT_TRUE(statusBoxText().endsWith("Reading: All Information failed"))
            << statusBoxText().toStdString();
        ASSERT_TRUE(app->links.isSerialOpen());
        ASSERT_EQ(connectText(), "Connected");
        ASSERT_EQ(app->state.chain.outputCount(), 0);
    }

    /// Frames of these commands the fake received after the first `from`.
    qsizetype framesOf(std::initializer_list<std::uint8_t> commands, int from) const {
        qsizetype n = 0;
        for (const QByteArray &frame : fake.received().mid(from))
            n += std::find(commands.begin(), commands.end(), FrameCommand(frame)) != commands.end() ? 1 : 0;
        return n;
    }

    /// Started on the serial line to the chain: its units detected and read.
    void startRead(int units) {
        startOnChain(fake, chain);
        detectChain(fake, units);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return statusBoxText().endsWith("Reading: All Information OK") &&
                       tabs().contains("Video Wall");
            },
            20000))
            << statusBoxText().toStdString();
        settle(fake);
    }
    /// The status button on the Switch tab, clicked as a user clicks it.
    void clickStatusButton() {
        ASSERT_NO_FATAL_FAILURE(clickTab(VideoWallTab::Switch));
        ASSERT_NO_FATAL_FAILURE(click(page()->control(VideoWallSwitchPage::Connect)));
    }

    VideoWallPage &wallPage() { return *dynamic_cast<VideoWallPage *>(app->window(VideoWallWindow::Wall)); }
    VideoWall &wall() { return wallPage().program().wall(); }
    /// On the Video Wall tab, a right click on the screen and the input chosen under "Input Select".
    void chooseInput(int screen, const QString &input) {
        ASSERT_NO_FATAL_FAILURE(clickTab(VideoWallTab::Wall));
        const PanelRecord &p = wall().panels()[std::size_t(screen)];
        const QPoint centre((p.cellLeft + p.cellRight) / 2, (p.cellTop + p.cellBottom) / 2);
        ASSERT_NO_FATAL_FAILURE(
            ChooseContextMenuEntry(wallPage().canvas(), centre, {QStringLiteral("Input Select"), input}));
    }
    /// The input every screen of the output shows, and the output's record (which the port panel
    /// and a saved layout take); -1 where they differ.
    int shownInput(int output) {
        const int shown = app->state.ports.output(output)->wallInput;
        for (const PanelRecord &p : wall().panels())
            if (p.outputPort == output && p.inputPort != shown)
                return -1;
        return shown;
    }

    FakeChain chain;
    FakeMatrix fake;
};

// ---- the route buttons --------------------------------------------------------------------------

struct CellCase {
    const char *name;
    int group;
    bool linkOpen;
    /// What the box says after the chain box's first sentence (none: the whole prompt).
    const char *said;
};

void PrintTo(const CellCase &c, std::ostream *os) {
    *os << c.name;
}

class RouteButtonTest : public ChainUnknownTest, public ::testing::WithParamInterface<CellCase> {};

// On an open link every route button says the one true thing, once: the units are not known, they
// are being read; and the read it starts writes its lines in the status box the box points to, as
// the read-all does.  On a closed link the video-output buttons say the chain must be read over a
// connection, and the unit buttons ask for the connection, as before; nothing is sent.
TEST_P(RouteButtonTest, SaysWhyOnceAndHasTheChainReadOnlyOnAnOpenLink) {
    const CellCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openWithTheUnitsSilent());
    chain.answerAll(); // the units answer the next read
    if (!c.linkOpen) {
        ASSERT_NO_FATAL_FAILURE(click(page()->control(VideoWallSwitchPage::Connect)));
        ASSERT_FALSE(app->links.isSerialOpen());
        ASSERT_EQ(connectText(), "Disconnected");
    }
    const int before = fake.receivedCount();
    const qsizetype boxes = dialogs.requests().size();
    SwitchButton &button = cell(c.group, 0, 1);
    click(button);
    ASSERT_EQ(dialogs.requests().size(), boxes + 1);
    const QString expected =
        c.linkOpen || c.group == RouteGrid::VideoOutputs ? kChainUnknown + u' ' + c.said : QString(c.said);
    EXPECT_EQ(dialogs.requests().last().prompt, expected);
    EXPECT_EQ(dialogs.requests().last().title, "Video Wall Controller");
    EXPECT_EQ(button.state, SwitchButton::NotSelected) << "nothing waits for an answer";

    if (!c.linkOpen) {
        QCoreApplication::processEvents();
        EXPECT_FALSE(app->links.isSerialOpen()) << "the link stays closed";
        EXPECT_EQ(fake.receivedCount(), before);
        return;
    }
    // The chain is read again: the status box starts afresh and, once the units are found, shows
    // the read-all's lines, its closing line last.  The read's query waits behind the last read's,
    // which waits for its time-out: the model-detect time passing meanwhile judges nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusBoxText() == "Reading..."; }, 5000))
        << statusBoxText().toStdString();
    ASSERT_EQ(fake.received().mid(before).count(walkStart()), 0) << "the last read's query still waits";
    uiClock.advance(VideoWallApp::kModelDetectMs);
    EXPECT_EQ(statusBoxText(), "Reading...");
    detectChain(fake, kUnits, before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusBoxText().contains("All Information"); }, 20000))
        << statusBoxText().toStdString();
    sync(fake);
    const QStringList lines = statusBoxText().split(u'\n');
    EXPECT_EQ(lines.first(), "Adjust UI for matrix OK") << statusBoxText().toStdString();
    EXPECT_TRUE(lines.contains("Reading: Matrix Size 6x16 OK")) << statusBoxText().toStdString();
    EXPECT_TRUE(lines.contains("Reading: Matrix Route OK")) << statusBoxText().toStdString();
    EXPECT_EQ(lines.last(), "Reading: All Information OK") << statusBoxText().toStdString();
    EXPECT_EQ(fake.received().mid(before).count(walkStart()), 1);
    EXPECT_EQ(dialogs.requests().size(), boxes + 1) << "the click's box is the only one";
    EXPECT_EQ(framesOf({0x01, VideoWallCommands::kCmdInputSource, VideoWallCommands::kCmdLoopOut}, before), 0)
        << "nothing was switched";
    app->links.CloseSerialLink();
}

INSTANTIATE_TEST_SUITE_P(
    ChainUnknown,
    RouteButtonTest,
    ::testing::Values(
        CellCase{"VideoOutputOpen",
                 RouteGrid::VideoOutputs,
                 true,
                 "They are being read; try again once the status box shows them."},
        CellCase{"LoopOutOpen",
                 RouteGrid::LoopOuts,
                 true,
                 "They are being read; try again once the status box shows them."},
        CellCase{"AudioOpen",
                 RouteGrid::AudioOutputs,
                 true,
                 "They are being read; try again once the status box shows them."},
        CellCase{"VideoOutputClosed", RouteGrid::VideoOutputs, false, "Connect to the device to read them."},
        CellCase{"LoopOutClosed", RouteGrid::LoopOuts, false, "Please connect to the device"},
        CellCase{"AudioClosed", RouteGrid::AudioOutputs, false, "Please connect to the device"}),
    [](const ::testing::TestParamInfo<CellCase> &info) { return std::string(info.param.name); });

// Once the units are known, the unit buttons reach their unit (the second unit's loop-out and audio
// output), as they did before.
TEST_F(ChainUnknownTest, OnceTheUnitsAreKnownTheUnitButtonsReachTheirUnit) {
    startOnChain(fake, chain);
    detectChain(fake, kUnits);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->state.gb_DeviceAnswered; }, 5000));
    settle(fake);
    const int before = fake.receivedCount();
    const qsizetype boxes = dialogs.requests().size();
    click(cell(RouteGrid::LoopOuts, 1, 1));
    click(cell(RouteGrid::AudioOutputs, 1, 0));
    sync(fake);
    EXPECT_TRUE(
        fake.received().mid(before).contains(VideoWallCommands::LoopOut(app->state.chain, 1, 1).frame));
    EXPECT_TRUE(
        fake.received().mid(before).contains(VideoWallCommands::InputSource(app->state.chain, 0, 1).frame));
    EXPECT_EQ(dialogs.requests().size(), boxes);
    app->links.CloseSerialLink();
}

// ---- "All Outputs to" on a closed link ------------------------------------------------------------

// The route names no unit, so it goes out as the link opens, before the chain is read.  The pages
// are then laid out for the chain (16 outputs of three units in place of the first start's 9 of
// one): the list goes on showing the input sent, which every output of the chain shows.
TEST_F(ChainUnknownTest, AllOutputsToOnAClosedLinkStaysShownOnceThePagesAreLaidOutForTheChain) {
    fake.setAnswerer(chain.answerer());
    writeConfig("matrix_info.ctrl_mode=1\r\n"); // a network link: closed at start, the search finds nothing
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELTARO_SOURCE_DIR "/resources/videowall/Language-Русский.ini"),
                            programFile(QStringLiteral("Language-Русский.ini"))));
    start();
    app->links.setNetworkEndpoint({IpAddress::localHost(), fake.startTcpServer(), 0, false, true});
    ASSERT_FALSE(app->commandLinkOpen());
    ASSERT_EQ(app->state.gi_OutputNum, 9);
    const QPointer<VideoWallSwitchPage> firstPage = page();

    passBusyGate();
    ASSERT_NO_FATAL_FAILURE(ChooseListEntry(
        qobject_cast<QComboBox *>(page()->control(VideoWallSwitchPage::AllOutputsTo)), "HD B"));
    const DeviceCommand allToHdB = *VideoWallCommands::Request(VideoWallCommands::REQ_ROUTE_TO_ALL, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.received().contains(allToHdB.frame); }, 5000));
    EXPECT_TRUE(app->links.isNetworkOpen());
    detectChain(fake, kUnits);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusBoxText().contains("All Information"); }, 20000))
        << statusBoxText().toStdString();
    sync(fake);

    ASSERT_EQ(app->state.gi_OutputNum, 16);
    EXPECT_TRUE(firstPage.isNull() || firstPage != page()) << "the page was laid out anew";
    auto *inputs = qobject_cast<QComboBox *>(page()->control(VideoWallSwitchPage::AllOutputsTo));
    ASSERT_NE(inputs, nullptr);
    EXPECT_EQ(inputs->currentText(), "HD B");
    const int outputs[] = {4, 8, 4};
    for (int u = 0; u < kUnits; ++u)
        for (int o = 0; o < outputs[u]; ++o)
            EXPECT_EQ(chain.route(u, o), 1) << "unit " << u << " output " << o;
    for (int output = 0; output < 16; ++output)
        EXPECT_EQ(cell(RouteGrid::VideoOutputs, output, 1).state, SwitchButton::Selected)
            << "output " << output;

    // A language change fills the list again: it still shows the input sent.
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(QStringLiteral("Русский")));
    inputs = qobject_cast<QComboBox *>(page()->control(VideoWallSwitchPage::AllOutputsTo));
    EXPECT_EQ(inputs->currentText(), "HD B");
    app->links.CloseNetworkSocket();
}

// ---- a screen's input on the Video Wall page ------------------------------------------------------

/// A screen routes a video output: the cases of the video-output buttons.
class ScreenInputTest : public ChainUnknownTest, public ::testing::WithParamInterface<CellCase> {};

// The route goes to the unit that holds the screen's output: while the units are not known
// (Connected again with the units silent to the walk, or after a Disconnect) nothing is sent, the
// screen keeps the input it showed and the route buttons' box says why; on the open link the chain
// is read again.  Once the units are known the same choice goes to the second unit and the screen
// shows it.  Screen 6 shows output 6, the second output of the second unit.
TEST_P(ScreenInputTest, WaitsForTheUnitsAndSaysWhy) {
    const CellCase &c = GetParam();
    constexpr int kScreen = 5;
    ASSERT_NO_FATAL_FAILURE(startRead(kUnits));
    ASSERT_EQ(wall().panels()[kScreen].outputPort, 5);
    ASSERT_EQ(shownInput(5), 0);
    if (c.linkOpen) {
        chain.leaveUnanswered(VideoWallCommands::kCmdChain, 0);
        ASSERT_NO_FATAL_FAILURE(clickStatusButton());
        ASSERT_NO_FATAL_FAILURE(clickStatusButton());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return fake.received().count(walkStart()) == 2 && statusBoxText().startsWith("Reading...");
            },
            5000));
        uiClock.advance(VideoWallApp::kModelDetectMs);
        ASSERT_TRUE(statusBoxText().endsWith("Reading: All Information failed"))
            << statusBoxText().toStdString();
        chain.answerAll(); // the units answer the next read
    } else {
        ASSERT_NO_FATAL_FAILURE(clickStatusButton());
    }
    ASSERT_EQ(app->links.isSerialOpen(), c.linkOpen);
    ASSERT_EQ(connectText(), c.linkOpen ? "Connected" : "Disconnected");
    ASSERT_FALSE(app->state.chain.detected);

    const int before = fake.receivedCount();
    const qsizetype boxes = dialogs.requests().size();
    ASSERT_NO_FATAL_FAILURE(chooseInput(kScreen, QStringLiteral("HD B")));
    ASSERT_EQ(dialogs.requests().size(), boxes + 1);
    EXPECT_EQ(dialogs.requests().last().prompt, kChainUnknown + u' ' + QString::fromUtf8(c.said));
    EXPECT_EQ(dialogs.requests().last().title, "Video Wall Controller");
    EXPECT_EQ(shownInput(5), 0) << "the screen shows no input the units were not sent";
    if (c.linkOpen) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return fake.received().mid(before).contains(walkStart()); }, 5000))
            << "the chain is read again";
    } else {
        QCoreApplication::processEvents();
        EXPECT_FALSE(app->links.isSerialOpen()) << "the link stays closed";
        EXPECT_EQ(fake.receivedCount(), before);
        ASSERT_NO_FATAL_FAILURE(clickStatusButton()); // the user connects
    }
    detectChain(fake, kUnits, before);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return statusBoxText().endsWith("Reading: All Information OK"); }, 20000))
        << statusBoxText().toStdString();
    settle(fake);
    EXPECT_EQ(fake.received().mid(before).count(walkStart()), 1);
    EXPECT_EQ(framesOf({VideoWallCommands::kCmdRoute}, before), 0) << "nothing was switched";
    EXPECT_EQ(chain.route(1, 1), 0);
    EXPECT_EQ(dialogs.requests().size(), boxes + 1) << "the menu's box is the only one";

    const int sent = fake.receivedCount();
    ASSERT_NO_FATAL_FAILURE(chooseInput(kScreen, QStringLiteral("HD B")));
    const QByteArray route =
        VideoWallCommands::Route(app->state.chain, 5, 1, app->state.gb_RouteByNumber).frame;
    EXPECT_EQ(FrameData(route).toHex(' '), "01 01 01");
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.received().mid(sent).contains(route); }, 5000));
    sync(fake);
    EXPECT_EQ(chain.route(1, 1), 1);
    EXPECT_EQ(shownInput(5), 1);
    EXPECT_EQ(dialogs.requests().size(), boxes + 1);
    app->links.CloseSerialLink();
}

INSTANTIATE_TEST_SUITE_P(
    ChainUnknown,
    ScreenInputTest,
    ::testing::Values(
        CellCase{"OpenLink",
                 RouteGrid::VideoOutputs,
                 true,
                 "They are being read; try again once the status box shows them."},
        CellCase{"ClosedLink", RouteGrid::VideoOutputs, false, "Connect to the device to read them."}),
    [](const ::testing::TestParamInfo<CellCase> &info) { return std::string(info.param.name); });

// One unit of four outputs under the start-up wall of eight screens: screen 5 shows output 5, which
// no unit holds.  The units are known, so the box says so and they are not read again.
class OneUnitTest : public ChainUnknownTest {
  protected:
    OneUnitTest() : ChainUnknownTest({4}) {}
};

TEST_F(OneUnitTest, AScreenOnAnOutputTheChainLacksSaysSo) {
    ASSERT_NO_FATAL_FAILURE(startRead(1));
    ASSERT_EQ(wall().panels()[4].outputPort, 4);
    const int before = fake.receivedCount();
    const qsizetype boxes = dialogs.requests().size();
    ASSERT_NO_FATAL_FAILURE(chooseInput(4, QStringLiteral("HD B")));
    ASSERT_EQ(dialogs.requests().size(), boxes + 1);
    EXPECT_EQ(dialogs.requests().last().prompt, "The device has no output 5, so nothing was switched.");
    EXPECT_EQ(wall().panels()[4].inputPort, 0);
    sync(fake);
    EXPECT_EQ(framesOf({VideoWallCommands::kCmdRoute}, before), 0);
    EXPECT_FALSE(fake.received().mid(before).contains(walkStart())) << "the units are not read again";
    app->links.CloseSerialLink();
}

} // namespace
