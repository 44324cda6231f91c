/*
 * Models a wall of screens as one row-major vector of panels, where index = row * columns_ +
 * column. CreatePanels and LoadLayout replace the panels and Zoom changes the cell size; all three
 * end in LayoutWallCells, which derives the cell rectangles and wallRect_ that cellAt needs for
 * hit tests and drags. Two kinds of highlighting exist side by side: marked follows the cursor
 * panel and its spliced group, while selected holds the rectangle last dragged. Output settings
 * are stored by output port, not by panel, because several panels can share one output.
 */
#include "switcher/video_wall.h"

#include "switcher/port_tables.h"

#include <algorithm>
#include <cstdlib>

VideoWall::VideoWall(int maxSide) : maxSide_(maxSide) {}

bool VideoWall::CreatePanels(int rows, int columns, int available, int outputCount, const QString &screenWord,
                             const std::function<WallPanelDefaults(int output)> &defaults)
{
    // Refusal comes before any member changes, so a failed call leaves the present wall as it was.
    if (rows < 1 || rows > maxSide_ || columns < 1 || columns > maxSide_ || outputCount < 1)
        return false;
    rows_ = rows;
    columns_ = columns;
    const int count = rows * columns;
    // A 3 x 3 wall with 8 outputs and 9 available gets min(9, 8) = 8, so panels 0 to 7 are active
    // and panel 8 is not. At least one panel is active in any wall.
    available_ = std::clamp(available, 1, std::min(count, outputCount));
    cursor_ = -1;
    selectedCount_ = selectionColumns_ = selectionRows_ = 0;
    panels_.assign(static_cast<size_t>(count), PanelRecord{});
    for (int i = 0; i < count; ++i) {
        PanelRecord &panel = panels_[static_cast<size_t>(i)];
        panel.index = i;
        panel.active = i < available_;
        panel.caption = QStringLiteral("%1 %2").arg(screenWord).arg(i + 1);
        // Outputs repeat when there are more panels than outputs: with 8 outputs, panel 8 gets
        // output 0 again.
        panel.outputPort = i % outputCount;
        const WallPanelDefaults copy = defaults ? defaults(panel.outputPort) : WallPanelDefaults{};
        panel.inputPort = copy.inputPort;
        panel.outputType = copy.outputType;
        panel.outputFormat = copy.outputFormat;
        panel.mirror = copy.mirror;
        panel.testPattern = copy.testPattern;
    }
    LayoutWallCells();
    return true;
}

// Recomputes all rectangles from origin_, the cell size and the column count, so it must run after
// any of these change. False means there are no panels yet.
bool VideoWall::LayoutWallCells()
{
    if (panels_.empty())
        return false;
    for (PanelRecord &panel : panels_) {
        const int row = panel.index / columns_;
        const int column = panel.index % columns_;
        panel.cellLeft = origin_.x() + column * cellWidth_;
        panel.cellTop = origin_.y() + row * cellHeight_;
        panel.cellRight = panel.cellLeft + cellWidth_;
        panel.cellBottom = panel.cellTop + cellHeight_;
        if (panel.groupMember) {
            panel.groupLeft = panel.cellLeft;
            panel.groupTop = panel.cellTop;
            panel.groupRight = panel.groupLeft + panel.groupColumns * cellWidth_;
            panel.groupBottom = panel.groupTop + panel.groupRows * cellHeight_;
        }
    }
    const PanelRecord &first = panels_.front();
    const PanelRecord &last = panels_.back();
    // The wall rectangle reaches 2 beyond the outer cells on each side; cellAt counts on this
    // margin.
    wallRect_.setCoords(first.cellLeft - 2, first.cellTop - 2, last.cellRight + 2, last.cellBottom + 2);
    return true;
}

// Gives the row and column under a point; they are meaningful only when the result is true, since
// an early refusal leaves them untouched.
bool VideoWall::cellAt(QPoint point, int &row, int &column) const
{
    if (panels_.empty() || point.x() <= wallRect_.left() || point.x() >= wallRect_.right() ||
        point.y() <= wallRect_.top() || point.y() >= wallRect_.bottom())
        return false;
    // The 3 is the margin of 2 plus 1, so a cell's left edge still belongs to the cell before it.
    // With cells 100 wide and the first one starting at 0, wallRect_.left() is -2: x = 100 gives
    // 99 / 100 = column 0, and x = 101 gives column 1.
    column = (point.x() - wallRect_.left() - 3) / cellWidth_;
    row = (point.y() - wallRect_.top() - 3) / cellHeight_;
    return inWall(row, column);
}

