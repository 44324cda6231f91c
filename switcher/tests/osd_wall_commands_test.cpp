// Every OSD and video-wall sender: the frames it queues (command and data bytes) and what each awaits.
#include "command_recorder.h"

#include "switcher/link/frame_codec.h"
#include "switcher/wall/osd_wall_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Sent {
    const char *bytes; ///< command, then the data bytes
    Wait wait;
};

struct SenderCase {
    const char *name;
    // Gets the recorder rather than just the commands, so a case can change the state before it
    // sends.
    std::function<bool(CommandRecorder &)> send;
    std::vector<Sent> sent; ///< empty: the sender refuses and returns false
};

/// The echo a frame awaits: the whole frame (command and data bytes given), at its own length.
Wait EchoOfCommand(const char *bytes, int ms) {
    // The first byte is the command and the rest its data, which BuildFrame takes apart from each
    // other. "81 01 10 01 02 03 04" becomes command 81 with six data bytes, a frame of 13 bytes.
    const QByteArray commandAndData = QByteArray::fromHex(QByteArray(bytes).replace(' ', ""));
    return Echo(BuildFrame(std::uint8_t(commandAndData[0]), commandAndData.mid(1)), ms);
}

void RunCases(const std::vector<SenderCase> &cases) {
    for (const SenderCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case keeps queued frames and changed state, such as the busy
        // ticks, out of the next one.
        CommandRecorder r;
        // An empty list of frames means a refusal, so the return value and the queue are checked
        // against the same expectation.
        EXPECT_EQ(c.send(r), !c.sent.empty());
        // Copied first because takeFrames empties the queue, and the waits are still needed below.
        const QList<DeviceCommand> queued = r.queued;
        const QStringList frames = r.takeFrames();
        // Stops here on a wrong count, since the loop indexes both lists by the expected one.
        ASSERT_EQ(frames.size(), int(c.sent.size())) << frames.join(" | ").toStdString();
        for (std::size_t i = 0; i < c.sent.size(); ++i) {
            EXPECT_EQ(frames[int(i)].toStdString(), c.sent[i].bytes) << "frame " << i;
            EXPECT_EQ(Describe(queued[int(i)]), Describe(c.sent[i].wait)) << "frame " << i;
        }
    }
}

// The values differ from one another so that swapped fields show up in the bytes. Text mode 2 and
// the clock bit 4 make flags 06, which become 0E in the last frame.
Commands::OsdConfigHeader Header() {
    Commands::OsdConfigHeader h;
    h.port = 1;
    h.textMode = 2;
    h.selfClocking = true;
    h.date = 0x12;
    h.time = 0x23;
    h.updateSeconds = 5;
    h.saveMinutes = 10;
    h.dateColumn = 6;
    h.timeColumn = 7;
    return h;
}

