/*
 * Runs the conversation with the device in small steps, one Tick at a time, without ever blocking.
 * Requests go out through the host and answers appear later in its reply slots; a slot is emptied
 * before its request is sent, so text in it means an answer. Within a tick LayoutReport must run
 * before Step, because it empties the multiview slot and leaves m_reportTaken as the only sign for
 * stepSyncReply. Start sets step 1; steps 2 and 3 loop over the rotations, 4 and 5 read the wall
 * information, and 6 or 10 finishes the read.
 */
#include "multiviewer/main_poll_machine.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/main_layouts.h"

#include "common/qvo_add.h"

namespace {

/// "OUT%" in a query or command stands for the current output: "OUT" and its number.
QString withCurrentOutput(QString text) {
    // With output 2 current, "OUT% STATUS" becomes "OUT2 STATUS"; a text without "OUT%" stays as
    // it is.
    return text.replace(QStringLiteral("OUT%"), QStringLiteral("OUT%1").arg(MAIN::g().gCurOutput));
}

// Null when the current output number does not exist in the selected model, so callers must test
// it.
const MAIN::ModelOutput *currentOutput() {
    const MAIN::DeviceModel &model = MAIN::CurrentModel();
    const int n = MAIN::g().gCurOutput;
    return n >= 1 && n <= model.outputCount() ? &model.Outputs.at(n) : nullptr;
}

} // namespace

// Does not restart the read-back: the cleared marks take effect when steps 1 and 4 are next
// passed.
void MainPollMachine::ResetPollCache() {
    WallInfoRead = 0;
    RotationsRead = 0;
}

void MainPollMachine::Tick(PollHost &host) {
    if (MAIN::g().gCurModel < 1)
        return;
    LayoutReport(host);
    host.RefreshPanels();
    if (MAIN::g().gPollConnection != 0) {
        KeepAlive(host);
        host.ShowLinkState();
    }
    Step(host);
}

bool MainPollMachine::LayoutReport(PollHost &host) {
    // Cleared on each call, so that a report taken in an earlier tick cannot end a later wait.
    m_reportTaken = false;
    QString &slot = host.gReplyMultiviewSync();
    if (slot.isEmpty())
        return false;
    // slot refers to the host's own string, so the text is copied before the clearing, which makes
    // sure that one report is handled once.
    const QString text = slot;
    slot.clear();
    m_reportTaken = true;
    const int index = reportedLayout(host, text);
    MAIN::DeviceModel &model = MAIN::CurrentModel();
    const int n = MAIN::g().gCurOutput;
    if (n >= 1 && n <= model.outputCount())
        model.Outputs[n].LayoutId = MAIN::g().gLayouts.at(index).Id;
    host.ApplyLayout(index, 1);
    return true;
}

int MainPollMachine::reportedLayout(PollHost &host, const QString &text) {
    const QList<MAIN::LayoutEntry> &layouts = MAIN::g().gLayouts;
    // Entry 0 stands for no layout and is not compared.
    for (int i = 1; i < layouts.size(); ++i) {
        if (layouts.at(i).SyncString == text)
            return i;
    }
    // The windows stay drawn for routing; the badges show only the inputs the report named.
    if (!m_unreadReportTold) {
        m_unreadReportTold = true;
        host.TellUnreadLayoutReport();
    }
    const MAIN::ModelOutput *output = currentOutput();
    const int set = output ? MAIN::FindLayout(output->LayoutId) : 0;
    return set != 0 ? set : MAIN::FindLayout(QLatin1String(MAIN::kFullScreenLayoutId));
}

void MainPollMachine::KeepAlive(PollHost &host) {
    // Runs 1..32 and then 1 again (32 % 32 + 1). From the initial 0 the very first tick gives 1,
    // so a query goes out at once.
    TickCounter = TickCounter % kKeepAliveTicks + 1;
    if (TickCounter != 1)
        return;
    if (host.gAwaitingVersion() != 0) {
        host.gLinkState() = 1;
        // Dropping the rest of the list makes the code below begin a new round with the first
        // item.
        PendingVersionQueries.clear();
        LinkLost = 1;
    } else if (LinkLost == 1) {
        host.SelectOutput(MAIN::g().gCurOutput);
        LinkLost = 0;
    }
    host.ShowQueryLight();
    // The wait for an answer is set only when a round begins. With the list "A|B", A goes out with
    // the flag set and B at a later keep-alive tick without setting it again.
    if (PendingVersionQueries.isEmpty()) {
        PendingVersionQueries = MAIN::CurrentModel().VersionQuery;
        // A list without any item starts no round: nothing could answer it.
        if (Qvo_add::Trim(QString(PendingVersionQueries).remove(QLatin1Char('|'))).isEmpty()) {
            PendingVersionQueries.clear();
            return;
        }
        host.gAwaitingVersion() = 1;
    }
    const QString query = nextVersionQuery();
    if (!query.isEmpty())
        host.SendCommandList(QStringLiteral("GET ") + withCurrentOutput(query), true);
}

