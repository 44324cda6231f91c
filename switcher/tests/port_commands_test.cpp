// Every switching, system, port, picture, EDID and CEC sender: the frames it queues (command and data
// bytes) and the answer each awaits.
#include "command_recorder.h"

#include "switcher/device/port_commands.h"
#include "switcher/link/frame_codec.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// One expected frame. The bytes are written the way takeFrames() prints them, as upper-case hex
// pairs with a space between. Markers, length and checksum are left out, so the frame
// 7B7B01020504FC7D7D reads "01 05 04".
struct Sent {
    const char *bytes; ///< command, then the data bytes
    Wait wait;
};

// One row of a test table. The sender is a callable taking the recorder, so a row can first set
// the state or board fields it depends on. Each row runs on its own recorder, so nothing it sets
// reaches the next row.
struct SenderCase {
    const char *name;
    std::function<bool(CommandRecorder &)> send;
    std::vector<Sent> sent; ///< empty: the sender refuses and returns false
};

// Runs each row on a fresh recorder, then compares the return value, the number of frames and,
// frame by frame, the bytes and the wait. Waits are compared through their Describe() text, which
// also makes a mismatch readable.
void RunCases(const std::vector<SenderCase> &cases) {
    for (const SenderCase &c : cases) {
        SCOPED_TRACE(c.name);
        CommandRecorder r;
        // The expected return value comes from the list itself: a row with frames expects true, a
        // row without any expects false and an empty queue.
        EXPECT_EQ(c.send(r), !c.sent.empty());
        // Copied before takeFrames() runs, because the loop below still needs the raw frames and
        // their waits.
        const QList<DeviceCommand> queued = r.queued;
        const QStringList frames = r.takeFrames();
        // Has to be an ASSERT: the loop indexes both lists by the expected count. A wrong count
        // leaves RunCases at once, so the rows after it are not run.
        ASSERT_EQ(frames.size(), int(c.sent.size())) << frames.join(" | ").toStdString();
        for (std::size_t i = 0; i < c.sent.size(); ++i) {
            EXPECT_EQ(frames[int(i)].toStdString(), c.sent[i].bytes) << "frame " << i;
            EXPECT_EQ(Describe(queued[int(i)]), Describe(c.sent[i].wait)) << "frame " << i;
            const QByteArray &f = queued[int(i)].frame;
            // The text compared above hides length, checksum and markers. Taking the frame apart
            // and building it again must give the same bytes, which covers those parts as well.
            EXPECT_EQ(BuildFrame(FrameCommand(f), FrameData(f)), f) << "frame " << i;
        }
    }
}

TEST(PortCommands, RouteFramesFollowTheMatrixSize) {
    CommandRecorder r;
    ASSERT_TRUE(r.commands.SendRoute(2, 5));
    // Written out by hand: markers, command, length, input 5, output mask 1 << 2, checksum, markers.
    EXPECT_EQ(r.queued.at(0).frame, Hex("7B7B01020504FC7D7D"));

    // Without largeMatrix the output travels as one mask byte, so output 7 is the last that fits:
    // 1 << 8 is 256, and output 8 is refused rather than sent as an empty mask. A negative input
    // is refused too.
    RunCases({
        {"8 outputs", [](auto &r) { return r.commands.SendRoute(2, 5); }, {{"01 05 04", None(2000)}}},
        {"16 outputs",
         [](auto &r) {
             // With this flag the last byte is the output number itself, 02, instead of the mask 1
             // << 2 = 04.
             r.state.largeMatrix = true;
             return r.commands.SendRoute(2, 5);
         },
         {{"01 05 02", None(2000)}}},
        {"audio",
         [](auto &r) {
             // Audio control changes only the command byte, from 01 to D3; input and mask stay as
             // they were.
             r.state.gb_AudioControl = true;
             return r.commands.SendRoute(2, 5);
         },
         {{"D3 05 04", None(2000)}}},
        {"no mask bit for output 8", [](auto &r) { return r.commands.SendRoute(8, 1); }, {}},
        {"negative input", [](auto &r) { return r.commands.SendRoute(1, -1); }, {}},
        {"multi route",
         [](auto &r) { return r.commands.SendMultiRoute(Hex("00010102")); },
         {{"94 00 01 01 02", None(2000)}}},
    });
}

