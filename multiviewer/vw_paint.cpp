#include "multiviewer/vw_paint.h"

#include "multiviewer/main_globals.h"

#include "common/qvo_add.h"

#include <algorithm>

namespace VWPaint {

namespace {

constexpr int kLong = 1920;
constexpr int kShort = 1080;
constexpr double kMaxScale = 2.0;

/// Whether cell k stands for a portrait display: its output is rotated by 90, or the model has no
/// output k (a field larger than the outputs, which a device report can set).
bool portrait(const MAIN::DeviceModel &model, int k) {
    if (k < 1 || k > model.outputCount())
        return true;
    return model.Outputs.at(k).Rotation == 90;
}

} // namespace

State &state() {
    static State s;
    return s;
}

void ResetState() {
    state() = State();
}

void ComputeScale(int marginX, int marginY, int gap, int width, int height) {
    const MAIN::DeviceModel &model = MAIN::CurrentModel();
    const int columns = std::max(0, model.WallColumns);
    const int rows = std::max(0, model.WallRows);
    State &s = state();
    s.gWallColWidth = QList<int>(columns + 1, 0);
    s.gWallRowHeight = QList<int>(rows + 1, 0);
    double widest = 0;
    double totalHeight = 0;
    int k = 1;
    for (int row = 1; row <= rows; ++row) {
        double rowWidth = 0;
        for (int col = 1; col <= columns; ++col, ++k) {
            const bool upright = portrait(model, k);
            const int w = upright ? kShort : kLong;
            const int h = upright ? kLong : kShort;
            rowWidth += w + gap;
            Qvo_add::KeepMax(s.gWallColWidth[col], w);
            Qvo_add::KeepMax(s.gWallRowHeight[row], h);
        }
        widest = std::max(widest, rowWidth);
        totalHeight += s.gWallRowHeight[row] + gap;
    }
    if (widest <= 0 || totalHeight <= 0)
        return;
    const double scale = std::min((width - 2.0 * marginX) / widest, (height - 2.0 * marginY) / totalHeight);
    s.gWallScale = std::min(scale, kMaxScale);
}

} // namespace VWPaint
