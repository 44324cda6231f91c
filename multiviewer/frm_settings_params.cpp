// frmSETTINGS: the parameter lists of the right half, what the read-back shows in them, the user
// resolution, and the Apply buttons.
#include "multiviewer/frm_settings.h"

#include "multiviewer/io.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/main_lookups.h"
#include "multiviewer/window_state.h"

#include "common/bas_tongue.h"
#include "common/qvo_add.h"

#include <QTimer>

#include <initializer_list>

namespace {

// Every loop that locks, unlocks or empties the parameter controls walks this list. A parameter
// left out would keep its old value on screen and stay usable while a read-back runs.
constexpr SettingsParam kAllParams[] = {SettingsParam::AudioEmb,
                                        SettingsParam::AutoSwitch,
                                        SettingsParam::Resolution,
                                        SettingsParam::VKA,
                                        SettingsParam::Auto4K,
                                        SettingsParam::HDCP,
                                        SettingsParam::HDBT,
                                        SettingsParam::RS232,
                                        SettingsParam::Rotation,
                                        SettingsParam::ITC};

// gMSG numbers of the list texts.
constexpr int kMsgOn = 5;  // "Включено"
constexpr int kMsgOff = 6; // "Выключено"
constexpr int kMsgBlueScreen = 7; // 7..9: "Синий экран", "Чёрный экран", "Отключение сигнала"
constexpr int kMsgRs232None = 23; // 23..25: "Отключить все", "Подключить все", "Вместе с KVM"
constexpr int kMsgNoRotation = 36; // "Без поворота,"
constexpr int kMsgRotation = 37;   // "Поворот:"
constexpr int kMsgEmbedded = 75;   // "Эмбедированный"
constexpr int kMsgAnalogue = 76;   // "L/R (с аналогового входа)"
constexpr int kRs232Ports = 8;
// In HDCP and audio lists the mark is appended to the visible text only. The value passed beside
// it stays bare, so the mark cannot end up in a command.
const QString kDefaultMark = QStringLiteral("  *");

// Pairs a text for the user with the word the device uses. ApplyParam sends the word, so the
// visible text can change with the language without touching the protocol.
void addValue(QComboBox *list, const QString &text, const char *value) {
    MAIN::AddHiddenValueItem(*list, text, QLatin1String(value));
}

void fillOnOff(QComboBox *list) {
    list->clear();
    addValue(list, basTONGUE::gMSG(kMsgOn), "ON");
    addValue(list, basTONGUE::gMSG(kMsgOff), "OFF");
}

/// A user resolution as stored: a whole number of pixels in the range the device accepts.
bool validUserResolution(const QString &text) {
    // toInt clears ok for an empty or non-numeric text, so a size that was never entered fails
    // here too. Both limits are included: "480" and "4096" pass, "479" does not.
    bool ok = false;
    const int pixels = text.toInt(&ok);
    return ok && pixels >= 480 && pixels <= 4096;
}

} // namespace

/// The read-back's view of the dialog.
class frmSETTINGS::ReadView : public SettingsReadView {
  public:
    explicit ReadView(frmSETTINGS &form) : m_form(form) {}

    void ShowState(const QString &text) override { m_form.txtSTATE->setPlainText(text); }
    void ShowVersion(const QString &text) override { m_form.txtVERSION->setPlainText(text); }
    void ShowPolledValue(SettingsParam param, const QString &reply) override {
        // A parameter the model lacks arrives as a single blank, which trims to nothing. Returning
        // here leaves its list and Apply button disabled, as StartReadBack set them.
        if (Qvo_add::Trim(reply).isEmpty())
            return;
        ParamFrame &frame = m_form.Frame(param);
        MAIN::SelectComboByValue(*frame.list, reply);
        // The raw reply is shown even if the list has no matching entry, so the user still sees
        // what the device reported.
        frame.value->setText(reply);
        frame.list->setEnabled(true);
        frame.apply->setEnabled(true);
    }
    void ShowInputSignal(const QString &text) override { m_form.txtIN_INFO->setText(text); }
    void ShowUserResolution() override { m_form.ShowUserResolution(); }
    void ReadBackDone() override {
        // Counterpart of the disabling in StartReadBack. It runs only after the last step, so
        // these buttons stay locked while a read-back is pending or keeps failing.
        for (QPushButton *button : {m_form.cmdEDID, m_form.cmdPIP, m_form.cmdKVMSETUP, m_form.cmdVW})
            button->setEnabled(true);
    }
    void RestartReadBack() override { m_form.StartReadBack(0); }

  private:
    frmSETTINGS &m_form;
};

// Defined here because destroying m_readView needs the complete ReadView class, which exists only
// in this file.
frmSETTINGS::~frmSETTINGS() = default;

