// frmUSEREDID: design time, opening, the EDID mode and the read state machine.  Files, the
// display's EDID, the dump and the upload: frm_user_edid_image.cpp.
#include "multiviewer/frm_user_edid.h"

#include "multiviewer/bas_polltimer.h"
#include "multiviewer/io.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/main_lookups.h"
#include "multiviewer/window_state.h"

#include "common/bas_tongue.h"

#include "platform/designed_fonts.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <initializer_list>

namespace {

constexpr int kPollMs = 200;
constexpr qint32 kModeTicks = 30;         // 6 s for the EDID mode
constexpr qint32 kDisplayEDIDTicks = 100; // 20 s for a display's EDID
constexpr qint32 kSettleTicks = 5;        // 1 s after a mode change
constexpr qint32 kLastNoAnswerStep = 1010;
constexpr qint32 kMessageReading = 11;
constexpr qint32 kMessageRead = 12;
constexpr qint32 kMessageReadError = 13;
constexpr int kWidth = 9600;
constexpr int kHeight = 7680;
constexpr int kFrameHeight = 5340;
constexpr int kInputRowHeight = 480; // from the input row's top to the mode row's
constexpr int kModeRowTop = 630;     // the mode row's top below the input row
constexpr int kFileRowHeight = 600;  // from the file box's top to the frame's

} // namespace

frmUSEREDID::frmUSEREDID(QWidget *owner) : Form(QStringLiteral("frmUSEREDID"), owner) {
    createControls();
    connectSignals();
}

void frmUSEREDID::ShowDialog(QWidget *owner) {
    frmUSEREDID dialog(owner);
    dialog.ShowModal();
}

void frmUSEREDID::createControls() {
    setCaption(QStringLiteral("Управление EDID"));
    setClientSize(kWidth, kHeight);
    setBorderStyle(Forms::BorderStyle::FixedSingle);
    txtFILE = add<QPlainTextEdit>(QStringLiteral("txtFILE"), {120, 1680, 9360, 495});
    txtFILE->setReadOnly(true);
    txtFILE->setPlainText(QStringLiteral("-"));
    txtSTATE = add<QLabel>(QStringLiteral("txtSTATE"), {120, 1080, 7800, 495});
    txtSTATE->setText(QStringLiteral("-"));
    txtSTATE->setWordWrap(true);
    labINPUT = add<QLabel>(QStringLiteral("labINPUT"), {120, 150, 2400, 315});
    labINPUT->setText(QStringLiteral("Настроить для входа:"));
    lstINPUT = add<QComboBox>(QStringLiteral("lstINPUT"), {2640, 120, 3600, 345});
    labEDID = add<QLabel>(QStringLiteral("labEDID"), {120, kModeRowTop, 2400, 315});
    labEDID->setText(QStringLiteral("Режим EDID:"));
    lstEDID = add<QComboBox>(QStringLiteral("lstEDID"), {2640, 600, 3600, 345});
    txtEDID = add<QLineEdit>(QStringLiteral("txtEDID"), {6360, 600, 1560, 345});
    txtEDID->setReadOnly(true);
    txtEDID->setText(QStringLiteral("-"));
    cmdEDID = add<QPushButton>(QStringLiteral("cmdEDID"), {8040, 585, 1440, 375});
    cmdEDID->setText(QStringLiteral("Применить"));
    cmdOK = add<QPushButton>(QStringLiteral("cmdOK"), {8040, 1080, 1440, 435});
    cmdOK->setText(QStringLiteral("Выход"));
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);
    createUserEDIDFrame();
    Timer_POLL = addTimer(QStringLiteral("Timer_POLL"), kPollMs, false);
}

