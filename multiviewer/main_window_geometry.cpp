/*
 * Computes the main window's layout as plain numbers and lists, leaving every control untouched.
 * Decide turns the selected model and the user's rights into flags, and PlacePanels carries one
 * running left edge through them to get the panel positions. Button grids share ColumnWalker,
 * while badge positions build on WindowBox and CornerBadge. Model, output, layout and wall indexes
 * count from 1, with 0 standing for none. WallCells depends on VWPaint's shared state, which it
 * has computed anew before reading it.
 */
#include "multiviewer/main_window_geometry.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/main_layouts.h"
#include "multiviewer/main_lookups.h"
#include "multiviewer/vw_paint.h"

#include "common/bas_tongue.h"
#include "common/qvo_add.h"

#include <algorithm>
#include <array>

namespace MainWindowGeometry {

namespace {

// Message numbers of the catalogue used by the output column.
constexpr int kMsgOutput = 26;        // "Выход"
constexpr int kMsgWall = 27;          // "Видеостена"
constexpr int kMsgWallOfOutputs = 72; // "Видеостена организована на выходах:"

constexpr int kWallMargin = 80;   // margins and gap of the wall preview, and the cell spacing
constexpr int kWallAreaCut = 400; // the preview keeps this much of the box's width free

// Guards the use of CurrentModel in Decide. Index 0 is no model, so a list of size 4 offers models
// 1 to 3.
bool modelSelected() {
    const MAIN::Globals &s = MAIN::g();
    return s.gCurModel >= 1 && s.gCurModel < s.gModels.size();
}

/// Walks a panel's grid in columns of perRow: the next spot starts a new column once the current
/// one holds perRow buttons.
class ColumnWalker {
  public:
    ColumnWalker(int row, int column) : m_row(row), m_column(column) {}
    GridSpot next(int perRow) {
        // With perRow 3 a walk from (0, 0) gives rows 0, 1, 2 of column 0 and then row 0 of column
        // 1. A perRow of 0 or less starts a new column at every call.
        if (m_row >= perRow) {
            m_row = 0;
            ++m_column;
        }
        return {m_row++, m_column};
    }
    /// The next place in the same column, without starting a new one.
    GridSpot below() { return {m_row++, m_column}; }
    GridSpot here() const { return {m_row, m_column}; }