// Returns the panel's number counted from 1, leaving 0 for a miss: with 3 columns, row 1 and
// column 2 give 6, which is panel index 5.
int VideoWall::HitTestWallCell(int x, int y) const
{
    int row = 0;
    int column = 0;
    if (!cellAt(QPoint(x, y), row, column))
        return 0;
    return row * columns_ + column + 1;
}

bool VideoWall::SelectWallScreen(int index)
{
    if (index < 0 || index >= panelCount())
        return false;
    cursor_ = index;
    const PanelRecord &chosen = panels_[static_cast<size_t>(index)];
    // Each panel's mark is set anew, which also removes the old ones. The spliced test has to go
    // with the anchor comparison, because a free panel may hold anchorIndex 0, which is also a
    // real panel's index.
    for (PanelRecord &panel : panels_) {
        panel.marked = panel.index == index ||
                       (chosen.spliced && panel.spliced && panel.anchorIndex == chosen.anchorIndex);
    }
    return true;
}

bool VideoWall::MoveWallSelection(int key)
{
    // A range test: it relies on the four arrow codes lying between kLeft and kDown, and the
    // default case below takes what is not left, up or right.
    const bool arrow = key >= WallKey::kLeft && key <= WallKey::kDown;
    if (panels_.empty() || !arrow)
        return false;
    if (cursor_ < 0)
        return SelectWallScreen(0);
    int next = cursor_;
    switch (key) {
    case WallKey::kLeft: next -= 1; break;
    case WallKey::kUp: next -= columns_; break;
    case WallKey::kRight: next += 1; break;
    default: next += columns_; break;
    }
    const int count = panelCount();
    // Steps wrap through the row-major order. In a wall of 2 rows and 3 columns, up from panel 1
    // gives -2, then 4, the same column in the last row; right from panel 5 gives 6, then 0. No
    // step is longer than the panel count, so one correction is enough.
    if (next < 0)
        next += count;
    else if (next >= count)
        next -= count;
    return SelectWallScreen(next);
}

// Clears the flags only; selectedCount_ and the selection's size are reset separately by
// SelectWallRectangle.
void VideoWall::ClearWallSelection()
{
    for (PanelRecord &panel : panels_)
        panel.selected = false;
}

// The cursor stays where it is, so the next arrow key moves on from the same panel.
void VideoWall::ClearWallMarks()
{
    for (PanelRecord &panel : panels_)
        panel.marked = false;
}

bool VideoWall::blocksSplice(const PanelRecord &panel) const
{
    // A refusesType_ callback, when set, replaces the BoardType::IsDirect rule rather than adding
    // to it.
    const bool refused = refusesType_ ? refusesType_(panel.outputType) : BoardType::IsDirect(panel.outputType);
    return !panel.active || panel.spliced || refused;
}

// Selects the panels between two drag points and returns how many there are, or 0 when the drag is
// too short, leaves the wall or covers a panel that cannot be spliced. It is all or nothing: one
// blocking panel empties the whole selection.
int VideoWall::SelectWallRectangle(QPoint from, QPoint to)
{
    // Each drag replaces the last selection, also when it is refused.
    ClearWallSelection();
    selectedCount_ = selectionColumns_ = selectionRows_ = 0;
    // Both directions must be short for a drag to be ignored; a long, flat drag along one row
    // still counts.
    if (std::abs(to.x() - from.x()) < kMinDrag && std::abs(to.y() - from.y()) < kMinDrag)
        return 0;
    int row1 = 0, column1 = 0, row2 = 0, column2 = 0;
    if (!cellAt(from, row1, column1) || !cellAt(to, row2, column2))
        return 0;
    if (!panels_[static_cast<size_t>(row1 * columns_ + column1)].active ||
        !panels_[static_cast<size_t>(row2 * columns_ + column2)].active)
        return 0;
    // Sorting the corners lets a drag run in any direction: from row 1, column 2 to row 0, column
    // 1 covers rows 0 to 1 and columns 1 to 2, which is 4 panels.
    const int top = std::min(row1, row2), bottom = std::max(row1, row2);
    const int left = std::min(column1, column2), right = std::max(column1, column2);
    bool refused = false;
    for (PanelRecord &panel : panels_) {
        const int row = panel.index / columns_;
        const int column = panel.index % columns_;
        panel.selected = row >= top && row <= bottom && column >= left && column <= right;
        refused = refused || (panel.selected && blocksSplice(panel));
    }
    if (refused) {
        ClearWallSelection();
        return 0;
    }
    selectionColumns_ = right - left + 1;
    selectionRows_ = bottom - top + 1;
    selectedCount_ = selectionColumns_ * selectionRows_;
    return selectedCount_;
}

