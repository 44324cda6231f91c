/*
 * Turns a page's table of controls into the layout's control templates, then hands the filled
 * groups over to be set up under a parent widget. FillControlGroup must have run for each group
 * first, because it also stores the class name that the set-up relies on.
 */
#include "matrix/control_place.h"

#include <QWidget>

#include "switcher/toolkit/control_groups.h"

#include <algorithm>

void FillControlGroup(ControlGroup &group,
                      const QString &className,
                      const std::vector<ControlPlace> &places,
                      std::span<const int> fromAnchorPosition) {
    std::vector<ControlTemplate> templates;
    for (const ControlPlace &s : places) {
        ControlTemplate t;
        t.placement.id = s.id;
        t.placement.anchorId = s.relation == 0x88 ? 0 : s.anchor;
        t.placement.relation = s.relation;
        t.placement.useAnchorPosition =
            std::ranges::find(fromAnchorPosition, s.id) != fromAnchorPosition.end();
        // The layout wants a position within this table, not an id, so the size source must be in
        // the same group. With sizeOf 0 the template's default stays.
        for (std::size_t k = 0; k < places.size(); ++k)
            if (s.sizeOf != 0 && places[k].id == s.sizeOf)
                t.placement.sizeSource = int(k);
        t.rect.width = s.width;
        t.rect.height = s.height;
        if (s.relation == 0x88) {
            t.rect.left = s.dx; // an absolute control's place is its template position
            t.rect.top = s.dy;
        } else {
            t.rect.dx = s.dx;
            t.rect.dy = s.dy;
        }
        t.style = s.style;
        t.text = s.text;
        templates.push_back(t);
    }
    AllocControlGroup(group, templates);
    group.className = className;
}

void PlaceControlGroups(std::span<ControlGroup> groups,
                        QWidget *parent,
                        int horizontalGap,
                        int verticalGap,
                        const QFont &font,
                        const std::function<void(int id)> &clicked) {
    // The class names come with each group's places (FillControlGroup).
    GroupSetting setting{parent, horizontalGap, verticalGap, font, [clicked](int32_t id, int32_t code) {
                             // Only clicks are passed on; other notification codes are dropped.
                             // The function is captured by value, so the caller may pass a
                             // temporary.
                             if (code == ControlNotify::kClicked)
                                 clicked(id);
                         }};
    SetUpControlGroups(groups, {}, setting);
}
