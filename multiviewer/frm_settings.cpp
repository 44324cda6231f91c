// frmSETTINGS: opening, language, model selection, the link section, the end user's rights and
// the user's names of inputs and outputs.
#include "multiviewer/frm_settings.h"

#include "multiviewer/io.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/main_lookups.h"
#include "multiviewer/main_settings.h"
#include "multiviewer/window_state.h"

#include "common/bas_tongue.h"
#include "common/com_port_detect.h"
#include "common/qvo_add.h"

#include "platform/dialogs.h"

#include <QTimer>

namespace {

constexpr int kMsgModelChange = 73; // "Изменение модели прибора приведёт к сбросу ... Вы уверены?"
constexpr int kMsgModelChangeTitle = 74; // "Изменение модели прибора"
constexpr int kComPorts = 63;
constexpr int kMaxIPAddress = 15; // characters of a dotted address
constexpr int kMaxIPPort = 5;     // digits of a port number
constexpr int kMaxName = 50;      // characters of a user's name of a port
constexpr int kNameGap = 5;       // blanks between the model's and the user's name in the lists

/// The link is reopened at once after every change; the simulator has no link to open.
void reopenLink() {
    if (MAIN::g().gSimulate == 0)
        IO::OpenLink();
}

/// Item n of DefaultIPParameters ("address,mask,gateway,port"), trimmed.
QString defaultIPItem(int n) {
    // Callers count the items from 1 and split() from 0, so the port, item 4, is at index 3.
    const QStringList items = MAIN::CurrentModel().DefaultIPParameters.split(QLatin1Char(','));
    return Qvo_add::Trim(MAIN::SafeItem(items, n - 1));
}

QString defaultIPAddress() {
    return Qvo_add::NormalizeIP(defaultIPItem(1));
}

int defaultIPPort() {
    // A value of 0 becomes 1 and 70000 becomes 65535, so the result is a usable port number.
    return Qvo_add::Clamp(1, 65535, Qvo_add::ValLong(defaultIPItem(4)));
}

/// Grows the name list until it has entry n, and stores the first 50 characters of the text there.
void storeName(QStringList &names, int n, const QString &text) {
    if (n < 1)
        return;
    // Names are kept at their port number, with index 0 unused. Storing name 3 in an empty list
    // first appends four empty entries, 0 to 3.
    while (names.size() <= n)
        names.append(QString());
    // Control characters go first, so they do not use up any of the 50 places.
    names[n] = MAIN::StripControlCharacters(text).left(kMaxName);
}

} // namespace

frmSETTINGS::frmSETTINGS(QWidget *owner) : Form(QStringLiteral("frmSETTINGS"), owner) {
    createControls();
    connectSignals();
    setBorderStyle(Forms::BorderStyle::FixedSingle);
}

// Fills the dialog from the settings by selecting a row and then calling its click handler, so
// opening takes the same path as a choice by the user. The model comes before the link type,
// because the link section depends on the current model.
void frmSETTINGS::Form_Load() {
    setCaption(QString::fromUtf8("Настройки ") + WindowState::g().gProgramTitle);
    ReadBack = SettingsReadBack{};
    txtVERSION->clear();
    // Has to run before the link section is filled, as ShowLinkSettings looks up the device names
    // in gComPortList.
    COMPortDetect::ListComPorts();
    basTONGUE::ApplyToForm(this);

    const basTONGUE::State &tongue = basTONGUE::state();
    lstTONGUE->clear();
    // Entry 0 is skipped in both lists, so language k stands in row k - 1.
    for (int k = 1; k < tongue.gTongueCodes.size(); ++k)
        lstTONGUE->addItem(tongue.gTongueCodes.at(k) + QLatin1Char(' ') +
                           MAIN::SafeItem(tongue.gTongueNames, k));
    // Nothing stays selected when the stored language is not among the codes.
    lstTONGUE->setCurrentIndex(-1);
    for (int k = 1; k < tongue.gTongueCodes.size(); ++k) {
        if (tongue.gTongueCodes.at(k) == MAIN::g().gTongue) {
            lstTONGUE->setCurrentIndex(k - 1);
            lstTONGUE_Click();
        }
    }

    const MAIN::Globals &s = MAIN::g();
    lstMODEL->clear();
    for (int i = 1; i < s.gModels.size(); ++i)
        lstMODEL->addItem(s.gModels.at(i).Name);
    // Model n stands in row n - 1; a stored number outside the list selects the first row.
    lstMODEL->setCurrentIndex(s.gCurModel >= 1 && s.gCurModel < s.gModels.size() ? s.gCurModel - 1 : 0);
    lstMODEL_Click();

    const int type = s.gCommunicationType;
    // A stored type other than 1 or 2 is shown as 0, and the handler called next writes the shown
    // row back to the setting and reopens the link.
    lstCOMM_TYPE->setCurrentIndex(type == 1 || type == 2 ? type : 0);
    lstCOMM_TYPE_Click();
}

