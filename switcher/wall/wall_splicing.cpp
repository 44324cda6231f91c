/*
 * Carries out the operations on spliced screens: each changes the panel records and sends the
 * matching commands through WallSender, so that records and device stay in step. A screen is the
 * set of spliced panels with the same anchorIndex; each member holds a copy of the group's data
 * and its own row and column, counted from 1. A detached panel is shown alone but keeps its
 * membership, so it can join again. DoScreenSplice works on the selected panels and
 * CancelAllSplicing on the whole wall; the other operations start from the cursor panel and do
 * nothing without one.
 */
#include "switcher/wall/wall_splicing.h"

#include "switcher/device/port_tables.h"

#include <algorithm>
#include <cmath>

namespace {

// Bezels are packed into single bytes when a panel rejoins its screen, and 255 is the most a byte
// holds.
constexpr int kBezelMax = 255;

/// Copies the group fields (bezels to the end of the record) from the anchor.
void copyGroupFields(const PanelRecord &from, PanelRecord &to) {
    // This also copies the anchor flag, row and column, which differ from panel to panel; the
    // caller must set them afterwards.
    to.bezelLeft = from.bezelLeft;
    to.bezelRight = from.bezelRight;
    to.bezelTop = from.bezelTop;
    to.bezelBottom = from.bezelBottom;
    to.groupMember = from.groupMember;
    to.groupAnchor = from.groupAnchor;
    to.anchorIndex = from.anchorIndex;
    to.groupColumns = from.groupColumns;
    to.groupRows = from.groupRows;
    to.groupName = from.groupName;
    to.groupLeft = from.groupLeft;
    to.groupTop = from.groupTop;
    to.groupRight = from.groupRight;
    to.groupBottom = from.groupBottom;
    to.syncLock = from.syncLock;
    to.rowInGroup = from.rowInGroup;
    to.columnInGroup = from.columnInGroup;
}

/// The panel leaves its screen: no splice, no group, no bezels.
void unsplice(PanelRecord &p) {
    VideoWall::FreePanel(p);
    p.bezelLeft = p.bezelRight = p.bezelTop = p.bezelBottom = 0;
}

// The second panel must be known to be spliced, as only its anchor index is compared. Detached
// members count as part of the screen.
bool sameScreen(const PanelRecord &p, const PanelRecord &cursor) {
    return p.spliced && p.anchorIndex == cursor.anchorIndex;
}

int clampBezel(int value) {
    return std::clamp(value, 0, kBezelMax);
}

void sendBezel(const PanelRecord &p, const WallSender &send) {
    // One command carries the four sides together, so a change to one side sends the others again.
    send.bezel(p.outputPort, p.bezelLeft, p.bezelRight, p.bezelTop, p.bezelBottom);
}

} // namespace

// Returns null when the cursor lies outside the panels, as on an empty wall. The pointer refers
// into the wall's vector and must not be kept once that vector changes size.
PanelRecord *CursorPanel(VideoWall &wall) {
    const int c = wall.cursor();
    return c >= 0 && c < wall.panelCount() ? &wall.panels()[std::size_t(c)] : nullptr;
}

const PanelRecord *CursorPanel(const VideoWall &wall) {
    const int c = wall.cursor();
    return c >= 0 && c < wall.panelCount() ? &wall.panels()[std::size_t(c)] : nullptr;
}

bool CursorOutputUsedElsewhere(const VideoWall &wall) {
    const PanelRecord *cursor = CursorPanel(wall);
    // The question is only put for a cursor panel that is not spliced; a spliced one answers
    // false.
    if (!cursor || cursor->spliced)
        return false;
    return std::any_of(wall.panels().begin(), wall.panels().end(), [cursor](const PanelRecord &p) {
        return p.spliced && p.index != cursor->index && p.outputPort == cursor->outputPort;
    });
}

