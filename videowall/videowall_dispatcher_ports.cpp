// The port cases of the video-wall replies: types, formats, timings and status reports of a port,
// the picture values and the per-port options.  Replies name the unit-local port; the chain table
// turns it into the program's number (ToGlobalPortIndex) before the port tables take it.  Each case
// reads only the bytes the reply holds; a shorter reply changes nothing.
#include "videowall/videowall_dispatcher.h"

#include "videowall/videowall_state.h"

#include "switcher/device/port_commands.h"

#include <QScopedValueRollback>

namespace {

using namespace VideoWallCommands;

// Port byte, flag byte and one value byte: the least a handler must have before it may read index
// 2. onPortType also tests for exactly this length, so there it tells one kind of reply from
// another.
constexpr int kShortReply = 3;
// Port, flags, two bytes of width, two of height, then scan and refresh, so index 7 is the last
// one read. onPortStatus needs the same eight bytes, since its value bytes also end at index 7.
constexpr int kTimingReply = 8;
constexpr int kTimingWithType = 9;
constexpr int kUhdSingleWidth = 1920;
constexpr int kUhdHeight = 2160;
constexpr int kUhdWidth = 3840;
constexpr int kTypeOfTimingWithTypeOn = 9;
constexpr int kTypeOfTimingWithTypeOff = 12;

// No range check of its own, so each caller tests d.size() first. The cast keeps a byte such as
// 0xE0 at 224 where char is signed; without it the comparisons and the width arithmetic could go
// negative.
int byteAt(const QByteArray &d, int i) {
    return static_cast<std::uint8_t>(d.at(i));
}

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out += char(std::uint8_t(v));
    return out;
}

} // namespace

// Reads bytes 0 and 1, so call it only after the length check. An empty result means the chain
// table has no number for this port of this unit, and the port tables must then stay untouched.
std::optional<int> VideoWallDispatcher::globalPort(const QByteArray &d, int unit) const {
    return m_state.chain.ToGlobalPortIndex(
        (byteAt(d, 1) & CommandBytes::kPortInput) != 0, byteAt(d, 0), unit);
}

// The number shown counts from one: global output 6 gives "Output Information7". The same words
// are the key under which m_readAll is asked about a port, so changing them here affects that
// matching as well as the display.
QString VideoWallDispatcher::portWords(bool isInput, int port) const {
    return (isInput ? text("String_InputBoard", "Input Information")
                    : text("String_OutputBoard", "Output Information")) +
           QString::number(port + 1);
}

// Writes the success line for one value of a port unless m_readAll reports the port's words as
// late. Callers store the value first, so a suppressed line loses no data.
void VideoWallDispatcher::portStatusLine(bool isInput, int port, const char *key, const char *english) {
    if (m_readAll.late(portWords(isInput, port)))
        return;
    status(QStringLiteral("\r\n%1: %2 ->%3 %4")
               .arg(text("Hint_ReadInfo", "Reading"),
                    portWords(isInput, port),
                    text(key, english),
                    text("String_Success", "OK")));
}

// Length decides the meaning: exactly three bytes from a non-alternate HDBT output are a terminal
// type, anything else is a board type. That is why the handlers that build a type report
// themselves pad it to four bytes.
void VideoWallDispatcher::onPortType(const QByteArray &d, int unit) {
    if (d.size() < kShortReply || byteAt(d, 2) >= BoardType::kCount)
        return;
    const std::optional<int> global = globalPort(d, unit);
    if (!global)
        return;
    const int flags = byteAt(d, 1);
    const int type = byteAt(d, 2);
    const bool isInput = (flags & CommandBytes::kPortInput) != 0;
    const bool field = (flags & CommandBytes::kPortAlternate) != 0;
    VideoWallProgram::PortTables &ports = m_state.ports;
    if (d.size() == kShortReply && !isInput && !field &&
        ports.OutputBoardTypeModulo(*global) == BoardType::kHdbt) {
        // An HDBST output answers its terminal type with the type command.  The output is the one
        // whose board type was looked at, as the terminal-type reply takes its port: a port past
        // the table wraps round it rather than reaching a row nobody has.
        const int output = *global % ports.outputCount();
        ports.SetOutputTerminalType(output, type);
        CallHook(hooks.signalPage.ShowOutputHdcpRow, output);
        return;
    }
    ports.SetPortBoardType(*global, type, field, isInput);
    // An input's interface row follows the alternate field and an output's the plain one, so field
    // == isInput picks the one report in each pair that the row needs. The bound covers the page
    // call only; the table has already been given the value.
    if (field == isInput && *global < (isInput ? ports.inputCount() : ports.outputCount())) {
        if (isInput)
            CallHook(hooks.signalPage.ShowInputInterfaceRow, *global);
        else
            CallHook(hooks.signalPage.ShowOutputInterfaceRow, *global);
    }
    if ((flags & CommandBytes::kPortRead) == 0 && isInput && *global < ports.inputCount())
        CallHook(hooks.picturePage.ShowPictureBoardControls, *global, type);
    portStatusLine(isInput, *global, "Hint_SignalType", "Signal Type");
}