  private:
    int m_row;
    int m_column;
};

} // namespace

Decisions Decide() {
    Decisions d;
    // Without a model every flag keeps its false default, and the model is not read at all.
    if (!modelSelected())
        return d;
    const MAIN::Globals &s = MAIN::g();
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    d.model = true;
    d.severalOutputs = m.outputCount() > 1;
    d.wideInputs = m.inputCount() > m.ShowInputsInARow;
    d.audio = m.AudioSupport > 0;
    d.kvmSound = d.audio && m.KVM == 2;
    // AudioSupport 3 shows the audio panel without the volume panel; other positive values show
    // both.
    d.volume = d.audio && m.AudioSupport != 3;
    d.microphones = m.MicsNumber > 0;
    // In setup mode the KVM panel shows whatever the user's right says; outside it gUserShowKVM
    // decides.
    d.kvm = m.KVM != 0 && (s.gSetupMode != 0 || s.gUserShowKVM != 0);
    d.testPatterns = m.TestPatterns.size() > 1 && s.gSetupMode != 0;
    return d;
}

// Every left edge is set, even for a panel that is not shown; such a panel adds no width, so the
// next one gets the same edge. With the designed measures, several outputs, narrow inputs and
// nothing else, inputsLeft is 2235 + 4095 = 6330 and the running edge reaches 6330 + 3315 + 30 =
// 9675.
Placement PlacePanels(const Decisions &d, const Measures &m) {
    Placement p;
    int left = d.severalOutputs ? m.outputs : 0;
    p.windowsLeft = left;
    left += m.windows;
    p.inputsLeft = left;
    p.inputsWidth = d.wideInputs ? m.inputsWide : m.inputsNarrow;
    left += p.inputsWidth + m.gap;
    p.audioLeft = left;
    if (d.audio) {
        // The narrow panel holds one column of buttons; the KVM-sound button stands in a second.
        p.audioWidth = d.wideInputs || d.kvmSound ? m.audioWide : m.audioNarrow;
        left += p.audioWidth + m.gap;
    }
    p.microphonesLeft = left;
    if (d.microphones)
        left += m.microphones + m.gap;
    p.volumeLeft = left;
    if (d.volume)
        left += m.volume + m.gap;
    p.kvmLeft = left;
    if (d.kvm)
        left += m.kvm + m.gap;
    // The layout panel starts under the window area, not at the window's left edge, so its right
    // end is windowsLeft plus its width. In the example above 2235 + 8295 = 10530 exceeds 9675 and
    // wins, for a window width of 10785.
    left = std::max(left, p.windowsLeft + m.layoutPanel);
    p.layoutLeft = p.windowsLeft;
    p.testLeft = p.layoutLeft + m.layoutPanel;
    // The test panel stands right of the layout panel: the window holds it whole.
    if (d.testPatterns)
        left = std::max(left, p.testLeft + m.test + m.gap);
    // Must follow both widenings, as the settings panel is aligned to the final right edge. It
    // ends settingsMargin past that edge, which with the designed 195 and 255 leaves 60 twips to
    // the window's width.
    p.settingsLeft = left - m.settings + m.settingsMargin;
    p.windowWidth = left + m.windowMargin;
    return p;
}

QList<GridSpot> InputButtonSpots(int inputs, int perRow) {
    QList<GridSpot> spots;
    if (inputs < 1)
        return spots;
    // Button 0 is placed apart from the walker, so it stays at the origin whatever perRow is. The
    // walker then starts at row 1: 6 inputs with perRow 4 fill rows 0 to 3 of column 0 and rows 0
    // and 1 of column 1.
    spots.append(GridSpot{});
    ColumnWalker walker(1, 0);
    for (int i = 1; i < inputs; ++i)
        spots.append(walker.next(perRow));
    return spots;
}

AudioSpots AudioButtonSpots(int inputs, int perRow) {
    AudioSpots spots;
    ColumnWalker walker(0, 0);
    for (int i = 0; i < inputs; ++i)
        spots.inputs.append(walker.next(perRow));
    // The order matters: below() takes the place and moves on, so here() then names the row
    // beneath it. With 4 inputs and perRow 4 the line input is at row 4 and its list at row 5,
    // both in column 0.
    spots.lineInput = walker.below();
    spots.lineList = walker.here();
    return spots;
}

namespace {

OutputButton wallButton(const MAIN::DeviceModel &m, int k, int group) {
    OutputButton button;
    button.output = k;
    button.wall = true;
    // The clamp keeps the array index within 1..kVideoWalls; the caption made without a name uses
    // the group number itself.
    const QString name = MAIN::g().gVWName[std::clamp(group, 1, MAIN::kVideoWalls)];
    button.caption = !name.isEmpty() ? name : basTONGUE::gMSG(kMsgWall) + QString::number(group);
    button.toolTip = basTONGUE::gMSG(kMsgWallOfOutputs);
    for (int i = 1; i <= m.outputCount(); ++i) {
        if (m.Outputs.at(i).WallGroup == group)
            button.toolTip += QLatin1Char(' ') + QString::number(i);
    }
    return button;
}

OutputButton singleButton(const MAIN::DeviceModel &m, int k) {
    OutputButton button;
    button.output = k;
    const QString name = MAIN::GetOutputName(k);
    button.caption = !name.isEmpty() ? name : basTONGUE::gMSG(kMsgOutput) + QString::number(k);
    // The tooltip keeps the output's number visible when the caption is a user's name.
    button.toolTip = basTONGUE::gMSG(kMsgOutput) + QString::number(k);
    const QString &layoutId = m.Outputs.at(k).LayoutId;
    if (!layoutId.isEmpty())
        button.layout = MAIN::FindLayout(layoutId);
    return button;
}

// Looks only below k, so it is false for exactly the first output of a wall, the one that gets the
// wall's button.
bool wallHasEarlierOutput(const MAIN::DeviceModel &m, int k, int group) {
    for (int i = 1; i < k; ++i) {
        if (m.Outputs.at(i).WallGroup == group)
            return true;
    }
    return false;
}

} // namespace

QList<OutputButton> OutputButtons(bool plain) {
    QList<OutputButton> buttons;
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    for (int k = 1; k <= m.outputCount(); ++k) {
        const int group = m.Outputs.at(k).WallGroup;
        // Tested before the wall group, so placeholders ignore walls. Otherwise, with outputs 1
        // and 2 in one wall and 3 and 4 single, the list holds three buttons, for outputs 1, 3 and
        // 4.
        if (plain) {
            OutputButton button;
            button.output = k;
            button.toolTip = QString::number(k);
            buttons.append(button);
        } else if (group != 0) {
            if (!wallHasEarlierOutput(m, k, group))
                buttons.append(wallButton(m, k, group));
        } else {
            buttons.append(singleButton(m, k));
        }
    }
    return buttons;
}

int ButtonOutput(int n) {
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    // A number outside the model's outputs comes back unchanged, since Outputs must not be indexed
    // with it.
    if (n < 1 || n > m.outputCount())
        return n;
    const int group = m.Outputs.at(n).WallGroup;
    if (group <= 0)
        return n;
    // Ends at n at the latest, because n itself belongs to the group.
    for (int i = 1; i <= m.outputCount(); ++i) {
        if (m.Outputs.at(i).WallGroup == group)
            return i;
    }
    return n;
}

int LayoutWindows(int layoutIndex) {
    const QList<MAIN::LayoutEntry> &layouts = MAIN::g().gLayouts;
    if (layoutIndex < 1 || layoutIndex >= layouts.size())
        return 0;
    return Qvo_add::ValLong(layouts.at(layoutIndex).Id.left(1));
}

QRect WindowBox(int layoutIndex, int w, const QRect &background) {
    const QList<MAIN::LayoutEntry> &layouts = MAIN::g().gLayouts;
    if (layoutIndex < 1 || layoutIndex >= layouts.size() || w < 1 || w > 4)
        return {};
    const MAIN::LayoutEntry &layout = layouts.at(layoutIndex);
    // A width of 0 or less marks a window the layout does not have.
    if (layout.WinW[w] <= 0)
        return {};
    // The margin counts on both sides, so the grid is 4770 x 2730. A 9540 x 5460 box gives a
    // factor of 2 on both axes, and the full output lands 120 in from the left and top, 9300 x
    // 5220 in size. The axes scale separately, so a box of another shape stretches the windows.
    const double sx = background.width() / double(MAIN::kLayoutWidth + 2 * MAIN::kLayoutLeft);
    const double sy = background.height() / double(MAIN::kLayoutHeight + 2 * MAIN::kLayoutTop);
    return QRect(background.left() + Qvo_add::ToLong(layout.WinX[w] * sx),
                 background.top() + Qvo_add::ToLong(layout.WinY[w] * sy),
                 Qvo_add::ToLong(layout.WinW[w] * sx),
                 Qvo_add::ToLong(layout.WinH[w] * sy));
}

namespace {

constexpr int kBadgeSize = 300;
constexpr int kBadgeFromRight = 350;
constexpr int kBadgeFromBottom = 330;

} // namespace

QRect CornerBadge(const QRect &picture) {
    // Uses left + width because QRect::right() is one less. A 1000 x 800 picture at 0, 0 gets its
    // badge at 650, 470, leaving 50 free on the right and 30 below.
    return {picture.left() + picture.width() - kBadgeFromRight,
            picture.top() + picture.height() - kBadgeFromBottom,
            kBadgeSize,
            kBadgeSize};
}

QRect BadgeBox(int layoutIndex, int w, const QRect &background) {
    const QRect box = WindowBox(layoutIndex, w, background);
    if (box.isEmpty())
        return {};
    const QPoint bottomRight = CornerBadge(box).topLeft();
    // Mirrors the gaps of CornerBadge: 350 - 300 = 50 from the left edge and 330 - 300 = 30 from
    // the top.
    const int left = box.left() + kBadgeFromRight - kBadgeSize;
    const int top = box.top() + kBadgeFromBottom - kBadgeSize;
    // The order is the order of preference; the first corner not covered wins.
    const std::array<QPoint, 4> corners{
        bottomRight, QPoint(left, bottomRight.y()), QPoint(bottomRight.x(), top), QPoint(left, top)};
    // A window around this one lies under it; one inside it or beside it may cover the corner.
    const auto covered = [&](const QRect &badge) {
        for (int other = 1; other <= 4; ++other) {
            // A window the layout lacks gives a null rectangle, which intersects nothing and so
            // never covers a corner.
            const QRect otherBox = WindowBox(layoutIndex, other, background);
            if (other != w && otherBox.intersects(badge) && !otherBox.contains(box))
                return true;
        }
        return false;
    };
    for (const QPoint &corner : corners) {
        const QRect badge(corner, QSize(kBadgeSize, kBadgeSize));
        if (!covered(badge))
            return badge;
    }
    // With all four corners covered the badge goes to the bottom right all the same, so an
    // existing window always has one.
    return QRect(corners.front(), QSize(kBadgeSize, kBadgeSize));
}

namespace {

WallCell wallCell(const MAIN::DeviceModel &m, int k, int currentGroup) {
    WallCell cell;
    cell.output = k;
    const MAIN::ModelOutput &output = m.Outputs.at(k);
    cell.group = output.WallGroup == currentGroup ? currentGroup : 0;
    cell.rotation = output.Rotation == 0 || output.Rotation == 90 ? output.Rotation : 180;
    const bool portrait = output.Rotation == 90;
    // Only the size is set here, in unscaled units; WallCells reads it for centring and then
    // replaces the whole rectangle with the scaled one.
    cell.place.setSize(QSizeF(portrait ? 1080 : 1920, portrait ? 1920 : 1080));
    return cell;
}

} // namespace

QList<WallCell> WallCells(const QRect &background) {
    QList<WallCell> cells;
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    if (m.WallColumns <= 0 || m.WallRows <= 0)
        return cells;
    VWPaint::ComputeScale(
        kWallMargin, kWallMargin, kWallMargin, background.width() - kWallAreaCut, background.height());
    // Read only after ComputeScale, since the scale, column widths and row heights used below come
    // from this shared state.
    const VWPaint::State &wall = VWPaint::state();
    const int current = MAIN::g().gCurOutput;
    // A current output out of range gives group 0, so no cell is marked as part of the current
    // wall.
    const int currentGroup = current >= 1 && current <= m.outputCount() ? m.Outputs.at(current).WallGroup : 0;
    const double scale = wall.gWallScale;
    int k = 1;
    double y = 0;
    for (int row = 1; row <= m.WallRows; ++row) {
        double x = 0;
        // k runs on across the rows, and the outputs may end before the field does: 3 columns and
        // 2 rows with 4 outputs give cells 1 to 3, then only cell 4.
        for (int col = 1; col <= m.WallColumns && k <= m.outputCount(); ++col, ++k) {
            WallCell cell = wallCell(m, k, currentGroup);
            const QSizeF size = cell.place.size();
            // Each cell is centred in its column and row before scaling: one 1080 wide in a column
            // of 1920 moves in by 420. The outer margin is added after scaling and stays 80 twips.
            cell.place = QRectF(
                ((wall.gWallColWidth[col] - size.width()) / 2 + x) * scale + background.left() + kWallMargin,
                ((wall.gWallRowHeight[row] - size.height()) / 2 + y) * scale + background.top() + kWallMargin,
                size.width() * scale,
                size.height() * scale);
            cells.append(cell);
            // The gap between cells is added before scaling, so unlike the outer margin it shrinks
            // or grows with the picture.
            x += wall.gWallColWidth[col] + kWallMargin;
        }
        y += wall.gWallRowHeight[row] + kWallMargin;
    }
    return cells;
}

} // namespace MainWindowGeometry
