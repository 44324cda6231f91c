// The port replies of the video-wall program on a chain of 4, 8 and 4 outputs (6 inputs): what each
// reply stores in the port tables, which rows and picture values it reaches, and that a short or
// out-of-range reply changes nothing.
#include "videowall/videowall_dispatcher.h"
#include "videowall/videowall_state.h"

#include "switcher/link/frame_codec.h"

#include "testkit/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

using VideoWallProgram::InputPortRecord;
using VideoWallProgram::OutputPortRecord;

QByteArray hex(const char *text) {
    return QByteArray::fromHex(text);
}

// Runs the dispatcher without windows: its page hooks are replaced by lambdas that write one line
// each into rows, in the order they are called. A test can therefore check which rows a reply
// refreshes, in what order, and that nothing else was touched.
class VideoWallPortCasesTest : public ::testing::Test {
  protected:
    VideoWallPortCasesTest() {
        int first = 0;
        int unit = 0;
        // Registers the three units one after the other. The last two bytes are the output count
        // and the first output: 4 from 0, 8 from 4 and 4 from 12, which makes 16. EXPECT is used
        // because ASSERT cannot stand in a constructor.
        for (int count : {4, 8, 4}) {
            const char registration[] = {char(0x80), 1, 1, 16, 8, 0, char(count), char(first)};
            // The size is given because the data holds a zero byte, at which a plain C string
            // would end.
            EXPECT_TRUE(d.DispatchReply(0x95, QByteArray(registration, sizeof registration), unit++));
            first += count;
        }
        // Drops anything the registrations sent, so that sent holds only what a test's own replies
        // cause.
        sent.clear();
        // The inputs come first in this call: 6 inputs, two for each unit, and 16 outputs.
        state.ports.AllocPortTables(6, 16);
        // The hooks are set after the registrations, so these leave no lines in rows.
        SignalPageHooks &s = d.hooks.signalPage;
        s.ShowInputInterfaceRow = [this](int p) { rows << QStringLiteral("in-type %1").arg(p); };
        s.ShowInputSignalText = [this](int p) { rows << QStringLiteral("in-signal %1").arg(p); };
        s.ShowInputFormatRow = [this](int p) { rows << QStringLiteral("in-format %1").arg(p); };
        s.ShowOutputInterfaceRow = [this](int p) { rows << QStringLiteral("out-type %1").arg(p); };
        s.ShowOutputSignalText = [this](int p) { rows << QStringLiteral("out-signal %1").arg(p); };
        s.ShowOutputFormatRow = [this](int p, bool refill) {
            rows << QStringLiteral("out-format %1 %2").arg(p).arg(refill);
        };
        s.ShowOutputHdcpRow = [this](int p) { rows << QStringLiteral("out-hdcp %1").arg(p); };
        d.pages.ShowInputAudioSelect = [this](int p, bool) { rows << QStringLiteral("in-audio %1").arg(p); };
        PicturePageHooks &pic = d.hooks.picturePage;
        pic.ShowPictureBoardControls = [this](int p, int type) {
            rows << QStringLiteral("picture %1 %2").arg(p).arg(type);
        };
        pic.SetInputPictureValue = [this](int p, int i, int v) {
            rows << QStringLiteral("quality %1 %2 %3").arg(p).arg(i).arg(v);
        };
        pic.SetOutputPictureValue = [this](int p, int i, int v) {
            rows << QStringLiteral("position %1 %2 %3").arg(p).arg(i).arg(v);
        };
        d.hooks.switchPage.AppendStatusText = [this](const QString &line, bool) { status += line; };
    }

    // Members are built in this order: state and sent have to stand before d, which is given the
    // one and writes to the other.
    VideoWallState state;
    QList<QByteArray> sent;
    VideoWallDispatcher d{state, [this](const DeviceCommand &c) {
                              sent << c.frame;
                              return true;
                          }};
    QStringList rows;
    QString status;
};

TEST_F(VideoWallPortCasesTest, AStatusMaskBecomesOneReplyPerValueItHolds) {
    // The mask 0x0a is 0x08 + 0x02, so of the values 5, 7, 9, 2 and 0 only the first and the third
    // are taken. The 7 and the 2 belong to bits that are not set.
    ASSERT_TRUE(d.DispatchReply(0xB7, hex("03000a0507090200"), 0));
    OutputPortRecord expected;
    expected.reportedType = 5; // 0xB0 [3, 0xA0, 5]: field bit set on an output
    expected.formatIndex = 9;  // 0xB1 [3, 0xA0, 9]: index 9 is device code 0
    expected.formatCode = 0;
    expected.signalValid = 1;
    expected.formatKnown = 1;
    // The whole record is compared, so a value stored in a wrong field fails as well.
    EXPECT_EQ(*state.ports.output(3), expected);
    EXPECT_EQ(rows, QStringList({"out-signal 3"}));
    // The status text counts ports from 1, so output 3 reads as 4.
    EXPECT_EQ(status,
              QStringLiteral("\r\nReading: Output Information4 ->Signal Type OK"
                             "\r\nReading: Output Information4 ->Signal Resolution OK"));
}

