/*
 * Builds the frames of the on-screen-display and video-wall commands and pairs each with the
 * answer or echo it awaits and a timeout. Nothing is sent here: callers get a DeviceCommand, a
 * list of them for jobs of several frames, or bare frame bytes. Most builders lay out the data as
 * the port or output, a flags byte and the values, then hand it to the small helpers in the
 * unnamed namespace, which add the usual timeout. The functions keep no state between calls, so
 * only the order inside a returned list matters.
 */
#include "switcher/wall/osd_wall_commands.h"

#include "switcher/link/frame_codec.h"

using namespace CommandBytes;

namespace Commands {

namespace {

// The two waits derived from kOsd are multiples of it, so a change to the base OSD timeout moves
// them as well.
constexpr int kOsdConfigTimeout = 10 * CommandTimeout::kOsd;
constexpr int kOsdLineEchoTimeout = 3 * CommandTimeout::kOsd;
constexpr int kGlyphAllPortsTimeout = 300;
constexpr int kSaveScenarioTimeout = 4000;
constexpr int kLoadScenarioTimeout = 6000;
constexpr int kInputSideTimeout = CommandTimeout::kPort / 2;
// As a port number this value picks the longer wait in OsdGlyph.
constexpr int kAllPorts = 254;

// Bits of the flags byte of a configuration frame; bits 0 and 1 below them hold the text mode.
// kReadFlag also marks the read form of the other commands, always in data byte 1.
constexpr int kConfigLastFrame = 0x08;
constexpr int kConfigHidden = 0x10;
constexpr int kConfigSelfClocking = 0x04;
constexpr int kReadFlag = 0x80;

DeviceCommand Osd(std::uint8_t command, std::initializer_list<int> bytes) {
    return NoReply(command, Data(bytes), CommandTimeout::kOsd);
}

/// A read of the OSD, answered with its own command (the value, with a unit byte first on a chain).
DeviceCommand OsdRead(std::uint8_t command, std::initializer_list<int> bytes) {
    return WithReply(command, Data(bytes), AnswerOf(command, CommandTimeout::kOsd));
}

// Common body of Mirror and TestPattern, which differ only in the command code. The input side
// waits half as long as the output side.
DeviceCommand PortValue(
    std::uint8_t command, std::uint8_t port, bool read, bool input, bool alternate, std::uint8_t value) {
    const int timeout = input ? kInputSideTimeout : CommandTimeout::kPort;
    return NoReply(command, Data({port, PortFlags(read, input, alternate), value}), timeout);
}

} // namespace

DeviceCommand OsdBkTransparent(std::uint8_t port, std::uint8_t on) {
    return Osd(kCmdOsdBkTransparent, {port, 0x00, on});
}

DeviceCommand OsdPosition(std::uint8_t port, bool absolute, int place, int x, int y) {
    // Bit 4 of byte 1 marks the absolute form. The relative form masks the place to four bits so
    // that it can't set that bit: 0x1A goes out as 0x0A. An absolute x of 1920 (0x0780) goes out
    // as 07 80. Both forms carry six data bytes.
    const QByteArray data =
        absolute ? Data({port, 0x10, x >> 8, x, y >> 8, y}) : Data({port, place & 0x0F, 0, 0, 0, 0});
    const QByteArray frame = BuildFrame(kCmdOsdPosition, data);
    return {frame, EchoOf(frame, CommandTimeout::kOsd), CommandTimeout::kOsd};
}

DeviceCommand OsdFont(std::uint8_t port, std::uint8_t font, std::uint8_t size) {
    // The device wants 3 added to the sizes whose glyphs are 96, 112 or 144 pixels high.
    const int glyph = (size >> 1) + 32;
    // The shift drops the lowest bit, so two sizes share each height: 128 and 129 both give 64 +
    // 32 = 96 and are sent as 131 and 132. Size 130 gives 97 and is sent unchanged. The highest
    // adjusted size, 225, becomes 228 and still fits its byte.
    const int sent = glyph == 96 || glyph == 112 || glyph == 144 ? size + 3 : size;
    return Osd(kCmdOsdFont, {port, 0x00, font, sent});
}

DeviceCommand OsdColour(std::uint8_t port, std::uint8_t selector, std::uint32_t colour) {
    // All-ones and all-zeros are reserved on the wire; the nearest colours stand in for them.
    int b0 = colour & 0xFF, b1 = (colour >> 8) & 0xFF, b2 = (colour >> 16) & 0xFF;
    // All three bytes must match before anything is replaced: FF FF FE passes unchanged. Bits
    // above the lowest 24 are dropped, and 0x123456 is sent as 56 34 12.
    if (b0 == 0xFF && b1 == 0xFF && b2 == 0xFF)
        b0 = b1 = b2 = 0xFE;
    else if (b0 == 0 && b1 == 0 && b2 == 0)
        b0 = b1 = b2 = 0x01;
    return Osd(kCmdOsdColour, {port, selector, b0, b1, b2});
}

QByteArray BuildOsdConfigFrame(const OsdConfigHeader &h, bool read, bool last, const QByteArray &data) {
    // The text mode is masked so that it can't spill into the flag bits. Text mode 2,
    // self-clocking, in the last frame gives 0x02 + 0x04 + 0x08 = 0x0E; hidden makes it 0x1E.
    const int flags = (h.textMode & 0x03) | (h.selfClocking ? kConfigSelfClocking : 0) |
                      (last ? kConfigLastFrame : 0) | (h.hidden ? kConfigHidden : 0) | (read ? kReadFlag : 0);
    const QByteArray header = Data(
        {h.port, flags, h.date, h.time, h.updateSeconds, h.saveMinutes, h.dateColumn, h.timeColumn, h.idRow});
    return BuildFrame(kCmdOsdConfig, header + data);
}

DeviceCommands OsdConfig(const OsdConfigHeader &header, const QByteArray &data) {
    // Blocks longer than one frame go out in frames of 74 bytes; only the last frame is marked.
    DeviceCommands commands;
    int offset = 0;
    // The body runs before the test, so empty data still yields one frame, with the header alone
    // and marked last. With 150 bytes the parts are 74, 74 and 2; with 148 the second part is
    // already the last, because offset is advanced before the comparison. Each frame repeats the
    // whole header.
    do {
        const QByteArray part = data.mid(offset, kOsdConfigDataPerFrame);
        offset += kOsdConfigDataPerFrame;
        const bool last = offset >= data.size();
        const QByteArray frame = BuildOsdConfigFrame(header, false, last, part);
        commands.append({frame, EchoOf(frame, kOsdConfigTimeout), kOsdConfigTimeout});
    } while (offset < data.size());
    return commands;
}

DeviceCommand OsdConfigRead(std::uint8_t port) {
    // Twelve zeros follow the flag, so the read form is 14 data bytes long whatever the settings
    // are. The answer is awaited under the same command code, for the long configuration timeout.
    return WithReply(kCmdOsdConfig,
                     Data({port, kReadFlag}) + QByteArray(12, '\0'),
                     AnswerOf(kCmdOsdConfig, kOsdConfigTimeout));
}

QByteArray
BuildOsdLineFrame(std::uint8_t port, int mode, std::uint8_t b2, std::uint8_t b3, const QByteArray &text) {
    // The special mode has to be tested before masking: -1 AND 3 would give plain mode 3.
    const int modeByte = mode == -1 ? 0x23 : (mode & 0x03);
    // Four leading bytes and at most 251 of text make 255, the most a frame's length byte can
    // count. Longer text is cut without notice.
    return FullLengthFrame(kCmdOsdLine, Data({port, modeByte, b2, b3}) + text.left(kOsdLineMaxText));
}

DeviceCommand
OsdLine(std::uint8_t port, int mode, std::uint8_t b2, std::uint8_t b3, const QByteArray &text, bool osdBusy) {
    const QByteArray frame = BuildOsdLineFrame(port, mode, b2, b3, text);
    // An idle page sends text lines without any wait after them.
    if (!osdBusy)
        return {frame, std::nullopt, 0};
    return {frame, EchoOf(frame, kOsdLineEchoTimeout), kOsdLineEchoTimeout};
}

DeviceCommand OsdAlpha(std::uint8_t port, std::uint8_t alpha) {
    return Osd(kCmdOsdAlpha, {port, 0x00, alpha});
}

QByteArray BuildOsdAlphaFrame(std::uint8_t port) {
    return BuildFrame(kCmdOsdAlpha, Data({port, kReadFlag, 0x00}));
}

DeviceCommand OsdDisplay(std::uint8_t port, bool inputSide, std::uint8_t on) {
    // The input side changes two things together, the command code and bit 6 of byte 1.
    return Osd(inputSide ? kCmdInputOsdDisplay : kCmdOsdDisplay, {port, inputSide ? 0x40 : 0x00, on});
}

DeviceCommand OsdModeStore(std::uint8_t target, bool recall, std::uint8_t mode) {
    // Bit 7 here means recall rather than read; clear, it stores the mode.
    return Osd(kCmdOsdModeStore, {target, recall ? 0x80 : 0x00, mode});
}

DeviceCommand OsdSize(std::uint8_t port, std::uint8_t width, std::uint8_t height) {
    return Osd(kCmdOsdSize, {port, 0x00, width, height});
}

DeviceCommand OsdGlyph(bool read,
                       std::uint8_t port,
                       std::uint8_t glyph,
                       const std::array<std::uint8_t, kOsdGlyphBytes> &bytes) {
    // A read ignores the caller's bytes and sends zeros in their place, so both forms are 35 data
    // bytes long.
    QByteArray glyphBytes(kOsdGlyphBytes, '\0');
    if (!read)
        glyphBytes = QByteArray(reinterpret_cast<const char *>(bytes.data()), kOsdGlyphBytes);
    const int timeout = port == kAllPorts ? kGlyphAllPortsTimeout : CommandTimeout::kDefault;
    return NoReply(kCmdOsdGlyph, Data({port, read ? kReadFlag : 0x00, glyph}) + glyphBytes, timeout);
}

DeviceCommands RequestOsdSettings(std::uint8_t port) {
    // Each read has the length of its write form, with zeros where the values would stand. The
    // colour takes two reads, since its selector names one colour at a time.
    return {
        OsdRead(kCmdOsdDisplay, {port, kReadFlag, 0}),
        OsdRead(kCmdOsdBkTransparent, {port, kReadFlag, 0}),
        OsdRead(kCmdOsdSize, {port, kReadFlag, 0, 0}),
        OsdRead(kCmdOsdFont, {port, kReadFlag, 0, 0}),
        OsdRead(kCmdOsdAlpha, {port, kReadFlag, 0}),
        OsdRead(kCmdOsdPosition, {port, kReadFlag, 0, 0, 0, 0}),
        OsdRead(kCmdOsdColour, {port, 0x80 /* text */, 0, 0, 0}),
        OsdRead(kCmdOsdColour, {port, 0x81 /* background */, 0, 0, 0}),
    };
}

DeviceCommand
Splice(std::uint8_t output, std::uint8_t rows, std::uint8_t columns, std::uint8_t row, std::uint8_t column) {
    return NoReply(kCmdSplice, Data({output, 0x00, rows, columns, row, column}), CommandTimeout::kWall);
}

QByteArray BuildSpliceFrame(std::uint8_t output, const std::array<std::uint8_t, 10> &values, int length) {
    // values[0] is byte 2 of the frame data, and the length counts the output and the zero byte
    // too: 12 is 2 + 10, 9 is 2 + 6 + 1. The short form leaves out values[6], byte 8 of the long
    // one.
    const QByteArray all(reinterpret_cast<const char *>(values.data()), int(values.size()));
    const QByteArray head = Data({output, 0x00});
    if (length == 12)
        return BuildFrame(kCmdSplice, head + all);
    if (length == 9) // bytes 2 to 7, then what the long form carries as byte 9
        return BuildFrame(kCmdSplice, head + all.left(6) + all.mid(7, 1));
    return {};
}

DeviceCommand SpliceExt(std::uint8_t output, const std::array<std::uint8_t, 10> &values, int length) {
    // A length other than 9 or 12 leads to a command with an empty frame, so callers pass one of
    // these two.
    return {BuildSpliceFrame(output, values, length), std::nullopt, CommandTimeout::kWall};
}

DeviceCommand
Bezel(std::uint8_t output, std::uint8_t left, std::uint8_t right, std::uint8_t top, std::uint8_t bottom) {
    return NoReply(kCmdBezel, Data({output, 0x00, left, right, top, bottom}), CommandTimeout::kWall);
}

DeviceCommand SyncLock(std::uint8_t output, bool flag, std::uint8_t value) {
    return NoReply(kCmdSyncLock, Data({output, flag ? 0x80 : 0x00, value}), CommandTimeout::kWall);
}

DeviceCommand WallConfig(const QByteArray &data) {
    const QByteArray frame = FullLengthFrame(kCmdWallConfig, data);
    // A read (bit 7 of data byte 1) is answered with the wall the device keeps.
    if (data.size() >= 2 && (static_cast<std::uint8_t>(data.at(1)) & kReadFlag))
        return {frame, AnswerOf(kCmdWallConfig, CommandTimeout::kDefault), CommandTimeout::kDefault};
    return {frame, std::nullopt, CommandTimeout::kDefault};
}

DeviceCommand SaveScenarioOnDevice(std::uint8_t n) {
    // Saving and loading a scenario have waits of their own, far above the glyph one, and loading
    // gets the longer.
    return NoReply(kCmdSaveScenario, Data({n}), kSaveScenarioTimeout);
}

DeviceCommand LoadScenarioOnDevice(std::uint8_t n) {
    return NoReply(kCmdLoadScenario, Data({n}), kLoadScenarioTimeout);
}

DeviceCommand RequestScenarioList() {
    return WithReply(kCmdScenarioList, Data({0x00}), AnswerOf(kCmdScenarioList, CommandTimeout::kDefault));
}

DeviceCommand Mirror(std::uint8_t port, bool read, bool input, bool alternate, std::uint8_t value) {
    return PortValue(kCmdMirror, port, read, input, alternate, value);
}

DeviceCommand TestPattern(std::uint8_t port, bool read, bool input, bool alternate, std::uint8_t value) {
    return PortValue(kCmdTestPattern, port, read, input, alternate, value);
}

} // namespace Commands
