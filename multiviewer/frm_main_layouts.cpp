// frmMAIN: the layout slots, the variant chooser, and the window area redrawn for a layout (window
// boxes, input badges, headings, input buttons, freeze controls and the video-wall preview).
#include "multiviewer/frm_main.h"

#include "multiviewer/frm_main_pictures.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/main_layouts.h"
#include "multiviewer/main_lookups.h"
#include "multiviewer/main_window_geometry.h"
#include "multiviewer/window_state.h"

#include "common/bas_tongue.h"
#include "common/ini_files_api.h"
#include "common/qvo_add.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace Geo = MainWindowGeometry;

namespace {

// Message numbers of the catalogue.
constexpr int kMsgConnectOutput = 28; // "Текущий выход подключить к входу %1"
constexpr int kMsgSelectInput = 29;   // "Выбрать для текущего окна вход %1"
constexpr int kMsgFreezeOutput = 30;  // "Стоп-кадр на выходе (ПРОБЕЛ)"
constexpr int kMsgFreezeWindow = 31;  // "Стоп-кадр выбранного окна (ПРОБЕЛ) ..."

// Fallback layout ids by slot number. Slot 0 has no stored variant, so FillLayoutSlots gives it
// the first id each time.
const char *const kSlotDefaults[] = {MAIN::kFullScreenLayoutId, "2-8-M", "3-3", "4-1"};

// Entry 0 of gLayouts stands for "no layout", so a list of size 5 accepts 1 to 4. Code here calls
// this before it uses an index to read the list.
bool validLayout(int index) {
    return index >= 1 && index < MAIN::g().gLayouts.size();
}

/// The rectangle of a control on its container, in twips.
QRect twipsRect(const QWidget *control) {
    return QRect(Forms::Left(control), Forms::Top(control), Forms::Width(control), Forms::Height(control));
}

// Takes fractional twips, as the wall cells come from a division of the area, and turns each edge
// and size into a whole number through ToLong.
void place(QWidget *control, const QRectF &twips) {
    Forms::Move(control,
                Qvo_add::ToLong(twips.left()),
                Qvo_add::ToLong(twips.top()),
                Qvo_add::ToLong(twips.width()),
                Qvo_add::ToLong(twips.height()));
}

} // namespace

// Resolves the layout of each of the four slots: the stored variant first, then the slot's default
// when the variant is empty or FindLayout gives 0 for it. If the default is not found either, the
// index stays 0 and ShowLayoutSlot blanks the picture.
void frmMAIN::FillLayoutSlots() {
    red_box->hide();
    const MAIN::Globals &s = MAIN::g();
    for (int slot = 0; slot <= 3; ++slot) {
        const QString fallback = QLatin1String(kSlotDefaults[slot]);
        // The store is shifted by one: slot 1 reads gLayVariant[2], slot 3 reads gLayVariant[4].
        // cmdVARIANT_Click writes with the same shift, so change both together.
        const QString variant = slot == 0 ? QString() : s.gLayVariant[slot + 1];
        int index = variant.isEmpty() ? 0 : MAIN::FindLayout(variant);
        if (index == 0)
            index = MAIN::FindLayout(fallback);
        SlotLayout[slot] = index;
        // The default id is kept even when a variant is in use, because cmdVARIANT_Click hands it
        // to the chooser.
        SlotDefaultId[slot] = fallback;
        ShowLayoutSlot(index, imgLAYOUT(slot), slot);
    }
}

// Shows one slot's picture, tooltip and, for a user layout, its description. The description is
// hidden first, so a slot that changes to another kind of layout does not keep the old text on
// view.
void frmMAIN::ShowLayoutSlot(int layoutIndex, QLabel *picture, int slot) {
    // While FillingControls is not 0, txtDESCR_Change ignores the text set below; otherwise
    // filling a slot would apply its layout. The former value is put back at the end, so a fill
    // that calls this one stays guarded.
    const int filling = FillingControls;
    FillingControls = -1;
    QLineEdit *description = txtDESCR(slot);
    description->hide();
    if (validLayout(layoutIndex)) {
        const MAIN::LayoutEntry &layout = MAIN::g().gLayouts.at(layoutIndex);
        picture->setPixmap(MainPictures::LayoutPicture(layoutIndex, false, picture->size()));
        const QString name = MAIN::SafeItem(layout.LocalNames, MAIN::g().gTongueIndex);
        picture->setToolTip(name);
        if (layout.Id.startsWith(QStringLiteral("2-USER-")) && !name.isEmpty()) {
            description->setText(name);
            // A slot that end-user mode hides keeps its description hidden too.
            description->setVisible(!cmdLAYOUT(slot)->isHidden());
        }
    } else {
        picture->setPixmap(QPixmap());
        picture->setToolTip(QString());
    }
    FillingControls = filling;
}

