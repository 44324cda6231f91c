// A stored wall as the matrix program loads it: a 60-byte slot header and as many 328-byte panel
// records as follow, whatever they hold, taken by the wall with 16 outputs and 16 inputs.  A load
// that is taken leaves a wall the page can draw and use: cell sizes within the zoom ranges (the
// hit test divides by them), a cursor on a panel or none, every panel on a device output and
// input, screens inside the wall; selecting and sending its state never fail.
#include "switcher/files/scenario_file.h"
#include "switcher/wall/video_wall.h"
#include "switcher/wall/wall_state.h"

#include <cstdint>
#include <cstdlib>

namespace {
constexpr int kOutputs = 16;
constexpr int kInputs = 16;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (bytes.size() < SceneFile::kHeaderSize)
        return 0;
    const WallLayoutHeader header = decodeWallLayoutHeader(bytes.left(SceneFile::kHeaderSize));
    std::vector<PanelRecord> records;
    for (qsizetype at = SceneFile::kHeaderSize; at + SceneFile::kRecordSize <= bytes.size();
         at += SceneFile::kRecordSize)
        records.push_back(decodePanelRecord(bytes.mid(at, SceneFile::kRecordSize)));

    VideoWall wall(VideoWall::kMatrixSide);
    wall.setOrigin({10, 40});
    if (!wall.LoadLayout(header, records, kOutputs, kInputs))
        return 0;
    const int count = wall.panelCount();
    if (wall.cellWidth() < VideoWall::kMinCellWidth || wall.cellWidth() > VideoWall::kMaxCellWidth ||
        wall.cellHeight() < VideoWall::kMinCellHeight || wall.cellHeight() > VideoWall::kMaxCellHeight ||
        wall.cursor() < -1 || wall.cursor() >= count || count != wall.rows() * wall.columns())
        std::abort();
    for (const PanelRecord &p : wall.panels()) {
        if (p.outputPort < 0 || p.outputPort >= kOutputs || p.inputPort < 0 || p.inputPort >= kInputs ||
            p.anchorIndex < 0 || p.anchorIndex >= count)
            std::abort();
        if (p.groupMember && (p.groupRows > wall.rows() || p.groupColumns > wall.columns()))
            std::abort();
    }
    const QRect frame = wall.wallRect();
    wall.SelectWallRectangle(frame.topLeft() + QPoint(4, 4), frame.bottomRight() - QPoint(4, 4));
    for (int step = 0; step < 4; ++step)
        wall.MoveWallSelection(WallKey::kLeft + step);
    PackWallState(BuildWallGroupTable(wall, kOutputs, nullptr), {false, true});
    return 0;
}
