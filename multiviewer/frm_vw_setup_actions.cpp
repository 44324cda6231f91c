// frmVWSETUP: what the panel changes: the field size, wall membership, routing, rotation, the wall
// panel with its bezel fields, and the two protocol views.
#include "multiviewer/frm_vw_setup.h"

#include "multiviewer/io_link.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/main_lookups.h"

#include "common/bas_tongue.h"
#include "common/qvo_add.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

// Upper limit that ApplyBezelText puts on every bezel value; the lower limit is 0.
constexpr int kMaxBezel = 200;
constexpr int kFirstRepeatMs = 500;
constexpr int kNextRepeatMs = 100;

MAIN::ModelOutput &output(int n) {
    return MAIN::CurrentModel().Outputs[n];
}

/// The text of a protocol view after a double-click: its first line and the blanks after it go.
QString withoutFirstLine(const QString &text) {
    // Text without a line break counts as one line, so the view is emptied; "A\n  B" becomes "B".
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    return lineEnd < 0 ? QString() : Qvo_add::LTrim(QStringView(text).mid(lineEnd + 1));
}

} // namespace

// The column count just chosen wins and the rows give way. With 8 outputs, 4 columns and 3 rows
// would need 12 cells, so the rows are cut to 8 / 4 = 2. WallRows is written only when it was cut.
// No redraw is started here; cmdAPPLY_FIELD or a redraw already pending shows the new field.
void frmVWSETUP::lstFIELD_X_Click() {
    if (Busy)
        return;
    MAIN::DeviceModel &m = MAIN::CurrentModel();
    FieldX = lstFIELD_X->currentIndex() + 1;
    FieldY = lstFIELD_Y->currentIndex() + 1;
    if (FieldX > 0 && OutputCount < FieldX * FieldY) {
        FieldY = OutputCount / FieldX;
        setComboIndex(lstFIELD_Y, FieldY - 1);
        m.WallRows = FieldY;
    }
    m.WallColumns = FieldX;
    reselectAfterChange(0);
}

// Mirror of lstFIELD_X_Click: here the rows win and the columns are cut. With 8 outputs, 4 rows
// and 3 columns become 4 rows and 2 columns.
void frmVWSETUP::lstFIELD_Y_Click() {
    if (Busy)
        return;
    MAIN::DeviceModel &m = MAIN::CurrentModel();
    FieldY = lstFIELD_Y->currentIndex() + 1;
    FieldX = lstFIELD_X->currentIndex() + 1;
    if (FieldY > 0 && OutputCount < FieldX * FieldY) {
        FieldX = OutputCount / FieldY;
        setComboIndex(lstFIELD_X, FieldX - 1);
        m.WallColumns = FieldX;
    }
    m.WallRows = FieldY;
    reselectAfterChange(0);
}

void frmVWSETUP::TimerREDRAW_Timer() {
    // Stopping the timer makes each start good for one redraw. A further change restarts a running
    // timer, so quick changes end in a single redraw.
    TimerREDRAW->stop();
    redrawKeepingChoices();
}

void frmVWSETUP::cmdAPPLY_FIELD_Click() {
    redrawKeepingChoices();
}

// Only the option that became checked acts. The Busy test keeps showSelectionPanel, which sets
// these options while SelectCell holds Busy, from changing the membership.
void frmVWSETUP::selVW_Click(int Index) {
    if (Busy || !selVW.exists(Index) || !selVW(Index)->isChecked())
        return;
    mnuVW_N_Click(Index);
}

// Puts the selected outputs into wall Index, or into none for 0, in the model only; no command is
// sent.
void frmVWSETUP::mnuVW_N_Click(int Index) {
    if (Busy || Index < 0 || Index > WallCount)
        return;
    Busy = true;
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    const int current = MAIN::g().gCurOutput;
    // Outputs of one wall share one input. If the wall already has members, the lowest-numbered
    // one gives its input to the newcomers: with outputs 1 and 2 in wall 1 on input 3, adding
    // output 5 sets it to input 3. An empty wall, or Index 0, takes the current output's input.
    int input = current >= 1 && current <= OutputCount ? output(current).WindowInput[1] : 1;
    if (Index > 0) {
        for (int n = 1; n <= m.outputCount(); ++n) {
            if (m.Outputs.at(n).WallGroup == Index) {
                input = m.Outputs.at(n).WindowInput[1];
                break;
            }
        }
    }
    const QList<int> selection = Selection();
    for (int n : selection) {
        output(n).WallGroup = Index;
        output(n).WindowInput[1] = input;
        MAIN::g().gCurOutput = n;
    }
    // A single output is selected again after the redraw; a group is not, as ReselectOutput holds
    // just one number.
    reselectAfterChange(selection.size() == 1 ? selection.first() : 0);
    imgLOAD->show();
    TimerREDRAW->start();
    Busy = false;
}

