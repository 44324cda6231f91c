#include "videowall/videowall_dispatcher.h"

#include "videowall/videowall_state.h"

#include "switcher/device/port_commands.h"
#include "switcher/link/device_command.h"
#include "switcher/link/expected_reply.h"
#include "switcher/link/frame_codec.h"

#include <algorithm>
#include <utility>

namespace {

using namespace VideoWallCommands;

constexpr int kEdidFailure = 240;
constexpr std::uint8_t kCmdError = 0xFF;
constexpr std::uint8_t kCmdModuleSettings = 0x9A;
constexpr std::uint8_t kCmdModuleAt = 0x9B;
constexpr std::uint8_t kCmdEdidBlock = 0xB8;
constexpr std::uint8_t kCmdOutputPicture = 0xB3;
constexpr std::uint8_t kCmdFirmwareBlock = 0xFE;
constexpr std::uint8_t kCmdOsdFirst = 0x80;
constexpr std::uint8_t kCmdOsdLast = 0x89;
constexpr std::uint8_t kCmdOsdText = 0xBB;
constexpr std::uint8_t kLayoutMarker = 0xAF;

int byteAt(const QByteArray &d, int i) {
    return static_cast<std::uint8_t>(d.at(i));
}

/// The OSD item a failed OSD command names, as language key and English text.
std::pair<const char *, const char *> OsdItem(int command) {
    switch (command) {
    case 0x80:
        return {"String_Transparent", "Transparent "};
    case 0x81:
        return {"String_Position", "Position "};
    case 0x82:
        return {"String_Font", "Font "};
    case 0x83:
        return {"String_SetColor", "Set Colour"};
    case 0x85:
        return {"String_Text_Content", "Text Content "};
    case 0x86:
        return {"String_Alpha", "Alpha"};
    case 0x87:
        return {"String_Display", "Display "};
    case 0x88:
        return {"String_SaveOrLoad", "Save or load"};
    case 0x89:
        return {"String_OSD_Size", "OSD Size "};
    default:
        return {nullptr, ""};
    }
}

} // namespace

VideoWallDispatcher::VideoWallDispatcher(VideoWallState &state, Send send)
    : m_state(state), m_send(std::move(send)) {
    m_wait = [this](int ms, std::function<void()> done) { m_delayed.after(ms, std::move(done)); };
}

bool VideoWallDispatcher::HandleFrame(const QByteArray &frame) {
    if (frame.size() < FrameCodec::kOverhead + 1)
        return true; // no unit byte: logged and matched by the link, nothing to dispatch
    const QByteArray data = FrameData(frame);
    if (data.isEmpty())
        return true;
    return DispatchReply(FrameCommand(frame), data.mid(1), byteAt(data, 0));
}

bool VideoWallDispatcher::DispatchReply(std::uint8_t command, const QByteArray &d, int unit) {
    const int count = m_state.chain.count;
    const bool everyUnit =
        unit == ChainTable::kAllUnits && (command == kCmdRoute || command == kCmdMultiRoute);
    // The unit at the count is the one the walk asks to register.  An error answer counts whatever
    // unit it names (the matrix's form of it has a port there): the link dropped what was queued
    // behind the command it refuses, so a read-all running cannot go on.
    if (!everyUnit && command != kCmdError && (unit > count || (unit == count && command != kCmdChain)))
        return false;
    const int n = int(d.size());
    switch (command) {
    case kCmdRoute:
        onRoute(d, unit);
        break;
    case kCmdMultiRoute:
        if (everyUnit)
            onMultiRoute(d);
        break;
    case kCmdStatusReport:
        onStatusReport(d, unit);
        break;
    case kCmdChain:
        onRegistration(d, unit);
        break;
    case kCmdWallConfig:
        onWallConfig(d, unit);
        break;
    case kCmdLayoutList:
        onLayoutList(d);
        break;
    case kCmdModuleSettings:
        CallHook(pages.ParseRelayedModuleSettings, d);
        break;
    case kCmdModuleAt:
        box(text("String_Success", "OK"));
        break;
    case kCmdEdidBlock:
        onEdidBlock(d);
        break;
    case kCmdFirmwareBlock:
        CallHook(hooks.firmwarePage.StepFirmwareProgress);
        break;
    case kCmdAudioOnly:
    case kCmdSwitchOption:
        break; // handled, nothing to show
    case kCmdUnitReport:
        onUnitReport(d, unit);
        break;
    case kCmdAutoPowerOn:
        if (n >= 1)
            m_state.chain.units[std::size_t(unit)].autoPowerOn = byteAt(d, 0) != 0;
        break;
    case kCmdLoopOut:
        if (n >= 1)
            invalidate(unit, byteAt(d, 0), 1);
        break;
    case kCmdError:
        onError(d);
        break;
    case Commands::kCmdPortType:
        onPortType(d, unit);
        break;
    case Commands::kCmdPortFormat:
    case kCmdMirror:
        onPortFormat(command, d, unit);
        break;
    case Commands::kCmdInputPicture:
    case Commands::kCmdOutputPicture:
        onPictureValue(command, d);
        break;
    case kCmdSignalTiming:
        onSignalTiming(d, unit);
        break;
    case Commands::kCmdOutputStatus:
        onPortStatus(d, unit);
        break;
    case Commands::kCmdTerminalType:
        onTerminalType(d);
        break;
    case Commands::kCmdC4:
        onAudioSelect(d);
        break;
    default:
        if ((command >= kCmdOsdFirst && command <= kCmdOsdLast) || command == kCmdOsdText)
            CallHook(hooks.osdPage.HandleOsdReply, int(command), d);
        break;
    }
    return true;
}

