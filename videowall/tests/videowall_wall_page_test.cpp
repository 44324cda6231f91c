// The Video Wall page of the video-wall program as a user meets it: the program connects over a
// pseudo-terminal to a fake chain of two units with four HDMI outputs each, the page shows the
// start-up wall, a rubber band and the screen menu splice four screens with each unit's frames, the
// side panel's boxes and the Device Setting block send what they hold, and a picture of the page
// with a spliced group and one screen out of splice is saved for a person to look at.
#include "videowall/tests/fake_chain_program.h"

#include "videowall/videowall_wall_page.h"

#include "matrix/video_wall_page.h"

#include "platform/serial_port_list.h"

#include "switcher/device/port_tables.h"
#include "switcher/link/frame_codec.h"
#include "switcher/toolkit/page_scroll_area.h"
#include "switcher/wall/wall_canvas.h"

#include "testkit/fake_chain.h"
#include "testkit/fake_matrix.h"
#include "testkit/fit_check.h"
#include "testkit/screen_child.h"
#include "testkit/user_input.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSlider>
#include <QWheelEvent>

namespace {

using P = VideoWallPage;

class WallPageChainTest : public FakeChainProgramTest {
  protected:
    /// The program connects at start-up over the serial line to the chain (HDMI outputs unless a
    /// test says otherwise) and detects it; the Video Wall tab is shown.
    void connectAndShow() {
        makeOnChain();
        start();
        detectChain(fake, 2);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return app->state.gb_DeviceAnswered && tabs().contains("Video Wall"); }, 15000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frames(0x93).isEmpty(); }, 5000))
            << "the wall is read after the connect";
        ASSERT_TRUE(window().selectPage(VideoWallTab::Wall));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page()));
    }

    VideoWallPage &page() { return *dynamic_cast<VideoWallPage *>(app->window(VideoWallWindow::Wall)); }
    VideoWall &wall() { return page().program().wall(); }
    QWidget &canvas() { return *page().canvas(); }

    /// The data of the frames with this command the fake received since `from`, in hex.
    QStringList frames(std::uint8_t command, int from = 0) const {
        QStringList out;
        for (const QByteArray &f : fake.received().mid(from))
            if (FrameCommand(f) == command)
                out << QString::fromLatin1(FrameData(f).toHex(' '));
        return out;
    }
    int mark() const { return int(fake.received().size()); }
    /// The wall configuration writes since `from` (a read of the connect may still go out).
    QStringList configWrites(int from) const {
        QStringList writes = frames(0x93, from);
        writes.removeIf([](const QString &w) { return w.mid(6, 2) == "80"; });
        return writes;
    }

    QPoint centre(int i) {
        const PanelRecord &p = wall().panels()[std::size_t(i)];
        return {(p.cellLeft + p.cellRight) / 2, (p.cellTop + p.cellBottom) / 2};
    }
    void drag(int from, int to) {
        QTest::mousePress(&canvas(), Qt::LeftButton, Qt::NoModifier, centre(from));
        QTest::mouseMove(&canvas(), centre(to));
        QTest::mouseRelease(&canvas(), Qt::LeftButton, Qt::NoModifier, centre(to));
    }
    /// Opens the screen menu of panel i and triggers the item with this text (sub-menus too).
    void menuItem(int i, const QString &text) {
        QTest::mouseClick(&canvas(), Qt::RightButton, Qt::NoModifier, centre(i));
        QMenu *menu = page().contextMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isVisible());
        for (QAction *a : menu->actions()) {
            if (a->text() == text) {
                ASSERT_TRUE(a->isEnabled()) << text.toStdString();
                menu->close();
                a->trigger();
                return;
            }
        }
        FAIL() << "no menu item " << text.toStdString();
    }
    /// The entries ticked in the sub-menu with this title of panel i's screen menu.
    QStringList ticked(int i, const QString &title) {
        QTest::mouseClick(&canvas(), Qt::RightButton, Qt::NoModifier, centre(i));
        QMenu *menu = page().contextMenu();
        if (menu == nullptr || !menu->isVisible())
            return {QStringLiteral("no menu")};
        QStringList texts;
        for (const QAction *a : menu->actions())
            if (a->menu() != nullptr && a->text() == title)
                for (const QAction *entry : a->menu()->actions())
                    if (entry->isChecked())
                        texts << entry->text();
        menu->close();
        return texts;
    }
};

