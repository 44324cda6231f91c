/*
 * Solves the layout by repeated passes instead of sorting the controls by dependency.
 * AllocControlGroup loads the templates, then SolveControlPositions walks the groups until each
 * control is placed or the pass budget runs out. One try at a control looks up its anchor, fills
 * in missing styles, size and offsets, and only then adds the placement rules to its rectangle.
 * The placed flag carries state between passes: it lets other controls use a rectangle and stops
 * the rules from being added to it twice.
 */
#include "switcher/toolkit/control_layout.h"

#include <QWidget>

#include <algorithm>

namespace {

int32_t IndexOrZero(int32_t index, int32_t count) {
    return index >= 0 && index < count ? index : 0;
}

/// The reference rectangle of control i, or false when it cannot be placed in this pass.
bool FindAnchor(std::span<ControlGroup> groups, const ControlGroup &group, int32_t i, ControlRect &anchor) {
    const ControlPlacement &p = group.placements[std::size_t(i)];
    const int32_t relation = p.relation == 0 ? Relation::kDefault : p.relation;
    // The first control has no predecessor, so without an anchor id it refers to itself; this also
    // keeps the i - 1 below from going negative.
    if (relation == Relation::kAbsolute || (p.anchorId == 0 && i == 0)) {
        anchor = group.rects[std::size_t(i)];
        return true;
    }
    if (p.anchorId != 0) {
        const ControlRect *found = FindControlById(groups, p.anchorId);
        // An unknown id and an anchor that is not placed yet look the same here, so both are
        // simply tried again in the next pass.
        if (found == nullptr)
            return false;
        anchor = *found;
        return true;
    }
    if (!group.placements[std::size_t(i - 1)].placed)
        return false;
    anchor = group.rects[std::size_t(i - 1)];
    return true;
}

// Does not wait for the source to be placed. It may run again for the same control when CopySize
// fails afterwards, which is harmless because only zero values are filled.
void CopyStyles(ControlGroup &group, int32_t i) {
    const std::size_t source =
        std::size_t(IndexOrZero(group.placements[std::size_t(i)].styleSource, group.count));
    if (group.styles[std::size_t(i)] == 0)
        group.styles[std::size_t(i)] = group.styles[source];
    if (group.extendedStyles[std::size_t(i)] == 0)
        group.extendedStyles[std::size_t(i)] = group.extendedStyles[source];
}

/// Takes a missing width or height from the size source; false while that source is unplaced.
bool CopySize(ControlGroup &group, int32_t i) {
    ControlRect &r = group.rects[std::size_t(i)];
    const std::size_t source =
        std::size_t(IndexOrZero(group.placements[std::size_t(i)].sizeSource, group.count));
    // An unplaced source may still lack its own size, so the copy waits for it. Control 0 with the
    // default sizeSource is its own source and can never satisfy this, so it needs a width and
    // height in its template or another source.
    const bool sourcePlaced = group.placements[source].placed;
    if (r.width == 0) {
        if (!sourcePlaced)
            return false;
        r.width = group.rects[source].width;
    }
    if (r.height == 0) {
        if (!sourcePlaced)
            return false;
        r.height = group.rects[source].height;
    }
    return true;
}

void CopyOffsets(ControlGroup &group, int32_t i) {
    ControlRect &r = group.rects[std::size_t(i)];
    // Position k reads index k - 1: 1 means the first control, and 0 copies nothing.
    const int32_t k = group.placements[std::size_t(i)].offsetSource;
    if (k < 1 || k >= group.count)
        return;
    const ControlRect &source = group.rects[std::size_t(k - 1)];
    if (r.dx == 0)
        r.dx = source.dx;
    if (r.dy == 0)
        r.dy = source.dy;
}

void ApplyRules(const ControlGroup &group, int32_t i, const ControlRect &anchor, ControlRect &r) {
    const ControlPlacement &p = group.placements[std::size_t(i)];
    const int32_t relation = p.relation == 0 ? Relation::kDefault : p.relation;
    // The origins ignore a neighbour's small shifts. If B sits on A's row at origin 20 with dy 3,
    // its top is 23 but its rowOrigin stays 20, so C on the same row starts from 20 again.
    const int32_t refLeft = p.useAnchorPosition ? anchor.left : anchor.columnOrigin;
    const int32_t refTop = p.useAnchorPosition ? anchor.top : anchor.rowOrigin;
    const int32_t vertical = relation & 0x0F;
    const int32_t horizontal = relation & 0xF0;

    // The template's top stays in the sum. With refTop 40, gap 5, dy 2 and both heights 20, a
    // template top of 0 becomes 13 above the anchor and 67 below it.
    if (vertical == Relation::kAbove)
        r.top += refTop - group.verticalGap - r.dy - r.height;
    else if (vertical == Relation::kTopAligned)
        r.top += refTop + r.dy;
    else if (vertical == Relation::kBelow)
        r.top += refTop + group.verticalGap + anchor.height + r.dy;
    else if (vertical == Relation::kAbsoluteY)
        r.top += r.dy;

    if (horizontal == Relation::kLeftOf)
        r.left += refLeft - group.horizontalGap - r.dx - r.width;
    else if (horizontal == Relation::kLeftAligned)
        r.left += refLeft + r.dx;
    else if (horizontal == Relation::kRightOf)
        r.left += refLeft + group.horizontalGap + anchor.width + r.dx;
    else if (horizontal == Relation::kAbsoluteX)
        r.left += r.dx;

    // A control that shares the anchor's row or column inherits that origin; otherwise it starts a
    // new one at its own solved edge.
    r.rowOrigin = vertical == Relation::kTopAligned ? anchor.rowOrigin : r.top;
    r.columnOrigin = horizontal == Relation::kLeftAligned ? anchor.columnOrigin : r.left;
}

/// One try at control i; true when it is placed now.
bool PlaceControl(std::span<ControlGroup> groups, ControlGroup &group, int32_t i) {
    ControlRect anchor;
    if (!FindAnchor(groups, group, i, anchor))
        return false;
    // Order matters: the left-of and above rules subtract the control's own size, and the early
    // returns must come before ApplyRules changes the position.
    CopyStyles(group, i);
    if (!CopySize(group, i))
        return false;
    CopyOffsets(group, i);
    ApplyRules(group, i, anchor, group.rects[std::size_t(i)]);
    group.placements[std::size_t(i)].placed = true;
    return true;
}

/// Walks the group's unplaced controls once; true when the group became done in this walk.
bool WalkGroup(std::span<ControlGroup> groups, ControlGroup &group) {
    // Controls behind the progress index may be placed first. If control 0 waits for control 2,
    // the first walk places 1 and 2 with progress still 0; the second places 0 and moves progress
    // on to 3.
    for (int32_t i = group.progress; i < group.count; ++i) {
        const bool placed = group.placements[std::size_t(i)].placed || PlaceControl(groups, group, i);
        if (placed && i == group.progress)
            ++group.progress;
    }
    // A group reports true only once, so the caller's count of remaining groups drops once per
    // group. An empty group is done on its first walk.
    if (group.done || group.progress != group.count)
        return false;
    group.done = true;
    return true;
}

} // namespace

