/*
 * Turns each operation of the video wall into the frame to send, the replies that may answer it
 * and a time in milliseconds; nothing is sent and no state is kept between calls. Port builders
 * first resolve a chain-wide number to a unit and its local port, then pack the bytes and hand
 * them to Plain or Awaiting, which both fix the plain checksum rule. Wall configuration and
 * firmware blocks take the full-length framing instead. A refusal comes back as an empty
 * DeviceCommand or an empty list, so callers must check the result before queuing it.
 */
#include "videowall/videowall_commands.h"

#include "switcher/files/edid_file.h"
#include "switcher/link/frame_codec.h"

namespace VideoWallCommands {

namespace {

using CommandBytes::AnswerOf;
using CommandBytes::Data;
using CommandBytes::Expect;
using CommandBytes::ReplyStart;

constexpr std::uint8_t kCmdError = 0xFF;
// Limit on the whole frame, so the overhead counts towards it as well as the data.
constexpr int kWallConfigCapacity = 300;
constexpr int kWallConfigReadMs = 2000;
constexpr int kWallConfigWriteMs = 200;
constexpr int kSaveLayoutMs = 4000;
constexpr int kRecallLayoutMs = 6000;
constexpr int kPortTypeWriteMs = 1400;
constexpr int kPortStatusMs = 500;
// 256 bytes in blocks of 16 make 16 blocks, with offsets 0 to 240 that fit one byte.
constexpr int kEdidBlocks = Commands::kEdidSize / Commands::kEdidBlockSize;
/// A reply whose data start with the unit byte: a frame of 4 data bytes.
constexpr int kChainedReplyLength = 11;

DeviceCommand Plain(std::uint8_t command, const QByteArray &data, int timeoutMs) {
    return CommandBytes::NoReply(command, data, timeoutMs, ChecksumRule::Plain);
}

DeviceCommand Awaiting(std::uint8_t command, const QByteArray &data, const ExpectedReply &reply) {
    return CommandBytes::WithReply(command, data, reply, ChecksumRule::Plain);
}

int flags(bool read, bool input, bool field) {
    return CommandBytes::PortFlags(read, input, field);
}

/// The answer of a port command is also taken in the units' own shape, the unit byte first.
ExpectedReply AlsoChained(ExpectedReply reply, std::uint8_t answer, ChainPort at) {
    // The two patterns go behind those already present, so the reply passed in must have two free
    // slots. PortType arrives with two and leaves with four.
    reply.patterns[std::size_t(reply.patternCount++)] = ReplyStart(answer, 4, {at.unit, at.port});
    reply.patterns[std::size_t(reply.patternCount++)] = ReplyStart(kCmdError, 4, {at.unit, at.port});
    // A negative entry marks a free slot. Just the first one takes the chained length, and the
    // lengths already accepted stay valid.
    for (int &length : reply.acceptedLengths)
        if (length < 0) {
            length = kChainedReplyLength;
            break;
        }
    return reply;
}

// Shared by the port commands that differ in their code alone. The port is cut to 8 bits before
// the lookup, and the side decides both how it is resolved and which time applies.
DeviceCommand PortValue(
    std::uint8_t command, const ChainTable &chain, int port, bool read, bool input, bool field, int value) {
    const ChainPort at = chain.ResolvePort(std::uint8_t(port), input);
    return Plain(
        command, Data({at.unit, at.port, flags(read, input, field), value}), input ? kInputSideMs : kPortMs);
}

// Puts the resolved unit and local port in front of the remaining bytes. A splice with rest {0, 2,
// 2, 0, 1} goes out as [unit, port, 0, 2, 2, 0, 1].
DeviceCommand ToOutput(std::uint8_t command,
                       const ChainTable &chain,
                       int output,
                       std::initializer_list<int> rest,
                       int timeoutMs) {
    const ChainPort at = chain.ResolveOrUnitZero(std::uint8_t(output));
    return Plain(command, Data({at.unit, at.port}) + Data(rest), timeoutMs);
}

// None while the chain holds no unit k: its byte would name another unit, or none.
DeviceCommand ToUnit(std::uint8_t command, const ChainTable &chain, int value, int k) {
    // Valid k runs from 0 to count - 1, and only once the chain is detected. The check must come
    // before unitIdOf reads the record.
    if (!chain.detected || k < 0 || k >= chain.count)
        return {};
    return Plain(command, Data({chain.unitIdOf(k), value, 0}), kDefaultMs);
}

} // namespace

// Asks unit 0 only. The dispatcher continues the walk by querying the next unit after each
// registration it accepts.
DeviceCommand ReadAll() {
    return ChainSetting(true, 0, 0, 0);
}

std::optional<DeviceCommand> Request(int id, int argument) {
    switch (id) {
    case REQ_FACTORY_RESET:
        return Plain(kCmdFactoryReset, Data({ChainTable::kAllUnits, 1, 1}), kDefaultMs);
    case REQ_READ_ALL:
        // The argument is one-based so that 0 stays free for the whole read: 1 queries unit 0, 3
        // queries unit 2.
        return argument <= 0 ? ReadAll() : StatusQuery(argument - 1);
    case REQ_ROUTE_TO_ALL:
        return Plain(kCmdRoute, Data({ChainTable::kAllUnits, argument, ChainTable::kAllOutputs}), kDefaultMs);
    case REQ_RECALL_PRESET:
        return Plain(kCmdRecallPreset, Data({ChainTable::kAllUnits, argument}), kDefaultMs);
    case REQ_SAVE_PRESET:
        return Plain(kCmdSavePreset, Data({ChainTable::kAllUnits, argument}), kDefaultMs);
    default:
        return std::nullopt;
    }
}

// Each unit answers with its own byte first, the one the command addressed: the report or
// registration of another unit that comes late does not end the wait.
DeviceCommand StatusQuery(int unit, int timeoutMs) {
    return Awaiting(kCmdStatusQuery, Data({unit, 0}), AnswerOf(kCmdStatusReport, {unit}, timeoutMs));
}

// The second data byte tells the forms apart, 0 for a query and 1 for a setting, and the
// dispatcher relies on it to recognise a refused read. Note that third is sent before second. A
// setting ignores the unit argument and addresses the whole chain.
DeviceCommand ChainSetting(bool query, std::uint8_t second, std::uint8_t third, std::uint8_t unit) {
    if (!query)
        return Plain(kCmdChain, Data({ChainTable::kAllUnits, 1, third, second}), kDefaultMs);
    return Awaiting(kCmdChain, Data({unit, 0, third, second}), AnswerOf(kCmdChain, {unit}, kDefaultMs));
}

// ---- switching ----

DeviceCommand Route(const ChainTable &chain, int output, int input, bool routeByNumber) {
    // Handled before any lookup, so it works with an empty chain and 255 is not resolved as a port
    // number.
    if (output == ChainTable::kAllOutputs)
        return Plain(kCmdRoute, Data({ChainTable::kAllUnits, input, ChainTable::kAllOutputs}), kDefaultMs);
    // Without this test the cast below would wrap: output 256 would become 0 and switch the first
    // output.
    if (output < 0 || output > 0xFF)
        return {};
    const std::optional<ChainPort> at = chain.ResolveChainPort(std::uint8_t(output));
    if (!at)
        return {};
    // Local port 3 is sent as 3 by number, or as 8 (bit 3) in mask form. A byte has no bit for
    // port 8 and above, so the mask is then 0. The dispatcher decodes route replies by the same
    // two forms.
    const int outputByte = routeByNumber ? at->port : (at->port < 8 ? 1 << at->port : 0);
    return Plain(kCmdRoute, Data({at->unit, input, outputByte}), kDefaultMs);
}

// Needs no chain table: the outputs in the pairs are counted over the whole chain and go out
// untranslated, and the dispatcher reads the echo the same way.
DeviceCommand MultiRoute(const QByteArray &pairs) {
    return Plain(kCmdMultiRoute, Data({ChainTable::kAllUnits}) + pairs, kDefaultMs);
}

DeviceCommand InputSource(const ChainTable &chain, int value, int k) {
    return ToUnit(kCmdInputSource, chain, value, k);
}

DeviceCommand LoopOut(const ChainTable &chain, int value, int k) {
    return ToUnit(kCmdLoopOut, chain, value, k);
}

DeviceCommand C4Flags(bool first, bool second, std::uint8_t port, std::uint8_t value) {
    // The two flags land in bits 7 and 6: first alone gives 128, second alone 64, both 192.
    return Plain(Commands::kCmdC4, Data({port, (int(first) * 2 + int(second)) * 64, value}), kDefaultMs);
}

DeviceCommand SwitchOption(std::uint8_t value) {
    return Plain(kCmdSwitchOption, Data({value}), kDefaultMs);
}

// ---- ports ----

DeviceCommand PortType(const ChainTable &chain, int port, bool read, bool input, bool field, int type) {
    const ChainPort at = chain.ResolvePort(std::uint8_t(port), input);
    // A read on the input side is answered under the format code, so waiting for the type code
    // there would miss the reply.
    const std::uint8_t answer = read && input ? Commands::kCmdPortFormat : Commands::kCmdPortType;
    // These patterns carry the port number as the caller gave it, without a unit: 3 data bytes in
    // a 10-byte frame. AlsoChained then adds the form with the resolved unit and local port, one
    // byte longer.
    const ExpectedReply reply = Expect(read,
                                       {ReplyStart(answer, 3, {port}), ReplyStart(kCmdError, 3, {port})},
                                       {10, 10},
                                       read ? kPortMs : kPortTypeWriteMs,
                                       2);
    // The second modulo keeps negative types in 0 to 16: -1 becomes 16, and 20 becomes 3.
    const int value = read ? 0 : ((type % 17) + 17) % 17;
    return Awaiting(Commands::kCmdPortType,
                    Data({at.unit, at.port, flags(read, input, field), value}),
                    AlsoChained(reply, answer, at));
}

// The setting comes first in the list so that the read behind it reports the state after the
// change. Both take the same port, side and field.
DeviceCommands PortTypeWithReadBack(const ChainTable &chain, int port, bool input, bool field, int type) {
    DeviceCommands commands{PortType(chain, port, false, input, field, type)};
    if (input && field)
        commands << PortType(chain, port, true, input, field, 0);
    else
        commands << PortFormat(chain, port, true, input, field, 0);
    return commands;
}

DeviceCommand PortFormat(const ChainTable &chain, int port, bool read, bool input, bool field, int value) {
    return PortValue(Commands::kCmdPortFormat, chain, port, read, input, field, value);
}

DeviceCommand Mirror(const ChainTable &chain, int port, bool read, bool input, bool field, int value) {
    return PortValue(kCmdMirror, chain, port, read, input, field, value);
}

DeviceCommand TestPattern(const ChainTable &chain, int port, bool read, bool input, bool field, int value) {
    return PortValue(kCmdTestPattern, chain, port, read, input, field, value);
}

DeviceCommand PortStatus(const ChainTable &chain, int port, bool read, bool input, bool field) {
    if (!read)
        return {};
    const ChainPort at = chain.ResolvePort(std::uint8_t(port), input);
    const int u = at.unit;
    const int p = at.port;
    // A status may hold 9 or 10 data bytes, giving frames of 16 or 17 bytes. The error form has 5
    // and a 12-byte frame, and names the refused command after the port, so an error about another
    // command does not match.
    const ExpectedReply reply = Expect(true,
                                       {ReplyStart(Commands::kCmdOutputStatus, 0x09, {u, p}),
                                        ReplyStart(Commands::kCmdOutputStatus, 0x0A, {u, p}),
                                        ReplyStart(kCmdError, 0x05, {u, p, Commands::kCmdOutputStatus})},
                                       {16, 17, 12},
                                       kPortStatusMs,
                                       2);
    // The read bit is added here by hand, which is why flags gets false. The parts are summed, not
    // or-ed, so a bit set on both sides would carry into the next one.
    return Awaiting(
        Commands::kCmdOutputStatus, Data({u, p, 0x80 + flags(false, input, field), 0, 0, 0, 0, 0}), reply);
}

DeviceCommand
SignalTiming(const ChainTable &chain, int input, bool read, bool inputSide, bool field, int value) {
    // The port is resolved as an input whatever inputSide says; that argument reaches only the
    // flag byte.
    const ChainPort at = chain.ResolveInput(input);
    return Plain(kCmdSignalTiming,
                 Data({at.unit, at.port, flags(read, inputSide, field), value, 0, 0, 0, 0, 0}),
                 kPortMs);
}

DeviceCommand
InputPicture(const ChainTable &chain, int port, bool read, bool input, int parameter, int value) {
    const ChainPort at = chain.ResolvePort(std::uint8_t(port), input);
    const bool query = value == -1;
    // The low four bits hold the parameter and 0x10 marks a query: parameter 3 adds 0x23 for a set
    // and 0x33 for a query. A parameter above 15 is cut to its low bits.
    const int flagByte = flags(read, input, false) + 0x20 + (query ? 0x10 : 0) + (parameter & 0x0F);
    const ExpectedReply reply = Expect(read,
                                       {ReplyStart(Commands::kCmdInputPicture, 0x04, {at.unit, at.port}),
                                        ReplyStart(kCmdError, 0x04, {at.unit, at.port})},
                                       {kChainedReplyLength, kChainedReplyLength},
                                       kPortMs,
                                       2,
                                       true);
    DeviceCommand picture =
        Awaiting(Commands::kCmdInputPicture, Data({at.unit, at.port, flagByte, query ? 0 : value}), reply);
    // Only a real set may give way to a newer one in the queue. Reads and queries keep the default
    // handling.
    if (!read && !query)
        picture.whileWaiting = WhileWaiting::Replace;
    return picture;
}

DeviceCommand CmdD7(std::uint8_t first, std::uint8_t second) {
    return Plain(Commands::kCmdD7, Data({second, first}), kDefaultMs);
}

// Shares its code with TestPattern but carries two bytes and no unit or port; the second argument
// goes first.
DeviceCommand CmdD8(std::uint8_t first, std::uint8_t second) {
    return Plain(kCmdTestPattern, Data({second, first}), kDefaultMs);
}

// ---- video wall ----

DeviceCommand Splice(const ChainTable &chain, int output, int rows, int columns, int row, int column) {
    return ToOutput(kCmdSplice, chain, output, {0, rows, columns, row, column}, kWallMs);
}

// Uses the same code as Splice, with 13 data bytes instead of 7 and a flag byte that Splice leaves
// at 0.
DeviceCommand
SpliceExt(const ChainTable &chain, int output, bool flag, const std::array<std::uint8_t, 10> &values) {
    const ChainPort at = chain.ResolveOrUnitZero(std::uint8_t(output));
    QByteArray data = Data({at.unit, at.port, flag ? 128 : 0});
    data.append(reinterpret_cast<const char *>(values.data()), int(values.size()));
    return Plain(kCmdSplice, data, kWallMs);
}

DeviceCommand Bezel(const ChainTable &chain, int output, int left, int right, int top, int bottom) {
    return ToOutput(kCmdBezel, chain, output, {0, left, right, top, bottom}, kWallMs);
}

DeviceCommand SyncLock(const ChainTable &chain, int output, bool flag, int value) {
    return ToOutput(kCmdSyncLock, chain, output, {flag ? 128 : 0, value}, kWallMs);
}

DeviceCommand WallConfig(const QByteArray &data) {
    // Data of 255 bytes pass and 256 are refused, even though such a frame would still fit the
    // capacity.
    if (data.size() + FrameCodec::kOverhead > kWallConfigCapacity || data.size() > 0xFF)
        return {};
    const QByteArray frame = CommandBytes::FullLengthFrame(kCmdWallConfig, data);
    // The size test guards the access: data of fewer than three bytes count as a write. It also
    // ensures that byte 0 exists when the answer pattern is built from it.
    const bool read = data.size() > 2 && (static_cast<std::uint8_t>(data.at(2)) & 0x80) != 0;
    if (!read)
        return {frame, std::nullopt, kWallConfigWriteMs};
    // The unit named in byte 0 answers with its wall, its own byte first.
    return {
        frame, AnswerOf(kCmdWallConfig, {std::uint8_t(data.at(0))}, kWallConfigReadMs), kWallConfigReadMs};
}

DeviceCommand SaveLayout(std::uint8_t n) {
    return Plain(kCmdSaveLayout, Data({ChainTable::kAllUnits, n}), kSaveLayoutMs);
}

DeviceCommand RecallLayout(std::uint8_t n) {
    return Plain(kCmdRecallLayout, Data({ChainTable::kAllUnits, n}), kRecallLayoutMs);
}

// ---- EDID ----

DeviceCommands EdidRead(const ChainTable &chain, int output) {
    const ChainPort at = chain.ResolveOrUnitZero(std::uint8_t(output));
    DeviceCommands commands;
    for (int block = 0; block < kEdidBlocks; ++block) {
        const int offset = block * Commands::kEdidBlockSize;
        // The offset is part of the pattern, so a late block cannot end the wait for another one.
        // The last error byte is 1 for a read and 0 for a write, which the dispatcher uses to tell
        // which of them failed. Lengths are 20 and 4 data bytes plus 7.
        const ExpectedReply reply =
            Expect(true,
                   {ReplyStart(Commands::kCmdEdidBlock, 0x14, {at.unit, at.port, 0x80, offset}),
                    ReplyStart(kCmdError, 0x04, {at.unit, at.port, Commands::kCmdEdidBlock, 0x01})},
                   {27, 11},
                   kDefaultMs,
                   1,
                   true);
        // The zero bytes fill the place of the block, so a read has the same 20 data bytes as a
        // write.
        commands << Awaiting(Commands::kCmdEdidBlock,
                             Data({at.unit, at.port, 0x80, offset}) +
                                 QByteArray(Commands::kEdidBlockSize, '\0'),
                             reply);
    }
    return commands;
}

DeviceCommands EdidWrite(const ChainTable &chain,
                         const QString &edidText,
                         const QList<std::uint8_t> &selected,
                         int inputCount) {
    const QByteArray edid = EdidFile::ParseEdidText(edidText);
    // Checked before anything is built, so a text of the wrong size yields no partial write.
    if (edid.size() != Commands::kEdidSize)
        return {};
    DeviceCommands commands;
    // Stops at the shorter of the two bounds, so a selection list shorter than the input count is
    // not read past its end. Two selected inputs give 32 commands, with the blocks of one input
    // finished before the next begins.
    for (int input = 0; input < inputCount && input < selected.size(); ++input) {
        if (selected[input] == 0)
            continue;
        const ChainPort at = chain.ResolveInput(input);
        for (int block = 0; block < kEdidBlocks; ++block) {
            const int offset = block * Commands::kEdidBlockSize;
            const QByteArray head = Data({at.unit, at.port, 0x40, offset});
            const QByteArray bytes = edid.mid(offset, Commands::kEdidBlockSize);
            // The pattern includes the bytes written, so only an exact echo of the block confirms
            // it.
            const ExpectedReply reply =
                Expect(true,
                       {ReplyStart(Commands::kCmdEdidBlock, 0x14, {}) + head + bytes,
                        ReplyStart(kCmdError, 0x04, {at.unit, at.port, Commands::kCmdEdidBlock, 0x00})},
                       {27, 11},
                       kDefaultMs,
                       2,
                       true);
            commands << Awaiting(Commands::kCmdEdidBlock, head + bytes, reply);
        }
    }
    return commands;
}

DeviceCommand EdidMode(std::uint8_t index, std::uint8_t mode) {
    return Plain(Commands::kCmdEdidMode, Data({index, 0x40, index, mode}), kDefaultMs);
}

// ---- OSD and firmware ----

DeviceCommand Cmd87(std::uint8_t port, bool flag, std::uint8_t value) {
    return Plain(kCmdOsd87, Data({port, flag ? 64 : 0, value}), CommandTimeout::kOsd);
}

DeviceCommand OutputPicture(std::uint8_t port, bool read, bool input, int parameter, int value) {
    DeviceCommand command = Commands::OutputPicture(port, read, input, parameter, value);
    // The reply is dereferenced without a test, so the framework's builder must have set one. The
    // port is not translated here: the added patterns expect unit 0 with the same port number.
    command.reply = AlsoChained(*command.reply, Commands::kCmdOutputPicture, {0, port});
    return command;
}

DeviceCommand TerminalType(std::uint8_t port, bool read, std::uint8_t value) {
    DeviceCommand command = Commands::TerminalType(port, read, value);
    command.reply = AlsoChained(*command.reply, Commands::kCmdTerminalType, {0, port});
    return command;
}

DeviceCommand FirmwareBlock(std::uint8_t unit, int total, int number, const QByteArray &bytes) {
    // Count and number are split into two bytes each: a total of 300 is sent as 1, 44. Bits above
    // 65535 are dropped, so larger values would wrap.
    const QByteArray data =
        CommandBytes::Data(
            {unit, 0, 0, (total >> 8) & 0xFF, total & 0xFF, (number >> 8) & 0xFF, number & 0xFF}) +
        bytes;
    const QByteArray frame = CommandBytes::FullLengthFrame(Firmware::kCmdFirmwareBlock, data);
    // An empty frame is passed on as an invalid command before the echo pattern is derived from
    // it.
    if (frame.isEmpty())
        return {};
    return {frame, Firmware::BlockReply(frame, kFirmwareHeaderSize), Firmware::kEchoTimeoutMs};
}

} // namespace VideoWallCommands
