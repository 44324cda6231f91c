// The Video Wall page in the running program against the fake matrix over loopback TCP: building a
// wall, splicing a rubber-band selection through the context menu, the menu's enabling and ticks,
// the side panel's boxes, the hover tip, and a picture of the page for a person to look at.
#include "matrix/tests/switching_test_support.h"

#include "matrix/video_wall_page.h"
#include "matrix/video_wall_seams.h"
#include "switcher/wall/wall_canvas.h"

#include "switcher/wall/wall_splicing.h"

#include "testkit/fit_check.h"

#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QTabBar>
#include <QWheelEvent>
#include <QWindow>

#include <array>

namespace {

class VideoWallPageTest : public SwitchingTest {
  protected:
    /// The program on a 16 × 16 fake, connected and read, the Video Wall tab shown.
    void startShown(int size = 16) {
        startOnTcp(size, size);
        ASSERT_TRUE(connectAndRead());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sent(0x93).isEmpty(); }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return wall().panelCount() > 0; }, 5000)) << "the device's wall";
        ASSERT_TRUE(window().selectPage(MatrixTab::Wall));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&wallPage()));
    }

    VideoWallPage &wallPage() { return *dynamic_cast<VideoWallPage *>(app->window(MatrixWindow::Wall)); }
    VideoWall &wall() { return app->videoWall->wall(); }
    WallCanvas &canvas() { return *wallPage().canvas(); }
    QList<QByteArray> sent(std::uint8_t command) { return CommandData(fake.received(), command); }
    QList<QByteArray> sentSince(int before, std::uint8_t command) {
        return CommandData(fake.received().mid(before), command);
    }

    /// Runs an action that ends in a wall-state write and waits until the fake has it, so that
    /// later counts start after it.
    template <typename Action> void andState(Action action) {
        const qsizetype states = sent(0x93).size();
        action();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sent(0x93).size() > states; }, 5000));
    }

    /// Moves the mouse over the canvas without a button, as hover tracking sees it.
    void hoverAt(QPoint at) {
        QMouseEvent move(QEvent::MouseMove,
                         QPointF(at),
                         canvas().mapToGlobal(QPointF(at)),
                         Qt::NoButton,
                         Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas(), &move);
    }

    /// "Set" with these track-bar values, answering the question with Yes.
    void buildWall(int rows, int columns, int available) {
        andState([&] { setWall(rows, columns, available); });
    }
    void setWall(int rows, int columns, int available) {
        auto *r = qobject_cast<QSlider *>(wallPage().control(VideoWallPage::RowsBar));
        auto *c = qobject_cast<QSlider *>(wallPage().control(VideoWallPage::ColumnsBar));
        auto *a = qobject_cast<QSlider *>(wallPage().control(VideoWallPage::AvailableBar));
        r->setValue(rows);
        c->setValue(columns);
        a->setValue(available);
        dialogs.answerMsgBox(Forms::MsgAnswer::Yes);
        QTest::mouseClick(wallPage().control(VideoWallPage::Build), Qt::LeftButton);
    }

    QPoint centre(int panel) {
        const PanelRecord &p = wall().panels()[std::size_t(panel)];
        return {(p.cellLeft + p.cellRight) / 2, (p.cellTop + p.cellBottom) / 2};
    }
    void drag(int from, int to) {
        QTest::mousePress(&canvas(), Qt::LeftButton, Qt::NoModifier, centre(from));
        QTest::mouseMove(&canvas(), centre(to));
        QTest::mouseRelease(&canvas(), Qt::LeftButton, Qt::NoModifier, centre(to));
    }
    void rightClick(int panel) {
        QTest::mouseClick(&canvas(), Qt::RightButton, Qt::NoModifier, centre(panel));
    }

    /// Outputs 0 … 15 show inputs, as route reports would say: these first, the others as they were.
    void routeOutputs(std::initializer_list<int> inputs) {
        int o = 0;
        for (const int input : inputs)
            context().RefreshPortState(o++, input);
    }

    /// The page of a splicer, which shows the bezel group, with the spliced square below.
    void startWithBezelGroup() {
        startShown();
        routeOutputs({});
        spliceSquare();
        app->state.smallMatrix = true;
        wallPage().RebuildWallMenus();
    }

    /// A 4 × 4 wall whose panels 0, 1, 4, 5 (outputs 0, 1, 4, 5) form a spliced screen.
    void spliceSquare() {
        buildWall(4, 4, 16);
        drag(0, 5);
        ASSERT_EQ(wall().selectedCount(), 4);
        rightClick(0);
        andState([&] { wallPage().MenuCommand(WallMenuId::kSplice); });
        ASSERT_TRUE(wall().panels()[5].spliced);
    }
};

