/*
 * Takes what the link reports (received frames, unanswered or refused commands, a closed link, an
 * empty send queue) into one backlog and handles it one entry at a time, in order of arrival.
 * take() enqueues and drain() works the backlog off unless a handler is already running or
 * handling is held. A received frame that passes the frame check goes to dispatch(), which picks a
 * handler by command; the handler checks length and port, updates MatrixState and calls the page
 * hooks. Route handlers go through refreshRoute(), whose flag makes dispatch() refresh the port
 * selection once at its end.
 */
#include "matrix/reply_dispatcher.h"

#include "switcher/device/command_set.h"
#include "switcher/device/matrix_state.h"
#include "switcher/device/port_commands.h"
#include "switcher/device/port_tables.h"
#include "switcher/link/frame_codec.h"
#include "switcher/network/module_settings_report.h"
#include "switcher/wall/osd_wall_commands.h"

#include <QCoreApplication>
#include <QThread>

#include <utility>

using namespace Commands;

namespace {

constexpr int kLcmTextBytes = 2 + 2 * 21; // flags, then two lines of 21 characters
constexpr int kInputSelectMaskBits = 80;
constexpr int kEdidTransferFailed = 240;

// The cast through an unsigned byte matters where char is signed: 0x80 would otherwise read as
// -128, and comparisons with command codes or port numbers would fail. The caller must have
// checked that index k exists.
int B(const QByteArray &d, int k) {
    return static_cast<std::uint8_t>(d[k]);
}

// n is the data length implied by the frame's size and must equal the length byte at index 3. The
// n >= 0 test comes first because an empty or very short array must not be indexed.
bool IsWholeFrame(const QByteArray &f) {
    const int n = int(f.size()) - FrameCodec::kOverhead;
    return n >= 0 && B(f, 0) == FrameCodec::kStartByte && B(f, 1) == FrameCodec::kStartByte && B(f, 3) == n &&
           B(f, n + 5) == FrameCodec::kEndByte && B(f, n + 6) == FrameCodec::kEndByte;
}

// A language-text key with the English words used when no translation hook is set. A null key
// marks a command without an operation name.
struct TextKey {
    const char *key;
    const char *english;
};

/// The operation names of the OSD commands 0x80 to 0x89 in the OSD failure box.
constexpr TextKey kOsdOperations[] = {
    {"String_Transparent", "Transparent"},
    {"String_Position", "Position"},
    {"String_Font", "Font"},
    {"String_SetColor", "Set Colour"},
    {nullptr, ""},
    {"String_Text_Content", "Text Content"},
    {"String_Alpha", "Alpha"},
    {"String_Display", "Display"},
    {"String_SaveOrLoad", "Save or load"},
    {"String_OSD_Size", "OSD Size"},
};

} // namespace

ReplyDispatcher::ReplyDispatcher(MatrixState &state, PortTables &tables, CommandSet &commands)
    : m_state(state), m_tables(tables), m_commands(commands) {
    // By default a wait runs on this object's own DelayedCalls; setWait() replaces it, for example
    // with one that answers at once.
    m_wait = [this](int ms, std::function<void()> done) { m_delayed.after(ms, std::move(done)); };
}

bool ReplyDispatcher::DispatchReply(const QByteArray &frame) {
    // The backlog and its two flags have no lock, so every entry must come from the application's
    // thread. Without an application object the check passes.
    Q_ASSERT(!QCoreApplication::instance() ||
             QThread::currentThread() == QCoreApplication::instance()->thread());
    take({frame});
    return true;
}

void ReplyDispatcher::ReadUnanswered(const QByteArray &frame) {
    take({frame, Pending::Kind::Unanswered});
}

void ReplyDispatcher::ReadRefused(const QByteArray &frame) {
    take({frame, Pending::Kind::Refused});
}

// Queued like a frame, so answers received before the link closed are still handled while the size
// counts as known.
void ReplyDispatcher::LinkClosed() {
    take({{}, Pending::Kind::LinkClosed});
}