// Argument order and byte order differ in places. SendChainSetting(false, 3, 4) puts the last
// argument first, giving 04 03 after the 01 that marks a write. RequestBoardVersion(4, 2) sends
// the 2 before the type, and type 4 goes out as 44 while type 5 stays 05.
TEST(PortCommands, SystemCommands) {
    // The AT command travels as its plain characters, the closing carriage return included as 0D.
    // In D7, kind 2 sends the value alone, while kinds 1 and 0 put FF and then 40 or 00 before it.
    RunCases({
        {"LCM text", [](auto &r) { return r.commands.SendLcmText(Hex("0080")); }, {{"44 00 80", None(2000)}}},
        {"read-all size request",
         [](auto &r) { return r.commands.SendChainSetting(true, 0, 0); },
         {{"95 00 00 00", None(4000)}}},
        {"size write",
         [](auto &r) { return r.commands.SendChainSetting(false, 3, 4); },
         {{"95 01 04 03", None(4000)}}},
        {"board version, type 4",
         [](auto &r) { return r.commands.RequestBoardVersion(4, 2); },
         {{"96 02 44 00 00 00 00 00 00 00", None(2000)}}},
        {"board version, type 5",
         [](auto &r) { return r.commands.RequestBoardVersion(5, 1); },
         {{"96 01 05 00 00 00 00 00 00 00", None(2000)}}},
        {"module settings",
         [](auto &r) { return r.commands.RequestModuleSettings(); },
         {{"9A 00", None(2000)}}},
        {"module AT command",
         [](auto &r) { return r.commands.SendModuleAtCommand("AT+WANN=DHCP\r"); },
         {{"9B 41 54 2B 57 41 4E 4E 3D 44 48 43 50 0D", None(2000)}}},
        {"option bits",
         [](auto &r) { return r.commands.RequestPortOptionBits(); },
         {{"46 00 F0 00 00 00 00", Await(false, {}, {}, 0, 0)}}},
        {"input-select mask",
         [](auto &r) { return r.commands.RequestInputSelectMask(); },
         {{"45 00 F0 00 00 00 00 00 00 00 00 00 00", Await(false, {}, {}, 0, 0)}}},
        {"option mask",
         [](auto &r) {
             // Ten values fill the ten bytes that the input-select request above sends as zeros.
             // The third byte tells the two apart: F0 asks, 70 writes. The final 0x80 shows that a
             // byte with its top bit set goes through unchanged.
             return r.commands.SendPortOptionMask({1, 2, 3, 4, 5, 6, 7, 8, 9, 0x80});
         },
         {{"45 00 70 01 02 03 04 05 06 07 08 09 80", None(2000)}}},
        {"BE", [](auto &r) { return r.commands.SendCmdBE(7); }, {{"BE 07", None(2000)}}},
        {"D7 kind 2", [](auto &r) { return r.commands.SendCmdD7(2, 9); }, {{"D7 09", None(2000)}}},
        {"D7 kind 1", [](auto &r) { return r.commands.SendCmdD7(1, 9); }, {{"D7 FF 40 09", None(2000)}}},
        {"D7 kind 0", [](auto &r) { return r.commands.SendCmdD7(0, 9); }, {{"D7 FF 00 09", None(2000)}}},
    });
}

// The data is port, flag byte, option number, value. The flag byte has 0x80 set in a query (B0)
// and clear in a write (30).
TEST(PortCommands, PortOptionCommands) {
    // An awaited answer is given by its first bytes and its full size. 7B7B490403 is the markers,
    // command 49, four data bytes, port 3. Around the data stand seven bytes (two markers,
    // command, length, checksum, two markers), so the size is 4 + 7 = 11. The other awaited sizes
    // in these tables follow the same sum.
    RunCases({
        {"query",
         [](auto &r) { return r.commands.QueryPortOption(3); },
         {{"49 03 B0 05 FF", Await(true, {"7B7B490403"}, {11}, 500, 1)}}},
        {"option 5 value unchanged",
         [](auto &r) { return r.commands.SetPortOption5(3, 2); },
         {{"49 03 30 05 02", None(2000)}}},
        {"option 3",
         [](auto &r) { return r.commands.SetPortOption3(3, 1); },
         {{"49 03 30 03 01", None(2000)}}},
        {"input bind on",
         [](auto &r) { return r.commands.SendInputBind(1); },
         {{"49 00 70 01 01", None(2000)}}},
        {"input bind 2 is off",
         [](auto &r) { return r.commands.SendInputBind(2); },
         {{"49 00 70 01 00", None(2000)}}},
        {"report upward",
         [](auto &r) { return r.commands.SendReportUpward(1); },
         {{"49 00 70 02 01", None(2000)}}},
        {"IR", [](auto &r) { return r.commands.SendIrControl(1); }, {{"49 00 20 04 01", None(2000)}}},
        {"N+1 bind off",
         [](auto &r) { return r.commands.SendNPlusOneBind(0); },
         {{"49 00 70 06 00", None(2000)}}},
    });
}

