// The wall's layouts: in the layout file (what a load sends the device, what it takes from the
// slot, what it refuses) and in the device (0x97 and 0x98, here and against the fake chain).
#include "videowall/wall_layouts.h"

#include "videowall/tests/fake_chain_program.h"
#include "videowall/videowall_commands.h"
#include "videowall/videowall_state.h"
#include "videowall/wall_config_exchange.h"
#include "videowall/wall_scene_file.h"

#include "switcher/files/scenario_file.h"
#include "switcher/link/frame_codec.h"
#include "switcher/wall/video_wall.h"
#include "switcher/wall/wall_splicing.h"

#include "matrix/video_wall_page.h"
#include "matrix/wall_page_program.h"

namespace {

using namespace VideoWallCommands;

QByteArray hex(const char *text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

/// Makes panels first … of a rows × columns group led by the first.
void splice(VideoWall &wall, int first, int rows, int columns) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            PanelRecord &p = wall.panels()[std::size_t(first + r * wall.columns() + c)];
            p.spliced = p.groupMember = true;
            p.groupAnchor = r == 0 && c == 0;
            p.anchorIndex = first;
            p.groupRows = rows;
            p.groupColumns = columns;
            p.rowInGroup = r + 1;
            p.columnInGroup = c + 1;
        }
}

class WallLayoutsTest : public ::testing::Test {
  protected:
    WallLayoutsTest() { useChain({4, 4}); }

    /// A chain of units with these output counts, 2 inputs each, and a fresh 2 × 4 wall.
    void useChain(const std::vector<int> &outputs) {
        state.chain.ClearChainTable();
        int first = 0;
        for (const int count : outputs) {
            const char registration[] = {char(0x80), 1, 1, 0, 8, 0, char(count), char(first)};
            state.chain.RegisterUnit(state.chain.count, QByteArray(registration, sizeof registration));
            first += count;
        }
        state.gi_OutputNum = first;
        state.gi_InputNum = 2 * int(outputs.size());
        state.ports.AllocPortTables(state.gi_InputNum, state.gi_OutputNum);
        newWall(2, 4);
    }
    void newWall(int rows, int columns) {
        wall = VideoWall(VideoWall::kWallProgramSide);
        wall.setOrigin({10, 40});
        const auto fromRecord = [this](int output) {
            const VideoWallProgram::OutputPortRecord *r = state.ports.output(output);
            return WallPanelDefaults{r->wallInput, r->boardType, r->outputFormat, r->mirror, r->testPattern};
        };
        ASSERT_TRUE(wall.CreatePanels(
            rows, columns, rows * columns, state.gi_OutputNum, QStringLiteral("Screen"), fromRecord));
    }

    WallLayouts::Seams seams() {
        WallLayouts::Seams s;
        s.send = [this](const DeviceCommand &c) {
            sent << c;
            return true;
        };
        s.information = [this](const QString &message) { boxes << message; };
        s.filePath = [this](bool) { return path; };
        s.matchLeaderOutputMode = [this](int index) { matched << index; };
        s.wallReplaced = [this] { ++replaced; };
        return s;
    }

    QList<QByteArray> frames() const {
        QList<QByteArray> f;
        for (const DeviceCommand &c : sent)
            f << c.frame;
        return f;
    }
    QList<QByteArray> framesOf(std::uint8_t command) const {
        QList<QByteArray> f;
        for (const DeviceCommand &c : sent)
            if (FrameCommand(c.frame) == command)
                f << c.frame;
        return f;
    }
    void forget() {
        sent.clear();
        boxes.clear();
        matched.clear();
    }
    /// The middle of panel i, where a drag of the rubber band starts or ends.
    QPoint centre(int i) const {
        const PanelRecord &p = wall.panels()[std::size_t(i)];
        return QPoint((p.cellLeft + p.cellRight) / 2, (p.cellTop + p.cellBottom) / 2);
    }
    /// The panels the rubber band marks.
    std::vector<int> marked() const {
        std::vector<int> indices;
        for (const PanelRecord &p : wall.panels())
            if (p.selected)
                indices.push_back(p.index);
        return indices;
    }