// ITC leaves the switch and is returned at the end, which gives the function a result on every
// path. There is no default label, so a compiler can warn when a new parameter has no case.
frmSETTINGS::ParamFrame &frmSETTINGS::Frame(SettingsParam param) {
    switch (param) {
    case SettingsParam::AudioEmb:
        return FrameAUDIO_EMB;
    case SettingsParam::AutoSwitch:
        return FrameAUTOSW;
    case SettingsParam::Resolution:
        return FrameRESOLUTION;
    case SettingsParam::VKA:
        return FrameVKA;
    case SettingsParam::Auto4K:
        return Frame4K;
    case SettingsParam::HDCP:
        return FrameHDCP;
    case SettingsParam::HDBT:
        return FrameHDBT;
    case SettingsParam::RS232:
        return FrameRS232;
    case SettingsParam::Rotation:
        return FrameROT;
    case SettingsParam::ITC:
        break;
    }
    return FrameITC;
}

void frmSETTINGS::fillParamLists() {
    lstAUDIO_EMB->clear();
    addValue(lstAUDIO_EMB, basTONGUE::gMSG(kMsgEmbedded) + kDefaultMark, "EMBEDDED");
    addValue(lstAUDIO_EMB, basTONGUE::gMSG(kMsgAnalogue), "L/R");
    fillResolutionList();
    lstVKA->clear();
    addValue(lstVKA, basTONGUE::gMSG(kMsgBlueScreen), "BLUESCREEN");
    addValue(lstVKA, basTONGUE::gMSG(kMsgBlueScreen + 1), "BLACKSCREEN");
    addValue(lstVKA, basTONGUE::gMSG(kMsgBlueScreen + 2), "NOTIMING");
    // The HDCP default follows the model's place in the models file.
    const int place = MAIN::g().gCurModel;
    // Places 1 and 2 mark FORCE-OFF, place 3 marks FORCE-1.4, and any other place marks nothing.
    // For place 3 the user sees "FORCE-1.4  *" while the value remains "FORCE-1.4".
    lstHDCP->clear();
    addValue(lstHDCP,
             QStringLiteral("FORCE-OFF") + (place == 1 || place == 2 ? kDefaultMark : QString()),
             "FORCE-OFF");
    addValue(lstHDCP, QStringLiteral("FORCE-1.4") + (place == 3 ? kDefaultMark : QString()), "FORCE-1.4");
    addValue(lstHDCP, QStringLiteral("FORCE-2.2"), "FORCE-2.2");
    fillRotationList();
    for (QComboBox *list : {lstITC, lstAUTOSW, lst4K, lstHDBT})
        fillOnOff(list);
    lstRS232->clear();
    addValue(lstRS232, basTONGUE::gMSG(kMsgRs232None), "NONE");
    addValue(lstRS232, basTONGUE::gMSG(kMsgRs232None + 1), "ALL");
    addValue(lstRS232, basTONGUE::gMSG(kMsgRs232None + 2), "KVM");
    for (int port = 1; port <= kRs232Ports; ++port)
        lstRS232->addItem(QString::number(port));
    // Nothing may be applied before the device has reported its setting. ShowPolledValue unlocks
    // each list separately when its reply arrives.
    setParamControlsEnabled(false);
}

void frmSETTINGS::fillResolutionList() {
    const MAIN::DeviceModel &model = MAIN::CurrentModel();
    lstRESOLUTION->clear();
    // Entry 0 is not offered, the usable entries start at 1. A model with an empty list or with
    // entry 0 alone gets an empty combo box.
    for (int k = 1; k < model.Resolutions.size(); ++k) {
        const QString &entry = model.Resolutions.at(k);
        lstRESOLUTION->addItem(entry == model.DefaultResolution ? entry + kDefaultMark : entry);
    }
}

void frmSETTINGS::fillRotationList() {
    const QStringList &rotations = MAIN::CurrentModel().OutputRotations;
    lstROT->clear();
    for (int k = 1; k < rotations.size(); ++k) {
        const QString &r = rotations.at(k);
        // The text depends on the number: "0" gives "Без поворота, 0°" and "90" gives "Поворот:
        // 90°". The hidden value is the bare number, which is what the ROTATION command needs.
        const QString text = basTONGUE::gMSG(Qvo_add::Val(r) == 0 ? kMsgNoRotation : kMsgRotation) +
                             QLatin1Char(' ') + r + QStringLiteral("°");
        MAIN::AddHiddenValueItem(*lstROT, text, r, MAIN::kHiddenValueBlanksWide);
    }
}

void frmSETTINGS::setParamControlsEnabled(bool enabled) {
    for (const SettingsParam param : kAllParams) {
        ParamFrame &frame = Frame(param);
        frame.list->setEnabled(enabled);
        frame.apply->setEnabled(enabled);
    }
}

// Empties and locks the right half, then arms the read-back from its first step. A nonzero pause
// makes it hold for some ticks first, which gives the device time to take over a setting just
// sent.
void frmSETTINGS::StartReadBack(int pause) {
    setParamControlsEnabled(false);
    for (const SettingsParam param : kAllParams)
        Frame(param).value->clear();
    txtIN_INFO->clear();
    txtUSERRESO->clear();
    for (QPushButton *button : {cmdEDID, cmdPIP, cmdKVMSETUP, cmdVW})
        button->setEnabled(false);
    ReadBack.Start(pause != 0);
    // Before the form is loaded the read-back is only armed. No step runs until the timer ticks.
    if (isLoaded())
        Timer_POLL->start();
}

