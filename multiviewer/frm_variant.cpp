/*
 * Offers the layouts of the global table in a grid and reports the picked one through the dialog
 * globals. Form_Load fills the grid and puts the cursor on the layout asked for; from then on each
 * cursor move stores the row's layout in gDialogIndex, and the buttons add gDialogResult and
 * unload. Layouts the model lacks are left out, so a row number is not a table index: the number
 * in column 0 links the two. Busy mutes the cursor handler while code moves the cursor.
 */
#include "multiviewer/frm_variant.h"

#include "multiviewer/frm_main_pictures.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/window_state.h"

#include "common/bas_tongue.h"
#include "common/bas_wheelhook.h"
#include "common/ini_files_api.h"
#include "common/qvo_add.h"

#include "platform/grid.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace {

// A twip is 1/1440 inch, which makes 15 to a pixel at 96 dots per inch: a row of 33 pixels is 495
// twips high.
constexpr int kTwipsPerPixel = 15;
constexpr int kNumberWidth = 20 * kTwipsPerPixel;
constexpr int kPictureWidth = 53 * kTwipsPerPixel;
constexpr int kNameMargin = 113 * kTwipsPerPixel; // the name column is the grid's width less this
constexpr int kRowHeight = 33 * kTwipsPerPixel;
constexpr int kRowsAboveSelection = 3; // a pre-selected row stands fourth from the top
constexpr int kTopRowLimit = 100;

const QSize kSmallPicture(49, 29); // inside a 53 x 33 pixel cell

} // namespace

frmVARIANT::frmVARIANT(QWidget *owner) : Form(QStringLiteral("frmVARIANT"), owner) {
    // The controls must exist before the signals are connected, as their pointers are null until
    // then.
    createControls();
    connectSignals();
    setBorderStyle(Forms::BorderStyle::FixedSingle);
}

void frmVARIANT::createControls() {
    setCaption(QStringLiteral("Вариант раскладки"));
    setClientSize(6885, 9390);
    gridLAYOUTS = add<Forms::Grid>(QStringLiteral("gridLAYOUTS"), {135, 120, 6615, 8535});
    gridLAYOUTS->setFixedRows(1);
    // A row is one choice: wherever the cursor comes, by a click or a key, its whole row is selected.
    gridLAYOUTS->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The name column reaches the scroll bar, whichever width the grid's frame and scroll bar take.
    gridLAYOUTS->horizontalHeader()->setStretchLastSection(true);
    // The five buttons share one row and height and differ in left edge and width.
    const auto button =
        [this](const char *name, const char *caption, const char *toolTip, int left, int width) {
            QPushButton *b = add<QPushButton>(QLatin1String(name), {left, 8790, width, 435});
            b->setText(QString::fromUtf8(caption));
            b->setToolTip(QString::fromUtf8(toolTip));
            return b;
        };
    cmdSELECT_APPLY =
        button("cmdSELECT_APPLY", "Выбрать и применить", "Выбрать и актививровать раскладку", 135, 2055);
    cmdSELECT = button("cmdSELECT", "Выбрать", "Выбрать раскладку, но пока не активировать её", 2265, 1335);
    txtSELECTED = add<QLabel>(QStringLiteral("txtSELECTED"), {3660, 8880, 855, 255});
    txtSELECTED->setAlignment(Qt::AlignCenter);
    txtSELECTED->setText(QStringLiteral("-"));
    Forms::setTag(txtSELECTED, QStringLiteral("empty"));
    cmdDEFAULT = button("cmdDEFAULT", "D", "Сбросить к варианту по умолчанию", 4575, 495);
    Forms::setTag(cmdDEFAULT, QStringLiteral("empty"));
    cmdCANCEL = button("cmdCANCEL", "Отмена", "Отказ от выбора", 5145, 1605);
    setDefaultButton(cmdSELECT_APPLY);
    setCancelButton(cmdCANCEL);
}