    QTemporaryDir dir;
    QString path = dir.filePath(SceneFile::kFileName);
    VideoWallState state;
    VideoWall wall{VideoWall::kWallProgramSide};
    QList<DeviceCommand> sent;
    QStringList boxes;
    QList<int> matched;
    int replaced = 0;
    WallConfigExchange exchange{state,
                                {[this](const DeviceCommand &c) {
                                     sent << c;
                                     return true;
                                 },
                                 {},
                                 {},
                                 {}}};
    WallLayouts layouts{wall, state, exchange, seams()};
};

} // namespace

// A layout saved and loaded again sends what the device needs and nothing more, in this order:
// changed routes, the new splices, cancels of screens gone, changed types and formats, then the
// wall configuration of every unit.
TEST_F(WallLayoutsTest, ASavedLayoutLoadsBackWithExactlyTheFramesTheDeviceNeeds) {
    splice(wall, 0, 2, 2);          // outputs 0, 1, 4, 5
    wall.panels()[2].inputPort = 1; // output 2 is to show input 1
    wall.panels()[3].outputType = BoardType::kDvi;
    wall.panels()[6].outputFormat = 5;
    ASSERT_EQ(layouts.SaveWallLayout(2), 1);
    EXPECT_EQ(boxes, QStringList{"Layout saved"});

    splice(wall, 6, 1, 2); // outputs 6 and 7 are spliced now, free in the layout
    forget();
    ASSERT_EQ(layouts.LoadWallLayout(2), 1);
    const ChainTable &c = state.chain;
    QList<QByteArray> expected = {
        MultiRoute(hex("01 01 02")).frame,
        Splice(c, 0, 2, 2, 1, 1).frame,
        Splice(c, 1, 2, 2, 1, 2).frame,
        Splice(c, 4, 2, 2, 2, 1).frame,
        Splice(c, 5, 2, 2, 2, 2).frame,
        Splice(c, 6, 0, 0, 0, 0).frame,
        Splice(c, 7, 0, 0, 0, 0).frame,
        PortType(c, 3, false, false, false, BoardType::kDvi).frame,
        PortFormat(c, 6, false, false, false, 5).frame,
    };
    const QList<QByteArray> got = frames();
    ASSERT_EQ(got.size(), expected.size() + 2) << "and one 0x93 write per unit";
    EXPECT_EQ(got.mid(0, expected.size()), expected);
    EXPECT_EQ(FrameData(got[expected.size()]).left(6), hex("00 00 00 08 02 04"));
    EXPECT_EQ(FrameData(got[expected.size() + 1]).left(6), hex("01 00 01 08 02 04"));
    EXPECT_EQ(matched, (QList<int>{0, 1, 4, 5}));
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(boxes, QStringList{"Layout loaded\r\nPlease wait a moment for device processing..."});
    EXPECT_EQ(state.ports.output(2)->wallInput, 1);
    EXPECT_EQ(state.ports.output(3)->boardType, BoardType::kDvi);
    EXPECT_FALSE(wall.panels()[6].spliced);

    // Loaded again, every screen shows its input and every splice stays: no route list, no cancel.
    forget();
    ASSERT_EQ(layouts.LoadWallLayout(2), 1);
    EXPECT_TRUE(framesOf(kCmdMultiRoute).isEmpty());
    EXPECT_EQ(framesOf(kCmdSplice).size(), 4);
    EXPECT_TRUE(framesOf(Commands::kCmdPortType).isEmpty());
}

TEST_F(WallLayoutsTest, ASplicedScreenTakesItsLeadersInputAndAnOutputSplicedAgainIsNotCancelled) {
    splice(wall, 1, 1, 2); // outputs 1 and 2
    wall.panels()[1].inputPort = 1;
    wall.panels()[2].inputPort = 0;
    ASSERT_EQ(layouts.SaveWallLayout(0), 1);
    newWall(2, 4);
    splice(wall, 1, 2, 1); // output 1 and output 5 in another group
    forget();
    ASSERT_EQ(layouts.LoadWallLayout(0), 1);
    EXPECT_EQ(wall.panels()[2].inputPort, 1);
    const QList<QByteArray> splices = framesOf(kCmdSplice);
    EXPECT_EQ(splices,
              (QList<QByteArray>{Splice(state.chain, 1, 1, 2, 1, 1).frame,
                                 Splice(state.chain, 2, 1, 2, 1, 2).frame,
                                 Splice(state.chain, 5, 0, 0, 0, 0).frame}));
}

