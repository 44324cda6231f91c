// The video-wall program started as a person starts it, on its serial link to the fake chain at
// the fake's defaults (three units of 4, 8 and 4 outputs): the read-all walks the chain and reads
// every port without a read sent twice or left unanswered, and then every page shows the chain;
// a wall written is the wall the units give back, a layout the units hold is listed and recalled
// with its wall, and a firmware file goes out to its end.
#include "videowall/tests/videowall_test_support.h"

#include "videowall/route_grid.h"
#include "videowall/settings_page.h"
#include "videowall/uart_page.h"
#include "videowall/videowall_picture_page.h"
#include "videowall/videowall_switch_page.h"
#include "videowall/videowall_wall_page.h"
#include "videowall/wall_layouts.h"

#include "matrix/video_wall_page.h"

#include "switcher/link/frame_codec.h"
#include "switcher/tests/save_load_dialog_input.h"
#include "switcher/tests/wall_screens.h"
#include "switcher/toolkit/file_dialogs.h"
#include "switcher/wall/wall_canvas.h"
#include "switcher/wall/wall_menus.h"

#include "testkit/fake_chain.h"
#include "testkit/fake_matrix.h"
#include "testkit/fake_matrix_session.h"
#include "testkit/shown_controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSlider>

namespace {

constexpr std::uint8_t kWallConfig = 0x93;
constexpr int kUnits = 3;

class ChainReadAllTest : public VideoWallProgramTest {
  protected:
    ~ChainReadAllTest() override {
        setFileDialogRunner({});
        app.reset(); // before the fake goes
    }

    /// Starts the program as its saved settings make it connect at start to the chain, and waits
    /// until the read-all is over: the wall configuration of every unit read and the link idle.
    void startConnected() {
        startOnChain(fake, chain);
        detectChain(fake, kUnits);
        readAllEnds();
    }
    void readAllEnds() {
        ASSERT_TRUE(QTest::qWaitFor(
            [this, answered = CommandData(fake.sent(), kWallConfig).size()] {
                return CommandData(fake.sent(), kWallConfig).size() == answered + kUnits &&
                       app->links.serialLink().queuedCommands() == 0;
            },
            20000))
            << fake.receivedCount();
        // The last answers the units sent may still be on their way to the pages.
        sync(fake);
    }

    /// On the Video Wall page, outputs 1, 2, 5 and 6 (screens 1, 2, 5, 6 of the 2 x 4 wall, over
    /// units 0 and 1) spliced; returns once every unit has been sent its part of the wall.
    void spliceScreens1To6() {
        ASSERT_TRUE(window().selectPage(VideoWallTab::Wall));
        const auto centre = [this](int i) {
            const PanelRecord &p = wall().panels()[std::size_t(i)];
            return QPoint((p.cellLeft + p.cellRight) / 2, (p.cellTop + p.cellBottom) / 2);
        };
        ASSERT_EQ(wall().SelectWallRectangle(centre(1), centre(6)), 4);
        wall().SelectWallScreen(1);
        const int before = fake.receivedCount();
        wallPage().MenuCommand(WallMenuId::kSplice);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return CommandData(fake.received().mid(before), kWallConfig).size() == kUnits; }, 5000));
    }

    static QList<QByteArray> CommandData(const QList<QByteArray> &frames, std::uint8_t command) {
        QList<QByteArray> data;
        for (const QByteArray &f : frames)
            if (FrameCommand(f) == command)
                data << FrameData(f);
        return data;
    }
    /// "All Outputs to" on the Switch page, chosen as a user chooses it, and the units' echo shown.
    void allOutputsTo(const QString &input) {
        clickTab(VideoWallTab::Switch);
        passBusyGate();
        auto *page = dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch));
        ASSERT_NE(page, nullptr);
        ChooseListEntry(qobject_cast<QComboBox *>(page->control(VideoWallSwitchPage::AllOutputsTo)), input);
        sync(fake);
    }
    /// The Video Wall page's "Save Layout" (slot 1, "Lobby") or "Load Layout" (the first slot listed),
    /// opened by a click on its button.
    void useLayoutDialog(bool save) {
        clickTab(VideoWallTab::Wall);
        passBusyGate();
        UseDialogOpenedBy(wallPage().control(save ? VideoWallPage::SaveLayout : VideoWallPage::LoadLayout),
                          [save](SaveLoadDialog &dialog) {
                              if (save) {
                                  SaveUnderName(dialog, QStringLiteral("1"), QStringLiteral("Lobby"));
                                  return;
                              }
                              ChooseListEntry(dialog.idList(), dialog.idList()->itemText(0));
                              ClickAt(dialog.saveLoadButton(), dialog.saveLoadButton()->rect().center());
                          });
    }
    /// The input the units route to an output counted over the chain of 4, 8 and 4 outputs.
    int unitsRoute(int output) const {
        return output < 4    ? chain.route(0, output)
               : output < 12 ? chain.route(1, output - 4)
                             : chain.route(2, output - 12);
    }

    SettingsPage &settings() { return *dynamic_cast<SettingsPage *>(app->page(VideoWallWindow::Settings)); }
    QString shown(int id) { return qobject_cast<QComboBox *>(settings().control(id))->currentText(); }
    VideoWallPicturePage &picture() {
        return *dynamic_cast<VideoWallPicturePage *>(app->page(VideoWallWindow::Picture));
    }
    VideoWallPage &wallPage() { return *dynamic_cast<VideoWallPage *>(app->window(VideoWallWindow::Wall)); }
    VideoWall &wall() { return wallPage().program().wall(); }

    FakeChain chain = FakeChain(FakeChain::parseUnits(QString::fromLatin1(FakeMatrixSession::kDefaultChain)));
    FakeMatrix fake;
};