// Tests a rectangle without touching the selection. True is also the answer when a corner lies
// outside the wall or on an inactive panel, so false means precisely that a panel between two
// active corners blocks the splice.
bool VideoWall::CanSpliceRectangle(QPoint from, QPoint to) const
{
    int row1 = 0, column1 = 0, row2 = 0, column2 = 0;
    if (!cellAt(from, row1, column1) || !cellAt(to, row2, column2))
        return true;
    if (!panels_[static_cast<size_t>(row1 * columns_ + column1)].active ||
        !panels_[static_cast<size_t>(row2 * columns_ + column2)].active)
        return true;
    for (int row = std::min(row1, row2); row <= std::max(row1, row2); ++row) {
        for (int column = std::min(column1, column2); column <= std::max(column1, column2); ++column) {
            if (blocksSplice(panels_[static_cast<size_t>(row * columns_ + column)]))
                return false;
        }
    }
    return true;
}

bool VideoWall::IsPanelSpliced(int n) const
{
    if (panels_.empty())
        return false;
    const int count = panelCount();
    // Adding count before the second remainder brings negative numbers into range: with 6 panels,
    // -1 becomes 5 and 6 becomes 0.
    return panels_[static_cast<size_t>(((n % count) + count) % count)].spliced;
}

// An output that only feeds unspliced panels does not count.
bool VideoWall::IsOutputInWall(int output) const
{
    return std::any_of(panels_.begin(), panels_.end(),
                       [output](const PanelRecord &p) { return p.spliced && p.outputPort == output; });
}

bool VideoWall::IsInputUsedInWall(int input) const
{
    return std::any_of(panels_.begin(), panels_.end(),
                       [input](const PanelRecord &p) { return p.spliced && p.inputPort == input; });
}

bool VideoWall::HasSplicedScreen() const
{
    return std::any_of(panels_.begin(), panels_.end(),
                       [](const PanelRecord &p) { return p.spliced && p.groupMember; });
}

namespace {
// Applies store to each panel on the output and tells whether one of them is a spliced group
// member. False therefore does not mean that nothing was stored; SetPanelOutputType and
// SetPanelInputSource pass this answer on.
template <typename Store>
bool storeOnOutput(std::vector<PanelRecord> &panels, int output, Store store)
{
    bool splicedMember = false;
    for (PanelRecord &panel : panels) {
        if (panel.outputPort != output)
            continue;
        store(panel);
        splicedMember = splicedMember || (panel.spliced && panel.groupMember);
    }
    return splicedMember;
}
} // namespace

bool VideoWall::SetPanelOutputType(int output, int type)
{
    return storeOnOutput(panels_, output, [type](PanelRecord &p) { p.outputType = type; });
}

void VideoWall::SetPanelOutputFormat(int output, int format)
{
    storeOnOutput(panels_, output, [format](PanelRecord &p) { p.outputFormat = format; });
}

bool VideoWall::SetPanelInputSource(int output, int input)
{
    return storeOnOutput(panels_, output, [input](PanelRecord &p) { p.inputPort = input; });
}

void VideoWall::RefreshWallScreenNames(const QString &screenWord)
{
    for (PanelRecord &panel : panels_)
        panel.caption = QStringLiteral("%1 %2").arg(screenWord).arg(panel.index + 1);
}

void VideoWall::Zoom(int wheelDelta)
{
    // Integer division counts whole steps of 120: a delta of -240 gives -8, and 60 gives 0. Width
    // and height are clamped separately, so one can stop at its limit while the other still
    // changes.
    const int step = 4 * (wheelDelta / 120);
    cellWidth_ = std::clamp(cellWidth_ + step, kMinCellWidth, kMaxCellWidth);
    cellHeight_ = std::clamp(cellHeight_ + step, kMinCellHeight, kMaxCellHeight);
    LayoutWallCells();
}