TEST_F(VideoWallPortCasesTest, EveryMaskBitOnAnInputOfUnitOne) {
    // Local input 1 of unit 1 is input 3; own type 9 (0x08), second type 4 (0x04), format 2 (0x02,
    // ignored with the field bit on an input), format 6 (0x01), then the third value 11 (0x10),
    // which an input takes as its format.
    ASSERT_TRUE(d.DispatchReply(0xB7, hex("01411f090402060b"), 1));
    InputPortRecord expected;
    expected.boardType = 9;
    expected.boardTypeKnown = 1;
    expected.secondType = 4;
    expected.formatIndex = expected.formatCode = 11; // 4K board: the value itself
    expected.formatKnown = 1;
    // The order of the values matters: format 6 comes before the 11 and is replaced by it.
    EXPECT_EQ(*state.ports.input(3), expected);
    EXPECT_EQ(rows, QStringList({"in-type 3", "in-signal 3", "in-format 3"}));
}

TEST_F(VideoWallPortCasesTest, ATimingWithTypeReportsTheTypeFirstAndStoresUhdWidth) {
    // 9 bytes, byte 8 = 0: type 12 first; 1920 x 2160 is one half of a 3840 x 2160 picture.
    ASSERT_TRUE(d.DispatchReply(0xB6,
                                hex("01e0078008700132"
                                    "00"),
                                1));
    const InputPortRecord &in = *state.ports.input(3);
    EXPECT_EQ(in.boardType, 12);
    EXPECT_EQ(in.boardTypeKnown, 1);
    // Bytes 2 and 3, 0x0780, are 1920 and are stored doubled; bytes 4 and 5, 0x0870, stay 2160.
    // Byte 7, 0x32, is the 50 in the text.
    EXPECT_EQ(in.signal.width, 3840);
    EXPECT_EQ(in.signal.height, 2160);
    EXPECT_EQ(in.signal.text(), QStringLiteral("3840x2160p50"));
    EXPECT_EQ(in.signalValid, 1);
    EXPECT_EQ(rows, QStringList({"in-type 3", "in-signal 3"}));
}

TEST_F(VideoWallPortCasesTest, RepliesOfUnitOneLandAtItsOwnPorts) {
    // Unit 1 starts at output 4: its local output 2 is output 6, its local input 1 input 3.
    ASSERT_TRUE(d.DispatchReply(0xB7, hex("02a0000705000000"), 1)); // timing form, output side
    EXPECT_EQ(state.ports.output(6)->signal.width, 7);
    ASSERT_TRUE(d.DispatchReply(0xB1, hex("01e007"), 1));
    EXPECT_EQ(state.ports.input(3)->formatIndex, 0); // field bit set on an input: ignored
    ASSERT_TRUE(d.DispatchReply(0xB1, hex("01c006"), 1));
    // Code 6 stands at index 8 of the format list, so index and code differ here, whereas on the
    // 4K board both were 11.
    EXPECT_EQ(state.ports.input(3)->formatIndex, 8);
    EXPECT_EQ(state.ports.input(3)->formatCode, 6);
    // The ignored 0xB1 reply adds no line; the input's two lines come from the one after it.
    EXPECT_EQ(rows, QStringList({"out-signal 6", "in-signal 3", "in-format 3"}));
}

TEST_F(VideoWallPortCasesTest, AThreeByteTypeOfAnHdbstOutputIsItsTerminalType) {
    state.ports.SetPortBoardType(5, 2, false, false);
    // A copy, since a reference into the tables would change along with the reply.
    const OutputPortRecord before = *state.ports.output(5);
    ASSERT_TRUE(d.DispatchReply(0xB0, hex("010001"), 1));
    OutputPortRecord expected = before;
    expected.terminalKnown = 1;
    expected.terminalType = 1;
    EXPECT_EQ(*state.ports.output(5), expected);
    EXPECT_EQ(rows, QStringList({"out-hdcp 5"}));
    // The type goes to the terminal fields alone: reportedType stays as it was and no "Signal Type
    // OK" line is written.
    EXPECT_TRUE(status.isEmpty());
}

TEST_F(VideoWallPortCasesTest, AnHdbstTerminalTypePastTheTableWrapsRoundItAsTheTerminalReplyDoes) {
    // Local output 21 of unit 1 is port 25, past the 16 outputs: it is output 9, whose row shows it.
    state.ports.SetPortBoardType(9, 2, false, false);
    // 0x15 is 21, 4 + 21 is 25, and 25 mod 16 is 9. The HDBST type is therefore set on output 9,
    // the port reached after wrapping.
    ASSERT_TRUE(d.DispatchReply(0xB0, hex("150001"), 1));
    EXPECT_EQ(state.ports.output(9)->terminalKnown, 1);
    EXPECT_EQ(state.ports.output(9)->terminalType, 1);
    EXPECT_EQ(rows, QStringList({"out-hdcp 9"}));
}

