#include "switcher/link/device_command.h"
#include "switcher/link/frame_codec.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char *text) {
    return QByteArray::fromHex(text);
}

TEST(FrameCodec, BuildsTheFramesOfTheProtocol) {
    struct Case {
        std::uint8_t command;
        const char *data;
        const char *frame;
    } cases[] = {
        {0x01, "0304", "7B7B01020304FA7D7D"},
        {0x12, "00", "7B7B120100037D7D"},
        {0xC6, "01", "7B7BC60101B97D7D"}, // one above the plain rule
        {0x30, "", "7B7B3000207D7D"},
    };
    for (const auto &c : cases) {
        const QByteArray expected = hex(c.frame);
        EXPECT_EQ(BuildFrame(c.command, hex(c.data)).toHex(), expected.toHex()) << int(c.command);
    }
    // The plain rule knows no exception, 0xC6 included; the rule changes nothing else.
    EXPECT_EQ(BuildFrame(0xC6, hex("01"), ChecksumRule::Plain), hex("7B7BC60101B87D7D"));
    EXPECT_EQ(BuildFrame(0x01, hex("0304"), ChecksumRule::Plain), hex("7B7B01020304FA7D7D"));
    EXPECT_EQ(CommandBytes::NoReply(0xC6, hex("01"), 2000, ChecksumRule::Plain).frame,
              hex("7B7BC60101B87D7D"));
    EXPECT_EQ(
        CommandBytes::WithReply(0xC6, hex("01"), CommandBytes::EchoOf({}, 500), ChecksumRule::Plain).frame,
        hex("7B7BC60101B87D7D"));
}

TEST(FrameCodec, RefusesFramesThatDoNotFit) {
    std::uint8_t data[256] = {};
    std::uint8_t out[FrameCodec::kFrameBufferSize];
    EXPECT_EQ(BuildFrame(0x20, 254, data, out, sizeof out), 0);
    EXPECT_EQ(BuildFrame(0x20, 253, data, out, sizeof out), 260);
    EXPECT_TRUE(BuildFrame(0x20, QByteArray(254, '\0')).isEmpty());
    EXPECT_TRUE(BuildRouteFrame(hex("010203")).isEmpty());
    EXPECT_EQ(BuildRouteFrame(hex("0304")), hex("7B7B01020304FA7D7D"));
}

TEST(FrameCodec, HexTextEndsInCrLf) {
    EXPECT_EQ(BytesToHexText(hex("0AFF")), QString("0A FF\r\n"));
    EXPECT_EQ(BytesToHexText(hex("7B7B01")), QString("7B 7B 01\r\n"));
    EXPECT_EQ(BytesToHexText({}), QString("\n"));
}

TEST(FrameCutter, CutsFramesOutOfNoiseAndSplitReads) {
    const QByteArray a = BuildFrame(0x01, hex("0304"));
    const QByteArray b = BuildFrame(0x12, hex("00"));
    FrameCutter cutter;

    EXPECT_TRUE(cutter.feed(QByteArray()).isEmpty());
    EXPECT_EQ(cutter.stored(), 0);

    // Noise, then a frame split over three reads.
    EXPECT_TRUE(cutter.feed(hex("00FF7D") + a.left(2)).isEmpty());
    EXPECT_TRUE(cutter.feed(a.mid(2, 3)).isEmpty());
    auto frames = cutter.feed(a.mid(5));
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0], a);

    // Two frames in one read, in order; a lone "{" at the end waits for its partner.
    frames = cutter.feed(b + a + hex("7B"));
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0], b);
    EXPECT_EQ(frames[1], a);
    EXPECT_EQ(cutter.stored(), 1);
    frames = cutter.feed(b.mid(1));
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0], b);
}

TEST(FrameCutter, ALoneOpeningByteAfterNoiseWaitsForTheRestOfItsFrame) {
    const QByteArray a = BuildFrame(0x01, hex("0304"));
    for (const char *noise : {"", "00", "00FF7D", "7D7D", "7B00"}) {
        SCOPED_TRACE(noise);
        FrameCutter cutter;
        EXPECT_TRUE(cutter.feed(hex(noise) + hex("7B")).isEmpty());
        EXPECT_GE(cutter.stored(), 1) << "the opening byte is kept";
        const auto frames = cutter.feed(a.mid(1));
        ASSERT_EQ(frames.size(), 1);
        EXPECT_EQ(frames[0], a);
    }
}

QByteArray withChecksumOff(QByteArray frame) {
    frame[frame.size() - 3] = char(frame.at(frame.size() - 3) + 1);
    return frame;
}

