// The video-wall program's hidden pages are built when they are first shown or asked for, or before
// the device's first reply reaches the pages; a page built late looks as one built with the window.
#include "videowall/settings_page.h"
#include "videowall/tests/fake_chain_program.h"
#include "videowall/uart_page.h"
#include "videowall/videowall_switch_page.h"
#include "videowall/videowall_tool_pages.h"

#include "switcher/pages/debug_window.h"

#include <QGroupBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>

#include <algorithm>

namespace {

using namespace VideoWallWindow;

const int kBuiltOnDemand[] = {Osd, Picture, Debug, Wall, Uart, Settings};

TEST_F(VideoWallProgramTest, HiddenPagesWaitUntilTheirTabShowsThemOrTheProgramAsksForThem) {
    standIns = {Settings}; // a stand-in tells whether it heard of advanced mode
    start();
    for (int page : kBuiltOnDemand) {
        EXPECT_TRUE(window().isPageWaiting(page)) << page;
        EXPECT_EQ(app->program.builtWindow(page), nullptr) << page;
    }
    for (int page : {Switch, Network})
        EXPECT_NE(app->program.builtWindow(page), nullptr) << page;
    EXPECT_EQ(app->program.builtWindow(PortInfo), nullptr)
        << "layout mode 0 shows no port information window";

    // A tab click builds its page and shows it below the tab strip, as the pages built at start.
    window().ToggleAdvancedMode(); // all six tabs
    ASSERT_TRUE(window().selectPage(VideoWallTab::Uart));
    // Guarded: a page made again may take the address the first one freed.
    const QPointer<QWidget> uart = app->program.builtWindow(Uart);
    ASSERT_FALSE(uart.isNull());
    EXPECT_TRUE(uart->isVisible());
    EXPECT_EQ(uart->mapTo(window().clientArea(), QPoint(0, 0)), QPoint(0, window().tabControl()->pageTop()));
    EXPECT_FALSE(app->window(Switch)->isVisible());
    EXPECT_FALSE(window().isPageWaiting(Uart));

    // Asked for while hidden: built, kept hidden, and told that advanced mode is on.
    ASSERT_TRUE(window().isPageWaiting(Settings));
    ASSERT_NE(placeholder(Settings), nullptr);
    EXPECT_FALSE(placeholder(Settings)->isVisible());
    EXPECT_TRUE(placeholder(Settings)->advancedMode());
    EXPECT_FALSE(uart.isNull()) << "a page is built once";
    EXPECT_EQ(app->window(Uart), uart.data());
}

// The Network Settings page is not part of the window's first picture: it is made right after it,
// before the auto-connect whose search it follows, and from then on with every page build.
TEST_F(VideoWallProgramTest, TheNetworkPageWaitsOnlyForTheFirstPaint) {
    make();
    ASSERT_TRUE(app->WinMain());
    EXPECT_TRUE(window().isPageWaiting(Network));
    waitUntilDrawn();
    EXPECT_FALSE(window().isPageWaiting(Network));
    ASSERT_NE(app->program.builtWindow(Network), nullptr);
    EXPECT_FALSE(app->program.builtWindow(Network)->isVisible());
    window().RebuildPages();
    EXPECT_NE(app->program.builtWindow(Network), nullptr);
}

// A titled frame's border runs through the middle of its title (the Network page's "Select config
// port"), not under it, where the controls at the top of the frame would sit on it.
TEST_F(VideoWallProgramTest, AFramesBorderRunsThroughItsTitle) {
    start();
    window().ToggleAdvancedMode();
    ASSERT_TRUE(window().selectPage(VideoWallTab::Network));
    const QList<QGroupBox *> boxes = app->window(Network)->findChildren<QGroupBox *>();
    const auto titled = std::find_if(boxes.begin(), boxes.end(), [](const QGroupBox *box) {
        return box->title() == "Select config port";
    });
    ASSERT_NE(titled, boxes.end());
    const QImage picture = (*titled)->grab().toImage();
    const int middle = (*titled)->fontMetrics().height() / 2;
    const int right = picture.width() - 1;
    const QRgb background = picture.pixel(right - 20, 1); // beyond the title, above the border
    EXPECT_NE(picture.pixel(right, middle), background) << "the border's corner at the title's middle";
    EXPECT_NE(picture.pixel(right - 20, middle), background) << "its top line";
    EXPECT_NE(picture.pixel(right, middle + 4), background) << "its right side below the corner";
}

// The port information window is made when a layout mode first shows it, and the Switch page then
// looks as one started in that mode.
TEST_F(VideoWallProgramTest, ThePortInformationWindowIsMadeWhenALayoutModeFirstShowsIt) {
    const auto switchPage = [this] {
        auto *page = qobject_cast<VideoWallSwitchPage *>(app->window(Switch));
        return page ? page->content()->grab().toImage() : QImage();
    };
    writeConfig("XInt_route_switch_mode=1\r\n");
    start();
    ASSERT_NE(app->program.builtWindow(PortInfo), nullptr);
    const QImage startedInMode1 = switchPage();

    app.reset();
    writeConfig("XInt_route_switch_mode=0\r\n");
    start();
    ASSERT_EQ(app->program.builtWindow(PortInfo), nullptr);
    app->pageHooks.ApplyLayoutMode();
    EXPECT_EQ(app->store.settings.XInt_route_switch_mode, 1);
    ASSERT_NE(app->program.builtWindow(PortInfo), nullptr);
    EXPECT_TRUE(app->program.builtWindow(PortInfo)->isVisible());
    EXPECT_EQ(switchPage(), startedInMode1);

    // A page build makes it with the page while the mode shows it.
    window().RebuildPages();
    EXPECT_NE(app->program.builtWindow(PortInfo), nullptr);
    EXPECT_EQ(switchPage(), startedInMode1);
}

// Each tab page drawn as the user sees it in advanced mode: once with every page built with the
// window (as before any page waited), once with the pages built when their tab is clicked; last the
// Switch page, which the pages built late may reach.
TEST_F(VideoWallProgramTest, APageBuiltWhenItsTabIsClickedLooksAsOneBuiltWithTheWindow) {
    // The Picture Settings tab first: the Settings page's rows show the inputs' boards there.
    const int tabs[] = {VideoWallTab::Picture,
                        VideoWallTab::Settings,
                        VideoWallTab::Wall,
                        VideoWallTab::Uart,
                        VideoWallTab::Network,
                        VideoWallTab::Switch};
    const auto pictures = [&](bool buildAllAtStart) {
        app.reset();
        make();
        start();
        if (buildAllAtStart)
            window().BuildWaitingPages();
        window().ToggleAdvancedMode();
        QList<QImage> shown;
        for (int tab : tabs) {
            EXPECT_TRUE(window().selectPage(tab)) << tab;
            QCoreApplication::processEvents(); // what the click posted, as before the user sees it
            shown << window().grab().toImage();
        }
        return shown;
    };
    const QList<QImage> atStart = pictures(true);
    const QList<QImage> late = pictures(false);
    ASSERT_EQ(atStart.size(), late.size());
    for (qsizetype i = 0; i < late.size(); ++i)
        EXPECT_EQ(late[i], atStart[i]) << "tab " << tabs[i];
}

// Pages take some replies only while they exist (the OSD page's replies, the console's traffic):
// the first reply finds them built, the console logged every frame; the pages that draw from the
// program's state wait for their tab, and one built after the link opened shows it open.
TEST_F(FakeChainProgramTest, TheDevicesFirstReplyFindsThePagesThatTakeRepliesBuilt) {
    makeOnChain();
    QStringList waitingAtFirstReply{"none yet"};
    QString sentAtFirstReply;
    VideoWallReplyHooks &pages = app->dispatcher.pages;
    pages.RestartModelDetect =
        [this, &waitingAtFirstReply, &sentAtFirstReply, restart = pages.RestartModelDetect] {
            if (waitingAtFirstReply == QStringList{"none yet"}) {
                waitingAtFirstReply.clear();
                if (DebugWindow *debug = app->toolPages->debugWindow())
                    sentAtFirstReply = debug->log(DebugWindow::Sent)->toPlainText();
                for (int page : kBuiltOnDemand)
                    if (window().isPageWaiting(page) || app->program.builtWindow(page) == nullptr)
                        waitingAtFirstReply << QString::number(page);
            }
            restart();
        };
    start();
    detectChain(fake, 2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return app->state.gi_OutputNum == 8; }, 5000));
    EXPECT_EQ(waitingAtFirstReply,
              QStringList({QString::number(Picture),
                           QString::number(Wall),
                           QString::number(Uart),
                           QString::number(Settings)}));
    // The console, built for the first traffic, held all of it from the read-all request on.
    EXPECT_TRUE(sentAtFirstReply.startsWith(QStringLiteral("7B 7B 95 04 00 00 00 00")))
        << sentAtFirstReply.toStdString();

    window().ToggleAdvancedMode();
    ASSERT_TRUE(window().selectPage(VideoWallTab::Uart));
    auto *uart = qobject_cast<UartPage *>(app->window(Uart));
    ASSERT_NE(uart, nullptr);
    EXPECT_TRUE(uart->control(UartPage::ConnectedButton)->isVisible());
}

