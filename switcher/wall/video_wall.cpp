/*
 * Keeps a wall as one vector of panel records in row order and answers from it which cell,
 * selection or splice a caller asks about. A wall comes into being through CreatePanels or
 * LoadLayout, and both end in LayoutWallCells, which turns the origin and the cell size into
 * rectangles. Points are resolved by cellAt against that wall rectangle, so a new origin counts
 * only after another layout. Two highlights run side by side: the marked flag follows the cursor,
 * the selected flag follows the rubber band. Apart from taking over stored records, the code only
 * reads or clears splice flags.
 */
#include "switcher/wall/video_wall.h"

#include "switcher/device/port_tables.h"

#include <algorithm>
#include <cstdlib>

VideoWall::VideoWall(int maxSide) : m_maxSide(maxSide) {}

bool VideoWall::CreatePanels(int rows,
                             int columns,
                             int available,
                             int outputCount,
                             const QString &screenWord,
                             const std::function<WallPanelDefaults(int output)> &defaults) {
    // These checks come before the first write, so a refused size leaves the old wall whole.
    if (rows < 1 || rows > m_maxSide || columns < 1 || columns > m_maxSide || outputCount < 1)
        return false;
    m_rows = rows;
    m_columns = columns;
    const int count = rows * columns;
    // The upper bound is at least 1 because of the checks above, which std::clamp needs. A 3 × 3
    // wall on 4 outputs with 9 asked for gets 4, so panels 4 to 8 are inactive.
    m_available = std::clamp(available, 1, std::min(count, outputCount));
    m_cursor = -1;
    m_selectedCount = m_selectionColumns = m_selectionRows = 0;
    m_panels.assign(static_cast<size_t>(count), PanelRecord{});
    for (int i = 0; i < count; ++i) {
        PanelRecord &panel = m_panels[static_cast<size_t>(i)];
        panel.index = i;
        panel.active = i < m_available;
        panel.caption = QStringLiteral("%1 %2").arg(screenWord).arg(i + 1);
        // Outputs repeat when there are more panels than outputs: with 4 outputs, panel 5 shows
        // output 1. Code that looks for an output must therefore visit every panel.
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

bool VideoWall::LayoutWallCells() {
    if (m_panels.empty())
        return false;
    for (PanelRecord &panel : m_panels) {
        // With 4 columns, cells of 100 × 90 and the origin at (0, 0), panel 6 is row 1, column 2
        // and spans 200 to 300 across and 90 to 180 down. A cell's right edge equals its
        // neighbour's left edge.
        const int row = panel.index / m_columns;
        const int column = panel.index % m_columns;
        panel.cellLeft = m_origin.x() + column * m_cellWidth;
        panel.cellTop = m_origin.y() + row * m_cellHeight;
        panel.cellRight = panel.cellLeft + m_cellWidth;
        panel.cellBottom = panel.cellTop + m_cellHeight;
        if (panel.groupMember) {
            panel.groupLeft = panel.cellLeft;
            panel.groupTop = panel.cellTop;
            panel.groupRight = panel.groupLeft + panel.groupColumns * m_cellWidth;
            panel.groupBottom = panel.groupTop + panel.groupRows * m_cellHeight;
        }
    }
    const PanelRecord &first = m_panels.front();
    const PanelRecord &last = m_panels.back();
    // The frame stands 2 pixels outside the cells. setCoords makes right() and bottom() return
    // exactly these values, which cellAt relies on.
    m_wallRect.setCoords(first.cellLeft - 2, first.cellTop - 2, last.cellRight + 2, last.cellBottom + 2);
    return true;
}

bool VideoWall::cellAt(QPoint point, int &row, int &column) const {
    if (m_panels.empty() || point.x() <= m_wallRect.left() || point.x() >= m_wallRect.right() ||
        point.y() <= m_wallRect.top() || point.y() >= m_wallRect.bottom())
        return false;
    // With the origin at 0 and cells 100 wide, left() is -2, so x = 250 gives 249 / 100 = column
    // 2. In a wall of 4 such columns x = 401 is still inside the frame but gives column 4, which
    // inWall turns down. The row and column are then already written, so callers may use them only
    // on true.
    column = (point.x() - m_wallRect.left() - 3) / m_cellWidth;
    row = (point.y() - m_wallRect.top() - 3) / m_cellHeight;
    return inWall(row, column);
}

int VideoWall::HitTestWallCell(int x, int y) const {
    int row = 0;
    int column = 0;
    if (!cellAt(QPoint(x, y), row, column))
        return 0;
    // The 1 is added so that 0 can mean a miss; SelectWallScreen counts from 0, so take 1 off
    // before passing the result on.
    return row * m_columns + column + 1;
}

bool VideoWall::SelectWallScreen(int index) {
    if (index < 0 || index >= panelCount())
        return false;
    m_cursor = index;
    const PanelRecord &chosen = m_panels[static_cast<size_t>(index)];
    for (PanelRecord &panel : m_panels) {
        // Each mark is assigned anew, so the old marks vanish without ClearWallMarks. Both panels
        // must be spliced before their anchors are compared, because a freed panel has anchor 0
        // and would otherwise match the group anchored at panel 0.
        panel.marked = panel.index == index ||
                       (chosen.spliced && panel.spliced && panel.anchorIndex == chosen.anchorIndex);
    }
    return true;
}

bool VideoWall::MoveWallSelection(int key) {
    const bool arrow = key >= WallKey::kLeft && key <= WallKey::kDown;
    if (m_panels.empty() || !arrow)
        return false;
    // Without a cursor, whichever arrow is pressed first lands on panel 0.
    if (m_cursor < 0)
        return SelectWallScreen(0);
    int next = m_cursor;
    switch (key) {
    case WallKey::kLeft:
        next -= 1;
        break;
    case WallKey::kUp:
        next -= m_columns;
        break;
    case WallKey::kRight:
        next += 1;
        break;
    default:
        next += m_columns;
        break;
    }
    // A step is never longer than the panel count, so one correction is enough. In a wall of 3
    // rows by 4 columns, Up from panel 1 gives -3 and then 9, the bottom of the same column, while
    // Right from panel 11 gives 12 and then 0. Left from panel 4 goes to panel 3, the end of the
    // row above.
    const int count = panelCount();
    if (next < 0)
        next += count;
    else if (next >= count)
        next -= count;
    return SelectWallScreen(next);
}

// Only the flags are cleared; the selection count and its two sides keep their values, so
// SelectWallRectangle zeroes those itself.
void VideoWall::ClearWallSelection() {
    for (PanelRecord &panel : m_panels)
        panel.selected = false;
}

void VideoWall::ClearWallMarks() {
    for (PanelRecord &panel : m_panels)
        panel.marked = false;
}

bool VideoWall::blocksSplice(const PanelRecord &panel) const {
    // A refusal function that is set replaces the pass-through test entirely; it does not add to
    // it.
    const bool refused =
        m_refusesType ? m_refusesType(panel.outputType) : BoardType::IsDirect(panel.outputType);
    return !panel.active || panel.spliced || refused;
}

bool VideoWall::storedBandIsSound() const {
    int marked = 0;
    // The bounds start beyond the opposite ends so that the first selected panel sets all four.
    int top = m_rows, left = m_columns, bottom = -1, right = -1;
    for (const PanelRecord &panel : m_panels) {
        if (!panel.selected)
            continue;
        if (blocksSplice(panel))
            return false;
        ++marked;
        top = std::min(top, panel.index / m_columns);
        bottom = std::max(bottom, panel.index / m_columns);
        left = std::min(left, panel.index % m_columns);
        right = std::max(right, panel.index % m_columns);
    }
    // Comparing the bounding box alone would let gaps through: panels 0, 1 and 4 of a 4-column
    // wall span 2 × 2, but 3 marks are not 4. With no marks the stored counts are not looked at.
    return marked == 0 || (right - left + 1 == m_selectionColumns && bottom - top + 1 == m_selectionRows &&
                           marked == m_selectionColumns * m_selectionRows && marked == m_selectedCount);
}

int VideoWall::SelectWallRectangle(QPoint from, QPoint to) {
    // Each drag replaces the last selection, also when it is refused.
    ClearWallSelection();
    m_selectedCount = m_selectionColumns = m_selectionRows = 0;
    // Both distances must be short for the drag to be dropped: 4 by 4 pixels is ignored, 0 by 5
    // goes on.
    if (std::abs(to.x() - from.x()) < kMinDrag && std::abs(to.y() - from.y()) < kMinDrag)
        return 0;
    int row1 = 0, column1 = 0, row2 = 0, column2 = 0;
    if (!cellAt(from, row1, column1) || !cellAt(to, row2, column2))
        return 0;
    if (!m_panels[static_cast<size_t>(row1 * m_columns + column1)].active ||
        !m_panels[static_cast<size_t>(row2 * m_columns + column2)].active)
        return 0;
    // The drag may run in any direction. From row 2, column 3 to row 1, column 1 gives rows 1 to 2
    // and columns 1 to 3, so 6 panels.
    const int top = std::min(row1, row2), bottom = std::max(row1, row2);
    const int left = std::min(column1, column2), right = std::max(column1, column2);
    bool refused = false;
    for (PanelRecord &panel : m_panels) {
        const int row = panel.index / m_columns;
        const int column = panel.index % m_columns;
        panel.selected = row >= top && row <= bottom && column >= left && column <= right;
        refused = refused || (panel.selected && blocksSplice(panel));
    }
    // The loop has already set flags by now, so they are taken back; the counts are still zero
    // from the start of the drag.
    if (refused) {
        ClearWallSelection();
        return 0;
    }
    m_selectionColumns = right - left + 1;
    m_selectionRows = bottom - top + 1;
    m_selectedCount = m_selectionColumns * m_selectionRows;
    return m_selectedCount;
}

bool VideoWall::CanSpliceRectangle(QPoint from, QPoint to) const {
    int row1 = 0, column1 = 0, row2 = 0, column2 = 0;
    // An end off the wall, or on an inactive panel, answers true here although SelectWallRectangle
    // would select nothing. True therefore does not promise a selection, and the minimum drag is
    // not tested either.
    if (!cellAt(from, row1, column1) || !cellAt(to, row2, column2))
        return true;
    if (!m_panels[static_cast<size_t>(row1 * m_columns + column1)].active ||
        !m_panels[static_cast<size_t>(row2 * m_columns + column2)].active)
        return true;
    for (int row = std::min(row1, row2); row <= std::max(row1, row2); ++row) {
        for (int column = std::min(column1, column2); column <= std::max(column1, column2); ++column) {
            if (blocksSplice(m_panels[static_cast<size_t>(row * m_columns + column)]))
                return false;
        }
    }
    return true;
}

bool VideoWall::IsPanelSpliced(int n) const {
    if (m_panels.empty())
        return false;
    const int count = panelCount();
    // The remainder of a negative number is negative in C++, hence the second step: with 12
    // panels, n = -1 gives 11, and n = 12 gives 0.
    return m_panels[static_cast<size_t>(((n % count) + count) % count)].spliced;
}

bool VideoWall::IsOutputInWall(int output) const {
    return std::any_of(m_panels.begin(), m_panels.end(), [output](const PanelRecord &p) {
        return p.spliced && p.outputPort == output;
    });
}

bool VideoWall::IsInputUsedInWall(int input) const {
    return std::any_of(m_panels.begin(), m_panels.end(), [input](const PanelRecord &p) {
        return p.spliced && p.inputPort == input;
    });
}

bool VideoWall::HasSplicedScreen() const {
    return std::any_of(
        m_panels.begin(), m_panels.end(), [](const PanelRecord &p) { return p.spliced && p.groupMember; });
}

namespace {
// Runs the store on every panel of the output, free ones included, and does not stop at the first
// match since several panels can share an output. The result tells the caller whether a spliced
// group member was among them.
template <typename Store> bool storeOnOutput(std::vector<PanelRecord> &panels, int output, Store store) {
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

bool VideoWall::SetPanelOutputType(int output, int type) {
    return storeOnOutput(m_panels, output, [type](PanelRecord &p) { p.outputType = type; });
}

void VideoWall::SetPanelOutputFormat(int output, int format) {
    storeOnOutput(m_panels, output, [format](PanelRecord &p) { p.outputFormat = format; });
}

bool VideoWall::SetPanelInputSource(int output, int input) {
    return storeOnOutput(m_panels, output, [input](PanelRecord &p) { p.inputPort = input; });
}

void VideoWall::RefreshWallScreenNames(const QString &screenWord) {
    for (PanelRecord &panel : m_panels)
        panel.caption = QStringLiteral("%1 %2").arg(screenWord).arg(panel.index + 1);
}

void VideoWall::Zoom(int wheelDelta) {
    // The division drops part notches: a delta of 120 adds 4, -240 takes off 8, and 60 changes
    // nothing.
    const int step = 4 * (wheelDelta / 120);
    m_cellWidth = std::clamp(m_cellWidth + step, kMinCellWidth, kMaxCellWidth);
    m_cellHeight = std::clamp(m_cellHeight + step, kMinCellHeight, kMaxCellHeight);
    LayoutWallCells();
}

// The origin has no field of its own here; LoadLayout gets it back from the first record's cell
// when asked for AsStored, and computes the wall rectangle afresh.
WallLayoutHeader VideoWall::LayoutHeader() const {
    WallLayoutHeader header;
    header.wallLeft = m_wallRect.left();
    header.wallTop = m_wallRect.top();
    header.wallRight = m_wallRect.right();
    header.wallBottom = m_wallRect.bottom();
    header.rows = m_rows;
    header.columns = m_columns;
    header.available = m_available;
    header.panelCount = panelCount();
    header.cursorPanel = m_cursor;
    header.selectedCount = m_selectedCount;
    header.selectionColumns = m_selectionColumns;
    header.selectionRows = m_selectionRows;
    header.cellWidth = m_cellWidth;
    header.cellHeight = m_cellHeight;
    header.valid = true;
    return header;
}

// Ports, output settings, caption, cell rectangle and the marked and selected flags stay as they
// are.
void VideoWall::FreePanel(PanelRecord &panel) {
    panel.spliced = panel.detached = panel.groupMember = panel.groupAnchor = panel.syncLock = false;
    panel.anchorIndex = panel.groupColumns = panel.groupRows = 0;
    panel.rowInGroup = panel.columnInGroup = 0;
    panel.groupLeft = panel.groupTop = panel.groupRight = panel.groupBottom = 0;
    panel.groupName.clear();
}

bool VideoWall::LoadLayout(const WallLayoutHeader &header,
                           const std::vector<PanelRecord> &records,
                           int outputCount,
                           int inputCount,
                           LoadedCells cells) {
    if (header.rows < 1 || header.rows > m_maxSide || header.columns < 1 || header.columns > m_maxSide ||
        outputCount < 1)
        return false;
    const int count = header.rows * header.columns;
    // Too few records are refused before anything is written; surplus ones are ignored.
    if (static_cast<int>(records.size()) < count)
        return false;
    m_rows = header.rows;
    m_columns = header.columns;
    m_available = std::clamp(header.available, 1, std::min(count, outputCount));
    m_cellWidth = std::clamp(header.cellWidth, kMinCellWidth, kMaxCellWidth);
    m_cellHeight = std::clamp(header.cellHeight, kMinCellHeight, kMaxCellHeight);
    m_cursor = header.cursorPanel >= 0 && header.cursorPanel < count ? header.cursorPanel : -1;
    m_selectedCount = std::clamp(header.selectedCount, 0, count);
    m_selectionColumns = std::clamp(header.selectionColumns, 0, m_columns);
    m_selectionRows = std::clamp(header.selectionRows, 0, m_rows);
    m_panels.assign(records.begin(), records.begin() + count);
    for (int i = 0; i < count; ++i) {
        PanelRecord &panel = m_panels[static_cast<size_t>(i)];
        // Index and active flag are derived again from the position, since the row and column
        // arithmetic depends on index matching it.
        panel.index = i;
        panel.active = i < m_available;
        const bool sound = panel.outputPort >= 0 && panel.outputPort < outputCount && panel.inputPort >= 0 &&
                           panel.inputPort < std::max(inputCount, 1) && panel.outputType >= 0 &&
                           panel.outputType < BoardType::kCount && panel.anchorIndex >= 0 &&
                           panel.anchorIndex < count;
        // One bad field is enough to reset the output and free the panel. With 4 outputs, panel 5
        // stored on output 9 goes to output 1, while input and type are only brought into range.
        if (!sound) {
            panel.outputPort = i % outputCount;
            panel.inputPort = std::clamp(panel.inputPort, 0, std::max(inputCount - 1, 0));
            panel.outputType = std::clamp(panel.outputType, 0, BoardType::kCount - 1);
            FreePanel(panel);
        }
        if (panel.groupMember && (panel.groupColumns < 1 || panel.groupRows < 1 ||
                                  panel.groupColumns > m_columns || panel.groupRows > m_rows))
            FreePanel(panel);
    }
    // Has to follow the loop, because the check reads the active flags, splice flags and output
    // types settled there.
    if (!storedBandIsSound())
        ClearWallSelection();
    // The stored corner must be read before LayoutWallCells overwrites every cell rectangle.
    if (cells == LoadedCells::AsStored) {
        const PanelRecord &first = m_panels.front();
        m_origin = QPoint(std::clamp(first.cellLeft, 0, kMaxStoredOrigin),
                          std::clamp(first.cellTop, 0, kMaxStoredOrigin));
    }
    LayoutWallCells();
    return true;
}
