// The answers of the read-all sequence that follows every connection: the matrix size (0x95) adapts the
// program to the device and asks for the option bits, the input-select mask and the route report; the
// first route report (0x11) marks the device as identified and starts the pages' reads, the wall groups
// (0x93) among them; once the link has sent them all, the read-all's closing line says whether every
// read was answered.  A read that goes unanswered is named failed.
#include "matrix/model_table.h"
#include "matrix/reply_dispatcher.h"

#include "switcher/device/command_set.h"
#include "switcher/device/matrix_state.h"
#include "switcher/device/port_commands.h"
#include "switcher/device/port_tables.h"
#include "switcher/link/device_command.h"
#include "switcher/link/expected_reply.h"
#include "switcher/link/frame_codec.h"
#include "switcher/wall/osd_wall_commands.h"

#include <algorithm>

namespace {

int B(const QByteArray &d, int k) {
    return static_cast<std::uint8_t>(d[k]);
}

constexpr int kMaxSpanForOptionBits = 16;
constexpr int kSignalPageReadInputs = 5530;
constexpr int kSignalPageReadOutputs = 5531;
constexpr int kWallPageReadGroups = 5001;

/// Route presets the device offers: 8 for the 3-byte answer; 30 (25 for board id 'P') for the 4-byte
/// answer; the fifth data byte of a longer one.
int PresetCount(const QByteArray &d) {
    if (d.size() == 3)
        return 8;
    if (d.size() == 4)
        return B(d, 3) == 'P' ? 25 : 30;
    return B(d, 4);
}

} // namespace

void ReplyDispatcher::ReadAllStarted() {
    m_state.gb_DeviceIdentified = false;
    m_state.giDeviceScenarioCount = 0;
    m_state.sizeKnown = false;
    m_readAll.started();
    ++m_readAllCount;
    m_sizeAnswered = m_awaitingOptionBits = m_awaitingSelectMask = m_routesAheadOfQuery = false;
    status(QStringLiteral("%1...").arg(text("Hint_ReadInfo", "Reading")), true);
}

void ReplyDispatcher::onMatrixSize(const QByteArray &d) {
    // d[0] bit 0 set: the echo of a write; d[1] outputs, d[2] inputs, d[3] board id, d[4] presets.
    if (d.size() < 3 || (B(d, 0) & 0x01) || B(d, 1) == 0 || B(d, 2) == 0)
        return;
    // An answer after the read-all closed (it gave the size up, or an error answer ended it) adapts
    // the window, and writes no line and asks for nothing more.
    const bool late = m_readAll.over();
    CallHook(hooks.mainWindow.ResetPictureTabCaption);
    m_sizeAnswered = true;
    m_state.sizeKnown = true;
    const int oldInputs = m_tables.gi_InputNum;
    const int oldOutputs = m_tables.gi_OutputNum;
    const int outputs = B(d, 1);
    const int inputs = B(d, 2);
    m_tables.gi_OutputNum = outputs;
    m_tables.gi_InputNum = inputs;
    m_state.gb_Matrix4x4 = inputs == 4 && outputs == 4;
    m_state.gbWallModel8x8 = (B(d, 0) & 0x80) && inputs == 8 && outputs == 8;
    m_state.smallMatrix = m_state.gb_Matrix4x4 || m_state.gbWallModel8x8;
    CallHook(hooks.picturePage.ShowPictureControls, m_state.smallMatrix);
    CallHook(hooks.edidPage.ShowEdidModeControls, m_state.smallMatrix);
    m_state.gbWallEntryInput = true;
    CallHook(hooks.wallPage.RebuildWallMenus);
    m_state.largeMatrix = outputs > 8;
    m_state.gi_PresetCount = PresetCount(d);

    const int boardId = d.size() >= 4 ? B(d, 3) : 0;
    const int oldModel = m_state.gi_ModelIndex;
    m_state.gi_ModelIndex = FindModel(BuiltInModels(), inputs, outputs, m_state.smallMatrix, boardId).index;
    m_state.portSpan = d.size() == 3 ? std::max(inputs, outputs) : boardId;
    // The follow-up requests are fixed frames: queued first, they go out at the link's own pace
    // while the window adapts to the device.  Their answers are dispatched after this one, so the
    // pages they fill are the adapted ones.
    if (!late)
        queueReadAllFollowUps();
    if (inputs == oldInputs && outputs == oldOutputs && m_state.gi_ModelIndex == oldModel)
        CallHook(hooks.signalPage.ShowSignalPageControls);
    else
        rebuildForMatrix(!late);

    CallHook(hooks.switchPage.SizeSwitchPageToWorkArea);
    CallHook(hooks.mainWindow.MoveToStoredRect);
    if (!late)
        status(QStringLiteral("\r\n%1: %2 %3x%4 %5")
                   .arg(text("Hint_ReadInfo", "Reading"),
                        text("Hint_MatrixSize", "Matrix Size"),
                        QString::number(inputs),
                        QString::number(outputs),
                        text("String_Success", "Succeeded")));
    CallHook(hooks.mainWindow.RepaintAll);
    if (!late)
        CallHook(hooks.link.SizeReadEnded, true);
}