SpliceResult
DoScreenSplice(VideoWall &wall, bool deviceIdentified, const WallSender &send, const WallWords &words) {
    std::vector<PanelRecord> &panels = wall.panels();
    const auto selected =
        std::count_if(panels.begin(), panels.end(), [](const PanelRecord &p) { return p.selected; });
    // The checks come before the first write, so a refused splice leaves the records unchanged and
    // sends nothing. One panel alone makes no screen.
    if (selected < 2)
        return SpliceResult::Nothing;
    // A single pass-through output in the selection refuses the whole splice.
    if (std::any_of(panels.begin(), panels.end(), [](const PanelRecord &p) {
            return p.selected && BoardType::IsDirect(p.outputType);
        }))
        return SpliceResult::Unsupported;
    if (!deviceIdentified)
        return SpliceResult::NotIdentified;

    // At least 1, because the row and column are computed below by dividing by the number of
    // columns.
    const int columns = std::max(wall.selectionColumns(), 1);
    const int rows = std::max(wall.selectionRows(), 1);
    const PanelRecord *anchor = nullptr;
    QList<Commands::RoutePair> pairs;
    int n = 0;
    // The first selected panel in the vector's order becomes the anchor; the ones after it copy
    // its group data, so its fields must be filled in first.
    for (PanelRecord &p : panels) {
        if (!p.selected)
            continue;
        if (!anchor) {
            p.bezelLeft = p.bezelRight = p.bezelTop = p.bezelBottom = 0;
            p.groupMember = p.groupAnchor = true;
            p.anchorIndex = p.index;
            p.groupColumns = columns;
            p.groupRows = rows;
            p.groupName = QStringLiteral("CombineScreen");
            // Index of the bottom right panel: on a wall 4 columns wide, a 2x2 screen anchored at
            // index 1 gives 1 + 1 * 4 + 2 - 1 = 6. The limit keeps the index inside the vector.
            const int last =
                std::min(p.index + (rows - 1) * wall.columns() + columns - 1, wall.panelCount() - 1);
            p.groupLeft = p.cellLeft;
            p.groupTop = p.cellTop;
            p.groupRight = panels[std::size_t(last)].cellRight;
            p.groupBottom = panels[std::size_t(last)].cellBottom;
            p.syncLock = false;
            anchor = &p;
        } else {
            // The copy brings the anchor flag along, so it is cleared right after. Row and column
            // are overwritten below for each member.
            copyGroupFields(*anchor, p);
            p.groupAnchor = false;
        }
        p.spliced = true;
        p.detached = false;
        p.innerWidthMm = p.outerWidthMm = p.innerHeightMm = p.outerHeightMm = 0;
        // n counts the members visited so far from 0: with 2 columns, n = 3 gives row 2, column 2.
        // This relies on the panels being visited row by row.
        p.rowInGroup = n / columns + 1;
        p.columnInGroup = n % columns + 1;
        ++n;
        // The line names the anchor's input, since that is what this panel will show once it has
        // joined.
        send.debugLine(QStringLiteral("----------- %1%2-%3%4-%5%6 -----------\r\n")
                           .arg(words.screen)
                           .arg(p.index + 1)
                           .arg(words.output)
                           .arg(p.outputPort + 1)
                           .arg(words.input)
                           .arg(anchor->inputPort + 1));
        // A screen shows one input, the anchor's. Panels already on it need no route; the others
        // are recorded at once but collected, so that the device gets their routes in one call.
        if (p.inputPort != anchor->inputPort) {
            p.inputPort = anchor->inputPort;
            pairs.append({p.inputPort, p.outputPort});
            send.recordInput(p.outputPort, p.inputPort);
        }
        if (send.joined)
            send.joined(p, *anchor);
    }
    if (!pairs.isEmpty() && send.routes)
        send.routes(pairs);
    // A second pass, so that the splice commands go out after the routes and with the records
    // complete.
    for (const PanelRecord &p : panels) {
        if (p.selected && p.spliced)
            send.splice(p.outputPort, rows, columns, p.rowInGroup, p.columnInGroup);
    }
    return SpliceResult::Spliced;
}

bool CancelSplicedScreen(VideoWall &wall, const WallSender &send) {
    const PanelRecord *cursor = CursorPanel(wall);
    if (!cursor || !cursor->spliced)
        return false;
    // Copied before the loop, because the loop also resets the record the cursor points to.
    const int anchor = cursor->anchorIndex;
    for (PanelRecord &p : wall.panels()) {
        if (!p.spliced || p.anchorIndex != anchor)
            continue;
        unsplice(p);
        // A splice command of four zeros takes the output out of its screen. Detached members are
        // still marked as spliced, so they receive it too.
        send.splice(p.outputPort, 0, 0, 0, 0);
    }
    return true;
}