// These cases fix how arguments become bytes. An absolute position sends 10 and both coordinates,
// high byte first, and drops the position code. A relative one keeps the low four bits of the code
// (16 becomes 06) and sends zeros for the coordinates. Fonts 128, 160 and 224 go out 3 higher,
// while 192 does not. Colours go low byte first, with FF sent as FE and 00 as 01.
TEST(OsdCommands, SimpleOsdCommands) {
    std::array<std::uint8_t, 32> glyph{};
    glyph.fill(0xAA);
    const char *glyphBytes =
        "BB 01 00 03 AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA "
        "AA AA AA AA";
    // Only the position frames await their echo; the other commands here just pause for 2000 ms.
    // For an input, the display command changes from 87 to D7 and its flag byte becomes 40. Bit 80
    // of the mode store frame marks a recall.
    RunCases({
        {"transparent",
         [](auto &r) { return r.commands.SendOsdBkTransparent(1, 1); },
         {{"80 01 00 01", None(2000)}}},
        {"absolute position",
         [](auto &r) { return r.commands.SendOsdPosition(1, true, 7, 0x0102, 0x0304); },
         {{"81 01 10 01 02 03 04", EchoOfCommand("81 01 10 01 02 03 04", 2000)}}},
        {"relative position",
         [](auto &r) { return r.commands.SendOsdPosition(1, false, 0x16, 5, 5); },
         {{"81 01 06 00 00 00 00", EchoOfCommand("81 01 06 00 00 00 00", 2000)}}},
        {"font 192 unchanged",
         [](auto &r) { return r.commands.SendOsdFont(1, 0, 192); },
         {{"82 01 00 00 C0", None(2000)}}},
        {"font 128 sent as 131",
         [](auto &r) { return r.commands.SendOsdFont(1, 2, 128); },
         {{"82 01 00 02 83", None(2000)}}},
        {"font 160 sent as 163",
         [](auto &r) { return r.commands.SendOsdFont(1, 0, 160); },
         {{"82 01 00 00 A3", None(2000)}}},
        {"font 224 sent as 227",
         [](auto &r) { return r.commands.SendOsdFont(1, 0, 224); },
         {{"82 01 00 00 E3", None(2000)}}},
        {"white",
         [](auto &r) { return r.commands.SendOsdColour(1, 0, 0xFFFFFF); },
         {{"83 01 00 FE FE FE", None(2000)}}},
        {"black",
         [](auto &r) { return r.commands.SendOsdColour(1, 1, 0); },
         {{"83 01 01 01 01 01", None(2000)}}},
        {"low byte first",
         [](auto &r) { return r.commands.SendOsdColour(1, 0, 0x123456); },
         {{"83 01 00 56 34 12", None(2000)}}},
        {"alpha", [](auto &r) { return r.commands.SendOsdAlpha(1, 200); }, {{"86 01 00 C8", None(2000)}}},
        {"output display",
         [](auto &r) { return r.commands.SendOsdDisplay(2, false, 1); },
         {{"87 02 00 01", None(2000)}}},
        {"input display uses 0xD7",
         [](auto &r) { return r.commands.SendOsdDisplay(2, true, 1); },
         {{"D7 02 40 01", None(2000)}}},
        {"recall mode",
         [](auto &r) { return r.commands.SendOsdModeStore(254, true, 3); },
         {{"88 FE 80 03", None(2000)}}},
        {"save mode",
         [](auto &r) { return r.commands.SendOsdModeStore(1, false, 8); },
         {{"88 01 00 08", None(2000)}}},
        {"size", [](auto &r) { return r.commands.SendOsdSize(1, 20, 8); }, {{"89 01 00 14 08", None(2000)}}},
        {"glyph write",
         [&](auto &r) { return r.commands.SendOsdGlyph(false, 1, 3, glyph); },
         {{glyphBytes, None(2000)}}},
    });
}

TEST(OsdCommands, GlyphReadForAllPortsWaits300Ms) {
    std::array<std::uint8_t, 32> glyph{};
    glyph.fill(0xAA);
    CommandRecorder r;
    ASSERT_TRUE(r.commands.SendOsdGlyph(true, 254, 3, glyph));
    // A read puts 80 in the flag byte and sends 32 zeros in place of the glyph passed in, so the
    // AA bytes must not appear.
    EXPECT_EQ(FrameData(r.queued[0].frame), Hex("FE8003") + QByteArray(32, '\0'));
    EXPECT_EQ(Describe(r.queued[0]), Describe(None(300)));
}

TEST(OsdCommands, ConfigurationIsSplitIntoFramesOf74Bytes) {
    // 200 characters split into 74, 74 and 52.
    const QByteArray list(200, 'A');
    CommandRecorder r;
    ASSERT_TRUE(r.commands.SendOsdConfig(Header(), false, list));
    ASSERT_EQ(r.queued.size(), 3);
    // Header: port, flags (text mode 2, Self-Clocking, bit 3 = last frame), date, time, intervals,
    // columns, byte 8.
    EXPECT_EQ(FrameData(r.queued[0].frame), Hex("01061223050A060700") + list.left(74));
    EXPECT_EQ(FrameData(r.queued[1].frame), Hex("01061223050A060700") + list.mid(74, 74));
    // Only this frame has flags 0E, that is 06 with the last-frame bit 08. The header is otherwise
    // the same in each.
    EXPECT_EQ(FrameData(r.queued[2].frame), Hex("010E1223050A060700") + list.mid(148));
    for (const DeviceCommand &c : r.queued) {
        // Each part awaits the echo of its own bytes, for up to 20 seconds.
        EXPECT_EQ(Describe(c), Describe(Echo(c.frame, 20000)));
    }

    // Exactly one full frame of characters must go out as the last frame, with no empty frame
    // after it.
    CommandRecorder shortList;
    ASSERT_TRUE(shortList.commands.SendOsdConfig(Header(), false, list.left(74)));
    ASSERT_EQ(shortList.queued.size(), 1);
    EXPECT_EQ(FrameData(shortList.queued[0].frame), Hex("010E1223050A060700") + list.left(74));

    // The hidden form adds 10 to the flags: mode 1, clock 4, last frame 8 and hidden 10 make 1D.
    // Byte 8, which is 00 in the other forms, carries the ID row 25, and the given data follows
    // the header unchanged.
    Commands::OsdConfigHeader hidden = Header();
    hidden.textMode = 1;
    hidden.hidden = true;
    hidden.idRow = 0x25;
    CommandRecorder hiddenForm;
    ASSERT_TRUE(hiddenForm.commands.SendOsdConfig(hidden, false, Hex("0128560102")));
    EXPECT_EQ(FrameData(hiddenForm.queued[0].frame), Hex("011D1223050A0607250128560102"));

    // The recorder takes one frame and refuses the second. The sender must then stop and return
    // false, and the frame already queued stays there.
    CommandRecorder refused;
    refused.refuseFrom = 1;
    EXPECT_FALSE(refused.commands.SendOsdConfig(Header(), false, list));
    EXPECT_EQ(refused.queued.size(), 1);
}

