#pragma once
// The wall state as the device keeps it (command 0x93): one group entry per panel, built from the
// panels, packed for the write, parsed from the reply and applied back onto the panels.
#include "switcher/wall/video_wall.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

/// One panel's entry, 8 bytes on a splicer model.
struct WallGroupEntry {
    std::uint8_t flags = 0; ///< bit 0 spliced, bit 1 sync lock, bit 2 detached
    std::uint8_t anchor = 0;
    std::uint8_t output = 0;
    std::uint8_t bezelLeft = 0;
    std::uint8_t bezelRight = 0;
    std::uint8_t bezelTop = 0;
    std::uint8_t bezelBottom = 0;
    std::uint8_t input = 0;

    bool operator==(const WallGroupEntry &) const = default;
};

struct WallGroupTable {
    int rows = 0;
    int columns = 0;
    std::vector<WallGroupEntry> entries;

    bool operator==(const WallGroupTable &) const = default;
};

namespace WallEntryFlag {
inline constexpr std::uint8_t kSpliced = 1;
inline constexpr std::uint8_t kSyncLock = 2;
inline constexpr std::uint8_t kDetached = 4;
} // namespace WallEntryFlag

/// How the entries travel: whole 8-byte entries (splicer models), else 4 bytes with the bezels
/// in one byte, and the input as a fifth byte when the device asks for it.
struct WallEntryForm {
    bool full = false;
    bool withInput = false;
};

inline constexpr int kWallEntryFullBytes = 8;
/// One entry in the full form: its 8 bytes appended, or read from data[at] on (8 bytes there).
void AppendWallEntry(QByteArray &data, const WallGroupEntry &entry);
WallGroupEntry ReadWallEntry(const QByteArray &data, qsizetype at);

/// The table of the first min(available, outputCount) panels; inputOf gives the input an output
/// shows.
WallGroupTable
BuildWallGroupTable(const VideoWall &wall, int outputCount, const std::function<int(int output)> &inputOf);

/// The data of the 0x93 write: 0, 0, count, rows, columns, then the packed entries.  nullopt when
/// they do not fit one frame.
std::optional<QByteArray> PackWallState(const WallGroupTable &table, WallEntryForm form);

/// The 0x93 read request.
QByteArray WallStateRequest();

/// Reads a 0x93 reply (count, rows, columns, entries; 8 bytes each in the full form, else 5).
/// Takes only the entries the data hold, never more than rows × columns; nullopt when the data
/// are shorter than their three counts or the wall size is outside 1 … maxSide.
std::optional<WallGroupTable> ParseWallState(const QByteArray &data, bool full, int maxSide);

/// Rebuilds the wall from a parsed table (available = its entry count): panel k takes entry k's
/// flags, anchor, output and bezels, and each anchor's group is sized from the spliced panels
/// right of and below it.  An entry whose anchor lies outside the wall or whose output is no
/// device output, and a spliced entry that belongs to no anchor's screen, leave a free panel.  defaults gives
/// what an output's record holds.  False, with the wall unchanged, when the wall cannot be built.
bool ApplyWallConfig(VideoWall &wall,
                     const WallGroupTable &table,
                     int outputCount,
                     const QString &screenWord,
                     const std::function<WallPanelDefaults(int output)> &defaults);