// ---- cases ----------------------------------------------------------------------------------

// The route-to-all names unit 255 (every unit) and output 255 (every output of the unit).
void VideoWallDispatcher::onRoute(const QByteArray &d, int unit) {
    const ChainTable &chain = m_state.chain;
    const bool everyUnit = unit == ChainTable::kAllUnits;
    // Every output of every unit while no unit is known (the chain's read was lost or refused):
    // each output shown takes the input.
    if (everyUnit && chain.outputCount() == 0 && d.size() >= 2 && byteAt(d, 1) == ChainTable::kAllOutputs) {
        for (int output = 0; output < m_state.gi_OutputNum; ++output)
            showRoute(output, byteAt(d, 0));
        return;
    }
    for (int u = everyUnit ? 0 : unit; u < (everyUnit ? chain.count : unit + 1); ++u) {
        const int first = chain.firstOutput(u);
        const int outputs = int(chain.units[std::size_t(u)].outputCount);
        if (!m_state.gb_RouteByNumber) {
            for (int i = 0; i + 1 < d.size(); i += 2)
                for (int k = 0; k < 8 && k < outputs; ++k)
                    if (byteAt(d, i + 1) & (1 << k))
                        showRoute(first + k, byteAt(d, i));
        } else if (d.size() >= 2 && byteAt(d, 1) == ChainTable::kAllOutputs) {
            for (int k = 0; k < outputs; ++k)
                showRoute(first + k, byteAt(d, 0));
        } else if (d.size() >= 2 && byteAt(d, 1) < outputs) {
            showRoute(first + byteAt(d, 1), byteAt(d, 0));
        }
    }
}

// The device confirms a multi-route with its echo, [255, form, ...] with the outputs counted over
// the chain: every view shows the routes it made (a layout loaded from the file sends them so).
void VideoWallDispatcher::onMultiRoute(const QByteArray &d) {
    for (const Commands::RoutePair &route : Commands::MultiRouteTargets(d))
        if (route.output < m_state.chain.outputCount())
            showRoute(route.output, route.input);
}

// A unit's route report: one byte per output of the unit, the input it shows.
void VideoWallDispatcher::showUnitRoutes(const QByteArray &d, int unit) {
    const int first = m_state.chain.firstOutput(unit);
    const int outputs = int(m_state.chain.units[std::size_t(unit)].outputCount);
    for (int k = 0; k < d.size() && k < outputs; ++k)
        showRoute(first + k, byteAt(d, k));
}