void AllocControlGroup(ControlGroup &group, std::span<const ControlTemplate> templates, int extraCount) {
    const std::size_t total = templates.size() + std::size_t(std::max(extraCount, 0));
    group.count = int32_t(total);
    group.placements.assign(total, {});
    group.extendedStyles.assign(total, 0);
    group.styles.assign(total, 0);
    // Only the pointers are cleared; widgets created earlier are not deleted here.
    group.windows.assign(total, {});
    group.rects.assign(total, {});
    group.texts.assign(total, {});
    for (std::size_t i = 0; i < templates.size(); ++i) {
        group.placements[i] = templates[i].placement;
        group.extendedStyles[i] = templates[i].extendedStyle;
        group.styles[i] = templates[i].style;
        group.rects[i] = templates[i].rect;
        group.texts[i] = templates[i].text;
    }
    group.done = false;
    group.progress = 0;
}

bool SolveControlPositions(std::span<ControlGroup> groups) {
    // Groups solved before (a second call on the same copy) count as done already.
    int remaining = 0;
    for (const ControlGroup &group : groups)
        remaining += group.done ? 0 : 1;
    // Two groups allow 10000 passes. Only a layout that cannot be solved, such as two controls
    // anchored to each other, uses them all.
    const auto budget = static_cast<long long>(groups.size()) * kPassesPerGroup;
    for (long long pass = 0; remaining > 0 && pass < budget; ++pass) {
        for (ControlGroup &group : groups) {
            if (WalkGroup(groups, group))
                --remaining;
        }
    }
    return remaining == 0;
}

const ControlRect *FindControlById(std::span<const ControlGroup> groups, int32_t id) {
    for (const ControlGroup &group : groups) {
        for (int32_t i = 0; i < group.count; ++i) {
            if (group.placements[std::size_t(i)].id != id)
                continue;
            // The first match ends the search even when it is unplaced, so a later control with
            // the same id is never found. The pointer is valid until the group's arrays are
            // assigned again.
            return group.placements[std::size_t(i)].placed ? &group.rects[std::size_t(i)] : nullptr;
        }
    }
    return nullptr;
}
