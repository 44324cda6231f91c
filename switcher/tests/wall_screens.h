#pragma once
// A wall's panels as text, a line each (its output, and the spliced screen it belongs to), for
// tests that compare the wall a program shows with one it had before.
#include "switcher/wall/video_wall.h"

#include <QStringList>

inline QStringList WallScreens(const VideoWall &wall) {
    QStringList lines;
    for (const PanelRecord &p : wall.panels()) {
        QString line = QStringLiteral("panel %1: output %2").arg(p.index + 1).arg(p.outputPort + 1);
        if (p.spliced)
            line += QStringLiteral(", in the %1 x %2 screen of panel %3")
                        .arg(p.groupRows)
                        .arg(p.groupColumns)
                        .arg(p.anchorIndex + 1);
        lines << line;
    }
    return lines;
}