TEST_F(WallPageChainTest, TheStartWallAndTheSidePanel) {
    chain.ports().setOutput(1, 3, {BoardType::kFiber, 0, 9, 1920, 1080, 60});
    connectAndShow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return wall().panels()[7].outputType == BoardType::kFiber; }, 5000))
        << "screens take the type their output reports";
    EXPECT_EQ(wall().SelectWallRectangle(centre(2), centre(7)), 0) << "a Fiber output is not spliced";
    EXPECT_EQ(std::tuple(wall().rows(), wall().columns(), wall().available()), std::tuple(2, 4, 8));
    const auto label = [&](int id) { return qobject_cast<QLabel *>(page().control(id))->text(); };
    // The size bars show the wall beside them.
    EXPECT_EQ(label(P::RowsLabel), "Rows 2");
    EXPECT_EQ(label(P::ColumnsLabel), "Columns 4");
    EXPECT_EQ(label(P::AvailableLabel), "Available 8");
    EXPECT_TRUE(page().control(P::BezelSet)->isVisibleTo(&page())) << "the units are of the device variant";
    EXPECT_FALSE(page().control(P::DeviceSet)->isVisibleTo(&page()));

    // Rows and Columns offer at most the chain's eight outputs.
    auto *rows = qobject_cast<QSlider *>(page().control(P::RowsBar));
    rows->setValue(32);
    qobject_cast<QSlider *>(page().control(P::ColumnsBar))->setValue(32);
    EXPECT_EQ(qobject_cast<QSlider *>(page().control(P::AvailableBar))->maximum(), 8);
    EXPECT_EQ(label(P::AvailableLabel), "Available 8");

    // The bezel mode buttons hold the OSD clock back.
    app->state.gi_OsdReplyTicks = 0;
    QTest::mouseClick(page().control(P::ModeB), Qt::LeftButton);
    EXPECT_EQ(app->state.gi_OsdReplyTicks, 5);
    EXPECT_TRUE(page().control(P::OuterWidthEdit)->isVisibleTo(&page()));
    QTest::mouseClick(page().control(P::ModeA), Qt::LeftButton);

    // A pixel box keeps one byte.
    auto *left = qobject_cast<QLineEdit *>(page().control(P::LeftEdit));
    left->setEnabled(true);
    left->setFocus();
    QTest::keyClicks(left, "300");
    EXPECT_EQ(left->text(), "255");

    // Device Setting: device ID "3", first output "9".
    const int before = mark();
    qobject_cast<QComboBox *>(page().control(P::InputsCombo))->setCurrentIndex(2);
    qobject_cast<QComboBox *>(page().control(P::OutputsCombo))->setCurrentIndex(8);
    page().Command(P::DeviceSet, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frames(0x95, before).isEmpty(); }, 3000));
    QByteArray setting;
    for (const QByteArray &f : fake.received().mid(before))
        if (FrameCommand(f) == 0x95 && setting.isEmpty())
            setting = f;
    EXPECT_EQ(setting.toHex(' '), "7b 7b 95 04 ff 01 08 02 93 7d 7d");
}

