// The video-wall program's commands, byte by byte, on a chain of units with 4, 8 and 4 outputs.
#include "videowall/videowall_commands.h"

#include "switcher/files/edid_file.h"

#include <gtest/gtest.h>

namespace {

using namespace VideoWallCommands;

QByteArray hex(const char *text) {
    return QByteArray::fromHex(text);
}

// Builds the chain by registering three units in order. Byte 6 of each record is overwritten with
// the unit's output count, and the number of its first output is appended. This gives unit 0
// outputs 0 to 3, unit 1 outputs 4 to 11 and unit 2 outputs 12 to 15. The local numbers expected
// below follow from these ranges: output 5 is 5 - 4 = 1 on unit 1, output 13 is 13 - 12 = 1 on
// unit 2.
ChainTable chain448() {
    ChainTable t;
    const int outputs[] = {4, 8, 4};
    int first = 0;
    for (int u = 0; u < 3; ++u) {
        QByteArray data = hex("80010110080000");
        data[6] = char(outputs[u]);
        data += char(first);
        EXPECT_TRUE(t.RegisterUnit(u, data));
        first += outputs[u];
    }
    return t;
}

// Recomputes the plain checksum apart from the library's frame builder: the low byte of the sum of
// the whole frame, 7B and 7D markers included. The checksum byte itself, third from the end, is
// left out. For 7B 7B C6 01 01 B8 7D 7D the sum is 2B8, which gives B8.
std::uint8_t checksum(const QByteArray &frame) {
    unsigned sum = 0;
    for (int i = 0; i < frame.size(); ++i)
        if (i != frame.size() - 3)
            sum += std::uint8_t(frame.at(i));
    return std::uint8_t(sum);
}

TEST(VideoWallCommands, BuildTheirFramesWithThePlainChecksum) {
    const ChainTable chain = chain448();
    // A row's frame is either complete or only the start of one: command, data length and data.
    // Spaces in it are ignored. The timeout is checked even though none of these commands carries
    // an expected reply.
    struct Case {
        const char *what;
        DeviceCommand command;
        const char *frame;
        int timeoutMs;
    } cases[] = {
        {"0xC6 has no exception", SwitchOption(1), "7B7BC60101B87D7D", 2000},
        {"route output 5 to unit 1", Route(chain, 5, 1, true), "7B7B010301010 1F77D7D", 2000},
        {"route to all outputs", Route(chain, 255, 0, true), "7B7B0103FF00FF", 2000},
        {"recall preset", *Request(REQ_RECALL_PRESET, 7), "7B7B0302FF07", 2000},
        {"save preset", *Request(REQ_SAVE_PRESET, 7), "7B7B0202FF07", 2000},
        {"factory reset", *Request(REQ_FACTORY_RESET, 0), "7B7BAA03FF0101", 2000},
        {"all outputs to input 1", *Request(REQ_ROUTE_TO_ALL, 1), "7B7B0103FF01FF", 2000},
        {"chain setting form", ChainSetting(false, 2, 4, 0), "7B7B9504FF010402", 2000},
        {"wall write", WallConfig(hex("0100050000")), "7B7B93050100050000", 200},
        {"layout save", SaveLayout(3), "7B7B9702FF03", 4000},
        {"layout recall", RecallLayout(3), "7B7B9802FF03", 6000},
        {"splice output 13", Splice(chain, 13, 2, 2, 1, 0), "7B7B900702010002020100", 40},
        {"audio output of unit 1", InputSource(chain, 1, 1), "7B7BD303010100", 2000},
        {"loop out of unit 2", LoopOut(chain, 0, 2), "7B7BD903020000", 2000},
        {"0xC4 flags", C4Flags(true, false, 3, 9), "7B7BC403038009", 2000},
        {"0x87", Cmd87(2, true, 5), "7B7B8703024005", 2000},
        {"EDID mode", EdidMode(1, 3), "7B7BC2040140010 3", 2000},
        {"0xD8 two bytes", CmdD8(1, 2), "7B7BD8020201", 2000},
    };
    for (const Case &c : cases) {
        QByteArray expected = hex(QByteArray(c.frame).replace(' ', "").constData());
        // Stops here on an invalid command, because the checksum check below indexes into its
        // frame.
        ASSERT_TRUE(c.command.isValid()) << c.what;
        // Compares only as many bytes as the row gives, so a short row leaves the checksum to the
        // next check.
        EXPECT_EQ(c.command.frame.left(expected.size()).toHex(' '), expected.toHex(' ')) << c.what;
        EXPECT_EQ(std::uint8_t(c.command.frame.at(c.command.frame.size() - 3)), checksum(c.command.frame))
            << c.what;
        EXPECT_EQ(c.command.timeoutMs, c.timeoutMs) << c.what;
        EXPECT_FALSE(c.command.reply) << c.what;
    }
    EXPECT_FALSE(Route(chain, 16, 1, true).isValid()); // no unit holds output 16: nothing is sent
    EXPECT_FALSE(InputSource(chain, 1, 3).isValid());  // the chain has no unit 3
    ChainTable lastKnown;                              // the units stored at the last run, none read yet
    // A unit count alone makes no unit addressable. Unit 1 lies within the count of 3, yet without
    // a registered record the command stays invalid.
    lastKnown.count = 3;
    EXPECT_FALSE(LoopOut(lastKnown, 0, 1).isValid());
    EXPECT_FALSE(Request(2999, 0));

    // The layout list waits for its own answer, the units' [unit, count], not for any frame.
    const DeviceCommand layouts = RequestScenarioList();
    EXPECT_EQ(layouts.frame.toHex(' '), hex("7B7B9901008A7D7D").toHex(' '));
    ASSERT_TRUE(layouts.reply);
    EXPECT_EQ(layouts.reply->timeoutMs, 2000);
    // Each match works on its own copy of the expected reply, so the second result can't depend on
    // the first.
    ExpectedReply other = *layouts.reply;
    EXPECT_EQ(MatchExpectedReply(other, hex("7B7B11020001") + char(0x8F) + hex("7D7D")),
              ReplyMatch::NotTheReply);
    ExpectedReply own = *layouts.reply;
    EXPECT_EQ(MatchExpectedReply(own, hex("7B7B99020003") + char(0x17) + hex("7D7D")), ReplyMatch::Matched);
}

// The reads of a chain's units wait for the answer of the unit they address, of any length: the
// answer of another unit, or another command's (a route's echo), that comes late does not end the
// wait.
TEST(VideoWallCommands, TheUnitsReadsWaitForTheirOwnUnitsAnswer) {
    // Here the frame is the complete one, and answer and unit are the command code and first data
    // byte the reply must have. REQ_READ_ALL with 3 addresses unit 2, so its value counts from 1.
    // The wall read differs from the awaited-by-nobody wall write in one data byte, 85 against 05.
    struct Case {
        const char *what;
        DeviceCommand command;
        const char *frame;
        int timeoutMs;
        std::uint8_t answer;
        int unit;
    } cases[] = {
        {"read-all", ReadAll(), "7B7B950400000000897D7D", 2000, kCmdChain, 0},
        {"chain query form", ChainSetting(true, 0, 0, 3), "7B7B9504030000008C7D7D", 2000, kCmdChain, 3},
        {"status of unit 2", *Request(REQ_READ_ALL, 3), "7B7B120202000 67D7D", 1000, kCmdStatusReport, 2},
        {"keep-alive's status", StatusQuery(0, 2000), "7B7B12020000047D7D", 2000, kCmdStatusReport, 0},
        {"wall read", WallConfig(hex("0100850000")), "7B7B930501008500000E7D7D", 2000, kCmdWallConfig, 1},
    };
    const auto frame = [](std::uint8_t command, const QByteArray &data) {
        return BuildFrame(command, data, ChecksumRule::Plain);
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.command.frame.toHex(' '),
                  hex(QByteArray(c.frame).replace(' ', "").constData()).toHex(' '))
            << c.what;
        EXPECT_EQ(c.command.timeoutMs, c.timeoutMs) << c.what;
        ASSERT_TRUE(c.command.reply) << c.what;
        EXPECT_EQ(c.command.reply->timeoutMs, c.timeoutMs) << c.what;
        EXPECT_EQ(c.command.reply->attempts, 1) << c.what;
        const char unit = char(c.unit);
        // The two matching rows carry 3 and 41 data bytes, so length plays no part. The third has
        // the right command but the next unit, the fourth the right unit but a route's command:
        // neither is enough by itself.
        const struct {
            QByteArray answer;
            ReplyMatch match;
        } answers[] = {
            {frame(c.answer, QByteArray(1, unit) + hex("0101")), ReplyMatch::Matched},
            {frame(c.answer, QByteArray(1, unit) + QByteArray(40, '\x01')), ReplyMatch::Matched},
            {frame(c.answer, QByteArray(1, char(c.unit + 1)) + hex("0101")), ReplyMatch::NotTheReply},
            {frame(kCmdRoute, QByteArray(1, unit) + hex("0101")), ReplyMatch::NotTheReply},
            {frame(kCmdRoute, hex("FF01FF")), ReplyMatch::NotTheReply},
        };
        for (const auto &a : answers) {
            ExpectedReply reply = *c.command.reply;
            EXPECT_EQ(MatchExpectedReply(reply, a.answer), a.match)
                << c.what << ": " << a.answer.toHex(' ').constData();
        }
    }
    // A wall write awaits nothing.
    EXPECT_FALSE(WallConfig(hex("0100050000")).reply);
    EXPECT_FALSE(ChainSetting(false, 2, 4, 0).reply);
}

