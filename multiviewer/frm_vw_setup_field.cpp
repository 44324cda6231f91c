// frmVWSETUP: drawing the wall field, the selection of cells and the drag over them.
#include "multiviewer/frm_vw_setup.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/main_lookups.h"
#include "multiviewer/main_window_geometry.h"
#include "multiviewer/vw_paint.h"

#include "common/bas_tongue.h"
#include "common/qvo_add.h"

#include "platform/picture_box.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// ComputeScale and the offsets in RedrawField must use the same gap, or the cells drift away from
// the computed scale.
constexpr int kCellGap = 40;     // wall units after each cell and each row
constexpr int kCaptionGap = 100; // twips between a cell's top (or its bar) and its caption

MAIN::ModelOutput &output(int n) {
    return MAIN::CurrentModel().Outputs[n];
}

} // namespace

// The visible red frames are the selection; no separate list is kept. isHidden() is used because
// isVisible() would also be false while the dialog itself is not on screen.
QList<int> frmVWSETUP::Selection() const {
    QList<int> selected;
    for (int n = 1; n <= OutputCount; ++n) {
        if (red_box.exists(n) && !red_box(n)->isHidden())
            selected.append(n);
    }
    return selected;
}

// Clears the panel and the field ahead of RedrawField, which enables the field lists again. Hiding
// the frames empties Selection(), so whatever must survive has to be held in m_clickedSelection,
// ReselectOutput or m_chosenWall beforehand.
void frmVWSETUP::ResetPanel() {
    FrameOUT->setEnabled(false);
    lstFIELD_X->setEnabled(false);
    lstFIELD_Y->setEnabled(false);
    cmdAPPLY_FIELD->setEnabled(false);
    txtSEL->clear();
    for (QWidget *w : {static_cast<QWidget *>(FrameSWITCH),
                       static_cast<QWidget *>(lstROT),
                       static_cast<QWidget *>(labROT),
                       static_cast<QWidget *>(lstVIRTROT),
                       static_cast<QWidget *>(labVIRTROT)})
        w->hide();
    lstVW->setCurrentIndex(-1);
    for (const auto &[i, option] : selVW)
        option->hide();
    for (const auto *array : {&imgCELL, &labCELL, &imgNUM, &labNUM}) {
        for (const auto &[n, control] : *array) {
            // Index 0 is left alone: it is the template, and labCELL(0) gives the field's origin.
            if (n > 0 && control)
                control->hide();
        }
    }
    for (const auto &[n, frame] : red_box)
        frame->hide();
}

/// ResetPanel and RedrawField, keeping what the user did since the last change: a bezel value typed
/// and not yet confirmed goes into its wall first; the selection, the wall chosen in the list and
/// the control that had the keyboard come back.
void frmVWSETUP::redrawKeepingChoices() {
    // Must come before ResetPanel: bezelField depends on CurWall, which follows lstVW, and
    // ResetPanel clears that list. isModified() is true only for text the user typed, not for text
    // set by the program.
    for (int side = 0; side < 4; ++side) {
        if (bezelBox(side)->isModified())
            ApplyBezelText(bezelBox(side), bezelField(side));
    }
    // Hiding or disabling a control takes the keyboard from it, so the holder is noted first.
    // QPointer turns null should the control be deleted meanwhile.
    const QPointer<QWidget> keyboard = QApplication::focusWidget();
    ResetPanel();
    RedrawField();
    // Comes after RedrawField, because selecting the cells again sets lstVW to their own wall.
    if (m_chosenWall > 0)
        showWallChoice(m_chosenWall);
    // The control may have stayed hidden, such as lstINPUT when no cell was selected again; then
    // the focus is left where it is.
    if (keyboard && keyboard->window() == this && keyboard->isVisible() && keyboard->isEnabled())
        keyboard->setFocus();
}

/// A change to the outputs starts the delayed redraw, which selects `output` again (none for 0).
void frmVWSETUP::reselectAfterChange(int output) {
    ReselectOutput = output;
    // RedrawField prefers the clicked selection to ReselectOutput, so an old one must go or it
    // would override this change.
    m_clickedSelection.reset();
    m_chosenWall = 0;
}

/// The selection a click or a drag made is the user's latest choice: the next redraw keeps it, also
/// one pending when the click came, and the next change applies to it.
void frmVWSETUP::keepClickedSelection() {
    QList<int> cells = Selection();
    const int pressed = MAIN::g().gCurOutput;
    // SelectCell makes its cell the current output, and the redraw selects in list order, so the
    // cell pressed last goes to the end: 2, 5, 7 with 5 pressed becomes 2, 7, 5. A cell just
    // toggled off is not in the list and is not added.
    if (cells.removeOne(pressed))
        cells.append(pressed);
    // An empty list is still a value: the redraw then selects nothing, rather than falling back to
    // ReselectOutput.
    m_clickedSelection = cells;
    m_chosenWall = 0; // the selection shows its own wall
}