void ReplyDispatcher::rebuildForMatrix(bool sayIt) {
    // A late answer lays the pages out anew without a line of its own: the new Switch page shows
    // the read-all's lines as the old one did, its closing line last.
    const QString kept = !sayIt && hooks.switchPage.StatusText ? hooks.switchPage.StatusText() : QString();
    const int inputs = m_tables.gi_InputNum;
    const int outputs = m_tables.gi_OutputNum;
    CallHook(hooks.mainWindow.BuildNamesTable, outputs, inputs);
    CallHook(hooks.mainWindow.LoadLanguageAndConfig, outputs, inputs);
    m_tables.gi_InputNum = inputs;
    m_tables.gi_OutputNum = outputs;
    CallHook(hooks.switchPage.RefreshPresetNames);
    m_tables.AllocPortTables();
    CallHook(hooks.mainWindow.RebuildPages);
    const int ctrlMode = hooks.mainWindow.CtrlMode ? hooks.mainWindow.CtrlMode() : -1;
    if (ctrlMode == 0)
        CallHook(hooks.switchPage.SetSerialConnectedState, 1);
    else if (ctrlMode == 1)
        CallHook(hooks.switchPage.SetNetworkConnectedState, 1);
    CallHook(hooks.mainWindow.FillMainTabItems);
    if (sayIt)
        status(QStringLiteral("%1 %2").arg(text("Hint_AdjustUI_for_Matrix", "Adjust UI for matrix"),
                                           text("String_Success", "Succeeded")),
               true);
    else if (!kept.isEmpty())
        status(kept, true);
}

void ReplyDispatcher::queueReadAllFollowUps() {
    const bool optionBits = m_state.portSpan <= kMaxSpanForOptionBits && m_commands.RequestPortOptionBits();
    const bool selectMask = m_commands.RequestInputSelectMask();
    m_awaitingOptionBits = optionBits && m_readAll.running();
    m_awaitingSelectMask = selectMask && m_readAll.running();
    // The route query waits for its own report: the answers of the two requests sent ahead of it
    // without a wait, or another command's, do not end its wait.
    m_commands.queue({BuildStatusQueryFrame(),
                      CommandBytes::AnswerOf(kReplyRouteReport, CommandTimeout::kDefault),
                      CommandTimeout::kDefault});
}

void ReplyDispatcher::onRouteReport(const QByteArray &d) {
    if (m_state.gb_AudioControl)
        return;
    if (!m_state.gb_DeviceIdentified) {
        CallHook(hooks.wallPage.FillScenarioCombos, 0);
        // Routes that come after the read-all closed (it gave them up, or an error answer ended it)
        // are the device's all the same: it counts as read.  The reads they would start and their
        // line are that read-all's, which is over.  The report a factory reset waits for is no late one.
        if (!m_state.gb_FactoryResetPending && m_readAll.over()) {
            m_awaitingOptionBits = m_awaitingSelectMask = false;
            m_state.gb_DeviceIdentified = true;
        } else if (m_state.smallMatrix && m_state.gb_FactoryResetPending) {
            // The device needs time after a factory reset; later answers wait in the backlog meanwhile.
            m_held = true;
            m_wait(kFactoryResetSettleMs, [this, d] {
                m_held = false;
                const bool outer = std::exchange(m_draining, true);
                m_state.gb_FactoryResetPending = false;
                finishFirstRouteReport();
                refreshRoutes(d);
                refreshPortSelection();
                m_draining = outer;
                if (!m_draining)
                    drain();
            });
            return;
        } else if (!m_state.gb_FactoryResetPending && m_readAll.running() &&
                   (m_awaitingOptionBits || m_awaitingSelectMask)) {
            // The device answers in turn, and the answers to the two requests sent ahead of the
            // route query have not all come: this report answers a command sent before them (a
            // preset recall).  Its routes are the device's; the read-all goes on at the query's own
            // report, or once the link has run empty without those answers.
            m_routesAheadOfQuery = true;
        } else {
            m_state.gb_FactoryResetPending = false;
            finishFirstRouteReport();
        }
    }
    refreshRoutes(d);
}