TEST_F(VideoWallPageTest, SetBuildsTheWallAndASplicedSelectionSendsRoutesSplicesAndTheState) {
    startShown();
    routeOutputs({0, 0, 0, 0, 2, 3});
    buildWall(4, 4, 16);
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].prompt,
              "Want to set up a new Video Wall?\r\n\r\nTip: Use \"Ctrl+ Mouse Wheel\"to zoom in/out");
    EXPECT_EQ(wall().panelCount(), 16);
    EXPECT_EQ(qobject_cast<QLabel *>(wallPage().control(VideoWallPage::RowsLabel))->text(), "Rows 4");

    drag(0, 5);
    ASSERT_EQ(wall().selectedCount(), 4);
    const int before = fake.receivedCount();
    rightClick(0);
    ASSERT_NE(wallPage().contextMenu(), nullptr);
    EXPECT_TRUE(wallPage().contextMenu()->isVisible());
    const QList<QAction *> actions = wallPage().contextMenu()->actions();
    ASSERT_FALSE(actions.isEmpty());
    EXPECT_EQ(actions[0]->text(), "Screen Splicing");
    EXPECT_TRUE(actions[0]->isEnabled());
    actions[0]->trigger();
    EXPECT_EQ(app->state.gi_OsdBusyTicks, 5);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !sentSince(before, 0x93).isEmpty(); }, 5000));
    EXPECT_EQ(sentSince(before, 0x94), QList<QByteArray>{QByteArray::fromHex("0100040005")})
        << "outputs 4 and 5 take input 0 of the anchor";
    const QList<QByteArray> splices = sentSince(before, 0x90);
    ASSERT_EQ(splices.size(), 4);
    EXPECT_EQ(splices[0], QByteArray::fromHex("000002020101"));
    EXPECT_EQ(splices[1], QByteArray::fromHex("010002020102"));
    EXPECT_EQ(splices[2], QByteArray::fromHex("040002020201"));
    EXPECT_EQ(splices[3], QByteArray::fromHex("050002020202"));
    EXPECT_EQ(fake.receivedCommands().mid(before), (QList<std::uint8_t>{0x94, 0x90, 0x90, 0x90, 0x90, 0x93}));
    EXPECT_EQ(context().records.output(5)->routedInput, 0) << "the port button shows the screen's input";
    for (const int row : {4, 5})
        EXPECT_EQ(litColumns(row), QList<int>{0}) << "the crosspoint shows the screen's input, row " << row;

    // The other pages now refuse the spliced outputs.
    EXPECT_TRUE(context().seams.IsOutputInWall(5));
    EXPECT_TRUE(context().seams.HasSplicedScreen());

    // A picture of the page with its 4 x 4 wall and the spliced 2 x 2 screen.
    wallPage().contextMenu()->close();
    const QString path = FitCheck::SavePicture(
        &window(), QStringLiteral("matrix"), QStringLiteral("video_wall_page_4x4_spliced"));
    EXPECT_FALSE(path.isEmpty());
}

// The page is made when its tab is first clicked: the screens of the device's wall, read before
// the user chose another language, show in that language as their menu does.
TEST_F(VideoWallPageTest, ScreensReadBeforeALanguageChangeShowTheLanguageChosen) {
    installShippedLanguages();
    startOnTcp(16, 16);
    ASSERT_TRUE(connectAndRead());
    ASSERT_TRUE(QTest::qWaitFor([&] { return wall().panelCount() == 16; }, 5000)) << "the device's wall";
    EXPECT_EQ(wall().panels()[0].caption, "Screen 1");
    ASSERT_EQ(app->program.builtWindow(MatrixWindow::Wall), nullptr) << "the page waits for its tab";
    chooseLanguage(QStringLiteral("Русский"));
    clickTab(MatrixTab::Wall);
    EXPECT_EQ(wall().panels()[0].caption, "Экран 1");
    EXPECT_EQ(wall().panels()[15].caption, "Экран 16");
}

