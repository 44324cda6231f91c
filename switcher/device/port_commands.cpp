/*
 * Builds the frames of the switching, port, EDID and CEC commands from plain arguments, without
 * reading device state or sending. A builder returns a DeviceCommand holding the frame, the
 * time-out and, where one is described, the answer to expect, given by its first bytes and its
 * length. Small helpers fix the layouts that several commands share, so a change in one of them
 * reaches all its callers. Arguments that a builder refuses come back as an empty command or an
 * empty list, which the caller has to recognise. MultiRouteTargets goes the other way and lists
 * the routes held in a payload.
 */
#include "switcher/device/port_commands.h"

#include "switcher/link/frame_codec.h"

using namespace CommandBytes;

namespace Commands {

namespace {

// Time-outs in milliseconds. PortType gives a write this longer time even though it awaits no
// answer to it.
constexpr int kPortTypeWriteTimeout = 1400;
constexpr int kStatusTimeout = 500;
constexpr int kPictureStepTimeout = 300;
// Used by PortFormat for the input side, which gets half the time of an output.
constexpr int kInputSideTimeout = CommandTimeout::kPort / 2;
/// The read-all's option requests go out without any wait: time-out 0, no attempt counted.
ExpectedReply AwaitNothing() {
    return Expect(false, {}, {}, 0, 0);
}

/// Answer of a read that the device confirms with "{{" command 0x03 port, or refuses with its error
/// answer "{{" 0xFF 0x03 port; both are 10-byte frames.
ExpectedReply
PortAnswer(bool awaited, std::uint8_t answerCommand, std::uint8_t port, int timeoutMs, bool clear = false) {
    // With awaited false the patterns are still filled in, but the command does not wait for them.
    // The length 10 belongs to answers with 3 data bytes, so a command with a longer answer needs
    // its own Expect.
    return Expect(awaited,
                  {ReplyStart(answerCommand, 3, {port}), ReplyStart(kCmdError, 3, {port})},
                  {10, 10},
                  timeoutMs,
                  2,
                  clear);
}

// The value is sent as given; callers with a plain on/off switch pass it through OnOff first.
DeviceCommand PortOption(int port, int flags, int function, int value, int timeoutMs) {
    return NoReply(kCmdPortOption, Data({port, flags, function, value}), timeoutMs);
}

// Only exactly 1 counts as on; 2 or -1 gives 0.
int OnOff(int on) {
    return on == 1 ? 1 : 0;
}

// Read sets bit 0x80 and the input side bit 0x40: reading an input gives 0xC0, writing an output
// gives 0.
std::uint8_t PictureSideBits(bool read, bool input) {
    return static_cast<std::uint8_t>(((read ? 2 : 0) + (input ? 1 : 0)) << 6);
}

DeviceCommand
Picture(std::uint8_t command, std::uint8_t port, bool read, bool input, int parameter, int value) {
    const bool query = value == -1;
    // The mask keeps the parameter out of the flag bits above it, so 17 would go as 1. Reading
    // parameter 2 of an input gives 0xC0 + 0x20 + 2 = 0xE2; with value -1 the query bit makes it
    // 0xF2 and the data byte is 0.
    const int flags = PictureSideBits(read, input) + 0x20 + (query ? 0x10 : 0) + (parameter & 0x0F);
    DeviceCommand picture = WithReply(command,
                                      Data({port, flags, query ? 0 : value}),
                                      PortAnswer(read, command, port, CommandTimeout::kPort, true));
    // Reads and queries are not marked, so a later command does not take their place while they
    // wait.
    if (!read && !query)
        picture.whileWaiting = WhileWaiting::Replace; // a bar held on a key outruns the link
    return picture;
}

DeviceCommand Cec(std::initializer_list<int> bytes) {
    return NoReply(kCmdCec, Data(bytes), CommandTimeout::kDefault);
}

} // namespace

DeviceCommand Route(int output, int input, bool largeMatrix, bool audioControl) {
    const std::uint8_t command = audioControl ? kCmdAudioRoute : FrameCodec::kCmdRoute;
    // On a small matrix the output becomes one bit of a byte, so 7 is the highest that fits: 1 <<
    // 8 would be 256.
    if (input < 0 || input > 0xFF || output < 0 || output > (largeMatrix ? 0xFF : 7))
        return {};
    // The two forms are not interchangeable. Output 3 is sent as 3 to a large matrix and as 0x08
    // to a small one; a 3 taken as a mask would mean outputs 0 and 1.
    const int outputByte = largeMatrix ? output : 1 << output;
    return NoReply(command, Data({input, outputByte}), CommandTimeout::kDefault);
}

DeviceCommand MultiRoute(const QByteArray &pairs) {
    return {BuildMultiRouteFrame(pairs), std::nullopt, CommandTimeout::kDefault};
}

// Splits the pairs, in their order, over as many frames as needed. One pair out of range refuses
// the whole list, including frames already built, so no partial switching results.
DeviceCommands MultiRoutePairs(const QList<RoutePair> &pairs) {
    DeviceCommands frames;
    QByteArray payload;
    for (qsizetype k = 0; k < pairs.size(); ++k) {
        const RoutePair &p = pairs[k];
        if (p.input < 0 || p.input > 0xFF || p.output < 0 || p.output > 0xFF)
            return {};
        if (payload.isEmpty())
            payload.append(char(kMultiRoutePairs));
        payload.append(char(p.input)).append(char(p.output));
        // A payload is closed when it holds the form byte plus the full number of pairs, or when
        // the last pair has been added; without the second test a shorter last frame would be
        // lost.
        if (payload.size() == 1 + 2 * kMaxPairsPerFrame || k + 1 == pairs.size()) {
            frames.append(MultiRoute(payload));
            payload.clear();
        }
    }
    return frames;
}

// Gives an empty list for an unknown form byte or for fewer than 3 bytes, the least that holds
// form, input and output.
QList<RoutePair> MultiRouteTargets(const QByteArray &payload) {
    QList<RoutePair> routes;
    if (payload.size() < 3)
        return routes;
    // The detour over uint8_t keeps bytes from 0x80 up positive where char is signed.
    const auto at = [&payload](qsizetype k) { return int(std::uint8_t(payload[k])); };
    switch (at(0)) {
    case kMultiRouteOne:
        routes.append({at(1), at(2)});
        break;
    case kMultiRoutePairs:
        // Needs both bytes of a pair, so an odd byte at the end is skipped.
        for (qsizetype k = 1; k + 1 < payload.size(); k += 2)
            routes.append({at(k), at(k + 1)});
        break;
    case kMultiRouteMask:
        // The mask starts at byte 2 with the highest bit first: output 0 is 0x80 of byte 2, output
        // 9 is 0x40 of byte 3. This is the reverse of the bit order in Route, where output 0 is
        // 0x01.
        for (int output = 0; 2 + output / 8 < payload.size(); ++output)
            if (at(2 + output / 8) & (0x80 >> (output % 8)))
                routes.append({at(1), output});
        break;
    default:
        break;
    }
    return routes;
}

DeviceCommand LcmText(const QByteArray &data) {
    return NoReply(kCmdLcmText, data, CommandTimeout::kDefault);
}

DeviceCommand ChainSetting(bool read, std::uint8_t a, std::uint8_t b) {
    // The frame carries b before a, and the first byte is 0 for a read and 1 for a write.
    return NoReply(kCmdChainSetting, Data({read ? 0 : 1, b, a}), CommandTimeout::kChainSetting);
}

DeviceCommand RequestBoardVersion(std::uint8_t boardType, std::uint8_t index) {
    // The device numbers board type 4 as 0x44 in this request.
    const int type = boardType == 4 ? 0x44 : boardType;
    return NoReply(kCmdBoardVersion, Data({index, type, 0, 0, 0, 0, 0, 0, 0}), CommandTimeout::kDefault);
}

DeviceCommand RequestModuleSettings() {
    return NoReply(kCmdModuleSettings, Data({0}), CommandTimeout::kDefault);
}

DeviceCommand ModuleAtCommand(const QByteArray &text) {
    return NoReply(kCmdModuleAtCommand, text, CommandTimeout::kDefault);
}

DeviceCommand BuildPortOptionBitsRequest() {
    return WithReply(kCmdPortOptionBits, Data({0x00, 0xF0, 0, 0, 0, 0}), AwaitNothing());
}

DeviceCommand BuildInputSelectMaskRequest() {
    // The same 12-byte layout as PortOptionMask, with zeros in place of the mask; 0xF0 is its 0x70
    // with the read bit 0x80 added.
    return WithReply(kCmdInputSelectMask, Data({0x00, 0xF0}) + QByteArray(10, '\0'), AwaitNothing());
}

DeviceCommand PortOptionMask(const std::array<std::uint8_t, 10> &mask) {
    const QByteArray bytes(reinterpret_cast<const char *>(mask.data()), int(mask.size()));
    return NoReply(kCmdInputSelectMask, Data({0x00, 0x70}) + bytes, CommandTimeout::kDefault);
}

DeviceCommand CmdBE(std::uint8_t value) {
    return NoReply(kCmdBE, Data({value}), CommandTimeout::kDefault);
}

DeviceCommand CmdD7(int kind, std::uint8_t value) {
    // Kinds from 2 up send the bare value; kind 1 and everything below it send three bytes that
    // differ only in the middle one.
    const QByteArray data = kind >= 2 ? Data({value}) : Data({0xFF, kind == 1 ? 0x40 : 0x00, value});
    return NoReply(kCmdD7, data, CommandTimeout::kDefault);
}

// The read form of SetPortOption5: the same option 5, with 0x80 added to its flags 0x30.
DeviceCommand QueryPortOption(std::uint8_t port) {
    // Answered [port, 0x80, option, value].
    return WithReply(kCmdPortOption,
                     Data({port, 0xB0, 5, 0xFF}),
                     Expect(true, {ReplyStart(kCmdPortOption, 4, {port})}, {11}, kStatusTimeout, 1));
}

DeviceCommand SetPortOption5(std::uint8_t port, std::uint8_t on) {
    return PortOption(port, 0x30, 5, on, CommandTimeout::kDefault);
}

DeviceCommand SetPortOption3(std::uint8_t port, std::uint8_t on) {
    return PortOption(port, 0x30, 3, on, CommandTimeout::kDefault);
}

DeviceCommand InputBind(int on) {
    return PortOption(0, 0x70, 1, OnOff(on), CommandTimeout::kDefault);
}

DeviceCommand ReportUpward(int on) {
    return PortOption(0, 0x70, 2, OnOff(on), CommandTimeout::kDefault);
}

DeviceCommand IrControl(int on) {
    return PortOption(0, 0x20, 4, OnOff(on), CommandTimeout::kDefault);
}

DeviceCommand NPlusOneBind(int on) {
    return PortOption(0, 0x70, 6, OnOff(on), CommandTimeout::kDefault);
}

DeviceCommand PortFormat(std::uint8_t port, bool read, bool input, bool alternate, std::uint8_t value) {
    const int timeout = input ? kInputSideTimeout : CommandTimeout::kPort;
    return NoReply(kCmdPortFormat, Data({port, PortFlags(read, input, alternate), value}), timeout);
}

// Changes only plain writes to an output on board type 6; other values pass through. Each chain
// tests the original value once, so for model 6 a 4 becomes 5 and stays 5; as two assignments in a
// row it would end as 8. On other models 6 becomes 7 and 7 becomes 10.
std::uint8_t TranslatePortFormatValue(
    std::uint8_t value, bool read, bool input, bool alternate, int outputBoardType, int outputBoardModel) {
    constexpr int kVgaBoard = 6;
    if (read || input || alternate || outputBoardType != kVgaBoard)
        return value;
    if (outputBoardModel == 6)
        return value == 4 ? 5 : value == 5 ? 8 : value;
    return value == 6 ? 7 : value == 7 ? 10 : value;
}

DeviceCommand CmdC4(std::uint8_t port, bool read, std::uint8_t value) {
    const QByteArray data = Data({port, (read ? 128 : 0) + 0x60, value});
    if (!read)
        return NoReply(kCmdC4, data, CommandTimeout::kPort);
    // Answered [port, flags, mode].
    return WithReply(
        kCmdC4, data, Expect(true, {ReplyStart(kCmdC4, 3, {port})}, {10}, CommandTimeout::kPort, 1));
}

// No answer is awaited, not even for the read form.
DeviceCommand CmdB5(std::uint8_t port, bool read, bool input, std::uint8_t value) {
    return NoReply(kCmdB5, Data({port, PictureSideBits(read, input), value}), CommandTimeout::kPort);
}

DeviceCommand EdidMode(bool read, std::uint8_t port, std::uint8_t value) {
    return NoReply(kCmdEdidMode, Data({port, read ? 0xC0 : 0x40, value}), CommandTimeout::kDefault);
}

DeviceCommand PortType(std::uint8_t port, bool read, bool input, bool alternate, int value) {
    // Wraps into 0 to 16, so stepping past either end comes round: 17 gives 0 and -1 gives 16. The
    // second % is needed because -1 % 17 is -1 in C++.
    const int type = read ? 0 : ((value % 17) + 17) % 17;
    // A read of an input's type is answered with the format command's code.
    const std::uint8_t answer = read && input ? kCmdPortFormat : kCmdPortType;
    return WithReply(kCmdPortType,
                     Data({port, PortFlags(read, input, alternate), type, 0}),
                     PortAnswer(read, answer, port, read ? CommandTimeout::kPort : kPortTypeWriteTimeout));
}

DeviceCommand TerminalType(std::uint8_t port, bool read, std::uint8_t value) {
    return WithReply(kCmdTerminalType,
                     Data({port, read ? 0x80 : 0, read ? 0 : value}),
                     PortAnswer(read, kCmdTerminalType, port, CommandTimeout::kPort));
}

DeviceCommand QueryOutputStatus(std::uint8_t port, bool input, bool alternate, bool smallModel) {
    // With port and flags in front the request has 10 data bytes for a small model and 8
    // otherwise, the same counts as in the answer patterns 0x0A and 0x08.
    const int zeros = smallModel ? 8 : 6;
    const QByteArray data = Data({port, PortFlags(true, input, alternate)}) + QByteArray(zeros, '\0');
    if (smallModel)
        return WithReply(
            kCmdOutputStatus,
            data,
            Expect(true,
                   {ReplyStart(kCmdOutputStatus, 0x0A, {port}), ReplyStart(kCmdError, 3, {port})},
                   {17, 17},
                   CommandTimeout::kPort,
                   1));
    // The 10-byte error answer matches a pattern but none of the lengths, so it is never taken.
    return WithReply(kCmdOutputStatus,
                     data,
                     Expect(true,
                            {ReplyStart(kCmdOutputStatus, 0x08, {port}),
                             ReplyStart(kCmdError, 3, {port}),
                             ReplyStart(kCmdOutputStatus, 0x09, {port})},
                            {15, 15, 16},
                            kStatusTimeout,
                            1));
}

DeviceCommand InputPicture(std::uint8_t port, bool read, bool input, int parameter, int value) {
    return Picture(kCmdInputPicture, port, read, input, parameter, value);
}

DeviceCommand OutputPicture(std::uint8_t port, bool read, bool input, int parameter, int value) {
    return Picture(kCmdOutputPicture, port, read, input, parameter, value);
}

DeviceCommand OutputPictureStep(std::uint8_t port, bool read, bool input, int parameter, int direction) {
    // A direction of 1 or more leaves 0x10 clear, 0 or less sets it. The bit 0x20, which Picture
    // sets, stays out.
    const int flags = PictureSideBits(read, input) + (direction < 1 ? 0x10 : 0) + (parameter & 0x0F);
    return NoReply(kCmdOutputPicture, Data({port, flags, 0}), kPictureStepTimeout);
}

DeviceCommands EdidRead(std::uint8_t output) {
    DeviceCommands commands;
    for (int block = 0; block < kEdidSize / kEdidBlockSize; ++block) {
        const int offset = block * kEdidBlockSize;
        const QByteArray data = Data({output, 0x80, offset}) + QByteArray(kEdidBlockSize, '\0');
        // The pattern includes the offset, so the answer for one block is not taken for another.
        // Its 0x13 is 19 data bytes: output, flag, offset and a block of 16, so it must change
        // together with the block size.
        const ExpectedReply answer = Expect(true,
                                            {ReplyStart(kCmdEdidBlock, 0x13, {output, 0x80, offset}),
                                             ReplyStart(kCmdError, 3, {output, kCmdEdidBlock, 0x01})},
                                            {26, 10},
                                            CommandTimeout::kDefault,
                                            1,
                                            true);
        commands.append(WithReply(kCmdEdidBlock, data, answer));
    }
    return commands;
}

DeviceCommands EdidWrite(const QByteArray &edid, const QList<std::uint8_t> &selectedInputs) {
    DeviceCommands commands;
    if (edid.size() != kEdidSize)
        return commands;
    // The position in the list is the input number and the entry only says whether it is chosen:
    // {0, 1, 1} writes inputs 1 and 2. The limit keeps the number within one byte.
    for (int input = 0; input < selectedInputs.size() && input <= 0xFF; ++input) {
        if (selectedInputs[input] == 0)
            continue;
        for (int block = 0; block < kEdidSize / kEdidBlockSize; ++block) {
            const int offset = block * kEdidBlockSize;
            const QByteArray data = Data({input, 0x40, offset}) + edid.mid(offset, kEdidBlockSize);
            // The device echoes the block it stored: the first 23 bytes of the frame sent.
            const QByteArray frame = BuildFrame(kCmdEdidBlock, data);
            // Matching the block's own bytes means that an echo with different data does not count
            // as stored.
            const ExpectedReply stored =
                Expect(true,
                       {frame.left(23), ReplyStart(kCmdError, 3, {input, kCmdEdidBlock, 0x00})},
                       {26, 10},
                       CommandTimeout::kDefault,
                       2,
                       true);
            commands.append({frame, stored, stored.timeoutMs});
        }
    }
    return commands;
}

DeviceCommand CecCommandA(std::uint8_t b, std::uint8_t port) {
    return Cec({port, b, 0x00, 0x40, 0x44 /* User Control Pressed */, 0x43 /* Mute */});
}

// The output side sends two frames for on, and their order in the list is the order in which they
// are queued; the other cases need one.
DeviceCommands CecCommandB(bool inputSide, bool on, std::uint8_t b, std::uint8_t port) {
    if (inputSide && on)
        return {Cec({port, b, 0x40, 0x0F, 0x86 /* Set Stream Path */, 0x30, 0x00})};
    if (inputSide)
        return {Cec({port, b, 0x40, 0x0F, 0x36 /* Standby */})};
    if (on)
        return {Cec({port, b, 0x00, 0x00, 0x0D /* Text View On */}),
                Cec({port, b, 0x00, 0x0F, 0x82 /* Active Source */, 0x20, 0x00})};
    return {Cec({port, b, 0x00, 0x00, 0x36 /* Standby */})};
}

DeviceCommand CecCommandC(bool up, std::uint8_t b, std::uint8_t port) {
    return Cec({port, b, 0x00, 0x40, 0x44, up ? 0x41 /* Volume Up */ : 0x42 /* Volume Down */});
}

DeviceCommand CecAutoPower(bool on) {
    return NoReply(kCmdCecAutoPower, Data({on ? 1 : 0}), CommandTimeout::kDefault);
}

} // namespace Commands