TEST_F(VideoWallPortCasesTest, TheEchoOfAnInputTypeSettingRefreshesThePicturePage) {
    ASSERT_TRUE(d.DispatchReply(0xB0, hex("006006"), 2)); // input 4, set, field bit
    EXPECT_EQ(state.ports.input(4)->boardType, 6);
    // Unit 2 with two inputs in each unit before it gives input 4. The picture page is refreshed
    // after the type row, with the new type.
    EXPECT_EQ(rows, QStringList({"in-type 4", "picture 4 6"}));
}

TEST_F(VideoWallPortCasesTest, PictureValuesGoByTheirOwnPortByte) {
    ASSERT_TRUE(d.DispatchReply(0xB2, hex("02c34d"), 0));
    ASSERT_TRUE(d.DispatchReply(0xB2, hex("02834d"), 0));
    ASSERT_TRUE(d.DispatchReply(0xB3, hex("01810a"), 0));
    ASSERT_TRUE(d.DispatchReply(0xB3, hex("01010a"), 0)); // not an answer to a read
    // 0xc3 is an input's value 3, and 0x4d is 77. Without the 0x40 bit the port is an output,
    // numbered after the 6 inputs: output 2 becomes 8, and output 1 becomes 7.
    EXPECT_EQ(rows, QStringList({"quality 2 3 77", "quality 8 3 77", "position 7 1 10"}));
}

TEST_F(VideoWallPortCasesTest, ADirectOutputsTimingAsksForItsTerminalType) {
    state.ports.SetPortBoardType(1, 8, false, false);
    // The timing form again: 0x0780 x 0x0438 is 1920x1080, and 0xbc is 0x80 + 60, shown as p60.
    ASSERT_TRUE(d.DispatchReply(0xB7, hex("01a007800438bc00"), 0));
    EXPECT_EQ(state.ports.output(1)->signal.text(), QStringLiteral("1920x1080p60"));
    EXPECT_EQ(state.ports.output(1)->formatKnown, 1);
    // Checked with ASSERT because the next line reads the first element.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(FrameCommand(sent[0]), 0xB9);
}

TEST_F(VideoWallPortCasesTest, TerminalAndAudioRepliesTakeThePortByteAsItCame) {
    ASSERT_TRUE(d.DispatchReply(0xB9, hex("120002"), 0)); // 18 mod 16 = output 2
    EXPECT_EQ(state.ports.output(2)->terminalKnown, 1);
    EXPECT_EQ(state.ports.output(2)->terminalType, 2);
    ASSERT_TRUE(d.DispatchReply(0xC4, hex("050001"), 0));
    EXPECT_EQ(state.ports.input(5)->audioSelect, 1);
    ASSERT_TRUE(d.DispatchReply(0xC4, hex("060001"), 0)); // no input 6
    // The audio reply does not wrap as the terminal reply does: 6 mod 6 would be input 0, but no
    // line for it appears.
    EXPECT_EQ(rows, QStringList({"out-hdcp 2", "in-audio 5"}));
}

TEST_F(VideoWallPortCasesTest, ShortOrOutOfRangeRepliesChangeNothing) {
    // Output 0 becomes an HDBST output, so that a 0xB0 reply for it can reach the terminal type
    // too. This has to precede the copy below, or it would count as a change.
    state.ports.SetPortBoardType(0, 2, false, false);
    const VideoWallProgram::PortTables before = state.ports;
    const struct {
        std::uint8_t command;
        const char *data;
    } cases[] = {
        {0xB7, "00000a05070902"}, // 7 bytes
        {0xB7, "000020"},
        {0xB6, "00a00780043801"},   // 7 bytes
        {0xB6, "0060078004380132"}, // not an answer to a read
        {0xB0, "0000"},
        {0xB0, "000011"}, // type 17: beyond the list
        {0xB1, "0080"},
        {0xBA, "00"},
        {0xB9, "00"},
        {0xC4, "0000"},
        {0xB2, "00c0"},
        {0xB3, ""},
    };
    // The dispatcher returns true for these as well, so its result does not tell whether the data
    // was stored.
    for (const auto &c : cases)
        EXPECT_TRUE(d.DispatchReply(c.command, hex(c.data), 0)) << int(c.command) << ' ' << c.data;
    for (int p = 0; p < 16; ++p)
        EXPECT_EQ(*state.ports.output(p), *before.output(p)) << p;
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ(*state.ports.input(p), *before.input(p)) << p;
    EXPECT_TRUE(rows.isEmpty()) << rows.join(u',').toStdString();
    EXPECT_TRUE(status.isEmpty());
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(VideoWallPortCasesTest, EmptyTablesIndexNothing) {
    // With no ports at all there is nothing to wrap round: a remainder by a count of zero is
    // undefined, so the count has to be checked before the port number is reduced.
    state.ports.AllocPortTables(0, 0);
    for (const char *data : {"000009", "000a00", "00c004"})
        for (std::uint8_t command : {0xB0, 0xB1, 0xB9, 0xC4, 0xBA})
            EXPECT_TRUE(d.DispatchReply(command, hex(data), 0));
    // -1 is the answer for an input that the tables do not hold.
    EXPECT_EQ(state.ports.GetInputBoardType(3), -1);
    EXPECT_TRUE(rows.isEmpty());
}

} // namespace