TEST_F(ChainReadAllTest, EveryReadIsAnsweredOnceAndEveryPageShowsTheChain) {
    startConnected();
    const QList<QByteArray> frames = DeviceSync::WithoutMarkers(fake.received());
    EXPECT_EQ(frames.size(), 33)
        << "4 unit queries, 3 status queries, the layout list, 22 port reads, 3 walls";
    EXPECT_EQ(QSet<QByteArray>(frames.begin(), frames.end()).size(), frames.size()) << "no read sent twice";
    EXPECT_TRUE(DeviceSync::WithoutMarkers(chain.unknownFrames()).isEmpty());
    EXPECT_TRUE(dialogs.requests().isEmpty()) << dialogs.requests().constFirst().prompt.toStdString();
    EXPECT_EQ(std::tuple(app->state.chain.count, app->state.gi_InputNum, app->state.gi_OutputNum),
              std::tuple(3, 6, 16));

    // Settings: every row of both sides, as the units' boards report them.
    ASSERT_TRUE(window().selectPage(VideoWallTab::Settings));
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(shown(SettingsPage::InputTypeId(row)), "DVI") << "input row " << row;
        EXPECT_EQ(shown(SettingsPage::InputFormatId(row)), "1920x1080p60") << "input row " << row;
    }
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(shown(SettingsPage::OutputTypeId(row)), "HDMI") << "output row " << row;
        EXPECT_EQ(shown(SettingsPage::OutputFormatId(row)), "1920x1080p60") << "output row " << row;
    }

    // Picture Settings: the first input's source (read when the tab shows), and output 1's quality
    // values inside their ranges.
    ASSERT_TRUE(window().selectPage(VideoWallTab::Picture));
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture().sourceEdit()->text() == "DVI"; }, 3000))
        << picture().sourceEdit()->text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window().isTimerRunning(MainWindow::IDT_BUSY_GATE); }, 2000));
    qobject_cast<QPushButton *>(picture().button(PicturePageBase::QualityReadAll))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture().valueEdit(3)->text() == "5"; }, 5000));
    for (int bar = 0; bar < PicturePageBase::kQualityBars; ++bar) {
        const QSlider *slider = picture().trackBar(bar);
        EXPECT_EQ(slider->value(), bar == 3 ? 5 : 50) << "bar " << bar;
        EXPECT_LE(slider->value(), slider->maximum()) << "bar " << bar;
    }

    // Video Wall: the start wall, its screens on the chain's outputs.
    EXPECT_EQ(wall().panelCount(), 8);
    for (int k = 0; k < wall().panelCount(); ++k)
        EXPECT_EQ(wall().panels()[std::size_t(k)].outputPort, k);
}

// "Connect" twice on the Switch page closes the line and opens it again: the new read-all starts
// the status box afresh, with "Reading..." and nothing of the last read's report above it.
TEST_F(ChainReadAllTest, ANewReadAllStartsTheStatusBoxAfresh) {
    startConnected();
    const QString firstReport = statusBoxText();
    const QString firstLine = firstReport.section(u'\n', 0, 0);
    ASSERT_FALSE(firstLine.startsWith("Reading")) << firstReport.toStdString();
    ASSERT_EQ(window().currentPage(), VideoWallTab::Switch);
    auto *page = dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch));
    ASSERT_NE(page, nullptr);
    QWidget *connect = page->control(VideoWallSwitchPage::Connect);
    const int before = fake.receivedCount();
    for (int click = 0; click < 2; ++click) {
        passBusyGate();
        ASSERT_NO_FATAL_FAILURE(ClickAt(connect, connect->rect().center()));
    }
    ASSERT_TRUE(app->links.isSerialOpen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusBoxText().startsWith("Reading..."); }, 5000))
        << statusBoxText().toStdString();
    EXPECT_FALSE(statusBoxText().contains(firstLine)) << statusBoxText().toStdString();

    // The new report, once the chain was read again, is that read's alone.
    detectChain(fake, kUnits, before);
    readAllEnds();
    const QString report = statusBoxText();
    EXPECT_TRUE(report.startsWith("Reading...\n")) << report.toStdString();
    EXPECT_EQ(report.count("Reading: Matrix Size 6x16 OK"), 1) << report.toStdString();
}

