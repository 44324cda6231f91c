/*
 * Steps the poll machine by hand, one Tick at a time, against a fake host, so no timer, window or
 * device takes part. A test selects a model in the globals, calls Start and ticks; the machine
 * sends its requests through the host, the answer callback fills the reply slots during that same
 * call, and the ticks consume them. The globals and the machine's own read flags carry over from
 * one Start to the next, so tests that run several rounds reset them by hand. The keep-alive tests
 * never call Start, since those queries run on ticks alone.
 */
#include "multiviewer/main_poll_machine.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/main_layouts.h"
#include "multiviewer/main_models.h"
#include "multiviewer/tests/main_test_support.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

using MAIN::g;

/// The program around the machine: reply slots, a record of what was sent and what the window was
/// asked to do, and a device that answers from a table when a test switches it on.
class FakeHost : public PollHost {
  public:
    // The text is recorded before the answer runs, and the answer runs inside this call, so a
    // reply slot can be full before the machine's Tick returns. Quiet commands go to a list of
    // their own.
    void SendCommandList(const QString &text, bool quiet) override {
        (quiet ? quietSent : sent).append(text);
        if (answer)
            answer(text);
    }
    // The slots are handed out by reference because the machine writes them as well as reading
    // them: it empties this one after a report and puts placeholders into others.
    QString &gReplyMultiviewSync() override { return sync; }
    QString &gReplyRotation() override { return rotation; }
    QString &gReplyTVWallInfo() override { return wallInfo; }
    QString &gReplyMatrixRoute() override { return route; }
    int &gAwaitingVersion() override { return awaitingVersion; }
    int &gLinkState() override { return linkState; }
    void ApplyLayout(int index, int noSend) override { applied.append({index, noSend}); }
    void TellUnreadLayoutReport() override { ++unreadReportsTold; }
    void SelectOutput(int n) override { selected.append(n); }
    void ShowQueryLight() override { ++blueLights; }
    void RefreshPanels() override { ++refreshes; }
    void ShowLinkState() override { ++linkShown; }

    QString sync, rotation, wallInfo, route;
    int awaitingVersion = 0;
    int linkState = 1;
    QStringList sent, quietSent;
    // Layout index and noSend. The expectations here want noSend 1.
    QList<std::pair<int, int>> applied;
    QList<int> selected;
    int blueLights = 0, refreshes = 0, linkShown = 0, unreadReportsTold = 0;
    std::function<void(const QString &)> answer;
};

class PollMachine : public MainTest::FreshMain {
  protected:
    void SetUp() override {
        FreshMain::SetUp();
        // The layout file must exist before BuildLayouts reads it. In the table it builds, 1-1 has
        // index 1 and 2-1 has index 2, the numbers expected in host.applied.
        writeProgramFile(
            MAIN::kLayoutsFileName,
            MainTest::utf8File({"layout=1-1", "syncstring=SINGLE", "layout=2-1", "syncstring=PBP 16:9 1"}));
        MAIN::BuildLayouts();
        g().gPollConnection = 0; // the keep-alive has its own tests
    }
    // Appends a model and makes it the current one, so a second call in a test selects a new
    // model. The returned reference points into gModels and may dangle after the next append.
    MAIN::DeviceModel &selectModel(int outputs, bool rotations) {
        g().gModels.append(MAIN::DeviceModel{});
        MAIN::DeviceModel &m = g().gModels.last();
        MAIN::DefaultModel(m, 2);
        // Outputs are numbered from 1, so two outputs need three entries, 0 to 2. ResetOutputs
        // must come after this line, as it works on the entries made here.
        m.Outputs = QList<MAIN::ModelOutput>(outputs + 1);
        MAIN::ResetOutputs(m);
        if (rotations)
            m.OutputRotations << QStringLiteral("0") << QStringLiteral("90");
        g().gCurModel = int(g().gModels.size()) - 1;
        return m;
    }
    /// The device answers every request of the read-back at once.
    void answerEverything(const QString &syncText = QStringLiteral("PBP 16:9 1")) {
        // Matching by ending covers the forms with and without an output number, such as GET OUT2
        // MULTIVIEW-SYNC and GET MULTIVIEW-SYNC. The lambda keeps its own copy of syncText,
        // because it runs long after this method has returned.
        host.answer = [this, syncText](const QString &text) {
            if (text.endsWith(u"ROTATION"))
                host.rotation = QStringLiteral("0");
            else if (text == u"GET TVWALL-INFO")
                host.wallInfo = QStringLiteral("0 0");
            else if (text == u"GET MATRIX-ROUTE")
                host.route = QStringLiteral("1 2 3 4");
            else if (text.endsWith(u"MULTIVIEW-SYNC"))
                host.sync = syncText;
        };
    }
    // Counts the ticks up to and including the one that ends idle, or gives -1 at the limit, so a
    // machine that hangs fails the test instead of looping forever. Call Start first: an idle
    // machine that stays idle would return 1.
    int ticksUntilIdle(int limit = 100) {
        for (int n = 1; n <= limit; ++n) {
            machine.Tick(host);
            if (machine.PollStep == MainPollMachine::kIdle)
                return n;
        }
        return -1;
    }
    FakeHost host;
    MainPollMachine machine;
};