// Needs no cursor: each spliced panel is released by itself, whichever screen it belongs to.
void CancelAllSplicing(VideoWall &wall, const WallSender &send) {
    for (PanelRecord &p : wall.panels()) {
        if (!p.spliced)
            continue;
        unsplice(p);
        send.splice(p.outputPort, 0, 0, 0, 0);
    }
}

bool SetGroupSyncLock(VideoWall &wall, const WallSender &send) {
    const PanelRecord *cursor = CursorPanel(wall);
    if (!cursor || !cursor->spliced)
        return false;
    // The new state is the opposite of the cursor panel's and is then given to the whole screen,
    // so members that differed agree afterwards.
    const bool on = !cursor->syncLock;
    const PanelRecord chosen = *cursor;
    for (PanelRecord &p : wall.panels()) {
        if (!sameScreen(p, chosen))
            continue;
        p.syncLock = on;
        send.syncLock(p.outputPort, on);
    }
    return true;
}

// Cuts the cursor panel out of its screen, or joins it again if it was cut out. The result is
// Dissolved only when the last joined member has been cut out.
DetachResult ToggleDetachPanel(VideoWall &wall,
                               const WallSender &send,
                               const std::function<int(int output)> &boardModelOf) {
    PanelRecord *cursor = CursorPanel(wall);
    if (!cursor || !cursor->spliced)
        return DetachResult::NotSpliced;
    std::vector<PanelRecord> &panels = wall.panels();
    cursor->detached = !cursor->detached;
    const int anchor = cursor->anchorIndex;
    if (cursor->detached) {
        // Only the device releases the output; the record stays spliced and keeps its group data,
        // which the way back needs.
        send.splice(cursor->outputPort, 0, 0, 0, 0);
        const bool joinedLeft = std::any_of(panels.begin(), panels.end(), [anchor](const PanelRecord &p) {
            return p.spliced && p.anchorIndex == anchor && !p.detached;
        });
        if (joinedLeft)
            return DetachResult::Kept;
        // No member is joined any more, so the screen ends. Only the records are reset: a member
        // gets its cancel command when it is cut out.
        for (PanelRecord &p : panels) {
            if (p.spliced && p.anchorIndex == anchor)
                unsplice(p);
        }
        return DetachResult::Dissolved;
    }

    // Joined again: the panel shows what the joined members show.
    int lent = -1;
    // Looks for the first joined member with a different input; lent stays -1 if there is none,
    // and the panel then keeps its own input.
    for (const PanelRecord &p : panels) {
        if (p.spliced && !p.detached && p.anchorIndex == anchor && p.index != cursor->index &&
            p.inputPort != cursor->inputPort) {
            lent = p.inputPort;
            break;
        }
    }
    // Must happen before the values are packed, as the last of them is the input.
    if (lent >= 0)
        cursor->inputPort = lent;
    // The order is fixed: rows, columns, row, column, sync lock, left, right, top and bottom
    // bezel, input. The casts keep only the low 8 bits of each value.
    const std::array<std::uint8_t, 10> values = {std::uint8_t(cursor->groupRows),
                                                 std::uint8_t(cursor->groupColumns),
                                                 std::uint8_t(cursor->rowInGroup),
                                                 std::uint8_t(cursor->columnInGroup),
                                                 std::uint8_t(cursor->syncLock ? 1 : 0),
                                                 std::uint8_t(cursor->bezelLeft),
                                                 std::uint8_t(cursor->bezelRight),
                                                 std::uint8_t(cursor->bezelTop),
                                                 std::uint8_t(cursor->bezelBottom),
                                                 std::uint8_t(cursor->inputPort)};
    // Without a lookup function the model counts as 0, so the command takes the short form.
    const int model = boardModelOf ? boardModelOf(cursor->outputPort) : 0;
    const bool shortForm = model == 0 || model == 1 || model == 2 || model == 6;
    send.spliceExt(cursor->outputPort, values, shortForm ? 9 : 12);
    if (lent >= 0) {
        // Routed alone: the panel's screen keeps what it shows.
        send.route(cursor->outputPort, lent);
        send.recordInput(cursor->outputPort, lent);
    }
    return DetachResult::Kept;
}

