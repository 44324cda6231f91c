/*
 * Answers the port commands of one switcher from two lists of ports, inputs and outputs. answer()
 * picks the side from the flags, finds the addressed ports and either handles the command itself
 * or passes it to the type and status helpers, which can return several replies in a fixed order.
 * Settings apply to each addressed port, while reads concern exactly one. There is no locking
 * here, and port() hands out references into the lists, so the owner must guard those too.
 */
#include "testkit/fake_ports.h"

#include "testkit/fake_bytes.h"

namespace {

using FakeBytes::byteAt;
using FakeBytes::Bytes;

constexpr int kRead = 0x80;
constexpr int kInput = 0x40;
constexpr int kAlternate = 0x20;
constexpr int kAllPorts = 254;
constexpr int kMirrorBoard = 14;
/// Parts of the status form: type with and without the alternate flag, format with and without.
constexpr int kInputParts = 0x09;
constexpr int kOutputParts = 0x0F;

constexpr std::uint8_t kType = 0xB0;
constexpr std::uint8_t kFormat = 0xB1;
constexpr std::uint8_t kTiming = 0xB6;
constexpr std::uint8_t kStatus = 0xB7;
constexpr std::uint8_t kTerminal = 0xB9;
constexpr std::uint8_t kMirror = 0xBA;
constexpr std::uint8_t kInputEdidMode = 0xC4;
constexpr std::uint8_t kTestPattern = 0xD8;
constexpr std::uint8_t kOption = 0x49;

bool IsPortCommand(std::uint8_t c) {
    return c == kType || c == kFormat || c == kTiming || c == kStatus || c == kTerminal || c == kMirror ||
           c == kInputEdidMode || c == kTestPattern || c == kOption;
}

} // namespace

// Each port starts as its own copy of the given template; a negative count is taken as 0.
FakePorts::FakePorts(int inputs, int outputs, const Port &input, const Port &output)
    : m_inputs(std::size_t(std::max(0, inputs)), input),
      m_outputs(std::size_t(std::max(0, outputs)), output) {}

// The request's first two bytes are returned, padded with zeros if it is shorter, so the answer
// has 9 bytes. Each date byte holds two decimal digits, as 0x24 for the year 24.
QByteArray FakePorts::BoardVersion(const QByteArray &request) {
    return request.left(2).leftJustified(2, '\0') + Bytes({0x20, 0x24, 0x06, 0x15, 0x09, 0x30, 0x45});
}

std::vector<FakePorts::Port *> FakePorts::portsOf(int p, bool input) {
    std::vector<Port *> ports;
    std::vector<Port> &all = side(input);
    for (int k = 0; k < int(all.size()); ++k)
        if (p == kAllPorts || p == k)
            ports.push_back(&all[std::size_t(k)]);
    return ports;
}

// No value tells the caller that the command belongs elsewhere; an empty list means it was a port
// command that gets no answer.
std::optional<QList<FakePorts::Reply>> FakePorts::answer(std::uint8_t command, const QByteArray &d) {
    if (!IsPortCommand(command))
        return std::nullopt;
    if (d.size() < 3)
        return QList<Reply>{};
    const int p = byteAt(d, 0);
    const int flags = byteAt(d, 1);
    // 0xC4 concerns inputs even when bit 6 is not set.
    const bool input = command == kInputEdidMode || (flags & kInput);
    const bool read = flags & kRead;
    const std::vector<Port *> ports = portsOf(p, input);
    // The emptiness test must come first, as front() needs an element. Silence blocks reads alone:
    // a setting sent to a silent port is still kept and echoed.
    if (ports.empty() || (read && (p == kAllPorts || ports.front()->silent)))
        return QList<Reply>{};
    Port &first = *ports.front();
    switch (command) {
    case kType:
        return typeAnswer(d, ports);
    case kStatus:
        return read ? statusAnswer(p, flags, first) : QList<Reply>{};
    // A setting is echoed without touching the stored width, height or refresh.
    case kTiming:
        return read ? QList<Reply>{{kTiming, signal(p, input, first)}} : QList<Reply>{{command, d}};
    case kOption: {
        if (d.size() < 4)
            return QList<Reply>{};
        // An option that was not set before reads as 0, because the map's operator[] creates it
        // with that value.
        if (read)
            return QList<Reply>{{command, Bytes({p, kRead, byteAt(d, 2), first.options[byteAt(d, 2)]})}};
        for (Port *port : ports)
            port->options[byteAt(d, 2)] = byteAt(d, 3);
        return QList<Reply>{{command, d}};
    }
    default:
        if (read)
            return QList<Reply>{{command, Bytes({p, flags, valueOf(command, flags, first)})}};
        for (Port *port : ports)
            valueOf(command, flags, *port) = byteAt(d, 2);
        return QList<Reply>{{command, d}};
    }
}