TEST_F(VideoWallPageTest, CancelDetachAndJoinSendWhatTheScreenNeeds) {
    startShown();
    routeOutputs({1, 1, 0, 0, 1, 1});
    spliceSquare();
    // Panel 5 shows input 1 like the others; cut it out, then join it back.
    wall().SelectWallScreen(5);
    int before = fake.receivedCount();
    wallPage().MenuCommand(WallMenuId::kDetach);
    EXPECT_TRUE(wall().panels()[5].detached);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sentSince(before, 0x93).isEmpty(); }, 5000));
    EXPECT_EQ(sentSince(before, 0x90), QList<QByteArray>{QByteArray::fromHex("050000000000")});

    // Meanwhile the panel shows another input: joining back borrows the screen's and routes it alone.
    wall().panels()[5].inputPort = 3;
    before = fake.receivedCount();
    wallPage().MenuCommand(WallMenuId::kDetach);
    EXPECT_FALSE(wall().panels()[5].detached);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sentSince(before, 0x93).isEmpty(); }, 5000));
    const QList<QByteArray> joins = sentSince(before, 0x90);
    ASSERT_EQ(joins.size(), 1);
    EXPECT_EQ(joins[0], QByteArray::fromHex("050002020202000000")) << "board model 0: the short form";
    EXPECT_EQ(sentSince(before, 0x01), QList<QByteArray>{QByteArray::fromHex("0105")})
        << "input 1 to output 5 alone";
    EXPECT_EQ(wall().panels()[5].inputPort, 1);

    // Cutting every panel out dissolves the screen at the last one, with its box.
    for (const int i : {0, 1, 4}) {
        wall().SelectWallScreen(i);
        andState([&] { wallPage().MenuCommand(WallMenuId::kDetach); });
    }
    EXPECT_TRUE(wall().panels()[4].detached);
    wall().SelectWallScreen(5);
    andState([&] { wallPage().MenuCommand(WallMenuId::kDetach); });
    EXPECT_FALSE(wall().HasSplicedScreen());
    EXPECT_EQ(dialogs.requests().last().prompt,
              "Exiting Video Wall, as long as all the outputs are not in Splicing mode");

    // Splice again and cancel the whole screen.
    wall().ClearWallSelection();
    drag(0, 5);
    andState([&] { wallPage().MenuCommand(WallMenuId::kSplice); });
    ASSERT_TRUE(wall().HasSplicedScreen());
    before = fake.receivedCount();
    wall().SelectWallScreen(1);
    wallPage().MenuCommand(WallMenuId::kCancel);
    EXPECT_FALSE(wall().HasSplicedScreen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sentSince(before, 0x93).isEmpty(); }, 5000));
    EXPECT_EQ(sentSince(before, 0x90).size(), 4);
}