void ReplyDispatcher::SendQueueDrained() {
    take({{}, Pending::Kind::Drained});
}

void ReplyDispatcher::take(Pending pending) {
    m_backlog.enqueue(std::move(pending));
    // A hook that shows a box can run an event loop in which more frames arrive. They are only
    // enqueued here, and the drain() already running reaches them after the current handler
    // returns; starting a second loop would mix two answers.
    if (!m_draining && !m_held)
        drain();
}

void ReplyDispatcher::drain() {
    m_draining = true;
    // m_held is tested before each entry because the one just handled may have started a hold. The
    // rest then stays queued in order until drain() is called again.
    while (!m_held && !m_backlog.isEmpty()) {
        const Pending next = m_backlog.dequeue();
        switch (next.kind) {
        case Pending::Kind::Drained:
            onSendQueueDrained();
            break;
        case Pending::Kind::GraceOver:
            onGraceOver(next);
            break;
        case Pending::Kind::LinkClosed:
            m_state.sizeKnown = false;
            m_readAll.cutShort();
            break;
        case Pending::Kind::Refused:
            // Just remembered here: the error answer that follows is what refusedReadWords()
            // matches against it.
            m_refused = next.frame;
            break;
        case Pending::Kind::Unanswered:
            if (IsWholeFrame(next.frame))
                onReadUnanswered(FrameCommand(next.frame), FrameData(next.frame));
            break;
        case Pending::Kind::Received:
            if (IsWholeFrame(next.frame))
                dispatch(FrameCommand(next.frame), FrameData(next.frame));
            break;
        }
    }
    m_draining = false;
}

void ReplyDispatcher::dispatch(std::uint8_t command, const QByteArray &d) {
    // Runs ahead of the handler and also for the part answers that a port status is split into,
    // since those come through dispatch() again.
    markPowerOnRead(command, d);
    switch (command) {
    case FrameCodec::kCmdRoute:
        onRoute(d);
        break;
    case FrameCodec::kCmdMultiRoute:
        onMultiRoute(d);
        break;
    case kReplyRouteReport:
        onRouteReport(d);
        break;
    case kCmdLcmText:
        if (d.size() >= kLcmTextBytes && (B(d, 1) & 0x80))
            CallHook(hooks.advancedSwitching.ShowLcmText, d);
        break;
    case kCmdInputSelectMask:
        onInputSelectMask(d);
        break;
    case kCmdPortOptionBits:
        onPortOptionBits(d);
        break;
    case kCmdPortOption:
        onPortOption(d);
        break;
    case kCmdOsdBkTransparent:
    case kCmdOsdPosition:
    case kCmdOsdFont:
    case kCmdOsdColour:
    case kCmdOsdConfig:
    case kCmdOsdLine:
    case kCmdOsdAlpha:
    case kCmdOsdDisplay:
    case kCmdOsdModeStore:
    case kCmdOsdSize:
    case kCmdOsdGlyph:
        CallHook(hooks.osdPage.HandleOsdReply, int(command), d);
        break;
    case kCmdWallConfig:
        onWallGroups(d);
        break;
    case kCmdChainSetting:
        onMatrixSize(d);
        break;
    case kCmdBoardVersion:
        onBoardVersion(d);
        break;
    case kCmdScenarioList:
        onScenarioList(d);
        break;
    case kCmdModuleSettings:
        CallHook(hooks.link.ModuleSettingsReceived, ParseModuleSettingsReport(d));
        break;
    case kCmdModuleAtCommand:
        // An answer to this command is taken as success whatever its data; a refusal comes as the
        // error answer and gets its box in onError().
        informationBox(text("String_Success", "Succeeded"));
        break;
    case kCmdPortType:
        onPortType(d);
        break;
    case kCmdPortFormat:
        onPortFormat(d);
        break;
    case kCmdInputPicture:
    case kCmdOutputPicture:
        onPictureValue(command, d);
        break;
    case kReplySignalTiming:
        onSignalTiming(d);
        break;
    case kCmdOutputStatus:
        onPortStatus(d);
        break;
    case kCmdEdidBlock:
        onEdidBlock(d);
        break;
    case kCmdTerminalType:
        onTerminalType(d);
        break;
    case kCmdEdidMode:
        onEdidMode(d);
        break;
    case kCmdC4:
        onInputEdidMode(d);
        break;
    case kReplyAudioRouteReport:
        onAudioRouteReport(d);
        break;
    case kReplyFirmwareBlock:
        CallHook(hooks.firmwarePage.StepFirmwareProgress);
        break;
    case kCmdError:
        onError(d);
        break;
    default:
        break;
    }
    refreshPortSelection();
}

