#include "videowall/videowall_wall_page.h"

#include "videowall/videowall_commands.h"

#include "switcher/device/port_tables.h"
#include "switcher/device/reply_hooks.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcWallPage, "veltaro.videowall.wall")

constexpr int kAdjustItems = 10;
constexpr int kListItems = 255;
} // namespace

VideoWallPageProgram::VideoWallPageProgram(VideoWallPageSetup setup) : m_setup(std::move(setup)) {
    // Fiber and HDMI-Direct outputs cannot carry a part of a spliced picture.
    m_wall.setSpliceRefusal(
        [](int type) { return type == BoardType::kFiber || type == BoardType::kHdmiDirect; });
}

QString VideoWallPageProgram::text(const char *key, const char *english) const {
    return m_setup.text ? m_setup.text(QString::fromLatin1(key), QString::fromUtf8(english))
                        : QString::fromUtf8(english);
}

WallMenuWords VideoWallPageProgram::words() const {
    return {[this](const char *key, const char *english) { return text(key, english); }};
}

bool VideoWallPageProgram::splicer() const {
    return m_setup.pictureOnly && m_setup.pictureOnly();
}

bool VideoWallPageProgram::advancedMode() const {
    return m_setup.advancedMode && m_setup.advancedMode();
}

int VideoWallPageProgram::outputCount() const {
    return m_setup.outputCount ? m_setup.outputCount() : 0;
}

bool VideoWallPageProgram::deviceAnswered() const {
    return m_setup.deviceAnswered && m_setup.deviceAnswered();
}

void VideoWallPageProgram::setOsdBusyTicks(int ticks) {
    if (m_setup.osdReplyTicks)
        *m_setup.osdReplyTicks = ticks;
}

QString VideoWallPageProgram::programCaption() const {
    return text("String_AppName", "Video Wall Controller");
}

bool VideoWallPageProgram::sendCommand(const DeviceCommand &command) const {
    return m_setup.send && m_setup.send(command);
}

WallPanelDefaults VideoWallPageProgram::defaultsOf(int output) const {
    if (!m_setup.output)
        return {};
    const WallOutputState o = m_setup.output(output);
    return {o.wallInput, o.boardType, o.outputFormat, o.mirror, o.testPattern};
}

void VideoWallPageProgram::BuildStartWall() {
    m_wall.CreatePanels(kStartRows,
                        kStartColumns,
                        kStartRows * kStartColumns,
                        std::max(1, outputCount()),
                        text("String_Screen", "Screen"),
                        [this](int output) { return defaultsOf(output); });
}

WallSender VideoWallPageProgram::sender() {
    const ChainTable &chain = *m_setup.chain;
    WallSender s;
    s.route = [this](int output, int input) { RouteInputToWallOutput(output, input); };
    s.joined = [this](PanelRecord &member, const PanelRecord &) { MatchLeaderOutputMode(member.index); };
    s.portFormat = [this, &chain](int output, int format) {
        if (m_setup.storeFormat)
            m_setup.storeFormat(output, format);
        sendCommand(VideoWallCommands::PortFormat(chain, output, false, false, false, format));
    };
    s.splice = [this, &chain](int output, int rows, int columns, int row, int column) {
        sendCommand(VideoWallCommands::Splice(chain, output, rows, columns, row, column));
    };
    s.spliceExt = [this, &chain](int output, const std::array<std::uint8_t, 10> &values, int) {
        sendCommand(VideoWallCommands::SpliceExt(chain, output, false, values));
    };
    s.bezel = [this, &chain](int output, int left, int right, int top, int bottom) {
        sendCommand(VideoWallCommands::Bezel(chain, output, left, right, top, bottom));
    };
    s.syncLock = [this, &chain](int output, bool on) {
        sendCommand(VideoWallCommands::SyncLock(chain, output, false, on ? 1 : 0));
    };
    s.mirror = [this, &chain](int output, int value) {
        sendCommand(VideoWallCommands::Mirror(chain, output, false, false, false, value));
    };
    s.testPattern = [this, &chain](int output, int value) {
        sendCommand(VideoWallCommands::TestPattern(chain, output, false, false, false, value));
    };
    s.portType = [this, &chain](int output, int type, bool readBack) {
        if (readBack) {
            for (const DeviceCommand &c :
                 VideoWallCommands::PortTypeWithReadBack(chain, output, false, false, type))
                sendCommand(c);
        } else {
            sendCommand(VideoWallCommands::PortType(chain, output, false, false, false, type));
        }
    };
    s.recordInput = [this](int output, int input) {
        if (m_setup.storeInput)
            m_setup.storeInput(output, input);
    };
    s.debugLine = [this](const QString &line) {
        if (m_setup.debugLine)
            m_setup.debugLine(line);
    };
    return s;
}