// Returning a reference lets reads and settings share one choice of field. For the format, flags
// 0x20 (output, alternate) pick signalFormat, while 0x60 (input, alternate) still picks format.
int &FakePorts::valueOf(std::uint8_t command, int flags, Port &port) {
    switch (command) {
    case kFormat:
        return (flags & (kInput | kAlternate)) == kAlternate ? port.signalFormat : port.format;
    case kTerminal:
        return port.terminal;
    case kMirror:
        return port.mirror;
    case kTestPattern:
        return port.testPattern;
    default:
        return port.edidMode;
    }
}

QList<FakePorts::Reply> FakePorts::typeAnswer(const QByteArray &d, const std::vector<Port *> &ports) {
    const int p = byteAt(d, 0);
    const int flags = byteAt(d, 1);
    const bool input = flags & kInput;
    const Port &port = *ports.front();
    // An input's type is kept for flags 0x60, an output's for 0x00; with 0x40 or 0x20 the frame is
    // echoed but nothing changes.
    if (!(flags & kRead)) {
        // Inputs report their board with the alternate flag, outputs without it.
        if (bool(flags & kAlternate) == input)
            for (Port *each : ports)
                each->boardType = byteAt(d, 2);
        return {{kType, d}};
    }
    if (!input)
        return {{kType, Bytes({p, flags, port.boardType})}};
    return {{kType, Bytes({p, flags, port.boardType, port.boardModel})},
            {kTiming, signal(p, true, port)},
            {kFormat, Bytes({p, kRead | kInput, port.format})}};
}

// The size goes high byte first: 1920 x 1080 becomes 0x07, 0x80, 0x04, 0x38. The flags are built
// here and not taken from the request, so they carry the alternate bit even in the answer to a
// type read.
QByteArray FakePorts::signal(int p, bool input, const Port &port) {
    return Bytes({p,
                  kRead | kAlternate | (input ? kInput : 0),
                  port.width >> 8,
                  port.width & 0xFF,
                  port.height >> 8,
                  port.height & 0xFF,
                  1,
                  port.refresh});
}

// Differs from signal() in the last two bytes: the refresh rate shares its byte with bit 7, so 60
// becomes 0xBC, and the board follows. The mask keeps a rate above 127 from spilling into that
// bit.
QByteArray FakePorts::timing(int p, bool input, const Port &port) const {
    return Bytes({p,
                  kRead | kAlternate | (input ? kInput : 0),
                  port.width >> 8,
                  port.width & 0xFF,
                  port.height >> 8,
                  port.height & 0xFF,
                  0x80 | (port.refresh & 0x7F),
                  port.boardModel});
}

QList<FakePorts::Reply> FakePorts::statusAnswer(int p, int flags, const Port &port) const {
    const bool input = flags & kInput;
    QList<Reply> replies{{kStatus, timing(p, input, port)}};
    if (flags & kAlternate)
        return replies;
    const int side = kRead | (input ? kInput : 0);
    // Both forms have four value slots after the parts byte. An input fills the first and last,
    // which matches bits 0 and 3 of its parts value 0x09; an output's 0x0F marks all four.
    QByteArray status =
        input ? Bytes({p, side, kInputParts, port.boardType, 0, 0, port.format, port.boardModel})
              : Bytes({p,
                       side,
                       kOutputParts,
                       0,
                       port.boardType,
                       port.signalFormat,
                       port.format,
                       port.boardModel});
    // The small matrix is tested first, so its form has 10 bytes for either side even with board
    // 14. Otherwise just an output with board 14 grows to 9 bytes.
    if (m_form == StatusForm::SmallMatrix)
        status += Bytes({port.mirror, port.testPattern});
    else if (!input && port.boardModel == kMirrorBoard)
        status += Bytes({port.mirror});
    replies.append({kStatus, status});
    return replies;
}
