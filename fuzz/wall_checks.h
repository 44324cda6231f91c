#pragma once
// What every wall rebuilt from a device's reply must be, for the wall fuzz targets: only outputs
// of the device, leaders inside the wall, screens inside the wall, and a hit test that never
// divides by zero.  Aborts otherwise.
#include "switcher/wall/video_wall.h"

#include <algorithm>
#include <cstdlib>

namespace FuzzWall {

inline void RequireSoundWall(const VideoWall &wall, int outputs) {
    const int count = wall.panelCount();
    if (count != wall.rows() * wall.columns() || wall.available() > outputs)
        std::abort();
    for (const PanelRecord &p : wall.panels()) {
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
}

} // namespace FuzzWall