// The screens show what the units were sent, never a route that went nowhere.
bool VideoWallPageProgram::RouteInputToWallOutput(int output, int input) {
    const bool byNumber = m_setup.routeByNumber && m_setup.routeByNumber();
    const DeviceCommand route = VideoWallCommands::Route(*m_setup.chain, output, input, byNumber);
    if (!route.isValid()) {
        if (m_setup.routeRefused)
            m_setup.routeRefused(output);
        return false;
    }
    if (!sendCommand(route))
        return false;
    ShowWallInput(output, input);
    return true;
}

void VideoWallPageProgram::ShowWallInput(int output, int input) {
    m_wall.SetPanelInputSource(output, input);
    if (m_setup.storeInput)
        m_setup.storeInput(output, input);
}

void VideoWallPageProgram::MatchLeaderOutputMode(int i) {
    if (i < 0 || i >= m_wall.panelCount())
        return;
    PanelRecord &p = m_wall.panels()[std::size_t(i)];
    const ChainTable &chain = *m_setup.chain;
    const auto storeType = [this, &p](int type) {
        p.outputType = type;
        if (m_setup.storeType)
            m_setup.storeType(p.outputPort, type);
    };
    const auto storeFormat = [this, &p](int format) {
        p.outputFormat = format;
        if (m_setup.storeFormat)
            m_setup.storeFormat(p.outputPort, format);
    };
    if (p.outputType == BoardType::kCvbs || p.outputType == BoardType::kYPbPr ||
        p.outputType == BoardType::kVga) {
        storeType(BoardType::kHdmi);
        return;
    }
    if (BoardType::IsUhd(p.outputType)) {
        const int leaderIndex = std::clamp(p.anchorIndex, 0, m_wall.panelCount() - 1);
        const PanelRecord leader = m_wall.panels()[std::size_t(leaderIndex)];
        if (leader.outputType != p.outputType) {
            storeType(leader.outputType);
            sendCommand(
                VideoWallCommands::PortType(chain, p.outputPort, false, false, false, leader.outputType));
        }
        if (leader.outputFormat != p.outputFormat) {
            storeFormat(leader.outputFormat);
            sendCommand(
                VideoWallCommands::PortFormat(chain, p.outputPort, false, false, false, leader.outputFormat));
        }
        return;
    }
    if (p.outputFormat != kSpliceFormat)
        storeFormat(kSpliceFormat);
}

bool VideoWallPageProgram::SendWallState() {
    if (!m_setup.sendWallConfig) {
        qCInfo(lcWallPage) << "the wall configuration exchange is not built yet; nothing sent";
        return false;
    }
    return m_setup.sendWallConfig(m_wall);
}

void VideoWallPageProgram::RequestWallConfig() {
    if (m_setup.requestWallConfig)
        m_setup.requestWallConfig();
}

void VideoWallPageProgram::BuildNewWall(int rows, int columns, int available) {
    CancelAllSplicing(m_wall, sender());
    const int outputs = outputCount();
    if (outputs < 1)
        return;
    m_wall.CreatePanels(rows,
                        columns,
                        std::min(available, outputs),
                        outputs,
                        text("String_Screen", "Screen"),
                        [this](int output) { return defaultsOf(output); });
    SendWallState();
}

QPoint VideoWallPageProgram::bezelFromMm(
    int format, int outerWidth, int innerWidth, int outerHeight, int innerHeight) const {
    const bool uhdList = m_setup.uhdFormatList && m_setup.uhdFormatList();
    return BezelPixelsFromMm(format, outerWidth, innerWidth, outerHeight, innerHeight, uhdList);
}

WallMenuContext VideoWallPageProgram::menuContext(const PanelRecord &panel) const {
    WallMenuContext c;
    c.inputs = m_setup.inputCount ? m_setup.inputCount() : 0;
    c.outputs = outputCount();
    c.splicer = splicer();
    c.selectedCount = m_wall.selectedCount();
    c.uhdFormatList = m_setup.uhdFormatList && m_setup.uhdFormatList();
    if (m_setup.output)
        c.timingText = m_setup.output(panel.outputPort).signalText;
    c.typeNames = ControllerTypeNames();
    c.formatNames = ControllerFormatNames(
        panel.outputType, c.uhdFormatList, c.timingText, text("String_NoSignal", "No Signal"));
    return c;
}