// Serves two commands. The port format command stores a resolution and refreshes the signal text
// (alternate field) or the format row (plain field); the other one stores a format field and
// refreshes no page. Both end with the same status line.
void VideoWallDispatcher::onPortFormat(std::uint8_t command, const QByteArray &d, int unit) {
    if (d.size() < kShortReply)
        return;
    const std::optional<int> global = globalPort(d, unit);
    if (!global)
        return;
    const bool isInput = (byteAt(d, 1) & CommandBytes::kPortInput) != 0;
    const bool field = (byteAt(d, 1) & CommandBytes::kPortAlternate) != 0;
    VideoWallProgram::PortTables &ports = m_state.ports;
    if (command == Commands::kCmdPortFormat) {
        ports.SetOutputResolution(*global, byteAt(d, 2), field, isInput);
        if (isInput && *global < ports.inputCount()) {
            if (field)
                CallHook(hooks.signalPage.ShowInputSignalText, *global);
            else
                CallHook(hooks.signalPage.ShowInputFormatRow, *global);
        } else if (!isInput && *global < ports.outputCount()) {
            if (field)
                CallHook(hooks.signalPage.ShowOutputSignalText, *global);
            else
                CallHook(hooks.signalPage.ShowOutputFormatRow, *global, false);
        }
    } else {
        ports.SetOutputFormatField(*global, byteAt(d, 2), field, isInput);
    }
    portStatusLine(isInput, *global, "Hint_SignalResolution", "Signal Resolution");
}

void VideoWallDispatcher::onPictureValue(std::uint8_t command, const QByteArray &d) {
    if (d.size() < kShortReply || (byteAt(d, 1) & CommandBytes::kPortRead) == 0)
        return;
    // Outputs are numbered after the inputs: with 36 inputs, output byte 2 becomes position 38.
    // The port byte is used as it comes, without the chain table.
    const int position =
        (byteAt(d, 1) & CommandBytes::kPortInput) ? byteAt(d, 0) : m_state.ports.inputCount() + byteAt(d, 0);
    // The low four bits of the flag byte select the picture value, so flags ending in 3 address
    // value 3.
    const int index = byteAt(d, 1) & 0x0F;
    if (command == Commands::kCmdInputPicture)
        CallHook(hooks.picturePage.SetInputPictureValue, position, index, byteAt(d, 2));
    else
        CallHook(hooks.picturePage.SetOutputPictureValue, position, index, byteAt(d, 2));
}

// Takes a timing only when the read and alternate flags are both set; one of them alone is
// ignored.
void VideoWallDispatcher::onSignalTiming(const QByteArray &d, int unit) {
    if (d.size() < kTimingReply ||
        (byteAt(d, 1) & (CommandBytes::kPortRead | CommandBytes::kPortAlternate)) !=
            (CommandBytes::kPortRead | CommandBytes::kPortAlternate))
        return;
    // Only a reply of exactly nine bytes carries a type flag at the end. It goes through
    // DispatchReply as a type report of its own before the timing is stored.
    if (d.size() == kTimingWithType) {
        const int type = byteAt(d, 8) != 0 ? kTypeOfTimingWithTypeOn : kTypeOfTimingWithTypeOff;
        // Four bytes, as the units send a type report: never taken for a terminal-type answer.
        DispatchReply(Commands::kCmdPortType, Bytes({byteAt(d, 0), 0xE0, type, 0}), unit);
    }
    const std::optional<int> global = globalPort(d, unit);
    if (!global)
        return;
    const bool isInput = (byteAt(d, 1) & CommandBytes::kPortInput) != 0;
    VideoWallProgram::SignalInfo signal;
    // High byte first: 0x07 and 0x80 give 7 * 256 + 128 = 1920.
    signal.width = byteAt(d, 2) * 256 + byteAt(d, 3);
    signal.height = byteAt(d, 4) * 256 + byteAt(d, 5);
    // A reported 1920 x 2160 is stored as 3840 x 2160; both values must match, so 1920 x 1080
    // stays as it is.
    if (signal.width == kUhdSingleWidth && signal.height == kUhdHeight)
        signal.width = kUhdWidth;
    signal.progressive = std::uint8_t(byteAt(d, 6));
    signal.refreshHz = byteAt(d, 7);
    m_state.ports.SetPortSignalInfo(*global, signal, true, isInput);
    if (isInput && *global < m_state.ports.inputCount())
        CallHook(hooks.signalPage.ShowInputSignalText, *global);
    else if (!isInput && *global < m_state.ports.outputCount())
        CallHook(hooks.signalPage.ShowOutputSignalText, *global);
}