void VideoWallDispatcher::onStatusReport(const QByteArray &d, int unit) {
    if (unit < int(m_unitsReported.size()))
        m_unitsReported[std::size_t(unit)] = true;
    // Routes that come after the read-all closed (it gave them up, or an error answer ended it) are
    // the units' all the same: the device counts as answered.  The reads they would start and their
    // line are that read-all's, which is over; so it is once it gave up the last unit's routes.
    const bool over = m_readAll.over() || m_routesGivenUp;
    if (!m_state.gb_DeviceAnswered) {
        CallHook(hooks.wallPage.FillScenarioCombos, 0);
        if (!over) {
            m_state.gbFirstReadPending = true;
            if (m_state.giDevicePortCount < kLargeDevicePorts)
                send(RequestScenarioList());
            // No success line once a unit's routes were named failed: one line per read.
            if (!m_readAll.late(text("Hint_MatrixRoute", "Matrix Route")))
                status(QStringLiteral("\r\n%1: %2 %3")
                           .arg(text("Hint_ReadInfo", "Reading"),
                                text("Hint_MatrixRoute", "Matrix Route"),
                                text("String_Success", "OK")));
        }
        m_state.gb_DeviceAnswered = true;
    }
    showUnitRoutes(d, unit);
    if (!over && m_state.gbFirstReadPending && unit == m_state.chain.count - 1) {
        m_state.gbFirstReadPending = false;
        // The units answer in turn: one whose routes did not come before the last unit's never
        // answered.
        if (m_readAll.running() && m_statusQueried &&
            std::find(m_unitsReported.begin(), m_unitsReported.end(), false) != m_unitsReported.end())
            readFailed(text("Hint_MatrixRoute", "Matrix Route"));
        m_portsAsked = m_statusQueried;
        CallHook(pages.SettingsCommand, CMD_READ_INPUTS);
        CallHook(pages.SettingsCommand, CMD_READ_OUTPUTS);
        CallHook(hooks.wallPage.Command, CMD_READ_WALL);
    }
}

void VideoWallDispatcher::onRegistration(const QByteArray &d, int unit) {
    // The read-all that asked for it judged the units silent and closed: the unit answered too late
    // to be part of it, and the walk does not go on after its closing line.
    if (m_readAll.lateAfterClosing(text("Hint_MatrixSize", "Matrix Size")))
        return;
    const std::optional<ChainRegistration> r = m_state.chain.RegisterUnit(unit, d);
    if (!r)
        return; // no registration: the walk ends on the model-detect timer
    m_state.gbPictureOnly = r->pictureOnly;
    CallHook(pages.ShowPictureKind, r->pictureOnly);
    m_state.gb_DeviceAnswered = true;
    if (r->firstUnit) {
        m_state.gbUhdFormatList = r->uhdFormatList;
        m_state.gbLayoutMarkerAF = false;
        CallHook(hooks.wallPage.RebuildWallMenus);
        m_state.gb_RouteByNumber = true;
        m_state.giModeCount = r->modeCount;
        CallHook(pages.FillModeCombos);
        m_state.giDevicePortCount = r->portCount;
    }
    CallHook(pages.RestartModelDetect);
    send(ChainSetting(true, 0, 0, r->nextUnit));
}

void VideoWallDispatcher::onLayoutList(const QByteArray &d) {
    if (d.isEmpty())
        return;
    m_state.giDeviceLayoutCount = byteAt(d, 0);
    m_state.gbLayoutMarkerAF = d.size() == 2 && byteAt(d, 1) == kLayoutMarker;
    CallHook(hooks.wallPage.FillScenarioCombos, byteAt(d, 0));
}

void VideoWallDispatcher::onWallConfig(const QByteArray &d, int unit) {
    if (d.size() >= 2 && byteAt(d, 0) == 0 && m_state.giDevicePortCount >= kLargeDevicePorts) {
        // The large form names its unit in its second byte: a unit outside the chain is refused.
        const int named = byteAt(d, 1) & 0x7F;
        if ((byteAt(d, 1) & 0x80) == 0 || named >= m_state.chain.count)
            return;
        CallHook(hooks.wallPage.ParseWallConfigReply, d.mid(2), true, named);
    } else {
        CallHook(hooks.wallPage.ParseWallConfigReply, d, false, unit);
    }
    if (!m_readAll.late(text("Hint_ScreenCombine", "Screen Combine")))
        status(QStringLiteral("\r\n%1: %2 %3")
                   .arg(text("Hint_ReadInfo", "Reading"),
                        text("Hint_ScreenCombine", "Screen Combine"),
                        text("String_Success", "OK")));
}

void VideoWallDispatcher::onEdidBlock(const QByteArray &d) {
    if (d.size() < 3)
        return;
    const int direction = byteAt(d, 1) & 0xC0;
    if (direction == 0x80)
        CallHook(hooks.edidPage.ReportEdidReadResult, byteAt(d, 0), byteAt(d, 2), d.mid(3), true);
    else if (direction == 0x40)
        CallHook(hooks.edidPage.ReportEdidWriteResult, byteAt(d, 0), byteAt(d, 2), d.mid(3), true);
}