TEST_F(ChainReadAllTest, TheWallWrittenIsTheWallTheUnitsGiveBack) {
    startConnected();
    const int before = fake.receivedCount();
    spliceScreens1To6();
    const QList<QByteArray> writes = CommandData(fake.received().mid(before), kWallConfig);
    for (int u = 0; u < kUnits; ++u)
        EXPECT_EQ(chain.wallConfig(u), writes[u].mid(3)) << "unit " << u << " keeps its part";
    const QStringList written = WallScreens(wall());

    // "Read": the units give their parts back, and the wall is made again from them.
    wall().CreatePanels(1, 1, 1, 16, QStringLiteral("Screen"), nullptr);
    QTest::mouseClick(wallPage().control(VideoWallPage::Read), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wall().panelCount() == int(written.size()); }, 5000));
    EXPECT_EQ(WallScreens(wall()), written);
    EXPECT_TRUE(wall().panels()[6].spliced);
    ASSERT_FALSE(dialogs.requests().isEmpty());
    EXPECT_TRUE(dialogs.requests().last().prompt.startsWith("Reading data ok"))
        << dialogs.requests().last().prompt.toStdString();
}

// Reads a unit leaves unanswered: after the last attempt of each, the status box names it failed,
// and the read-all goes on to its last read, then ends without saying it succeeded; what was named
// failed gets no "OK" line after it (the walls of the other units).  The frames are those of a
// read-all answered in full, the unanswered port read sent once more as its second attempt.
TEST_F(ChainReadAllTest, AReadLeftUnansweredIsNamedFailedAndTheReadAllGoesOn) {
    chain.leaveUnanswered(Commands::kCmdOutputStatus, 1, 2); // unit 1's third output: output 7
    chain.leaveUnanswered(kWallConfig, 0);
    startOnChain(fake, chain);
    detectChain(fake, kUnits);
    const QByteArray lastWallRead = VideoWallCommands::WallConfig(QByteArray::fromHex("020080000000")).frame;
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.received().contains(lastWallRead); }, 20000));
    sync(fake);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusBoxText().contains("All Information"); }, 5000))
        << statusBoxText().toStdString();

    const QStringList lines = statusBoxText().split('\n');
    const auto first = [&](const QString &start) {
        return int(
            std::find_if(lines.begin(), lines.end(), [&](const QString &l) { return l.startsWith(start); }) -
            lines.begin());
    };
    const int failedAt = int(lines.indexOf("Reading: Output Information7 failed"));
    ASSERT_GE(failedAt, 0) << statusBoxText().toStdString();
    EXPECT_GT(failedAt, first("Reading: Output Information6 ")) << statusBoxText().toStdString();
    EXPECT_EQ(first("Reading: Output Information7 "), failedAt) << "nothing was read of output 7";
    EXPECT_LT(failedAt, first("Reading: Output Information8 ")) << "the outputs after it are read";
    EXPECT_EQ(lines.mid(lines.indexOf("Reading: Screen Combine failed")),
              (QStringList{"Reading: Screen Combine failed", "Reading: All Information failed"}))
        << "one line for the walls: the other units' walls add none after it\n"
        << statusBoxText().toStdString();

    const QList<QByteArray> frames = DeviceSync::WithoutMarkers(fake.received());
    EXPECT_EQ(frames.size(), 34) << "the 33 of a read-all answered in full, one port read twice";
    const QByteArray unanswered =
        VideoWallCommands::PortStatus(app->state.chain, 6, true, false, false).frame;
    EXPECT_EQ(frames.count(unanswered), 2);
    EXPECT_TRUE(dialogs.requests().isEmpty()) << "the read-all says it in its status box, no box";
}