// Stores nothing itself: it rewrites the status as the single replies the other cases understand
// and feeds them back through DispatchReply. The alternate flag chooses between one timing and a
// set of values picked by a mask.
void VideoWallDispatcher::onPortStatus(const QByteArray &d, int unit) {
    if (d.size() < kTimingReply)
        return;
    const bool isInput = (byteAt(d, 1) & CommandBytes::kPortInput) != 0;
    // What the status says is shown; an answer the closed read-all named failed asks for nothing,
    // here or on the pages it reaches.
    const std::optional<int> global = globalPort(d, unit);
    const bool late = global && m_readAll.lateAfterClosing(portWords(isInput, *global));
    // Set before the nested DispatchReply calls, so the pages they reach see it, and put back on
    // either way out.
    const QScopedValueRollback asking(m_answerAsksForNothing, late);
    if (byteAt(d, 1) & CommandBytes::kPortAlternate) {
        // Cut to eight bytes so that a longer status is not taken for the nine-byte timing with a
        // type flag.
        QByteArray timing = d.left(kTimingReply);
        timing[1] = char(isInput ? 0xE0 : 0xA0);
        // Byte 6 packs two values: 0xBC gives scan 1 from the top bit and refresh 60 from the
        // other seven. Both are read from d, so overwriting timing[6] first does no harm.
        timing[6] = char((byteAt(d, 6) >> 7) & 1);
        timing[7] = char(byteAt(d, 6) & 0x7F);
        DispatchReply(kCmdSignalTiming, timing, unit);
        const int port = byteAt(d, 0);
        if (!isInput && port < m_state.ports.outputCount() &&
            m_state.ports.output(port)->boardType == BoardType::kHdmiDirect && !late)
            send(TerminalType(std::uint8_t(port), true, 0));
        return;
    }
    // The presence mask: one reply of its own for each value the status holds.
    struct Part {
        int bit;
        std::uint8_t command;
        // Flag byte to send for an input or an output, index of the value in the status, and
        // length of the reply to build.
        int inputFlags, outputFlags, valueByte, length;
    };
    static constexpr Part kParts[] = {
        {0x08, Commands::kCmdPortType, 0xE0, 0xA0, 3, 4},
        {0x04, Commands::kCmdPortType, 0xC0, 0x80, 4, 4},
        {0x02, Commands::kCmdPortFormat, 0xE0, 0xA0, 5, 3},
        {0x01, Commands::kCmdPortFormat, 0xC0, 0x80, 6, 3},
        {0x10, kCmdMirror, 0xC0, 0x80, 7, 3},
    };
    const int mask = byteAt(d, 2);
    // With mask 0x0A on an input, byte 3 goes out as a type and byte 5 as a format, both with
    // flags 0xE0; the other entries are skipped.
    for (const Part &p : kParts) {
        if ((mask & p.bit) == 0)
            continue;
        QByteArray reply =
            Bytes({byteAt(d, 0), isInput ? p.inputFlags : p.outputFlags, byteAt(d, p.valueByte)});
        // Without this padding, a plain type report of an HDBT output would be read by onPortType
        // as its terminal type.
        if (p.length == 4)
            reply += '\0';
        DispatchReply(p.command, reply, unit);
    }
}

void VideoWallDispatcher::onTerminalType(const QByteArray &d) {
    const int outputs = m_state.ports.outputCount();
    // The test for zero outputs must precede the modulo below, which would otherwise divide by
    // zero.
    if (d.size() < kShortReply || outputs == 0)
        return;
    // A port past the table wraps: 10 with 8 outputs lands on 2.
    const int port = byteAt(d, 0) % outputs;
    m_state.ports.SetOutputTerminalType(port, byteAt(d, 2));
    CallHook(hooks.signalPage.ShowOutputHdcpRow, port);
}

void VideoWallDispatcher::onAudioSelect(const QByteArray &d) {
    if (d.size() < kShortReply)
        return;
    const int port = byteAt(d, 0);
    // Unlike the terminal type, a port past the table is dropped here, not wrapped.
    if (port >= m_state.ports.inputCount())
        return;
    m_state.ports.SetInputAudioSelect(port, byteAt(d, 2));
    CallHook(pages.ShowInputAudioSelect, port, false);
}