void VideoWallDispatcher::onUnitReport(const QByteArray &d, int unit) {
    if (d.isEmpty())
        return;
    invalidate(unit, byteAt(d, 0), 2);
    if (d.size() < 5)
        return;
    ChainDeviceRecord &record = m_state.chain.units[std::size_t(unit)];
    record.autoPowerOn = byteAt(d, 1) != 0;
    record.noSignalMode = std::uint32_t(byteAt(d, 2));
    record.testPatternOn = byteAt(d, 3) != 0;
    CallHook(pages.ShowUnitNoSignalMode, int(record.noSignalMode), unit);
    CallHook(pages.ShowUnitTestPattern, int(record.testPatternOn), unit);
    invalidate(unit, byteAt(d, 4), 1);
}

void VideoWallDispatcher::onError(const QByteArray &d) {
    // The read refused is named as an unanswered one is; a command that reads nothing named in the
    // status box (or another command than the one in flight) leaves the line without a name.
    const QByteArray refused = std::exchange(m_refused, QByteArray());
    const QString what = ErrorAnswerRefuses(d, refused) ? readWords(refused) : QString();
    if (what.isEmpty())
        status(QStringLiteral("\r\n%1: %2")
                   .arg(text("Hint_ReadInfo", "Reading"), text("String_Failed", "failed")));
    else
        readFailed(what);
    CallHook(hooks.link.ClearCommandQueue);
    // What was still queued is gone: a read-all running cannot go on.
    m_readAll.cutShort();
    if (d.size() != 3)
        return;
    const int port = byteAt(d, 0);
    const int failed = byteAt(d, 1);
    const int code = byteAt(d, 2);
    if (failed >= kCmdOsdFirst && failed <= kCmdOsdLast) {
        const auto [key, english] = OsdItem(failed);
        const QString item = key ? text(key, english) : QString();
        box(QStringLiteral("%1:%2 %3!")
                .arg(text("String_OSD_CTRL", "OSD Setup"), item, text("String_Failed", "failed")));
    } else if (failed == kCmdOutputPicture) {
        CallHook(hooks.picturePage.ResetOutputPictureSliders);
        box(QStringLiteral("%1\r\n%2")
                .arg(text("String_PositionFinetuneError", "This Board can not be set up"),
                     text("String_PositionFinetuneCondition",
                          "The input resolution of OutputBoard must be 1920x1080P;     and the output "
                          "resolution of "
                          "OutputBoard must be 1024x768P/1280x720P/1920x1080P if its output type is "
                          "HDMI/DVI/VGA.")));
    } else if (failed == kCmdEdidBlock) {
        CallHook(hooks.edidPage.ClearBusyFlags);
        if (code == 1)
            CallHook(hooks.edidPage.ReportEdidReadResult, port, kEdidFailure, QByteArray(), true);
        else if (code == 0)
            CallHook(hooks.edidPage.ReportEdidWriteResult, port, kEdidFailure, QByteArray(), true);
    } else if (failed == kCmdModuleSettings || failed == kCmdModuleAt) {
        box(QStringLiteral("%1\r\n\r\n%2\r\n\r\n%3\r\n\r\n%4")
                .arg(text("Hint_NetworkModuleError",
                          "Network module operation failed. The possible reasons and solutions are:"),
                     text("Hint_NetworkModuleError_Reason1", "1. Reboot the device, then try again;"),
                     text("Hint_NetworkModuleError_Reason2",
                          "2. Connect your PC and device to the same router (make sure DHCP is on), read the "
                          "configuration via network;"),
                     text("Hint_NetworkModuleError_Reason3",
                          "3. The firmware of the network module not supported, please contact the "
                          "manufacturer for updates")));
    }
}

QString VideoWallDispatcher::readWords(const QByteArray &frame) const {
    if (frame.size() < FrameCodec::kOverhead)
        return {};
    // Data: the unit, then for a port its local port (0 for the wall) and the flags with the read bit.
    const QByteArray d = FrameData(frame);
    const bool read = d.size() >= 3 && (byteAt(d, 2) & CommandBytes::kPortRead);
    switch (FrameCommand(frame)) {
    case Commands::kCmdOutputStatus:
        if (read) {
            const bool isInput = (byteAt(d, 2) & CommandBytes::kPortInput) != 0;
            if (const std::optional<int> port =
                    m_state.chain.ToGlobalPortIndex(isInput, byteAt(d, 1), byteAt(d, 0)))
                return portWords(isInput, *port);
        }
        return {};
    case kCmdWallConfig:
        return read ? text("Hint_ScreenCombine", "Screen Combine") : QString();
    case kCmdStatusQuery:
        return text("Hint_MatrixRoute", "Matrix Route");
    case kCmdChain: // the walk's read of a unit's registration; a setting reads nothing
        return d.size() >= 2 && byteAt(d, 1) == 0 ? text("Hint_MatrixSize", "Matrix Size") : QString();
    case Commands::kCmdScenarioList:
        return text("String_Scene", "Layout");
    default:
        return {};
    }
}

