#pragma once
// The video-wall program's layout file "Config_TVWall.ini": ten slots of a 60-byte header and up
// to 1024 panel records of 328 bytes (a wall of at most 32 × 32 screens), in the file format of
// SceneFile.  A slot's header is trusted only when it describes a wall this program can show:
// rows and columns in 1 … 32, a record count of rows × columns, at most that many screens in use,
// and every record's leader one of the slot's records.  Anything else reads as an empty slot.
#include "switcher/files/scenario_file.h"

#include <QString>

#include <vector>

namespace VideoWallProgram {

inline constexpr int kMaxWallSide = 32;
inline constexpr SceneFile::Layout kSceneLayout{1024 * SceneFile::kRecordSize, 1024};

/// Whether a slot's header and records may be shown (see above).
bool IsTrustedLayout(const WallLayoutHeader &header, const std::vector<PanelRecord> &records);

/// ReadWallSceneSlot: loads slot `slot` (0 … 9) into header and records; false, with both as
/// they were, when the file or the slot holds no layout this program trusts.
bool ReadWallSceneSlot(const QString &path,
                       int slot,
                       WallLayoutHeader &header,
                       std::vector<PanelRecord> &records);
/// ReadWallSceneSlot over the bytes of the file.
bool WallSceneSlotOf(const QByteArray &file,
                     int slot,
                     WallLayoutHeader &header,
                     std::vector<PanelRecord> &records);

/// WriteWallSceneSlot: stores the header and its records as slot `slot`, keeping the rest of the
/// file; Refused for an invalid header, a slot outside 0 … 9, more than 1024 records or fewer
/// records than the header counts.
SceneFile::WriteStatus WriteWallSceneSlot(const QString &path,
                                          int slot,
                                          const WallLayoutHeader &header,
                                          const std::vector<PanelRecord> &records);

} // namespace VideoWallProgram