// Routes at once to the device and in the model. A selection that spans different walls is refused
// through SameWall, which SelectCell works out, and Busy blocks the changes made only to display
// an input.
void frmVWSETUP::lstINPUT_Click() {
    if (Busy || !SameWall || lstINPUT->currentIndex() < 0)
        return;
    const int input = lstINPUT->currentIndex() + 1;
    QList<int> routed;
    // One selected member stands for its whole wall, so the wall never shows two inputs. Outside a
    // wall only the selected outputs are routed, and with nothing selected the list stays empty
    // and the handler returns.
    if (SelWall > 0) {
        for (int n = 1; n <= OutputCount; ++n) {
            if (output(n).WallGroup == SelWall)
                routed.append(n);
        }
    } else {
        routed = Selection();
    }
    if (routed.isEmpty())
        return;
    QStringList numbers;
    for (int n : routed) {
        output(n).WindowInput[1] = input;
        MAIN::g().gCurOutput = n;
        numbers.append(QString::number(n));
    }
    // Input 3 to outputs 1, 2 and 5 gives "SET IN3 VIDEO OUT1,2,5": one command for the whole
    // group.
    const QString command = QStringLiteral("SET IN%1 VIDEO OUT%2").arg(input).arg(numbers.join(u','));
    appendSent(command);
    IO::SendCommandList(command, 0);
    reselectAfterChange(routed.size() == 1 ? routed.first() : 0);
    TimerREDRAW->start();
}

// Menu item i is entry i - 1 of lstINPUT; the routing itself is left to lstINPUT_Click.
void frmVWSETUP::mnuIN_Click(int Index) {
    setComboIndex(lstINPUT, Index - 1);
}

void frmVWSETUP::lstROT_Click() {
    if (Busy || lstROT->currentIndex() < 0)
        return;
    const int n = MAIN::g().gCurOutput;
    if (n < 1 || n > OutputCount)
        return;
    Busy = true;
    const QString item = MAIN::ItemText(*lstROT, lstROT->currentIndex());
    // The angle is read from the last ten characters of the entry, so an entry's text must end
    // with its number, set off by blanks from any words before it.
    const int degrees = Qvo_add::ValLong(Qvo_add::Trim(QStringView(item).right(10)));
    IO::SendCommandList(QStringLiteral("SET OUT%1 ROTATION %2").arg(n).arg(degrees), 0);
    output(n).Rotation = degrees;
    reselectAfterChange(n);
    TimerREDRAW->start();
    Busy = false;
}

// Runs even while Busy is set, because SelectCell changes the list through showWallChoice under
// that guard and the panel must follow. An index of -1 gives CurWall 0 and hides the panel.
void frmVWSETUP::lstVW_Click() {
    CurWall = lstVW->currentIndex() + 1;
    if (CurWall < 1 || CurWall > MAIN::kVideoWalls) {
        FrameVW->hide();
        return;
    }
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    const bool wasBusy = std::exchange(Busy, true); // showing the wall's input routes nothing
    txtVWNAME->setText(MAIN::g().gVWName.at(CurWall));
    MAIN::SelectComboByValue(*lstVIRTROT, QString::number(MAIN::g().gVWVirtRot.at(CurWall)));
    const bool rotations = m.OutputRotations.size() > 2; // entries 1..n
    lstVIRTROT->setVisible(rotations);
    labVIRTROT->setVisible(rotations);
    const MAIN::VideoWallSlot &wall = m.Walls.at(CurWall);
    txtBEZEL_L->setText(QString::number(wall.BezelLeft));
    txtBEZEL_R->setText(QString::number(wall.BezelRight));
    txtBEZEL_T->setText(QString::number(wall.BezelTop));
    txtBEZEL_B->setText(QString::number(wall.BezelBottom));
    for (int n = 1; n <= m.outputCount(); ++n) {
        if (m.Outputs.at(n).WallGroup == CurWall) {
            setComboIndex(lstINPUT, m.Outputs.at(n).WindowInput[1] - 1);
            break;
        }
    }
    // Restores the earlier value instead of clearing it, since a caller may still need the guard.
    Busy = wasBusy;
    FrameVW->show();
    fitWallPanel();
}

// The trimmed name goes to the model and the list, but the box keeps what was typed, so a blank
// between two words can be entered.
void frmVWSETUP::txtVWNAME_Change() {
    if (CurWall < 1 || CurWall > MAIN::kVideoWalls || Busy)
        return;
    const QString name = txtVWNAME->text().trimmed();
    MAIN::g().gVWName[CurWall] = name;
    lstVW->setItemText(CurWall - 1, basTONGUE::gMSG(27) + QStringLiteral(" %1. ").arg(CurWall) + name);
}