// Takes a snapshot of the wall for storing. LoadLayout reads back only the rows, columns,
// available count, cell size and cursor; it recomputes the wall rectangle and starts with no
// selection.
WallLayoutHeader VideoWall::LayoutHeader() const
{
    WallLayoutHeader header;
    header.wallLeft = wallRect_.left();
    header.wallTop = wallRect_.top();
    header.wallRight = wallRect_.right();
    header.wallBottom = wallRect_.bottom();
    header.rows = rows_;
    header.columns = columns_;
    header.available = available_;
    header.panelCount = panelCount();
    header.cursorPanel = cursor_;
    header.selectedCount = selectedCount_;
    header.selectionColumns = selectionColumns_;
    header.selectionRows = selectionRows_;
    header.cellWidth = cellWidth_;
    header.cellHeight = cellHeight_;
    header.valid = true;
    return header;
}

// Takes a panel out of its splice and group but keeps its ports, output type, caption and place in
// the wall.
void VideoWall::FreePanel(PanelRecord &panel)
{
    panel.spliced = panel.detached = panel.groupMember = panel.groupAnchor = panel.syncLock = false;
    panel.anchorIndex = panel.groupColumns = panel.groupRows = 0;
    panel.rowInGroup = panel.columnInGroup = 0;
    panel.groupLeft = panel.groupTop = panel.groupRight = panel.groupBottom = 0;
    panel.groupName.clear();
}

// Replaces the wall with stored records, bringing values that do not fit the present device into
// range instead of rejecting the layout. Only bad dimensions, too few records or an outputCount
// below 1 make it fail, and then nothing has changed.
bool VideoWall::LoadLayout(const WallLayoutHeader &header, const std::vector<PanelRecord> &records,
                           int outputCount, int inputCount, LoadedCells cells)
{
    if (header.rows < 1 || header.rows > maxSide_ || header.columns < 1 || header.columns > maxSide_ ||
        outputCount < 1)
        return false;
    const int count = header.rows * header.columns;
    if (static_cast<int>(records.size()) < count)
        return false;
    rows_ = header.rows;
    columns_ = header.columns;
    available_ = std::clamp(header.available, 1, std::min(count, outputCount));
    cellWidth_ = std::clamp(header.cellWidth, kMinCellWidth, kMaxCellWidth);
    cellHeight_ = std::clamp(header.cellHeight, kMinCellHeight, kMaxCellHeight);
    cursor_ = header.cursorPanel >= 0 && header.cursorPanel < count ? header.cursorPanel : -1;
    selectedCount_ = selectionColumns_ = selectionRows_ = 0;
    panels_.assign(records.begin(), records.begin() + count);
    for (int i = 0; i < count; ++i) {
        PanelRecord &panel = panels_[static_cast<size_t>(i)];
        // Index and active state come from the position and the clamped available_, not from the
        // record, since the rest of the class uses index to find a panel's row and column.
        panel.index = i;
        panel.active = i < available_;
        panel.selected = false;
        // An inputCount of 0 is treated as 1, so input 0 is still accepted.
        const bool sound = panel.outputPort >= 0 && panel.outputPort < outputCount && panel.inputPort >= 0 &&
                           panel.inputPort < std::max(inputCount, 1) && panel.outputType >= 0 &&
                           panel.outputType < BoardType::kCount && panel.anchorIndex >= 0 &&
                           panel.anchorIndex < count;
        // One bad field is enough to return the panel to its default output and free it: with 8
        // outputs, record 9 holding output 11 gets 9 % 8 = 1. Input and type are only clamped, so
        // good values survive.
        if (!sound) {
            panel.outputPort = i % outputCount;
            panel.inputPort = std::clamp(panel.inputPort, 0, std::max(inputCount - 1, 0));
            panel.outputType = std::clamp(panel.outputType, 0, BoardType::kCount - 1);
            FreePanel(panel);
        }
        // A group larger than the wall, or without size, cannot be laid out, so this member
        // becomes a free panel.
        if (panel.groupMember && (panel.groupColumns < 1 || panel.groupRows < 1 ||
                                  panel.groupColumns > columns_ || panel.groupRows > rows_))
            FreePanel(panel);
    }
    // The stored corner must be read before LayoutWallCells overwrites it; in other modes the wall
    // stays at its current origin.
    if (cells == LoadedCells::AsStored) {
        const PanelRecord &first = panels_.front();
        origin_ = QPoint(std::clamp(first.cellLeft, 0, kMaxStoredOrigin), std::clamp(first.cellTop, 0, kMaxStoredOrigin));
    }
    LayoutWallCells();
    return true;
}