// A screen's menu ticks the type and the format its output reports: a UHD HDMI 2.2 board's type, and
// on an HDMI-Direct output the signal it reports of itself after the read (the format it passes).
TEST_F(WallPageChainTest, EachScreensMenuTicksWhatItsOutputReports) {
    chain.ports().setOutput(1, 1, {BoardType::kHdmiDirect, 7, 7, 1920, 1080, 60});
    chain.ports().setOutput(1, 2, {BoardType::kUhdHdmi22, 0, 0, 1920, 1080, 60});
    connectAndShow();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return app->state.ports.output(7)->boardTypeKnown &&
                   app->links.serialLink().queuedCommands() == 0;
        },
        5000));
    settle(fake);
    EXPECT_EQ(ticked(6, "Output Type"), QStringList{"UHD-HDMI-2.2"});
    EXPECT_EQ(ticked(5, "Output Type"), QStringList{"HDMI-Direct"});
    EXPECT_EQ(ticked(4, "Output Type"), QStringList{"HDMI"});

    // Unit 1's second output reports a new signal: 1280x720p60.
    fake.send(FakeMatrix::frame(0xB6, QByteArray::fromHex("0101a0050002d0013c")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->state.ports.output(5)->signal.width == 1280; }, 3000));
    EXPECT_EQ(ticked(5, "Output Format"), QStringList{"1280x720p60"});
}

TEST_F(WallPageChainTest, ThePageReachesAsFarAsItsControlsAndTheWallAndNoFurther) {
    connectAndShow();
    const auto extent = [&] { return PageScrollArea::PageExtent(&page(), page().y()); };
    const auto reach = [&] {
        QRect controls;
        for (const QWidget *child : page().findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child != &canvas() && child->isVisibleTo(&page()))
                controls |= child->geometry();
        return controls | wall().wallRect().translated(canvas().pos());
    };
    const auto zoom = [&](int steps) {
        const QPointF at = wall().wallRect().center();
        for (int k = 0; k < steps; ++k) {
            QWheelEvent event(at,
                              canvas().mapToGlobal(at),
                              QPoint(),
                              QPoint(0, 120),
                              Qt::NoButton,
                              Qt::ControlModifier,
                              Qt::NoScrollPhase,
                              false);
            QCoreApplication::sendEvent(&canvas(), &event);
        }
        QCoreApplication::processEvents();
    };
    ASSERT_GT(page().height(), 1000) << "the page as large as the largest screen";
    EXPECT_LE(extent().height(), reach().bottom() + 1 + 2 * PageScrollArea::kEndMargin);
    EXPECT_LE(extent().width(), reach().right() + 1 + 2 * PageScrollArea::kEndMargin);
    EXPECT_GT(extent().height(), wall().wallRect().translated(canvas().pos()).bottom());

    // Zoomed in, the wall reaches further and so does the page: it scrolls to the wall's end.
    const int before = wall().wallRect().bottom();
    zoom(25);
    ASSERT_GT(wall().wallRect().bottom(), before);
    EXPECT_GT(extent().height(), wall().wallRect().translated(canvas().pos()).bottom());
    EXPECT_GT(extent().width(), wall().wallRect().translated(canvas().pos()).right());
    EXPECT_LE(extent().height(), reach().bottom() + 1 + 2 * PageScrollArea::kEndMargin);
    PageScrollArea *pages = window().pageArea();
    EXPECT_EQ(pages->verticalScrollBar()->maximum(),
              std::max(0, extent().height() - pages->verticalScrollBar()->pageStep()));
}