// Sends the slot's layout to the device and redraws. A slot with index 0 sends nothing, but
// ApplyLayout still clears the window area.
void frmMAIN::cmdLAYOUT_Click(int Index) {
    if (Index >= 0 && Index <= 3)
        ApplyLayout(SlotLayout[Index], 0);
}

void frmMAIN::txtDESCR_Change(int Index) {
    if (FillingControls == 0)
        cmdLAYOUT_Click(Index);
}

// Slots 1 to 3 have variants; slot 0 is fixed. The chooser is driven through shared state: the
// slot's layout goes in as gDialogIndex and its default id as gIniValue, and the choice comes back
// in gDialogIndex with gDialogResult. A result of 0 changes nothing, another stores the variant,
// and 2 applies it as well.
void frmMAIN::cmdVARIANT_Click(int Index) {
    if (Index < 1 || Index > 3)
        return;
    WindowState::Globals &w = WindowState::g();
    w.gDialogIndex = SlotLayout[Index];
    IniFilesAPI::state().gIniValue = SlotDefaultId[Index];
    ShowVariantDialog();
    if (w.gDialogResult == 0 || !validLayout(w.gDialogIndex))
        return;
    const int chosen = w.gDialogIndex;
    MAIN::g().gLayVariant[Index + 1] = MAIN::g().gLayouts.at(chosen).Id;
    FillLayoutSlots();
    if (w.gDialogResult == 2)
        ApplyLayout(chosen, 0);
    ShowSwapHint();
}

// True when the current output belongs to a wall group. The range check comes first, so an output
// number of 0 or one beyond the model gives false without reading Outputs.
bool frmMAIN::wallMode() const {
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    const int n = MAIN::g().gCurOutput;
    return n >= 1 && n <= m.outputCount() && m.Outputs.at(n).WallGroup > 0;
}

// Sends the layout if noSend is 0, then rebuilds the window area from nothing: clear, record the
// layout, draw the windows, fill in their inputs, then show the controls that fit the mode. With a
// non-zero noSend it just redraws. An invalid layout or no current model leaves the area cleared.
void frmMAIN::ApplyLayout(int layoutIndex, int noSend) {
    if (noSend == 0 && layoutIndex > 0)
        sendLayout(layoutIndex);
    ShownInput = -111;
    clearWindowArea();
    if (!validLayout(layoutIndex) || MAIN::g().gCurModel == 0)
        return;
    WindowState::Globals &w = WindowState::g();
    // Must follow clearWindowArea, which zeroes both values, and precede drawWindows, which reads
    // gCurLayout.
    w.gCurLayout = layoutIndex;
    w.gCurLayoutWindows = Geo::LayoutWindows(layoutIndex);
    const bool wall = wallMode();
    // With several outputs and a single window, the user works on the output as a whole and the
    // window boxes stay hidden. A one-output device keeps to window mode even with a one-window
    // layout.
    const bool outputMode = MAIN::CurrentModel().outputCount() > 1 && w.gCurLayoutWindows == 1;
    drawWindows(outputMode);
    labWIN_HEAD->setVisible(!wall && !outputMode);
    labWIN_FULLSCREEN->setVisible(outputMode && !wall);
    labWIN_VW->setVisible(wall);
    boxBACK->show();
    // Comes after drawWindows, which empties the badge numbers that this call fills.
    ShowWindowSources();
    if (wall)
        drawWallPreview();
    showInputButtons(outputMode);
    showFreezeControls(outputMode);
    // With one window there is nothing to choose, so it is selected at once; with more, the swap
    // hint is shown instead.
    if (w.gCurLayoutWindows == 1)
        boxWIN_Click(0);
    else
        ShowSwapHint();
    FrameWIN->show();
    FrameSRC->show();
    FrameAUDIO->setVisible(MAIN::CurrentModel().AudioSupport > 0);
    FrameLAYOUT->setVisible(!wall);
    FillOutputButtons(0);
}