void ReplyDispatcher::onRoute(const QByteArray &d) {
    // While audio control is on, these routes are not shown; onAudioRouteReport() supplies the
    // routes instead.
    if (m_state.gb_AudioControl || d.size() < 2)
        return;
    if (m_state.largeMatrix) {
        // The output's number; the route-to-all names no output but stands for every one.
        if (B(d, 1) != FrameCodec::kRouteAllOutputs)
            refreshRoute(B(d, 1), B(d, 0));
        else
            for (int output = 0; output < m_tables.outputCount(); ++output)
                refreshRoute(output, B(d, 0));
        return;
    }
    // Pairs of input and output mask: bit k stands for output k.
    for (int i = 0; i + 1 < d.size(); i += 2)
        for (int k = 0; k < 8; ++k)
            if (B(d, i + 1) & (1 << k))
                refreshRoute(k, B(d, i));
}

void ReplyDispatcher::onMultiRoute(const QByteArray &d) {
    // The device sends a multi-route back as it applied it, in the form it was sent.
    if (m_state.gb_AudioControl)
        return;
    for (const RoutePair &route : MultiRouteTargets(d))
        refreshRoute(route.output, route.input);
}

void ReplyDispatcher::onInputSelectMask(const QByteArray &d) {
    // The mask follows two leading bytes. A shorter answer returns before the awaiting flag is
    // cleared, so it does not count as the awaited one.
    if (d.size() < 2 + int(m_state.inputSelectMask.size()))
        return;
    m_awaitingSelectMask = false;
    for (std::size_t i = 0; i < m_state.inputSelectMask.size(); ++i)
        m_state.inputSelectMask[i] = std::uint8_t(B(d, 2 + int(i)));
    // The whole mask is stored before the first hook runs, so a page reading it back finds no mix
    // of old and new bits. Inputs past the 80 bits get no call.
    for (int k = 0; k < m_tables.inputCount() && k < kInputSelectMaskBits; ++k)
        CallHook(hooks.signalPage.ShowInputSelectCheck, k);
}

void ReplyDispatcher::onPortOptionBits(const QByteArray &d) {
    if (d.size() < 6)
        return;
    m_awaitingOptionBits = false;
    // High byte first: 00 00 01 02 gives 0x102, or 258. Each byte is widened to unsigned before
    // the shift, as shifting an int by 24 could reach its sign bit.
    m_state.portOptionBits = std::uint32_t(B(d, 2)) << 24 | std::uint32_t(B(d, 3)) << 16 |
                             std::uint32_t(B(d, 4)) << 8 | std::uint32_t(B(d, 5));
    m_state.portOptionBitsValid = true;
}

void ReplyDispatcher::onPortOption(const QByteArray &d) {
    constexpr int kMarkedOption = 5;
    // Bit 6 clear means an output. Bit 7 is not tested, so the answer to a read and the answer to
    // a change both mark the row.
    if (d.size() >= 4 && !(B(d, 1) & 0x40) && B(d, 2) == kMarkedOption && portInRange(B(d, 0), false))
        CallHook(hooks.signalPage.MarkOutputRow, B(d, 0), B(d, 3) != 0);
}