TEST_F(WallPageChainTest, ARubberBandAndTheMenuSpliceFourScreensOnBothUnits) {
    connectAndShow();
    app->state.ports.output(4)->wallInput = 1; // screen 5 shows another input than its leader
    wall().panels()[4].inputPort = 1;

    drag(0, 5);
    ASSERT_EQ(wall().selectedCount(), 4);
    const int before = mark();
    menuItem(0, "Screen Splicing");
    EXPECT_EQ(app->state.gi_OsdReplyTicks, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return configWrites(before).size() == 2; }, 5000));
    EXPECT_EQ(
        frames(0x90, before),
        (QStringList{
            "00 00 00 02 02 01 01", "00 01 00 02 02 01 02", "01 00 00 02 02 02 01", "01 01 00 02 02 02 02"}));
    EXPECT_TRUE(frames(0x01, before).isEmpty()) << "a member takes its leader's input without a route";
    EXPECT_TRUE(frames(0x94, before).isEmpty());
    EXPECT_EQ(app->state.ports.output(4)->wallInput, 0);
    const QStringList writes = configWrites(before);
    EXPECT_TRUE(writes[0].startsWith("00 00 00 08 02 04")) << writes[0].toStdString();
    EXPECT_TRUE(writes[1].startsWith("01 00 01 08 02 04")) << writes[1].toStdString();
    EXPECT_TRUE(app->pageHooks.IsOutputInWall(5));
    EXPECT_FALSE(app->pageHooks.IsOutputInWall(6));

    // Screen 6 out of splice, then a picture of the page for a person to look at.
    wall().SelectWallScreen(5);
    const int out = mark();
    menuItem(5, "Screen 6 - Cancel Splicing");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frames(0x90, out).isEmpty(); }, 5000));
    EXPECT_EQ(frames(0x90, out), QStringList{"01 01 00 00 00 00 00"});
    EXPECT_TRUE(wall().panels()[5].detached);
    wall().SelectWallScreen(0);
    EXPECT_EQ(FitCheck::Check(&page(), QStringLiteral("Video Wall")), QStringList());
    FitCheck::SavePicture(&window(), QStringLiteral("videowall"), QStringLiteral("wall_spliced_one_out"));

    // A free screen whose output serves the group elsewhere refuses its settings.
    wall().panels()[2].outputPort = 1;
    wall().SelectWallScreen(2);
    const int refused = mark();
    page().MenuCommand(WallMenuId::kTypeBase + 3);
    ASSERT_FALSE(dialogs.requests().isEmpty());
    EXPECT_EQ(dialogs.requests().last().prompt,
              "Current port is used in Video Wall Mode, the settings cannot be changed");
    EXPECT_TRUE(frames(0xB0, refused).isEmpty());
}

// "All Outputs to" on the Switch page routes every screen of the wall as a route button routes one:
// each screen's menu then ticks the input chosen (and a layout saved now keeps it).
TEST_F(WallPageChainTest, AllOutputsToShowsItsInputOnEveryScreen) {
    connectAndShow();
    settle(fake);
    clickTab(VideoWallTab::Switch);
    auto *switchPage = dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch));
    ASSERT_NE(switchPage, nullptr);
    auto *inputs = qobject_cast<QComboBox *>(switchPage->control(VideoWallSwitchPage::AllOutputsTo));
    ASSERT_NE(inputs, nullptr);
    const int before = mark();
    ChooseListEntry(inputs, QStringLiteral("HD B"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames(0x01, before).contains("ff 01 ff"); }, 3000));

    clickTab(VideoWallTab::Wall);
    for (int screen = 0; screen < wall().panelCount(); ++screen)
        EXPECT_EQ(ticked(screen, "Input Select"), QStringList{"HD B"}) << "screen " << screen + 1;
}

// The screens' labels: black on a spliced screen and on one the rubber band marks, white on a free
// one.
TEST_F(WallPageChainTest, AFreeScreensLabelIsWhiteAndASplicedOnesBlack) {
    connectAndShow();
    drag(0, 5);
    menuItem(0, "Screen Splicing");
    ASSERT_TRUE(wall().panels()[5].spliced);
    drag(2, 3);
    ASSERT_TRUE(wall().panels()[3].selected);
    const QImage picture = canvas().grab().toImage();
    // The lightest and the darkest pixel of the label's lines, well inside the cell's frame.
    const auto labelShades = [&](int i) {
        const PanelRecord &p = wall().panels()[std::size_t(i)];
        const QRect label(p.cellLeft + 6,
                          p.cellTop + 6,
                          p.cellRight - p.cellLeft - 12,
                          2 * canvas().fontMetrics().height() + 8);
        int lightest = 0;
        int darkest = 255;
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); ++x) {
                const int v = qGray(picture.pixel(x, y));
                lightest = std::max(lightest, v);
                darkest = std::min(darkest, v);
            }
        return std::pair(lightest, darkest);
    };
    const auto [freeLight, freeDark] = labelShades(6);
    EXPECT_GE(freeLight, 250) << "white text on the free screen's light grey";
    EXPECT_GE(freeDark, qGray(217, 217, 217) - 2) << "nothing darker than the screen";
    for (const int screen : {5, 3}) {
        const auto [light, dark] = labelShades(screen);
        EXPECT_LE(dark, 60) << "black text on screen " << screen + 1;
    }
}