// The frame lies at the bottom, so that a model without user EDIDs only loses the frame's height.
void frmUSEREDID::createUserEDIDFrame() {
    FrameUSEREDID = add<QGroupBox>(QStringLiteral("FrameUSEREDID"), {120, 2280, 9360, kFrameHeight});
    FrameUSEREDID->setTitle(QStringLiteral("Особый EDID (режим USER)"));
    txtBODY = add<QPlainTextEdit>(QStringLiteral("txtBODY"), {120, 300, 6240, 3900}, FrameUSEREDID);
    txtBODY->setReadOnly(true);
    txtBODY->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtBODY->setFont(Forms::DesignedFont(QStringLiteral("Courier New"), 8.25));
    txtBODY->setToolTip(QStringLiteral("Считанные данные, 256 байтов"));
    const auto button = [this](const char *name, const char *caption, int top) {
        auto *b = add<QPushButton>(QString::fromLatin1(name), {6480, top, 2760, 435}, FrameUSEREDID);
        b->setText(QString::fromUtf8(caption));
        return b;
    };
    cmdREAD = button("cmdREAD", "Загрузить EDID с выхода...", 300);
    cmdLOAD = button("cmdLOAD", "Выбрать файл с EDID...", 840);
    cmdSAVE = button("cmdSAVE", "Сохранить в файл...", 1380);
    cmdSAVE->setEnabled(false);
    cmdAPPLY = button("cmdAPPLY", "Загрузить", 3765);
    cmdAPPLY->setEnabled(false);
    labEDID_INFO = add<QLabel>(QStringLiteral("labEDID_INFO"), {120, 4320, 9120, 900}, FrameUSEREDID);
    labEDID_INFO->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void frmUSEREDID::connectSignals() {
    connect(Timer_POLL, &QTimer::timeout, this, &frmUSEREDID::Timer_POLL_Timer);
    connect(lstINPUT, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            lstINPUT_Click();
    });
    connect(cmdEDID, &QPushButton::clicked, this, &frmUSEREDID::cmdEDID_Click);
    connect(cmdLOAD, &QPushButton::clicked, this, &frmUSEREDID::cmdLOAD_Click);
    connect(cmdSAVE, &QPushButton::clicked, this, &frmUSEREDID::cmdSAVE_Click);
    connect(cmdAPPLY, &QPushButton::clicked, this, &frmUSEREDID::cmdAPPLY_Click);
    connect(cmdREAD, &QPushButton::clicked, this, &frmUSEREDID::cmdREAD_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmUSEREDID::cmdOK_Click);
}

qint32 frmUSEREDID::level() const {
    return MAIN::CurrentModel().UserEDIDSupport;
}

// The input number of the mode commands: the selected input's position + 1 (0 without an input
// list) on levels above 1, nothing below.
QString frmUSEREDID::inputPart() const {
    return level() > 1 ? QString::number(lstINPUT->currentIndex() + 1) : QString();
}

void frmUSEREDID::Form_Load() {
    basTONGUE::ApplyToForm(this);
    WindowState::g().gDialogResult = 0;
    m_closing = false;
    fillInputs();
    fillModes();
    const bool userEDID = level() > 0;
    FrameUSEREDID->setVisible(userEDID);
    txtFILE->setVisible(userEDID); // the file of a user EDID
    placeRows(lstINPUT->isVisibleTo(this), userEDID);
    if (userEDID) {
        txtBODY->clear();
        cmdREAD->setVisible(level() > 2);
    }
    EDIDFilePath.clear();
    txtFILE->clear();
    RestartRead(false);
}

// What the model does not offer leaves no empty band: without the input choice the rows below move
// up into its place, and without user EDIDs the window ends below the state line.
void frmUSEREDID::placeRows(bool inputs, bool userEDID) {
    int height = kHeight;
    // Measured from where the mode row stands now, so that a second load places nothing twice.
    const int up = Forms::Top(labEDID) - (inputs ? kModeRowTop : kModeRowTop - kInputRowHeight);
    for (QWidget *row : std::initializer_list<QWidget *>{
             labEDID, lstEDID, txtEDID, cmdEDID, txtSTATE, cmdOK, txtFILE, FrameUSEREDID})
        Forms::setTop(row, Forms::Top(row) - up);
    if (!inputs)
        height -= kInputRowHeight;
    if (!userEDID)
        height -= kFileRowHeight + kFrameHeight;
    setClientSize(kWidth, height);
}

