#pragma once
// The declarative control layout of the switcher pages.  A page describes its controls in a few
// ControlGroup records: per control a class (one per group), a style, a text, a size and a place
// relative to another control (right of it, below it, above it, left of it, aligned with it, or
// absolute).  This file holds the data and the pure part: copying a page's templates into a
// group and solving every position.  control_groups.h creates, moves and renames the widgets.
//
// Solving adds to the template's left and top, so a group is solved once per copy of its
// templates (AllocControlGroup copies them again).
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class QWidget;

/// How a control is placed against its anchor: the low nibble is the vertical rule, the high
/// nibble the horizontal one.  Other nibble values leave that coordinate as in the template.
namespace Relation {
inline constexpr int32_t kAbove = 0x01;
inline constexpr int32_t kTopAligned = 0x02; ///< same row as the anchor
inline constexpr int32_t kBelow = 0x04;
inline constexpr int32_t kAbsoluteY = 0x08; ///< top = template top + dy
inline constexpr int32_t kLeftOf = 0x10;
inline constexpr int32_t kLeftAligned = 0x20; ///< same column as the anchor
inline constexpr int32_t kRightOf = 0x40;
inline constexpr int32_t kAbsoluteX = 0x80; ///< left = template left + dx
/// No anchor at all: the control's own rectangle is the reference.
inline constexpr int32_t kAbsolute = kAbsoluteX | kAbsoluteY;
/// What relation 0 means: right of the anchor, on its row.
inline constexpr int32_t kDefault = kRightOf | kTopAligned;
} // namespace Relation

/// Where one control goes.
struct ControlPlacement {
    int32_t id = 0;                 ///< child id, and the key other controls anchor to
    int32_t anchorId = 0;           ///< 0: the previous control of the group (the first: its own rectangle)
    int32_t relation = 0;           ///< Relation bits; 0 means Relation::kDefault
    int32_t styleSource = 0;        ///< index whose styles are copied when this control's are 0
    int32_t offsetSource = 0;       ///< 1-based position whose dx/dy are copied when this control's are 0
    int32_t sizeSource = 0;         ///< index whose width/height are copied when this control's are 0
    bool useAnchorPosition = false; ///< the anchor's left/top are the reference, not its origins
    bool placed = false;
};

/// A control's rectangle: template input and solved output.
struct ControlRect {
    int32_t left = 0; ///< template: extra offset the rules add to; solved: position in the parent
    int32_t top = 0;
    int32_t width = 0; ///< 0: taken from the size source
    int32_t height = 0;
    int32_t columnOrigin = 0; ///< solved: left of the column the control belongs to
    int32_t rowOrigin = 0;    ///< solved: top of the row the control belongs to
    int32_t dx = 0;           ///< extra distance from the anchor; 0: taken from the offset source
    int32_t dy = 0;
};

/// The window text of a control; an empty function is a control without text.  A page usually
/// gives a function reading the current language, so that texts follow a language change.
using ControlTextSource = std::function<QString()>;

/// One control of a page's static description.
struct ControlTemplate {
    ControlPlacement placement;
    ControlRect rect;
    uint32_t style = 0;         ///< 0: copied from the style source
    uint32_t extendedStyle = 0; ///< 0: copied from the style source
    ControlTextSource text;
};

/// One group of controls of one class under one parent.
struct ControlGroup {
    int32_t count = 0;
    std::vector<ControlPlacement> placements;
    std::vector<uint32_t> extendedStyles;
    std::vector<uint32_t> styles;
    std::vector<QPointer<QWidget>> windows;
    std::vector<ControlRect> rects;
    std::vector<ControlTextSource> texts;
    QString className; ///< "Button", "Static", "Edit", "ComboBox" ... (control_groups.h)
    int32_t horizontalGap = 0;
    int32_t verticalGap = 0;
    QWidget *parent = nullptr;
    void *createParameter = nullptr;
    /// Font set on every control after creation; none: the parent's.
    std::function<void(QWidget *control)> applyFont;
    /// The parent's command handler: (control id, notification code), see control_groups.h.
    std::function<void(int32_t id, int32_t code)> commandSink;
    bool done = false;
    int32_t progress = 0; ///< every control before this index is placed
};

/// Replaces the group's arrays with templates.size() + extraCount entries: the templates first,
/// zeroed entries after them (the page fills those, e.g. one row per port).  Clears the done flag
/// and the progress index; the other fields stay as they are.
void AllocControlGroup(ControlGroup &group, std::span<const ControlTemplate> templates, int extraCount = 0);

/// Computes every rectangle by passes over all groups until each control is placed.  Gives up
/// after (group count × kPassesPerGroup) passes and then leaves the unplaced controls at their
/// template rectangles.  True when every control was placed.
bool SolveControlPositions(std::span<ControlGroup> groups);
inline constexpr int kPassesPerGroup = 5000;

/// The rectangle of the first control with that id in any group; null when no control has it
/// or when that control is not placed yet.
const ControlRect *FindControlById(std::span<const ControlGroup> groups, int32_t id);
