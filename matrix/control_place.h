#pragma once
// A page's controls written as a table, one line per control as the page's description gives it
// (anchor and relation in decimal, extra offsets, size, style, text), turned into a control group
// of the declarative layout (control_layout.h).
#include "switcher/toolkit/control_layout.h"
#include "switcher/toolkit/control_page.h" // FindControlWindow

#include <QFont>
#include <QString>

#include <functional>

#include <cstdint>
#include <span>
#include <vector>

struct ControlPlace {
    int id;
    int anchor;
    int relation; ///< 0x88: absolute, at (dx, dy)
    int dx = 0;
    int dy = 0;
    int width = 0;
    int height = 0;
    uint32_t style = 0;
    int sizeOf = 0; ///< the control whose size a 0 width or height takes; 0: the group's first
    ControlTextSource text = {};
};

/// Fills group with the places; the controls listed in fromAnchorPosition measure from their
/// anchor's own left and top instead of its column and row origins.
void FillControlGroup(ControlGroup &group,
                      const QString &className,
                      const std::vector<ControlPlace> &places,
                      std::span<const int> fromAnchorPosition);

/// Places every group under parent with the gaps and the font, and passes each click of a control
/// to clicked with the control's id.
void PlaceControlGroups(std::span<ControlGroup> groups,
                        QWidget *parent,
                        int horizontalGap,
                        int verticalGap,
                        const QFont &font,
                        const std::function<void(int id)> &clicked);
