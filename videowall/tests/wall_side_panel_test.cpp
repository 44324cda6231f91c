// What the video-wall program's Video Wall page tells a user beside its canvas, over a
// pseudo-terminal to the fake chain: the bezel maxima of the selected screen's leader (the "Panel
// Index" label that numbers the screen stays hidden), the question before a new wall; and the OSD
// clock held back while the Settings page changes a row's type or format.
#include "videowall/tests/connected_chain_program.h"

#include "videowall/settings_page.h"
#include "videowall/videowall_osd_page.h"

#include "switcher/link/frame_codec.h"

#include "testkit/fit_check.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

using P = VideoWallPage;

class WallSidePanelTest : public ConnectedChainTest {
  protected:
    QString label(int id) { return qobject_cast<QLabel *>(wallPage().control(id))->text(); }
    QString box(int id) { return qobject_cast<QLineEdit *>(wallPage().control(id))->text(); }
    void select(int screen) {
        const PanelRecord &p = wall().panels()[std::size_t(screen)];
        QTest::mouseClick(wallPage().canvas(),
                          Qt::LeftButton,
                          Qt::NoModifier,
                          QPoint((p.cellLeft + p.cellRight) / 2, (p.cellTop + p.cellBottom) / 2));
    }
};

TEST_F(WallSidePanelTest, TheBezelGroupShowsTheMaximaOfTheLeaderAndKeepsTheScreenNumberHidden) {
    connectAndOpenSettings();
    spliceTwoByTwo();
    ASSERT_TRUE(window().selectPage(VideoWallTab::Wall));
    ASSERT_TRUE(wallPage().control(P::BezelSet)->isVisibleTo(&wallPage())) << "the bezel group is shown";
    const auto panelIndexHidden = [&] {
        return !wallPage().control(P::PanelIndex)->isVisibleTo(&wallPage());
    };
    EXPECT_TRUE(panelIndexHidden()) << "label 5015";

    // The group's leader is screen 0, so screen 2, outside any group, carries leader 0 as well:
    // its edges count in the group's maxima.
    std::vector<PanelRecord> &panels = wall().panels();
    panels[5].bezelLeft = 6;
    panels[5].bezelTop = 4;
    panels[2].bezelLeft = 40;
    panels[2].anchorIndex = 0;
    panels[7].bezelRight = 90;
    panels[7].anchorIndex = 3; // another leader: not counted
    select(5);
    EXPECT_EQ(label(P::PanelIndex), "Panel Index: 6");
    EXPECT_TRUE(panelIndexHidden());
    EXPECT_EQ(box(P::LeftEdit), "40");
    EXPECT_EQ(box(P::LeftEdit + 1), "0");
    EXPECT_EQ(box(P::LeftEdit + 2), "4");
    EXPECT_EQ(box(P::LeftEdit + 3), "0");
    FitCheck::SavePicture(&window(), QStringLiteral("videowall"), QStringLiteral("video_wall_panel_index"));
    const QStringList defects = FitCheck::Check(&wallPage(), QStringLiteral("Video Wall [panel index]"));
    EXPECT_TRUE(defects.isEmpty()) << defects.join(QLatin1Char('\n')).toStdString();

    // A screen outside the group: no number, empty boxes.
    select(3);
    EXPECT_EQ(label(P::PanelIndex), "Panel Index");
    EXPECT_EQ(box(P::LeftEdit), "");
    EXPECT_FALSE(wallPage().control(P::LeftEdit)->isEnabled());

    // The bezel group shown again, in its millimetre form: the label stays hidden.
    wallPage().ShowBezelPanel(P::BezelMillimetres);
    EXPECT_TRUE(panelIndexHidden());
}

TEST_F(WallSidePanelTest, ANewWallIsAskedForWithTheQuestionIcon) {
    connectAndOpenSettings();
    ASSERT_TRUE(window().selectPage(VideoWallTab::Wall));
    dialogs.answerMsgBox(Forms::MsgAnswer::No);
    passBusyGate();
    wallPage().Command(P::Build, 0);
    ASSERT_FALSE(dialogs.requests().isEmpty());
    const Forms::DialogRequest &question = dialogs.requests().last();
    EXPECT_TRUE(question.prompt.startsWith("Want to set up a new Video Wall?"));
    EXPECT_EQ(question.icon, Forms::MsgIcon::Question);
    EXPECT_EQ(question.buttons, Forms::MsgButtons::YesNo);
    EXPECT_EQ(question.title, "Video Wall");
}

TEST_F(WallSidePanelTest, ARowsTypeOrFormatChangeHoldsTheOsdClockBack) {
    constexpr std::uint8_t kTimeSync = 0x85; // the OSD text line that carries the PC's time
    connectAndOpenSettings();
    auto *page = dynamic_cast<SettingsPage *>(app->window(VideoWallWindow::Settings));
    ASSERT_NE(page, nullptr);
    const auto syncsReceived = [&] {
        settle(fake);
        const QList<QByteArray> frames = fake.received();
        return std::count_if(
            frames.begin(), frames.end(), [&](const QByteArray &f) { return FrameCommand(f) == kTimeSync; });
    };
    const struct {
        int list;
        int entry;
    } changes[] = {{SettingsPage::OutputTypeId(6), 3},
                   {SettingsPage::OutputFormatId(6), 7},
                   {SettingsPage::InputTypeId(1), 0}};
    for (const auto &change : changes) {
        app->state.gi_OsdReplyTicks = 0;
        app->state.gi_OsdTimeSyncCount = 1; // a time sync waits for the OSD clock's next tick
        const auto before = syncsReceived();
        QComboBox *list = page->combo(change.list);
        list->setCurrentIndex(change.entry);
        emit list->activated(change.entry);
        // The clock ticks each second; the unit hears of the time only once the change is through.
        int ticks = 0;
        while (syncsReceived() == before && ticks <= 3 * SettingsPage::kOsdHoldTicks) {
            uiClock.advance(VideoWallOsdPage::kClockMs);
            ++ticks;
        }
        EXPECT_EQ(syncsReceived(), before + 1) << "list " << change.list << ": the held sync goes out";
        EXPECT_GT(ticks, SettingsPage::kOsdHoldTicks) << "list " << change.list;
    }
}

} // namespace