// Ends the read-back together with the dialog; Cancel is not touched, so closing is not refused
// here.
void frmSETTINGS::Form_Unload(bool &Cancel) {
    Q_UNUSED(Cancel)
    ReadBack.Stop();
}

// --- Language ----------------------------------------------------------------------------------

void frmSETTINGS::lstTONGUE_Click() {
    if (lstTONGUE->currentIndex() < 0)
        return;
    QString item = lstTONGUE->currentText();
    // Rows read "code name", so the text up to the first blank is the code; it is taken from a
    // copy because NextToken shortens its argument.
    MAIN::g().gTongue = Qvo_add::NextToken(item, QLatin1Char(' '), false).toUpper();
    cmdAPPLY_TONGUE->show();
}

// --- Model ---------------------------------------------------------------------------------------

void frmSETTINGS::lstMODEL_Click() {
    MAIN::Globals &s = MAIN::g();
    const int i = lstMODEL->currentIndex() + 1;
    if (i < 1)
        return;
    // With no model chosen so far (0) there is nothing to lose, so no question is asked and the
    // link settings stay.
    const bool change = i != s.gCurModel && s.gCurModel > 0;
    if (change) {
        const Forms::MsgAnswer answer = Forms::MsgBox(basTONGUE::gMSG(kMsgModelChange),
                                                      Forms::MsgButtons::OkCancel,
                                                      Forms::MsgIcon::Exclamation,
                                                      basTONGUE::gMSG(kMsgModelChangeTitle),
                                                      1,
                                                      this);
        if (answer != Forms::MsgAnswer::Ok) {
            // The old row is selected again and the handler repeated. The row now equals
            // gCurModel, so the second pass asks nothing and only rebuilds the dialog for the old
            // model.
            lstMODEL->setCurrentIndex(s.gCurModel - 1);
            lstMODEL_Click();
            return;
        }
    }
    // Set before the calls below, which work on the current model. Output and input return to 1
    // because the chosen model may not have the old numbers.
    s.gCurModel = i;
    s.gCurOutput = 1;
    s.gCurInput = 1;
    if (change) {
        resetLinkToModelDefaults();
        IO::SimInitTable(); // the simulator plays the chosen model for the read-back that follows
    }
    RebuildForModel();
}

void frmSETTINGS::resetLinkToModelDefaults() {
    MAIN::Globals &s = MAIN::g();
    const MAIN::DeviceModel &model = MAIN::CurrentModel();
    s.gCommunicationType = model.DefaultCommunicationType;
    s.gComBaud = model.DefaultComBaud;
    s.gIPAddr = defaultIPAddress();
    s.gIPPort = defaultIPPort();
    lstCOMM_TYPE->setCurrentIndex(
        s.gCommunicationType == 1 || s.gCommunicationType == 2 ? s.gCommunicationType : 0);
    ShowLinkSettings();
    // Comes after ShowLinkSettings, which may still replace a baud rate that the model does not
    // offer.
    reopenLink();
}

// --- Link ----------------------------------------------------------------------------------------

void frmSETTINGS::ShowLinkSettings() {
    const MAIN::Globals &s = MAIN::g();
    const MAIN::DeviceModel &model = MAIN::CurrentModel();
    const QList<COMPortDetect::ComPortEntry> &ports = COMPortDetect::state().gComPortList;
    lstCOMPORT->clear();
    // Every number gets a row, whether or not a device was found, so row n - 1 is port n and a
    // port that is absent now can still be chosen. A detected one reads like "3. " followed by its
    // device.
    for (int n = 1; n <= kComPorts; ++n) {
        QString item = QString::number(n);
        for (int k = 1; k < ports.size(); ++k) {
            if (ports.at(k).Number == n)
                item += QStringLiteral(". ") + ports.at(k).Device;
        }
        lstCOMPORT->addItem(item);
    }
    lstCOMPORT->setCurrentIndex(s.gComPort >= 1 && s.gComPort <= kComPorts ? s.gComPort - 1 : -1);
    txtIPADDR->setText(s.gIPAddr);
    txtIPPORT->setText(QString::number(s.gIPPort));
    // Any type but 0 shows the IP fields. A model without IPSupport gets the information label
    // there in place of the defaults button.
    if (s.gCommunicationType != 0) {
        FrameCOM->hide();
        labCOM_INFO->setVisible(model.IPSupport.isEmpty());
        cmdIPDEFAULTS->setVisible(!model.IPSupport.isEmpty());
        FrameIP->show();
    } else {
        FrameIP->hide();
        // Called only for the serial link, because it may overwrite gComBaud and reopen the link.
        fillBaudList();
        FrameCOM->show();
    }
    chkKEEPALIVE->setChecked(s.gPollConnection != 0);
}