TEST(VideoWallCommands, PortCommandsResolveTheirSideAndAwaitBothReplyShapes) {
    const ChainTable chain = chain448();
    // A type setting: 20 mod 17 = 3; output 5 is unit 1, local output 1.
    const DeviceCommand set = PortType(chain, 5, false, false, false, 20);
    EXPECT_EQ(set.frame.mid(4, 4), hex("01010003"));
    ASSERT_TRUE(set.reply);
    EXPECT_FALSE(set.reply->pending);
    EXPECT_EQ(set.reply->timeoutMs, 1400);
    EXPECT_EQ(set.reply->attempts, 2);
    // A read of input 3 (unit 1, local input 1): type byte 0, 1000 ms, answered in either shape.
    DeviceCommand read = PortType(chain, 3, true, true, false, 20);
    // In C0, 80 marks a read and 40 the input side. The output-side status read further down
    // therefore carries 80 alone, and the output-side setting above 00.
    EXPECT_EQ(read.frame.mid(4, 4), hex("0101C000"));
    EXPECT_EQ(read.reply->timeoutMs, 1000);
    // The chained shape has four data bytes: unit, local input, flags, value. The checksum byte is
    // 0 rather than the sum 6C, so the match rests on command and data.
    ExpectedReply chained = *read.reply;
    const QByteArray chainedReply = hex("7B7BB1040101C005") + char(0) + hex("7D7D");
    EXPECT_EQ(MatchExpectedReply(chained, chainedReply), ReplyMatch::Matched);
    // The plain shape has three data bytes and no unit. It names the input by its number in the
    // whole chain, 3, instead of unit 1, local input 1.
    ExpectedReply plain = *read.reply;
    EXPECT_EQ(MatchExpectedReply(plain, hex("7B7BB10303C005007D7D")), ReplyMatch::Matched);
    // Read-backs.
    EXPECT_EQ(PortTypeWithReadBack(chain, 3, true, true, 4).size(), 2);
    EXPECT_EQ(FrameCommand(PortTypeWithReadBack(chain, 3, true, false, 4).last().frame), 0xB1);
    // 0xB7 only reads.
    EXPECT_FALSE(PortStatus(chain, 5, false, false, false).isValid());
    EXPECT_EQ(PortStatus(chain, 5, true, false, false).frame.mid(4, 3), hex("010180"));
    // Input-side values wait 500 ms, output-side 1000 ms.
    EXPECT_EQ(PortFormat(chain, 3, false, true, false, 1).timeoutMs, 500);
    EXPECT_EQ(Mirror(chain, 5, false, false, false, 1).timeoutMs, 1000);
    // 0xB2's error pattern is the units' shape with four data bytes.
    const DeviceCommand picture = InputPicture(chain, 3, true, true, 2, -1);
    EXPECT_EQ(picture.frame.mid(4, 4), hex("0101F200"));
    // An error frame, command FF, also counts as Matched, so a match alone doesn't mean the
    // picture read succeeded.
    ExpectedReply error = *picture.reply;
    EXPECT_EQ(MatchExpectedReply(error, hex("7B7BFF040101B200") + char(0) + hex("7D7D")),
              ReplyMatch::Matched);
}