void frmVWSETUP::RedrawField() {
    Busy = true;
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    QLabel *templateCell = labCELL(0);
    // Has to run first, since the column widths, row heights and factor read below and in
    // placeCell come from it. The template's position serves as the origin.
    VWPaint::ComputeScale(Forms::Left(templateCell),
                          Forms::Top(templateCell),
                          kCellGap,
                          Forms::Width(imgPOOL),
                          Forms::Height(imgPOOL));
    const VWPaint::State &scale = VWPaint::state();
    QPoint offset(0, 0);
    int n = 1;
    // Widths and heights are indexed from 1, so the size tests keep a larger model field from
    // reading past their ends.
    for (int row = 1; row <= m.WallRows && row < scale.gWallRowHeight.size(); ++row) {
        // n advances for each cell, row by row: with 3 columns, column 2 of row 2 is output 5.
        // Cells beyond OutputCount stay empty, but still take up their width.
        for (int col = 1; col <= m.WallColumns && col < scale.gWallColWidth.size(); ++col, ++n) {
            if (n <= OutputCount)
                placeCell(n, col, row, offset);
            offset.rx() += scale.gWallColWidth.at(col) + kCellGap;
        }
        // The next row starts at the left again, below this one: after a first row 1080 units high
        // it begins at 1080 + 40 = 1120.
        offset = QPoint(0, offset.y() + scale.gWallRowHeight.at(row) + kCellGap);
    }
    const QList<int> reselect =
        m_clickedSelection.value_or(ReselectOutput != 0 ? QList<int>{ReselectOutput} : QList<int>{});
    for (const auto &[i, frame] : red_box)
        frame->hide();
    // The first cell replaces the selection and the others add to it without toggling. The cells
    // must be placed by now, as SelectCell copies their geometry to the frames. SelectCell also
    // ends with Busy false, so work that needs the guard belongs above this loop.
    for (int i = 0; i < reselect.size(); ++i)
        SelectCell(reselect.at(i), i > 0, false);
    lstFIELD_X->setEnabled(true);
    lstFIELD_Y->setEnabled(true);
    cmdAPPLY_FIELD->setEnabled(true);
    Busy = false;
}

/// Places the controls of cell n, centred in its column and row; offset: the column's and row's
/// start in wall units.
void frmVWSETUP::placeCell(int n, int column, int row, QPoint offset) {
    const VWPaint::State &scale = VWPaint::state();
    const double factor = scale.gWallScale;
    const MAIN::ModelOutput &out = output(n);
    // Picks the picture by wall, 0 for an output in no wall; the clamp keeps a group number
    // outside 0 to 4 from reaching a picture that isn't there.
    const int k = Qvo_add::Clamp(0, 4, out.WallGroup);
    // Any rotation other than 0 and 90 takes the 180 picture, with the landscape size below.
    QLabel *picture = out.Rotation == 0    ? imgACTIVE(k)
                      : out.Rotation == 90 ? imgACTIVE90(k)
                                           : imgACTIVE180(k);
    // Size in wall units; a quarter turn swaps the sides.
    const int width = out.Rotation == 90 ? 1080 : 1920;
    const int height = out.Rotation == 90 ? 1920 : 1080;
    // Centring is done in wall units and then scaled: a turned display 1080 wide in a column of
    // 1920 moves right by 420 units. The template's position is already in form units, so it is
    // added after scaling.
    const int left =
        int(((scale.gWallColWidth.at(column) - width) / 2 + offset.x()) * factor) + Forms::Left(labCELL(0));
    const int top =
        int(((scale.gWallRowHeight.at(row) - height) / 2 + offset.y()) * factor) + Forms::Top(labCELL(0));
    const int cellWidth = int(width * factor);
    const int cellHeight = int(height * factor);
    QLabel *cell = imgCELL(n);
    cell->setPixmap(picture->pixmap());
    Forms::Move(cell, left, top, cellWidth, cellHeight);
    // The caption stands below the bar along an unturned display's top edge.
    const int barBottom =
        out.Rotation == 0 ? (kCellBarInset + kCellBarThickness) * cellHeight / kCellPictureHeight : 0;
    // For an unturned cell 1080 twips high the bar ends at 9 * 1080 / 54 = 180 and the caption
    // starts at 280. Other rotations have no bar to clear and start at 100.
    const int captionTop = barBottom + kCaptionGap;
    QLabel *text = labCELL(n);
    // In a very small cell the caption would start below the bottom edge; qMax then gives height 0
    // instead of a negative one.
    Forms::Move(text, left, top + captionTop, cellWidth, qMax(0, cellHeight - captionTop));
    const QString name = MAIN::GetOutputName(n);
    text->setText(basTONGUE::gMSG(39) + QStringLiteral(" %1").arg(n) +
                  (name.isEmpty() ? QString() : QStringLiteral(". ") + name) + QLatin1Char('\n') +
                  (k > 0 ? basTONGUE::gMSG(35) + QStringLiteral(" %1").arg(k) : basTONGUE::gMSG(40)));
    QLabel *badge = imgNUM(n);
    const QRect badgePlace = MainWindowGeometry::CornerBadge(QRect(left, top, cellWidth, cellHeight));
    Forms::Move(badge, badgePlace.left(), badgePlace.top(), badgePlace.width(), badgePlace.height());
    QLabel *number = labNUM(n);
    // The number stands centred on its badge, inside its cell.
    Forms::Move(
        number, Forms::Left(badge), Forms::Top(badge) + 40, Forms::Width(badge), Forms::Height(number));
    number->setText(QString::number(out.WindowInput[1]));
    for (QWidget *w : {static_cast<QWidget *>(cell),
                       static_cast<QWidget *>(text),
                       static_cast<QWidget *>(badge),
                       static_cast<QWidget *>(number)}) {
        // Each control is raised above the one before, so the order of the list is the stacking
        // order: picture, caption, badge, number.
        w->show();
        w->raise();
    }
}

