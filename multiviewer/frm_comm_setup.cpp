/*
 * Reads the link settings out of the device, lets the user edit them and sends them back as text
 * commands. Form_Load empties the reply slots in IO::state(), showEvent sends the two requests,
 * and TimerPOLL_Timer watches the slots until showDeviceSettings can fill and enable the controls.
 * The slots are shared program state, so they must be emptied before the requests go out;
 * otherwise an answer from an earlier opening would pass for a new one. The Apply handlers build
 * their commands from the controls alone and leave the slots untouched.
 */
#include "multiviewer/frm_comm_setup.h"

#include "multiviewer/io.h"
#include "multiviewer/main_globals.h"

#include "common/bas_tongue.h"
#include "common/qvo_add.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr qint32 kReplyTicks = 50; // 5 s of 100 ms ticks for the device's answers
constexpr int kPollMs = 100;
// The port slot is a number and cannot be empty, so a value outside 1..65535 marks that no answer
// has come.
constexpr qint32 kNoReplyPort = -1;
constexpr qint32 kMessageReading = 11;
constexpr qint32 kMessageRead = 12;
constexpr qint32 kMessageNoLink = 3;
// The mark starts with blanks because rateOf cuts an item at its first blank; without them the
// star would become part of the rate.
const QString kDefaultMark = QStringLiteral("  *");
const QColor kWarningColor(0xFF, 0xC0, 0xC0);
constexpr int kBandMargin = 6; // px between a coloured label's edges and its text

// The rate of a baud-list item: its text up to the first blank (the default mark dropped).
QString rateOf(const QString &itemText) {
    // "9600  *" gives "9600", and an item without a mark comes back whole.
    return itemText.section(u' ', 0, 0).trimmed();
}

// The last item of the list whose rate is the given one, or -1.
int lastItemOfRate(const QComboBox &list, const QString &rate) {
    int found = -1;
    // The search runs to the end instead of stopping at the first match, so for the rates 9600,
    // 19200, 9600 a search for 9600 gives 2.
    for (int i = 0; i < list.count(); ++i)
        if (rateOf(list.itemText(i)) == rate)
            found = i;
    return found;
}

qint32 portOf(const QString &text) {
    // The value is held to the range of port numbers, so a typed 70000 is sent as 65535 and 0 as
    // 1.
    return Qvo_add::Clamp(1, 65535, Qvo_add::ValLong(text));
}

} // namespace

frmCOMMSETUP::frmCOMMSETUP(QWidget *owner) : Form(QStringLiteral("frmCOMMSETUP"), owner) {
    // The controls must exist before connectSignals, which uses their pointers as signal senders.
    createControls();
    connectSignals();
}

void frmCOMMSETUP::ShowDialog(QWidget *owner) {
    // The dialog lives only for this call, so each opening starts with new controls and a new
    // m_asked flag.
    frmCOMMSETUP dialog(owner);
    dialog.ShowModal();
}