// Sends the layout's commands for the current model and stores the sync string that belongs to
// them.
void frmMAIN::sendLayout(int layoutIndex) {
    if (!validLayout(layoutIndex))
        return;
    const MAIN::LayoutEntry &layout = MAIN::g().gLayouts.at(layoutIndex);
    const int set = MAIN::CurrentModel().Id;
    // The model's Id picks the command set. An Id outside 0 to kCommandSets gives an empty command
    // instead of a read beyond the array.
    QString command = set >= 0 && set <= MAIN::kCommandSets ? layout.Commands[set] : QString();
    // Puts the output number in place of the percent sign: with output 3 current, "OUT%" becomes
    // "OUT3".
    command.replace(QStringLiteral("OUT%"), QStringLiteral("OUT%1").arg(MAIN::g().gCurOutput));
    const QString sync = layout.SyncString; // the send may run events that rebuild the table
    SendCommandList(command);
    // Stored once the send has returned, so a value written by events during the send does not
    // remain.
    replyMultiviewSync() = sync;
    // The windows of a one-output device show, in the layout just set, the inputs the device gives
    // them there: its report after the change names them.
    if (MAIN::CurrentModel().outputCount() == 1)
        readWindowsAnew();
}

// Brings the window area to an empty state that drawWindows and the show methods build on: they
// show what a layout needs and rely on the rest being hidden here. Window buttons also get their
// normal colour back, so the mark of a selected window does not pass to the next layout.
void frmMAIN::clearWindowArea() {
    for (const auto &[index, button] : cmdWIN) {
        button->hide();
        MainPictures::setBackColor(button, NormalColor);
    }
    // Generic because the arrays hold different control types, which have setVisible in common.
    // Empty entries are skipped.
    const auto hideAll = [](const auto &array) {
        for (const auto &[index, control] : array) {
            if (control)
                control->setVisible(false);
        }
    };
    hideAll(labSRC);
    hideAll(cmdSRC);
    hideAll(mnuIN);
    hideAll(boxWIN);
    hideAll(imgNUM);
    hideAll(labNUM);
    hideAll(imgCELL);
    hideAll(labCELL);
    hideAll(imgSTOP);
    // The casts give the list one element type; without them the mix of labels, buttons and frames
    // would not compile.
    for (QWidget *control : {static_cast<QWidget *>(labSRC_HEAD),
                             static_cast<QWidget *>(labWIN_HEAD),
                             static_cast<QWidget *>(labWIN_FULLSCREEN),
                             static_cast<QWidget *>(labWIN_VW),
                             static_cast<QWidget *>(labWIN_SELECTOUT),
                             static_cast<QWidget *>(boxBACK),
                             static_cast<QWidget *>(cmdFREEZE),
                             static_cast<QWidget *>(chkFREEZE_ALL),
                             static_cast<QWidget *>(red_box)})
        control->hide();
    WindowState::Globals &w = WindowState::g();
    w.gCurLayout = 0;
    w.gCurLayoutWindows = 0;
    w.gCurWindow = 0;
}

// Places the box, badge, number and freeze mark of each window in the layout. Windows count from 1
// and their controls from 0, so window 4 uses boxWIN(3).
void frmMAIN::drawWindows(bool outputMode) {
    const int layout = WindowState::g().gCurLayout;
    const QRect background = twipsRect(boxBACK);
    for (int w = 1; w <= 4; ++w) {
        // An empty box means the layout lacks this window; its controls stay hidden, as
        // clearWindowArea left them.
        const QRect box = Geo::WindowBox(layout, w, background);
        if (box.isEmpty())
            continue;
        Forms::Move(boxWIN(w - 1), box.left(), box.top(), box.width(), box.height());
        boxWIN(w - 1)->setVisible(!outputMode);
        cmdWIN(w - 1)->setVisible(!outputMode);
        labNUM(w - 1)->clear();
        const QRect badge = Geo::BadgeBox(layout, w, background);
        Forms::Move(imgNUM(w - 1), badge.left(), badge.top());
        // The number stands centred on its badge, inside the window even at the area's right edge.
        Forms::Move(
            labNUM(w - 1), badge.left(), badge.top() + 40, badge.width(), Forms::Height(labNUM(w - 1)));
        imgNUM(w - 1)->show();
        labNUM(w - 1)->show();
        // The badge is raised first and the number second, so the number ends on top.
        imgNUM(w - 1)->raise();
        labNUM(w - 1)->raise();
        // The freeze mark sits in the window's top-left corner (window 1's also for a whole output).
        Forms::Move(imgSTOP(w - 1), box.left() + 60, box.top() + 60);
        if (w == 1)
            Forms::Move(imgSTOP(100), box.left() + 60, box.top() + 60);
    }
}

