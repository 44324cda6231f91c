/*
 * Tracks the blocks of a read and of a write in one bit mask each and formats them as text. Block
 * 0 starts a count and block 15 ends it with a verdict, so blocks must be reported in that order.
 * A read also carries a running byte sum. The busy flags are only cleared here; the caller raises
 * them.
 */
#include "switcher/pages/edid_transfer.h"

#include "switcher/link/frame_codec.h"

#include <QStringList>

namespace {

bool IsWhole(const QByteArray &data) {
    return data.size() >= EdidTransfer::kBlockSize;
}

} // namespace

// The offset is taken modulo 256: 240 gives 15, and 256 gives 0 again.
int EdidBlockOf(int offset) {
    return (offset & 0xFF) / EdidTransfer::kBlockSize;
}

EdidTransfer::Verdict EdidTransfer::readBlock(int offset, const QByteArray &data) {
    const int block = EdidBlockOf(offset);
    if (block == 0) {
        m_readMask = 0;
        m_readSum = 0;
    }
    if (IsWhole(data))
        m_readMask |= 1u << block;
    // Bytes past the sixteenth are left out. A block reported twice would be summed twice.
    for (qsizetype i = 0; i < std::min<qsizetype>(data.size(), kBlockSize); ++i)
        m_readSum = std::uint8_t(m_readSum + std::uint8_t(data.at(i)));
    if (block < kBlocks - 1)
        return Verdict::Running;
    // A failure reported at offset 240 without bytes leaves bit 15 clear, hence Failed.
    return m_readMask == kAllBlocks && m_readSum == 0 ? Verdict::Good : Verdict::Failed;
}

EdidTransfer::Verdict EdidTransfer::writeBlock(int offset, const QByteArray &data) {
    const int block = EdidBlockOf(offset);
    if (block == 0)
        m_writeMask = 0;
    if (IsWhole(data))
        m_writeMask |= 1u << block;
    if (block < kBlocks - 1)
        return Verdict::Running;
    return m_writeMask == kAllBlocks ? Verdict::Good : Verdict::Failed;
}

void EdidTransfer::finishRead() {
    m_readMask = 0;
    m_readSum = 0;
    readBusy = false;
}

void EdidTransfer::finishWrite() {
    m_writeMask = 0;
    writeBusy = false;
}

QString AppendEdidViewLine(const QString &current, const QByteArray &data, bool replace) {
    const QString line = BytesToHexText(data.left(EdidTransfer::kBlockSize)).trimmed();
    if (replace)
        return line;
    if (line.isEmpty())
        return current;
    // Cutting the old text first keeps the view from growing without end.
    return current.left(kEdidViewKeptChars) + QStringLiteral("\r\n") + line;
}

QString EdidColumnHeaderText() {
    QStringList columns;
    for (int c = 0; c < EdidTransfer::kBlockSize; ++c)
        columns << QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
    return columns.join(QLatin1Char(' '));
}

QString EdidRowHeaderText() {
    QStringList rows;
    for (int r = 0; r < EdidTransfer::kBlocks; ++r)
        rows << QStringLiteral("%1").arg(r * EdidTransfer::kBlockSize, 2, 16, QLatin1Char('0')).toUpper();
    return rows.join(QLatin1Char('\n'));
}