void frmVWSETUP::lstVIRTROT_Click() {
    CurWall = lstVW->currentIndex() + 1;
    if (Busy || CurWall < 1 || CurWall > MAIN::kVideoWalls || lstVIRTROT->currentIndex() < 0)
        return;
    const int value = Qvo_add::ValLong(MAIN::ComboValue(*lstVIRTROT));
    // Only a real change shows imgLOAD, the sign that the walls differ from what was last loaded.
    if (value != MAIN::g().gVWVirtRot.at(CurWall)) {
        imgLOAD->show();
        MAIN::g().gVWVirtRot[CurWall] = value;
    }
}

// ---- bezel fields: sides 0 right, 1 left, 2 top, 3 bottom (repeat modes 1..2, 3..4, 5..6, 7..8) ----

QLineEdit *frmVWSETUP::bezelBox(int side) const {
    // The order must match bezelField, as one side number picks both the box and the value.
    const std::array<QLineEdit *, 4> boxes{txtBEZEL_R, txtBEZEL_L, txtBEZEL_T, txtBEZEL_B};
    return boxes.at(side);
}

// With no wall chosen the clamp yields slot 0, so the reference is still valid; ApplyBezelText
// returns before writing to it.
int &frmVWSETUP::bezelField(int side) {
    MAIN::VideoWallSlot &wall = MAIN::CurrentModel().Walls[Qvo_add::Clamp(0, MAIN::kVideoWalls, CurWall)];
    const std::array<int *, 4> fields{&wall.BezelRight, &wall.BezelLeft, &wall.BezelTop, &wall.BezelBottom};
    return *fields.at(side);
}

void frmVWSETUP::ApplyBezelText(QLineEdit *box, int &field) {
    if (CurWall < 1)
        return; // no wall chosen: the boxes stand for nothing
    const int value = Qvo_add::Clamp(0, kMaxBezel, Qvo_add::ValLong(box->text()));
    const bool wasBusy = std::exchange(Busy, true);
    // The box shows the value that was kept: 250 becomes 200 and -5 becomes 0. setText also clears
    // the box's modified flag, so redrawKeepingChoices won't apply the same entry twice.
    box->setText(QString::number(value));
    Busy = wasBusy;
    if (value != field) {
        field = value;
        imgLOAD->show();
    }
}

// Steps from the text in the box, so a number typed but not confirmed counts. At 200 a step up
// gives 201, which ApplyBezelText cuts back to 200.
void frmVWSETUP::StepBezel(int side, int step) {
    QLineEdit *box = bezelBox(side);
    box->setText(QString::number(Qvo_add::ValLong(box->text()) + step));
    ApplyBezelText(box, bezelField(side));
}

// A press steps once at once, again after 500 ms, then every 100 ms until the button is released.
void frmVWSETUP::StartAutoRepeat(int mode) {
    RepeatMode = mode;
    Timer_autorepeat_Timer();
    // Must follow the first step, because Timer_autorepeat_Timer leaves the interval at 100 ms and
    // would wipe out the longer first pause.
    Timer_autorepeat->setInterval(kFirstRepeatMs);
    Timer_autorepeat->start();
}

void frmVWSETUP::Timer_autorepeat_Timer() {
    // Odd modes step up, even ones down: mode 1 is side 0 with +1, mode 4 is side 3 / 2 = 1 with
    // -1, mode 8 is side 3 with -1. Mode 0 steps nothing.
    if (RepeatMode >= 1 && RepeatMode <= 8)
        StepBezel((RepeatMode - 1) / 2, RepeatMode % 2 == 1 ? 1 : -1);
    Timer_autorepeat->setInterval(kNextRepeatMs);
}

// ---- protocol views ----

void frmVWSETUP::cmdREAD_MouseDown(Qt::KeyboardModifiers Shift) {
    if (Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
        txtX->show();
        txtXO->show();
    }
}

void frmVWSETUP::txtX_DblClick() {
    txtX->setPlainText(withoutFirstLine(txtX->toPlainText()));
}

void frmVWSETUP::txtXO_DblClick() {
    txtXO->setPlainText(withoutFirstLine(txtXO->toPlainText()));
}

void frmVWSETUP::appendReading(const QString &reply, bool lineBreakFirst) {
    txtX->setPlainText(txtX->toPlainText() + (lineBreakFirst ? QStringLiteral("\n") : QString()) + reply +
                       QStringLiteral(" · "));
}

// The line break comes before the command, so a view that was empty starts with a blank line.
void frmVWSETUP::appendSent(const QString &command) {
    txtXO->setPlainText(txtXO->toPlainText() + QLatin1Char('\n') + command);
}
