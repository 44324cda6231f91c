// The device's wall state (the 0x93 reply): its first byte picks the entry form (bit 0: the
// 8-byte form) and the wall's side limit (bit 1: 32, else 16), its second the number of device
// outputs; the rest is the reply.  A reply that parses is applied to a wall, which must come out
// sound: only outputs of the device, anchors inside the wall, screens inside the wall, a hit test
// that never divides by zero; and the wall's own state, packed in the 8-byte form, reads back
// unchanged.
#include "switcher/wall_state.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const bool full = (data[0] & 1) != 0;
    const int side = (data[0] & 2) != 0 ? VideoWall::kWallProgramSide : VideoWall::kMatrixSide;
    const int outputs = 1 + data[1] % 64;
    const QByteArray reply(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const std::optional<WallGroupTable> table = ParseWallState(reply, full, side);
    if (!table)
        return 0;
    if (table->entries.size() > std::size_t(table->rows * table->columns))
        std::abort();

    VideoWall wall(side);
    wall.setOrigin({10, 40});
    if (!ApplyWallConfig(wall, *table, outputs, QStringLiteral("Screen"), nullptr))
        return 0;
    const int count = wall.panelCount();
    if (count != table->rows * table->columns || wall.available() > outputs)
        std::abort();
    for (const PanelRecord& p : wall.panels()) {
        if (p.outputPort < 0 || p.outputPort >= outputs || p.anchorIndex < 0 || p.anchorIndex >= count)
            std::abort();
        if (p.groupMember && (p.groupRows < 1 || p.groupColumns < 1 || p.groupRows > wall.rows() ||
                              p.groupColumns > wall.columns() || p.rowInGroup > p.groupRows ||
                              p.columnInGroup > p.groupColumns))
            std::abort();
    }
    const QRect frame = wall.wallRect();
    const int stepX = std::max(7, frame.width() / 48);
    const int stepY = std::max(7, frame.height() / 48);
    for (int x = frame.left() - 1; x <= frame.right() + 1; x += stepX) {
        for (int y = frame.top() - 1; y <= frame.bottom() + 1; y += stepY) {
            const int cell = wall.HitTestWallCell(x, y);
            if (cell < 0 || cell > count)
                std::abort();
        }
    }

    const WallGroupTable own = BuildWallGroupTable(wall, outputs, nullptr);
    const std::optional<QByteArray> packed = PackWallState(own, {true, true});
    if (packed) {
        const std::optional<WallGroupTable> back = ParseWallState(packed->mid(2), true, side);
        if (!back || *back != own)
            std::abort();
    }
    return 0;
}