TEST_F(VideoWallPageTest, MenuItemsFollowThePanel) {
    startShown();
    buildWall(3, 3, 7);
    // No menu on an inactive panel; the cursor moves there all the same.
    rightClick(8);
    EXPECT_EQ(wall().cursor(), 8);
    EXPECT_TRUE(wallPage().contextMenu() == nullptr || !wallPage().contextMenu()->isVisible());

    drag(0, 4);
    ASSERT_EQ(wall().selectedCount(), 4);
    struct Case {
        const char *what;
        int panel;
        int id;
        bool enabled;
        bool checked;
    };
    const auto check = [&](const std::vector<Case> &cases) {
        for (const Case &c : cases) {
            const std::vector<WallMenuEntry> menu = wallPage().MenuFor(c.panel);
            const WallMenuItem *item = FindWallMenuItem(menu, c.id);
            ASSERT_NE(item, nullptr) << c.what;
            EXPECT_EQ(item->enabled, c.enabled) << c.what;
            EXPECT_EQ(item->checked, c.checked) << c.what;
        }
    };
    app->tables.output(2)->boardType = BoardType::kHdmiDirectAuto;
    wall().SetPanelOutputType(2, BoardType::kHdmiDirectAuto);
    check({
        {"splice on a selected free panel", 0, WallMenuId::kSplice, true, false},
        {"splice on an unselected panel", 2, WallMenuId::kSplice, false, false},
        {"cancel on a free panel", 0, WallMenuId::kCancel, false, false},
        {"detach on a free panel", 0, WallMenuId::kDetach, false, false},
        {"sync lock on a free panel", 0, WallMenuId::kSyncLock, false, false},
        {"input ticked at the shown input", 0, WallMenuId::kInputBase, true, true},
        {"output ticked at the panel's", 1, WallMenuId::kOutputBase + 1, true, true},
        {"HDMI type on an HDMI panel", 0, WallMenuId::kTypeBase + 7, true, true},
        {"Fiber is never offered", 0, WallMenuId::kTypeBase, false, false},
        {"HDMI-Direct is never offered", 0, WallMenuId::kTypeBase + 8, false, false},
        {"a pass-through panel keeps its type", 2, WallMenuId::kTypeBase + 7, false, false},
        {"pass-through format: its timing, enabled", 2, WallMenuId::kFormatBase, true, false},
        {"adjust ticked at the left bezel", 0, WallMenuId::kHorizontalBase, true, true},
    });

    // A type chosen for a free panel goes to its output, read back.
    wall().SelectWallScreen(5);
    int before = fake.receivedCount();
    wallPage().MenuCommand(WallMenuId::kTypeBase + BoardType::kDvi);
    EXPECT_EQ(wall().panels()[5].outputType, BoardType::kDvi);
    EXPECT_EQ(app->tables.output(5)->boardType, BoardType::kDvi);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sentSince(before, 0xB0).isEmpty(); }, 5000));
    EXPECT_EQ(app->state.gi_OsdBusyTicks, 10);

    andState([&] { wallPage().MenuCommand(WallMenuId::kSplice); });
    wall().SelectWallScreen(0);
    andState([&] { wallPage().MenuCommand(WallMenuId::kSyncLock); });
    check({
        {"splice on a spliced panel", 0, WallMenuId::kSplice, false, false},
        {"cancel on a spliced panel", 3, WallMenuId::kCancel, true, false},
        {"detach on a joined panel", 3, WallMenuId::kDetach, true, false},
        {"sync lock ticked", 4, WallMenuId::kSyncLock, true, true},
        {"outputs fixed while spliced", 0, WallMenuId::kOutputBase + 5, false, false},
        {"types fixed while spliced", 0, WallMenuId::kTypeBase + 3, false, false},
    });
    const std::vector<WallMenuEntry> menu = wallPage().MenuFor(4);
    EXPECT_EQ(FindWallMenuItem(menu, WallMenuId::kDetach)->text, "Screen 5 - Cancel Splicing");

    // A free panel whose output is also on a spliced panel refuses its settings.
    wall().panels()[6].outputPort = 0;
    wall().SelectWallScreen(6);
    before = fake.receivedCount();
    wallPage().MenuCommand(WallMenuId::kHorizontalBase + 3);
    EXPECT_EQ(dialogs.requests().last().prompt,
              "Current port is used in Video Wall Mode, the settings cannot be changed");
    sync();
    EXPECT_EQ(receivedSince(before), QList<QByteArray>());
}