QString MainPollMachine::nextVersionQuery() {
    return Qvo_add::NextToken(PendingVersionQueries, QLatin1Char('|'), true);
}

void MainPollMachine::Step(PollHost &host) {
    switch (PollStep) {
    case kIdle:
        return;
    case 1: {
        RotationOutput = 0;
        if (MAIN::CurrentModel().outputCount() <= 1) {
            // A single output makes no wall: no rotation, no wall information, only its layout.
            requestLayoutReport(host);
            return;
        }
        const bool rotations = MAIN::CurrentModel().OutputRotations.size() > 1;
        // Entry 0 of OutputRotations is spare, so a size above 1 means there are rotations to
        // read.
        PollStep = rotations && RotationsRead == 0 ? 2 : 4;
        return;
    }
    case 2:
        stepRotation(host);
        return;
    case 3:
        if (!pollWait(host.gReplyRotation()))
            PollStep = 2;
        return;
    case 4:
        stepWallInfo(host);
        return;
    case 5:
        stepWallInfoReply(host);
        return;
    case kLayoutReportWait:
        stepSyncReply();
        return;
    case 10:
        stepRouteReply(host);
        return;
    // kNoAnswer also ends here, so it stays visible for one tick before the machine goes idle.
    default:
        PollStep = kIdle;
        return;
    }
}

void MainPollMachine::pollSend(PollHost &host, QString &slot, const QString &param, int ticks) {
    PollCountdown = ticks;
    slot.clear();
    host.SendCommandList(QStringLiteral("GET ") + param, false);
    // Moves on by one; callers that need another step set PollStep after this call.
    ++PollStep;
}

bool MainPollMachine::pollWait(const QString &slot) {
    if (!slot.isEmpty())
        return false;
    // The count starts on the tick after the request: 30 ticks of 50 ms give the device about 1.5
    // s, the 50 of a rotation 2.5 s.
    if (--PollCountdown <= 0)
        PollStep = kNoAnswer;
    return true;
}

void MainPollMachine::stepRotation(PollHost &host) {
    ++RotationOutput;
    if (RotationOutput > MAIN::CurrentModel().outputCount()) {
        PollStep = 4;
        // Reached only when every output has answered; after a missing answer the mark stays 0 and
        // the next start asks all of them again.
        RotationsRead = -1;
        return;
    }
    pollSend(
        host, host.gReplyRotation(), QStringLiteral("OUT%1 ROTATION").arg(RotationOutput), kRotationTicks);
}

void MainPollMachine::stepWallInfo(PollHost &host) {
    if (WallInfoRead != 0) {
        // The blank stands in for an answer, so the next step passes its wait at once and both
        // cases share one path.
        host.gReplyTVWallInfo() = QStringLiteral(" ");
        ++PollStep;
        return;
    }
    pollSend(host, host.gReplyTVWallInfo(), QStringLiteral("TVWALL-INFO"), kRequestTicks);
}

void MainPollMachine::stepWallInfoReply(PollHost &host) {
    if (pollWait(host.gReplyTVWallInfo()))
        return;
    WallInfoRead = -1;
    const MAIN::ModelOutput *output = currentOutput();
    if (output && output->WallGroup != 0) {
        pollSend(host, host.gReplyMatrixRoute(), QStringLiteral("MATRIX-ROUTE"), kRequestTicks);
        // Removes a report that is still lying there, so that it is not drawn while the route is
        // awaited.
        host.gReplyMultiviewSync().clear();
        PollStep = 10;
        return;
    }
    requestLayoutReport(host);
}

// A device of one output reports its layout without an output number, and is asked so.
void MainPollMachine::requestLayoutReport(PollHost &host) {
    const int n = MAIN::g().gCurOutput;
    const QString report = MAIN::CurrentModel().outputCount() > 1
                               ? QStringLiteral("OUT%1 MULTIVIEW-SYNC").arg(n)
                               : QStringLiteral("MULTIVIEW-SYNC");
    pollSend(host, host.gReplyMultiviewSync(), report, kRequestTicks);
    // Set outright because pollSend only adds one, which would lead from step 1 into the
    // rotations.
    PollStep = kLayoutReportWait;
}

// Cannot use pollWait: LayoutReport has already emptied the slot, so it would look unanswered.
void MainPollMachine::stepSyncReply() {
    // The layout report of this tick took the reply: the slot was emptied when the request went out.
    if (m_reportTaken) {
        PollStep = kIdle;
        return;
    }
    if (--PollCountdown <= 0)
        PollStep = kNoAnswer;
}

void MainPollMachine::stepRouteReply(PollHost &host) {
    if (pollWait(host.gReplyMatrixRoute()))
        return;
    // The next tick's layout report then shows the full-screen layout.
    host.gReplyMultiviewSync() = QStringLiteral("SINGLE");
    PollStep = kIdle;
}