// Draws one cell for each output of the wall, with a picture chosen by rotation and group and the
// output number on top.
void frmMAIN::drawWallPreview() {
    // Numbers of outputs outside a wall group are written in the background's own colour, so they
    // cannot be seen, though their tooltip is still set.
    const QColor hidden = MainPictures::BackColor(boxBACK);
    const QColor shown = MainPictures::ForeColor(labNUM(1));
    for (const Geo::WallCell &cell : Geo::WallCells(twipsRect(boxBACK))) {
        QLabel *image = imgCELL(cell.output);
        QLabel *number = labCELL(cell.output);
        if (!image || !number)
            continue;
        // Any rotation other than 0 and 90 takes the third set, so 270 is shown like 180.
        const auto &pictures = cell.rotation == 0    ? imgACTIVE
                               : cell.rotation == 90 ? imgACTIVE90
                                                     : imgACTIVE180;
        image->setPixmap(pictures(cell.group)->pixmap());
        place(image, cell.place);
        place(number, QRectF(cell.place.left(), cell.place.top(), cell.place.width(), Forms::Height(number)));
        number->setText(QString::number(cell.output));
        number->setToolTip(MAIN::GetOutputName(cell.output));
        MainPictures::setForeColor(number, cell.group > 0 ? shown : hidden);
        image->raise();
        number->raise();
        image->show();
        number->show();
    }
}

// Shows a button, label and menu entry for each input, at most nine. Labels and buttons count from
// 0 but menu entries from 1: input 3 uses cmdSRC(2) and mnuIN(3).
void frmMAIN::showInputButtons(bool outputMode) {
    const int inputs = qMin(MAIN::CurrentModel().inputCount(), 9);
    const QString hint = basTONGUE::gMSG(outputMode ? kMsgConnectOutput : kMsgSelectInput);
    for (int i = 1; i <= inputs; ++i) {
        labSRC(i - 1)->setText(MAIN::GetInputName(i, 1));
        labSRC(i - 1)->show();
        // The replacement works on a copy, so the placeholder is still there for the next input.
        cmdSRC(i - 1)->setToolTip(QString(hint).replace(QStringLiteral("%1"), QString::number(i)));
        cmdSRC(i - 1)->show();
        mnuIN(i)->setText(QString::number(i) + QStringLiteral("  ") + labSRC(i - 1)->text());
        mnuIN(i)->setVisible(true);
    }
    labSRC_HEAD->show();
}

// Shown if the model supports freezing; the box for all windows also needs window mode. Both the
// box and FreezeState are reset, so a redrawn layout starts with nothing marked as frozen.
void frmMAIN::showFreezeControls(bool outputMode) {
    const bool freeze = MAIN::CurrentModel().FreezeSupport != 0;
    cmdFREEZE->setVisible(freeze);
    cmdFREEZE->setToolTip(basTONGUE::gMSG(outputMode ? kMsgFreezeOutput : kMsgFreezeWindow));
    chkFREEZE_ALL->setVisible(freeze && !outputMode);
    chkFREEZE_ALL->setChecked(false);
    FreezeState.fill(0);
}

// A window whose input the device has not reported shows no number on its badge.
void frmMAIN::ShowWindowSources() {
    for (int i = 0; i <= 3; ++i) {
        const int input = knownWindowInput(i + 1);
        labNUM(i)->setText(input > 0 ? QString::number(input) : QString());
    }
}