// A layout loaded from the file routes the screens whose inputs differ with one multi-route, which
// the units confirm with its echo: every page shows the routes the units now hold, the Switch page's
// buttons (after a change of language too), the outputs' records and the Video Wall page's screens.
TEST_F(ChainReadAllTest, ALayoutLoadedShowsTheRoutesItMadeOnEveryPage) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELTARO_SOURCE_DIR "/resources/videowall/Language-Русский.ini"),
                            programFile(QStringLiteral("Language-Русский.ini"))));
    startConnected();
    activate();
    auto *switchPage = dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch));
    ASSERT_NE(switchPage, nullptr);
    allOutputsTo(QStringLiteral("HD B"));
    useLayoutDialog(true);
    allOutputsTo(QStringLiteral("HD A"));
    const int before = fake.receivedCount();
    useLayoutDialog(false);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !CommandData(fake.received().mid(before), 0x94).isEmpty(); }, 5000));
    sync(fake);

    // The wall's eight screens are outputs 1 to 8: those the layout routes to HD B.
    const auto input = [](int output) { return output < 8 ? 1 : 0; };
    for (int output = 0; output < 16; ++output)
        ASSERT_EQ(unitsRoute(output), input(output)) << "the units route output " << output + 1;
    const auto buttonsShowTheUnits = [&] {
        const RouteGrid &grid = switchPage->grid();
        for (int output = 0; output < 16; ++output) {
            const int first = grid.rowStart(RouteGrid::VideoOutputs, output);
            for (int column = 0; column < 2; ++column) {
                const bool selected =
                    grid.records()[std::size_t(first + 1 + column)].state == SwitchButton::Selected;
                EXPECT_EQ(selected, column == input(output))
                    << "output " << output + 1 << ", input " << column;
            }
        }
    };
    buttonsShowTheUnits();
    for (int output = 0; output < 16; ++output)
        EXPECT_EQ(app->state.ports.output(output)->wallInput, input(output)) << "output " << output + 1;
    for (const PanelRecord &p : wall().panels())
        EXPECT_EQ(p.inputPort, 1) << "screen " << p.index + 1;

    clickTab(VideoWallTab::Switch);
    chooseLanguage(QStringLiteral("Русский"));
    switchPage = dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch));
    ASSERT_NE(switchPage, nullptr);
    buttonsShowTheUnits();
}

// The units report a route changed at the units themselves: the program takes it as every route the
// units report, so a layout loaded next routes what differs from the units' routes (before, the
// outputs' records kept the old input, the layout's route was taken as made, and the screen showed
// an input the units did not route).
TEST_F(ChainReadAllTest, ALayoutLoadedRoutesWhatDiffersFromTheRoutesTheUnitsReported) {
    startConnected();
    activate();
    useLayoutDialog(true); // every screen on HD A
    // At the units, output 2 is switched to HD B, and the unit reports it.
    for (const QByteArray &echo :
         chain.answerer()(VideoWallCommands::Route(app->state.chain, 1, 1, true).frame))
        fake.send(echo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->state.ports.output(1)->wallInput == 1; }, 3000))
        << "the record takes the route the unit reported";
    ASSERT_EQ(unitsRoute(1), 1);

    const int before = fake.receivedCount();
    useLayoutDialog(false);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !CommandData(fake.received().mid(before), 0x94).isEmpty(); }, 5000));
    sync(fake);
    EXPECT_EQ(CommandData(fake.received().mid(before), 0x94),
              QList<QByteArray>{QByteArray::fromHex("ff010001")});
    for (int output = 0; output < 16; ++output)
        EXPECT_EQ(unitsRoute(output), 0) << "output " << output + 1;
    for (const PanelRecord &p : wall().panels())
        EXPECT_EQ(p.inputPort, 0) << "screen " << p.index + 1;
}

// The last unit's routes come in two parts 1.2 s apart, after their read's time-out: the read-all
// names them failed and ends "All Information failed".  The late routes are shown, but the reads
// they would have started belong to a read-all that is over: the closing line stays the status box's
// last, said once.
TEST_F(ChainReadAllTest, RoutesThatComeLateLeaveTheClosingLineLast) {
    fake.pauseInsideReplies(1200, 0x12, kUnits);
    startOnChain(fake, chain);
    detectChain(fake, kUnits);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusBoxText().contains("Reading: All Information"); }, 20000))
        << statusBoxText().toStdString();
    auto *switchPage = dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch));
    ASSERT_NE(switchPage, nullptr);
    RouteGrid &grid = switchPage->grid();
    const auto lastOutputShowsItsInput = [&] {
        return grid.records()[std::size_t(grid.rowStart(RouteGrid::VideoOutputs, 15) + 1)].state ==
               SwitchButton::Selected;
    };
    ASSERT_TRUE(QTest::qWaitFor(lastOutputShowsItsInput, 10000))
        << "the late routes are shown\n"
        << statusBoxText().toStdString() << "\n"
        << fake.receivedCommands().count(0x12) << " route queries";
    sync(fake);
    const QStringList lines = statusBoxText().split('\n');
    EXPECT_TRUE(lines.contains("Reading: Matrix Route failed")) << statusBoxText().toStdString();
    EXPECT_EQ(lines.last(), "Reading: All Information failed") << statusBoxText().toStdString();
    EXPECT_EQ(lines.count("Reading: All Information failed"), 1);
    EXPECT_TRUE(CommandData(fake.received(), kWallConfig).isEmpty()) << "no read of the read-all after it";
}

