// Firmware blocks as the device takes them: counts, the card byte, the frames, the echo they
// await and the progress the echoes make.
#include "switcher/pages/firmware_upload.h"

#include "switcher/link/frame_codec.h"

#include <gtest/gtest.h>

namespace {

// Sizes are rounded up to whole blocks of 128 bytes, and an empty file has none. The largest size
// that fits is 65535 * 128 = 8388480 bytes; one byte more needs block 65536.
TEST(FirmwareUpload, TheBlockCountFitsSixteenBitsOrTheFileIsRefused) {
    const struct {
        qint64 size;
        qint64 blocks;
        bool fits;
    } cases[] = {
        {0, 0, true},
        {1, 1, true},
        {128, 1, true},
        {129, 2, true},
        {256, 2, true},
        {300, 3, true},
        {65535LL * 128, 65535, true},
        {65535LL * 128 + 1, 65536, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Firmware::BlockCount(c.size), c.blocks) << c.size;
        EXPECT_EQ(Firmware::FitsBlockCount(c.size), c.fits) << c.size;
    }
}

// For targets 2 and 3 the byte is twice the card number, until that reaches the outputs (target 2)
// or the inputs (target 3) and becomes 255. With 8 outputs, card 3 gives 6 and card 4 gives 255;
// with 16 inputs, card 4 still gives 8. Targets 0 and 1 give 0 whatever the card.
TEST(FirmwareUpload, TheCardByteAddressesOneCardOrAll) {
    const struct {
        int target, card, outputs, inputs;
        int expected;
    } cases[] = {
        {2, 1, 8, 16, 2},
        {2, 3, 8, 16, 6},
        {2, 4, 8, 16, 255},
        {2, 80, 8, 16, 255}, // card-ALL
        {3, 4, 8, 16, 8},
        {3, 8, 8, 16, 255},
        {0, 1, 8, 8, 0},
        {1, 80, 8, 8, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Firmware::CardByte(c.target, c.card, c.outputs, c.inputs), c.expected)
            << "target " << c.target << " card " << c.card;
}

TEST(FirmwareUpload, ABlockAwaitsOnlyTheEchoOfItsOwnHeader) {
    const Firmware::BlockHeader header{2, 2, 3, 1};
    const QByteArray frame = Firmware::BlockFrame(header, QByteArray(200, '\x55'));
    // The header is two single bytes, then 3 and 1 as two bytes each, high byte first. Of the 200
    // bytes only the first 128 are sent.
    EXPECT_EQ(frame, BuildFrame(0xFE, QByteArray::fromHex("020200030001") + QByteArray(128, '\x55')));

    const auto matches = [&](const QByteArray &answer) {
        // Matching writes its result into the reply and ends the wait, so each answer needs a
        // fresh one.
        ExpectedReply reply = Firmware::BlockReply(frame);
        return MatchExpectedReply(reply, answer) == ReplyMatch::Matched;
    };
    EXPECT_TRUE(matches(BuildFrame(0xFE, QByteArray::fromHex("020200030001"))));
    EXPECT_FALSE(matches(BuildFrame(0xFE, QByteArray::fromHex("020200030002")))) << "another block";
    EXPECT_FALSE(matches(BuildFrame(0xFE, QByteArray::fromHex("02020003000100")))) << "length byte not 6";
    EXPECT_FALSE(matches(frame)) << "a whole echo";
    const ExpectedReply reply = Firmware::BlockReply(frame);
    EXPECT_EQ(reply.timeoutMs, 2000);
    EXPECT_EQ(reply.attempts, 1);
    // With a single attempt, a block left unanswered is given up after one send, and the queue is
    // told to clear.
    EXPECT_TRUE(reply.clearOnFailure);
}

// Percentages are rounded down: for 300 bytes the steps are 128/300 = 42, 256/300 = 85, and
// 384/300, which is held at 100. The last block counts as a full 128 bytes even when the file ends
// inside it.
TEST(FirmwareUpload, EachEchoCounts128BytesAndTheBarStopsAt100) {
    const struct {
        qint64 size;
        QList<int> percents;
    } cases[] = {
        {300, {42, 85, 100}},
        {40, {100}},
        {256, {50, 100}},
        {1000, {12, 25, 38, 51, 64, 76, 89, 100}},
    };
    for (const auto &c : cases) {
        Firmware::Progress progress;
        progress.start(c.size);
        QList<int> seen;
        for (qsizetype i = 0; i < c.percents.size(); ++i)
            seen << progress.step();
        EXPECT_EQ(seen, c.percents) << c.size;
    }
}

} // namespace