// Without extend the cell replaces the selection. With extend and toggle, a click with a modifier
// key, it flips; with extend alone, a drag or a redraw, it is only ever added.
void frmVWSETUP::SelectCell(int cell, bool extend, bool toggle) {
    if (!red_box.exists(cell) || !imgCELL.exists(cell))
        return;
    Busy = true;
    if (!extend) {
        for (const auto &[i, frame] : red_box)
            frame->hide();
    }
    QFrame *frame = red_box(cell);
    frame->setGeometry(imgCELL(cell)->geometry());
    frame->raise();
    frame->setVisible(extend && toggle ? frame->isHidden() : true);

    // Read after the frame has changed, so the result already includes this cell's new state.
    const QList<int> selection = Selection();
    SameWall = true;
    SelWall = -1;
    int input = 0;
    // SameWall turns false at the first output whose group differs, and SelWall keeps the group
    // found before it: groups 1, 1, 2 give false and 1. Group 0 counts as a group of its own. An
    // empty selection leaves true and -1. input ends as that of the highest-numbered selected
    // output.
    for (int n : selection) {
        input = output(n).WindowInput[1];
        if (SameWall && SelWall != -1 && output(n).WallGroup != SelWall)
            SameWall = false;
        if (SameWall)
            SelWall = output(n).WallGroup;
    }
    // Set before the panel is filled, because showSelectionPanel reads the rotation of the current
    // output.
    MAIN::g().gCurOutput = cell;
    showSelectionPanel(selection, input);
    FrameOUT->setEnabled(true);
    Busy = false;
}

/// Steps 5 to 8 of a selection: membership options, switching frame, selection text, rotation.
void frmVWSETUP::showSelectionPanel(const QList<int> &selection, int input) {
    for (const auto &[i, option] : selVW) {
        // Qt does not let the checked button of an exclusive group be unchecked by itself, so
        // exclusivity is lifted for a moment.
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
        option->setVisible(!selection.isEmpty() && i <= WallCount);
    }
    for (const auto &[i, item] : mnuVW_N) {
        item->setChecked(false);
        item->setVisible(!selection.isEmpty() && i <= WallCount);
    }
    // A mixed or empty selection, or a wall number above WallCount, falls to the other branch,
    // which hides both routing and the wall panel.
    if (!selection.isEmpty() && SameWall && SelWall >= 0 && SelWall <= WallCount) {
        selVW(SelWall)->setChecked(true);
        mnuVW_N(SelWall)->setChecked(true);
        showWallChoice(SelWall);
        // The title tells apart the three targets of lstINPUT_Click: a whole wall, one output or
        // several.
        FrameSWITCH->setTitle(basTONGUE::gMSG(SelWall > 0 ? 45 : selection.size() == 1 ? 43 : 44));
        FrameSWITCH->show();
        // Follows showWallChoice, since lstVW_Click may set lstINPUT as well. Inputs count from 1
        // and list entries from 0; Busy, held by SelectCell, stops this from routing.
        setComboIndex(lstINPUT, input - 1);
    } else {
        showWallChoice(0);
        FrameSWITCH->setTitle(QString());
        FrameSWITCH->hide();
    }
    QString text;
    if (selection.size() == 1) {
        const QString name = MAIN::GetOutputName(selection.first());
        text = basTONGUE::gMSG(39) + QStringLiteral(" %1").arg(selection.first()) +
               (name.isEmpty() ? QString() : QStringLiteral(". ") + name);
    } else if (!selection.isEmpty()) {
        QStringList numbers;
        for (int n : selection)
            numbers.append(QString::number(n));
        text = basTONGUE::gMSG(38) + QStringLiteral(": ") + numbers.join(QStringLiteral(", "));
    }
    txtSEL->setText(text);
    // Entry 0 of OutputRotations is unused, so a size above 2 means at least two angles to choose
    // from.
    const bool rotation = MAIN::CurrentModel().OutputRotations.size() > 2 && selection.size() == 1;
    lstROT->setVisible(rotation);
    labROT->setVisible(rotation);
    if (rotation)
        MAIN::SelectComboByValue(*lstROT, QString::number(output(MAIN::g().gCurOutput).Rotation));
}