// Rectangles are left, top, width, height in the same units as the client size: labINFO starts at
// 120 and is 6360 wide, which leaves a margin of 120 in the width of 6600.
void frmCOMMSETUP::createControls() {
    setCaption(QStringLiteral("Настройка связи в приборе"));
    setClientSize(6600, 6120);
    setBorderStyle(Forms::BorderStyle::FixedSingle);
    labINFO = add<QLabel>(QStringLiteral("labINFO"), {120, 120, 6360, 495});
    labINFO->setText(QStringLiteral("-"));
    labINFO->setAlignment(Qt::AlignCenter);
    labINFO->setWordWrap(true);
    // A label does not paint its Window colour unless this is set, so the background chosen in
    // showInfo would stay invisible.
    labINFO->setAutoFillBackground(true);
    labINFO->setMargin(kBandMargin);
    cmdIPDEFAULTS = add<QPushButton>(QStringLiteral("cmdIPDEFAULTS"), {4560, 720, 1920, 375});
    cmdIPDEFAULTS->setText(QStringLiteral("По умолчанию"));
    cmdIPDEFAULTS->setToolTip(
        QStringLiteral("Сбросить все параметры соединения с устройством в рекомендованные значения"));
    createNetworkControls();
    createBaudControls();
    labWARNING = add<QLabel>(QStringLiteral("labWARNING"), {120, 3960, 6360, 1455});
    labWARNING->setWordWrap(true);
    labWARNING->setAutoFillBackground(true);
    labWARNING->setMargin(kBandMargin);
    QPalette warning = labWARNING->palette();
    warning.setColor(QPalette::Window, kWarningColor);
    labWARNING->setPalette(warning);
    labWARNING->setText(QStringLiteral(
        "ПРЕДУПРЕЖДЕНИЕ! Параметры загружаются в прибор через текущее (рабочее) соединение! Нельзя "
        "загрузить параметры, если соединение отсутствует. Для настройки рекомендуется подключать прибор "
        "через com-порт. После изменения параметров в приборе следует скорректировать параметры связи на "
        "основной странице настроек."));
    cmdOK = add<QPushButton>(QStringLiteral("cmdOK"), {4560, 5520, 1920, 435});
    cmdOK->setText(QStringLiteral("Выход"));
    // The same button serves as default and cancel button, so Enter and Esc both leave the dialog
    // without sending anything.
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);
    TimerPOLL = addTimer(QStringLiteral("TimerPOLL"), kPollMs);
}

void frmCOMMSETUP::createNetworkControls() {
    // The pointers come in by reference, so the lambda fills the form's own members. The object
    // names are built from one suffix: "IPADDR" gives labIPADDR and txtIPADDR.
    const auto row = [this](QLabel *&label, QLineEdit *&box, const char *name, const char *caption, int top) {
        label = add<QLabel>(QStringLiteral("lab") + QLatin1String(name), {120, top, 2400, 315});
        label->setText(QString::fromUtf8(caption));
        box = add<QLineEdit>(QStringLiteral("txt") + QLatin1String(name), {2640, top - 30, 1800, 345});
        // The box stays disabled until showDeviceSettings has put the device's value into it.
        box->setEnabled(false);
    };
    row(labIPADDR, txtIPADDR, "IPADDR", "IP адрес:", 1260);
    row(labIPMASK, txtIPMASK, "IPMASK", "IP маска подсети:", 1680);
    row(labIPGATE, txtIPGATE, "IPGATE", "IP шлюз:", 2100);
    row(labIPPORT, txtIPPORT, "IPPORT", "IP порт:", 2520);
    cmdIPAPPLY = add<QPushButton>(QStringLiteral("cmdIPAPPLY"), {4560, 2460, 1920, 375});
    cmdIPAPPLY->setText(QStringLiteral("Применить"));
    cmdIPAPPLY->setToolTip(QStringLiteral("Применить заданные параметры обмена по IP"));
    // Apply waits for the first network reply as well, so empty boxes cannot be sent to the device
    // as its address.
    cmdIPAPPLY->setEnabled(false);
}

void frmCOMMSETUP::createBaudControls() {
    labBAUD = add<QLabel>(QStringLiteral("labBAUD"), {120, 3240, 2400, 495});
    labBAUD->setText(QStringLiteral("Скорость обмена по com-порту:"));
    labBAUD->setWordWrap(true);
    lstBAUD = add<QComboBox>(QStringLiteral("lstBAUD"), {2640, 3300, 1560, 345});
    lstBAUD->setToolTip(QStringLiteral("По умолчанию 9600 (рекомендуется)"));
    lstBAUD->setEnabled(false);
    labCOMOK = add<QLabel>(QStringLiteral("labCOMOK"), {4260, 3300, 240, 345});
    labCOMOK->setText(QStringLiteral("*"));
    labCOMOK->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
    // The star appears only when the device has reported a rate that is in the list; until then
    // the selected rate is merely the program's own or the model's default.
    labCOMOK->setVisible(false);
    cmdCOMAPPLY = add<QPushButton>(QStringLiteral("cmdCOMAPPLY"), {4560, 3285, 1920, 375});
    cmdCOMAPPLY->setText(QStringLiteral("Применить"));
    cmdCOMAPPLY->setToolTip(QStringLiteral("Применить заданные параметры обмена по com-порту"));
    cmdCOMAPPLY->setEnabled(false);
}