// A read keeps only the port from the header. The other header fields and the list are replaced by
// 80 and zeros, 14 data bytes in all, as long as the hidden form with its five bytes of data. It
// waits for an answer that starts with 7B 7B 84 instead of an echo.
TEST(OsdCommands, ConfigurationReadForm) {
    RunCases({{"read",
               [](auto &r) { return r.commands.SendOsdConfig(Header(), true, "ignored"); },
               {{"84 01 80 00 00 00 00 00 00 00 00 00 00 00 00", Await(true, {"7B7B84"}, {0}, 20000, 1)}}}});
}

// The same command has two waits: none at all when idle, and its echo for up to 6000 ms while
// gi_OsdBusyTicks is above zero. The second argument goes out as it is when it is 3, while -1 goes
// out as 23, the value in the line frames of the OSD page's text Set.
TEST(OsdCommands, TextLineAwaitsItsEchoOnlyWhileTheOsdPageIsBusy) {
    RunCases({
        {"idle",
         [](auto &r) { return r.commands.SendOsdLine(1, 3, 2, 0, "AB"); },
         {{"85 01 03 02 00 41 42", None(0)}}},
        {"busy",
         [](auto &r) {
             r.state.gi_OsdBusyTicks = 5;
             return r.commands.SendOsdLine(1, -1, 2, 0, "AB");
         },
         {{"85 01 23 02 00 41 42", EchoOfCommand("85 01 23 02 00 41 42", 6000)}}},
    });

    // The data length is a single byte, so the four header bytes leave room for 251 characters. A
    // longer text is cut and still sent: the call returns true.
    CommandRecorder r;
    ASSERT_TRUE(r.commands.SendOsdLine(254, 0, 0, 0, QByteArray(300, '7')));
    EXPECT_EQ(r.queued[0].frame.size(), 7 + 4 + 251);
    EXPECT_EQ(FrameData(r.queued[0].frame).mid(4), QByteArray(251, '7'));
}

// Each read waits for an answer of its own command, of any length (a chain puts its unit byte first).
TEST(OsdCommands, SettingsReadQueuesTheReadFormsInOrder) {
    // Bit 80 marks each read, and zeros fill the frame to the length of the matching write. The
    // colour command is read twice, as 80 and 81, because its low bit selects which of two colours
    // is meant.
    RunCases({{"settings of port 2",
               [](auto &r) { return r.commands.RequestOsdSettings(2); },
               {{"87 02 80 00", Await(true, {"7B7B87"}, {0}, 2000, 1)},
                {"80 02 80 00", Await(true, {"7B7B80"}, {0}, 2000, 1)},
                {"89 02 80 00 00", Await(true, {"7B7B89"}, {0}, 2000, 1)},
                {"82 02 80 00 00", Await(true, {"7B7B82"}, {0}, 2000, 1)},
                {"86 02 80 00", Await(true, {"7B7B86"}, {0}, 2000, 1)},
                {"81 02 80 00 00 00 00", Await(true, {"7B7B81"}, {0}, 2000, 1)},
                {"83 02 80 00 00 00", Await(true, {"7B7B83"}, {0}, 2000, 1)},
                {"83 02 81 00 00 00", Await(true, {"7B7B83"}, {0}, 2000, 1)}}}});
    // With the third frame refused, the remaining reads are not tried and the call returns false.
    CommandRecorder refused;
    refused.refuseFrom = 2;
    EXPECT_FALSE(refused.commands.RequestOsdSettings(2));
    EXPECT_EQ(refused.queued.size(), 2);
}