TEST(PortCommands, ThreeBytePortCommands) {
    // Makes output 2 a VGA board of the given model. It has to run inside the row's own sender,
    // because the recorder whose tables it changes does not exist before that.
    auto vgaOutput = [](CommandRecorder &r, int model) {
        r.tables.output(2)->boardType = 6;
        r.tables.output(2)->boardModel = model;
    };
    // The second data byte gathers the flags: 0x80 for a read, 0x40 for an input, 0x20 for the
    // alternate value. An input read is therefore 80 + 40 = C0, and an alternate write to an
    // output is 20.
    RunCases({
        {"format write, VGA model 6: 4 becomes 5",
         [&](auto &r) {
             // Format numbers are translated for VGA outputs on a write, and the shift depends on
             // the model. Model 6 turns 4 into 5 and 5 into 8.
             vgaOutput(r, 6);
             return r.commands.SendPortFormat(2, false, false, false, 4);
         },
         {{"B1 02 00 05", None(1000)}}},
        {"VGA model 6: 5 becomes 8",
         [&](auto &r) {
             vgaOutput(r, 6);
             return r.commands.SendPortFormat(2, false, false, false, 5);
         },
         {{"B1 02 00 08", None(1000)}}},
        {"VGA other model: 7 becomes 10",
         [&](auto &r) {
             // Another model has its own translation: 7 goes out as 10, which is 0A in the frame.
             vgaOutput(r, 3);
             return r.commands.SendPortFormat(2, false, false, false, 7);
         },
         {{"B1 02 00 0A", None(1000)}}},
        {"VGA, alternate value unchanged",
         [&](auto &r) {
             // Same board and same value as the first row, yet 4 stays 4: the alternate flag
             // switches the translation off.
             vgaOutput(r, 6);
             return r.commands.SendPortFormat(2, false, false, true, 4);
         },
         {{"B1 02 20 04", None(1000)}}},
        {"HDMI output unchanged",
         [](auto &r) { return r.commands.SendPortFormat(2, false, false, false, 4); },
         {{"B1 02 00 04", None(1000)}}},
        {"input read, half the time-out",
         [](auto &r) { return r.commands.SendPortFormat(1, true, true, false, 0); },
         {{"B1 01 C0 00", None(500)}}},
        {"C4 read",
         [](auto &r) { return r.commands.SendCmdC4(1, true, 0); },
         {{"C4 01 E0 00", Await(true, {"7B7BC40301"}, {10}, 1000, 1)}}},
        {"C4 write",
         [](auto &r) { return r.commands.SendCmdC4(1, false, 2); },
         {{"C4 01 60 02", None(1000)}}},
        {"B5 read input",
         [](auto &r) { return r.commands.SendCmdB5(1, true, true, 3); },
         {{"B5 01 C0 03", None(1000)}}},
        {"B5 write input",
         [](auto &r) { return r.commands.SendCmdB5(1, false, true, 3); },
         {{"B5 01 40 03", None(1000)}}},
        {"B5 read output",
         [](auto &r) { return r.commands.SendCmdB5(1, true, false, 3); },
         {{"B5 01 80 03", None(1000)}}},
        {"EDID mode read",
         [](auto &r) { return r.commands.SendEdidMode(true, 2, 0); },
         {{"C2 02 C0 00", None(2000)}}},
        {"EDID mode write",
         [](auto &r) { return r.commands.SendEdidMode(false, 2, 1); },
         {{"C2 02 40 01", None(2000)}}},
    });
}