void frmVARIANT::connectSignals() {
    connect(gridLAYOUTS, &Forms::Grid::Click, this, &frmVARIANT::gridLAYOUTS_Click);
    // EnterCell shares the click handler, so moving with the keys changes the choice just as a
    // click does.
    connect(gridLAYOUTS, &Forms::Grid::EnterCell, this, &frmVARIANT::gridLAYOUTS_Click);
    connect(gridLAYOUTS, &Forms::Grid::DblClick, this, &frmVARIANT::gridLAYOUTS_DblClick);
    connect(cmdSELECT, &QPushButton::clicked, this, &frmVARIANT::cmdSELECT_Click);
    connect(cmdSELECT_APPLY, &QPushButton::clicked, this, &frmVARIANT::cmdSELECT_APPLY_Click);
    connect(cmdCANCEL, &QPushButton::clicked, this, &frmVARIANT::cmdCANCEL_Click);
    connect(cmdDEFAULT, &QPushButton::clicked, this, &frmVARIANT::cmdDEFAULT_Click);
}

void frmVARIANT::Form_Load() {
    basWHEELHOOK::Hook(this);
    basTONGUE::ApplyToForm(this);
    // A cursor event raised while the rows are filled would overwrite gDialogIndex before
    // SelectLayout has read it.
    Busy = true;
    WindowState::g().gDialogResult = 0;
    fillGrid();
    SelectLayout(WindowState::g().gDialogIndex);
    Busy = false;
    // The handler was muted until now, so it runs once here to bring index, highlight and label in
    // line with the row the cursor ended on.
    gridLAYOUTS_Click();
}

void frmVARIANT::Form_Unload(bool &Cancel) {
    Q_UNUSED(Cancel)
    basWHEELHOOK::Unhook(this);
}

void frmVARIANT::fillGrid() {
    const MAIN::Globals &s = MAIN::g();
    const int modelId = MAIN::CurrentModel().Id;
    // Layouts count from 1 and entry 0 is not listed: a table of 33 entries holds 32 layouts.
    const int layouts = int(s.gLayouts.size()) - 1;
    Forms::Grid *grid = gridLAYOUTS;
    grid->setRedraw(false);
    grid->Clear();
    grid->setCols(3);
    grid->setColWidth(0, kNumberWidth);
    grid->setColWidth(1, kPictureWidth);
    grid->setColWidth(2, Forms::Width(grid) - kNameMargin);
    // Room for the whole table plus the header row; how many layouts the model can show is known
    // after the loop.
    grid->setRows(layouts + 1);
    int row = 0;
    for (int i = 1; i <= layouts; ++i) {
        const MAIN::LayoutEntry &layout = s.gLayouts.at(i);
        // A layout without a command for this model is skipped and takes no row. If layout 2 of 3
        // is skipped, row 2 shows the number 3.
        if (modelId < 0 || modelId >= int(layout.Commands.size()) || layout.Commands[modelId].isEmpty())
            continue;
        ++row;
        grid->setRow(row);
        grid->setTextMatrix(row, 0, QString::number(i));
        grid->setCellAlignment(row, 0, Qt::AlignCenter);
        grid->setCellPicture(row, 1, MainPictures::LayoutPicture(i, true, kSmallPicture));
        grid->setCellAlignment(row, 1, Qt::AlignCenter);
        grid->setTextMatrix(row, 2, layout.LocalNames.value(s.gTongueIndex));
        grid->setCellAlignment(row, 2, Qt::AlignLeft | Qt::AlignVCenter);
        grid->setRowHeight(row, kRowHeight);
    }
    // Rows left over are squeezed to height 0 instead of removed. Their column 0 is empty and
    // reads as 0, so SelectLayout cannot match them.
    for (int r = row + 1; r <= layouts; ++r)
        grid->setRowHeight(r, 0);
    grid->setRedraw(true);
}