void frmUSEREDID::fillInputs() {
    const bool inputs = level() == 3;
    m_filling = true;
    if (inputs) {
        lstINPUT->clear();
        for (int n = 1; n <= MAIN::CurrentModel().inputCount(); ++n)
            lstINPUT->addItem(QStringLiteral("%1  %2").arg(n).arg(MAIN::GetInputName(n, 1)));
        lstINPUT->setCurrentIndex(lstINPUT->count() > 0 ? 0 : -1);
    }
    m_filling = false;
    lstINPUT->setVisible(inputs);
    labINPUT->setVisible(inputs);
}

void frmUSEREDID::fillModes() {
    const MAIN::DeviceModel &model = MAIN::CurrentModel();
    lstEDID->clear();
    for (qsizetype i = 1; i < model.EDIDModes.size(); ++i) {
        const QString &mode = model.EDIDModes.at(i);
        const QString text = mode == model.DefaultEDID ? mode + QStringLiteral("  *") : mode;
        MAIN::AddHiddenValueItem(*lstEDID, text, mode, MAIN::kHiddenValueBlanksWide);
    }
}

void frmUSEREDID::RestartRead(bool wait) {
    // A display's EDID still awaited is abandoned: the dump no longer says it is being read.
    if (ReadStep == kDisplayEDIDRequest || ReadStep == kDisplayEDIDAwait)
        txtBODY->clear();
    lstEDID->setEnabled(false);
    cmdEDID->setEnabled(false);
    txtEDID->clear();
    txtSTATE->setText(basTONGUE::gMSG(kMessageReading));
    SettleTicks = wait ? kSettleTicks : 0;
    ReadStep = 1;
    Timer_POLL->start();
}

void frmUSEREDID::Timer_POLL_Timer() {
    if (SettleTicks > 0) {
        --SettleTicks;
        return;
    }
    IO::ReplySlots &replies = IO::state();
    switch (ReadStep) {
    case 0:
        ReadCountdown = 0;
        return;
    case 1:
        basPOLLTIMER::PollSend(replies.gReplyEDIDMode,
                               QStringLiteral("IN") + inputPart() + QStringLiteral(" EDIDMODE"),
                               ReadCountdown,
                               ReadStep,
                               kModeTicks);
        return;
    case 2:
        if (!basPOLLTIMER::PollWait(replies.gReplyEDIDMode, ReadCountdown, ReadStep))
            showMode();
        return;
    case kDisplayEDIDRequest:
        cmdAPPLY->setEnabled(false);
        cmdSAVE->setEnabled(false);
        basPOLLTIMER::PollSend(replies.gReplyOutportEDID,
                               QStringLiteral("OUT%1 OUTPORT-EDID").arg(ReadOutput),
                               ReadCountdown,
                               ReadStep,
                               kDisplayEDIDTicks);
        return;
    case kDisplayEDIDAwait:
        if (!basPOLLTIMER::PollWait(replies.gReplyOutportEDID, ReadCountdown, ReadStep))
            takeDisplayEDID();
        else if (ReadStep == basPOLLTIMER::kNoAnswerStep)
            txtBODY->setPlainText(basTONGUE::gMSG(kMessageReadError)); // in place of "reading..."
        return;
    default:
        txtSTATE->setText(basTONGUE::gMSG(kMessageReadError));
        if (++ReadStep > kLastNoAnswerStep)
            ReadStep = 1;
        return;
    }
}

void frmUSEREDID::showMode() {
    basPOLLTIMER::ShowPolledValue(*lstEDID, *cmdEDID, *txtEDID, IO::state().gReplyEDIDMode);
    txtSTATE->setText(basTONGUE::gMSG(kMessageRead));
    ReadStep = 0;
}

void frmUSEREDID::lstINPUT_Click() {
    RestartRead(false);
}

// The device's new mode is read back once it has had a second to take it.
void frmUSEREDID::cmdEDID_Click() {
    const QString mode = MAIN::ComboValue(*lstEDID);
    IO::SendCommandList(QStringLiteral("SET IN") + inputPart() + QStringLiteral(" EDIDMODE ") + mode, 0);
    RestartRead(true);
}

void frmUSEREDID::cmdOK_Click() {
    Unload();
}

// Closing while an upload waits ends the wait; the dialog goes at once.
void frmUSEREDID::Form_Unload(bool &Cancel) {
    Q_UNUSED(Cancel)
    if (Uploading)
        m_closing = true;
}
