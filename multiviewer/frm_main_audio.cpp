// frmMAIN: the audio source of each output, the device's main audio output (volume, mutes), the
// KVM buttons and options, and the test picture of the outputs.  Only the audio source waits for
// the device's answer; every other control sends and goes on.
#include "multiviewer/frm_main.h"

#include "multiviewer/bas_polltimer.h"
#include "multiviewer/io.h"
#include "multiviewer/main_globals.h"

#include "platform/event_hook.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Buttons 0 to 99 of cmdSRC_AUDIO stand for inputs; from 100 up the index chooses a special source
// in SendAudioSource. layOutAudioPanel shows and places the same three buttons by the plain
// numbers 100, 101 and 102, so a change here has to be made there too.
constexpr int kWindow1Sound = 100;
constexpr int kLineInputSound = 101;
constexpr int kKVMSound = 102;
constexpr qint32 kAudioReplyRounds = 10; // 100 ms each

QString onOff(int state) {
    return state != 0 ? QStringLiteral("ON") : QStringLiteral("OFF");
}

/// The outputs an audio source goes to: every output of the current output's wall, else the
/// current output alone.
QList<int> audioOutputs() {
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    const int current = MAIN::g().gCurOutput;
    // Outputs count from 1. A current output outside the model's range gets group 0, which means
    // no wall, so it comes back as it is and never indexes Outputs.
    const int g = current >= 1 && current <= m.outputCount() ? m.Outputs.at(current).WallGroup : 0;
    if (m.outputCount() <= 1 || g <= 0)
        return {current};
    // With the groups 0, 1, 1 for outputs 1 to 3, current output 2 gives {2, 3} and current output
    // 1 gives {1}.
    QList<int> outputs;
    for (int o = 1; o <= m.outputCount(); ++o) {
        if (m.Outputs.at(o).WallGroup == g)
            outputs.append(o);
    }
    return outputs;
}

} // namespace

void frmMAIN::connectAudioSignals() {
    for (const auto &[index, button] : cmdSRC_AUDIO)
        connect(button, &QPushButton::clicked, this, [this, i = index] { cmdSRC_AUDIO_Click(i); });
    connect(cmdAUDIO_PLUS, &QPushButton::clicked, this, &frmMAIN::cmdAUDIO_PLUS_Click);
    connect(cmdAUDIO_MINUS, &QPushButton::clicked, this, &frmMAIN::cmdAUDIO_MINUS_Click);
    connect(cmdAUDIO_MUTE, &QPushButton::clicked, this, &frmMAIN::cmdAUDIO_MUTE_Click);
    connect(cmdMAIN_MUTE, &QPushButton::clicked, this, &frmMAIN::cmdMAIN_MUTE_Click);
    // activated comes only from a choice by the user. Filling the list in layOutAudioPanel
    // therefore does not overwrite gCurrentLineInput.
    connect(lstLIN, &QComboBox::activated, this, &frmMAIN::lstLIN_Click);
    for (const auto &[index, button] : cmdSRC_KVM)
        connect(button, &QPushButton::clicked, this, [this, i = index] { cmdSRC_KVM_Click(i); });
    // Option buttons answer being set, as a Click handler does; FillingControls holds them back.
    const auto whenSet = [this](QRadioButton *option, void (frmMAIN::*handler)()) {
        // toggled comes for the option being cleared as well as for the one being set; testing
        // `on` makes a change within a pair call one handler, not two.
        connect(option, &QRadioButton::toggled, this, [this, handler](bool on) {
            if (on)
                (this->*handler)();
        });
    };
    whenSet(selKVM_AUTO_ON, &frmMAIN::selKVM_AUTO_ON_Click);
    whenSet(selKVM_AUTO_OFF, &frmMAIN::selKVM_AUTO_OFF_Click);
    whenSet(selNORMAL, &frmMAIN::selNORMAL_Click);
    whenSet(selTEST, &frmMAIN::selTEST_Click);
    // Clicking an option that is already set toggles nothing, so the double click is what sends
    // the test commands again, for instance after another choice in the lists.
    Forms::onEvent(selTEST, [this](QEvent *event) {
        if (event->type() == QEvent::MouseButtonDblClick)
            selTEST_DblClick();
        return false;
    });
}

void frmMAIN::cmdSRC_AUDIO_Click(int Index) {
    if (!cmdSRC_AUDIO.exists(Index))
        return;
    flash(cmdSRC_AUDIO(Index), FlashColor);
    // Taken before the waits: a click inside them may change the current output.
    for (int o : audioOutputs())
        SendAudioSource(o, Index);
}