void frmCOMMSETUP::connectSignals() {
    connect(TimerPOLL, &QTimer::timeout, this, &frmCOMMSETUP::TimerPOLL_Timer);
    connect(cmdIPAPPLY, &QPushButton::clicked, this, &frmCOMMSETUP::cmdIPAPPLY_Click);
    connect(cmdCOMAPPLY, &QPushButton::clicked, this, &frmCOMMSETUP::cmdCOMAPPLY_Click);
    connect(cmdIPDEFAULTS, &QPushButton::clicked, this, &frmCOMMSETUP::cmdIPDEFAULTS_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmCOMMSETUP::cmdOK_Click);
}

void frmCOMMSETUP::Form_Load() {
    basTONGUE::ApplyToForm(this);
    NetShown = 0;
    // The list has to be filled before any reply is shown, because showDeviceSettings looks up the
    // reported rate in it.
    fillBaudList();
    IO::ReplySlots &replies = IO::state();
    replies.gReplyBaudrate.clear();
    replies.gReplyNetIP.clear();
    replies.gReplyNetPort = kNoReplyPort;
    replies.gReplyNetMask.clear();
    replies.gReplyNetGateway.clear();
    m_asked = false;
}

void frmCOMMSETUP::showEvent(QShowEvent *event) {
    Form::showEvent(event);
    // The device is asked when the dialog is shown; loading the form alone (the language template)
    // leaves the device alone.
    if (!isLoaded() || m_asked)
        return;
    // A window can get further show events, for example when it is restored, and the flag keeps
    // them from repeating the requests and restarting the countdown.
    m_asked = true;
    // The timer waits for the network reply only, so the rate is requested first. A rate still
    // missing when the network reply is shown is not picked up later.
    IO::SendCommandList(QStringLiteral("GET BAUDRATE"), 0);
    IO::SendCommandList(QStringLiteral("GET NETWORK-INFO"), 0);
    labINFO->setText(basTONGUE::gMSG(kMessageReading));
    ReadCountdown = kReplyTicks;
}

// The model's rates, its default marked; the program's own rate selected, else the model's
// default, else the first.
void frmCOMMSETUP::fillBaudList() {
    const MAIN::DeviceModel &model = MAIN::CurrentModel();
    lstBAUD->clear();
    // Counting starts at 1, so element 0 of ComBauds is not offered. A list with no more than that
    // element leaves the box empty for the fallback below.
    for (qsizetype i = 1; i < model.ComBauds.size(); ++i) {
        const QString &rate = model.ComBauds.at(i);
        lstBAUD->addItem(rate == model.DefaultComBaud ? rate + kDefaultMark : rate);
    }
    if (lstBAUD->count() == 0)
        lstBAUD->addItem(QStringLiteral("9600"));
    // With the items "9600  *" and "19200" and a program rate of 4800, the first search gives -1
    // and the second finds the default at index 0.
    int selected = lastItemOfRate(*lstBAUD, MAIN::g().gComBaud);
    if (selected < 0)
        selected = lastItemOfRate(*lstBAUD, model.DefaultComBaud);
    lstBAUD->setCurrentIndex(qMax(0, selected));
}

void frmCOMMSETUP::TimerPOLL_Timer() {
    const IO::ReplySlots &replies = IO::state();
    // Address and port together count as the network reply; mask and gateway are not tested and
    // may be shown empty. This test comes before the countdown, so a late answer still replaces
    // the no-link message.
    if (!replies.gReplyNetIP.isEmpty() && replies.gReplyNetPort != kNoReplyPort) {
        // The reply slots stay filled, so without this test each tick would overwrite what the
        // user is typing.
        if (NetShown != 1)
            showDeviceSettings();
        return;
    }
    if (--ReadCountdown <= 0) {
        // Held at 0 so that the counter does not run on below zero while the dialog stays open
        // without an answer.
        ReadCountdown = 0;
        showInfo(basTONGUE::gMSG(kMessageNoLink), labWARNING->palette().color(QPalette::Window));
    }
}

