// frmMAIN: start-up, shut-down, the settings button and the routing of control events.
#include "multiviewer/frm_main.h"

#include "multiviewer/frm_main_pictures.h"
#include "multiviewer/frm_main_poll_port.h"
#include "multiviewer/main_command_line.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/main_layouts.h"
#include "multiviewer/main_models.h"
#include "multiviewer/main_settings.h"
#include "multiviewer/window_state.h"

#include "common/about_texts.h"
#include "common/bas_dunce2.h"
#include "common/bas_tongue.h"
#include "common/form_startup_position.h"

#include "platform/caption_fit.h"
#include "platform/dialogs.h"
#include "platform/do_events.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kMsgPleaseWait = 88; // "Подождите..."

} // namespace

frmMAIN::frmMAIN(QWidget *owner) : Form(QStringLiteral("frmMAIN"), owner) {
    // The first argument is the program's own path, so it is dropped before Form_Load hands the
    // rest to ParseCommandLine.
    Arguments = QCoreApplication::arguments().mid(1);
    createControls();
    connectSignals();
    setBorderStyle(Forms::BorderStyle::FixedSingle);
}

void frmMAIN::connectSignals() {
    connect(cmdSETTINGS, &QPushButton::clicked, this, &frmMAIN::cmdSETTINGS_Click);
    connect(Timer_POLL, &QTimer::timeout, this, &frmMAIN::Timer_POLL_Timer);
    connect(Timer_BLINK, &QTimer::timeout, this, &frmMAIN::Timer_BLINK_Timer);
    connect(cmdFREEZE, &QPushButton::clicked, this, &frmMAIN::cmdFREEZE_Click);
    // activated comes only from a choice by the user, so filling the list or setting its index
    // from code does not call a preset.
    connect(lstPRESETS, &QComboBox::activated, this, [this] { lstPRESETS_Click(); });
    connect(cmdPRESETS, &QPushButton::clicked, this, &frmMAIN::cmdPRESETS_Click);
    for (const auto &[index, button] : cmdOUT) {
        // The index is copied into the lambda, because the click comes long after this loop has
        // ended.
        connect(button, &QPushButton::clicked, this, [this, i = index] { cmdOUT_Click(i); });
        // clicked reports the left button only; the filter also lets cmdOUT_MouseDown see the
        // other mouse buttons.
        button->installEventFilter(this);
    }
    for (const auto &[index, label] : labOUT)
        label->installEventFilter(this);
    for (const auto &[index, button] : cmdWIN)
        connect(button, &QPushButton::clicked, this, [this, i = index] { cmdWIN_Click(i); });
    for (const auto &[index, box] : boxWIN)
        box->installEventFilter(this);
    for (const auto &[index, mark] : imgSTOP)
        mark->installEventFilter(this);
    connectLayoutSignals();
    connectLink();
    connectPanelSignals();
}

void frmMAIN::connectLayoutSignals() {
    for (const auto &[index, button] : cmdLAYOUT)
        connect(button, &QPushButton::clicked, this, [this, i = index] { cmdLAYOUT_Click(i); });
    for (const auto &[index, image] : imgLAYOUT)
        image->installEventFilter(this);
    for (const auto &[index, box] : txtDESCR)
        connect(box, &QLineEdit::textChanged, this, [this, i = index] { txtDESCR_Change(i); });
    for (const auto &[index, button] : cmdVARIANT)
        connect(button, &QPushButton::clicked, this, [this, i = index] { cmdVARIANT_Click(i); });
}

namespace {

/// The index of the object in the control array, or -1.
template <class W> int indexIn(const Forms::ControlArray<W> &array, const QObject *object) {
    for (const auto &[index, element] : array) {
        if (element == object)
            return index;
    }
    return -1;
}

} // namespace

bool frmMAIN::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::MouseButtonPress)
        return Form::eventFilter(watched, event);
    // The cast is valid only because other event types have already returned above.
    const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
    if (const int i = indexIn(cmdOUT, watched); i >= 0)
        cmdOUT_MouseDown(i, button);
    else if (const int j = indexIn(labOUT, watched); j >= 0)
        labOUT_MouseDown(j, button);
    else if (const int k = indexIn(boxWIN, watched); k >= 0)
        boxWIN_MouseDown(k, button);
    else if (const int m = indexIn(imgSTOP, watched); m >= 0)
        imgSTOP_Click(m);
    else if (const int n = indexIn(imgLAYOUT, watched); n >= 0)
        imgLAYOUT_Click(n);
    // The event is passed on even after a handler has run. Returning true here would swallow the
    // press, and the output buttons would no longer emit clicked.
    return Form::eventFilter(watched, event);
}