TEST(PortCommands, PortTypeAwaitsItsAnswerAndReadsBack) {
    // Two different answers end the wait: one carrying the command's own number and one with
    // command FF. Both hold three data bytes starting with port 3, hence 10 bytes each.
    const Wait typeRead = Await(true, {"7B7BB00303", "7B7BFF0303"}, {10, 10}, 1000, 2);
    // An input's type is asked with B0 but answered with B1. Waiting for B0 here would let the
    // real answer pass unmatched.
    const Wait inputTypeRead = Await(true, {"7B7BB10303", "7B7BFF0303"}, {10, 10}, 1000, 2);
    // A write accepts the same two answers as an output read, but has 1400 ms instead of 1000.
    const Wait typeWrite = Await(false, {"7B7BB00303", "7B7BFF0303"}, {10, 10}, 1400, 2);
    auto outputModel = [](CommandRecorder &r, int model) { r.tables.output(3)->boardModel = model; };
    // The last argument asks for a read back after the write, and the board model decides whether
    // and how that happens. Reads send 0 whatever value is passed, as the 9 in the first row
    // shows. A written value is taken modulo 17, so 20 goes out as 3.
    RunCases({
        {"output read",
         [](auto &r) { return r.commands.SendPortType(3, true, false, false, 9, false); },
         {{"B0 03 80 00 00", typeRead}}},
        {"input read answers with 0xB1",
         [](auto &r) { return r.commands.SendPortType(3, true, true, true, 0, false); },
         {{"B0 03 E0 00 00", inputTypeRead}}},
        {"value modulo 17",
         [](auto &r) { return r.commands.SendPortType(3, false, false, false, 20, false); },
         {{"B0 03 00 03 00", typeWrite}}},
        {"write, board model 7 cannot report: no read back",
         [&](auto &r) {
             // The read back is requested, but for this model the write stays the only frame.
             outputModel(r, 7);
             return r.commands.SendPortType(3, false, false, false, 7, true);
         },
         {{"B0 03 00 07 00", typeWrite}}},
        {"write, board model 2: format read follows",
         [&](auto &r) {
             // For this model the frame that follows is B1, a format read, and not a second B0. It
             // is queued without an awaited answer.
             outputModel(r, 2);
             return r.commands.SendPortType(3, false, false, false, 7, true);
         },
         {{"B0 03 00 07 00", typeWrite}, {"B1 03 80 00", None(1000)}}},
        {"input alternate write: type read follows",
         [](auto &r) { return r.commands.SendPortType(3, false, true, true, 7, true); },
         {{"B0 03 60 07 00", typeWrite}, {"B0 03 E0 00 00", inputTypeRead}}},
        {"input board model 5: no read back",
         [](auto &r) {
             // The model is looked up in the input table here. The row above makes the same call
             // without setting a model and does get its type read.
             r.tables.input(3)->boardModel = 5;
             return r.commands.SendPortType(3, false, true, true, 7, true);
         },
         {{"B0 03 60 07 00", typeWrite}}},
        {"terminal read",
         [](auto &r) { return r.commands.SendTerminalType(2, true, 5); },
         {{"B9 02 80 00", Await(true, {"7B7BB90302", "7B7BFF0302"}, {10, 10}, 1000, 2)}}},
        {"terminal write",
         [](auto &r) { return r.commands.SendTerminalType(2, false, 1); },
         {{"B9 02 00 01", Await(false, {"7B7BB90302", "7B7BFF0302"}, {10, 10}, 1000, 2)}}},
    });
}

// The second argument must be non-zero for anything to be sent. The two flags after it add 0x40
// and 0x20 to the read bit 0x80, giving A0, C0 and 80 in the rows below.
TEST(PortCommands, OutputStatusQueryHasTwoForms) {
    // The usual form sends 8 data bytes and accepts an answer with 8 or 9, so 15 or 16 bytes in
    // all. The long form sends 10 and waits for 10, so 17 bytes, with twice the time-out.
    RunCases({
        {"not awaited: nothing", [](auto &r) { return r.commands.QueryOutputStatus(4, 0, false, true); }, {}},
        {"usual models",
         [](auto &r) { return r.commands.QueryOutputStatus(4, 1, false, true); },
         {{"B7 04 A0 00 00 00 00 00 00",
           Await(true, {"7B7BB70804", "7B7BFF0304", "7B7BB70904"}, {15, 15, 16}, 500, 1)}}},
        {"4x4 model",
         [](auto &r) {
             // Either this flag or gbWallModel8x8 alone is enough to select the long form.
             r.state.gb_Matrix4x4 = true;
             return r.commands.QueryOutputStatus(4, 1, true, false);
         },
         {{"B7 04 C0 00 00 00 00 00 00 00 00",
           Await(true, {"7B7BB70A04", "7B7BFF0304"}, {17, 17}, 1000, 1)}}},
        {"8x8 wall model",
         [](auto &r) {
             r.state.gbWallModel8x8 = true;
             return r.commands.QueryOutputStatus(4, 1, false, false);
         },
         {{"B7 04 80 00 00 00 00 00 00 00 00",
           Await(true, {"7B7BB70A04", "7B7BFF0304"}, {17, 17}, 1000, 1)}}},
    });
}

