#include "switcher/link/expected_reply.h"

#include "switcher/link/device_command.h"
#include "switcher/link/frame_codec.h"
#include "switcher/link/link_queue.h"

#include <gtest/gtest.h>

#include <future>
#include <utility>

namespace {

QByteArray hex(const char *text) {
    return QByteArray::fromHex(text);
}

// An EDID block reply: 26 bytes of 0xB8 for port 0x13, or the 10-byte error form.
ExpectedReply edidBlockReply() {
    ExpectedReply r;
    r.pending = true;
    r.matchPatterns = true;
    r.patterns[0] = hex("7B7BB813");
    r.patternCount = 1;
    r.acceptedLengths = {26, 10, -1, -1};
    return r;
}

TEST(MatchExpectedReply, TakesOnlyAFrameOfAnAcceptedLengthThatMatchesAPattern) {
    struct Case {
        QByteArray frame;
        ReplyMatch match;
        int lengthIndex;
        int patternIndex;
    } cases[] = {
        {hex("7B7BB8130000000000000000") /* 12 bytes */, ReplyMatch::NotTheReply, -1, -1},
        {hex("7B7BB8030000000000007D7D").left(10), ReplyMatch::NotTheReply, 1, -1},
        {hex("7B7BB813") + QByteArray(22, '\x01'), ReplyMatch::Matched, 0, 0},
    };
    for (const auto &c : cases) {
        ExpectedReply r = edidBlockReply();
        EXPECT_EQ(MatchExpectedReply(r, c.frame), c.match) << c.frame.toHex().constData();
        EXPECT_EQ(r.pending, c.match != ReplyMatch::Matched);
        EXPECT_EQ(r.matchedLengthIndex, c.lengthIndex);
        EXPECT_EQ(r.matchedPatternIndex, c.patternIndex);
    }
}

TEST(MatchExpectedReply, FollowsTheRulesForLengthsPatternsAndOffsets) {
    const QByteArray frame = BuildFrame(0x30, hex("0102")); // 9 bytes
    ExpectedReply lengthOnly;
    lengthOnly.pending = true;
    lengthOnly.acceptedLengths = {7, 9, -1, -1};
    EXPECT_EQ(MatchExpectedReply(lengthOnly, frame), ReplyMatch::Matched);
    EXPECT_EQ(lengthOnly.matchedLengthIndex, 1);

    ExpectedReply endOfList; // -1 ends the list even when a later entry would match
    endOfList.pending = true;
    endOfList.acceptedLengths = {7, -1, 9, -1};
    EXPECT_EQ(MatchExpectedReply(endOfList, frame), ReplyMatch::NotTheReply);

    ExpectedReply noPatterns = lengthOnly;
    noPatterns.pending = true;
    noPatterns.matchPatterns = true;
    noPatterns.patternCount = 0;
    EXPECT_EQ(MatchExpectedReply(noPatterns, frame), ReplyMatch::NotTheReply);

    ExpectedReply offset = lengthOnly;
    offset.pending = true;
    offset.matchPatterns = true;
    offset.compareOffset = 4;
    offset.patterns = {hex("0102030405"), hex("0203"), hex("0102"), {}};
    offset.patternCount = 3;
    // The first pattern is longer than what follows the offset and never matches; the third is
    // the first that does.
    EXPECT_EQ(MatchExpectedReply(offset, frame), ReplyMatch::Matched);
    EXPECT_EQ(offset.matchedPatternIndex, 2);

    ExpectedReply anyFrame = lengthOnly;
    anyFrame.pending = true;
    anyFrame.matchPatterns = true;
    anyFrame.patterns = {hex("FFFF"), {}, {}, {}}; // an empty pattern matches any frame
    anyFrame.patternCount = 2;
    EXPECT_EQ(MatchExpectedReply(anyFrame, frame), ReplyMatch::Matched);
    EXPECT_EQ(anyFrame.matchedPatternIndex, 1);

    // A read's own answer, of any length: a frame of another command is not it, however long.
    ExpectedReply anyLength;
    anyLength.pending = true;
    anyLength.matchPatterns = true;
    anyLength.patterns[0] = hex("7B7B30");
    anyLength.patternCount = 1;
    anyLength.acceptedLengths = {ExpectedReply::kAnyLength, -1, -1, -1};
    EXPECT_EQ(MatchExpectedReply(anyLength, BuildFrame(0x31, hex("0102"))), ReplyMatch::NotTheReply);
    EXPECT_EQ(MatchExpectedReply(anyLength, BuildFrame(0x30, QByteArray(40, '\x05'))), ReplyMatch::Matched);
    EXPECT_EQ(anyLength.matchedLengthIndex, 0);

    // A unit's own answer, of any length: its first data byte names the unit, and the length byte
    // before it is not compared.
    const ExpectedReply unitTwo = CommandBytes::AnswerOf(0x30, {2}, 1000);
    for (const auto &[answer, match] :
         {std::pair(BuildFrame(0x30, hex("0201")), ReplyMatch::Matched),
          std::pair(BuildFrame(0x30, hex("02") + QByteArray(40, '\x05')), ReplyMatch::Matched),
          std::pair(BuildFrame(0x30, hex("0302")), ReplyMatch::NotTheReply),
          std::pair(BuildFrame(0x31, hex("0201")), ReplyMatch::NotTheReply)}) {
        ExpectedReply r = unitTwo;
        EXPECT_EQ(MatchExpectedReply(r, answer), match) << answer.toHex(' ').constData();
    }

    ExpectedReply idle;
    EXPECT_EQ(MatchExpectedReply(idle, frame), ReplyMatch::NothingAwaited);
}

TEST(StepAfterWait, CountsAttemptsAndGivesUpAsConfigured) {
    struct Case {
        int attempts;
        bool clearOnFailure;
        int sendsWithoutAnswer; // how many sends until the command is given up
        SendStep last;
    } cases[] = {
        {3, false, 3, SendStep::GiveUp},
        {3, true, 3, SendStep::GiveUpAndClear},
        {1, true, 1, SendStep::GiveUpAndClear},
        {0, false, 1, SendStep::GiveUp}, // 0 or less: sent once
        {-5, true, 1, SendStep::GiveUpAndClear},
    };
    for (const auto &c : cases) {
        ExpectedReply r;
        r.pending = true;
        r.attempts = c.attempts;
        r.clearOnFailure = c.clearOnFailure;
        int sends = 1;
        SendStep step;
        while ((step = StepAfterWait(r)) == SendStep::SendAgain)
            ++sends;
        EXPECT_EQ(sends, c.sendsWithoutAnswer) << c.attempts;
        EXPECT_EQ(step, c.last) << c.attempts;
        EXPECT_EQ(r.pending, c.last == SendStep::GiveUp) << c.attempts;
    }

    ExpectedReply answered;
    answered.attempts = 3; // pending already cleared by the matcher
    EXPECT_EQ(StepAfterWait(answered), SendStep::Done);
}

TEST(IsErrorAnswer, RecognisesCommand0xFF) {
    EXPECT_TRUE(IsErrorAnswer(BuildFrame(0xFF, hex("01"))));
    EXPECT_FALSE(IsErrorAnswer(BuildFrame(0x01, hex("FF"))));
    EXPECT_FALSE(IsErrorAnswer(hex("7B7BFF")));
}

TEST(WorkerSlot, KeepsOrderAndWakesAWaitingWorker) {
    WorkerSlot slot;
    for (const char *f : {"01", "02", "03"})
        slot.push({hex(f), {}});
    for (const char *f : {"01", "02", "03"})
        EXPECT_EQ(slot.pop()->data, hex(f));
    EXPECT_FALSE(slot.pop().has_value());

    // A worker waiting for work finds nothing after a clear and ends when stopped.
    auto worker = std::async(std::launch::async, [&] { return slot.next(); });
    slot.clear();
    slot.stop();
    ASSERT_EQ(worker.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_FALSE(worker.get().has_value());

    slot.restart();
    auto fed = std::async(std::launch::async, [&] { return slot.next(); });
    slot.push({hex("AA"), {}});
    ASSERT_EQ(fed.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(fed.get()->data, hex("AA"));
}

} // namespace
