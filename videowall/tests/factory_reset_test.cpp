// Factory Reset and the chain forgotten on a new connection, as a user meets them: the program
// connects over a pseudo-terminal to a fake chain of two units with four outputs each, the user
// presses "Factory Reset" on the Settings page in the advanced mode; while a screen of the wall is
// spliced, or before any unit is known, the program refuses and says why, otherwise it asks and on
// Yes sends the reset to every unit and forgets the chain, its ports and the OSD clock's self-sync.
#include "videowall/tests/connected_chain_program.h"

#include "videowall/route_grid.h"
#include "videowall/settings_page.h"
#include "videowall/videowall_switch_page.h"
#include "videowall/wall_layouts.h"
#include "videowall/wall_scene_file.h"

#include "switcher/link/frame_codec.h"

#include <QAbstractButton>
#include <QComboBox>

namespace {

class FactoryResetTest : public ConnectedChainTest {
  protected:
    void pressFactoryReset() {
        passBusyGate();
        auto *button = qobject_cast<QAbstractButton *>(
            dynamic_cast<SettingsPage *>(app->window(VideoWallWindow::Settings))
                ->control(SettingsPage::FactoryReset));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QByteArray resetFrame() const {
        return VideoWallCommands::Request(VideoWallCommands::REQ_FACTORY_RESET, 0)->frame;
    }
};

TEST_F(FactoryResetTest, WhileAScreenIsSplicedTheResetIsRefusedAndNothingIsSent) {
    connectAndOpenSettings();
    spliceTwoByTwo();
    const qsizetype before = framesReceived();
    const qsizetype asked = dialogs.requests().size();
    pressFactoryReset();
    ASSERT_EQ(dialogs.requests().size(), asked + 1);
    const Forms::DialogRequest &box = dialogs.requests().last();
    EXPECT_EQ(box.prompt, "Please Cancel Screen Splicing First");
    EXPECT_EQ(box.title, "Switch");
    EXPECT_EQ(box.icon, Forms::MsgIcon::Information);
    EXPECT_EQ(box.buttons, Forms::MsgButtons::Ok);
    settle(fake);
    EXPECT_EQ(framesReceived(), before) << "nothing is sent";
    EXPECT_TRUE(app->state.gb_DeviceAnswered);
    EXPECT_EQ(app->state.chain.count, 2);
}

// A screen is grouped and spliced at once, but a layout of the file may hold a screen out of use
// still marked grouped though not spliced: it splices nothing, and the reset is asked for.
TEST_F(FactoryResetTest, AGroupedScreenThatIsNotSplicedLetsTheResetBeAskedFor) {
    connectAndOpenSettings();
    WallLayoutHeader header = wall().LayoutHeader();
    std::vector<PanelRecord> records = wall().panels();
    header.available = 7;
    PanelRecord &outOfUse = records[7];
    outOfUse.groupMember = true;
    outOfUse.groupColumns = outOfUse.groupRows = 1;
    ASSERT_EQ(
        VideoWallProgram::WriteWallSceneSlot(folders().fileToWrite(SceneFile::kFileName), 0, header, records),
        SceneFile::WriteStatus::Written);
    ASSERT_EQ(app->wallLayouts->LoadWallLayout(0), 1);
    ASSERT_EQ(wall().available(), 7);
    settle(fake);

    dialogs.answerMsgBox(Forms::MsgAnswer::No);
    pressFactoryReset();
    EXPECT_EQ(dialogs.requests().last().prompt, "Reset, are you sure?");
}

TEST_F(FactoryResetTest, YesSendsTheResetAndForgetsTheChainItsPortsAndTheSelfSync) {
    connectAndOpenSettings();
    app->store.osd.gbSyncTime = 1;

    // No: nothing happens.
    dialogs.answerMsgBox(Forms::MsgAnswer::No);
    const qsizetype beforeNo = framesReceived();
    pressFactoryReset();
    const Forms::DialogRequest &question = dialogs.requests().last();
    EXPECT_EQ(question.prompt, "Reset, are you sure?");
    EXPECT_EQ(question.title, "Switch");
    EXPECT_EQ(question.buttons, Forms::MsgButtons::YesNo);
    EXPECT_EQ(question.icon, Forms::MsgIcon::Exclamation);
    settle(fake);
    EXPECT_EQ(framesReceived(), beforeNo);
    EXPECT_EQ(app->store.osd.gbSyncTime, 1);

    // Yes: the reset goes to every unit (AA [FF 01 01]) and the chain is forgotten (the units stay
    // silent to the read that follows it, so nothing they report comes in between).
    chain.leaveUnanswered(VideoWallCommands::kCmdChain, 0);
    dialogs.answerMsgBox(Forms::MsgAnswer::Yes);
    const int before = fake.receivedCount();
    pressFactoryReset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.received().mid(before).contains(resetFrame()); }, 5000))
        << "the reset frame after Yes";
    EXPECT_EQ(FrameData(resetFrame()).toHex(' '), "ff 01 01");
    EXPECT_EQ(app->store.osd.gbSyncTime, 0);
    EXPECT_FALSE(app->state.gb_DeviceAnswered);
    EXPECT_EQ(app->state.chain.count, 0);
    expectPortTablesReset();
}

