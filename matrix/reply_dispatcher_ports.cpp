// The port state answers: board type (0xB0), format (0xB1), signal timing (0xB6), port status (0xB7),
// terminal type (0xB9) and input EDID mode (0xC4).  Data byte 0 is the port, byte 1 the flags: bit 7 the
// answer to a read, bit 6 an input, bit 5 the alternate value.
#include "matrix/reply_dispatcher.h"

#include "switcher/device/command_set.h"
#include "switcher/device/matrix_state.h"
#include "switcher/device/port_commands.h"
#include "switcher/device/port_tables.h"

using namespace Commands;

namespace {

int B(const QByteArray &d, int k) {
    return static_cast<std::uint8_t>(d[k]);
}

constexpr int kReadFlag = 0x80;
constexpr int kInputFlag = 0x40;
constexpr int kAlternateFlag = 0x20;
constexpr int kStatusBytes = 8;
constexpr int kBoardModelWithMirror = 14;

struct PortAnswer {
    int port;
    bool read;
    bool input;
    bool alternate;
};

PortAnswer PortOf(const QByteArray &d) {
    return {B(d, 0), bool(B(d, 1) & kReadFlag), bool(B(d, 1) & kInputFlag), bool(B(d, 1) & kAlternateFlag)};
}

/// Input boards whose EDID mode cannot be chosen: the mode cell shows a fixed "Auto".
bool HasFixedEdidMode(int type) {
    return type == BoardType::kSdi || type == BoardType::kCvbs || type == BoardType::kYPbPr ||
           type == BoardType::kVga;
}

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (const int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

} // namespace

void ReplyDispatcher::markPowerOnRead(std::uint8_t command, const QByteArray &d) {
    const bool portAnswer = command == kCmdPortType || command == kCmdPortFormat ||
                            command == kReplySignalTiming || command == kCmdOutputStatus;
    if (!portAnswer || d.size() < 2 || !(B(d, 1) & kReadFlag))
        return;
    if (!hooks.signalPage.PowerOnLogOn || !hooks.signalPage.PowerOnLogOn())
        return;
    const PortAnswer p = PortOf(d);
    if (portInRange(p.port, p.input))
        CallHook(hooks.signalPage.MarkPowerOnPortRead, p.input ? p.port : m_tables.inputCount() + p.port);
}

void ReplyDispatcher::onPortType(const QByteArray &d) {
    if (d.size() < 3 || B(d, 2) >= BoardType::kCount)
        return;
    const PortAnswer p = PortOf(d);
    if (!portInRange(p.port, p.input))
        return;
    const int type = B(d, 2);
    // A short type answer about an HDBT output reports the terminal behind it.
    const bool terminal =
        d.size() == 3 && !p.input && !p.alternate && m_tables.output(p.port)->boardType == BoardType::kHdbt;
    if (terminal) {
        m_tables.output(p.port)->terminalKnown = 1;
        m_tables.output(p.port)->terminalType = type;
    }
    if (p.input) {
        if (d.size() >= 4)
            m_tables.input(p.port)->boardModel = B(d, 3);
        if (HasFixedEdidMode(type))
            m_tables.SetInputEdidMode(p.port, 0);
        else if (!m_readAll.lateAfterClosing(boardWords(true, p.port)))
            m_commands.SendCmdC4(std::uint8_t(p.port), true, 0);
    }
    if (!terminal)
        m_tables.SetPortBoardType(p.port, std::uint32_t(type), p.alternate, p.input);
    if (p.input == p.alternate)
        CallHook(p.input ? hooks.signalPage.ShowInputInterfaceRow : hooks.signalPage.ShowOutputInterfaceRow,
                 p.port);
    // The answer to an input's read tells its signal afresh, the timing after the type; a device
    // sends none for an input without a signal, so the one an earlier read found must not stand
    // in for it.  The row, which the read blanked, shows "No Signal" until a timing comes.
    if (p.read && p.input) {
        if (auto *record = m_tables.input(p.port)) {
            record->timing = {};
            record->signalValid = 0;
        }
        CallHook(hooks.signalPage.ShowInputSignalText, p.port);
    }
    if (!p.read && p.input)
        CallHook(hooks.picturePage.ShowPictureBoardControls, p.port, type);
    portLine(p.input, p.port, "Hint_SignalType", "Signal Type");
}

void ReplyDispatcher::onPortFormat(const QByteArray &d) {
    if (d.size() < 3)
        return;
    const PortAnswer p = PortOf(d);
    if (!portInRange(p.port, p.input))
        return;
    m_tables.SetPortFormat(p.port, std::uint32_t(B(d, 2)), p.alternate, p.input);
    if (p.input && p.alternate)
        CallHook(hooks.signalPage.ShowInputSignalText, p.port);
    else if (p.input)
        CallHook(hooks.signalPage.ShowInputFormatRow, p.port);
    else if (p.alternate)
        CallHook(hooks.signalPage.ShowOutputSignalText, p.port);
    else
        CallHook(hooks.signalPage.ShowOutputFormatRow, p.port, false);
    portLine(p.input, p.port, "Hint_SignalResolution", "Signal Resolution");
}

void ReplyDispatcher::onSignalTiming(const QByteArray &d) {
    // port, flags, width high, width low, height high, height low, progressive, refresh
    if (d.size() < kStatusBytes)
        return;
    const PortAnswer p = PortOf(d);
    if (!p.read || !p.alternate || !portInRange(p.port, p.input))
        return;
    SignalTiming timing;
    timing.refreshHz = B(d, 7);
    timing.width = B(d, 2) * 256 + B(d, 3);
    timing.height = B(d, 4) * 256 + B(d, 5);
    timing.progressive = std::uint8_t(B(d, 6));
    m_tables.SetPortSignalInfo(p.port, timing, true, p.input);
    CallHook(p.input ? hooks.signalPage.ShowInputSignalText : hooks.signalPage.ShowOutputSignalText, p.port);
}

void ReplyDispatcher::onPortStatus(const QByteArray &d) {
    // port, flags, parts present, four part values, board model, mirror, test pattern
    if (d.size() < 2 || !portInRange(B(d, 0), B(d, 1) & kInputFlag))
        return;
    if (B(d, 1) & kAlternateFlag)
        onSignalForm(d);
    else
        onStatusForm(d);
}

void ReplyDispatcher::onSignalForm(const QByteArray &d) {
    if (d.size() < kStatusBytes)
        return;
    const PortAnswer p = PortOf(d);
    if (!p.input)
        m_tables.output(p.port)->boardModel = B(d, 7);
    // Byte 6 carries the progressive flag in bit 7 and the refresh below it.
    const int flags = p.input ? 0xE0 : 0xA0;
    dispatch(kReplySignalTiming,
             Bytes({p.port, flags, B(d, 2), B(d, 3), B(d, 4), B(d, 5), B(d, 6) >> 7, B(d, 6) & 0x7F}));
    const OutputPortRecord *out = p.input ? nullptr : m_tables.output(p.port);
    if (out && out->boardType == BoardType::kHdmiDirect &&
        !m_readAll.lateAfterClosing(boardWords(false, p.port)))
        m_commands.SendTerminalType(std::uint8_t(p.port), true, 0);
}

void ReplyDispatcher::onStatusForm(const QByteArray &d) {
    if (m_state.gb_ChipTestRunning)
        CallHook(hooks.mainWindow.RestartChipTestTimer);
    if (d.size() < kStatusBytes)
        return;
    const PortAnswer p = PortOf(d);
    const int boardModel = B(d, 7);
    if (!p.input) {
        OutputPortRecord *out = m_tables.output(p.port);
        const int mirrorByte = d.size() > 8 ? B(d, 8) : 0;
        const int patternByte = d.size() > 9 ? B(d, 9) : 0;
        out->boardModel = boardModel;
        out->mirror = m_state.smallMatrix || boardModel == kBoardModelWithMirror ? mirrorByte : 0;
        out->testPattern = m_state.smallMatrix ? patternByte : 0;
    }
    // Each part marked present in byte 2 is handled as its own answer to a read.
    const int flags = p.input ? 0xC0 : 0x80;
    const int parts = B(d, 2);
    if (parts & 0x08)
        dispatch(kCmdPortType, Bytes({p.port, flags | kAlternateFlag, B(d, 3), boardModel}));
    if (parts & 0x04)
        dispatch(kCmdPortType, Bytes({p.port, flags, B(d, 4), boardModel}));
    if (parts & 0x02)
        dispatch(kCmdPortFormat, Bytes({p.port, flags | kAlternateFlag, B(d, 5)}));
    if (parts & 0x01)
        dispatch(kCmdPortFormat, Bytes({p.port, flags, B(d, 6)}));
    // The last output's status ends the read-all; the OSD page then reads its port's settings.
    if (!p.input && p.port == m_tables.gi_OutputNum - 1 && m_state.gb_OsdReadPending &&
        hooks.osdPage.OpenOsdForPort && hooks.osdPage.OpenOsdForPort())
        m_state.gb_OsdReadPending = false;
}

void ReplyDispatcher::onTerminalType(const QByteArray &d) {
    if (d.size() < 3 || !portInRange(B(d, 0), false))
        return;
    OutputPortRecord *out = m_tables.output(B(d, 0));
    out->terminalKnown = 1;
    out->terminalType = B(d, 2);
    CallHook(hooks.signalPage.ShowOutputHdcpRow, B(d, 0));
}

void ReplyDispatcher::onInputEdidMode(const QByteArray &d) {
    if (d.size() < 3 || !portInRange(B(d, 0), true))
        return;
    m_tables.SetInputEdidMode(B(d, 0), std::uint32_t(B(d, 2)));
    CallHook(hooks.signalPage.ShowInputEdidMode, B(d, 0), false);
}

// "Output Board3": a port as the status lines name it.
QString ReplyDispatcher::boardWords(bool input, int port) const {
    return (input ? text("String_InputBoard", "Input Board") : text("String_OutputBoard", "Output Board")) +
           QString::number(port + 1);
}

void ReplyDispatcher::portLine(bool input, int port, const char *key, const char *english) {
    const QString board = boardWords(input, port);
    if (m_readAll.late(board))
        return;
    status(QStringLiteral("\r\n%1: %2 ->%3 %4")
               .arg(text("Hint_ReadInfo", "Reading"),
                    board,
                    text(key, english),
                    text("String_Success", "Succeeded")));
}
