// The device's wall state (the 0x93 reply): its first byte picks the entry form (bit 0: the
// 8-byte form) and the wall's side limit (bit 1: 32, else 16), its second the number of device
// outputs; the rest is the reply.  A reply that parses is applied to a wall, which must come out
// sound: only outputs of the device, anchors inside the wall, screens inside the wall, a hit test
// that never divides by zero; and the wall's own state, packed in the 8-byte form, reads back
// unchanged.
#include "fuzz/wall_checks.h"

#include "switcher/wall/wall_state.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2)
        return 0;
    const bool full = (data[0] & 1) != 0;
    const int side = (data[0] & 2) != 0 ? VideoWall::kWallProgramSide : VideoWall::kMatrixSide;
    const int outputs = 1 + data[1] % 64;
    const QByteArray reply(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    const std::optional<WallGroupTable> table = ParseWallState(reply, full, side);
    if (!table)
        return 0;
    if (table->entries.size() > std::size_t(table->rows * table->columns))
        std::abort();

    VideoWall wall(side);
    wall.setOrigin({10, 40});
    if (!ApplyWallConfig(wall, *table, outputs, QStringLiteral("Screen"), nullptr))
        return 0;
    if (wall.panelCount() != table->rows * table->columns)
        std::abort();
    FuzzWall::RequireSoundWall(wall, outputs);

    const WallGroupTable own = BuildWallGroupTable(wall, outputs, nullptr);
    const std::optional<QByteArray> packed = PackWallState(own, {true, true});
    if (packed) {
        const std::optional<WallGroupTable> back = ParseWallState(packed->mid(2), true, side);
        if (!back || *back != own)
            std::abort();
    }
    return 0;
}