TEST(VideoWallCommands, AnEdidWriteToInputsTwoAndThreeGoesToUnitOne) {
    const ChainTable chain = chain448();
    QByteArray edid(256, '\0');
    // Each byte holds its own offset, so a block cut from the wrong place shows up in the
    // comparison.
    for (int i = 0; i < 256; ++i)
        edid[i] = char(i);
    // The list holds one flag per input, and inputs 2 and 3 are chosen. Each takes 256 / 16 = 16
    // frames, 32 in all, with one input's frames complete before the next begins.
    const DeviceCommands writes = EdidWrite(chain, EdidFile::bytesToViewText(edid), {0, 0, 1, 1, 0, 0}, 6);
    ASSERT_EQ(writes.size(), 32);
    for (int i = 0; i < 32; ++i) {
        const QByteArray &f = writes[i].frame;
        EXPECT_EQ(std::uint8_t(f.at(4)), 1) << i;      // unit 1
        EXPECT_EQ(std::uint8_t(f.at(5)), i / 16) << i; // local inputs 0 then 1
        // Byte 7 is the block's offset in the EDID, starting over for each input: frame 17 is the
        // second block of local input 1, at offset 16.
        EXPECT_EQ(std::uint8_t(f.at(7)), (i % 16) * 16) << i;
        EXPECT_EQ(f.mid(8, 16), edid.mid((i % 16) * 16, 16)) << i;
        EXPECT_EQ(writes[i].reply->attempts, 2);
        EXPECT_TRUE(writes[i].reply->clearOnFailure);
    }
    // Empty EDID text yields no commands, even with an input selected.
    EXPECT_TRUE(EdidWrite(chain, QString(), {1}, 6).isEmpty());
    const DeviceCommands reads = EdidRead(chain, 13);
    ASSERT_EQ(reads.size(), 16);
    // The last of 16 reads starts at 15 * 16 = 240, F0. Port 13 resolves to unit 2, local port 1,
    // with the read flag 80 set.
    EXPECT_EQ(reads[15].frame.mid(4, 4), hex("020180F0"));
    // A read is tried once, while a write block above gets two attempts.
    EXPECT_EQ(reads[15].reply->attempts, 1);
}

} // namespace