void frmVARIANT::SelectLayout(int n) {
    const int layouts = int(MAIN::g().gLayouts.size()) - 1;
    if (n <= 0 || n > layouts)
        return;
    // The earlier value is put back at the end: called from Form_Load, Busy stays true; called
    // from the default button, it returns to false.
    const bool busy = Busy;
    Busy = true;
    Forms::Grid *grid = gridLAYOUTS;
    grid->setCol(0);
    for (int row = 1; row <= layouts; ++row) {
        grid->setRow(row);
        // Compares the number shown in the row, because the row's position may differ from the
        // layout's index.
        if (Qvo_add::ValLong(grid->TextMatrix(row, 0)) == n) {
            // Row 10 puts row 7 at the top; row 2 would give -1 and is held at 0.
            grid->setTopRow(Qvo_add::Clamp(0, kTopRowLimit, row - kRowsAboveSelection));
            break;
        }
    }
    Busy = busy;
}

void frmVARIANT::gridLAYOUTS_Click() {
    if (Busy)
        return;
    WindowState::Globals &w = WindowState::g();
    Forms::Grid *grid = gridLAYOUTS;
    const int row = grid->Row();
    // Row 0 is the header and means no choice: index 0 and a dash.
    if (row >= 1) {
        grid->selectCells(row, 0, row, 2);
        w.gDialogIndex = Qvo_add::ValLong(grid->TextMatrix(row, 0));
        txtSELECTED->setText(QStringLiteral("(%1)").arg(w.gDialogIndex));
    } else {
        w.gDialogIndex = 0;
        txtSELECTED->setText(QStringLiteral("-"));
    }
}

void frmVARIANT::gridLAYOUTS_DblClick() {
    // Stores the row's layout first, so that the index is current when the form closes with result
    // 2.
    gridLAYOUTS_Click();
    cmdSELECT_APPLY_Click();
}

void frmVARIANT::closeWith(int result) {
    // The result is stored before unloading, so that it is in place when the caller goes on.
    WindowState::g().gDialogResult = result;
    Unload();
}

void frmVARIANT::cmdSELECT_Click() {
    closeWith(1);
}

void frmVARIANT::cmdSELECT_APPLY_Click() {
    closeWith(2);
}

void frmVARIANT::cmdCANCEL_Click() {
    // Cursor moves have already changed the index, so cancelling clears it as well as the result.
    WindowState::g().gDialogIndex = 0;
    closeWith(0);
}

void frmVARIANT::cmdDEFAULT_Click() {
    const QList<MAIN::LayoutEntry> &layouts = MAIN::g().gLayouts;
    const QString &defaultId = IniFilesAPI::state().gIniValue;
    for (int i = 1; i < layouts.size(); ++i) {
        if (layouts.at(i).Id == defaultId) {
            WindowState::g().gDialogIndex = i;
            SelectLayout(i);
            break;
        }
    }
    // SelectLayout moves the cursor with the handler muted, so the highlight and the label are
    // brought up to date here.
    gridLAYOUTS_Click();
}

void frmVARIANT::MouseWheel(int MouseKeys, int Rotation, int Xpos, int Ypos) {
    for (const Forms::Control &c : Controls()) {
        QWidget *w = c.widget();
        if (!c.hasOwnWindow() || !w || !w->isVisible() || !basWHEELHOOK::IsPointInWindow(w, Xpos, Ypos))
            continue;
        switch (c.Kind()) {
        case Forms::ControlKind::Grid:
            return basWHEELHOOK::ScrollGridRow(
                static_cast<Forms::Grid *>(w), MouseKeys, Rotation, Xpos, Ypos);
        case Forms::ControlKind::ListBox:
        case Forms::ControlKind::TextBox:
        case Forms::ControlKind::ComboBox:
            if (w->isEnabled())
                w->setFocus();
            return;
        default:
            // Leaves the switch and not the loop: the search goes on to another control under the
            // pointer.
            break;
        }
    }
}