// The length given to SendSpliceExt counts the data bytes, including the port and the 00 after it.
// Length 12 therefore sends all ten values, and length 9 sends seven: the first six, then the
// eighth (09), skipping 08. Length 10 is refused with nothing queued.
TEST(WallCommands, VideoWallCommands) {
    const std::array<std::uint8_t, 10> values{2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // SendWallConfig is given no read flag, so it goes by the data: 80 in the second byte makes it
    // wait for an answer, while the write only pauses. For the mirror, 80 is a read, 40 an input
    // and 20 the third flag, so a read with that flag is A0.
    RunCases({
        {"splice",
         [](auto &r) { return r.commands.SendSplice(2, 2, 2, 1, 0); },
         {{"90 02 00 02 02 01 00", None(40)}}},
        {"cancel splice",
         [](auto &r) { return r.commands.SendSplice(2, 0, 0, 0, 0); },
         {{"90 02 00 00 00 00 00", None(40)}}},
        {"long splice",
         [&](auto &r) { return r.commands.SendSpliceExt(2, values, 12); },
         {{"90 02 00 02 03 04 05 06 07 08 09 0A 0B", None(40)}}},
        {"short splice takes byte 9 as byte 8",
         [&](auto &r) { return r.commands.SendSpliceExt(2, values, 9); },
         {{"90 02 00 02 03 04 05 06 07 09", None(40)}}},
        {"other splice length", [&](auto &r) { return r.commands.SendSpliceExt(2, values, 10); }, {}},
        {"bezel",
         [](auto &r) { return r.commands.SendBezel(2, 1, 2, 3, 4); },
         {{"91 02 00 01 02 03 04", None(40)}}},
        {"sync lock",
         [](auto &r) { return r.commands.SendSyncLock(2, true, 5); },
         {{"92 02 80 05", None(40)}}},
        {"wall configuration read",
         [](auto &r) { return r.commands.SendWallConfig(Hex("0080")); },
         {{"93 00 80", Await(true, {"7B7B93"}, {0}, 2000, 1)}}},
        {"wall configuration write",
         [](auto &r) { return r.commands.SendWallConfig(Hex("0000010101")); },
         {{"93 00 00 01 01 01", None(2000)}}},
        {"save scenario",
         [](auto &r) { return r.commands.SaveScenarioOnDevice(3); },
         {{"97 03", None(4000)}}},
        {"load scenario",
         [](auto &r) { return r.commands.LoadScenarioOnDevice(3); },
         {{"98 03", None(6000)}}},
        {"scenario list",
         [](auto &r) { return r.commands.RequestScenarioList(); },
         {{"99 00", Await(true, {"7B7B99"}, {0}, 2000, 1)}}},
        {"mirror read",
         [](auto &r) { return r.commands.SendMirror(2, true, false, true, 0); },
         {{"BA 02 A0 00", None(1000)}}},
        {"mirror of an input",
         [](auto &r) { return r.commands.SendMirror(2, false, true, false, 1); },
         {{"BA 02 40 01", None(500)}}},
        {"test pattern",
         [](auto &r) { return r.commands.SendTestPattern(2, false, false, false, 3); },
         {{"D8 02 00 03", None(1000)}}},
    });
}

// The length byte of a frame can count no further than 255, so one more byte must be refused
// rather than wrap to 0.
TEST(WallCommands, WallConfigurationIsRefusedBeyond255Bytes) {
    CommandRecorder r;
    ASSERT_TRUE(r.commands.SendWallConfig(QByteArray(255, '\x01')));
    const QByteArray frame = r.queued.at(0).frame;
    // 255 data bytes and the 7 around them.
    EXPECT_EQ(frame.size(), 262);
    EXPECT_EQ(std::uint8_t(frame[3]), 255);
    EXPECT_EQ(FrameData(frame), QByteArray(255, '\x01'));
    // The checksum comes straight after the data, at 4 + 255 = 259, with two closing bytes behind
    // it.
    EXPECT_EQ(std::uint8_t(frame[259]), FrameChecksum(frame));

    EXPECT_FALSE(r.commands.SendWallConfig(QByteArray(256, '\x01')));
    // The refused call left the queue as it was.
    EXPECT_EQ(r.queued.size(), 1);
}

} // namespace