// Every unit's routes come seconds late, after the read-all gave them up and ended: they are shown,
// and the units count as answered, as when the routes come in time (a splice on the Video Wall page
// goes to the units, the keep-alive asks for the routes after its 10 minutes), but that read-all is
// over: no read of it follows, and its closing line stays the status box's last.
TEST_F(ChainReadAllTest, RoutesThatAllComeLateStillMarkTheUnitsAnswered) {
    for (int unit = 0; unit < kUnits; ++unit)
        chain.leaveUnanswered(0x12, unit);
    startOnChain(fake, chain);
    detectChain(fake, kUnits);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusBoxText().contains("Reading: All Information"); }, 20000))
        << statusBoxText().toStdString();
    sync(fake);
    chain.answerAll();
    const int before = fake.receivedCount();
    for (int unit = 0; unit < kUnits; ++unit)
        for (const QByteArray &report : chain.answerer()(VideoWallCommands::StatusQuery(unit).frame))
            fake.send(report);
    auto *switchPage = dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch));
    ASSERT_NE(switchPage, nullptr);
    const RouteGrid &grid = switchPage->grid();
    const auto showsItsInput = [&](int output) {
        return grid.records()[std::size_t(grid.rowStart(RouteGrid::VideoOutputs, output) + 1)].state ==
               SwitchButton::Selected;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return showsItsInput(0) && showsItsInput(15); }, 5000))
        << "the late routes are shown";
    sync(fake);
    EXPECT_TRUE(DeviceSync::WithoutMarkers(fake.received().mid(before)).isEmpty()) << "no read after it";
    const QStringList lines = statusBoxText().split('\n');
    EXPECT_EQ(lines.mid(lines.size() - 2),
              (QStringList{"Reading: Matrix Route failed", "Reading: All Information failed"}))
        << statusBoxText().toStdString();

    spliceScreens1To6();
    EXPECT_TRUE(dialogs.requests().isEmpty()) << dialogs.requests().constFirst().prompt.toStdString();
    const qsizetype queries = fake.receivedCommands().count(0x12);
    uiClock.advance(VideoWallApp::kKeepAliveMs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fake.receivedCommands().count(0x12) == queries + 1; }, 5000))
        << "the keep-alive asks for the routes";
}

// The link closes while the read-all runs, by the user's click on "Connect" or because the device
// went away: the read-all ends on its closing line "All Information failed", not on "Reading..." or
// a line of its middle.
class LinkClosedWhileReading : public ChainReadAllTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LinkClosedWhileReading, EndsTheReadAllFailed) {
    const bool byTheUser = GetParam();
    chain.leaveUnanswered(Commands::kCmdOutputStatus, kUnits - 1); // its ports hold the read-all up
    startOnChain(fake, chain);
    detectChain(fake, kUnits);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return statusBoxText().contains("Reading: Input Information1 "); }, 20000))
        << statusBoxText().toStdString();
    if (byTheUser) {
        auto *page = dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch));
        ASSERT_NE(page, nullptr);
        QWidget *connect = page->control(VideoWallSwitchPage::Connect);
        passBusyGate();
        ASSERT_NO_FATAL_FAILURE(ClickAt(connect, connect->rect().center())); // the open port: closes it
    } else {
        fake.hangUp();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusBoxText().contains("Reading: All Information"); }, 5000))
        << statusBoxText().toStdString();
    EXPECT_TRUE(statusBoxText().endsWith("Reading: All Information failed")) << statusBoxText().toStdString();
    EXPECT_EQ(statusBoxText().count("Reading: All Information"), 1);
}

INSTANTIATE_TEST_SUITE_P(Link, LinkClosedWhileReading, ::testing::Bool(), [](const auto &info) {
    return std::string(info.param ? "ByTheUser" : "ByTheDevice");
});

// The units refuse the first port's status read with an error answer, in the form the units give it
// or in a form the program cannot tie to a read (a modular matrix's, without the unit byte): the
// failure is said, the read-all ends once, nothing follows its closing line, and the refused read is
// not sent again.
struct RefusedCase {
    const char *name;
    FakeChain::Fault fault;
    const char *failedLine;
};