void frmSETTINGS::fillBaudList() {
    const MAIN::DeviceModel &model = MAIN::CurrentModel();
    lstBAUD->clear();
    int defaultItem = -1;
    for (int k = 1; k < model.ComBauds.size(); ++k) {
        const QString &rate = model.ComBauds.at(k);
        // The count before the item is added is the row it will get; only the first match is kept.
        if (rate == model.DefaultComBaud && defaultItem < 0)
            defaultItem = lstBAUD->count();
        lstBAUD->addItem(rate == model.DefaultComBaud ? rate + QStringLiteral("  *") : rate);
    }
    // Keeps the list from being empty, so that a row can be selected below.
    if (lstBAUD->count() == 0)
        lstBAUD->addItem(QStringLiteral("9600"));
    int chosen = -1;
    for (int i = 0; i < lstBAUD->count() && chosen < 0; ++i) {
        // Compared through ItemValue because the default's row carries a star after the rate.
        if (MAIN::ItemValue(lstBAUD->itemText(i)) == MAIN::g().gComBaud)
            chosen = i;
    }
    // The stored rate comes first, then the model's default, then the first row.
    lstBAUD->setCurrentIndex(chosen >= 0 ? chosen : qMax(defaultItem, 0));
    // A stored rate the model does not offer is replaced by the one shown.
    const QString shown = MAIN::ItemValue(lstBAUD->currentText());
    // The handler reopens the link, so it is called only when the rate really differs.
    if (shown != MAIN::g().gComBaud)
        lstBAUD_Click();
}

void frmSETTINGS::lstCOMM_TYPE_Click() {
    MAIN::g().gCommunicationType = qMax(lstCOMM_TYPE->currentIndex(), 0);
    ShowLinkSettings();
    reopenLink();
}

void frmSETTINGS::lstCOMPORT_Click() {
    if (lstCOMPORT->currentIndex() < 0)
        return;
    MAIN::g().gComPort = lstCOMPORT->currentIndex() + 1;
    reopenLink();
}

void frmSETTINGS::lstBAUD_Click() {
    if (lstBAUD->currentIndex() < 0)
        return;
    QString item = Qvo_add::Trim(lstBAUD->currentText());
    // Cuts at the first blank, so "9600  *" is stored as "9600".
    MAIN::g().gComBaud = Qvo_add::Trim(Qvo_add::NextToken(item, QLatin1Char(' '), false));
    reopenLink();
}

void frmSETTINGS::cmdCOMDEFAULTS_Click() {
    if (lstBAUD->count() == 0)
        return;
    lstBAUD->setCurrentIndex(0);
    lstBAUD_Click();
}

void frmSETTINGS::cmdIPAPPLY_Click() {
    MAIN::Globals &s = MAIN::g();
    s.gIPAddr = Qvo_add::NormalizeIP(Qvo_add::Trim(txtIPADDR->text()).left(kMaxIPAddress));
    // The text is cut to five characters before it is read; "70000" then becomes 65535, and 0
    // becomes 1.
    s.gIPPort = Qvo_add::Clamp(1, 65535, Qvo_add::ValLong(Qvo_add::Trim(txtIPPORT->text()).left(kMaxIPPort)));
    reopenLink();
}

// Fills the two boxes only; the settings and the link change when cmdIPAPPLY_Click takes the
// values over.
void frmSETTINGS::cmdIPDEFAULTS_Click() {
    txtIPADDR->setText(defaultIPAddress());
    txtIPPORT->setText(QString::number(defaultIPPort()));
}

void frmSETTINGS::chkKEEPALIVE_Click() {
    MAIN::g().gPollConnection = chkKEEPALIVE->isChecked() ? 1 : 0;
}

// --- End-user rights -----------------------------------------------------------------------------

void frmSETTINGS::chkUSER_LAYOUTS_Click() {
    MAIN::g().gUserAllowAlterLayouts = chkUSER_LAYOUTS->isChecked() ? 1 : 0;
}