TEST_F(PollMachine, FirstReadOfAnOutputAsksRotationsWallInfoAndItsSync) {
    selectModel(2, true);
    g().gCurOutput = 2;
    answerEverything();
    machine.Start();
    EXPECT_GT(ticksUntilIdle(), 0);
    EXPECT_EQ(host.sent,
              (QStringList{
                  "GET OUT1 ROTATION", "GET OUT2 ROTATION", "GET TVWALL-INFO", "GET OUT2 MULTIVIEW-SYNC"}));
    // The answered text PBP 16:9 1 is the syncstring of 2-1, so output 2 gets that Id and index 2
    // is drawn.
    EXPECT_EQ(g().gModels[g().gCurModel].Outputs[2].LayoutId, u"2-1");
    ASSERT_FALSE(host.applied.isEmpty());
    EXPECT_EQ(host.applied.last(), (std::pair{2, 1}));
    // -1 marks a part as already read; later rounds then skip its requests until ResetPollCache.
    EXPECT_EQ(machine.RotationsRead, -1);
    EXPECT_EQ(machine.WallInfoRead, -1);
}

TEST_F(PollMachine, AOneOutputDeviceIsAskedOnlyItsLayoutWithoutAnOutputNumber) {
    // Rotations listed or not, the single output makes no wall.
    for (const bool rotations : {false, true}) {
        selectModel(1, rotations);
        host.sent.clear();
        answerEverything();
        // A new machine drops the step and read flags of the first pass; otherwise the second pass
        // would not be a first read.
        machine = MainPollMachine{};
        machine.Start();
        EXPECT_EQ(ticksUntilIdle(), 2) << rotations; // the request, then its report
        EXPECT_EQ(host.sent, QStringList{"GET MULTIVIEW-SYNC"}) << rotations;
        EXPECT_EQ(g().gModels[g().gCurModel].Outputs[1].LayoutId, u"2-1") << rotations;
        EXPECT_EQ(host.applied.last(), (std::pair{2, 1})) << rotations;
    }
}

// Rotations and wall information are read once and then remembered, while the sync is asked on
// every selection because it belongs to the chosen output.
TEST_F(PollMachine, LaterSelectionsAskOnlyTheSyncUntilTheCacheIsReset) {
    selectModel(2, true);
    answerEverything();
    machine.Start();
    ticksUntilIdle();
    host.sent.clear();

    g().gCurOutput = 1;
    machine.Start();
    ticksUntilIdle();
    EXPECT_EQ(host.sent, QStringList{"GET OUT1 MULTIVIEW-SYNC"});
    EXPECT_EQ(host.wallInfo, u" "); // skipped: the placeholder fills the slot

    host.sent.clear();
    machine.ResetPollCache();
    machine.Start();
    ticksUntilIdle();
    // Two rotations, the wall information and the sync of output 1: the full first read again.
    EXPECT_EQ(host.sent.size(), 4);
}

TEST_F(PollMachine, AModelWithoutRotationsGoesStraightToTheWallInformation) {
    selectModel(2, false);
    answerEverything();
    machine.Start();
    machine.Tick(host);
    // Step 4 belongs to the wall information. One tick is enough to get there, as there are no
    // rotations to wait for.
    EXPECT_EQ(machine.PollStep, 4);
    ticksUntilIdle();
    EXPECT_EQ(host.sent, (QStringList{"GET TVWALL-INFO", "GET OUT1 MULTIVIEW-SYNC"}));
}