void ReplyDispatcher::onBoardVersion(const QByteArray &d) {
    if (d.size() < 9)
        return;
    // Data bytes 2 to 8: the firmware's date and time, the year in two bytes.
    m_state.lastBoardVersion = QString::asprintf(
        "%02X%02X-%02X-%02X %02X:%02X:%02X", B(d, 2), B(d, 3), B(d, 4), B(d, 5), B(d, 6), B(d, 7), B(d, 8));
    CallHook(hooks.firmwarePage.SetVersionText, m_state.lastBoardVersion);
}

void ReplyDispatcher::onScenarioList(const QByteArray &d) {
    if (d.isEmpty())
        return;
    m_state.giDeviceScenarioCount = B(d, 0);
    m_state.gbWallEntryInput = true;
    CallHook(hooks.wallPage.FillScenarioCombos, B(d, 0));
}

void ReplyDispatcher::onPictureValue(std::uint8_t command, const QByteArray &d) {
    if (d.size() < 3 || !(B(d, 1) & 0x80))
        return;
    const bool input = B(d, 1) & 0x40;
    if (!portInRange(B(d, 0), input))
        return;
    // Output boards follow the inputs in the picture page's numbering.
    const int position = B(d, 0) + (input ? 0 : m_tables.inputCount());
    const auto &setter = command == kCmdInputPicture ? hooks.picturePage.SetInputPictureValue
                                                     : hooks.picturePage.SetOutputPictureValue;
    CallHook(setter, position, B(d, 1) & 0x0F, B(d, 2));
}

void ReplyDispatcher::onEdidBlock(const QByteArray &d) {
    if (d.size() < 3)
        return;
    const int port = B(d, 0);
    // The top two flag bits must be 10 for a read of an output's EDID or 01 for a write to an
    // input's; 11 and 00 are ignored.
    if ((B(d, 1) & 0xC0) == 0x80 && portInRange(port, false))
        CallHook(hooks.edidPage.ReportEdidReadResult, port, B(d, 2), d.mid(3), true);
    else if ((B(d, 1) & 0xC0) == 0x40 && portInRange(port, true))
        CallHook(hooks.edidPage.ReportEdidWriteResult, port, B(d, 2), d.mid(3), true);
}

void ReplyDispatcher::onEdidMode(const QByteArray &d) {
    if (d.size() >= 3 && portInRange(B(d, 0), true))
        CallHook(hooks.edidPage.SyncEdidPortSelection, B(d, 0), B(d, 2));
}

void ReplyDispatcher::onAudioRouteReport(const QByteArray &d) {
    if (d.size() < 7)
        return;
    if (m_state.gb_AudioControl)
        for (int k = 0; k < 4; ++k)
            if (B(d, k) <= 3)
                refreshRoute(k, B(d, k));
    m_state.cecAutoPower = B(d, 6) != 0;
    CallHook(hooks.cecPage.ShowAutoPowerOnState);
}