void frmMAIN::Form_Load() {
    WindowState::Globals &w = WindowState::g();
    setLinkState(1);
    AudioMuted = 0;
    MainAudioOn = 1;
    FillingControls = 0;
    Poll = MainPollMachine{};
    SlotDefaultId = {};
    SlotLayout = {};
    FreezeState = {};
    OutputOfButton = {};
    ResetPollCache();
    replyMultiviewSync().clear();
    // From here the order matters: the settings supply the window position used by PlaceForm, and
    // the language must be loaded before tellUnreadSettings shows its text.
    MAIN::ParseCommandLine(Arguments);
    CloseLink();
    basDunce2::state().gDecodeKey.clear();
    w.gProgramTitle = basDunce2::DecodeText(QString::fromLatin1(AboutTexts::kMultiviewerTitle));
    w.gSwapCaption = labSRC(100)->text();        // as designed; each language load gives its own
    w.gInitialHeight = Forms::toTwips(height()); // the client area, as the window's designed size counts it
    // Colours and the frame width are taken from the controls as designed, before RebuildForModel
    // places the panels for the current model.
    NormalColor = MainPictures::BackColor(cmdWIN(0));
    SelectedColor = MainPictures::BackColor(cmdS);
    FlashColor = MainPictures::BackColor(cmdA);
    InitialLayoutWidth = Forms::Width(FrameLAYOUT);
    basTONGUE::ListLanguages();
    MAIN::LoadModels();
    MAIN::RemoveStaleTemporaries();
    MAIN::LoadUserSettings();
    MAIN::BuildLayouts();
    LoadLanguage();
    tellUnreadSettings();
    FormStartupPosition::PlaceForm(this, this, MAIN::g().gMainX, MAIN::g().gMainY);
    RebuildForModel();
    FillLayoutSlots();
    ApplyLayout(0, 0);
    ShowLinkState();
    SelectOutput(1);
}

// Cancel is left untouched, so the window closes even when the settings could not be saved; the
// user is only told.
void frmMAIN::Form_Unload(bool &Cancel) {
    Q_UNUSED(Cancel)
    Timer_POLL->stop();
    // Lets events that are already queued run after polling has stopped and before the position is
    // stored.
    Forms::DoEvents();
    MAIN::g().gMainX = Forms::Left(this);
    MAIN::g().gMainY = Forms::Top(this);
    const QString path = MAIN::SettingsPath();
    if (!MAIN::SaveUserSettings())
        Forms::MsgBox(MAIN::UnsavedSettingsText(path),
                      Forms::MsgButtons::Ok,
                      Forms::MsgIcon::Critical,
                      WindowState::g().gProgramTitle,
                      1,
                      this);
}

// A settings file that could not be read is told once, in the language just loaded, when the
// window is up: the program goes on without it and leaves it as it is.
void frmMAIN::tellUnreadSettings() {
    const QString text = MAIN::TakeUnreadSettingsText();
    if (!text.isEmpty())
        Forms::PostMsgBox(this, text, Forms::MsgIcon::Exclamation, WindowState::g().gProgramTitle);
}

// Forgets what was last shown, both here and in the poll machine. Form_Load and cmdSETTINGS_Click
// call it before they rebuild the window, so values remembered for the earlier controls do not
// carry over.
void frmMAIN::ResetPollCache() {
    ShownInput = -111;
    ShownMicGain = -111;
    ShownMicOn = -111;
    ShownDucking.clear();
    ShownKVMAuto = -111;
    Poll.ResetPollCache();
}

void frmMAIN::cmdSETTINGS_Click() {
    const QString caption = cmdSETTINGS->text();
    cmdSETTINGS->setText(basTONGUE::gMSG(kMsgPleaseWait));
    // Disabled until the very end, so a second click cannot open the settings again while the
    // window is being rebuilt.
    cmdSETTINGS->setEnabled(false);
    // Polling rests while the dialog may change the model and the link, and resumes only after the
    // controls have been rebuilt.
    Timer_POLL->stop();
    ShowSettingsDialog();
    // The old caption goes back before LoadLanguage; put back later, it would overwrite a caption
    // in a newly chosen language.
    cmdSETTINGS->setText(caption);
    ResetPollCache();
    LoadLanguage();
    // The same sequence as at the end of Form_Load: panels for the model first, then the layout
    // slots, then the first layout and output 1.
    RebuildForModel();
    FillLayoutSlots();
    ApplyLayout(0, 0);
    SelectOutput(1);
    Forms::FitCaptions(this); // the panels were placed anew, perhaps in another language
    Timer_POLL->start();
    cmdSETTINGS->setEnabled(true);
}