// The reset clears the units' routes: once the units have taken it they are read again, the status
// box shows that read's lines, and the pages show the routes the units report, not the ones before.
TEST_F(FactoryResetTest, AfterTheResetTheUnitsAreReadAgainAndThePagesShowWhatTheyReport) {
    connectAndOpenSettings();
    ASSERT_NO_FATAL_FAILURE(clickTab(VideoWallTab::Switch));
    auto &switchPage = *dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch));
    passBusyGate();
    ASSERT_NO_FATAL_FAILURE(ChooseListEntry(
        qobject_cast<QComboBox *>(switchPage.control(VideoWallSwitchPage::AllOutputsTo)), "HD B"));
    settle(fake);
    ASSERT_EQ(chain.route(1, 3), 1);
    ASSERT_EQ(app->state.ports.output(7)->wallInput, 1);
    ASSERT_EQ(wall().panels()[7].inputPort, 1);

    ASSERT_NO_FATAL_FAILURE(clickTab(VideoWallTab::Settings));
    dialogs.answerMsgBox(Forms::MsgAnswer::Yes);
    const int before = fake.receivedCount();
    pressFactoryReset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusBoxText() == "Reading..."; }, 5000))
        << statusBoxText().toStdString();
    detectChain(fake, 2, before);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return statusBoxText().endsWith("Reading: All Information OK"); }, 20000))
        << statusBoxText().toStdString();
    settle(fake);
    const QList<QByteArray> after = fake.received().mid(before);
    const QByteArray walk = VideoWallCommands::ChainSetting(true, 0, 0, 0).frame;
    ASSERT_EQ(after.count(walk), 1);
    EXPECT_LT(after.indexOf(resetFrame()), after.indexOf(walk)) << "the units are read after the reset";
    EXPECT_TRUE(statusBoxText().split(u'\n').contains("Reading: Matrix Route OK"))
        << statusBoxText().toStdString();
    EXPECT_TRUE(app->state.gb_DeviceAnswered);
    EXPECT_EQ(app->state.chain.outputCount(), 8);

    // Every view shows the input the units report after the reset.
    for (int output = 0; output < 8; ++output) {
        const SwitchButton &hdA =
            switchPage.grid()
                .records()[std::size_t(switchPage.grid().rowStart(RouteGrid::VideoOutputs, output) + 1)];
        EXPECT_EQ(hdA.state, SwitchButton::Selected) << "output " << output;
        EXPECT_EQ(app->state.ports.output(output)->wallInput, 0) << "output " << output;
        EXPECT_EQ(wall().panels()[std::size_t(output)].inputPort, 0) << "screen " << output + 1;
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->state.ports.output(7)->boardTypeKnown; }, 5000))
        << "the outputs' types are read again";
}

// On a closed link the units are not known: the reset sends nothing, asks for the connection and
// leaves the link closed.
TEST_F(FactoryResetTest, OnAClosedLinkTheResetAsksForTheConnection) {
    connectAndOpenSettings();
    ASSERT_NO_FATAL_FAILURE(clickTab(VideoWallTab::Switch));
    passBusyGate();
    QWidget *status = dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch))
                          ->control(VideoWallSwitchPage::Connect);
    ASSERT_NO_FATAL_FAILURE(ClickAt(status, status->rect().center()));
    ASSERT_FALSE(app->links.isSerialOpen());
    ASSERT_NO_FATAL_FAILURE(clickTab(VideoWallTab::Settings));
    const int before = fake.receivedCount();
    const qsizetype boxes = dialogs.requests().size();
    pressFactoryReset();
    ASSERT_EQ(dialogs.requests().size(), boxes + 1);
    EXPECT_EQ(dialogs.requests().last().prompt,
              "The units of the chain are not known yet, so nothing was reset: the program must know the "
              "units to read them again after the reset. Connect to the device to read them.");
    QCoreApplication::processEvents();
    EXPECT_FALSE(app->links.isSerialOpen());
    EXPECT_EQ(fake.receivedCount(), before);
}

// Before any unit is known (the units stayed silent to the walk), the reset sends nothing and says
// why, and the chain is read again.
TEST_F(FactoryResetTest, BeforeTheUnitsAreKnownTheResetSaysWhyAndSendsNothing) {
    chain.leaveUnanswered(VideoWallCommands::kCmdChain, 0);
    makeOnChain();
    start();
    const QByteArray walk = VideoWallCommands::ChainSetting(true, 0, 0, 0).frame;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return fake.received().contains(walk) && statusBoxText().startsWith("Reading..."); }, 5000));
    uiClock.advance(VideoWallApp::kModelDetectMs); // "device response timeout"
    ASSERT_EQ(app->state.gi_ModelIndex, -1);
    window().ToggleAdvancedMode();
    ASSERT_TRUE(window().selectPage(VideoWallTab::Settings));
    const qsizetype boxes = dialogs.requests().size();
    pressFactoryReset();
    ASSERT_EQ(dialogs.requests().size(), boxes + 1);
    EXPECT_EQ(dialogs.requests().last().prompt,
              "The units of the chain are not known yet, so nothing was reset: the program must know the "
              "units to read them again after the reset. They are being read; try again once the status box "
              "shows them.");
    EXPECT_TRUE(QTest::qWaitFor([&] { return fake.received().count(walk) == 2; }, 5000))
        << "the chain is read again";
    EXPECT_FALSE(fake.received().contains(resetFrame()));
}

TEST_F(FactoryResetTest, ConnectingAgainForgetsThePortsOfTheChainBefore) {
    connectAndOpenSettings();
    ASSERT_TRUE(window().selectPage(VideoWallTab::Switch));
    // The Switch page's connect closes the open line: what the chain reported goes with it.
    passBusyGate();
    app->page(VideoWallWindow::Switch)->Command(VideoWallSwitchPage::Connect, 0);
    EXPECT_FALSE(app->state.gb_DeviceAnswered);
    expectPortTablesReset();
}

} // namespace