TEST_F(PollMachine, AnOutputInAWallAsksTheRouteAndThenShowsFullScreen) {
    MAIN::DeviceModel &m = selectModel(2, false);
    // Group 1 puts output 2 in a wall. Its own sync is then not asked; the machine writes SINGLE
    // into the sync slot itself, which the layout table resolves to 1-1.
    m.Outputs[2].WallGroup = 1;
    g().gCurOutput = 2;
    answerEverything();
    machine.Start();
    ticksUntilIdle();
    EXPECT_EQ(host.sent, (QStringList{"GET TVWALL-INFO", "GET MATRIX-ROUTE"}));
    EXPECT_EQ(host.sync, u"SINGLE");
    machine.Tick(host); // the next tick's layout report
    EXPECT_EQ(host.applied.last(), (std::pair{1, 1}));
    EXPECT_EQ(m.Outputs[2].LayoutId, u"1-1");
}

TEST_F(PollMachine, ASyncTextOfNoLayoutKeepsTheLayoutSetAndIsToldOnce) {
    // The output's layout as the program set it, or full screen when it set none; a report cut
    // short and one of a layout the table lacks alike.  Only the first such report is told.
    MAIN::DeviceModel &m = selectModel(2, false);
    const struct {
        const char *layoutSet;
        const char *sync;
        int drawn;
    } cases[] = {{"2-1", "PBP  ", 2}, {"", "PIP SOMEWHERE", 1}, {"no-such-layout", "  ", 1}};
    // The machine is never started here: a report in the sync slot is handled even when idle. "PBP
    // " matches no syncstring, so the set 2-1 stays and index 2 is drawn; an empty or unknown Id
    // falls back to index 1.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sync);
        m.Outputs[1].LayoutId = QLatin1String(c.layoutSet);
        host.sync = QLatin1String(c.sync);
        host.applied.clear();
        machine.Tick(host);
        EXPECT_EQ(host.applied, (QList<std::pair<int, int>>{{c.drawn, 1}}));
        EXPECT_EQ(m.Outputs[1].LayoutId, g().gLayouts.at(c.drawn).Id);
        // The slot is emptied even for an unreadable report, or the next tick would handle the
        // same text again.
        EXPECT_EQ(host.sync, u"");
    }
    EXPECT_EQ(host.unreadReportsTold, 1);
    host.sync = QStringLiteral("PBP 16:9 1");
    machine.Tick(host);
    EXPECT_EQ(host.applied.last(), (std::pair{2, 1}));
    EXPECT_EQ(host.unreadReportsTold, 1);
}

TEST_F(PollMachine, ASilentDeviceEndsEachWaitAfterItsCountdown) {
    struct Case {
        bool rotations;
        // 53 ticks with rotations and 33 without, because the wait for a rotation lasts 50 ticks
        // and the one for the wall information 30.
        int ticksToGiveUp; // ticks from Start until the machine is idle again
    };
    // Start, send (tick 2), 50 ticks of waiting, then 1000 -> 0.
    for (const Case c : {Case{true, 1 + 1 + 50 + 1}, Case{false, 1 + 1 + 30 + 1}}) {
        MainPollMachine fresh;
        machine = fresh;
        selectModel(2, c.rotations);
        host.sent.clear();
        machine.Start();
        EXPECT_EQ(ticksUntilIdle(), c.ticksToGiveUp) << c.rotations;
        // Giving up ends the whole round: after one unanswered request the remaining questions are
        // not sent.
        EXPECT_EQ(host.sent.size(), 1);
    }
}

TEST_F(PollMachine, ALateSyncReplyIsStillShownButTheWaitIsOver) {
    selectModel(2, false);
    // Marks the wall information as read, so that the round goes straight to the sync request.
    machine.WallInfoRead = -1;
    machine.Start();
    for (int n = 0; n < 3; ++n)
        machine.Tick(host);
    EXPECT_EQ(host.sent, QStringList{"GET OUT1 MULTIVIEW-SYNC"});
    // Step 6 is the wait for the sync. The reply is put into the slot by hand, and the next tick
    // both draws it and ends the wait.
    EXPECT_EQ(machine.PollStep, 6);
    host.sync = QStringLiteral("SINGLE");
    machine.Tick(host);
    EXPECT_EQ(machine.PollStep, MainPollMachine::kIdle);
    EXPECT_EQ(host.applied.last(), (std::pair{1, 1}));
}

TEST_F(PollMachine, NothingHappensWithoutAModel) {
    g().gCurModel = 0;
    // The keep-alive is switched on here, so only the missing model can hold it back. Model index
    // 0 means none, and 40 ticks reach past the 32-tick period, so a query would have shown up.
    g().gPollConnection = 1;
    machine.Start();
    host.sync = QStringLiteral("SINGLE");
    for (int n = 0; n < 40; ++n)
        machine.Tick(host);
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_TRUE(host.quietSent.isEmpty());
    EXPECT_TRUE(host.applied.isEmpty());
    EXPECT_EQ(host.refreshes, 0);
}

