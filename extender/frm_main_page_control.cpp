// The control page of frmMAIN: switching the display off after the signal is lost, and the fixed
// commands that reach the display over CEC and the HDMI service signals.
#include "extender/frm_main.h"

#include "extender/frm_main_rows.h"
#include "extender/io.h"
#include "extender/window_pictures.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Builds the page that holds two polled settings and a set of one-shot command buttons. The two
// settings are described by constant row tables and go out through cmdAPPLY_Click, while each
// button here has a handler that passes one fixed text straight to IO::SendCommands.
// createControlPage makes the page before anything placed on it, since page_CONTROL is the parent
// given to the rows and buttons. The one state kept here is MuteState, which picks the mute
// button's picture from the two hidden holders, so the holders must exist before the first click
// on that button.
constexpr int kFirstRowTop = 1035;
constexpr int kRowStep = 420;
// The rows and the buttons below them share this column, so changing its control position moves
// both.
constexpr frmMAIN::Column kCecColumn{120, 1800, 2040, 1740, 3900};
constexpr int kHdmiLeft = 6600;
// The side of a square picture button in twips: 37 pixels at 15 twips a pixel, 37 * 15 = 555. The
// picture sizes below are the same 37 pixels, so the two have to change together.
constexpr int kPictureButton = 555;

// The command word carries no unit name. cmdAPPLY_Click splits a Tag at the first space and takes
// TX when nothing follows, so a value chosen here is addressed to the transmitter. The 9 is the
// index of the Apply button and must stay unique among all the pages.
const frmMAIN::ListRow kAutoOffRow{"labCEC_AUTOONOFF",
                                   "Автовыключение:",
                                   "Выключение дисплея после пропадания входного сигнала",
                                   &frmMAIN::lstCEC_AUTOONOFF,
                                   "lstCEC_AUTOONOFF",
                                   "AUTO-ONOFF-CONFIG",
                                   9,
                                   "Применить выбранный режим PoC"};

// The bar runs from 0 to 240 minutes. showValue clamps a received number to the bar's own limits,
// so a device value of 300 would be shown as 240.
const frmMAIN::ScrollRow kAutoOffTimeoutRow{
    "labCEC_AUTOONOFF_TIMEOUT",
    "Таймаут:",
    "После пропадания сигнала дисплей будет отключён спустя заданное время (если режим включён)",
    &frmMAIN::scrCEC_AUTOONOFF_TIMEOUT,
    "scrCEC_AUTOONOFF_TIMEOUT",
    "AUTO-OFF-TIMER",
    0,
    240,
    0,
    &frmMAIN::txtCEC_AUTOONOFF_TIMEOUT,
    "txtCEC_AUTOONOFF_TIMEOUT",
    "Таймаут, в минутах",
    10,
    "Применить выбранный таймаут"};

// The fixed commands of the page's buttons; each is sent as it stands, followed by CR.
constexpr const char *kMuteCommand = "SET TX CEC-MUTE"; // the same text mutes and unmutes
constexpr const char *kVolumeUpCommand = "SET TX CEC-VOLADD";
constexpr const char *kVolumeDownCommand = "SET TX CEC-VOLDEC";
constexpr const char *kDisplayOnCommand = "SET TX DISPLAY-ON";
constexpr const char *kDisplayOffCommand = "SET TX DISPLAY-OFF";
// The unit word after SET is all that tells the two hot-plug commands apart: TX pulses the
// transmitter, RX the receiver.
constexpr const char *kTransmitterHotPlugCommand = "SET TX PULL-HPD";
constexpr const char *kReceiverHotPlugCommand = "SET RX PULL-HPD";

// Converts by Latin-1, so the command constants have to stay within that character set. Unlike
// cmdAPPLY_Click it does not set RefreshHold, so these buttons do not delay the copying of polled
// values.
void send(const char *command) {
    IO::SendCommands(QString::fromLatin1(command), 0);
}

} // namespace

// The two rows stand at 1035 and 1455, which leaves the space from 2040 down to the buttons that
// createControlButtons places by fixed coordinates. Adding a third row means moving those buttons
// too.
void frmMAIN::createControlPage() {
    page_CONTROL = createPage(QStringLiteral("page_CONTROL"), QStringLiteral("Label4"));
    addTitle(
        QStringLiteral("labCONTROL_CEC"),
        QStringLiteral("Управление через CEC"),
        QStringLiteral("Управление через канал CEC (внутри HDMI) дисплеем, подключённым к выходу приёмника"),
        600,
        page_CONTROL);
    addTitle(QStringLiteral("labCONTROL_HDMI"),
             QStringLiteral("Управление HDMI"),
             QStringLiteral("Управление служебными сигналами HDMI"),
             kHdmiLeft,
             page_CONTROL);
    addListRow(kAutoOffRow, kCecColumn, kFirstRowTop, page_CONTROL);
    addScrollRow(kAutoOffTimeoutRow, kCecColumn, kFirstRowTop + kRowStep, page_CONTROL);
    createSpeakerHolders();
    createControlButtons();
}

