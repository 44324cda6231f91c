#pragma once
// Where the main window puts its panels and buttons for the selected device model: which panels a
// model and the user's rights call for, their left edges side by side, the input and audio buttons
// in columns, the output column's buttons, the window boxes of a layout and the cells of the wall
// preview.  Plain functions of the MAIN globals and the window's designed measures, so that the numbers can
// be checked without a window; frmMAIN applies them to its controls.  All lengths are in twips.
#include <QList>
#include <QRectF>
#include <QString>

namespace MainWindowGeometry {

/// The designed widths the panel placement works with (frmMAIN reads them from its controls).
struct Measures {
    int outputs = 2235;       ///< FrameOUTS
    int windows = 4095;       ///< FrameWIN
    int inputsNarrow = 3315;  ///< mark1: FrameSRC with one column of inputs
    int inputsWide = 4695;    ///< mark2: FrameSRC with more inputs than fit a column
    int audioNarrow = 1095;   ///< mark1_A
    int audioWide = 1815;     ///< mark2_A
    int microphones = 1395;   ///< FrameAUDIOMIC
    int volume = 1035;        ///< FrameAUDIOVOL
    int kvm = 1095;           ///< FrameKVM
    int layoutPanel = 8295;   ///< InitialLayoutWidth: FrameLAYOUT as designed
    int settings = 8895;      ///< FrameSETTINGS
    int test = 3615;          ///< FrameTEST
    int gap = 30;             ///< zazor: after a panel
    int settingsMargin = 195; ///< mark3
    int windowMargin = 255;   ///< mark4
};

/// Which panels the window shows for the selected model.
struct Decisions {
    bool model = false;          ///< a model is selected
    bool severalOutputs = false; ///< output column
    bool wideInputs = false;     ///< more inputs than ShowInputsInARow
    bool audio = false;          ///< FrameAUDIO
    bool kvmSound = false;       ///< the KVM-sound button beside window 1's (FrameAUDIO wide)
    bool volume = false;         ///< FrameAUDIOVOL
    bool microphones = false;    ///< FrameAUDIOMIC
    bool kvm = false;            ///< FrameKVM
    bool testPatterns = false;   ///< FrameTEST
};

/// The decisions for the selected model (none without one), the user's rights and gSetupMode.
Decisions Decide();

/// Left edges and widths of the panels, and the window's width.
struct Placement {
    int windowsLeft = 0;
    int inputsLeft = 0;
    int inputsWidth = 0;
    int audioLeft = 0;
    int audioWidth = 0; ///< 0 without audio (the panel keeps its width then)
    int microphonesLeft = 0;
    int volumeLeft = 0;
    int kvmLeft = 0;
    int layoutLeft = 0;
    int settingsLeft = 0;
    int testLeft = 0;
    int windowWidth = 0;
};

/// Places the panels side by side from the left: output column, window area, inputs, then the
/// panels decided, each followed by the gap; never narrower than the layout panel, nor than the
/// test panel beside it when that shows.
Placement PlacePanels(const Decisions &decisions, const Measures &measures);

/// A button's place in the grid of a panel: row and column, counted from 0.
struct GridSpot {
    int row = 0;
    int column = 0;
    bool operator==(const GridSpot &) const = default;
};

/// Input buttons 0..inputs-1 in columns of perRow buttons (button 0 stays at row 0, column 0).
QList<GridSpot> InputButtonSpots(int inputs, int perRow);

/// The audio panel: the input buttons in columns of perRow, the line-input button in the next
/// place of the last column (even past perRow) and its list one row below it.
struct AudioSpots {
    QList<GridSpot> inputs;
    GridSpot lineInput;
    GridSpot lineList;
};
AudioSpots AudioButtonSpots(int inputs, int perRow);

/// One button of the output column: an output on its own, or a wall (on its first output).
struct OutputButton {
    int output = 0;
    QString caption;
    QString toolTip;
    bool wall = false;
    int layout = 0; ///< index in gLayouts of the output's recognised layout (0 = none)
};

/// The output column for the selected model; plain gives unnamed placeholders, one per output.
QList<OutputButton> OutputButtons(bool plain);

/// The output whose button stands for output n: the first output of n's wall, or n itself.
int ButtonOutput(int n);

/// Number of windows of a layout: the numeric value of its id's first character (0 for index 0).
int LayoutWindows(int layoutIndex);

/// Where window w (1..4) of a layout is drawn over the background box, or an empty rectangle when the
/// layout has no such window.  The layout grid (the full output is 60, 60, 4650 x 2610, with the
/// same margin around it) is fitted into the box.
QRect WindowBox(int layoutIndex, int w, const QRect &background);

/// The input badge (300 x 300) in the bottom-right corner of a picture: 350 left of its right edge
/// and 330 above its bottom edge.  The main window's layout boxes and the wall setup's cells carry it.
QRect CornerBadge(const QRect &picture);

/// Where the input badge of window w of a layout sits: in its bottom-right corner (CornerBadge);
/// when another window of the layout covers that corner (a picture in picture there), in the first
/// free one of bottom-left, top-right and top-left, each the same distance from its edges.  Empty
/// when the layout has no such window.
QRect BadgeBox(int layoutIndex, int w, const QRect &background);

/// One cell of the wall preview.
struct WallCell {
    int output = 0;   ///< cell k shows output k
    QRectF place;     ///< in twips on the window area (fractions are kept)
    int group = 0;    ///< the current output's wall when output k is in it, else 0
    int rotation = 0; ///< picture to use: 0, 90 or 180 (any other rotation)
};

/// The wall preview over the background box: cells 1 .. min(columns x rows, outputs), row by row;
/// none when the field has no columns or no rows.  Runs VWPaint::ComputeScale with margins and
/// gap 80 over the box less 400 twips of its width.
QList<WallCell> WallCells(const QRect &background);

} // namespace MainWindowGeometry