// Builds one command and waits for its answer. On a device with several outputs it names the
// output ("SET OUT2 AUDIO SOURCE WIN1"); with a single output that part is left out. An index that
// names no source returns before anything is sent.
void frmMAIN::SendAudioSource(int output, int Index) {
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    const QString prefix = m.outputCount() > 1 ? QStringLiteral("OUT%1 ").arg(output) : QString();
    QString source;
    if (Index >= 0 && Index < kWindow1Sound) {
        // Entry 0 of InputCodes is not an input, so button 0 takes entry 1. With five entries,
        // button 3 sends entry 4 and button 4 is turned away.
        if (Index >= int(m.InputCodes.size()) - 1)
            return;
        source = m.InputCodes.at(Index + 1);
    } else if (Index == kWindow1Sound) {
        source = QStringLiteral("WIN1");
    } else if (Index == kLineInputSound) {
        source = QStringLiteral("LR%1").arg(lstLIN->currentIndex() + 1);
    } else if (Index == kKVMSound) {
        source = QStringLiteral("WIN-KVM");
    } else {
        return;
    }
    // The answer for every output arrives in the same slot, so the outputs of a wall are set one
    // after another. Ten rounds of 100 ms make about one second for an output that gets no answer.
    basPOLLTIMER::SendAndWait(QStringLiteral("SET ") + prefix + QStringLiteral("AUDIO SOURCE ") + source,
                              IO::state().gReplyAudioSource,
                              kAudioReplyRounds);
}

void frmMAIN::cmdAUDIO_PLUS_Click() {
    SendCommandList(QStringLiteral("SET AUDIO VOL+"));
    flash(cmdAUDIO_PLUS, FlashColor);
}

void frmMAIN::cmdAUDIO_MINUS_Click() {
    SendCommandList(QStringLiteral("SET AUDIO VOL-"));
    flash(cmdAUDIO_MINUS, FlashColor);
}

void frmMAIN::cmdAUDIO_MUTE_Click() {
    // The new state is worked out here and sent as ON or OFF, so command and icon both follow
    // AudioMuted.
    AudioMuted = AudioMuted == 0 ? 1 : 0;
    SendCommandList(QStringLiteral("SET AUDIO-MUTE ") + onOff(AudioMuted));
    cmdAUDIO_MUTE->setIcon(QIcon((AudioMuted != 0 ? imgMUTED : imgUNMUTED)->pixmap()));
    flash(cmdAUDIO_MUTE, FlashColor);
}

void frmMAIN::cmdMAIN_MUTE_Click() {
    // The flag runs opposite to AudioMuted: 1 means sound. From its initial 1 the first click
    // gives 0, sends OFF and shows the muted picture.
    MainAudioOn = MainAudioOn == 0 ? 1 : 0;
    SendCommandList(QStringLiteral("SET MAIN-AUDIO ONOFF ") + onOff(MainAudioOn));
    cmdMAIN_MUTE->setIcon(QIcon((MainAudioOn == 0 ? imgMUTED : imgUNMUTED)->pixmap()));
    flash(cmdMAIN_MUTE, FlashColor);
}

void frmMAIN::lstLIN_Click() {
    // Choosing a line input only remembers it, counted from 1, for the next layOutAudioPanel; the
    // command goes out when button 101 is clicked. Index -1, nothing selected, leaves the
    // remembered number alone.
    if (lstLIN->currentIndex() >= 0)
        MAIN::g().gCurrentLineInput = lstLIN->currentIndex() + 1;
}

void frmMAIN::cmdSRC_KVM_Click(int Index) {
    if (!cmdSRC_KVM.exists(Index))
        return;
    SendCommandList(QStringLiteral("SET KVM WIN%1").arg(Index + 1));
    flash(cmdSRC_KVM(Index), FlashColor);
}

void frmMAIN::selKVM_AUTO_ON_Click() {
    // FillingControls is -1 while the window sets its own controls. Without this test, showing a
    // state in the options would send it to the device as a command.
    if (FillingControls == 0)
        SendCommandList(QStringLiteral("SET USB ROAMING ON"));
}

void frmMAIN::selKVM_AUTO_OFF_Click() {
    if (FillingControls == 0)
        SendCommandList(QStringLiteral("SET USB ROAMING OFF"));
}

void frmMAIN::selNORMAL_Click() {
    SendCommandList(QStringLiteral("SET OUT TSP OFF"));
}

void frmMAIN::selTEST_Click() {
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    // The lists are filled from entry 1 on, so row 0 is entry 1. With nothing selected, -1 becomes
    // 0 and the range test below returns before any command is sent. The words are taken from the
    // model, not from the list, whose default row carries an added star.
    const int pattern = lstTESTTYPE->currentIndex() + 1;
    const int timing = lstTESTRES->currentIndex() + 1;
    if (pattern < 1 || pattern >= m.TestPatterns.size() || timing < 1 || timing >= m.TestTimings.size())
        return;
    // Pattern and timing go out before the test picture is switched on, so it starts with the
    // chosen ones.
    SendCommandList(QStringLiteral("SET OUT TSP-COLOR ") + m.TestPatterns.at(pattern));
    SendCommandList(QStringLiteral("SET OUT TSP-TIMING ") + m.TestTimings.at(timing));
    SendCommandList(QStringLiteral("SET OUT TSP ON"));
}