TEST_F(VideoWallPageTest, TheSidePanelShowsAndSetsTheBezels) {
    startWithBezelGroup();
    QWidget *left = wallPage().control(VideoWallPage::LeftEdit);
    EXPECT_TRUE(left->isVisibleTo(&wallPage()));
    auto *box = qobject_cast<QLineEdit *>(left);
    wall().SelectWallScreen(0);
    wallPage().ShowPanelInfo();
    ASSERT_TRUE(box->isEnabled());

    // Typing 300 in "Left (Pixels)" turns the text into "255".
    box->clear();
    QTest::keyClicks(box, QStringLiteral("300"));
    EXPECT_EQ(box->text(), "255");

    for (int k = 0; k < 4; ++k)
        qobject_cast<QLineEdit *>(wallPage().control(VideoWallPage::LeftEdit + k))
            ->setText(QStringLiteral("6"));
    const int before = fake.receivedCount();
    QTest::mouseClick(wallPage().control(VideoWallPage::BezelSet), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sentSince(before, 0x93).isEmpty(); }, 5000));
    const QList<QByteArray> bezels = sentSince(before, 0x91);
    ASSERT_EQ(bezels.size(), 4);
    EXPECT_EQ(bezels[0], QByteArray::fromHex("000000060006")) << "top-left: outer edges 0";
    EXPECT_EQ(bezels[3], QByteArray::fromHex("050006000600")) << "bottom-right: outer edges 0";

    // The page of a splicer: the bezel group in its place, every text whole.
    wallPage().ShowPanelInfo();
    FitCheck::SavePicture(
        &window(), QStringLiteral("matrix"), QStringLiteral("video_wall_page_splicer_bezels"));
    const QStringList defects = FitCheck::Check(&wallPage(), QStringLiteral("Video Wall [splicer]"));
    EXPECT_TRUE(defects.isEmpty()) << defects.join(QLatin1Char('\n')).toStdString();
    wallPage().ShowBezelPanel(VideoWallPage::BezelMillimetres);
    EXPECT_TRUE(FitCheck::Check(&wallPage(), QStringLiteral("Video Wall [millimetres]")).isEmpty());

    // The bezel group hidden, the scenario group moves up by its height.
    QWidget *save = wallPage().control(VideoWallPage::SaveLayout);
    const int shown = save->y();
    wallPage().ShowBezelPanel(VideoWallPage::BezelHidden);
    EXPECT_EQ(save->y(), shown - VideoWallPage::kBezelGroupHeight);
    EXPECT_FALSE(left->isVisibleTo(&wallPage()));
}

TEST_F(VideoWallPageTest, MillimetreBezelsAreStoredShownAndSavedAsEntered) {
    startWithBezelGroup();
    wall().SelectWallScreen(0);
    wallPage().ShowPanelInfo();
    click(wallPage().control(VideoWallPage::ModeB)); // millimetres
    const auto mmEdit = [&](int k) {
        return qobject_cast<QLineEdit *>(wallPage().control(VideoWallPage::OuterWidthEdit + k));
    };
    ASSERT_TRUE(mmEdit(0)->isVisibleTo(&wallPage()));
    // Outer width, inner width, outer height, inner height: four values apart.
    const QStringList entered = {"1210", "1190", "690", "675"};
    for (int k = 0; k < 4; ++k)
        mmEdit(k)->setText(entered[k]);
    const int before = fake.receivedCount();
    andState([&] { click(wallPage().control(VideoWallPage::BezelSet)); });
    EXPECT_EQ(sentSince(before, 0x91).size(), 4) << "a bezel for each panel of the screen";

    using Mm = std::array<int, 4>;
    const auto mmOf = [](const PanelRecord &p) {
        return Mm{p.outerWidthMm, p.innerWidthMm, p.outerHeightMm, p.innerHeightMm};
    };
    const Mm asEntered{1210, 1190, 690, 675};
    for (const PanelRecord &p : wall().panels())
        EXPECT_EQ(mmOf(p), p.spliced ? asEntered : Mm{}) << "panel " << p.index;

    // The side panel shows them for any panel of the screen, none for a free panel.
    const auto shownMm = [&] {
        QStringList texts;
        for (int k = 0; k < 4; ++k)
            texts << mmEdit(k)->text();
        return texts;
    };
    wall().SelectWallScreen(2);
    wallPage().ShowPanelInfo();
    EXPECT_EQ(shownMm(), QStringList({"", "", "", ""}));
    wall().SelectWallScreen(5);
    wallPage().ShowPanelInfo();
    EXPECT_EQ(shownMm(), entered);

    // Saved in the scenario file as entered, and loaded back so.
    app->saveLoadActions.saveScenario(4);
    WallLayoutHeader header;
    std::vector<PanelRecord> saved;
    ASSERT_TRUE(ReadWallSceneSlot(userFile(SceneFile::kFileName), 4, header, saved));
    ASSERT_EQ(saved.size(), wall().panels().size());
    for (const PanelRecord &p : saved)
        EXPECT_EQ(mmOf(p), p.spliced ? asEntered : Mm{}) << "saved panel " << p.index;
    for (PanelRecord &p : wall().panels())
        p.outerWidthMm = p.innerWidthMm = p.outerHeightMm = p.innerHeightMm = 0;
    app->saveLoadActions.loadScenario(4);
    ASSERT_EQ(wall().panelCount(), 16);
    EXPECT_EQ(mmOf(wall().panels()[5]), asEntered);
}

