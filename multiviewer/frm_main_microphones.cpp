// frmMAIN: the microphone panel: redrawn from the model record when the device reports new values;
// the microphone's on-state, its gain (the marker dragged on the scale, or typed) and the ducking
// of the other sound sent to the device.
#include "multiviewer/frm_main.h"

#include "multiviewer/frm_main_pictures.h"
#include "multiviewer/main_globals.h"

#include "common/bas_tongue.h"
#include "common/qvo_add.h"

#include "platform/dialogs.h"
#include "platform/event_hook.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>

// Copies the selected microphone's record to the controls. The record lists count from 1, so list
// row 0 is microphone 1; if either list has no such entry, nothing is changed.
void frmMAIN::ShowMicState() {
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    const int k = lstMIC->currentIndex() + 1;
    if (k < 1 || k >= m.MicOn.size() || k >= m.MicVolume.size())
        return;
    const int filling = FillingControls;
    // Checking a radio button below fires its toggled signal. The click handlers send while
    // FillingControls is 0, so without this the device's own state would be sent back to it as a
    // command.
    FillingControls = -1;
    const int on = m.MicOn.at(k);
    const int gain = m.MicVolume.at(k);
    (on != 0 ? selMIC_ON : selMIC_OFF)->setChecked(true);
    // The device's gain runs from 0 to 50 and is shown doubled: 25 reads as 50 %.
    txtMIC_GAIN->setText(QStringLiteral("%1 %").arg(2 * gain));
    // The marker's middle stands at the gain's height on the scale: 0 at the bottom, 50 at the top.
    const int scaleTop = Forms::Top(MIC_Scale);
    const int scaleHeight = Forms::Height(MIC_Scale);
    // With a scale at 100 of height 1000, a marker of height 100 and gain 25, the top is 100 +
    // 1000 - 50 - 500 = 550, so the marker's middle is at 600, halfway up the scale.
    Forms::setTop(
        MIC_Tick,
        Qvo_add::ToLong(scaleTop + scaleHeight - Forms::Height(MIC_Tick) / 2.0 - scaleHeight * gain / 50.0));
    ShownMicOn = on;
    ShownMicGain = gain;
    selectDucking(m.Ducking);
    ShownDucking = m.Ducking;
    FillingControls = filling;
}

void frmMAIN::selectDucking(const QString &value) {
    // The list shows the model's values in lower case; the device and the models file may spell a
    // value in either case.
    const QStringList &duckings = MAIN::CurrentModel().Duckings;
    int entry = -1;
    // Duckings counts from 1 and the list from 0, so a match at i selects row i - 1. With no
    // match, entry stays -1 and the list shows no selection.
    for (qsizetype i = 1; i < duckings.size() && entry < 0; ++i)
        if (duckings.at(i).compare(value, Qt::CaseInsensitive) == 0)
            entry = int(i) - 1;
    lstDUCKING->setCurrentIndex(entry);
}

namespace {

constexpr int kMsgGainPrompt = 85; // "Введите усиление (от 0 до 100) для микрофона Mic"
constexpr int kMsgGainTitle = 86; // "Коэффициент усиления для микрофона"
const QColor kMicAskedColor(0x00, 0xC0, 0x00);

} // namespace

// The lists use activated, which Qt emits for a user's choice and not for setCurrentIndex, so
// selectDucking sends nothing. The radio buttons use toggled, which also fires from code, hence
// the FillingControls test in their handlers.
void frmMAIN::connectMicrophoneSignals() {
    connect(lstMIC, &QComboBox::activated, this, &frmMAIN::lstMIC_Click);
    connect(lstDUCKING, &QComboBox::activated, this, &frmMAIN::lstDUCKING_Click);
    // A switch toggles both buttons, one on and one off; acting on the one turned on sends a
    // single command.
    connect(selMIC_ON, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            selMIC_ON_Click();
    });
    connect(selMIC_OFF, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            selMIC_OFF_Click();
    });
    Forms::onEvent(MIC_Tick, [this](QEvent *event) {
        if (event->type() == QEvent::MouseMove) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The event gives pixels inside the marker, while the positions it is combined with
            // are in twips.
            MIC_Tick_MouseMove(mouse->buttons(), Forms::toTwips(qRound(mouse->position().y())));
        } else if (event->type() == QEvent::MouseButtonRelease) {
            MIC_Tick_MouseUp(static_cast<QMouseEvent *>(event)->button());
        }
        // False lets the control go on handling the event itself.
        return false;
    });
    Forms::onEvent(txtMIC_GAIN, [this](QEvent *event) {
        if (event->type() == QEvent::MouseButtonDblClick)
            txtMIC_GAIN_DblClick();
        return false;
    });
}