void ReplyDispatcher::finishFirstRouteReport() {
    // The device answers in turn: what the two requests sent ahead of the route query did not bring
    // by now never comes.
    if (std::exchange(m_awaitingOptionBits, false))
        onReadUnanswered(Commands::kCmdPortOptionBits, {});
    if (std::exchange(m_awaitingSelectMask, false))
        onReadUnanswered(Commands::kCmdInputSelectMask, {});
    m_routesAheadOfQuery = false;
    m_commands.RequestScenarioList();
    CallHook(hooks.signalPage.Command, kSignalPageReadInputs);
    CallHook(hooks.signalPage.Command, kSignalPageReadOutputs);
    CallHook(hooks.wallPage.Command, kWallPageReadGroups);
    m_state.gb_DeviceIdentified = true;
    status(QStringLiteral("\r\n%1: %2 %3")
               .arg(text("Hint_ReadInfo", "Reading"),
                    text("Hint_MatrixRoute", "Matrix Route"),
                    text("String_Success", "Succeeded")));
    m_state.gb_OsdReadPending = true;
}

void ReplyDispatcher::refreshRoutes(const QByteArray &d) {
    if (hooks.signalPage.PowerOnLogOn && hooks.signalPage.PowerOnLogOn())
        CallHook(hooks.signalPage.HandlePowerOnAutoRead, 1);
    // One byte per output: the input it shows.
    for (int k = 0; k < d.size(); ++k)
        refreshRoute(k, B(d, k));
}

void ReplyDispatcher::onWallGroups(const QByteArray &d) {
    if (m_state.portSpan > 0)
        CallHook(hooks.wallPage.ParseWallGroupReply, d);
    if (!m_readAll.late(text("Hint_ScreenCombine", "Screen Combine")))
        status(QStringLiteral("\r\n%1: %2 %3")
                   .arg(text("Hint_ReadInfo", "Reading"),
                        text("Hint_ScreenCombine", "Screen Combine"),
                        text("String_Success", "Succeeded")));
}

// Everything the read-all asked for so far has been sent and waited for, and every answer that came
// meanwhile has been handled.  Past the routes every read of the read-all has been asked for (those
// that answers ask for included), so the read-all is over.  Without the size or the routes by now,
// their request went unanswered, unless another frame ended its wait early (an answer of a request
// sent without a wait, late): the answer gets the rest of its time-out, measured afresh from here.
// Commands queued since the link said so (by the answers handled before this) are still to go.
void ReplyDispatcher::onSendQueueDrained() {
    if (!m_readAll.running() || (hooks.link.CommandLinkIdle && !hooks.link.CommandLinkIdle()))
        return;
    const ReadAllStage stage = readAllStage();
    if (stage == ReadAllStage::PastTheRoutes) {
        m_readAll.finish();
        return;
    }
    // The route query was answered (it waits for its own report) while an answer sent ahead of it
    // never came: the report is taken as the first now.
    if (stage == ReadAllStage::Routes && std::exchange(m_routesAheadOfQuery, false)) {
        finishFirstRouteReport();
        return;
    }
    const int graceMs =
        stage == ReadAllStage::Size ? CommandTimeout::kChainSetting : CommandTimeout::kDefault;
    m_wait(graceMs, [this, stage, readAll = m_readAllCount] {
        take({{}, Pending::Kind::GraceOver, stage, readAll});
    });
}

void ReplyDispatcher::onGraceOver(const Pending &grace) {
    if (!m_readAll.running() || grace.readAll != m_readAllCount || readAllStage() != grace.stage)
        return; // the answer came meanwhile, or a new read-all began
    if (grace.stage == ReadAllStage::Size)
        onReadUnanswered(Commands::kCmdChainSetting, QByteArray(3, '\0'));
    else
        onReadUnanswered(FrameCodec::kCmdStatus, QByteArray(1, '\0'));
}

