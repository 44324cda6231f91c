/*
 * Wraps the global slot functions of the same names, giving them this program's kSceneLayout and
 * checking what was read. Both readers decode into locals, and keepTrusted hands these over only
 * when IsTrustedLayout accepts them, so a refused slot leaves the caller's header and records
 * unchanged. Writes go straight through without that check.
 */
#include "videowall/wall_scene_file.h"

namespace VideoWallProgram {

bool IsTrustedLayout(const WallLayoutHeader &header, const std::vector<PanelRecord> &records) {
    const auto side = [](int32_t n) { return n >= 1 && n <= kMaxWallSide; };
    // Both sides are bounded before they are multiplied, so the product below is at most 32 × 32 =
    // 1024 and cannot overflow.
    if (!side(header.rows) || !side(header.columns))
        return false;
    const int32_t count = header.panelCount;
    if (count != header.rows * header.columns || count < 1 || count > kSceneLayout.maxRecords)
        return false;
    // A 3 × 4 wall must come with exactly 12 records and between 0 and 12 screens in use.
    if (header.available < 0 || header.available > count || records.size() != std::size_t(count))
        return false;
    // LoadWallLayout indexes the panels with anchorIndex, so a value of -1 or count would reach
    // outside the vector.
    for (const PanelRecord &record : records) {
        if (record.anchorIndex < 0 || record.anchorIndex >= count)
            return false;
    }
    return true;
}

namespace {

// Hands over the slot that was read only when this program can show it.
bool keepTrusted(bool read,
                 WallLayoutHeader &readHeader,
                 std::vector<PanelRecord> &readRecords,
                 WallLayoutHeader &header,
                 std::vector<PanelRecord> &records) {
    if (!read || !IsTrustedLayout(readHeader, readRecords))
        return false;
    header = readHeader;
    records = std::move(readRecords);
    return true;
}

} // namespace

bool ReadWallSceneSlot(const QString &path,
                       int slot,
                       WallLayoutHeader &header,
                       std::vector<PanelRecord> &records) {
    WallLayoutHeader read;
    std::vector<PanelRecord> readRecords;
    return keepTrusted(
        ::ReadWallSceneSlot(path, slot, read, readRecords, kSceneLayout), read, readRecords, header, records);
}

bool WallSceneSlotOf(const QByteArray &file,
                     int slot,
                     WallLayoutHeader &header,
                     std::vector<PanelRecord> &records) {
    WallLayoutHeader read;
    std::vector<PanelRecord> readRecords;
    return keepTrusted(
        ::WallSceneSlotOf(file, slot, read, readRecords, kSceneLayout), read, readRecords, header, records);
}

SceneFile::WriteStatus WriteWallSceneSlot(const QString &path,
                                          int slot,
                                          const WallLayoutHeader &header,
                                          const std::vector<PanelRecord> &records) {
    return ::WriteWallSceneSlot(path, slot, header, records, kSceneLayout);
}

} // namespace VideoWallProgram