TEST_F(WallLayoutsTest, ALongRouteListGoesOutInFramesOf125Pairs) {
    useChain({13, 13, 13, 13, 13, 13, 13, 13, 13, 13});
    newWall(10, 13);
    for (PanelRecord &p : wall.panels())
        p.inputPort = 1;
    ASSERT_EQ(layouts.SaveWallLayout(4), 1);
    forget();
    ASSERT_EQ(layouts.LoadWallLayout(4), 1);
    const QList<QByteArray> routes = framesOf(kCmdMultiRoute);
    ASSERT_EQ(routes.size(), 2);
    EXPECT_EQ(FrameData(routes[0]).size(), 2 + 2 * 125);
    EXPECT_EQ(FrameData(routes[1]), hex("FF 01 01 7D 01 7E 01 7F 01 80 01 81"));
}

TEST_F(WallLayoutsTest, ALayoutTakesItsStoredSizeCanvasAndCellSize) {
    newWall(4, 4);
    wall.Zoom(120 * 5); // larger cells
    const WallLayoutHeader saved = wall.LayoutHeader();
    ASSERT_EQ(layouts.SaveWallLayout(1), 1);
    newWall(2, 4);
    ASSERT_NE(wall.cellWidth(), saved.cellWidth);
    ASSERT_EQ(layouts.LoadWallLayout(1), 1);
    EXPECT_EQ(wall.rows(), 4);
    EXPECT_EQ(wall.columns(), 4);
    EXPECT_EQ(wall.cellWidth(), saved.cellWidth);
    EXPECT_EQ(wall.cellHeight(), saved.cellHeight);
    EXPECT_EQ(wall.LayoutHeader().wallRight, saved.wallRight);
    EXPECT_EQ(wall.LayoutHeader().wallBottom, saved.wallBottom);
}

// The rubber band a layout was saved with comes back with it (the screens it marked may be spliced
// at once), and the wall still refuses what the page's wall refuses: a fiber screen in a band.
TEST_F(WallLayoutsTest, ALayoutBringsItsRubberBandBackAndTheWallKeepsItsRefusals) {
    wall.setSpliceRefusal([](int type) { return type == BoardType::kFiber; });
    wall.panels()[3].outputType = BoardType::kFiber;
    ASSERT_EQ(wall.SelectWallRectangle(centre(0), centre(5)), 4);
    ASSERT_EQ(layouts.SaveWallLayout(2), 1);
    ASSERT_EQ(wall.SelectWallRectangle(centre(0), centre(0)), 0) << "a click drops the band";

    ASSERT_EQ(layouts.LoadWallLayout(2), 1);
    EXPECT_EQ(std::tuple(wall.selectedCount(), wall.selectionColumns(), wall.selectionRows()),
              std::tuple(4, 2, 2));
    EXPECT_EQ(marked(), (std::vector<int>{0, 1, 4, 5}));
    EXPECT_EQ(wall.SelectWallRectangle(centre(2), centre(7)), 0) << "the fiber screen refuses the band";
    EXPECT_EQ(wall.SelectWallRectangle(centre(1), centre(6)), 4);
}