void frmSETTINGS::Timer_POLL_Timer() {
    // The view is built on the first tick and then reused. It refers back to this form, which also
    // owns it.
    if (!m_readView)
        m_readView = std::make_unique<ReadView>(*this);
    ReadBack.Tick(*m_readView);
}

// Uses the same prefix as the read-back's queries, so a setting goes to the very input whose value
// is on display. OutputCommandHead does the same for the output.
QString frmSETTINGS::InputCommandHead() const {
    return QStringLiteral("SET ") + ReadBack.InputPrefix;
}

QString frmSETTINGS::OutputCommandHead() const {
    return QStringLiteral("SET ") + ReadBack.OutputPrefix;
}

// Rebuilds the label of the USER entry from the stored size and leaves that entry's index in
// gDialogIndex. Without such an entry gDialogIndex is the current selection. With 1920 and 1080
// stored, the label becomes "USER (1920x1080)" and the text field "1920x1080".
void frmSETTINGS::ShowUserResolution() {
    const MAIN::Globals &s = MAIN::g();
    const QString u = s.gUserResH.isEmpty() ? QString() : s.gUserResH + QLatin1Char('x') + s.gUserResV;
    WindowState::g().gDialogIndex = lstRESOLUTION->currentIndex();
    for (int i = 0; i < lstRESOLUTION->count(); ++i) {
        // Comparing four characters finds the plain "USER" as well as a label that already carries
        // a size, so repeated calls replace the size instead of adding another.
        if (lstRESOLUTION->itemText(i).left(4) != QLatin1String("USER"))
            continue;
        WindowState::g().gDialogIndex = i;
        lstRESOLUTION->setItemText(i,
                                   u.isEmpty() ? QStringLiteral("USER") : QStringLiteral("USER (%1)").arg(u));
        break;
    }
    txtUSERRESO->setText(u);
}

void frmSETTINGS::cmdUSERRESO_Click() {
    ShowUserResolutionDialog();
    // Has to run before the selection below, because it sets gDialogIndex to the USER entry. It
    // also runs when the dialog reports 0, which only skips the sending.
    ShowUserResolution();
    if (WindowState::g().gDialogResult == 0)
        return;
    const MAIN::Globals &s = MAIN::g();
    if (!validUserResolution(s.gUserResH) || !validUserResolution(s.gUserResV))
        return;
    IO::SendCommandList(
        OutputCommandHead() + QStringLiteral("RESO-USER ") + s.gUserResH + QLatin1Char(' ') + s.gUserResV, 0);
    lstRESOLUTION->setCurrentIndex(WindowState::g().gDialogIndex);
    StartReadBack(1);
}

void frmSETTINGS::ApplyParam(SettingsParam param) {
    // A list without selection (a reported value it does not offer) has nothing to send.
    const QString v = MAIN::ComboValue(*Frame(param).list);
    if (v.isEmpty())
        return;
    QString command;
    switch (param) {
    case SettingsParam::AudioEmb:
        command = InputCommandHead() + QStringLiteral("AUDIO-SRC ");
        break;
    case SettingsParam::Resolution:
        command = OutputCommandHead() + QStringLiteral("RESOLUTION ");
        break;
    case SettingsParam::VKA:
        command = OutputCommandHead() + QStringLiteral("VKA ");
        break;
    case SettingsParam::HDCP:
        command = OutputCommandHead() + QStringLiteral("HDCP ");
        break;
    case SettingsParam::Rotation:
        command = OutputCommandHead() + QStringLiteral("ROTATION ");
        break;
    case SettingsParam::ITC:
        command = OutputCommandHead() + QStringLiteral("ITC ");
        break;
    case SettingsParam::Auto4K:
        command = OutputCommandHead() + QStringLiteral("4K-AUTO ");
        break;
    case SettingsParam::AutoSwitch:
        // Auto switching works in full-screen view only: the view goes first.
        command = QStringLiteral("SET MULTIVIEW SINGLE|SET AUTO SWITCH ");
        break;
    case SettingsParam::HDBT:
        // Long reach and RS232 are addressed without an output prefix, just as the read-back asks
        // for them.
        command = QStringLiteral("SET LONG-REACH ");
        break;
    case SettingsParam::RS232:
        command = QStringLiteral("SET RS232-PER ");
        break;
    }
    IO::SendCommandList(command + v, 0);
    // Reads everything again after the pause, so the frames show what the device accepted and not
    // what was requested.
    StartReadBack(1);
}

void frmSETTINGS::cmdPIP_Click() {
    // Must be set before the call, which returns only when the dialog has closed. The number
    // counts from 1: index 0 gives 1, and no selection (-1) gives 0.
    WindowState::g().gDialogResult = lstOUTPUTS->currentIndex() + 1;
    ShowPipSetupDialog();
}

void frmSETTINGS::cmdVW_Click() {
    // The modal dialog keeps processing events, so a running timer would go on polling behind it.
    // Stopping the timer leaves the read-back's step untouched, and it continues from there
    // afterwards.
    Timer_POLL->stop();
    ShowVideoWallDialog();
    Timer_POLL->start();
}