std::vector<WallMenuEntry> VideoWallPageProgram::menuFor(const PanelRecord &panel) const {
    return BuildControllerWallMenu(panel, menuContext(panel), words());
}

QString VideoWallPageProgram::tipFor(const PanelRecord &panel) const {
    return WallPanelTip(panel, menuContext(panel), words());
}

void VideoWallPageProgram::panelCommand(int id) {
    using namespace WallMenuId;
    PanelRecord *cursor = CursorPanel(m_wall);
    if (!cursor)
        return;
    const WallSender send = sender();
    const int output = cursor->outputPort;
    const int inputs = m_setup.inputCount ? m_setup.inputCount() : 0;
    if (id >= kInputBase && id < kInputBase + inputs) {
        RouteInputToWallOutput(output, id - kInputBase);
        return; // the input of a screen is no part of the wall configuration
    }
    if (id >= kOutputBase && id < kOutputBase + outputCount()) {
        const int o = id - kOutputBase;
        SelectPanelOutput(m_wall, o, {0, defaultsOf(o)}, m_setup.storeType, send);
    } else if (id >= kTypeBase && id <= kTypeBase + BoardType::kHdmiDirect) {
        // Only what the menu offers the screen: never on a spliced screen, never from Fiber.
        const std::vector<WallMenuEntry> menu = menuFor(*cursor);
        const WallMenuItem *offered = FindWallMenuItem(menu, id);
        if (!offered || !offered->enabled)
            return;
        const int k = id - kTypeBase;
        const int type = BoardType::IsUhd(cursor->outputType) ? BoardType::kUhdHdmi + k : k;
        m_wall.SetPanelOutputType(output, type);
        if (m_setup.storeType)
            m_setup.storeType(output, type);
        send.portType(output, type, true);
    } else if (id >= kFormatBase && id < kFormatBase + 16) {
        const std::vector<WallMenuEntry> menu = menuFor(*cursor);
        const WallMenuItem *offered = FindWallMenuItem(menu, id);
        if (!offered || !offered->enabled)
            return;
        m_wall.SetPanelOutputFormat(output, id - kFormatBase);
        send.portFormat(output, id - kFormatBase);
    } else if (id == kMirrorBase || id == kMirrorBase + 1) {
        if (cursor->spliced)
            return;
        ApplyMirror(m_wall, id - kMirrorBase, false, {}, m_setup.storeMirror, send);
    } else if (id == kTestPatternBase || id == kTestPatternBase + 1) {
        if (cursor->spliced)
            return;
        cursor->testPattern = id - kTestPatternBase;
        if (m_setup.storeTestPattern)
            m_setup.storeTestPattern(output, cursor->testPattern);
        send.testPattern(output, cursor->testPattern);
    } else if (!splicer() && id >= kHorizontalBase && id < kHorizontalBase + kAdjustItems) {
        ApplyAdjust(m_wall, true, id - kHorizontalBase, false, send);
    } else if (!splicer() && id >= kVerticalBase && id < kVerticalBase + kAdjustItems) {
        ApplyAdjust(m_wall, false, id - kVerticalBase, false, send);
    } else {
        return;
    }
    if (CursorPanel(m_wall) && CursorPanel(m_wall)->spliced)
        SendWallState();
}

std::array<WallPageProgram::Label, 2> VideoWallPageProgram::deviceListLabels() const {
    return {{{"String_DeviceID", "Device ID"}, {"String_DeviceStartOutputIndex", "First Output Index"}}};
}

void VideoWallPageProgram::deviceSetting(int deviceIdList, int firstOutputList) {
    if (deviceIdList < 0 || deviceIdList >= kListItems || firstOutputList < 0 ||
        firstOutputList >= kListItems)
        return;
    sendCommand(
        VideoWallCommands::ChainSetting(false, std::uint8_t(deviceIdList), std::uint8_t(firstOutputList), 0));
}

QString VideoWallPageProgram::layoutName(int k) const {
    return m_setup.layoutName ? m_setup.layoutName(k) : QString::number(k + 1);
}

int VideoWallPageProgram::layoutCount() const {
    return m_setup.layoutCount ? m_setup.layoutCount() : 0;
}

void VideoWallPageProgram::layoutButton(bool save) {
    if (m_setup.layoutButton)
        m_setup.layoutButton(save);
}
