/*
 * Runs a timer-driven sequence that reads three device parameters one after another, and sends a
 * row's selected word on Apply. Form_Load fills the lists, empties the reply slots and sets
 * ReadStep to 1; after that each tick sends a request, waits for its reply, or shows the reply and
 * makes the next request. ReadStep, ReadCountdown and the slots in IO::state() are handed to the
 * basPOLLTIMER functions, which carry the sequence forward. The lists must be filled before the
 * first reply is shown, since ShowPolledValue works on them.
 */
#include "multiviewer/frm_kvm_setup.h"

#include "multiviewer/bas_polltimer.h"
#include "multiviewer/io.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/main_lookups.h"

#include "common/bas_tongue.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kPollMs = 100;
constexpr qint32 kReplyTicks = 30; // 3 s per request
// At 100 ms a tick, steps 1000 to 1010 keep the error message up for about 1.1 s before reading
// starts again.
constexpr qint32 kLastNoAnswerStep = 1010;
constexpr qint32 kMessageReading = 11;
constexpr qint32 kMessageRead = 12;
constexpr qint32 kMessageReadError = 13;
// One blank rather than empty text, so a skipped parameter's value differs from a slot that has
// just been cleared.
const QString kSkipped = QStringLiteral(" ");
const QString kDefaultMark = QStringLiteral("  *");

// One list item: the device word and the catalogue message that names it.
struct WordItem {
    const char *word;
    qint32 message;
    bool isDefault;
};

// The device words are sent and compared exactly as the device spells them.
constexpr WordItem kOnOff[] = {{"ON", 5, true}, {"OFF", 6, false}};
constexpr WordItem kColours[] = {
    {"BLACK", 60, false},
    {"RED", 61, true},
    {"GREEN", 62, false},
    {"BLUE", 63, false},
    {"YELLOW", 64, false},
    {"MEGENTA", 65, false},
    {"CYNA", 66, false},
    {"WHITE", 67, false},
    {"GRAY", 68, false},
};
// Shares the on and off messages 5 and 6 with kOnOff, but the word sent for on is "USB2.0", not
// "ON".
constexpr WordItem kUSB[] = {{"USB2.0", 5, true}, {"OFF", 6, false}};

// The array is taken by reference so that its length N is deduced from the table, and a row added
// there needs no count changed here.
template <size_t N> void fillList(QComboBox &list, const WordItem (&items)[N]) {
    list.clear();
    for (const WordItem &item : items) {
        const QString text = basTONGUE::gMSG(item.message) + (item.isDefault ? kDefaultMark : QString());
        // The device word is stored out of sight behind the shown text; applyRow gets it back
        // through MAIN::ComboValue.
        MAIN::AddHiddenValueItem(list, text, QString::fromLatin1(item.word));
    }
}

// The first item marked as default: the mark followed by the first of the hiding blanks.
void selectDefault(QComboBox &list) {
    for (int i = 0; i < list.count(); ++i) {
        // The mark itself ends in a star, so the blank after the star can only come from the
        // padding that hides the device word. If an item were added without that padding, its mark
        // would not be found. With no match the selection stays as it was.
        if (MAIN::ItemText(list, i).contains(QStringLiteral(" * "))) {
            list.setCurrentIndex(i);
            return;
        }
    }
}

} // namespace

frmKVMSETUP::frmKVMSETUP(QWidget *owner) : Form(QStringLiteral("frmKVMSETUP"), owner) {
    createControls();
    connectSignals();
}

void frmKVMSETUP::ShowDialog(QWidget *owner) {
    // A new dialog for each call, so the read sequence never resumes half-way from an earlier
    // opening.
    frmKVMSETUP dialog(owner);
    dialog.ShowModal();
}