TEST_F(VideoWallPageTest, ALoadedScenarioShowsItsRoutesOnTheCrosspointViewAtOnce) {
    startShown();
    routeOutputs({3, 3, 2, 9});
    spliceSquare(); // outputs 0, 1, 4, 5 show input 4 (panel 0's)
    app->saveLoadActions.saveScenario(2);
    routeOutputs({7, 7, 7, 7, 7, 7}); // the device reports other routes since
    ASSERT_TRUE(view().gridCell(2, 7).lit);

    app->saveLoadActions.loadScenario(2);
    // Before any answer of the device: the view shows the routes the load has just sent.
    const QList<QPair<int, int>> expected = {{0, 3}, {1, 3}, {2, 2}, {3, 9}, {4, 3}, {5, 3}};
    for (const auto &[output, input] : expected) {
        EXPECT_TRUE(view().gridCell(output, input).lit)
            << "output " << output + 1 << " shows input " << input + 1;
        EXPECT_FALSE(view().gridCell(output, 7).lit) << "output " << output + 1;
    }
}

TEST_F(VideoWallPageTest, HoverShowsThePanelsSettings) {
    startShown();
    spliceSquare();
    hoverAt(centre(5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wallPage().tip()->isVisible(); }, 3000));
    EXPECT_TRUE(wallPage().tipText().startsWith("Screen 6\t In Screen Splicing\t\r\n"));
    EXPECT_TRUE(wallPage().tipText().contains("Sync lock\t OFF\t\r\n"));
    FitCheck::SavePicture(wallPage().tip(), QStringLiteral("matrix"), QStringLiteral("video_wall_hover_tip"));
    const QStringList defects = FitCheck::Check(wallPage().tip(), QStringLiteral("hover tip"));
    EXPECT_TRUE(defects.isEmpty()) << "every field and value whole: "
                                   << defects.join(QLatin1Char('\n')).toStdString();
    // Whatever draws it, the tip is as wide as its widest field and widest value side by side.
    const QFontMetrics metrics(wallPage().tip()->font());
    int fields = 0;
    int values = 0;
    for (const QString &line : wallPage().tipText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        fields = std::max(fields, metrics.horizontalAdvance(line.section(QLatin1Char('\t'), 0, 0)));
        values = std::max(values, metrics.horizontalAdvance(line.section(QLatin1Char('\t'), 1, 1).trimmed()));
    }
    EXPECT_GE(wallPage().tip()->contentsRect().width(), fields + values);
    hoverAt(centre(7));
    EXPECT_FALSE(wallPage().tip()->isVisible()) << "moving hides the tip";
    ASSERT_TRUE(QTest::qWaitFor([&] { return wallPage().tip()->isVisible(); }, 3000));
    EXPECT_FALSE(wallPage().tipText().contains("Sync lock")) << "a free panel has none";
}

TEST_F(VideoWallPageTest, TheMainWindowHandsArrowKeysAndTheControlWheelToTheWall) {
    startShown();
    buildWall(2, 3, 6);
    QTest::keyClick(&window(), Qt::Key_Down);
    EXPECT_EQ(wall().cursor(), 0) << "no cursor yet: any arrow goes to panel 0";
    QTest::keyClick(&window(), Qt::Key_Left);
    EXPECT_EQ(wall().cursor(), 5) << "wraps to the last panel";
    const auto wheel = [&](Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(5, 5),
                          window().mapToGlobal(QPointF(5, 5)),
                          QPoint(),
                          QPoint(0, 120),
                          Qt::NoButton,
                          modifiers,
                          Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(&window(), &event);
    };
    wheel(Qt::ControlModifier);
    EXPECT_EQ(wall().cellWidth(), 104);
    EXPECT_EQ(wall().cellHeight(), 94);
    EXPECT_EQ(wall().panels()[1].cellLeft - wall().panels()[0].cellLeft, 104)
        << "the cells are laid out again";
    wheel(Qt::NoModifier);
    EXPECT_EQ(wall().cellWidth(), 104);
}