// The item number shares its byte with the flags and keeps only its low four bits: 0x1F is cut to
// F and joined with 20 to give 2F. The value follows in a byte of its own, 40 being 28. A query
// sends 00 there, even when it is passed -1.
TEST(PortCommands, PictureCommands) {
    RunCases({
        {"input picture query",
         [](auto &r) { return r.commands.SendInputPicture(1, true, true, 3, -1); },
         {{"B2 01 F3 00", Await(true, {"7B7BB20301", "7B7BFF0301"}, {10, 10}, 1000, 2, true)}}},
        {"output picture write",
         [](auto &r) { return r.commands.SendOutputPicture(1, false, false, 0x1F, 40); },
         {{"B3 01 2F 28", Await(false, {"7B7BB30301", "7B7BFF0301"}, {10, 10}, 1000, 2, true)}}},
        {"step down",
         [](auto &r) { return r.commands.SendOutputPictureStep(1, false, false, 2, 0); },
         {{"B3 01 12 00", None(300)}}},
        {"step up",
         [](auto &r) { return r.commands.SendOutputPictureStep(1, true, false, 2, 1); },
         {{"B3 01 82 00", None(300)}}},
    });
}

// An EDID of 256 bytes is read in 16 blocks of 16. The third data byte is the offset, so frame 15
// asks from 15 * 16 = 240, which is F0.
TEST(PortCommands, EdidReadIsSixteenBlocks) {
    CommandRecorder r;
    ASSERT_TRUE(r.commands.SendEdidRead(2));
    const QStringList frames = r.takeFrames();
    ASSERT_EQ(frames.size(), 16);
    const QString zeros = QStringLiteral(" 00").repeated(16);
    EXPECT_EQ(frames[0], "B8 02 80 00" + zeros);
    EXPECT_EQ(frames[15], "B8 02 80 F0" + zeros);

    CommandRecorder again;
    again.commands.SendEdidRead(2);
    // The awaited bytes include the offset, so the answer to another block cannot end this wait.
    // Length 13 is hex for 19: port, flag, offset and 16 bytes of content, which makes a frame of
    // 26.
    EXPECT_EQ(Describe(again.queued[15]),
              Describe(Await(true, {"7B7BB8130280F0", "7B7BFF0302B801"}, {26, 10}, 2000, 1, true)));
}

TEST(PortCommands, EdidWriteSendsEverySelectedInputInOrder) {
    // Every byte holds its own index, so a block cut at the wrong place or sent twice shows up in
    // the comparison.
    QByteArray edid(256, '\0');
    for (int i = 0; i < edid.size(); ++i)
        edid[i] = char(i);
    CommandRecorder r;
    // The list has one entry per input, and non-zero means selected. Here inputs 1 and 3 get 16
    // frames each, 32 together.
    ASSERT_TRUE(r.commands.SendEdidWrite(edid, {0, 1, 0, 1}));
    ASSERT_EQ(r.queued.size(), 32);
    const DeviceCommand &first = r.queued[0];
    // 01 is the input, 40 the flag byte of an input write, 00 the offset.
    EXPECT_EQ(FrameData(first.frame), Hex("014000") + edid.left(16));
    // The device is expected to echo the block. The first 23 bytes are markers, command, length
    // and 19 data bytes, which is everything before the checksum.
    const QByteArray stored = first.frame.left(23).toHex();
    EXPECT_EQ(Describe(first),
              Describe(Await(true, {stored.constData(), "7B7BFF0301B800"}, {26, 10}, 2000, 2, true)));
    // Frame 16 is the first for input 3: one input is written completely before the next begins.
    EXPECT_EQ(FrameData(r.queued[16].frame), Hex("034000") + edid.left(16));
    EXPECT_EQ(FrameData(r.queued[31].frame), Hex("0340F0") + edid.mid(240));

    // An EDID that is empty or one byte short is refused before the first frame, so no input is
    // left with part of a table.
    CommandRecorder empty;
    EXPECT_FALSE(empty.commands.SendEdidWrite(QByteArray(), {1}));
    EXPECT_FALSE(empty.commands.SendEdidWrite(edid.left(255), {1}));
    EXPECT_TRUE(empty.queued.isEmpty());
}

