#pragma once
// VWPaint: the size of the video-wall preview.  The selected model's wall field has WallColumns x
// WallRows cells, numbered row by row from 1; cell k shows output k.  A display counts 1920 x 1080
// units, or 1080 x 1920 when its output is rotated by 90 degrees (only 90 makes it portrait).
// ComputeScale works out the widest cell of each column, the tallest of each row and one factor
// from those units to twips that fits the whole field into an area.  The video-wall editor and the
// main window's wall preview both draw on these results.  User-interface thread only.
#include <QList>

namespace VWPaint {

/// The results of the last ComputeScale; element 0 of both lists stays unused.
struct State {
    QList<int> gWallColWidth{0};  ///< 1..WallColumns: widest cell of the column (1920 or 1080)
    QList<int> gWallRowHeight{0}; ///< 1..WallRows: tallest cell of the row (1080 or 1920)
    double gWallScale = 0;        ///< wall units to twips, never above 2.0
};
State &state();
void ResetState();

/// Fits the selected model's wall field into width x height twips, keeping marginX left and right
/// and marginY above and below, with `gap` wall units after every cell and after every row.  A
/// cell beyond the model's outputs counts as portrait.  A field without columns or rows has nothing
/// to fit: the lists are emptied and gWallScale keeps its previous value.
void ComputeScale(int marginX, int marginY, int gap, int width, int height);

} // namespace VWPaint
