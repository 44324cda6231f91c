// frmMAIN: the 50 ms poll timer, which feeds the poll machine, the panels that follow the model
// record (the full-screen input mark, the microphones, the KVM option), and the 300 ms flash timer.
#include "multiviewer/frm_main.h"

#include "multiviewer/frm_main_pictures.h"
#include "multiviewer/frm_main_poll_port.h"
#include "multiviewer/io.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/window_state.h"

#include "common/bas_tongue.h"

#include "platform/dialogs.h"
#include "platform/picture_box.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

constexpr int kMsgUnreadLayoutReport = 94; // "Не удалось прочитать отчёт прибора о раскладке ..."

} // namespace

frmMAIN::~frmMAIN() = default;

void frmMAIN::Timer_POLL_Timer() {
    if (!m_pollPort)
        m_pollPort = std::make_unique<PollPort>(*this);
    Poll.Tick(*m_pollPort);
}

// Told over the window once the tick is over, with the report as the device gave it.
void frmMAIN::tellUnreadLayoutReport() {
    const QString text =
        basTONGUE::gMSG(kMsgUnreadLayoutReport).replace(QStringLiteral("%1"), IO::state().gReplyMultiview);
    Forms::PostMsgBox(this, text, Forms::MsgIcon::Exclamation, WindowState::g().gProgramTitle);
}

void frmMAIN::refreshPolledPanels() {
    showFullScreenInput();
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    if (m.MicsNumber > 0) {
        const int k = lstMIC->currentIndex() + 1;
        if (k >= 1 && k <= m.MicsNumber && k < m.MicOn.size() && k < m.MicVolume.size() &&
            (ShownMicOn != m.MicOn.at(k) || ShownMicGain != m.MicVolume.at(k) || ShownDucking != m.Ducking))
            ShowMicState();
    }
    if (m.KVM != 0 && ShownKVMAuto != m.USBRoaming) {
        ShownKVMAuto = m.USBRoaming;
        FillingControls = -1;
        selKVM_AUTO_ON->setChecked(ShownKVMAuto != 0);
        selKVM_AUTO_OFF->setChecked(ShownKVMAuto == 0);
        FillingControls = 0;
    }
}

void frmMAIN::showFullScreenInput() {
    if (WindowState::g().gCurLayoutWindows != 1) {
        red_box_input->hide();
        return;
    }
    const int w = knownWindowInput(1);
    if (w == ShownInput)
        return;
    ShownInput = w;
    if (w > 0 && cmdSRC.exists(w - 1))
        Forms::Move(red_box_input, Forms::Left(cmdSRC(w - 1)) - 80, Forms::Top(cmdSRC(w - 1)) - 50);
    red_box_input->setVisible(w > 0 && cmdSRC.exists(w - 1));
}

void frmMAIN::Timer_BLINK_Timer() {
    Timer_BLINK->stop();
    for (const auto *array : {&cmdSRC, &cmdSRC_AUDIO, &cmdSRC_KVM}) {
        for (const auto &[index, button] : *array) {
            if (button)
                MainPictures::setBackColor(button, NormalColor);
        }
    }
    for (QPushButton *button : {cmdAUDIO_PLUS, cmdAUDIO_MINUS, cmdAUDIO_MUTE, cmdMAIN_MUTE})
        MainPictures::setBackColor(button, NormalColor);
    MainPictures::setForeColor(labMIC, QApplication::palette().color(QPalette::WindowText));
    MIC_Tick->setPixmap(imgTICK_GRAY->pixmap());
    MAIN_Tick->setPixmap(imgTICKUP_GRAY->pixmap());
}
