/*
 * Collects controls as templates with absolute rectangles and then hands the whole set to a
 * control group; into is const and keeps the templates, so one set can fill several groups.
 */
#include "switcher/toolkit/placed_controls.h"

void PlacedControls::add(
    int id, int left, int top, int width, int height, uint32_t style, ControlTextSource text) {
    ControlTemplate t;
    t.placement.id = id;
    t.placement.relation = Relation::kAbsolute;
    t.rect.left = left;
    t.rect.top = top;
    t.rect.width = width;
    t.rect.height = height;
    t.style = style;
    t.text = std::move(text);
    m_templates.push_back(std::move(t));
}

void PlacedControls::into(ControlGroup &group, const QString &className, QWidget *parent) const {
    AllocControlGroup(group, m_templates);
    group.className = className;
    group.parent = parent;
}