void frmMAIN::lstMIC_Click() {
    if (lstMIC->currentIndex() < 0)
        return;
    askMicState();
    MainPictures::setForeColor(labMIC, kMicAskedColor);
    Timer_BLINK->start();
}

// Sends the queries without waiting for answers here. Ducking is one setting for the device, so
// its query has no microphone number.
void frmMAIN::askMicState() {
    const int n = lstMIC->currentIndex() + 1;
    if (n < 1)
        return;
    SendCommandList(QStringLiteral("GET MIC%1 ONOFF").arg(n));
    SendCommandList(QStringLiteral("GET MIC%1 VOL").arg(n));
    SendCommandList(QStringLiteral("GET DUCKING"));
}

void frmMAIN::selMIC_ON_Click() {
    const int n = lstMIC->currentIndex() + 1;
    if (FillingControls == 0 && n >= 1)
        SendCommandList(QStringLiteral("SET MIC%1 ONOFF ON").arg(n));
}

void frmMAIN::selMIC_OFF_Click() {
    const int n = lstMIC->currentIndex() + 1;
    if (FillingControls == 0 && n >= 1)
        SendCommandList(QStringLiteral("SET MIC%1 ONOFF OFF").arg(n));
}

// Y is measured from the marker's top, so Top + Y is the pointer's place on the container. The
// marker's middle goes there, kept within the scale. Nothing is sent until the button is released.
void frmMAIN::MIC_Tick_MouseMove(Qt::MouseButtons Button, int Y) {
    if (!Button.testFlag(Qt::LeftButton))
        return;
    const int half = Forms::Height(MIC_Tick) / 2;
    const int scaleTop = Forms::Top(MIC_Scale);
    const int scaleHeight = Forms::Height(MIC_Scale);
    const int centre = qBound(scaleTop, Forms::Top(MIC_Tick) + half + (Y - half), scaleTop + scaleHeight);
    Forms::setTop(MIC_Tick, centre - half);
    // Positions grow downwards and gain upwards, hence the subtraction: on a scale at 100 of
    // height 1000, a middle at 400 gives 100 - 30 = 70 %.
    const int percent = 100 - Qvo_add::ToLong(double(centre - scaleTop) / scaleHeight * 100);
    txtMIC_GAIN->setText(QStringLiteral("%1 %").arg(percent));
}

// Takes the gain from the text box, which both the drag and the typed entry fill, and halves it to
// the device's range: 70 % is sent as VOL 35. The marker turns green to show that a value was
// sent.
void frmMAIN::MIC_Tick_MouseUp(Qt::MouseButton Button) {
    if (Button != Qt::LeftButton)
        return;
    const int k = lstMIC->currentIndex() + 1;
    if (k < 1)
        return;
    const int value = Qvo_add::ToLong(Qvo_add::Val(txtMIC_GAIN->text()) / 2);
    SendCommandList(QStringLiteral("SET MIC%1 VOL %2").arg(k).arg(value));
    MIC_Tick->setPixmap(imgTICK_GREEN->pixmap());
    Timer_BLINK->start();
}

// A cancelled or empty answer leaves the gain as it is. Another is limited to 0 to 100, so 150
// becomes 100, and goes out through MIC_Tick_MouseUp like a dragged value.
void frmMAIN::txtMIC_GAIN_DblClick() {
    const int k = lstMIC->currentIndex() + 1;
    if (k < 1)
        return;
    const QString answer = Forms::InputBox(basTONGUE::gMSG(kMsgGainPrompt) + QString::number(k),
                                           basTONGUE::gMSG(kMsgGainTitle),
                                           QString::number(Qvo_add::Val(txtMIC_GAIN->text())),
                                           this);
    if (answer.isEmpty())
        return;
    const int percent = Qvo_add::Clamp(0, 100, Qvo_add::ToLong(Qvo_add::Val(answer)));
    txtMIC_GAIN->setText(QStringLiteral("%1 %").arg(percent));
    MIC_Tick_MouseUp(Qt::LeftButton);
}

// Sends the model's own spelling of the value, not the list's lower-case text.
void frmMAIN::lstDUCKING_Click() {
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    const int position = lstDUCKING->currentIndex() + 1;
    if (FillingControls != 0 || position < 1 || position >= m.Duckings.size())
        return;
    SendCommandList(QStringLiteral("SET DUCKING ") + m.Duckings.at(position));
    MainPictures::setForeColor(labMIC, kMicAskedColor);
    Timer_BLINK->start();
}
