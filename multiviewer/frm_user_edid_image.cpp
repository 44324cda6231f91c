// frmUSEREDID: the EDID image: loading and saving files, reading a display's EDID from an output,
// the dump and summary, and the upload with its confirmation.
#include "multiviewer/frm_user_edid.h"

#include "multiviewer/bas_edid.h"
#include "multiviewer/bas_polltimer.h"
#include "multiviewer/io.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/window_state.h"

#include "common/bas_tongue.h"
#include "common/file_api.h"
#include "common/qvo_add.h"
#include "platform/dialogs.h"
#include "platform/do_events.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

namespace {

// Numbers of texts looked up with basTONGUE::gMSG. The first, 12, is defined again with the same
// value in frm_user_edid.cpp, so the two have to change together.
constexpr qint32 kMessageRead = 12;
constexpr qint32 kMessageFileExists = 20;
constexpr qint32 kMessageReplaceFile = 21;
constexpr qint32 kMessageWriteFailed = 22;
constexpr qint32 kMessageOutputPrompt = 32;
constexpr qint32 kMessageOutputTitle = 33;
constexpr qint32 kMessageReadingDots = 34;
constexpr qint32 kMessageFileReadFailed = 53;
constexpr qint32 kMessageFileRead = 54;
constexpr qint32 kMessageUploaded = 55;
constexpr qint32 kMessageUploadFailed = 56;
constexpr qint32 kMessageFileTitle = 57;
constexpr qint32 kMessageBadLength = 58;
constexpr qint32 kMessageFileWritten = 59;
constexpr qint32 kMessageShortEDID = 71;
constexpr qint32 kMessageNotRecognised = 77;
constexpr qint32 kMessageNativeMode = 78;
constexpr qint32 kMessageMonitorName = 79;
constexpr qint32 kMessageReadingDevice = 81;
constexpr qint32 kUploadPasses = 100; // of 100 ms: 10 s for the device's "OK"
const QString kFilter = QStringLiteral("*.bin;*.edid|*.bin;*.edid");

// The texts the dialog shows break lines with LF alone.
QString shown(QString text) {
    // The parameter is taken by value, so the replacement works on a copy and the caller's text
    // keeps its CR LF pairs.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// What went wrong with a file, by the error code FileAPI left.
QString fileErrorText(qint32 code) {
    switch (code) {
    case FileLayer::kErrorFileNotFound:
        return QStringLiteral("the file does not exist");
    case FileLayer::kErrorPathNotFound:
        return QStringLiteral("the folder does not exist");
    case FileLayer::kErrorAccessDenied:
        return QStringLiteral("access denied");
    case FileLayer::kErrorSharingViolation:
        return QStringLiteral("the file is in use");
    case FileLayer::kErrorDiskFull:
        return QStringLiteral("the disk is full");
    case FileLayer::kErrorFilenameTooLong:
        return QStringLiteral("the name is too long");
    default:
        // A code without a text of its own still reaches the user as a number, for example "error
        // 1234".
        return QStringLiteral("error %1").arg(code);
    }
}

} // namespace

// An empty value gives an empty string, so its line drops out of the summary and leaves no bare
// label. A filled one ends in CR LF, which ShowEDID reduces to LF when it sets the label.
QString frmUSEREDID::InfoLine(const QString &label, const QString &value) {
    return value.isEmpty() ? QString() : label + QStringLiteral(": ") + value + QStringLiteral("\r\n");
}

// Shows the image now held by basEDID, so callers must fill that image first, as cmdLOAD_Click and
// takeDisplayEDID do. The dump is set before parsing, which keeps data that is not recognised
// visible, with a message in place of the summary.
void frmUSEREDID::ShowEDID() {
    txtBODY->setPlainText(shown(basEDID::HexDump()));
    if (basEDID::Parse() != basEDID::kParseRecognised) {
        labEDID_INFO->setText(basTONGUE::gMSG(kMessageNotRecognised));
        return;
    }
    // The summary fields are used only past the check above, when Parse has recognised the image.
    const basEDID::State &edid = basEDID::state();
    QString info = InfoLine(basTONGUE::gMSG(kMessageNativeMode), edid.gEDIDNativeMode);
    if (!edid.gEDIDMonitorName.isEmpty())
        info += basTONGUE::gMSG(kMessageMonitorName) + u' ' + edid.gEDIDMonitorName + QStringLiteral("\r\n");
    // Only the revision is taken from the image; the leading "1." is fixed, so revision 3 shows as
    // "EDID: 1.3".
    info += InfoLine(QStringLiteral("EDID"), QStringLiteral("1.") + QString::number(edid.gEDIDRevision));
    labEDID_INFO->setText(shown(info));
}

// The dialog starts from gLastFileEDID, which cmdSAVE_Click sets; loading a file leaves it
// unchanged.
QString frmUSEREDID::ChooseFile(const QString &title, const QString &filter, bool forSaving) {
    QString name = MAIN::g().gLastFileEDID;
    const QString folder = Qvo_add::SplitPath(name);
    const Forms::FileDialogOptions options{title, filter, folder, name, false};
    return forSaving ? Forms::ShowSave(options, this) : Forms::ShowOpen(options, this);
}

void frmUSEREDID::cmdLOAD_Click() {
    // cmdAPPLY_Click raises Uploading before it sends the command and only later disables the
    // buttons, so this check also covers the stretch in between.
    if (Uploading)
        return;
    // The display is emptied and both buttons are disabled before the file is chosen. Cancelling
    // or a failed read therefore leaves Apply and Save disabled, and only a successful read
    // enables them again further down.
    txtFILE->clear();
    txtBODY->clear();
    cmdAPPLY->setEnabled(false);
    cmdSAVE->setEnabled(false);
    EDIDFilePath = ChooseFile(basTONGUE::gMSG(kMessageFileTitle), kFilter, false);
    if (EDIDFilePath.isEmpty())
        return;
    const qint32 result = basEDID::ReadFile(EDIDFilePath);
    if (result == basEDID::kReadBadLength) {
        txtSTATE->setText(basTONGUE::gMSG(kMessageBadLength));
        return;
    }
    if (result == basEDID::kReadFailed) {
        txtSTATE->setText(basTONGUE::gMSG(kMessageFileReadFailed) + QStringLiteral(" - ") +
                          fileErrorText(FileAPI::state().gLastError));
        return;
    }
    ShowEDID();
    cmdAPPLY->setEnabled(true);
    cmdSAVE->setEnabled(true);
    txtFILE->setPlainText(EDIDFilePath);
    QString state = basTONGUE::gMSG(kMessageFileRead);
    // A short file is accepted: the image can be applied and saved, and the state line merely gets
    // a second sentence about it.
    if (result == basEDID::kReadShort)
        state += u' ' + basTONGUE::gMSG(kMessageShortEDID);
    txtSTATE->setText(state);
}

// Always the whole 256-byte image, written atomically.
void frmUSEREDID::cmdSAVE_Click() {
    if (Uploading)
        return;
    txtFILE->clear();
    EDIDFilePath = ChooseFile(basTONGUE::gMSG(kMessageFileTitle), kFilter, true);
    if (EDIDFilePath.isEmpty())
        return;
    // The question comes only when something already exists at the path. Any answer but OK leaves
    // before the path is remembered or anything is written.
    if (FileAPI::PathKind(EDIDFilePath) != 0 && Forms::MsgBox(basTONGUE::gMSG(kMessageReplaceFile),
                                                              Forms::MsgButtons::OkCancel,
                                                              Forms::MsgIcon::Exclamation,
                                                              basTONGUE::gMSG(kMessageFileExists),
                                                              1,
                                                              this) != Forms::MsgAnswer::Ok)
        return;
    txtFILE->setPlainText(EDIDFilePath);
    // Remembered before writing, so the next file dialog starts from this path even when the write
    // fails.
    MAIN::g().gLastFileEDID = EDIDFilePath;
    // WriteFile returns the error code itself, 0 meaning success, whereas a failed load takes its
    // code from FileAPI's state.
    const qint32 error = basEDID::WriteFile(EDIDFilePath);
    txtSTATE->setText(error == 0 ? basTONGUE::gMSG(kMessageFileWritten)
                                 : basTONGUE::gMSG(kMessageWriteFailed) + QStringLiteral(" - ") +
                                       fileErrorText(error));
}

void frmUSEREDID::cmdREAD_Click() {
    if (Uploading)
        return;
    const int outputs = MAIN::CurrentModel().outputCount();
    // The "$" in the prompt text stands for the highest output number the user may enter.
    const QString prompt = basTONGUE::gMSG(kMessageOutputPrompt).replace(u'$', QString::number(outputs));
    const QString answer =
        Forms::InputBox(prompt, basTONGUE::gMSG(kMessageOutputTitle), QStringLiteral("1"), this);
    if (answer.isEmpty())
        return;
    const qint32 output = Qvo_add::ValLong(answer);
    // With four outputs, 1 to 4 are accepted; 0, 5 or a cancelled prompt change nothing.
    if (output < 1 || output > outputs)
        return;
    ReadOutput = output;
    txtFILE->clear();
    txtBODY->setPlainText(basTONGUE::gMSG(kMessageReadingDots));
    txtSTATE->setText(basTONGUE::gMSG(kMessageReadingDevice));
    // Only the step is set here. The next timer tick, once any settle ticks have run out, sends
    // the request for ReadOutput and disables Apply and Save until takeDisplayEDID enables them.
    ReadStep = kDisplayEDIDRequest;
    Timer_POLL->start();
}

// The reply's blank-separated hexadecimal values, low 8 bits each; missing values are 0.
void frmUSEREDID::takeDisplayEDID() {
    // Tokens are taken from a copy, so the reply slot stays intact. The loop runs over the image,
    // not the reply: surplus values are ignored, and a value such as 1FF is stored as FF.
    QString rest = IO::state().gReplyOutportEDID;
    for (quint8 &byte : basEDID::state().gEDIDData)
        byte = quint8(Qvo_add::HexToLong(Qvo_add::NextToken(rest, u' ', true)) & 0xFF);
    ShowEDID();
    cmdAPPLY->setEnabled(true);
    cmdSAVE->setEnabled(true);
    txtSTATE->setText(basTONGUE::gMSG(kMessageRead));
    // Back to idle; otherwise the next tick would go on waiting for a reply already taken.
    ReadStep = 0;
}

QString frmUSEREDID::uploadLine() const {
    // fillInputs shows the input list only at level 3. There the selected position plus 1 names
    // the input, so position 2 gives "SET IN3 EDID-USER "; without the list the command carries no
    // input number.
    QString line = lstINPUT->isHidden()
                       ? QStringLiteral("SET EDID-USER ")
                       : QStringLiteral("SET IN%1 EDID-USER ").arg(lstINPUT->currentIndex() + 1);
    QStringList bytes;
    for (quint8 byte : basEDID::state().gEDIDData)
        bytes.append(Qvo_add::LongToHex(byte, 2));
    return line + bytes.join(u' ');
}

void frmUSEREDID::cmdAPPLY_Click() {
    // The guard holds Uploading true until this method returns. A nested call does not enter, and
    // Form_Unload sees the flag and ends the wait.
    Forms::NestingGuard guard(Uploading);
    if (!guard.entered())
        return;
    const QString line = uploadLine();
    // Emptied before sending, since an "OK" left from an earlier upload would confirm this one at
    // once.
    IO::state().gReplyEDIDUser.clear();
    txtSTATE->setText(QStringLiteral("."));
    IO::SendCommandList(line, 0);
    // Each upload starts from 0, so the dialog's result is that of the last upload: a failure
    // after a confirmed one leaves 0.
    WindowState::g().gDialogResult = 0;
    disableActions();
    if (awaitUploadConfirmation())
        WindowState::g().gDialogResult = 1;
    restoreActions();
    txtSTATE->setText(
        basTONGUE::gMSG(WindowState::g().gDialogResult == 1 ? kMessageUploaded : kMessageUploadFailed));
}

// Lets events run in passes of 100 ms until the device says "OK" (exactly), the passes are used
// up, or the dialog is closed.
bool frmUSEREDID::awaitUploadConfirmation() {
    for (int pass = 0; pass < kUploadPasses && !m_closing; ++pass) {
        // Events run during the pause, which lets the reply arrive and the dialog be closed. The
        // reply is checked after the pause, so an "OK" from the last pass still counts.
        basPOLLTIMER::state().pause(basPOLLTIMER::kWaitPassMs);
        if (IO::state().gReplyEDIDUser == QLatin1String("OK"))
            return true;
        txtSTATE->setText(txtSTATE->text() + u'.');
    }
    return false;
}

// The actions that must not run inside the upload's wait: a second upload, loading, saving,
// reading a display, changing the input or the mode.  Closing stays possible.
void frmUSEREDID::disableActions() {
    m_disabledForUpload.clear();
    for (QWidget *action :
         std::initializer_list<QWidget *>{cmdAPPLY, cmdLOAD, cmdSAVE, cmdREAD, cmdEDID, lstINPUT, lstEDID}) {
        // Only actions enabled at this moment are recorded, so that restoreActions does not enable
        // one that was already disabled, such as cmdEDID during a mode read.
        if (action->isEnabled()) {
            m_disabledForUpload.append(action);
            action->setEnabled(false);
        }
    }
}

void frmUSEREDID::restoreActions() {
    for (QWidget *action : std::as_const(m_disabledForUpload))
        action->setEnabled(true);
    m_disabledForUpload.clear();
}