TEST(PortCommands, MultiFrameSendersStopAtTheFirstRefusal) {
    CommandRecorder r;
    // The recorder takes three frames and refuses from the fourth on. The sender reports false,
    // and the three already queued stay there; nothing is taken back.
    r.refuseFrom = 3;
    EXPECT_FALSE(r.commands.SendEdidRead(1));
    EXPECT_EQ(r.queued.size(), 3);

    CommandRecorder unplugged;
    // Without a queue a sender returns false, just as when a frame is refused.
    unplugged.commands.setQueue(nullptr);
    EXPECT_FALSE(unplugged.commands.SendRoute(1, 1));
}

// The data starts with the last argument, then the one before it, then 40 for an input or 00 for
// an output; the CEC message itself follows. The 9 passed in the mute row appears nowhere in the
// frame. Switching an output on is the one row with two frames, and their order is part of the
// check.
TEST(PortCommands, CecCommands) {
    RunCases({
        {"mute",
         [](auto &r) { return r.commands.SendCecCommandA(9, 5, 2); },
         {{"D5 02 05 00 40 44 43", None(2000)}}},
        {"volume up",
         [](auto &r) { return r.commands.SendCecCommandC(true, 5, 2); },
         {{"D5 02 05 00 40 44 41", None(2000)}}},
        {"volume down",
         [](auto &r) { return r.commands.SendCecCommandC(false, 5, 2); },
         {{"D5 02 05 00 40 44 42", None(2000)}}},
        {"input on",
         [](auto &r) { return r.commands.SendCecCommandB(true, true, 5, 2); },
         {{"D5 02 05 40 0F 86 30 00", None(2000)}}},
        {"input off",
         [](auto &r) { return r.commands.SendCecCommandB(true, false, 5, 2); },
         {{"D5 02 05 40 0F 36", None(2000)}}},
        {"output on: Text View On, then Active Source",
         [](auto &r) { return r.commands.SendCecCommandB(false, true, 5, 2); },
         {{"D5 02 05 00 00 0D", None(2000)}, {"D5 02 05 00 0F 82 20 00", None(2000)}}},
        {"output off",
         [](auto &r) { return r.commands.SendCecCommandB(false, false, 5, 2); },
         {{"D5 02 05 00 00 36", None(2000)}}},
        {"auto power", [](auto &r) { return r.commands.SendCecAutoPower(true); }, {{"D6 01", None(2000)}}},
    });
}

TEST(PortCommands, MultiRoutePairsAreCutAtFiftyOnePairs) {
    // The second number differs in every pair, so no two pairs are equal and a lost, doubled or
    // misplaced one changes the joined bytes.
    const auto pairs = [](int count) {
        QList<Commands::RoutePair> list;
        for (int k = 0; k < count; ++k)
            list.append({k % 7, k});
        return list;
    };
    // A frame holds one leading byte and two bytes per pair: 51 pairs give 1 + 2 * 51 = 103. With
    // 52 pairs the last one moves to a second frame of 3 bytes, and no pairs give no frame.
    const struct {
        int pairs;
        QList<int> dataSizes;
    } cases[] = {{0, {}}, {1, {3}}, {51, {103}}, {52, {103, 3}}, {103, {103, 103, 3}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pairs);
        const DeviceCommands frames = Commands::MultiRoutePairs(pairs(c.pairs));
        QList<int> sizes;
        QByteArray joined;
        for (const DeviceCommand &f : frames) {
            EXPECT_EQ(FrameCommand(f.frame), 0x94);
            const QByteArray data = FrameData(f.frame);
            EXPECT_EQ(data.at(0), 1);
            sizes.append(int(data.size()));
            // The leading 1 is repeated in each frame, so it is dropped before the pairs are
            // joined.
            joined += data.mid(1);
        }
        EXPECT_EQ(sizes, c.dataSizes);
        // Every pair arrives once, in order, whatever frame it went in.
        QByteArray expected;
        for (const Commands::RoutePair &p : pairs(c.pairs))
            expected.append(char(p.input)).append(char(p.output));
        EXPECT_EQ(joined, expected);
    }
    // 256 does not fit the one byte an output gets. The result is no frame at all, instead of a
    // route to output 0.
    EXPECT_TRUE(Commands::MultiRoutePairs({{0, 256}}).isEmpty());
}

} // namespace