void frmCOMMSETUP::showDeviceSettings() {
    const IO::ReplySlots &replies = IO::state();
    NetShown = 1;
    // The form's own background colour replaces the warning colour that a no-link message may have
    // left on the label.
    showInfo(basTONGUE::gMSG(kMessageRead), palette().color(QPalette::Window));
    txtIPADDR->setText(replies.gReplyNetIP);
    txtIPPORT->setText(QString::number(replies.gReplyNetPort));
    txtIPMASK->setText(replies.gReplyNetMask);
    txtIPGATE->setText(replies.gReplyNetGateway);
    for (QLineEdit *box : {txtIPADDR, txtIPPORT, txtIPMASK, txtIPGATE})
        box->setEnabled(true);
    cmdIPAPPLY->setEnabled(true);
    // -1 stands for both a missing rate and one the list does not hold. In either case the
    // selection made by fillBaudList stays and the star remains hidden, yet the list is still
    // enabled.
    const int reported =
        replies.gReplyBaudrate.isEmpty() ? -1 : lastItemOfRate(*lstBAUD, replies.gReplyBaudrate);
    if (reported >= 0) {
        lstBAUD->setCurrentIndex(reported);
        labCOMOK->setVisible(true);
    }
    lstBAUD->setEnabled(true);
    cmdCOMAPPLY->setEnabled(true);
}

void frmCOMMSETUP::showInfo(const QString &text, const QColor &background) {
    labINFO->setText(text);
    QPalette colours = labINFO->palette();
    colours.setColor(QPalette::Window, background);
    labINFO->setPalette(colours);
}

// The command carries address, port, mask, gateway; the boxes keep what the user typed.
void frmCOMMSETUP::cmdIPAPPLY_Click() {
    // The port is second in this command but last in the model's factory string, so the two orders
    // must not be mixed up.
    const QString command = QStringLiteral("SET NETWORK-INFO %1 %2 %3 %4")
                                .arg(Qvo_add::NormalizeIP(txtIPADDR->text()))
                                .arg(portOf(txtIPPORT->text()))
                                .arg(Qvo_add::NormalizeIP(txtIPMASK->text()))
                                .arg(Qvo_add::NormalizeIP(txtIPGATE->text()));
    IO::SendCommandList(command, 0);
}

void frmCOMMSETUP::cmdCOMAPPLY_Click() {
    // rateOf strips the default mark, so the item "9600  *" is sent as "SET BAUDRATE 9600".
    IO::SendCommandList(QStringLiteral("SET BAUDRATE ") + rateOf(lstBAUD->currentText()), 0);
}

// The model's factory string holds address, mask, gateway, port.  Nothing is sent.
void frmCOMMSETUP::cmdIPDEFAULTS_Click() {
    // This is a copy because NextToken takes the fields off the front of the string one after
    // another, and the model's own string must stay whole. The calls therefore have to follow the
    // field order.
    QString factory = MAIN::CurrentModel().DefaultIPParameters;
    txtIPADDR->setText(Qvo_add::NormalizeIP(Qvo_add::NextToken(factory, u',', false).trimmed()));
    txtIPMASK->setText(Qvo_add::NormalizeIP(Qvo_add::NextToken(factory, u',', false).trimmed()));
    txtIPGATE->setText(Qvo_add::NormalizeIP(Qvo_add::NextToken(factory, u',', false).trimmed()));
    txtIPPORT->setText(QString::number(portOf(Qvo_add::NextToken(factory, u',', false))));
    lstBAUD->setCurrentIndex(0);
}

void frmCOMMSETUP::cmdOK_Click() {
    Unload();
}