// A band taller than the wall is wide comes back with its layout as well: each side of the band is
// held within the same side of the wall.
TEST_F(WallLayoutsTest, ATallWallsLayoutBringsItsTallBandBack) {
    newWall(4, 2);
    ASSERT_EQ(wall.SelectWallRectangle(centre(0), centre(5)), 6); // three rows of two
    ASSERT_EQ(layouts.SaveWallLayout(4), 1);
    ASSERT_EQ(wall.SelectWallRectangle(centre(0), centre(0)), 0) << "a click drops the band";

    ASSERT_EQ(layouts.LoadWallLayout(4), 1);
    EXPECT_EQ(std::tuple(wall.selectedCount(), wall.selectionColumns(), wall.selectionRows()),
              std::tuple(6, 2, 3));
    EXPECT_EQ(marked(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// Nothing stored under the number: "No data saved before", the wall stays and nothing is sent.
TEST_F(WallLayoutsTest, NothingStoredLeavesTheWall) {
    ASSERT_EQ(layouts.SaveWallLayout(0), 1);
    QByteArray corrupt = fileBytes(path);
    corrupt[16] = char(40); // slot 0's rows: 40
    struct Case {
        const char *what;
        int slot;
        QByteArray file;
    };
    const std::vector<Case> cases = {
        {"slot 10", 10, fileBytes(path)},
        {"a slot never written", 3, fileBytes(path)},
        {"a missing file", 0, QByteArray()},
        {"a corrupt header", 0, corrupt},
    };
    splice(wall, 0, 1, 2);
    const std::vector<PanelRecord> before = wall.panels();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        if (!c.file.isEmpty())
            writeFile(path, c.file);
        forget();
        EXPECT_EQ(layouts.LoadWallLayout(c.slot), 0);
        EXPECT_EQ(boxes, QStringList{"No data saved before"});
        EXPECT_TRUE(sent.isEmpty());
        EXPECT_TRUE(wall.panels() == before);
    }
    // With no outputs nothing is routed or stored either.
    writeFile(path, cases[0].file);
    state.gi_OutputNum = 0;
    forget();
    EXPECT_EQ(layouts.LoadWallLayout(0), 0);
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(WallLayoutsTest, AFailedWriteIsReportedAndTheFileKeepsItsOtherLayouts) {
    ASSERT_EQ(layouts.SaveWallLayout(1), 1);
    const QByteArray file = fileBytes(path);
    forget();
    EXPECT_EQ(layouts.SaveWallLayout(10), 0);
    EXPECT_EQ(boxes, QStringList{"Failed saving the config file"});
    EXPECT_EQ(fileBytes(path), file);

    path = dir.path(); // a folder where the file should be
    forget();
    EXPECT_EQ(layouts.SaveWallLayout(1), 0);
    EXPECT_EQ(boxes, QStringList{"Failed saving the config file"});
}

TEST_F(WallLayoutsTest, WhileTheDeviceKeepsLayoutsTheyAreSavedAndRecalledThere) {
    state.giDeviceLayoutCount = 4;
    EXPECT_EQ(layouts.SaveWallLayout(2), 0);
    EXPECT_EQ(layouts.LoadWallLayout(3), 0);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(FrameData(sent[0].frame), hex("FF 02"));
    EXPECT_EQ(FrameCommand(sent[0].frame), kCmdSaveLayout);
    EXPECT_EQ(sent[0].timeoutMs, 4000);
    EXPECT_EQ(FrameData(sent[1].frame), hex("FF 03"));
    EXPECT_EQ(FrameCommand(sent[1].frame), kCmdRecallLayout);
    EXPECT_EQ(sent[1].timeoutMs, 6000);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

// The recall empties the reassembly: a configuration half received before it does not complete
// with the other half received after it.
TEST_F(WallLayoutsTest, ARecallInTheDeviceStartsTheConfigurationRepliesAfresh) {
    state.gbPictureOnly = true;
    state.giDeviceLayoutCount = 4;
    QList<WallGroupTable> ready;
    exchange.configReady = [&ready](WallGroupTable config) { ready << config; };
    QByteArray half = hex("04 01 04");
    for (int k = 0; k < 2; ++k)
        half += QByteArray(8, '\0') + char(k + 1);
    exchange.ParseWallConfigReply(half, false, 0);
    layouts.LoadWallLayout(0);
    QByteArray other = hex("04 01 04");
    for (int k = 2; k < 4; ++k)
        other += QByteArray(8, '\0') + char(k + 1);
    exchange.ParseWallConfigReply(other, false, 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ready.isEmpty());
    exchange.ParseWallConfigReply(half, false, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(ready.size(), 1);
}

// ---- against the fake chain ---------------------------------------------------------------------

using WallLayoutsChainTest = FakeChainProgramTest;

TEST_F(WallLayoutsChainTest, AfterTheDeviceReportsFourLayoutsTheButtonsUseTheDevice) {
    standIns = {VideoWallWindow::Settings};
    makeOnChain();
    start();
    detectChain(fake, 2);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return app->state.gb_DeviceAnswered && app->state.chain.count == 2; }, 10000));
    // The program's own layout-list request and the fake's answer (no layouts) are over first.
    settle(fake);
    fake.send(FakeMatrix::frame(kCmdLayoutList, hex("00 04")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->state.giDeviceLayoutCount == 4; }, 3000));
    ASSERT_NE(app->wallLayouts, nullptr);
    EXPECT_EQ(app->wallLayouts->SaveWallLayout(1), 0);
    EXPECT_EQ(app->wallLayouts->LoadWallLayout(2), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.received().contains(RecallLayout(2).frame); }, 8000));
    EXPECT_TRUE(fake.received().contains(SaveLayout(1).frame));
    EXPECT_LT(fake.received().indexOf(SaveLayout(1).frame), fake.received().indexOf(RecallLayout(2).frame));
    EXPECT_TRUE(dialogs.requests().isEmpty());
    app->links.CloseSerialLink();
}

