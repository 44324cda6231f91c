// The verdicts of EDID reads and writes block by block, and the view the blocks are shown in.
#include "switcher/pages/edid_transfer.h"

#include "switcher/files/edid_file.h"

#include <QList>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Verdict = EdidTransfer::Verdict;

/// 256 bytes whose two 128-byte halves each sum to 0 modulo 256.
QByteArray ValidEdid() {
    QByteArray bytes(256, '\0');
    // The half's number shifts its bytes by 3, so a block that lands in the wrong half shows up
    // when the bytes are compared.
    for (int half = 0; half < 2; ++half) {
        unsigned sum = 0;
        for (int i = 0; i < 127; ++i) {
            bytes[half * 128 + i] = char((i * 7 + half * 3) & 0xFF);
            sum += std::uint8_t(bytes[half * 128 + i]);
        }
        // The last byte fills the half's sum up to a multiple of 256: a sum of 300 leaves 44 and
        // gives 212. The outer modulo turns 256 into 0 when the sum is a multiple already.
        bytes[half * 128 + 127] = char((256 - sum % 256) % 256);
    }
    return bytes;
}

QByteArray Block(const QByteArray &edid, int block) {
    return edid.mid(block * 16, 16);
}

/// The verdicts after each report; a report is (offset, bytes).
QList<Verdict> Verdicts(bool read, const QList<std::pair<int, QByteArray>> &reports) {
    // One transfer takes the whole list, so a verdict can depend on the reports before it.
    EdidTransfer transfer;
    QList<Verdict> verdicts;
    for (const auto &[offset, bytes] : reports)
        verdicts << (read ? transfer.readBlock(offset, bytes) : transfer.writeBlock(offset, bytes));
    return verdicts;
}

QList<std::pair<int, QByteArray>> AllBlocks(const QByteArray &edid) {
    QList<std::pair<int, QByteArray>> reports;
    for (int b = 0; b < 16; ++b)
        reports.append({b * 16, Block(edid, b)});
    return reports;
}

struct VerdictCase {
    // Becomes part of the test's name, so it must be unique and hold no blanks or punctuation.
    const char *name;
    bool read;
    // A function, so that the reports are built when the case runs and not while the suite is
    // being registered.
    std::function<QList<std::pair<int, QByteArray>>()> reports;
    Verdict last;
};

class EdidVerdict : public ::testing::TestWithParam<VerdictCase> {};