ReplyDispatcher::ReadAllStage ReplyDispatcher::readAllStage() const {
    if (!m_sizeAnswered)
        return ReadAllStage::Size;
    return m_state.gb_DeviceIdentified ? ReadAllStage::PastTheRoutes : ReadAllStage::Routes;
}

// The read-all's last line: "All Information Succeeded!", or "failed!" when one of its reads failed.
void ReplyDispatcher::allInformationLine(bool succeeded) {
    const QString outcome = succeeded ? text("String_Success", "Succeeded") : text("String_Failed", "failed");
    status(
        QStringLiteral("\r\n%1: %2 %3!")
            .arg(text("Hint_ReadInfo", "Reading"), text("Hint_AllInformation", "All Information"), outcome));
    if (!m_sizeAnswered)
        CallHook(hooks.link.SizeReadEnded, false);
    // The read-all's last reads, which the last output's status asks for, are not asked for after
    // its closing line.
    m_state.gb_OsdReadPending = false;
}

// What an unanswered read reads, as the status lines name it; empty for a command that reads nothing
// the status box names (a write, a command that is no read).
QString ReplyDispatcher::unansweredReadWords(std::uint8_t command, const QByteArray &d) const {
    // Port commands: the port, then the flags (bit 7 a read, bit 6 the input side).
    const bool portRead = d.size() >= 2 && (B(d, 1) & CommandBytes::kPortRead);
    const auto board = [&](bool input) { return boardWords(input, B(d, 0)); };
    switch (command) {
    case Commands::kCmdChainSetting:
        return d.size() >= 1 && B(d, 0) == 0 ? text("Hint_MatrixSize", "Matrix Size") : QString();
    case FrameCodec::kCmdStatus:
        return text("Hint_MatrixRoute", "Matrix Route");
    case Commands::kCmdPortOptionBits:
        return text("String_BoardType", "Board Type");
    case Commands::kCmdInputSelectMask:
        return text("String_Input_Select", "Input Select");
    case Commands::kCmdScenarioList:
        return text("String_Scene", "Scenario");
    case Commands::kCmdPortType:
    case Commands::kCmdOutputStatus:
    case Commands::kCmdPortOption:
    case Commands::kCmdC4:
        return portRead ? board(B(d, 1) & CommandBytes::kPortInput) : QString();
    case Commands::kCmdWallConfig:
        return portRead ? text("Hint_ScreenCombine", "Screen Combine") : QString();
    default:
        if (command >= Commands::kCmdOsdBkTransparent && command <= Commands::kCmdOsdSize && portRead)
            return text("String_OSD_CTRL", "OSD CTRL");
        return {};
    }
}

// What the read the error answer d refuses read, as an unanswered read is named: the command in
// flight when the answer came, or one of the two reads the read-all sends without a wait while its
// answer is still awaited.  Empty when that reads nothing the status box names, or the answer
// refuses another command.
QString ReplyDispatcher::refusedReadWords(const QByteArray &d) {
    const QByteArray refused = std::exchange(m_refused, QByteArray());
    if (ErrorAnswerRefuses(d, refused))
        return unansweredReadWords(FrameCommand(refused), FrameData(refused));
    // The two reads sent ahead of the route query go without a wait: never the one in flight.
    const int command = d.size() >= 2 ? B(d, 1) : -1;
    if (command == Commands::kCmdPortOptionBits && std::exchange(m_awaitingOptionBits, false))
        return unansweredReadWords(Commands::kCmdPortOptionBits, {});
    if (command == Commands::kCmdInputSelectMask && std::exchange(m_awaitingSelectMask, false))
        return unansweredReadWords(Commands::kCmdInputSelectMask, {});
    return {};
}

void ReplyDispatcher::readFailedLine(const QString &what) {
    if (m_readAll.readFailed(what))
        status(QStringLiteral("\r\n%1: %2 %3")
                   .arg(text("Hint_ReadInfo", "Reading"), what, text("String_Failed", "failed")));
}

void ReplyDispatcher::onReadUnanswered(std::uint8_t command, const QByteArray &d) {
    const QString what = unansweredReadWords(command, d);
    if (what.isEmpty())
        return;
    readFailedLine(what);
    // Every later read of the read-all follows from the size and the routes.
    const bool beforeRoutes = !m_state.gb_DeviceIdentified;
    if (beforeRoutes && (command == Commands::kCmdChainSetting || command == FrameCodec::kCmdStatus))
        m_readAll.cutShort();
}
