#pragma once
// The bookkeeping of one EDID read and one EDID write, block by block: each of the 16 blocks of
// 16 bytes is reported once (by its answer, or as a failure at offset 240 without bytes), and the
// report of the last block gives the verdict.  A read is good when every block arrived whole and
// the 256 bytes sum to 0 modulo 256 (the EDID's own checksum rule); a write is good when every
// block was acknowledged whole.  A block with fewer than 16 bytes counts as not arrived.
//
// Also the hexadecimal view the EDID window shows the blocks in.  Plain code, any thread.
#include <QByteArray>
#include <QString>

#include <cstdint>

class EdidTransfer {
  public:
    static constexpr int kBlocks = 16;
    static constexpr int kBlockSize = 16;
    /// The offset a transfer that failed for good is reported at (block 15, without bytes).
    static constexpr int kFailedOffset = 240;
    static constexpr std::uint32_t kAllBlocks = 0xFFFF;

    enum class Verdict { Running, Good, Failed };

    /// One block of the read running: block = offset / 16; block 0 starts a new mask and sum.
    /// Running until block 15, then the verdict (the caller then calls finishRead).
    Verdict readBlock(int offset, const QByteArray &data);
    /// One acknowledgement of the write running, likewise.
    Verdict writeBlock(int offset, const QByteArray &data);

    /// Clears the read's mask, sum and busy flag.
    void finishRead();
    /// Clears the write's mask and busy flag.
    void finishWrite();

    bool busy() const { return readBusy || writeBusy; }
    std::uint32_t readMask() const { return m_readMask; }
    std::uint32_t writeMask() const { return m_writeMask; }

    bool readBusy = false;
    bool writeBusy = false;

  private:
    std::uint32_t m_readMask = 0;
    std::uint32_t m_writeMask = 0;
    std::uint8_t m_readSum = 0;
};

/// The block number of an offset (0 to 15 for every offset a device can report).
int EdidBlockOf(int offset);

/// The view after one more block: with replace the block's line alone, else at most the first 784
/// characters of current, CR LF and the block's line.  A block without bytes adds no line.
QString AppendEdidViewLine(const QString &current, const QByteArray &data, bool replace);

/// The most characters of the view taken before a line is appended (16 lines of 47 and their line
/// ends, with room for two more).
inline constexpr int kEdidViewKeptChars = 784;

/// The hex view's column header: 00 to 0F separated by blanks.
QString EdidColumnHeaderText();
/// The hex view's row header: 00 to F0 in steps of 0x10, one per line.
QString EdidRowHeaderText();
