// frmVWSETUP: reading the walls back from the device (one step per 100 ms tick of TimerPOLL) and
// loading them into it.
//
// Read-back steps: 1 start; 2/3 "GET OUTn ROTATION" for every output (only when the model offers
// rotations); 4/5 "GET TVWALL-INFO"; 5/6 "GET MATRIX-ROUTE"; then the field is drawn and step 0
// idles.  Each reply is awaited 30 ticks; a missing one shows the error for 30 ticks (steps
// 1000..1029) and the read-back starts again.  The reply parser files the wall information and the
// routing in the model; the read-back itself only writes the rotations.
#include "multiviewer/frm_vw_setup.h"

#include "multiviewer/bas_polltimer.h"
#include "multiviewer/frm_vw_setup_load.h"
#include "multiviewer/io.h"
#include "multiviewer/main_globals.h"

#include "common/bas_tongue.h"
#include "common/qvo_add.h"

#include "platform/do_events.h"
#include "platform/picture_box.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kReplyTicks = 30;
constexpr int kLastNoAnswerStep = basPOLLTIMER::kNoAnswerStep + 29;
constexpr int kLoadWaitRounds = 10;

QString &slotOf(VWLoad::Reply reply) {
    IO::State &s = IO::state();
    switch (reply) {
    case VWLoad::Reply::InVideo:
        return s.gReplyInVideo;
    case VWLoad::Reply::Wallport:
        return s.gReplyWallport;
    case VWLoad::Reply::TVWallInfo:
        break;
    }
    return s.gReplyTVWallInfo;
}

} // namespace

void frmVWSETUP::cmdREAD_Click() {
    if (Loading)
        return;
    ResetPanel();
    imgLOAD->hide();
    PollStep = 4;
    TimerPOLL->start();
}

void frmVWSETUP::TimerPOLL_Timer() {
    IO::State &io = IO::state();
    switch (PollStep) {
    case 0:
        PollCountdown = 0;
        return;
    case 1:
        FrameALL->hide();
        labINFO->setText(basTONGUE::gMSG(11));
        txtX->clear();
        if (MAIN::CurrentModel().OutputRotations.size() > 1) { // entries 1..n
            PollOutput = 1;
            PollStep = 2;
        } else {
            PollStep = 4;
        }
        return;
    case 2:
        basPOLLTIMER::PollSend(io.gReplyRotation,
                               QStringLiteral("OUT%1 ROTATION").arg(PollOutput),
                               PollCountdown,
                               PollStep,
                               kReplyTicks);
        return;
    case 3:
        pollReadRotation();
        return;
    case 4:
        basPOLLTIMER::PollSend(
            io.gReplyTVWallInfo, QStringLiteral("TVWALL-INFO"), PollCountdown, PollStep, kReplyTicks);
        return;
    case 5:
        if (basPOLLTIMER::PollWait(io.gReplyTVWallInfo, PollCountdown, PollStep))
            return;
        appendReading(io.gReplyTVWallInfo, true);
        labINFO->setText(labINFO->text() + QStringLiteral(" ·"));
        basPOLLTIMER::PollSend(
            io.gReplyMatrixRoute, QStringLiteral("MATRIX-ROUTE"), PollCountdown, PollStep, kReplyTicks);
        return;
    case 6:
        if (!basPOLLTIMER::PollWait(io.gReplyMatrixRoute, PollCountdown, PollStep))
            pollShowResult();
        return;
    default:
        break;
    }
    if (PollStep >= basPOLLTIMER::kNoAnswerStep) {
        labINFO->setText(basTONGUE::gMSG(13));
        PollStep = PollStep >= kLastNoAnswerStep ? 1 : PollStep + 1;
    }
}

void frmVWSETUP::pollReadRotation() {
    IO::State &io = IO::state();
    if (basPOLLTIMER::PollWait(io.gReplyRotation, PollCountdown, PollStep))
        return;
    MAIN::DeviceModel &m = MAIN::CurrentModel();
    if (PollOutput >= 1 && PollOutput <= m.outputCount())
        m.Outputs[PollOutput].Rotation = Qvo_add::ValLong(io.gReplyRotation);
    appendReading(io.gReplyRotation);
    labINFO->setText(labINFO->text() + QStringLiteral(" ·"));
    ++PollOutput;
    PollStep = PollOutput <= m.outputCount() ? 2 : 4;
}

void frmVWSETUP::pollShowResult() {
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    appendReading(IO::state().gReplyMatrixRoute);
    labINFO->setText(basTONGUE::gMSG(12));
    setComboIndex(lstFIELD_X, m.WallColumns - 1);
    setComboIndex(lstFIELD_Y, m.WallRows - 1);
    lstFIELD_X_Click();
    lstFIELD_Y_Click();
    TimerREDRAW->start();
    FrameALL->show();
    PollStep = 0;
}

void frmVWSETUP::cmdLOAD_Click() {
    if (Loading)
        return;
    setLoading(true);
    imgLOAD->hide();
    lstVW->setCurrentIndex(-1);
    txtXO->clear();
    Forms::DoEvents();
    const QList<VWLoad::Command> commands = VWLoad::PlanWallLoad(MAIN::CurrentModel(), MAIN::g().gVWVirtRot);
    for (const VWLoad::Command &command : commands) {
        appendSent(command.text);
        basPOLLTIMER::SendAndWait(command.text, slotOf(command.reply), kLoadWaitRounds);
    }
    setLoading(false);
    cmdREAD_Click();
}

/// While a load waits for the device, nothing may close the dialog, read back or change the walls.
void frmVWSETUP::setLoading(bool on) {
    Loading = on;
    for (QWidget *w : {static_cast<QWidget *>(cmdLOAD),
                       static_cast<QWidget *>(cmdOK),
                       static_cast<QWidget *>(cmdREAD),
                       static_cast<QWidget *>(imgPOOL),
                       static_cast<QWidget *>(FrameALL)})
        w->setEnabled(!on);
}