// The page is made when its tab is first clicked.  A wall the units keep that is larger than the
// window makes a tall and wide page: it scrolls in the window, which keeps its height and widens
// to the page with room for the bar beside it, so that the page does not scroll sideways by the
// bar's width.
TEST_F(WallPageChainTest, ATallWallFromTheUnitsScrollsInAWindowThatKeepsItsHeight) {
    if (!ScreenChild::On(
            QSize(1366, 768),
            QStringLiteral("WallPageChainTest.ATallWallFromTheUnitsScrollsInAWindowThatKeepsItsHeight")))
        return;
    // A wall of 8 × 8 cells, its first row the eight screens, four on each unit's outputs.
    for (int unit = 0; unit < 2; ++unit) {
        QByteArray body("\x08\x08\x08", 3);
        for (int local = 0; local < 4; ++local) {
            const char entry[] = {0, 0, char(local), 0, 0, 0, 0, 0, char(unit * 4 + local + 1)};
            body.append(entry, sizeof entry);
        }
        chain.setWallConfig(unit, body);
    }
    makeOnChain();
    start();
    detectChain(fake, 2);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(dialogs.requests().begin(), dialogs.requests().end(), [](const auto &r) {
                return r.prompt.startsWith("Reading data ok");
            });
        },
        15000))
        << "the units' wall, read after the connect";
    ASSERT_EQ(app->program.builtWindow(VideoWallWindow::Wall), nullptr) << "the page waits for its tab";
    const QRect before = window().geometry();

    clickTab(VideoWallTab::Wall);
    EXPECT_EQ(std::tuple(wall().rows(), wall().columns()), std::tuple(8, 8));
    const PageScrollArea *pages = window().pageArea();
    EXPECT_GT(pages->verticalScrollBar()->maximum(), 0) << "the page is taller than the window shows";
    EXPECT_EQ(window().height(), before.height());
    EXPECT_GT(window().width(), before.width()) << "as wide as the page";
    ASSERT_LT(window().width(), QGuiApplication::primaryScreen()->availableGeometry().width());
    EXPECT_EQ(pages->horizontalScrollBar()->maximum(), 0) << "window " << window().width() << " wide";
}

// The per-screen cancel and "Cancel Splicing", chosen from a spliced screen's menu, send the wall
// configuration to every unit.
TEST_F(WallPageChainTest, BothCancelItemsSendTheWallToEveryUnit) {
    connectAndShow();
    drag(0, 5);
    int before = mark();
    menuItem(0, "Screen Splicing");
    ASSERT_TRUE(QTest::qWaitFor([&] { return configWrites(before).size() == 2; }, 5000));
    for (const auto &[screen, item] : {std::pair(5, QStringLiteral("Screen 6 - Cancel Splicing")),
                                       std::pair(0, QStringLiteral("Cancel Splicing"))}) {
        before = mark();
        menuItem(screen, item);
        ASSERT_TRUE(QTest::qWaitFor([&] { return configWrites(before).size() == 2; }, 5000))
            << item.toStdString();
        const QStringList writes = configWrites(before);
        EXPECT_TRUE(writes[0].startsWith("00 00 00 08 02 04")) << writes[0].toStdString();
        EXPECT_TRUE(writes[1].startsWith("01 00 01 08 02 04")) << writes[1].toStdString();
    }
    EXPECT_FALSE(wall().HasSplicedScreen());
}