// A format number is a position in one of two tables, so the same number can mean different sizes:
// format 4 is 1920x1080 in the UHD list and 3840x2160 in the other. Numbers outside the table give
// 0x0, which BezelPixelsFromMm turns into a bezel of 0.
QSize WallFormatPixels(int format, bool uhdList) {
    static const QSize uhdSizes[] = {{3840, 2160},
                                     {3840, 2160},
                                     {1920, 1200},
                                     {1920, 1080},
                                     {1920, 1080},
                                     {1600, 1200},
                                     {1400, 1050},
                                     {1366, 768},
                                     {1360, 768},
                                     {1280, 1024},
                                     {1280, 768},
                                     {1280, 720},
                                     {1280, 720},
                                     {1024, 768},
                                     {0, 0},
                                     {0, 0}};
    if (uhdList)
        return format >= 0 && format < int(std::size(uhdSizes)) ? uhdSizes[format] : QSize(0, 0);
    static const QSize sizes[] = {{1280, 720},
                                  {1280, 720},
                                  {1920, 1080},
                                  {1920, 1080},
                                  {3840, 2160},
                                  {3840, 2160},
                                  {3840, 2160},
                                  {3840, 2160},
                                  {1024, 768},
                                  {1280, 768},
                                  {1280, 1024},
                                  {1360, 768},
                                  {1366, 768},
                                  {1400, 1050},
                                  {1600, 1200},
                                  {1920, 1200}};
    if (format < 0 || format >= int(std::size(sizes)))
        return {0, 0};
    return sizes[format];
}

QPoint BezelPixelsFromMm(
    int format, int outerWidth, int innerWidth, int outerHeight, int innerHeight, bool uhdList) {
    const QSize pixels = WallFormatPixels(format, uhdList);
    const auto side = [](int outer, int inner, int size) {
        // A missing measurement or an unknown format gives no bezel, and the test also prevents a
        // division by zero.
        if (outer == 0 || inner == 0 || size == 0)
            return 0;
        // The frame on both sides is outer minus inner; half of it is scaled by pixels per
        // millimetre. Outer 825, inner 800 and 1920 pixels give 25 / 1600 * 1920 = 30. If the
        // outer size is the smaller one, the result is negative and is clamped to 0.
        const float value = float(outer - inner) / (2.0f * float(inner)) * float(size);
        return clampBezel(int(std::trunc(value)));
    };
    return {side(outerWidth, innerWidth, pixels.width()), side(outerHeight, innerHeight, pixels.height())};
}

// Gives the whole screen of the cursor panel the same four bezels, detached members included.
// Returns false and sends nothing if that panel is not spliced.
bool ApplyBezel(
    VideoWall &wall, int left, int right, int top, int bottom, bool splicer, const WallSender &send) {
    const PanelRecord *cursor = CursorPanel(wall);
    if (!cursor || !cursor->spliced)
        return false;
    const PanelRecord chosen = *cursor;
    for (PanelRecord &p : wall.panels()) {
        if (!sameScreen(p, chosen) || !p.groupMember)
            continue;
        p.bezelLeft = clampBezel(left);
        p.bezelRight = clampBezel(right);
        p.bezelTop = clampBezel(top);
        p.bezelBottom = clampBezel(bottom);
        // With 3 columns and 12 pixels left and right, the columns get 0 and 12, 12 and 12, then
        // 12 and 0. Units that are no splicer keep all four values on each panel.
        if (splicer) {
            // The wall's outer edges have no neighbour to hide a bezel behind.
            if (p.columnInGroup == 1)
                p.bezelLeft = 0;
            if (p.columnInGroup == p.groupColumns)
                p.bezelRight = 0;
            if (p.rowInGroup == 1)
                p.bezelTop = 0;
            if (p.rowInGroup == p.groupRows)
                p.bezelBottom = 0;
        }
        sendBezel(p, send);
    }
    return true;
}