/// lstVW shows wall w (1..4), or nothing for 0, which hides the wall panel.
void frmVWSETUP::showWallChoice(int wall) {
    setComboIndex(lstVW, wall - 1);
}

void frmVWSETUP::imgCELL_MouseDown(int Index,
                                   Qt::MouseButton Button,
                                   Qt::KeyboardModifiers Shift,
                                   QPoint at) {
    const bool modifier = (Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
    const bool selected = red_box.exists(Index) && !red_box(Index)->isHidden();
    // A right click on a selected cell keeps the selection, so the menu acts on the whole group;
    // on an unselected cell it selects that cell first.
    if (Button == Qt::LeftButton || !selected) {
        SelectCell(Index, modifier, modifier);
        keepClickedSelection();
        DragCell = Index;
        m_dragStartPixels = at;
        DragStart = QPoint(Forms::toTwips(at.x()), Forms::toTwips(at.y()));
        lineDRAG->hide();
    }
    if (Button == Qt::RightButton)
        showPopupMenu(Index, imgPOOL->mapToGlobal(at));
}

void frmVWSETUP::showPopupMenu(int cell, QPoint globalAt) {
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    // A cell number outside the outputs gives 0, which ticks none of the items from 1 up.
    const int input = cell >= 1 && cell <= OutputCount ? output(cell).WindowInput[1] : 0;
    for (const auto &[i, item] : mnuIN) {
        item->setEnabled(i <= m.inputCount());
        item->setChecked(i == input);
    }
    mnuVW->popup(globalAt);
}

void frmVWSETUP::imgCELL_MouseMove(int Index,
                                   Qt::MouseButtons Buttons,
                                   Qt::KeyboardModifiers Shift,
                                   QPoint at) {
    Q_UNUSED(Index)
    const bool modifier = (Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
    // A press with a modifier key toggles its cell; dragging on would add that cell straight back,
    // so such a move is ignored.
    if (!(Buttons & Qt::LeftButton) || modifier || DragCell == -1 || Busy)
        return;
    lineDRAG->setGeometry(imgPOOL->rect());
    lineDRAG->setLine(m_dragStartPixels, at);
    lineDRAG->show();
    lineDRAG->raise();
    const int cell = cellAt(at);
    if (cell != 0) {
        // Dragging only adds, so passing over a cell again does not drop it. Just the cell under
        // the pointer at each move event is taken; a fast drag can skip some.
        SelectCell(cell, true, false);
        keepClickedSelection();
    }
}

void frmVWSETUP::imgCELL_MouseUp() {
    // -1 means no drag is under way, and later moves do nothing; the cells gathered stay selected.
    DragCell = -1;
    lineDRAG->hide();
}

/// The first visible cell (lowest number) whose rectangle holds the point (pixels of the preview,
/// edges included); 0 for none.
int frmVWSETUP::cellAt(QPoint poolAt) const {
    for (const auto &[n, cell] : imgCELL) {
        // Skips the template at index 0 and the cells that ResetPanel hid and RedrawField did not
        // place again.
        if (n < 1 || !cell || cell->isHidden())
            continue;
        const QRect r = cell->geometry();
        // left + width lies one pixel past QRect::right(): a cell at 10 with width 100 takes 10 to
        // 110. On an edge shared by two cells the lower number wins.
        if (poolAt.x() >= r.left() && poolAt.x() <= r.left() + r.width() && poolAt.y() >= r.top() &&
            poolAt.y() <= r.top() + r.height())
            return n;
    }
    return 0;
}