// Byte streams, each in the chunks it arrives in: the frames the chunks give, in order, and how many
// bytes still wait for the rest of their frame.  Every valid frame is found, also one that starts
// inside a frame that proves bad or is never finished; a frame merely unfinished waits, however
// long the line stays quiet.
TEST(FrameCutter, FindsEveryValidFrameOfAStream) {
    const QByteArray route = BuildFrame(0x01, hex("0304"));
    const QByteArray status = BuildFrame(0x12, hex("00"));
    QByteArray badEnd = route;
    badEnd[7] = 0x00;
    const QByteArray sentC6 = BuildFrame(0xC6, hex("01")); // the sender's +1 rule is wrong for a receiver
    const QByteArray damagedLength = hex("7B7B01FF0001007D7D"); // announces 255 data bytes, brings 3
    const QByteArray carrier = BuildFrame(0x20, status);        // a frame whose data look like a frame
    const QByteArray longReport = BuildFrame(0x11, QByteArray(200, '\x05'));
    // An EDID block whose data hold "{{" followed by bytes that make no frame.
    const QByteArray edidBlock = BuildFrame(0xB8, hex("00017B7B0102030405060708"));
    struct Case {
        const char *name;
        QList<QByteArray> chunks;
        QList<QByteArray> cut; ///< the frames the chunks give, in order
        int waiting = 0;       ///< bytes then still waiting for their frame's rest
    } cases[] = {
        {"bad frames, then a good one", {withChecksumOff(route) + badEnd + sentC6 + status}, {status}},
        {"a valid frame whose data look like a frame is cut whole", {carrier + route}, {carrier, route}},
        {"a frame inside one with a wrong checksum", {withChecksumOff(carrier)}, {status}},
        {"a frame right after a cut-off one", {route.left(6) + status}, {status}},
        {"a damaged length, then frames, in one chunk", {damagedLength + route + status}, {route, status}},
        {"a damaged length, then a frame later", {damagedLength, route}, {route}},
        {"a damaged length inside a frame's reach", {hex("7B7B") + damagedLength + route}, {route}},
        {"a damaged length, then a frame in two parts",
         {damagedLength, route.left(4), route.mid(4)},
         {route}},
        {"a frame, then one cut off", {status + route.left(5)}, {status}, 5},
        {"a lone opening byte", {status + hex("7B")}, {status}, 1},
        {"a damaged length alone waits", {damagedLength}, {}, int(damagedLength.size())},
        {"a long frame whose first part holds no whole frame waits", {longReport.left(150)}, {}, 150},
        {"a long frame in three parts",
         {longReport.left(3), longReport.mid(3, 200), longReport.mid(203)},
         {longReport}},
        {"a cut-off frame, then a frame after a pause", {status.left(5), route}, {route}},
        {"a frame in two parts, the first holding a start marker in its data",
         {edidBlock.left(16), edidBlock.mid(16)},
         {edidBlock}},
        {"a frame one byte after a stray opening byte", {hex("7B") + status}, {status}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FrameCutter cutter;
        QList<QByteArray> cut;
        for (const QByteArray &chunk : c.chunks)
            cut += cutter.feed(chunk);
        EXPECT_EQ(cut, c.cut);
        EXPECT_EQ(cutter.stored(), c.waiting);
    }
}

// A device's stream, split into two reads at every place and into single bytes: every frame comes
// out once, whole and in order, wherever the reads end (just before a frame's last byte too), and
// the damaged reply among them gives up nothing else.
TEST(FrameCutter, CutsTheSameFramesWhereverTheReadsEnd) {
    const QByteArray route = BuildFrame(0x01, hex("0304"));
    const QByteArray report = BuildFrame(0x11, hex("000102030405060708090A0B0C0D0E0F"));
    const QByteArray empty = BuildFrame(0x30, {});
    const QByteArray damagedLength = hex("7B7B01FF0001007D7D");
    const QList<QByteArray> frames = {route, report, empty, route};
    const QByteArray stream = route + report + empty + damagedLength + route;
    for (int at = 0; at <= stream.size(); ++at) {
        SCOPED_TRACE(at);
        FrameCutter cutter;
        QList<QByteArray> cut = cutter.feed(stream.left(at));
        cut += cutter.feed(stream.mid(at));
        EXPECT_EQ(cut, frames);
        EXPECT_EQ(cutter.stored(), 0);
    }
    FrameCutter bytewise;
    QList<QByteArray> cut;
    for (const char byte : stream)
        cut += bytewise.feed(QByteArray(1, byte));
    EXPECT_EQ(cut, frames);
}

TEST(FrameCutter, OverflowDropsStoredBytesAndTheChunk) {
    FrameCutter cutter;
    const QByteArray good = BuildFrame(0x12, hex("00"));
    QByteArray partial = good.left(4);
    partial[3] = char(200); // claims 200 data bytes: waits for them
    EXPECT_TRUE(cutter.feed(partial).isEmpty());
    EXPECT_EQ(cutter.stored(), 4);
    EXPECT_TRUE(cutter.feed(QByteArray(2044, '\0')).isEmpty());
    EXPECT_EQ(cutter.stored(), 0);
    const auto frames = cutter.feed(good);
    ASSERT_EQ(frames.size(), 1);
}

} // namespace