class RefusedPortStatus : public ChainReadAllTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPortStatus, EndsTheReadAllOnceAndIsNotSentAgain) {
    chain.setFault(GetParam().fault, Commands::kCmdOutputStatus);
    startOnChain(fake, chain);
    detectChain(fake, kUnits);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusBoxText().contains("Reading: All Information"); }, 20000))
        << statusBoxText().toStdString();
    sync(fake); // behind a second attempt of the refused read, were one sent
    const QStringList lines = statusBoxText().split('\n');
    EXPECT_EQ(lines.mid(lines.size() - 2),
              (QStringList{QString::fromLatin1(GetParam().failedLine), "Reading: All Information failed"}))
        << statusBoxText().toStdString();
    EXPECT_EQ(lines.count("Reading: All Information failed"), 1);
    const QList<QByteArray> statusReads = CommandData(fake.received(), Commands::kCmdOutputStatus);
    EXPECT_EQ(statusReads.size(), 1) << "the refused read alone, once";
    EXPECT_TRUE(dialogs.requests().isEmpty()) << dialogs.requests().constFirst().prompt.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Forms,
    RefusedPortStatus,
    ::testing::Values(
        RefusedCase{"TheUnitsForm", FakeChain::Fault::ErrorAnswer, "Reading: Input Information1 failed"},
        RefusedCase{"AFormNotTiedToARead", FakeChain::Fault::MatrixErrorAnswer, "Reading: failed"}),
    [](const auto &info) { return std::string(info.param.name); });

// The read-all ends during the chain walk: a unit refuses the walk's read of its registration with
// the error answer (in the units' form, or in one the program cannot tie to a read), or the device
// goes away.  The model-detect timer that follows shows the units the walk found before (none when
// the first unit refused), but that read-all is over: the status box keeps the lines it wrote, its
// closing line last; no unit is asked for its routes; and no box says the device did not answer.
struct WalkCutCase {
    const char *name;
    std::function<void(FakeChain &chain)> strike;
    int lastUnitAsked; ///< the unit of the walk's last read
    bool hangUp;       ///< the device goes away once that read is sent
    QStringList lines;
    int unitsShown;
};

class WalkCut : public ChainReadAllTest, public ::testing::WithParamInterface<WalkCutCase> {};

TEST_P(WalkCut, LeavesTheClosingLineLastAndReadsNothingMore) {
    const WalkCutCase &c = GetParam();
    c.strike(chain);
    startOnChain(fake, chain);
    const int outputsBefore = app->state.gi_OutputNum;
    const QByteArray lastWalkRead =
        VideoWallCommands::ChainSetting(true, 0, 0, std::uint8_t(c.lastUnitAsked)).frame;
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.received().contains(lastWalkRead); }, 15000));
    if (c.hangUp)
        fake.hangUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusBoxText().contains("Reading: All Information"); }, 5000))
        << statusBoxText().toStdString();
    uiClock.advance(VideoWallApp::kModelDetectMs);
    if (!c.hangUp)
        sync(fake);

    EXPECT_EQ(statusBoxText().split('\n'), c.lines) << statusBoxText().toStdString();
    EXPECT_EQ(fake.receivedCommands().count(VideoWallCommands::kCmdStatusQuery), 0) << "no unit asked";
    EXPECT_TRUE(dialogs.requests().isEmpty()) << dialogs.requests().constFirst().prompt.toStdString();
    EXPECT_EQ(app->state.chain.count, c.unitsShown);
    EXPECT_EQ(app->state.gi_OutputNum, c.unitsShown > 0 ? 4 : outputsBefore) << "unit 0's outputs";
    auto *page = dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch));
    ASSERT_NE(page, nullptr);
    const auto *connect = qobject_cast<QAbstractButton *>(page->control(VideoWallSwitchPage::Connect));
    ASSERT_NE(connect, nullptr);
    EXPECT_EQ(connect->text(), c.hangUp ? "Disconnected" : "Connected");
}

const QStringList kSizeRefused{
    "Reading...", "Reading: Matrix Size failed", "Reading: All Information failed"};

INSTANTIATE_TEST_SUITE_P(
    Walks,
    WalkCut,
    ::testing::Values(WalkCutCase{"TheFirstUnitRefuses",
                                  [](FakeChain &chain) { chain.refuse(VideoWallCommands::kCmdChain, 0); },
                                  0,
                                  false,
                                  kSizeRefused,
                                  0},
                      WalkCutCase{"TheSecondUnitRefuses",
                                  [](FakeChain &chain) { chain.refuse(VideoWallCommands::kCmdChain, 1); },
                                  1,
                                  false,
                                  kSizeRefused,
                                  1},
                      WalkCutCase{"ARefusalNotTiedToARead",
                                  [](FakeChain &chain) {
                                      chain.setFault(FakeChain::Fault::MatrixErrorAnswer,
                                                     VideoWallCommands::kCmdChain);
                                  },
                                  0,
                                  false,
                                  {"Reading...", "Reading: failed", "Reading: All Information failed"},
                                  0},
                      WalkCutCase{
                          "TheDeviceGoesAway",
                          [](FakeChain &chain) { chain.leaveUnanswered(VideoWallCommands::kCmdChain, 1); },
                          1,
                          true,
                          {"Reading...", "Reading: All Information failed"},
                          1}),
    [](const auto &info) { return std::string(info.param.name); });