// Keys typed as a person types them: the window system hands them to the widget with the keyboard.
TEST_F(VideoWallPageTest, NoKeyEndsTheProgramAndArrowsMoveTheCursorAfterATabClick) {
    startShown();
    buildWall(2, 3, 6);
    activate();
    QWindow *typed = window().windowHandle();

    // The tab strip has the keyboard, then the Video Wall tab is clicked: the page takes it.
    ASSERT_TRUE(window().selectPage(MatrixTab::Switch));
    QTabBar *tabs = window().tabControl()->tabBar();
    tabs->setFocus();
    const int wallTab = window().tabControl()->tabTexts().indexOf(QStringLiteral("Video Wall"));
    ASSERT_GE(wallTab, 0);
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(wallTab).center());
    ASSERT_EQ(window().currentPage(), MatrixTab::Wall);
    QTest::keyClick(typed, Qt::Key_Right);
    EXPECT_EQ(window().currentPage(), MatrixTab::Wall) << "the arrow stays on the page";
    EXPECT_EQ(wall().cursor(), 0) << "no cursor yet: any arrow goes to panel 0";
    QTest::keyClick(typed, Qt::Key_Right);
    EXPECT_EQ(wall().cursor(), 1);

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_A, Qt::NoModifier},
                {Qt::Key_Z, Qt::ShiftModifier},
                {Qt::Key_Space, Qt::NoModifier},
                {Qt::Key_Escape, Qt::NoModifier},
                {Qt::Key_F5, Qt::NoModifier},
                {Qt::Key_F5, Qt::ControlModifier},
                {Qt::Key_F7, Qt::AltModifier},
                {Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier},
                {Qt::Key_Home, Qt::NoModifier}};
    // With the page, then with the canvas (a click on a panel) holding the keyboard.
    for (QWidget *holder : {static_cast<QWidget *>(&wallPage()), static_cast<QWidget *>(&canvas())}) {
        holder->setFocus();
        for (const auto &k : keys) {
            QTest::keyClick(typed, k.key, k.modifiers);
            EXPECT_EQ(window().currentPage(), MatrixTab::Wall)
                << QKeySequence(k.key | k.modifiers).toString().toStdString();
        }
        const int at = wall().cursor();
        QTest::keyClick(typed, Qt::Key_Down);
        EXPECT_NE(wall().cursor(), at) << "the arrows still move the cursor";
    }
}

TEST_F(VideoWallPageTest, DeviceSettingsShowInAdvancedModeAndSendTheMatrixSize) {
    startShown();
    QWidget *set = wallPage().control(VideoWallPage::DeviceSet);
    EXPECT_FALSE(set->isVisibleTo(&wallPage()));
    window().ToggleAdvancedMode();
    ASSERT_TRUE(set->isVisibleTo(&wallPage()));
    qobject_cast<QComboBox *>(wallPage().control(VideoWallPage::InputsCombo))->setCurrentIndex(7);
    qobject_cast<QComboBox *>(wallPage().control(VideoWallPage::OutputsCombo))->setCurrentIndex(15);
    const int before = fake.receivedCount();
    QTest::mouseClick(set, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sentSince(before, 0x95).isEmpty(); }, 5000));
    EXPECT_EQ(sentSince(before, 0x95).first(), QByteArray::fromHex("010810")) << "8 inputs, 16 outputs";
}

TEST_F(VideoWallPageTest, ScenarioListsRefuseWithoutADeviceAndFillTheirNames) {
    startOnTcp(16, 16);
    ASSERT_TRUE(window().selectPage(MatrixTab::Switch));
    VideoWallPage &page = wallPage();
    auto *load = qobject_cast<QComboBox *>(page.control(VideoWallPage::LoadCombo));
    page.FillScenarioCombos(4);
    EXPECT_EQ(load->count(), 4);
    page.FillScenarioCombos(0);
    EXPECT_EQ(load->count(), 10);
    EXPECT_EQ(load->itemText(9), "Scenario 10");
    EXPECT_FALSE(load->isVisibleTo(&page));
    load->setCurrentIndex(2);
    page.Command(VideoWallPage::LoadCombo, 0);
    // Only a chosen entry acts; a click does not.
    EXPECT_TRUE(dialogs.requests().isEmpty());
    emit load->activated(2);
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].prompt, "Device is not detected. Please connect to a VW device first");
}

} // namespace