// As a user would: a spliced group saved as layout 3, the wall changed, layout 3 loaded: the page
// and the units have the group back, and the units' answer to the next read shows it too.
TEST_F(WallLayoutsChainTest, AFileLayoutBringsTheGroupBackToThePageAndTheUnits) {
    standIns = {VideoWallWindow::Settings};
    makeOnChain();
    start();
    detectChain(fake, 2);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return fake.received().contains(WallConfig(hex("01 00 80 00 00 00")).frame); }, 10000));
    auto *page = dynamic_cast<VideoWallPage *>(app->window(VideoWallWindow::Wall));
    ASSERT_NE(page, nullptr);
    WallPageProgram &program = page->program();
    VideoWall &wall = program.wall();
    ASSERT_EQ(wall.panelCount(), 8);
    splice(wall, 0, 2, 2);
    ASSERT_TRUE(program.SendWallState());
    ASSERT_EQ(app->wallLayouts->SaveWallLayout(3), 1);
    EXPECT_TRUE(QFile::exists(programFile(SceneFile::kFileName))) << "beside the program, as config.ini";

    CancelAllSplicing(wall, program.sender());
    ASSERT_TRUE(program.SendWallState());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return chain.wallConfig(1).size() > 3 && chain.wallConfig(1).at(3) == 0; }, 5000));

    const qsizetype before = fake.received().size();
    ASSERT_EQ(app->wallLayouts->LoadWallLayout(3), 1);
    EXPECT_TRUE(wall.panels()[5].spliced && wall.panels()[5].groupRows == 2);
    EXPECT_EQ(dialogs.requests().last().prompt,
              "Layout loaded\r\nPlease wait a moment for device processing...");
    // Unit 1's local output 1 (screen 6) is spliced again, and unit 1 keeps the group's entries.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return fake.received().mid(before).contains(Splice(app->state.chain, 5, 2, 2, 2, 2).frame); },
        5000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return chain.wallConfig(1).size() > 3 && chain.wallConfig(1).at(3) == 1; }, 5000));

    // The units' own copy replaces the page's wall on the next read.
    for (PanelRecord &p : wall.panels())
        VideoWall::FreePanel(p);
    program.RequestWallConfig();
    ASSERT_TRUE(QTest::qWaitFor([&] { return wall.panels()[0].groupAnchor; }, 8000));
    for (const int k : {0, 1, 4, 5})
        EXPECT_TRUE(wall.panels()[std::size_t(k)].spliced) << k;
    EXPECT_EQ(dialogs.requests().last().prompt, "Reading data ok");
    app->links.CloseSerialLink();
}
