// frmMAIN: routing an input to the selected window, to the whole current output or to every output
// of its video wall, and swapping the inputs of the selected window and window 1.  The new route is
// recorded in the model record at once; the poll later overwrites it with what the device reports.
#include "multiviewer/frm_main.h"

#include "multiviewer/bas_polltimer.h"
#include "multiviewer/frm_main_pictures.h"
#include "multiviewer/io.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/window_state.h"

#include "common/qvo_add.h"

#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kSwapIndex = 100;
constexpr qint32 kWindowReplyRounds = 20; // 100 ms each

int inputCount(const MAIN::DeviceModel &m) {
    return m.InputCodes.isEmpty() ? 0 : int(m.InputCodes.size()) - 1;
}

/// Window count of the drawn layout: the number its id begins with.
int drawnWindows() {
    const int layout = WindowState::g().gCurLayout;
    const QList<MAIN::LayoutEntry> &layouts = MAIN::g().gLayouts;
    if (layout < 1 || layout >= layouts.size())
        return 0;
    return Qvo_add::ValLong(layouts.at(layout).Id.left(1));
}

bool routingReady() {
    const WindowState::Globals &w = WindowState::g();
    const int o = MAIN::g().gCurOutput;
    return MAIN::g().gCurModel > 0 && w.gCurLayout > 0 && w.gCurWindow > 0 && w.gCurWindow <= 4 && o >= 1 &&
           o <= MAIN::CurrentModel().outputCount();
}

/// The routing command for input i; records the input in window 1 of every wall output it names.
QString routeCommand(MAIN::DeviceModel &m, int i) {
    const int o = MAIN::g().gCurOutput;
    const int w = WindowState::g().gCurWindow;
    const QString &code = m.InputCodes.at(i);
    const bool fullScreen = drawnWindows() == 1;
    if (m.outputCount() == 1) {
        return fullScreen ? QStringLiteral("SET IN SOURCE ") + code
                          : QStringLiteral("SET WINDOW%1 IN ").arg(w) + code;
    }
    if (!fullScreen)
        return QStringLiteral("SET OUT%1 WINDOW%2 IN ").arg(o).arg(w) + code;
    const int g = m.Outputs.at(o).WallGroup;
    if (g <= 0)
        return QStringLiteral("SET IN%1 VIDEO OUT%2").arg(i).arg(o);
    QStringList wall;
    for (int k = 1; k <= m.outputCount(); ++k) {
        if (m.Outputs.at(k).WallGroup != g)
            continue;
        wall.append(QString::number(k));
        m.Outputs[k].setInput(1, i);
    }
    return QStringLiteral("SET IN%1 VIDEO OUT").arg(i) + wall.join(QLatin1Char(','));
}

} // namespace

void frmMAIN::cmdSRC_Click(int Index) {
    if (Index == kSwapIndex) {
        swapWithWindow1();
        return;
    }
    MAIN::DeviceModel &m = MAIN::CurrentModel();
    if (!routingReady() || Index < 0 || Index >= inputCount(m))
        return;
    const int i = Index + 1;
    SendCommandList(routeCommand(m, i));
    m.Outputs[MAIN::g().gCurOutput].setInput(WindowState::g().gCurWindow, i);
    finishRouting(Index);
}

void frmMAIN::swapWithWindow1() {
    if (!routingReady() || drawnWindows() == 1)
        return;
    // Captured before any wait: a click inside the wait may change the current output or window.
    const int model = MAIN::g().gCurModel;
    const int o = MAIN::g().gCurOutput;
    const int w = WindowState::g().gCurWindow;
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    // Only inputs the device reported are swapped: a swap built on inputs it may not hold would
    // route windows the user never chose.
    const int a = m.Outputs.at(o).knownInput(w);
    const int b = m.Outputs.at(o).knownInput(1);
    if (w == 1 || a <= 0 || b <= 0 || a > inputCount(m) || b > inputCount(m))
        return;
    const QString codeA = m.InputCodes.at(a);
    const QString codeB = m.InputCodes.at(b);
    if (m.outputCount() == 1) {
        SendCommandList(QStringLiteral("SET WINDOW%1 IN ").arg(w) + codeB);
        SendCommandList(QStringLiteral("SET WINDOW1 IN ") + codeA);
    } else {
        QString &reply = IO::state().gReplyWindow;
        basPOLLTIMER::SendAndWait(
            QStringLiteral("SET OUT%1 WINDOW%2 IN ").arg(o).arg(w) + codeB, reply, kWindowReplyRounds);
        basPOLLTIMER::SendAndWait(
            QStringLiteral("SET OUT%1 WINDOW1 IN ").arg(o) + codeA, reply, kWindowReplyRounds);
    }
    // The model may have been changed by a dialog opened during the waits.
    MAIN::Globals &s = MAIN::g();
    if (s.gCurModel == model && o <= MAIN::CurrentModel().outputCount()) {
        MAIN::ModelOutput &output = MAIN::CurrentModel().Outputs[o];
        output.setInput(w, b);
        output.setInput(1, a);
    }
    finishRouting(kSwapIndex);
}

void frmMAIN::finishRouting(int Index) {
    ShowWindowSources();
    flash(cmdSRC(Index), SelectedColor);
    ShowSwapHint();
}

void frmMAIN::flash(QPushButton *button, const QColor &color) {
    MainPictures::setBackColor(button, color);
    Timer_BLINK->start();
}

void frmMAIN::mnuIN_Click(int Index) {
    if (WindowState::g().gCurWindow == 0)
        boxWIN_Click(0);
    cmdSRC_Click(Index - 1);
}