// The mute button's two pictures, held by hidden image controls of the form, are made with the
// page that shows them: nothing shown at start needs them (drawing the arcs alone brings in a
// good part of the maths library).
void frmMAIN::createSpeakerHolders() {
    const QSize speaker(37, 37);
    // The holder is never shown; it only keeps a pixmap ready, so a click swaps pictures without
    // drawing the speaker again. That is why its position at the form's corner does not matter.
    imgMUTED = add<QLabel>(Forms::ControlKind::Image, QStringLiteral("imgMUTED"), {0, 0, 555, 555});
    imgMUTED->setPixmap(WindowPictures::SpeakerPicture(WindowPictures::Speaker::Muted, speaker));
    imgMUTED->setVisible(false);
    imgUNMUTED = add<QLabel>(Forms::ControlKind::Image, QStringLiteral("imgUNMUTED"), {0, 0, 555, 555});
    imgUNMUTED->setPixmap(WindowPictures::SpeakerPicture(WindowPictures::Speaker::Unmuted, speaker));
    imgUNMUTED->setVisible(false);
}

// The display buttons are 435 high and start at 2040 and 2550, leaving a gap of 75. The three
// sound buttons have empty captions, so the tooltip is the only text that explains them.
void frmMAIN::createControlButtons() {
    const int left = kCecColumn.control;
    cmdCEC_ON = addButton(QStringLiteral("cmdCEC_ON"),
                          QStringLiteral("Включить дисплей"),
                          QStringLiteral("Включить дисплей, находящийся в ждущем режиме"),
                          {left, 2040, 2400, 435},
                          page_CONTROL);
    cmdCEC_OFF = addButton(QStringLiteral("cmdCEC_OFF"),
                           QStringLiteral("Выключить дисплей"),
                           QStringLiteral("Перевести дисплей в ждущий режим"),
                           {left, 2550, 2400, 435},
                           page_CONTROL);

    const QSize picture(37, 37);
    cmdAUDIO_PLUS = addButton(QStringLiteral("cmdAUDIO_PLUS"),
                              QString(),
                              QStringLiteral("Громкость прибавить"),
                              {left, 3180, kPictureButton, kPictureButton},
                              page_CONTROL);
    cmdAUDIO_PLUS->setIcon(WindowPictures::SpeakerPicture(WindowPictures::Speaker::Louder, picture));
    cmdAUDIO_MINUS = addButton(QStringLiteral("cmdAUDIO_MINUS"),
                               QString(),
                               QStringLiteral("Громкость убавить"),
                               {left, 3840, kPictureButton, kPictureButton},
                               page_CONTROL);
    // The mute button's top is the mean of the two volume tops, (3180 + 3840) / 2 = 3510, and has
    // to be worked out again if either of them moves.
    cmdAUDIO_MINUS->setIcon(WindowPictures::SpeakerPicture(WindowPictures::Speaker::Quieter, picture));
    // Right of the two volume buttons, midway between them.
    cmdAUDIO_MUTE = addButton(QStringLiteral("cmdAUDIO_MUTE"),
                              QString(),
                              QStringLiteral("Включить/выключить звук (Mute)"),
                              {left + 720, 3510, kPictureButton, kPictureButton},
                              page_CONTROL);
    // The first picture is the unmuted one, which cmdAUDIO_MUTE_Click pairs with a MuteState of 0.
    cmdAUDIO_MUTE->setIcon(WindowPictures::SpeakerPicture(WindowPictures::Speaker::Unmuted, picture));
    // A push button draws its icon no larger than its icon size, and the style's default is
    // usually smaller than 37 pixels, so without this the pictures would be scaled down.
    for (QPushButton *button : {cmdAUDIO_PLUS, cmdAUDIO_MINUS, cmdAUDIO_MUTE})
        button->setIconSize(picture);

    const QString hotPlugTip =
        QStringLiteral("Импульс в 200 мс, имитирует отстыковку и подстыковку кабеля HDMI");
    cmdHPD_TX = addButton(QStringLiteral("cmdHPD_TX"),
                          QStringLiteral("Импульс HPD в передатчике"),
                          hotPlugTip,
                          {kHdmiLeft, kFirstRowTop - 60, 3000, 435},
                          page_CONTROL);
    cmdHPD_RX = addButton(QStringLiteral("cmdHPD_RX"),
                          QStringLiteral("Импульс HPD в приёмнике"),
                          hotPlugTip,
                          {kHdmiLeft, kFirstRowTop + 480, 3000, 435},
                          page_CONTROL);
}

// Adding one and masking with 1 keeps the state at 0 or 1: 0 becomes 1, and 1 becomes 2 & 1 = 0.
// The state changes before the picture is chosen, so the button shows the result of the click and
// not the situation before it.
void frmMAIN::cmdAUDIO_MUTE_Click() {
    MuteState = (MuteState + 1) & 1;
    send(kMuteCommand);
    // The picture follows the local toggle only: the device does not report its mute state.
    const QLabel *picture = MuteState == 1 ? imgMUTED : imgUNMUTED;
    cmdAUDIO_MUTE->setIcon(picture->pixmap());
}

// Volume clicks leave no trace in the window: the page keeps no level, so there is nothing to
// update or to get out of step.
void frmMAIN::cmdAUDIO_PLUS_Click() {
    send(kVolumeUpCommand);
}

void frmMAIN::cmdAUDIO_MINUS_Click() {
    send(kVolumeDownCommand);
}

// On and off are two separate commands and not a toggle, so repeating a click asks for the same
// state again.
void frmMAIN::cmdCEC_ON_Click() {
    send(kDisplayOnCommand);
}

void frmMAIN::cmdCEC_OFF_Click() {
    send(kDisplayOffCommand);
}

void frmMAIN::cmdHPD_TX_Click() {
    send(kTransmitterHotPlugCommand);
}

void frmMAIN::cmdHPD_RX_Click() {
    send(kReceiverHotPlugCommand);
}