// A screen cut out of a group that stands, or joined to it again, keeps the selection's red frame
// on the group (the right click selected it); the cut that dissolves a group leaves none.
TEST_F(WallPageChainTest, ACutThatLeavesTheGroupStandingKeepsTheSelectionsFrame) {
    connectAndShow();
    drag(0, 5);
    menuItem(0, "Screen Splicing");
    drag(2, 3);
    menuItem(2, "Screen Splicing");
    ASSERT_TRUE(wall().panels()[5].spliced && wall().panels()[3].spliced);
    const auto redPixels = [&] {
        const QImage picture = canvas().grab().toImage();
        int red = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                red += picture.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
        return red;
    };
    const struct {
        int screen;
        const char *item;
        bool framed;
    } cuts[] = {{5, "Screen 6 - Cancel Splicing", true},   // out of the 2 x 2 group
                {5, "Screen 6 - Cancel Splicing", true},   // joined again
                {2, "Screen 3 - Cancel Splicing", true},   // out of the 1 x 2 group
                {3, "Screen 4 - Cancel Splicing", false}}; // its last member: the group dissolves
    for (const auto &cut : cuts) {
        menuItem(cut.screen, QString::fromLatin1(cut.item));
        EXPECT_EQ(redPixels() > 0, cut.framed) << cut.item;
        EXPECT_EQ(wall().cursor(), cut.screen) << cut.item;
    }
    EXPECT_FALSE(wall().panels()[3].spliced);
    EXPECT_TRUE(wall().panels()[0].spliced);
}

TEST_F(WallPageChainTest, SplicingBeforeTheUnitsAnsweredOrTheLastMemberLeaving) {
    connectAndShow();
    drag(1, 2);
    ASSERT_EQ(wall().selectedCount(), 2);
    app->state.gb_DeviceAnswered = false;
    const int before = mark();
    menuItem(1, "Screen Splicing");
    ASSERT_FALSE(dialogs.requests().isEmpty());
    EXPECT_EQ(dialogs.requests().last().prompt,
              "Device is not detected. Please connect to a VW device first");
    EXPECT_EQ(dialogs.requests().last().title, "Video Wall Controller");
    EXPECT_FALSE(wall().panels()[1].spliced);
    // Reads of the connect may still be going out; nothing of a splice may.
    EXPECT_TRUE(frames(0x90, before).isEmpty());
    EXPECT_TRUE(configWrites(before).isEmpty());

    app->state.gb_DeviceAnswered = true;
    menuItem(1, "Screen Splicing");
    ASSERT_TRUE(wall().panels()[2].spliced);
    for (const int screen : {1, 2}) {
        wall().SelectWallScreen(screen);
        page().MenuCommand(WallMenuId::kDetach);
    }
    EXPECT_FALSE(wall().HasSplicedScreen()) << "the last member out dissolves the group";
    EXPECT_EQ(dialogs.requests().last().prompt,
              app->languageText("Notification_Auto_Exit_TVWall",
                                "Exiting Video Wall, as long as all the outputs are not in Splicing mode"));
}

TEST_F(WallPageChainTest, AfterARestartTheGroupComesBackFromTheUnits) {
    connectAndShow();
    drag(0, 5);
    const int before = mark();
    menuItem(0, "Screen Splicing");
    ASSERT_TRUE(QTest::qWaitFor([&] { return configWrites(before).size() == 2; }, 5000));

    // The program ends and starts again on the same chain, which kept its configuration.
    const int restarted = fake.receivedCount();
    app.reset();
    start();
    detectChain(fake, 2, restarted);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->state.gb_DeviceAnswered && tabs().contains("Video Wall"); },
                                15000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wall().HasSplicedScreen(); }, 5000))
        << "the read after the connect";
    for (const int member : {0, 1, 4, 5}) {
        const PanelRecord &p = wall().panels()[std::size_t(member)];
        EXPECT_TRUE(p.spliced && p.anchorIndex == 0) << member;
    }
    EXPECT_EQ(std::tuple(wall().panels()[0].groupRows, wall().panels()[0].groupColumns), std::tuple(2, 2));
    EXPECT_FALSE(wall().panels()[2].spliced);
    EXPECT_TRUE(
        std::any_of(dialogs.requests().begin(), dialogs.requests().end(), [](const Forms::DialogRequest &r) {
            return r.prompt.startsWith("Reading data ok");
        }));
}

} // namespace