// A layout saved at the units: the next connect hears of it, and recalling it brings its wall back.
TEST_F(ChainReadAllTest, ALayoutTheUnitsHoldIsListedAndRecalledWithItsWall) {
    startConnected();
    spliceScreens1To6();
    const QStringList spliced = WallScreens(wall());
    chain.saveLayout(0);
    const int before = fake.receivedCount();
    wallPage().MenuCommand(WallMenuId::kCancel);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return CommandData(fake.received().mid(before), kWallConfig).size() == kUnits; }, 5000));

    app.reset(); // the program starts again on the same line and reads the units
    const int restart = fake.receivedCount();
    make();
    start();
    detectChain(fake, kUnits, restart);
    readAllEnds();
    EXPECT_EQ(app->state.giDeviceLayoutCount, 1) << "the units hold layout 1";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return wall().panelCount() == 8 && !wall().panels()[1].spliced; }, 5000));
    EXPECT_EQ(app->wallLayouts->LoadWallLayout(0), 0) << "recalled in the units, not from the file";
    ASSERT_TRUE(QTest::qWaitFor([&] { return wall().panels()[1].spliced; }, 20000));
    EXPECT_EQ(WallScreens(wall()), spliced);
}

TEST_F(ChainReadAllTest, AFirmwareFileOf300BytesGoesOutTo100Percent) {
    startConnected();
    activate();
    window().ToggleAdvancedMode();
    ASSERT_TRUE(window().selectPage(VideoWallTab::Uart));
    auto &page = *qobject_cast<UartPage *>(app->window(VideoWallWindow::Uart));
    const QString path = userFile(QStringLiteral("unit-MAIN.bin"));
    writeFile(path, QByteArray(300, '\x5A'));
    setFileDialogRunner([path](const FileDialogRequest &) { return path; });
    QTest::mouseClick(qobject_cast<QPushButton *>(page.control(UartPage::LoadFileButton)), Qt::LeftButton);
    QTest::mouseClick(qobject_cast<QPushButton *>(page.control(UartPage::ProgramButton)), Qt::LeftButton);
    auto *bar = qobject_cast<QProgressBar *>(page.control(UartPage::ProgressBar));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() == 100; }, 5000)) << bar->value();
    EXPECT_EQ(CommandData(fake.received(), 0xFE).size(), 3);
    EXPECT_TRUE(dialogs.requests().isEmpty()) << dialogs.requests().constLast().prompt.toStdString();
}

// ---- a chain that leaves a read of the read-all unanswered, or refuses one --------------------

struct ChainFaultCase {
    const char *name;
    std::function<void(FakeChain &chain)> strike;
    const char *failedLine; ///< the status line that names the failure
    int wallLines;          ///< the units' wall replies the read-all still shows
};

class ChainReadAllFault : public ChainReadAllTest, public ::testing::WithParamInterface<ChainFaultCase> {};