// Reads are judged by their checksums, writes are not: each half of WriteWhole's 0x11 bytes sums
// to 2176, which is 128 modulo 256, and the write still ends Good.
TEST_P(EdidVerdict, OnlyTheLastBlockGivesTheVerdict) {
    const QList<Verdict> verdicts = Verdicts(GetParam().read, GetParam().reports());
    ASSERT_FALSE(verdicts.isEmpty());
    for (qsizetype i = 0; i + 1 < verdicts.size(); ++i)
        EXPECT_EQ(verdicts[i], Verdict::Running) << "report " << i;
    EXPECT_EQ(verdicts.last(), GetParam().last);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    EdidVerdict,
    ::testing::Values(
        VerdictCase{"ReadWhole", true, [] { return AllBlocks(ValidEdid()); }, Verdict::Good},
        VerdictCase{"ReadLastByteOff",
                    true,
                    [] {
                        QByteArray edid = ValidEdid();
                        // Byte 255 closes the second half, whose sum becomes 1 modulo 256; the
                        // first half stays valid, so checking one half would not be enough.
                        edid[255] = char(edid[255] + 1);
                        return AllBlocks(edid);
                    },
                    Verdict::Failed},
        VerdictCase{"ReadBlockMissing",
                    true,
                    [] {
                        auto reports = AllBlocks(ValidEdid());
                        reports[7] = reports[6]; // block 6 twice, block 7 never
                        return reports;
                    },
                    Verdict::Failed},
        VerdictCase{"ReadShortBlock",
                    true,
                    [] {
                        auto reports = AllBlocks(ValidEdid());
                        // The missing byte is 0, so only the length can fail the read.
                        const char moved = reports[2].second.at(15);
                        reports[2].second[15] = 0;
                        // Byte 47 is 73 and byte 48 is 80, so byte 48 becomes 153. Both lie in the
                        // first half, whose sum therefore stays 0 modulo 256.
                        reports[3].second[0] = char(reports[3].second.at(0) + moved);
                        reports[2].second = reports[2].second.left(15);
                        return reports;
                    },
                    Verdict::Failed},
        VerdictCase{"ReadGivenUpAtBlockFive",
                    true,
                    [] {
                        // Blocks 0 to 4 arrive and run as usual; the sixth report carries the
                        // failure offset and no bytes, and ends the read at once.
                        auto reports = AllBlocks(ValidEdid()).mid(0, 5);
                        reports.append({EdidTransfer::kFailedOffset, QByteArray()});
                        return reports;
                    },
                    Verdict::Failed},
        VerdictCase{"ReadStartsAgainAtBlockZero",
                    true,
                    [] {
                        // Blocks 0 to 8 of an EDID that is not valid (640 a half, 128 modulo 256)
                        // come first. The second block 0 must still give Running, and the verdict
                        // must rest on the second pass alone.
                        auto reports = AllBlocks(QByteArray(256, '\x05')).mid(0, 9);
                        reports.append(AllBlocks(ValidEdid()));
                        return reports;
                    },
                    Verdict::Good},
        VerdictCase{"WriteWhole", false, [] { return AllBlocks(QByteArray(256, '\x11')); }, Verdict::Good},
        VerdictCase{"WriteGivenUp",
                    false,
                    [] {
                        auto reports = AllBlocks(QByteArray(256, '\x11')).mid(0, 3);
                        reports.append({EdidTransfer::kFailedOffset, QByteArray()});
                        return reports;
                    },
                    Verdict::Failed}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EdidTransfer, FinishingClearsTheBusyFlagOfItsSideOnly) {
    EdidTransfer transfer;
    transfer.readBusy = transfer.writeBusy = true;
    transfer.readBlock(0, QByteArray(16, '\x01'));
    // Bit 0 stands for block 0; the mask collects the blocks that have arrived.
    EXPECT_EQ(transfer.readMask(), 1u);
    transfer.finishRead();
    EXPECT_FALSE(transfer.readBusy);
    EXPECT_EQ(transfer.readMask(), 0u);
    // The write is still under way, and busy() holds while either side is.
    EXPECT_TRUE(transfer.busy());
    transfer.finishWrite();
    EXPECT_FALSE(transfer.busy());
}

TEST(EdidView, BlocksBecomeTheSixteenLinesOfTheFileView) {
    const QByteArray edid = ValidEdid();
    // The first block is passed with the flag that starts the view afresh, so this text must be
    // gone from the result.
    QString view = QStringLiteral("old text");
    for (int b = 0; b < 16; ++b)
        view = AppendEdidViewLine(view, Block(edid, b), b == 0);
    EXPECT_EQ(view, EdidFile::bytesToViewText(edid));
    EXPECT_EQ(EdidFile::ParseEdidText(view), edid);
}

TEST(EdidView, AppendingKeepsAtMostTheFirst784CharactersAndSkipsBlocksWithoutBytes) {
    // A line is 16 pairs of digits and 15 blanks, 47 characters; 16 lines make 752, and the 15
    // line breaks between them add 30.
    const QString full = EdidFile::bytesToViewText(ValidEdid()); // 782 characters
    const QString longer = full + QStringLiteral("\r\nABCDEFGH");
    // The limit cuts the old text before the new line is added: 784 characters hold the 782 and
    // one line break, ABCDEFGH is dropped, and the result is 788 long.
    EXPECT_EQ(AppendEdidViewLine(longer, QByteArray(1, '\x0A'), false), longer.left(784) + "\r\n0A");
    EXPECT_EQ(AppendEdidViewLine(full, QByteArray(), false), full);
    // Nothing past a block's 16 bytes is shown.
    EXPECT_EQ(AppendEdidViewLine(full, QByteArray(20, '\x01'), true), QString("01 ").repeated(16).trimmed());
}

} // namespace
