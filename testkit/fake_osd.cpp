/*
 * Answers OSD command frames as a device would, keeping a separate display state for each output
 * and a display flag for each input. answer() checks the command and length, deals with input
 * display, time sync and modes first, then sends a read to read() for one port or a write to
 * write() for each addressed port. It holds m_lock from before the first look at shared state
 * until it returns, so the private helpers take no lock. The public accessors lock for themselves
 * and must not be called from inside it, since std::mutex is not recursive.
 */
#include "testkit/fake_osd.h"

#include "testkit/fake_bytes.h"
#include "testkit/fake_frame.h"

namespace {

constexpr int kRead = 0x80;
constexpr int kInput = 0x40;
constexpr int kAllPorts = 254;
constexpr int kAllOfSide = 255;
constexpr int kLastConfigFrame = 0x08;
constexpr int kConfigFlags = 0x17; // text mode, Self-Clocking, hidden
constexpr int kConfigHeader = 9;
constexpr int kConfigTail = 5;
constexpr int kLineReadFlags = 0xA3;
constexpr char kAnsweringUnit = 0;

using FakeBytes::byteAt;
using FakeBytes::Bytes;

/// Data bytes a write of the command must hold to be kept.
int WriteLength(std::uint8_t command) {
    // The counts include the port and flags bytes: 0x82 needs port, flags, font and size, so 4,
    // and a glyph write (0xBB) needs 3 + 32 = 35.
    switch (command) {
    case 0x81:
        return 6;
    case 0x82:
    case 0x85:
    case 0x89:
        return 4;
    case 0x83:
        return 5;
    case 0x84:
        return kConfigHeader;
    case 0xBB:
        return 3 + FakeOsd::kGlyphBytes;
    default:
        return 3;
    }
}

bool IsOsdCommand(std::uint8_t command) {
    return (command >= 0x80 && command <= 0x89) || command == 0xBB;
}

} // namespace

QByteArray FakeOsd::DefaultSettings() {
    return QByteArray::fromHex("0000010a010000800188560000");
}

FakeOsd::FakeOsd(int outputs, int inputs, bool unitByte)
    : m_outputs(std::size_t(std::max(0, outputs))), m_inputDisplay(std::size_t(std::max(0, inputs)), 1),
      m_unitByte(unitByte) {}

// Adding a char to a QByteArray prepends it, so with the unit byte on, [3, 0x80, 128] goes out as
// [0, 3, 0x80, 128].
QByteArray FakeOsd::answerFrame(std::uint8_t command, const QByteArray &data) const {
    return FakeFrame::build(command, m_unitByte ? kAnsweringUnit + data : data);
}

QByteArray FakeOsd::ModeStoreReport(int port, bool recall, int mode, int unit) {
    return FakeFrame::build(0x88, Bytes({unit, port, recall ? kRead : 0, mode}));
}

// The pointers lead into m_outputs, which keeps its size after construction, and are used under
// the caller's lock. A port outside the device gives an empty list.
std::vector<FakeOsd::OutputState *> FakeOsd::portsOf(int port) {
    std::vector<OutputState *> states;
    for (int p = 0; p < int(m_outputs.size()); ++p)
        if (port == kAllPorts || port == p)
            states.push_back(&m_outputs[std::size_t(p)]);
    return states;
}

