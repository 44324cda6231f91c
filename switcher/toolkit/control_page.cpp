/*
 * Helpers around the layout solver: they build templates, give a page's groups their shared
 * settings, and search or measure the groups' parallel arrays by index. The lookups scan the
 * groups in order, so the first control wins when an id repeats.
 */
#include "switcher/toolkit/control_page.h"

#include "switcher/toolkit/control_groups.h"

#include <QSize>
#include <QWidget>

ControlTemplate MakeControl(
    int32_t id, int32_t anchor, int32_t relation, ControlRect rect, uint32_t style, ControlTextSource text) {
    ControlTemplate t;
    t.placement.id = id;
    t.placement.anchorId = anchor;
    t.placement.relation = relation;
    t.rect = rect;
    t.style = style;
    t.text = std::move(text);
    return t;
}

void SetUpControlGroups(std::span<ControlGroup> groups,
                        std::initializer_list<const char *> classNames,
                        const GroupSetting &setting) {
    auto name = classNames.begin();
    // With fewer names than groups, the remaining groups keep the class name they had; surplus
    // names are ignored.
    for (ControlGroup &group : groups) {
        if (name != classNames.end())
            group.className = QString::fromLatin1(*name++);
        group.horizontalGap = setting.horizontalGap;
        group.verticalGap = setting.verticalGap;
        group.parent = setting.parent;
        // The callback holds its own copy of the font, so it stays usable after the setting is
        // gone.
        const QFont font = setting.font;
        group.applyFont = [font](QWidget *control) { SetControlFont(control, font); };
        group.commandSink = setting.commandSink;
    }
}

QWidget *FindControlWindow(std::span<const ControlGroup> groups, int32_t id) {
    for (const ControlGroup &group : groups)
        for (int32_t i = 0; i < group.count; ++i)
            if (group.placements[std::size_t(i)].id == id)
                return group.windows[std::size_t(i)];
    return nullptr;
}

// Unlike FindControlById, this also returns rectangles that are not placed yet, and they can be
// written to.
ControlRect *FindControlRect(std::span<ControlGroup> groups, int32_t id) {
    for (ControlGroup &group : groups)
        for (int32_t i = 0; i < group.count; ++i)
            if (group.placements[std::size_t(i)].id == id)
                return &group.rects[std::size_t(i)];
    return nullptr;
}

QSize SolvedExtent(std::span<const ControlGroup> groups) {
    QSize extent(0, 0);
    for (const ControlGroup &group : groups)
        for (int32_t i = 0; i < group.count; ++i) {
            const ControlRect &r = group.rects[std::size_t(i)];
            // Grows to the furthest edges: controls spanning 10 to 90 and 50 to 110 give a width
            // of 110.
            extent = extent.expandedTo(QSize(r.left + r.width, r.top + r.height));
        }
    return extent;
}