void frmSETTINGS::lstUSER_SHOWL_Click() {
    if (lstUSER_SHOWL->currentIndex() >= 0)
        MAIN::g().gUserLayoutVariants = Qvo_add::ValLong(MAIN::ComboValue(*lstUSER_SHOWL));
}

void frmSETTINGS::chkUSER_LOG_Click() {
    MAIN::g().gUserShowLog = chkUSER_LOG->isChecked() ? 1 : 0;
}

void frmSETTINGS::chkUSER_PRESETS_Click() {
    const bool on = chkUSER_PRESETS->isChecked();
    MAIN::g().gUserShowPresets = on ? 1 : 0;
    // The two dependent rights are only greyed out; their settings keep their values and apply to
    // the boxes again when presets are turned back on.
    chkUSER_ALTERPRESETS->setEnabled(on);
    chkUSER_FNPRESETS->setEnabled(on);
}

void frmSETTINGS::chkUSER_ALTERPRESETS_Click() {
    MAIN::g().gUserAllowAlterPresets = chkUSER_ALTERPRESETS->isChecked() ? 1 : 0;
}

void frmSETTINGS::chkUSER_FNPRESETS_Click() {
    MAIN::g().gUserAllowFNPresets = chkUSER_FNPRESETS->isChecked() ? 1 : 0;
}

void frmSETTINGS::chkUSER_KVM_Click() {
    const bool on = chkUSER_KVM->isChecked();
    MAIN::g().gUserShowKVM = on ? 1 : 0;
    // The forced KVM mode matters only when the end user has no KVM control.
    lstUSER_KVM->setEnabled(!on);
}

void frmSETTINGS::lstUSER_KVM_Click() {
    if (lstUSER_KVM->currentIndex() >= 0)
        MAIN::g().gUserForceKVMMode = MAIN::ComboValue(*lstUSER_KVM);
}

// --- Inputs and outputs --------------------------------------------------------------------------

void frmSETTINGS::lstINPUTS_Click() {
    const int n = lstINPUTS->currentIndex() + 1;
    if (n < 1)
        return;
    // Set before the name is shown, because txtINPUT_Change files the text of the box under
    // gCurInput and would otherwise rename the previous input.
    MAIN::g().gCurInput = n;
    txtINPUT->setText(MAIN::GetInputName(n, 0));
    txtINPUT->setEnabled(true);
    // Set before the read-back starts: input 3 gives "IN3 ", while a model without signal
    // detection gets an empty prefix.
    ReadBack.InputPrefix =
        MAIN::CurrentModel().InputSignalDetection != 0 ? QStringLiteral("IN%1 ").arg(n) : QString();
    StartReadBack(0);
}

void frmSETTINGS::txtINPUT_Change() {
    const int n = MAIN::g().gCurInput;
    // The number comes from the settings, not from the list, so it is checked against the rows
    // before item n - 1 is changed.
    if (n < 1 || n > lstINPUTS->count())
        return;
    // Stored first, since the row below is built from GetInputName and so follows the stored name
    // rather than the raw text.
    storeName(MAIN::g().gUserInputName, n, txtINPUT->text());
    lstINPUTS->setItemText(n - 1,
                           MAIN::SafeItem(MAIN::CurrentModel().DefaultInputNames, n) +
                               QString(kNameGap, QLatin1Char(' ')) + MAIN::GetInputName(n, 0));
}

void frmSETTINGS::lstOUTPUTS_Click() {
    const int m = lstOUTPUTS->currentIndex() + 1;
    if (m < 1)
        return;
    MAIN::g().gCurOutput = m;
    txtOUTNAME->setText(MAIN::GetOutputName(m));
    txtOUTNAME->setEnabled(true);
    // The number is given only where there is a choice: output 2 of several is "OUT2 ", a single
    // output just "OUT ".
    ReadBack.OutputPrefix =
        MAIN::CurrentModel().outputCount() >= 2 ? QStringLiteral("OUT%1 ").arg(m) : QStringLiteral("OUT ");
    StartReadBack(0);
}

void frmSETTINGS::txtOUTNAME_Change() {
    // Unlike for the inputs, the selected row itself gives the number, so without a selection
    // nothing is stored.
    const int n = lstOUTPUTS->currentIndex() + 1;
    if (n < 1)
        return;
    storeName(MAIN::g().gUserOutputName, n, txtOUTNAME->text());
    lstOUTPUTS->setItemText(
        n - 1, QString::number(n) + QString(kNameGap, QLatin1Char(' ')) + MAIN::GetOutputName(n));
}