// The frame must hold at least its command byte at index 2; the length is at index 3 and the data
// start at 4. No value means the frame is not an OSD command, while an empty list means it is one
// that gets no answer.
std::optional<QList<QByteArray>> FakeOsd::answer(const QByteArray &frame) {
    const std::uint8_t command = std::uint8_t(frame.at(2));
    if (!IsOsdCommand(command))
        return std::nullopt;
    const QByteArray d = frame.mid(4, byteAt(frame, 3));
    std::lock_guard lock(m_lock);
    // A read needs just 3 bytes whatever the command, so a 3-byte 0x82 is answered as a read but
    // dropped as a write.
    const bool isRead = d.size() >= 2 && (byteAt(d, 1) & kRead);
    if (d.size() < (isRead ? 3 : WriteLength(command)))
        return QList<QByteArray>{};
    const int flags = byteAt(d, 1);
    // 255 names every output for 0x87 only; elsewhere it is a port outside the chain.
    const int port = command == 0x87 && byteAt(d, 0) == kAllOfSide ? kAllPorts : byteAt(d, 0);

    // This comes before portsOf() because the port number counts inputs here and has to be checked
    // against m_inputDisplay, not against the outputs.
    if (command == 0x87 && (flags & kInput)) {
        const bool every = port == kAllPorts;
        if (!every && port >= int(m_inputDisplay.size()))
            return QList<QByteArray>{};
        if (isRead)
            return every ? QList<QByteArray>{}
                         : QList<QByteArray>{
                               answerFrame(command, Bytes({port, flags, m_inputDisplay[std::size_t(port)]}))};
        for (int i = 0; i < int(m_inputDisplay.size()); ++i)
            if (every || i == port)
                m_inputDisplay[std::size_t(i)] = byteAt(d, 2);
        return QList<QByteArray>{answerFrame(command, d)};
    }
    // Taken before the ports are looked up, or the digits would be stored as a text line on every
    // output.
    if (command == 0x85 && port == kAllPorts) {
        m_timeSync = d.mid(4);
        return QList<QByteArray>{frame};
    }
    const std::vector<OutputState *> ports = portsOf(port);
    if (ports.empty())
        return QList<QByteArray>{};
    // Bit 7 means recall here, so this must come before the isRead branch, where a recall would
    // reach read() and get no answer. A mode number of 9 or more, or a recall of a mode not yet
    // stored, changes nothing, yet the frame is still echoed.
    if (command == 0x88) {
        const bool recall = flags & kRead;
        const int mode = byteAt(d, 2);
        if (mode < kModes) {
            for (OutputState *state : ports) {
                if (!recall)
                    state->modes[std::size_t(mode)] = state->now;
                else if (state->modes[std::size_t(mode)])
                    state->now = *state->modes[std::size_t(mode)];
            }
        }
        return QList<QByteArray>{frame};
    }
    // One answer describes one port, so a read of port 254 gets none. Past this check the port is
    // a valid index for read().
    if (isRead)
        return port == kAllPorts ? QList<QByteArray>{} : read(command, port, d);
    for (OutputState *state : ports)
        write(command, *state, d);
    if (command == 0x81 || command == 0x84 || command == 0x85)
        return QList<QByteArray>{frame};
    return QList<QByteArray>{answerFrame(command, d)};
}

QList<QByteArray> FakeOsd::read(std::uint8_t command, int port, const QByteArray &d) {
    const Port &p = m_outputs[std::size_t(port)].now;
    switch (command) {
    case 0x80:
        return {answerFrame(command, Bytes({port, kRead, p.transparent}))};
    // Positions travel high byte first: x = 300 is sent as 1, 44, and write() joins it again as 1
    // * 256 + 44.
    case 0x81:
        return {
            answerFrame(command, Bytes({port, kRead | p.place, p.x >> 8, p.x & 0xFF, p.y >> 8, p.y & 0xFF}))};
    case 0x82:
        return {answerFrame(command, Bytes({port, kRead, p.font, p.fontSize}))};
    case 0x83: {
        const bool back = byteAt(d, 1) & 1;
        const std::array<int, 3> &c = back ? p.backColour : p.textColour;
        return {answerFrame(command, Bytes({port, kRead | (back ? 1 : 0), c[0], c[1], c[2]}))};
    }
    case 0x84: {
        QByteArray settings = p.settings;
        // Works on a copy, so the read bit gets into the answer but not into the stored settings.
        settings[0] = char(kRead | (byteAt(settings, 0) & kConfigFlags));
        QList<QByteArray> answers{answerFrame(command, char(port) + settings)};
        for (const auto &[line, text] : p.lines)
            answers << answerFrame(0x85, Bytes({port, kLineReadFlags, line, 0}) + text);
        return answers;
    }
    case 0x86:
        return {answerFrame(command, Bytes({port, kRead, p.alpha}))};
    case 0x87:
        return {answerFrame(command, Bytes({port, kRead, p.display}))};
    case 0x89:
        return {answerFrame(command, Bytes({port, kRead, p.width, p.height}))};
    case 0xBB: {
        const int glyph = d.size() >= 3 ? byteAt(d, 2) : kGlyphs;
        if (glyph >= kGlyphs)
            return {};
        QByteArray bytes = p.glyphs[std::size_t(glyph)];
        // A glyph that was not written yet is an empty array; padding gives the answer its full 32
        // bytes.
        bytes.resize(kGlyphBytes, '\0');
        return {answerFrame(command, Bytes({port, kRead, glyph}) + bytes)};
    }
    default:
        return {};
    }
}

