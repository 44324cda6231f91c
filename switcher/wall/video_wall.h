#pragma once
// The video wall: a grid of rows × columns panels, one PanelRecord each (index = row × columns +
// column), with the canvas geometry of its cells, the cursor and the rubber-band selection, and
// the queries other pages ask about spliced screens.  Plain data and arithmetic: the page that
// draws the wall owns one VideoWall and repaints after each change.  The side limit is 16 on a
// matrix device (kMatrixSide) and 32 on a chain of video-wall controllers (kWallProgramSide).
#include "switcher/files/scenario_file.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

/// Virtual-key codes of the arrow keys, as the page receives them.
namespace WallKey {
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
} // namespace WallKey

/// What a new panel copies from its output's record.
struct WallPanelDefaults {
    int inputPort = 0;
    int outputType = 0;
    int outputFormat = 0;
    int mirror = 0;
    int testPattern = 0;
};

class VideoWall {
  public:
    static constexpr int kMatrixSide = 16;
    static constexpr int kWallProgramSide = 32;
    static constexpr int kStartCellWidth = 100;
    static constexpr int kStartCellHeight = 90;
    static constexpr int kMinCellWidth = 50;
    static constexpr int kMaxCellWidth = 150;
    static constexpr int kMinCellHeight = 40;
    static constexpr int kMaxCellHeight = 140;
    static constexpr int kMinDrag = 5; ///< a shorter drag in both directions selects nothing

    explicit VideoWall(int maxSide);

    int maxSide() const { return m_maxSide; }
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    int available() const { return m_available; }
    int panelCount() const { return static_cast<int>(m_panels.size()); }
    int cursor() const { return m_cursor; }
    int cellWidth() const { return m_cellWidth; }
    int cellHeight() const { return m_cellHeight; }
    QRect wallRect() const { return m_wallRect; }
    const std::vector<PanelRecord> &panels() const { return m_panels; }
    std::vector<PanelRecord> &panels() { return m_panels; }
    int selectedCount() const { return m_selectedCount; }
    int selectionColumns() const { return m_selectionColumns; }
    int selectionRows() const { return m_selectionRows; }

    /// Which output types a rubber band refuses to splice; unset: the pass-through types.
    void setSpliceRefusal(std::function<bool(int outputType)> refuses) { m_refusesType = std::move(refuses); }

    /// The canvas's top-left corner: the first cell starts here.
    void setOrigin(QPoint origin) { m_origin = origin; }
    QPoint origin() const { return m_origin; }

    /// Builds the panels of a rows × columns wall (each 1 … maxSide, else false and nothing
    /// changes).  available is kept within 1 … min(rows × columns, outputCount); panel i shows
    /// output i modulo outputCount, its other fields from `defaults`, and is captioned
    /// "<screenWord> <i + 1>".  The cursor becomes none and the cells are laid out.
    bool CreatePanels(int rows,
                      int columns,
                      int available,
                      int outputCount,
                      const QString &screenWord,
                      const std::function<WallPanelDefaults(int output)> &defaults);

    /// Cell, group and wall rectangles from the origin and the cell size; false without panels.
    bool LayoutWallCells();
    /// 1-based panel under a canvas point; 0 on or outside the wall's frame or past the last cell.
    int HitTestWallCell(int x, int y) const;
    /// Moves the cursor to panel `index` and marks it (and, when spliced, its whole group); an index
    /// outside the panels changes nothing.  True when the cursor moved.
    bool SelectWallScreen(int index);
    /// Arrow-key navigation with wrap-around; other keys and a wall without panels change nothing.
    bool MoveWallSelection(int key);
    void ClearWallSelection();
    void ClearWallMarks();
    /// Applies a rubber band dragged from `from` to `to`: the number of selected panels, 0 when the
    /// drag is too short, an end lies on no active cell, or the rectangle holds an inactive or
    /// spliced panel or a pass-through output.  Every drag first clears the last selection.
    int SelectWallRectangle(QPoint from, QPoint to);
    /// Whether the rectangle between two points may be spliced (the drag cursor's choice).
    bool CanSpliceRectangle(QPoint from, QPoint to) const;

    /// Spliced flag of panel n modulo the panel count; false without panels.
    bool IsPanelSpliced(int n) const;
    bool IsOutputInWall(int output) const;
    bool IsInputUsedInWall(int input) const;
    /// Some panel is a spliced member of a group.
    bool HasSplicedScreen() const;
    /// Store the value in every panel of the output; true when one of them is a spliced member.
    bool SetPanelOutputType(int output, int type);
    void SetPanelOutputFormat(int output, int format);
    bool SetPanelInputSource(int output, int input);
    /// Captions "<screenWord> <index + 1>" after a language change or a layout loaded from a file.
    void RefreshWallScreenNames(const QString &screenWord);

    /// Ctrl+wheel: grows or shrinks the cells by 4 pixels per notch within their ranges.
    void Zoom(int wheelDelta);

    /// Where a loaded wall's cells stand: laid out from this wall's origin, or where they were
    /// when the wall was stored (the stored first cell becomes the origin).
    enum class LoadedCells { FromOrigin, AsStored };
    /// The farthest a stored first cell may lie from the canvas's corner.
    static constexpr int kMaxStoredOrigin = 4096;

    /// The scenario header of the current wall (valid set).
    WallLayoutHeader LayoutHeader() const;
    /// Takes a stored wall.  False, with the wall unchanged, when rows or columns lie outside
    /// 1 … maxSide or fewer records than panels are given.  Cell sizes are kept in their ranges, a
    /// cursor outside the panels becomes none, and a panel whose anchor, output, input or type is
    /// out of range becomes a free panel.  The rubber band's counts are taken within the wall, and
    /// its marks too unless they are no such rectangle of panels that may be spliced.  AsStored keeps the
    /// stored first cell's corner (within 0 … kMaxStoredOrigin), so a wall this program stored comes back on
    /// its stored rectangles.
    bool LoadLayout(const WallLayoutHeader &header,
                    const std::vector<PanelRecord> &records,
                    int outputCount,
                    int inputCount,
                    LoadedCells cells = LoadedCells::FromOrigin);

    /// Clears a panel's splice and group fields.
    static void FreePanel(PanelRecord &panel);

  private:
    bool inWall(int row, int column) const {
        return row >= 0 && row < m_rows && column >= 0 && column < m_columns;
    }
    /// Row and column of the cell under a point, or false.
    bool cellAt(QPoint point, int &row, int &column) const;
    /// The panel cannot join a spliced screen (inactive, spliced, or a refused output type).
    bool blocksSplice(const PanelRecord &panel) const;
    /// The rubber-band marks of a loaded wall are none, or the rectangle its selection counts give,
    /// of panels that may be spliced.
    bool storedBandIsSound() const;

    int m_maxSide;
    int m_rows = 0;
    int m_columns = 0;
    int m_available = 0;
    int m_cursor = -1;
    int m_cellWidth = kStartCellWidth;
    int m_cellHeight = kStartCellHeight;
    int m_selectedCount = 0;
    int m_selectionColumns = 0;
    int m_selectionRows = 0;
    QPoint m_origin;
    QRect m_wallRect;
    std::vector<PanelRecord> m_panels;
    std::function<bool(int outputType)> m_refusesType;
};