void VideoWallDispatcher::ReadUnanswered(const QByteArray &frame) {
    // The walk asks the unit past the last one, which no unit answers: the model-detect timer ends
    // the walk and tells whether a unit answered.
    if (FrameCommand(frame) == kCmdChain)
        return;
    const QString what = readWords(frame);
    if (what.isEmpty())
        return;
    readFailed(what);
    // The last unit's routes ask for every later read: the read-all ends once the reads queued
    // behind them (the layouts) are done.
    const QByteArray d = FrameData(frame);
    if (FrameCommand(frame) == kCmdStatusQuery && !d.isEmpty() && byteAt(d, 0) == m_state.chain.count - 1 &&
        m_readAll.running() && m_statusQueried && !m_portsAsked)
        m_routesGivenUp = true;
}

void VideoWallDispatcher::readFailed(const QString &what) {
    if (m_readAll.readFailed(what))
        status(QStringLiteral("\r\n%1: %2 %3")
                   .arg(text("Hint_ReadInfo", "Reading"), what, text("String_Failed", "failed")));
}

// ---- the read-all ---------------------------------------------------------------------------

void VideoWallDispatcher::ReadAllStarted() {
    m_readAll.started();
    ++m_readAllCount;
    m_statusQueried = m_portsAsked = m_routesGivenUp = false;
    m_unitsReported.clear();
}

void VideoWallDispatcher::NoUnitAnswered() {
    readFailed(text("Hint_MatrixSize", "Matrix Size"));
    m_readAll.cutShort();
}

void VideoWallDispatcher::StatusQueriesSent() {
    m_statusQueried = m_readAll.running();
    m_unitsReported.assign(std::size_t(std::max(0, m_state.chain.count)), false);
}

void VideoWallDispatcher::SendQueueDrained() {
    if (!m_readAll.running() || !m_statusQueried ||
        (hooks.link.CommandLinkIdle && !hooks.link.CommandLinkIdle()))
        return;
    if (m_portsAsked) {
        m_readAll.finish();
        return;
    }
    if (m_routesGivenUp) {
        m_readAll.cutShort(); // they were named failed
        return;
    }
    m_wait(CommandTimeout::kDefault, [this, readAll = m_readAllCount] {
        if (!m_readAll.running() || readAll != m_readAllCount || m_portsAsked)
            return; // the routes came meanwhile, or a new read-all began
        readFailed(text("Hint_MatrixRoute", "Matrix Route"));
        m_readAll.cutShort();
    });
}

void VideoWallDispatcher::allInformationLine(bool succeeded) {
    status(QStringLiteral("\r\n%1: %2 %3")
               .arg(text("Hint_ReadInfo", "Reading"),
                    text("Hint_AllInformation", "All Information"),
                    succeeded ? text("String_Success", "OK") : text("String_Failed", "failed")));
}

// ---- helpers --------------------------------------------------------------------------------

// Every view of the video output's route: the Switch page's buttons (which have a column for HD A
// and HD B) and the rest, which know every input of the chain.
void VideoWallDispatcher::showRoute(int output, int input) {
    // Until a unit is known, the inputs the page shows.
    const int inputs = m_state.chain.outputCount() > 0 ? m_state.chain.inputCount() : m_state.gi_InputNum;
    if (input < 0 || input >= inputs)
        return;
    invalidate(output, input, 0);
    CallHook(pages.ShowRoutedInput, output, input);
}

void VideoWallDispatcher::invalidate(int row, int column, int group) {
    CallHook(pages.InvalidateSwitchButton, row, column, group);
}

QString VideoWallDispatcher::text(const char *key, const char *english) const {
    const QString fallback = QString::fromUtf8(english);
    if (!hooks.mainWindow.LanguageText)
        return fallback;
    return hooks.mainWindow.LanguageText(QString::fromLatin1(key), fallback);
}

void VideoWallDispatcher::status(const QString &line) {
    CallHook(hooks.switchPage.AppendStatusText, line, false);
}

void VideoWallDispatcher::box(const QString &message) {
    CallHook(hooks.mainWindow.InformationBox, message, text("String_AppName", "Video Wall Controller"));
}

void VideoWallDispatcher::send(const DeviceCommand &command) {
    if (m_send)
        m_send(command);
}