// Relies on answer() having checked the length against WriteLength(). It takes the whole
// OutputState because a settings block may span several calls.
void FakeOsd::write(std::uint8_t command, OutputState &state, const QByteArray &d) {
    Port &p = state.now;
    switch (command) {
    case 0x80:
        p.transparent = byteAt(d, 2);
        break;
    case 0x81:
        p.place = byteAt(d, 1) & 0x1F;
        p.x = byteAt(d, 2) * 256 + byteAt(d, 3);
        p.y = byteAt(d, 4) * 256 + byteAt(d, 5);
        break;
    case 0x82:
        p.font = byteAt(d, 2);
        p.fontSize = byteAt(d, 3);
        break;
    case 0x83: {
        std::array<int, 3> &c = (byteAt(d, 1) & 1) ? p.backColour : p.textColour;
        c = {byteAt(d, 2), byteAt(d, 3), byteAt(d, 4)};
        break;
    }
    case 0x84: {
        // A block of several frames counts once its last frame came: bytes 9 to 13 of a read are
        // the first five of the block.
        state.pendingBlock += d.mid(kConfigHeader);
        if (!(byteAt(d, 1) & kLastConfigFrame))
            break;
        // The padding keeps the settings at 13 bytes even when the block was shorter than five: 1
        // flags byte, 7 bytes from d and 5 from the tail. The flags and those 7 bytes come from
        // the last frame, the tail from the start of the collected block. The mask strips the
        // last-frame bit, so 0x18 is stored as 0x10.
        QByteArray tail = state.pendingBlock.left(kConfigTail);
        tail.resize(kConfigTail, '\0');
        p.settings = char(byteAt(d, 1) & kConfigFlags) + d.mid(2, kConfigHeader - 2) + tail;
        state.pendingBlock.clear();
        break;
    }
    case 0x85:
        // Writing the same line again replaces its text; an empty text still leaves an entry,
        // which a settings read reports.
        p.lines[byteAt(d, 2)] = d.mid(4);
        break;
    case 0x86:
        p.alpha = byteAt(d, 2);
        break;
    case 0x87:
        p.display = byteAt(d, 2);
        break;
    case 0x89:
        p.width = byteAt(d, 2);
        p.height = byteAt(d, 3);
        break;
    case 0xBB:
        // A glyph number of 20 or more is not stored, though answer() still reports the write.
        if (byteAt(d, 2) < kGlyphs)
            p.glyphs[std::size_t(byteAt(d, 2))] = d.mid(3, kGlyphBytes);
        break;
    default:
        break;
    }
}

// Returns a copy, so a test can examine it while the device goes on answering. An unknown port
// throws std::out_of_range.
FakeOsd::Port FakeOsd::output(int port) const {
    std::lock_guard lock(m_lock);
    return m_outputs.at(std::size_t(port)).now;
}

// Replaces the current state alone; stored modes and a half-received settings block stay as they
// were.
void FakeOsd::setOutput(int port, const Port &value) {
    std::lock_guard lock(m_lock);
    m_outputs.at(std::size_t(port)).now = value;
}

int FakeOsd::inputDisplay(int input) const {
    std::lock_guard lock(m_lock);
    return m_inputDisplay.at(std::size_t(input));
}

void FakeOsd::setInputDisplay(int input, int on) {
    std::lock_guard lock(m_lock);
    m_inputDisplay.at(std::size_t(input)) = on;
}

QByteArray FakeOsd::timeSync() const {
    std::lock_guard lock(m_lock);
    return m_timeSync;
}