void frmKVMSETUP::createControls() {
    setCaption(QStringLiteral("Настройка KVM в приборе"));
    setClientSize(7440, 3360);
    setBorderStyle(Forms::BorderStyle::FixedSingle);
    labINFO = add<QLabel>(QStringLiteral("labINFO"), {120, 120, 7200, 495});
    labINFO->setText(QStringLiteral("-"));
    labINFO->setAlignment(Qt::AlignCenter);
    labINFO->setWordWrap(true);
    cmdIPDEFAULTS = add<QPushButton>(QStringLiteral("cmdIPDEFAULTS"), {5400, 720, 1920, 375});
    cmdIPDEFAULTS->setText(QStringLiteral("По умолчанию"));
    cmdIPDEFAULTS->setToolTip(
        QStringLiteral("Сбросить все параметры соединения с устройством в рекомендованные значения"));
    // The four members are still null here; Row holds references to them, and createRow stores the
    // new controls through those references.
    createRow({labKVMBORDER, lstKVMBORDER, txtKVMBORDER, cmdKVMBORDER},
              QStringLiteral("KVMBORDER"),
              QStringLiteral("Рамка вокруг окна KVM:"),
              1260);
    cmdKVMBORDER->setToolTip(QStringLiteral("Включить или выключить рамку"));
    createRow({labKVMBORDER_COLOR, lstKVMBORDER_COLOR, txtKVMBORDER_COLOR, cmdKVMBORDER_COLOR},
              QStringLiteral("KVMBORDER_COLOR"),
              QStringLiteral("Цвет рамки KVM:"),
              1740);
    cmdKVMBORDER_COLOR->setToolTip(QStringLiteral("Применить выбранный цвет рамки"));
    const QString frameTip =
        QStringLiteral("Окно, для которого работают мышь и клавиатура, обозначается рамкой выбранного цвета");
    labKVMBORDER->setToolTip(frameTip);
    labKVMBORDER_COLOR->setToolTip(frameTip);
    createRow({labUSB_HDBT, lstUSB_HDBT, txtUSB_HDBT, cmdUSB_HDBT},
              QStringLiteral("USB_HDBT"),
              QStringLiteral("Трансляция USB через HDBaseT:"),
              2220);
    labUSB_HDBT->setToolTip(QStringLiteral("Данные порта USB транслируются через выход HDBaseT"));
    cmdUSB_HDBT->setToolTip(QStringLiteral("Применить выбранный режим USB"));
    cmdOK = add<QPushButton>(QStringLiteral("cmdOK"), {5400, 2820, 1920, 435});
    cmdOK->setText(QStringLiteral("Выход"));
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);
    // The timer is created stopped, and Form_Load starts it once the slots and the step are set.
    TimerPOLL = addTimer(QStringLiteral("TimerPOLL"), kPollMs, false);
}

// The row is const, but its members are references, so the assignments below still set the form's
// pointers. The columns leave gaps of 60: the list ends at 4860, the text runs from 4920 to 6000
// and the button starts at 6060.
void frmKVMSETUP::createRow(const Row &row, const QString &suffix, const QString &caption, int top) {
    row.label = add<QLabel>(QStringLiteral("lab") + suffix, {120, top, 2880, 315});
    row.label->setText(caption);
    row.list = add<QComboBox>(QStringLiteral("lst") + suffix, {3060, top - 30, 1800, 345});
    row.list->setEnabled(false);
    row.text = add<QLineEdit>(QStringLiteral("txt") + suffix, {4920, top - 30, 1080, 345});
    row.text->setReadOnly(true);
    row.text->setText(QStringLiteral("-"));
    row.text->setEnabled(false);
    row.apply = add<QPushButton>(QStringLiteral("cmd") + suffix, {6060, top - 45, 1260, 375});
    row.apply->setText(QStringLiteral("Применить"));
    row.apply->setEnabled(false);
}

void frmKVMSETUP::connectSignals() {
    connect(TimerPOLL, &QTimer::timeout, this, &frmKVMSETUP::TimerPOLL_Timer);
    connect(cmdKVMBORDER, &QPushButton::clicked, this, &frmKVMSETUP::cmdKVMBORDER_Click);
    connect(cmdKVMBORDER_COLOR, &QPushButton::clicked, this, &frmKVMSETUP::cmdKVMBORDER_COLOR_Click);
    connect(cmdUSB_HDBT, &QPushButton::clicked, this, &frmKVMSETUP::cmdUSB_HDBT_Click);
    connect(cmdIPDEFAULTS, &QPushButton::clicked, this, &frmKVMSETUP::cmdIPDEFAULTS_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmKVMSETUP::cmdOK_Click);
}

void frmKVMSETUP::Form_Load() {
    basTONGUE::ApplyToForm(this);
    fillLists();
    // The same model flag makes requestUSB skip its request, so a hidden row is not asked for
    // either.
    const bool usb = MAIN::CurrentModel().KVMToHDBT != 0;
    // The type is spelled out because a braced list of labels, lists, boxes and buttons has no
    // common type to deduce.
    for (QWidget *control :
         std::initializer_list<QWidget *>{labUSB_HDBT, lstUSB_HDBT, txtUSB_HDBT, cmdUSB_HDBT})
        control->setVisible(usb);
    labINFO->setText(basTONGUE::gMSG(kMessageReading));
    IO::ReplySlots &replies = IO::state();
    // A reply left from an earlier opening would otherwise end the wait at once and be shown as
    // the current value.
    replies.gReplyKVMBorder.clear();
    replies.gReplyKVMBorderColor.clear();
    replies.gReplyUSBHDBT.clear();
    // The step is set before the timer starts, since step 0 means idle and a tick there does
    // nothing but zero the countdown.
    ReadStep = 1;
    TimerPOLL->start();
}

void frmKVMSETUP::fillLists() {
    fillList(*lstKVMBORDER, kOnOff);
    fillList(*lstKVMBORDER_COLOR, kColours);
    fillList(*lstUSB_HDBT, kUSB);
}

