#pragma once
// The scenario file "Config_TVWall.ini": up to ten wall layouts in fixed binary slots (not an INI
// file despite its name).  All integers are little-endian; texts are UTF-16LE, zero-terminated
// inside their fixed fields.
//
//   offset 0                      ten 60-byte WallLayoutHeaders, slot s at s × 60
//   offset 600 + s × stride       slot s's PanelRecords of 328 bytes, in panel-index order
//
// The record area of a slot is `stride` bytes, room for `maxRecords` records: 256 (16 × 16) in
// kMatrixLayout, for a wall of up to 16 × 16 panels.  The file grows to whatever the last write reached;
// slots never written are absent or zero.  The slot functions work on raw header and record bytes so that a
// program with another stride (or its own names for the record fields) can use them too.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace SceneFile {

inline constexpr int kSlotCount = 10;
inline constexpr int kHeaderSize = 60;
inline constexpr int kRecordSize = 328;
inline constexpr qint64 kRecordAreaOffset = kSlotCount * kHeaderSize;

struct Layout {
    qint64 recordStride;
    int maxRecords;
};
inline constexpr Layout kMatrixLayout{256 * kRecordSize, 256};

inline const QString kFileName = QStringLiteral("Config_TVWall.ini");

struct SlotBytes {
    QByteArray header;  ///< kHeaderSize bytes
    QByteArray records; ///< panelCount × kRecordSize bytes
};

/// Reads slot `slot` from the bytes of a scenario file.  nullopt when the slot is outside
/// 0 … 9, its header is short, not valid or counts no panels, its panel count is more than the
/// slot can hold, or its records are cut short.
std::optional<SlotBytes> readSlot(const QByteArray &file, int slot, const Layout &layout);

enum class WriteStatus {
    Written,
    Refused,    ///< slot outside 0 … 9, header not valid, or more records than the slot holds
    OpenFailed, ///< the file could not be read or written; the old file is unchanged
};

/// Stores one slot: the header at its place and the records at the slot's record area, keeping
/// every other byte of the file.  The file is replaced atomically.
WriteStatus writeSlot(
    const QString &path, int slot, const Layout &layout, const QByteArray &header, const QByteArray &records);

} // namespace SceneFile

/// The 60-byte header of a slot.
struct WallLayoutHeader {
    int32_t wallLeft = 0;
    int32_t wallTop = 0;
    int32_t wallRight = 0;
    int32_t wallBottom = 0;
    int32_t rows = 0;
    int32_t columns = 0;
    int32_t available = 0;
    int32_t panelCount = 0;
    int32_t cursorPanel = -1;
    int32_t selectedCount = 0;
    int32_t selectionColumns = 0;
    int32_t selectionRows = 0;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    bool valid = false;
};

/// One panel (cell) of a wall, 328 bytes in the file.
struct PanelRecord {
    int32_t index = 0;
    bool active = false;
    bool marked = false;
    bool spliced = false;
    bool selected = false;
    bool detached = false;
    int32_t innerWidthMm = 0;
    int32_t outerWidthMm = 0;
    int32_t innerHeightMm = 0;
    int32_t outerHeightMm = 0;
    QString caption; ///< at most 49 UTF-16 units
    int32_t cellLeft = 0;
    int32_t cellTop = 0;
    int32_t cellRight = 0;
    int32_t cellBottom = 0;
    int32_t outputPort = 0;
    int32_t outputType = 0;
    int32_t outputFormat = 0;
    int32_t mirror = 0;
    int32_t testPattern = 0;
    int32_t inputPort = 0;
    int32_t bezelLeft = 0;
    int32_t bezelRight = 0;
    int32_t bezelTop = 0;
    int32_t bezelBottom = 0;
    bool groupMember = false;
    bool groupAnchor = false;
    int32_t anchorIndex = 0;
    int32_t groupColumns = 0;
    int32_t groupRows = 0;
    QString groupName; ///< at most 49 UTF-16 units
    int32_t groupLeft = 0;
    int32_t groupTop = 0;
    int32_t groupRight = 0;
    int32_t groupBottom = 0;
    bool syncLock = false;
    int32_t rowInGroup = 0;
    int32_t columnInGroup = 0;

    bool operator==(const PanelRecord &) const = default;
};

QByteArray encodeWallLayoutHeader(const WallLayoutHeader &header);
WallLayoutHeader decodeWallLayoutHeader(const QByteArray &bytes); ///< kHeaderSize bytes
QByteArray encodePanelRecord(const PanelRecord &record);
PanelRecord decodePanelRecord(const QByteArray &bytes); ///< kRecordSize bytes

/// Loads slot `slot` of a scenario file (kMatrixLayout unless told) into header and
/// records; false, with both unchanged, when the slot holds no layout (see SceneFile::readSlot) or
/// the file is missing.
bool ReadWallSceneSlot(const QString &path,
                       int slot,
                       WallLayoutHeader &header,
                       std::vector<PanelRecord> &records,
                       const SceneFile::Layout &layout = SceneFile::kMatrixLayout);
/// ReadWallSceneSlot over the bytes of a scenario file.
bool WallSceneSlotOf(const QByteArray &file,
                     int slot,
                     WallLayoutHeader &header,
                     std::vector<PanelRecord> &records,
                     const SceneFile::Layout &layout = SceneFile::kMatrixLayout);

/// Stores header and its panelCount records as slot `slot`; Refused when the header is not valid,
/// panelCount is negative or above the layout's maxRecords (256 in kMatrixLayout), or fewer
/// records are given.
SceneFile::WriteStatus WriteWallSceneSlot(const QString &path,
                                          int slot,
                                          const WallLayoutHeader &header,
                                          const std::vector<PanelRecord> &records,
                                          const SceneFile::Layout &layout = SceneFile::kMatrixLayout);