// Runs the keep-alive alone, on a model with two version queries.
class KeepAlive : public PollMachine {
  protected:
    void SetUp() override {
        PollMachine::SetUp();
        MAIN::DeviceModel &m = selectModel(4, false);
        // The bar separates the queries and % stands for the current output: with output 3 the
        // second one is sent as GET OUT3 VERSION2.
        m.VersionQuery = QStringLiteral("VERSION|OUT% VERSION2");
        g().gCurOutput = 3;
        g().gPollConnection = 1;
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            machine.Tick(host);
    }
};

TEST_F(KeepAlive, QueriesAlternateEvery32TicksWithoutEcho) {
    host.answer = [this](const QString &text) {
        if (text.contains(u"VERSION"))
            host.awaitingVersion = 0; // what the reply parser does with a "VERSION" reply
    };
    // Queries fall on ticks 1, 33 and 65. The very first tick sends one, the next 31 send none,
    // and the list starts over after its second entry.
    ticks(1);
    EXPECT_EQ(host.quietSent, QStringList{"GET VERSION"});
    ticks(31);
    EXPECT_EQ(host.quietSent.size(), 1);
    ticks(1);
    EXPECT_EQ(host.quietSent, (QStringList{"GET VERSION", "GET OUT3 VERSION2"}));
    ticks(32);
    EXPECT_EQ(host.quietSent.last(), u"GET VERSION");
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(host.blueLights, 3);
    // The link state is shown on every tick, 1 + 31 + 1 + 32 = 65, but the light only with each of
    // the three queries.
    EXPECT_EQ(host.linkShown, 65);
    EXPECT_EQ(machine.LinkLost, 0);
}

TEST_F(KeepAlive, ASilentDeviceIsMarkedLostAndReadAgainWhenItAnswers) {
    // The callback holds this flag by reference, so flipping it silences or revives the device
    // without a new callback.
    bool answering = true;
    host.answer = [&](const QString &text) {
        if (answering && text.contains(u"VERSION")) {
            host.awaitingVersion = 0;
            host.linkState = 0;
        }
    };
    ticks(1 + 32); // a whole round answered: VERSION, then VERSION2
    EXPECT_EQ(host.linkState, 0);

    answering = false;
    // Tick 65 sends VERSION into silence. The loss is only seen on tick 97, when the next query is
    // due and the last one is still open.
    ticks(32); // the next round starts and goes unanswered
    EXPECT_EQ(host.linkState, 0);
    ticks(32); // the keep-alive tick after the round start finds no answer
    EXPECT_EQ(host.linkState, 1);
    EXPECT_EQ(machine.LinkLost, 1);
    ticks(32); // still silent: the first query again, every 1.6 s
    EXPECT_EQ(host.quietSent,
              (QStringList{"GET VERSION", "GET OUT3 VERSION2", "GET VERSION", "GET VERSION", "GET VERSION"}));
    EXPECT_TRUE(host.selected.isEmpty());

    answering = true;
    ticks(32); // answered at once ...
    EXPECT_EQ(host.linkState, 0);
    EXPECT_TRUE(host.selected.isEmpty());
    ticks(32); // ... and the next keep-alive tick reads the current output again
    // The output is read again one period after the answer, through SelectOutput, and LinkLost
    // falls back to 0 so that this happens once per loss.
    EXPECT_EQ(host.selected, QList<int>{3});
    EXPECT_EQ(machine.LinkLost, 0);
}

TEST_F(KeepAlive, OffMeansNoQueryAndNoLinkState) {
    g().gPollConnection = 0;
    // Two full periods pass without a query, yet the panels are still refreshed on each of the 64
    // ticks.
    ticks(64);
    EXPECT_TRUE(host.quietSent.isEmpty());
    EXPECT_EQ(host.linkShown, 0);
    EXPECT_EQ(host.refreshes, 64);
}

TEST_F(KeepAlive, AnEmptyListStartsNoRound) {
    // A lone bar yields only empty entries. With nothing sent, nothing may be awaited either, or
    // the link would be reported lost for want of an answer.
    g().gModels[g().gCurModel].VersionQuery = QStringLiteral("|");
    ticks(100);
    EXPECT_TRUE(host.quietSent.isEmpty());
    EXPECT_EQ(host.awaitingVersion, 0);
    EXPECT_EQ(machine.LinkLost, 0);
}

} // namespace