// The first reply after a page build does to the program what making the waiting Settings page does:
// input format lists a user made editable on the page before are fixed again.
TEST_F(FakeChainProgramTest, AReplyAfterAPageBuildFixesTheInputFormatListsAgain) {
    makeOnChain();
    start();
    detectChain(fake, 2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return app->state.gi_OutputNum == 8; }, 5000));
    settle(fake);
    activate();
    ASSERT_NO_FATAL_FAILURE(clickTab(VideoWallTab::Settings));
    // the input format lists become editable
    ASSERT_NO_FATAL_FAILURE(TypeKey(Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier));
    const auto inputFormatListEditable = [this] {
        auto *settings = dynamic_cast<SettingsPage *>(app->window(Settings));
        return settings != nullptr && settings->combo(SettingsPage::InputFormatId(0))->isEnabled();
    };
    ASSERT_TRUE(inputFormatListEditable());

    ASSERT_NO_FATAL_FAILURE(clickTab(VideoWallTab::Switch));
    window().RebuildPages(); // as a detection of another chain does
    fake.send(FakeMatrix::frame(VideoWallCommands::kCmdUnitReport, QByteArray::fromHex("000001010100")));
    sync(fake);
    EXPECT_FALSE(app->state.gbInputFormatEdit);
    ASSERT_NO_FATAL_FAILURE(clickTab(VideoWallTab::Settings));
    EXPECT_FALSE(inputFormatListEditable());
}

} // namespace