bool ApplyAdjust(VideoWall &wall, bool horizontal, int v, bool splicer, const WallSender &send) {
    PanelRecord *cursor = CursorPanel(wall);
    if (!cursor)
        return false;
    // A panel on its own takes the value on its left or top side only; the opposite side keeps
    // what it had.
    if (!cursor->spliced) {
        (horizontal ? cursor->bezelLeft : cursor->bezelTop) = v;
        sendBezel(*cursor, send);
        return true;
    }
    const PanelRecord chosen = *cursor;
    for (PanelRecord &p : wall.panels()) {
        if (!sameScreen(p, chosen) || !p.groupMember)
            continue;
        // A splicer moves only the side facing the previous panel: a value of 4 across three
        // columns gives left bezels of 0, 4 and 4, and the right ones are untouched. Other units
        // take the value on both opposite sides.
        if (splicer) {
            if (horizontal)
                p.bezelLeft = p.columnInGroup == 1 ? 0 : v;
            else
                p.bezelTop = p.rowInGroup == 1 ? 0 : v;
        } else if (horizontal) {
            p.bezelLeft = p.bezelRight = v;
        } else {
            p.bezelTop = p.bezelBottom = v;
        }
        sendBezel(p, send);
    }
    return true;
}

// The store callback must be set, and so must boardModelOf when a joined panel is mirrored
// group-wide, as both are called without a test.
bool ApplyMirror(VideoWall &wall,
                 int value,
                 bool groupWide,
                 const std::function<int(int output)> &boardModelOf,
                 const std::function<void(int output, int value)> &store,
                 const WallSender &send) {
    PanelRecord *cursor = CursorPanel(wall);
    if (!cursor)
        return false;
    const auto mirror = [&](PanelRecord &p) {
        p.mirror = value;
        store(p.outputPort, value);
        send.mirror(p.outputPort, value);
    };
    // A detached panel is shown alone, so it is mirrored alone even when the whole group is asked
    // for.
    if (!groupWide || !cursor->spliced || cursor->detached) {
        mirror(*cursor);
        return true;
    }
    const PanelRecord chosen = *cursor;
    const int model = boardModelOf(chosen.outputPort);
    std::vector<PanelRecord> &panels = wall.panels();
    // The joined members must sit on the same board model. This is settled before the first write,
    // so the screen is mirrored as a whole or not at all; detached members are neither checked nor
    // changed.
    const bool oneModel = std::all_of(panels.begin(), panels.end(), [&](const PanelRecord &p) {
        return !sameScreen(p, chosen) || p.detached || boardModelOf(p.outputPort) == model;
    });
    if (!oneModel)
        return false;
    for (PanelRecord &p : panels) {
        if (sameScreen(p, chosen) && !p.detached)
            mirror(p);
    }
    return true;
}

void SelectPanelOutput(VideoWall &wall,
                       int o,
                       const WallOutputInfo &info,
                       const std::function<void(int output, int type)> &storeType,
                       const WallSender &send) {
    PanelRecord *p = CursorPanel(wall);
    if (!p)
        return;
    // The old output must be released before its number is overwritten, or it would stay part of
    // the screen on the device.
    if (p->spliced)
        send.splice(p->outputPort, 0, 0, 0, 0);
    p->outputPort = o;
    // The panel takes over the settings recorded for the new output. For a panel that is not
    // spliced that is all, and nothing is sent.
    p->inputPort = info.record.inputPort;
    p->outputType = info.record.outputType;
    p->outputFormat = info.record.outputFormat;
    p->mirror = info.record.mirror;
    p->bezelLeft = p->bezelTop = 0;
    if (!p->spliced)
        return;
    // The limit keeps the anchor index inside the vector; there is at least one panel, since the
    // cursor panel exists.
    const int anchorInput =
        wall.panels()[std::size_t(std::clamp(p->anchorIndex, 0, wall.panelCount() - 1))].inputPort;
    if (p->inputPort != anchorInput) {
        p->inputPort = anchorInput;
        send.route(o, anchorInput);
        send.recordInput(o, anchorInput);
    }
    // A spliced panel runs on DVI or HDMI; an output of another type is switched to HDMI in the
    // record, in the store and on the device.
    if (p->outputType != BoardType::kDvi && p->outputType != BoardType::kHdmi) {
        p->outputType = BoardType::kHdmi;
        storeType(o, BoardType::kHdmi);
        send.portType(o, BoardType::kHdmi, false);
    }
    // Setting the format is optional: without the callback, the record keeps the format taken from
    // the output.
    if (send.portFormat && p->outputFormat != kSpliceFormat) {
        p->outputFormat = kSpliceFormat;
        send.portFormat(o, kSpliceFormat);
    }
    // Sent last, once input, type and format are settled; the new output takes the same row and
    // column the old one had.
    send.splice(o, p->groupRows, p->groupColumns, p->rowInGroup, p->columnInGroup);
}