// The read left unanswered (or refused) is named in the status box, the read-all goes on where it
// can, and it ends "All Information failed", never with its success line, and without a box; then
// the chain answers again, and the next read-all (the link closed and opened again from the Switch
// page) ends "All Information OK".
TEST_P(ChainReadAllFault, IsNamedAndTheReadAllEndsFailedThenTheProgramWorksOn) {
    const ChainFaultCase &c = GetParam();
    c.strike(chain);
    startOnChain(fake, chain);
    detectChain(fake, kUnits);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusBoxText().contains("Reading: All Information"); }, 20000))
        << statusBoxText().toStdString();
    sync(fake); // what the reads under way when it closed still bring
    const QStringList lines = statusBoxText().split('\n');
    EXPECT_TRUE(lines.contains(QString::fromLatin1(c.failedLine))) << statusBoxText().toStdString();
    EXPECT_EQ(lines.last(), "Reading: All Information failed") << statusBoxText().toStdString();
    EXPECT_FALSE(lines.contains("Reading: All Information OK")) << statusBoxText().toStdString();
    EXPECT_EQ(lines.count("Reading: Screen Combine OK"), c.wallLines) << statusBoxText().toStdString();
    EXPECT_TRUE(dialogs.requests().isEmpty()) << dialogs.requests().constFirst().prompt.toStdString();

    chain.answerAll();
    sync(fake);
    auto *page = dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch));
    ASSERT_NE(page, nullptr);
    QWidget *connect = page->control(VideoWallSwitchPage::Connect);
    const int before = fake.receivedCount();
    for (int click = 0; click < 2; ++click) { // the link closes, and opens again: a new read-all
        passBusyGate();
        ASSERT_NO_FATAL_FAILURE(ClickAt(connect, connect->rect().center()));
    }
    detectChain(fake, kUnits, before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusBoxText().contains("All Information OK"); }, 20000))
        << statusBoxText().toStdString();
    EXPECT_FALSE(statusBoxText().contains("failed")) << statusBoxText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Reads,
    ChainReadAllFault,
    ::testing::Values(ChainFaultCase{"LastUnitsRoutes",
                                     [](FakeChain &chain) { chain.leaveUnanswered(0x12, kUnits - 1); },
                                     "Reading: Matrix Route failed",
                                     0},
                      ChainFaultCase{"MiddleUnitsRoutes",
                                     [](FakeChain &chain) { chain.leaveUnanswered(0x12, 1); },
                                     "Reading: Matrix Route failed",
                                     kUnits},
                      ChainFaultCase{"Layouts",
                                     [](FakeChain &chain) { chain.leaveUnanswered(0x99, 0); },
                                     "Reading: Layout failed",
                                     kUnits},
                      // The layout read waits behind the last unit's routes: both fail before the
                      // closing line.
                      ChainFaultCase{"LastUnitsRoutesAndLayouts",
                                     [](FakeChain &chain) {
                                         chain.leaveUnanswered(0x12, kUnits - 1);
                                         chain.leaveUnanswered(0x99, 0);
                                     },
                                     "Reading: Layout failed",
                                     0},
                      ChainFaultCase{"LastUnitsWall",
                                     [](FakeChain &chain) { chain.leaveUnanswered(kWallConfig, kUnits - 1); },
                                     "Reading: Screen Combine failed",
                                     kUnits - 1},
                      ChainFaultCase{
                          "ErrorAnswerToAPortsStatus",
                          [](FakeChain &chain) { chain.setFault(FakeChain::Fault::ErrorAnswer, 0xB7); },
                          "Reading: Input Information1 failed",
                          0}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

// The Settings, Picture Settings, Video Wall and UART Settings pages opened after the read-all show
// what they show when the replies find them built (every waiting page built before the first
// reply), down to a unit's no-signal mode and test pattern reported meanwhile and the layout count
// the units keep; the units hear the same frames in the same order either way.
TEST_F(ChainReadAllTest, APageOpenedAfterTheReadAllShowsWhatItShowsWhenRepliesFoundItBuilt) {
    const int pages[] = {
        VideoWallWindow::Settings, VideoWallWindow::Picture, VideoWallWindow::Wall, VideoWallWindow::Uart};
    chain.saveLayout(0);
    QList<QList<QByteArray>> heard;
    QList<QImage> walls;
    const auto readAllThenOpen = [&](bool builtByReplies) {
        const int before = fake.receivedCount();
        if (heard.isEmpty())
            makeOnChain(fake, chain);
        else
            make(); // the program starts again on the same line
        if (builtByReplies)
            app->program.filledFromState.clear(); // every waiting page is built before a reply
        start();
        detectChain(fake, kUnits, before);
        readAllEnds();
        heard << DeviceSync::WithoutMarkers(fake.received().mid(before));
        // Unit 1 reports its no-signal mode "Black Screen" and its test pattern on.
        fake.send(FakeMatrix::frame(VideoWallCommands::kCmdUnitReport, QByteArray::fromHex("000001010100")));
        sync(fake);
        window().ToggleAdvancedMode();
        QList<QStringList> shown;
        for (int tab :
             {VideoWallTab::Settings, VideoWallTab::Picture, VideoWallTab::Wall, VideoWallTab::Uart}) {
            EXPECT_TRUE(window().selectPage(tab));
            // The Picture Settings tab asks for the input source as it opens: shown with its answer.
            sync(fake);
            const QWidget *page = app->window(app->program.tabPages[std::size_t(tab)].descriptor);
            shown << ShownControls(page);
        }
        for (int list : {VideoWallPage::SaveCombo, VideoWallPage::LoadCombo})
            shown[2] << QStringLiteral("list %1: %2")
                            .arg(list)
                            .arg(qobject_cast<QComboBox *>(wallPage().control(list))->count());
        walls << wallPage().canvas()->grab().toImage();
        app.reset();
        return shown;
    };
    const QList<QStringList> built = readAllThenOpen(true);
    const QList<QStringList> opened = readAllThenOpen(false);
    ASSERT_EQ(heard.size(), 2);
    EXPECT_EQ(heard[1], heard[0]) << "the units hear the same read-all";
    ASSERT_EQ(opened.size(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(opened[k], built[k]) << "page " << pages[k];
    ASSERT_EQ(walls.size(), 2);
    EXPECT_EQ(walls[1], walls[0]) << "the wall drawn alike";
    EXPECT_TRUE(opened[0].join(u'\n').contains(QStringLiteral("Black Screen|Show")))
        << opened[0].join(u'\n').toStdString();
    EXPECT_TRUE(opened[2].contains(QStringLiteral("list %1: 1").arg(VideoWallPage::LoadCombo)))
        << opened[2].join(u'\n').toStdString();
}
