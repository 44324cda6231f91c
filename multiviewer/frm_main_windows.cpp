// frmMAIN: choosing a window of the drawn layout, its input menu, the swap hint, and freeze.
#include "multiviewer/frm_main.h"

#include "multiviewer/frm_main_pictures.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/window_state.h"

#include <QCheckBox>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

// Freeze states are 0 or -1, and any non-zero value counts as on.
QString onOff(int state) {
    return state != 0 ? QStringLiteral("ON") : QStringLiteral("OFF");
}

/// Shows a freeze mark while its window is frozen.  A shown mark is brought to the front: the
/// video-wall preview's cells, drawn after the marks, would otherwise cover it and take its click.
void showFreezeMark(QLabel *mark, int state) {
    mark->setVisible(state != 0);
    if (state != 0)
        mark->raise();
}

} // namespace

// Gives 0 when the current output lies outside 1..outputCount, so callers can treat "no output"
// and "input not known" alike.
int frmMAIN::knownWindowInput(int w) const {
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    const int n = MAIN::g().gCurOutput;
    return n >= 1 && n <= m.outputCount() ? m.Outputs.at(n).knownInput(w) : 0;
}

// The inputs are forgotten before the two redraws, which would otherwise show the old routes until
// the restarted poll brings new ones.
void frmMAIN::readWindowsAnew() {
    MAIN::DeviceModel &m = MAIN::CurrentModel();
    const int n = MAIN::g().gCurOutput;
    if (n >= 1 && n <= m.outputCount())
        m.Outputs[n].forgetInputs();
    ShowWindowSources();
    ShowSwapHint();
    Poll.Start();
}

// Index counts from 0 and gCurWindow from 1. A two-window layout accepts Index 0 and 1, which
// become windows 1 and 2.
void frmMAIN::boxWIN_Click(int Index) {
    WindowState::Globals &w = WindowState::g();
    if (w.gCurLayout == 0 || Index < 0 || Index >= w.gCurLayoutWindows || Index > 3)
        return;
    if (w.gCurLayoutWindows > 1) {
        red_box->setGeometry(boxWIN(Index)->geometry());
        red_box->show();
        red_box->raise();
    }
    for (const auto &[index, button] : cmdWIN)
        MainPictures::setBackColor(button, NormalColor);
    MainPictures::setBackColor(cmdWIN(Index), SelectedColor);
    w.gCurWindow = Index + 1;
    // Must follow the change of gCurWindow, which the hint reads.
    ShowSwapHint();
    // Picking one window ends "freeze all", so the next freeze click acts on this window alone.
    chkFREEZE_ALL->setChecked(false);
}

// A click on the window already chosen skips the selection, which would clear the freeze-all tick.
// A right click selects first, so the menu opens for the window under the mouse.
void frmMAIN::boxWIN_MouseDown(int Index, Qt::MouseButton Button) {
    if (Index + 1 != WindowState::g().gCurWindow)
        boxWIN_Click(Index);
    if (Button == Qt::RightButton)
        PopupInputMenu();
}

void frmMAIN::PopupInputMenu() {
    // One item at most is ticked afterwards; inputs above 9 tick item 9.
    for (const auto &[index, item] : mnuIN)
        item->setChecked(false);
    // An input not known is not marked: the menu would name one the window may not show.
    if (const int input = knownWindowInput(WindowState::g().gCurWindow); input > 0)
        mnuIN(qMin(input, 9))->setChecked(true);
    mnuINSWITCH->popup(QCursor::pos());
}

void frmMAIN::ShowSwapHint() {
    const WindowState::Globals &w = WindowState::g();
    // Hidden first, so each early return below leaves no stale hint.
    labSRC(100)->hide();
    cmdSRC(100)->hide();
    for (const auto &[index, button] : cmdSRC)
        button->setEnabled(w.gCurWindow > 0);
    if (MAIN::g().gCurModel == 0 || w.gCurLayout == 0 || w.gCurWindow <= 1)
        return;
    const int a = knownWindowInput(w.gCurWindow);
    const int b = knownWindowInput(1);
    // 0 means not known, and equal inputs leave nothing to swap.
    if (a == 0 || b == 0 || a == b)
        return;
    // Window 1's input comes first: with input 2 in window 1 and input 5 in the chosen window the
    // caption ends in "(2<>5)".
    labSRC(100)->setText(w.gSwapCaption + QStringLiteral(" (%1<>%2)").arg(b).arg(a));
    labSRC(100)->show();
    cmdSRC(100)->show();
}

void frmMAIN::cmdFREEZE_Click() {
    const WindowState::Globals &w = WindowState::g();
    if (chkFREEZE_ALL->isChecked() && w.gCurLayoutWindows != 1) {
        // Window 1 decides for all: if it is running and window 2 is frozen, all four become
        // frozen.
        FreezeState[1] = FreezeState[1] != 0 ? 0 : -1;
        SendCommandList(QStringLiteral("SET FREEZE-WINALL ") + onOff(FreezeState[1]));
        for (int i = 2; i <= 4; ++i)
            FreezeState[i] = FreezeState[1];
        // All four states are kept, but windows beyond the layout's count get no mark.
        for (int i = 1; i <= 4; ++i)
            showFreezeMark(imgSTOP(i - 1), i <= w.gCurLayoutWindows ? FreezeState[i] : 0);
        return;
    }
    const int window = w.gCurWindow;
    if (window < 1 || window > 4)
        return;
    FreezeState[window] = FreezeState[window] != 0 ? 0 : -1;
    SendCommandList(QStringLiteral("SET FREEZE-WIN%1 ").arg(window) + onOff(FreezeState[window]));
    // A full-screen layout has a mark of its own, number 100; the others count from 0.
    showFreezeMark(w.gCurLayoutWindows < 2 ? imgSTOP(100) : imgSTOP(window - 1), FreezeState[window]);
}

void frmMAIN::imgSTOP_Click(int Index) {
    // Mark 100 stands for window 1. It is hidden here because the code below updates only the mark
    // at Index, which is now 0.
    if (Index == 100) {
        imgSTOP(100)->hide();
        Index = 0;
    }
    if (Index < 0 || Index > 3)
        return;
    FreezeState[Index + 1] = FreezeState[Index + 1] != 0 ? 0 : -1;
    SendCommandList(QStringLiteral("SET FREEZE-WIN%1 ").arg(Index + 1) + onOff(FreezeState[Index + 1]));
    showFreezeMark(imgSTOP(Index), FreezeState[Index + 1]);
}