void frmKVMSETUP::TimerPOLL_Timer() {
    IO::ReplySlots &replies = IO::state();
    switch (ReadStep) {
    case 0:
        ReadCountdown = 0;
        return;
    case 1:
        requestBorder();
        return;
    case 2:
        // A true result ends the tick with nothing to show. PollWait is also given the step, so a
        // wait that runs out can lead to the no-answer steps.
        if (basPOLLTIMER::PollWait(replies.gReplyKVMBorder, ReadCountdown, ReadStep))
            return;
        basPOLLTIMER::ShowPolledValue(*lstKVMBORDER, *cmdKVMBORDER, *txtKVMBORDER, replies.gReplyKVMBorder);
        // The next request goes out in the same tick that shows this value, and it moves the step
        // from 2 to 3.
        requestBorderColor();
        return;
    case 3:
        if (basPOLLTIMER::PollWait(replies.gReplyKVMBorderColor, ReadCountdown, ReadStep))
            return;
        basPOLLTIMER::ShowPolledValue(
            *lstKVMBORDER_COLOR, *cmdKVMBORDER_COLOR, *txtKVMBORDER_COLOR, replies.gReplyKVMBorderColor);
        requestUSB();
        return;
    case 4:
        if (basPOLLTIMER::PollWait(replies.gReplyUSBHDBT, ReadCountdown, ReadStep))
            return;
        basPOLLTIMER::ShowPolledValue(*lstUSB_HDBT, *cmdUSB_HDBT, *txtUSB_HDBT, replies.gReplyUSBHDBT);
        labINFO->setText(basTONGUE::gMSG(kMessageRead));
        // Idle from here on: the three parameters are read once per opening, and a later Apply
        // does not start a new reading.
        ReadStep = 0;
        return;
    default:
        labINFO->setText(basTONGUE::gMSG(kMessageReadError));
        // Each tick adds one, so step 1010 becomes 1011, passes the limit and returns to 1. The
        // whole sequence then runs again from the border, including parameters already read.
        if (++ReadStep > kLastNoAnswerStep)
            ReadStep = 1;
        return;
    }
}

// Each request step moves to the next step, whether it sends or skips.
void frmKVMSETUP::requestBorder() {
    IO::ReplySlots &replies = IO::state();
    const bool skip = MAIN::CurrentModel().KVM < 2;
    // PollSkip gets the first chance, and only when it declines is the request sent. The parameter
    // name is passed without a verb, unlike in applyRow, which adds "SET " itself.
    if (!basPOLLTIMER::PollSkip(skip ? 1 : 0, replies.gReplyKVMBorder, ReadStep, kSkipped))
        basPOLLTIMER::PollSend(
            replies.gReplyKVMBorder, QStringLiteral("KVM-BORDER"), ReadCountdown, ReadStep, kReplyTicks);
}

void frmKVMSETUP::requestBorderColor() {
    IO::ReplySlots &replies = IO::state();
    // The same limit as for the border, so the frame and its colour are read together or skipped
    // together.
    const bool skip = MAIN::CurrentModel().KVM < 2;
    if (!basPOLLTIMER::PollSkip(skip ? 1 : 0, replies.gReplyKVMBorderColor, ReadStep, kSkipped))
        basPOLLTIMER::PollSend(replies.gReplyKVMBorderColor,
                               QStringLiteral("KVM-BORDER-COLOR"),
                               ReadCountdown,
                               ReadStep,
                               kReplyTicks);
}

void frmKVMSETUP::requestUSB() {
    IO::ReplySlots &replies = IO::state();
    const bool skip = MAIN::CurrentModel().KVMToHDBT == 0;
    if (!basPOLLTIMER::PollSkip(skip ? 1 : 0, replies.gReplyUSBHDBT, ReadStep, kSkipped))
        basPOLLTIMER::PollSend(
            replies.gReplyUSBHDBT, QStringLiteral("USB-HDBT"), ReadCountdown, ReadStep, kReplyTicks);
}

void frmKVMSETUP::applyRow(const QString &parameter, const QComboBox &list) {
    // With red selected in the colour list this sends "SET KVM-BORDER-COLOR RED", whatever the
    // language of the list. No answer is awaited, so the read-only text beside the list keeps the
    // value read earlier.
    IO::SendCommandList(QStringLiteral("SET ") + parameter + u' ' + MAIN::ComboValue(list), 0);
}

void frmKVMSETUP::cmdKVMBORDER_Click() {
    applyRow(QStringLiteral("KVM-BORDER"), *lstKVMBORDER);
}

void frmKVMSETUP::cmdKVMBORDER_COLOR_Click() {
    applyRow(QStringLiteral("KVM-BORDER-COLOR"), *lstKVMBORDER_COLOR);
}

void frmKVMSETUP::cmdUSB_HDBT_Click() {
    applyRow(QStringLiteral("USB-HDBT"), *lstUSB_HDBT);
}

// Selects the marked defaults; nothing is sent.
void frmKVMSETUP::cmdIPDEFAULTS_Click() {
    // The USB list is included even when its row is hidden; this changes only the selection, as
    // sending needs the row's own button.
    for (QComboBox *list : {lstKVMBORDER, lstKVMBORDER_COLOR, lstUSB_HDBT})
        selectDefault(*list);
}

void frmKVMSETUP::cmdOK_Click() {
    Unload();
}