void ReplyDispatcher::onError(const QByteArray &d) {
    // The read refused is named as an unanswered one is; a command that reads nothing named in the
    // status box leaves the line without a name.
    const QString what = refusedReadWords(d);
    if (what.isEmpty())
        status(QStringLiteral("\r\n%1: %2")
                   .arg(text("Hint_ReadInfo", "Reading"), text("String_Failed", "failed")));
    else
        readFailedLine(what);
    // The refused read is named before this and before cutShort(), so its line comes ahead of
    // whatever ending the read-all writes. All of this also happens for an error answer of another
    // length; the boxes below need exactly three bytes.
    CallHook(hooks.link.ClearCommandQueue);
    // What was still queued is gone: a read-all running cannot go on.
    m_readAll.cutShort();
    if (d.size() != 3)
        return;
    const int refused = B(d, 1);
    const int port = B(d, 0);
    // The range test keeps the index inside the ten-entry table: 0x85 gives entry 5, "Text
    // Content". The entry without a key leaves the name empty, and the box reads "OSD CTRL:
    // failed!".
    if (refused >= kCmdOsdBkTransparent && refused <= kCmdOsdSize) {
        const TextKey &op = kOsdOperations[refused - kCmdOsdBkTransparent];
        const QString name = op.key ? text(op.key, op.english) : QString();
        informationBox(QStringLiteral("%1:%2 %3!")
                           .arg(text("String_OSD_CTRL", "OSD CTRL"), name, text("String_Failed", "failed")));
    } else if (refused == kCmdOutputPicture) {
        CallHook(hooks.picturePage.ResetOutputPictureSliders);
        informationBox(QStringLiteral("%1\r\n%2")
                           .arg(text("String_PositionFinetuneError", "This Board can not be set up"),
                                text("String_PositionFinetuneCondition",
                                     "The input resolution of OutputBoard must be 1920x1080P;     and the "
                                     "output resolution of "
                                     "OutputBoard must be 1024x768P/1280x720P/1920x1080P if its output type "
                                     "is HDMI/DVI/VGA.")));
    } else if (refused == kCmdEdidBlock) {
        // The flags are cleared even when the port is out of range, so the page does not stay
        // busy. Byte 2 then tells a refused read (1, an output) from a refused write (0, an
        // input), reported with the failure code and no data.
        CallHook(hooks.edidPage.ClearBusyFlags);
        if (B(d, 2) == 1 && portInRange(port, false))
            CallHook(hooks.edidPage.ReportEdidReadResult, port, kEdidTransferFailed, QByteArray(), true);
        else if (B(d, 2) == 0 && portInRange(port, true))
            CallHook(hooks.edidPage.ReportEdidWriteResult, port, kEdidTransferFailed, QByteArray(), true);
    } else if (refused == kCmdModuleSettings || refused == kCmdModuleAtCommand) {
        informationBox(
            QStringLiteral("%1\r\n\r\n%2\r\n\r\n%3\r\n\r\n%4")
                .arg(text("Hint_NetworkModuleError",
                          "Network module operation failed. The possible reasons and solutions are:"),
                     text("Hint_NetworkModuleError_Reason1", "1. Reboot the device, then try again;"),
                     text("Hint_NetworkModuleError_Reason2",
                          "2. Connect your PC and device to the same router (make sure DHCP is on), "
                          "read the configuration via network;"),
                     text("Hint_NetworkModuleError_Reason3",
                          "3. The firmware of the network module not supported, please contact the "
                          "manufacturer for updates")));
    }
}

bool ReplyDispatcher::portInRange(int port, bool input) const {
    return port >= 0 && port < (input ? m_tables.inputCount() : m_tables.outputCount());
}

// The gate for every route shown from this file: an output beyond the count is dropped here, so
// callers may pass mask bits and route targets unchecked.
void ReplyDispatcher::refreshRoute(int output, int input) {
    if (portInRange(output, false)) {
        CallHook(hooks.switchPage.RefreshPortState, output, input);
        m_routesRefreshed = true;
    }
}

void ReplyDispatcher::refreshPortSelection() {
    // The flag is reset before the hook runs, so an answer with many routes brings one refresh and
    // an answer with none brings no call.
    if (std::exchange(m_routesRefreshed, false))
        CallHook(hooks.switchPage.RefreshPortSelection);
}

QString ReplyDispatcher::text(const char *key, const char *english) const {
    const QString fallback = QString::fromLatin1(english);
    // The hook is called for a result, so it is tested here first; without it the English words
    // are used.
    if (!hooks.mainWindow.LanguageText)
        return fallback;
    return hooks.mainWindow.LanguageText(QString::fromLatin1(key), fallback);
}

void ReplyDispatcher::status(const QString &line, bool clearFirst) {
    // Lines bring their own leading line break, so text is added as given.
    CallHook(hooks.switchPage.AppendStatusText, line, clearFirst);
}

void ReplyDispatcher::informationBox(const QString &message) {
    CallHook(hooks.mainWindow.InformationBox, message, text("String_AppNameMatrix", "Matrix Switcher"));
}
