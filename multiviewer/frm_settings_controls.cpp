// frmSETTINGS at design time: the controls with their design places (twips), captions and tool
// tips, in the order of the form's controls collection, and the events they raise.
#include "multiviewer/frm_settings.h"

#include "platform/designed_fonts.h"

#include <QTextDocument>
#include <QTimer>

namespace {

// Design colour &H00E8DEDA& of the form, its frames, buttons and check boxes.
const QColor kBackColor(0xDA, 0xDE, 0xE8);
// The room the right half's lists take beyond the 2310 of their row's first layout, so that every
// entry shows whole in both languages ("L/R (from the analogue input)", "Отключение сигнала") with
// the margin before the drop-down arrow; the right half's frames, head and buttons widen with them.
constexpr int kListWiden = 900;
// All sizes here are twips. The right half's frames end at 7020 + 6795 = 13815, which leaves 105
// before the form's right edge at 13920, so a larger kListWiden moves the edge and the frames
// together.
constexpr int kFormWidth = 13020 + kListWiden;
// Only a starting height: RebuildForModel replaces it with the foot of the taller column plus a
// margin.
constexpr int kDesignHeight = 9000;
// The right half: frames at 7020; inside a frame the list stands at 2220.
constexpr int kRightLeft = 7020;
// Has to cover the Apply button, the rightmost control of a parameter frame: 5490 + 1260 = 6750,
// inside 6795.
constexpr int kRightWidth = 5895 + kListWiden;
// Labels begin at 0 and are 2100 wide, so 120 stay free between a right-aligned caption and its
// list.
constexpr int kListLeft = 2220;
// A parameter list, the Apply button after it, a gap between them; the port lists and the name
// boxes end where the Apply buttons end.
constexpr int kListWidth = 2310 + kListWiden;
// With the widening the list ends at 2220 + 3210 = 5430 and the button starts at 5490, a gap of
// 60. All three terms must change together or the button covers the drop-down arrow.
constexpr int kApplyLeft = 4590 + kListWiden;
constexpr int kPortListWidth = 3615 + kListWiden;
// The head of the right half and the buttons at its foot, over the same width.
constexpr int kRightHeadWidth = 5235 + kListWiden;
// A button here is 2160 wide and ends at 11400 + 2160 = 13560, just within the head's right edge
// at 7440 + 6135 = 13575.
constexpr int kRightButtonLeft = 10500 + kListWiden;
constexpr int kLabelWidth = 2100;
// The raw value label is the lowest control of the frame, 390 + 195 = 585. PlaceFrame advances by
// the whole frame height, so this number is also the row pitch of the right column.
constexpr int kParamHeight = 615;
// Holds two rows: the list at 60 and the name box at 510, whose two-line label reaches down to
// 900.
constexpr int kPortFrameHeight = 975;
constexpr int kBigButtonHeight = 600;
// The name labels beside the name boxes take two lines where their text is longer than the
// label column, centred on the box.
constexpr Forms::TwipsRect kNameLabelPlace{0, 450, kLabelWidth, 450};
/// Texts, frames and value boxes the language template leaves out.
const QString kEmptyTag = QStringLiteral("empty");

/// Where a check box stands (its height is always 255).
struct CheckPlace {
    // Twips from the left edge of the container, or of the form when the box has no container.
    int left;
    int top;
    int width;
};

// Captions and tool tips hold Cyrillic text and must be decoded as UTF-8. Control names are plain
// ASCII and go through QLatin1String instead, which would garble a caption.
QString utf8(const char *text) {
    return QString::fromUtf8(text);
}

// Works on a copy of the control's current font, so family and size stay as they were and only the
// weight changes.
void setBold(QWidget *control) {
    QFont font = control->font();
    font.setBold(true);
    control->setFont(font);
}

// Sets both roles because frames and check boxes paint with Window while push buttons use Button.
// Without the auto-fill flag a child widget leaves its background to the parent and the Window
// colour would not be painted.
void setBackColor(QWidget *control) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, kBackColor);
    palette.setColor(QPalette::Button, kBackColor);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

/// A frame without border or title: the dialog's borderless frames only group controls.
void makeBorderless(QGroupBox *frame) {
    frame->setFlat(true);
    // A style sheet also reaches the children of the widget it is set on. The QGroupBox selector
    // keeps the zero border and padding away from the lists, edits and buttons inside the frame.
    frame->setStyleSheet(QStringLiteral("QGroupBox { border: 0; margin: 0; padding: 0; }"));
    Forms::setTag(frame, kEmptyTag);
    setBackColor(frame);
}

// Read-only rather than disabled, so the text keeps its normal colour and can still be scrolled
// and selected. With border false the box looks like plain text on the form.
void makeReadOnlyText(QPlainTextEdit *text, bool border) {
    text->setReadOnly(true);
    if (!border)
        text->setFrameStyle(QFrame::NoFrame);
    Forms::setTag(text, kEmptyTag);
}

} // namespace

// Builds every control once and fills the pointers that the rest of the class uses without null
// checks, so it has to run before connectSignals and RebuildForModel. The right half's frames and
// bottom buttons are all created at top 0 and overlap until placeRightColumn and RebuildForModel
// give them their rows.
void frmSETTINGS::createControls() {
    setCaption(utf8("Настройки"));
    // The width given here lives on: RebuildForModel reads it back through DesignedClientSize and
    // passes it on unchanged, while it computes the height anew for each model.
    setClientSize(kFormWidth, kDesignHeight);
    setBackColor(this);
    createLanguageAndModel();
    createLinkSection();
    createUserRights();
    createRightHead();
    createPortFrames();
    createParamFrames();
    createButtons();
    // Ticks every 100 ms while it runs. The pointer must be set before connectSignals, which
    // connects its timeout.
    Timer_POLL = addTimer(QStringLiteral("Timer_POLL"), 100);
}

void frmSETTINGS::createLanguageAndModel() {
    labTONGUE = add<QLabel>(QStringLiteral("labTONGUE"), {240, 270, 1695, 255});
    labTONGUE->setText(utf8("Язык интерфейса:"));
    setBold(labTONGUE);
    lstTONGUE = add<QComboBox>(QStringLiteral("lstTONGUE"), {1980, 240, 2895, 315});
    cmdAPPLY_TONGUE = add<QPushButton>(QStringLiteral("cmdAPPLY_TONGUE"), {5040, 210, 1500, 375});
    cmdAPPLY_TONGUE->setText(utf8("Применить"));
    cmdAPPLY_TONGUE->setToolTip(utf8("Применить выбранный язык"));
    // Starts hidden. Its click handler only unloads the form, the same as cmdDONE.
    cmdAPPLY_TONGUE->hide();
    labMODEL = add<QLabel>(QStringLiteral("labMODEL"), {240, 990, 1695, 255});
    labMODEL->setText(utf8("Модель прибора:"));
    setBold(labMODEL);
    lstMODEL = add<QComboBox>(QStringLiteral("lstMODEL"), {1980, 960, 4560, 315});
    labINFO = add<QLabel>(QStringLiteral("labINFO"), {240, 1410, 1695, 255});
    labINFO->setText(utf8("Описание прибора:"));
    txtINFO = add<QPlainTextEdit>(QStringLiteral("txtINFO"), {1980, 1380, 4560, 660});
    makeReadOnlyText(txtINFO, true);
    // A scroll bar that is always there keeps the wrapping width the same for short and long
    // descriptions. One that appeared on demand would narrow the text and could wrap it into yet
    // another line.
    txtINFO->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The box holds three lines of a description, as designed: they stand a pixel inside its
    // border (the toolkit's own margin of four would push the third under the box's foot), and
    // wrap at its width, so nothing scrolls sideways.
    txtINFO->document()->setDocumentMargin(1);
    txtINFO->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    imgINFO = add<QLabel>(Forms::ControlKind::Image, QStringLiteral("imgINFO"), {1980, 2100, 4560, 1305});
    // Model pictures may have any pixel size. They are stretched to the 4560 by 1305 area without
    // keeping their proportions, so a picture should have about that shape, roughly 3.5 to 1.
    imgINFO->setScaledContents(true);
    auto *line = add<QFrame>(Forms::ControlKind::Shape, QStringLiteral("Line1"), {120, 3600, 6660, 15});
    line->setFrameStyle(QFrame::HLine | QFrame::Plain);
    // Deliberately taller than the form's 9000, so that it reaches the foot whatever the model.
    // RebuildForModel finds it by the name Line2 and cuts it to the new client height; under
    // another name the lookup finds nothing and the line keeps this length.
    auto *divider = add<QFrame>(Forms::ControlKind::Shape, QStringLiteral("Line2"), {6900, 120, 15, 16000});
    divider->setFrameStyle(QFrame::VLine | QFrame::Plain);
    // A plain frame line is drawn in the palette's WindowText colour, so that is the role to
    // change. At 15 twips the lines are one pixel thick on a 96 dpi screen (1440 / 96 = 15).
    for (QFrame *white : {line, divider}) {
        QPalette palette = white->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        white->setPalette(palette);
    }
}

void frmSETTINGS::createLinkSection() {
    labCOMM_TYPE = add<QLabel>(QStringLiteral("labCOMM_TYPE"), {240, 3930, 1695, 255});
    labCOMM_TYPE->setText(utf8("Связь:"));
    labCOMM_TYPE->setToolTip(utf8("Тип связи с прибором"));
    setBold(labCOMM_TYPE);
    lstCOMM_TYPE = add<QComboBox>(QStringLiteral("lstCOMM_TYPE"), {1980, 3900, 1500, 315});
    lstCOMM_TYPE->addItems({QStringLiteral("com"), QStringLiteral("TCP/IP"), QStringLiteral("UDP/IP")});
    chkKEEPALIVE = add<QCheckBox>(QStringLiteral("chkKEEPALIVE"), {3720, 3930, 2820, 255});
    chkKEEPALIVE->setText(utf8("Проверять связь"));
    chkKEEPALIVE->setToolTip(utf8("Периодически обмениваться командами с прибором"));
    setBackColor(chkKEEPALIVE);

    // Takes exactly the same place as FrameIP below, 4320 to 6060, so the two are alternatives and
    // only one should be visible at a time. Both end just above the separator at 6120; a taller
    // frame would cover it.
    FrameCOM = add<QGroupBox>(QStringLiteral("FrameCOM"), {0, 4320, 6900, 1740});
    makeBorderless(FrameCOM);
    // Child places count from the frame's corner. The frame stands at left 0, so 240 and 1980 line
    // up with the labels and lists placed directly on the form above.
    labCOMPORT = add<QLabel>(QStringLiteral("labCOMPORT"), {240, 90, 1695, 255}, FrameCOM);
    labCOMPORT->setText(utf8("com-порт:"));
    lstCOMPORT = add<QComboBox>(QStringLiteral("lstCOMPORT"), {1980, 60, 4560, 315}, FrameCOM);
    labBAUD = add<QLabel>(QStringLiteral("labBAUD"), {240, 510, 1695, 255}, FrameCOM);
    labBAUD->setText(utf8("Скорость обмена:"));
    lstBAUD = add<QComboBox>(QStringLiteral("lstBAUD"), {1980, 480, 1500, 315}, FrameCOM);
    cmdCOMDEFAULTS = add<QPushButton>(QStringLiteral("cmdCOMDEFAULTS"), {1980, 960, 2000, 375}, FrameCOM);
    cmdCOMDEFAULTS->setText(utf8("По умолчанию"));
    cmdCOMDEFAULTS->setToolTip(utf8("Сбросить параметры в рекомендованные значения"));

    FrameIP = add<QGroupBox>(QStringLiteral("FrameIP"), {0, 4320, 6900, 1740});
    makeBorderless(FrameIP);
    labIPADDR = add<QLabel>(QStringLiteral("labIPADDR"), {240, 90, 1695, 255}, FrameIP);
    labIPADDR->setText(utf8("IP адрес:"));
    txtIPADDR = add<QLineEdit>(QStringLiteral("txtIPADDR"), {1980, 60, 2000, 315}, FrameIP);
    // What stands in this box is an address and not a caption, so it carries the tag that keeps it
    // out of the language template. The port box gets the same.
    Forms::setTag(txtIPADDR, kEmptyTag);
    labIPPORT = add<QLabel>(QStringLiteral("labIPPORT"), {240, 510, 1695, 255}, FrameIP);
    labIPPORT->setText(utf8("IP порт:"));
    txtIPPORT = add<QLineEdit>(QStringLiteral("txtIPPORT"), {1980, 480, 1000, 315}, FrameIP);
    Forms::setTag(txtIPPORT, kEmptyTag);
    // connectLeftHalf connects no signal of the address and port boxes, so typing in them raises
    // no handler; the click on this button does.
    cmdIPAPPLY = add<QPushButton>(QStringLiteral("cmdIPAPPLY"), {4200, 30, 2000, 375}, FrameIP);
    cmdIPAPPLY->setText(utf8("Применить"));
    cmdIPAPPLY->setToolTip(utf8("Применить заданные параметры обмена по IP"));
    cmdIPDEFAULTS = add<QPushButton>(QStringLiteral("cmdIPDEFAULTS"), {4200, 450, 2000, 375}, FrameIP);
    cmdIPDEFAULTS->setText(utf8("По умолчанию"));
    cmdIPDEFAULTS->setToolTip(utf8("Сбросить параметры обмена в рекомендованные значения"));
    // A child of FrameIP, so the warning about gateways shows and hides together with the address
    // fields and never appears beside the serial port settings. It ends at 900 + 780 = 1680,
    // inside the frame's 1740.
    labCOM_INFO = add<QLabel>(QStringLiteral("labCOM_INFO"), {240, 900, 6420, 780}, FrameIP);
    labCOM_INFO->setText(
        utf8("ВНИМАНИЕ! Прибор не поддерживает подключение по ЛВС Ethernet. Варианты TCP и UDP "
             "предполагают использование соответствующих шлюзов, \"прозрачно\" передающих "
             "IP-пакеты в порт RS-232, подключённый к прибору"));
    labCOM_INFO->setAlignment(Qt::AlignCenter);
    labCOM_INFO->setWordWrap(true);
}

void frmSETTINGS::createUserRights() {
    auto *line = add<QFrame>(Forms::ControlKind::Shape, QStringLiteral("Line3"), {120, 6120, 6660, 15});
    line->setFrameStyle(QFrame::HLine | QFrame::Plain);
    labUSER = add<QLabel>(QStringLiteral("labUSER"), {240, 6360, 6420, 255});
    labUSER->setText(utf8("Настройки для конечного пользователя"));
    labUSER->setToolTip(
        utf8("Режим \"конечного пользователя\" включается при пуске с ключом /u в командной строке "
             "(ярлык User Mode)"));
    labUSER->setAlignment(Qt::AlignCenter);
    setBold(labUSER);
    // Makes one check box with the common height and back colour. Its place counts from the
    // container, and a null container puts the box directly on the form.
    const auto check = [this](const char *name,
                              const CheckPlace &where,
                              const char *caption,
                              const char *tip,
                              QWidget *container) {
        auto *box = add<QCheckBox>(QLatin1String(name), {where.left, where.top, where.width, 255}, container);
        box->setText(utf8(caption));
        box->setToolTip(utf8(tip));
        setBackColor(box);
        return box;
    };
    chkUSER_LAYOUTS = check("chkUSER_LAYOUTS",
                            {360, 6720, 6300},
                            "Разрешить задавать раскладки",
                            "Разрешить конечному пользователю выбирать рабочие раскладки на кнопках",
                            nullptr);
    labUSER_SHOWL = add<QLabel>(QStringLiteral("labUSER_SHOWL"), {360, 7050, 3015, 255});
    labUSER_SHOWL->setText(utf8("Вариант переключения раскладок:"));
    labUSER_SHOWL->setToolTip(
        utf8("Полномочия конечного пользователя по переключению раскладок можно ограничить"));
    // Left empty here. showUserRights refills it at each rebuild with five entries whose hidden
    // values run from 3 down to -1 (3 - k for k = 0 to 4), and selects by that value, so the texts
    // can change with the language.
    lstUSER_SHOWL = add<QComboBox>(QStringLiteral("lstUSER_SHOWL"), {3480, 7020, 3060, 315});
    lstUSER_SHOWL->setToolTip(utf8("Подробнее см. в руководстве по эксплуатации"));
    chkUSER_LOG = check("chkUSER_LOG",
                        {360, 7380, 6300},
                        "Показывать протокол обмена",
                        "Конечный пользователь будет видеть, какими командами обмениваются ПО и прибор",
                        nullptr);
    // The top must equal kLeftColumnTop in frm_settings_build.cpp, where the stacking of the left
    // column starts. If only one of them is changed, the frame jumps at the first rebuild and may
    // overlap the log check box, which ends at 7635.
    FramePRESETS = add<QGroupBox>(QStringLiteral("FramePRESETS"), {360, 7740, 6300, 915});
    makeBorderless(FramePRESETS);
    chkUSER_PRESETS = check("chkUSER_PRESETS",
                            {0, 30, 6240},
                            "Разрешить пресеты",
                            "Разрешить конечному пользователю выбирать заранее заданные пресеты",
                            FramePRESETS);
    // This box and the next are indented by 360 under the one that permits presets, to show that
    // they refine it. Their width is smaller by the same 360, so all three end at 6240.
    chkUSER_ALTERPRESETS = check("chkUSER_ALTERPRESETS",
                                 {360, 330, 5880},
                                 "Разрешить редактировать пресеты",
                                 "Разрешить конечному пользователю определять и переопределять пресеты",
                                 FramePRESETS);
    chkUSER_FNPRESETS = check("chkUSER_FNPRESETS",
                              {360, 630, 5880},
                              "Разрешить вызывать пресеты кнопками F5...F12",
                              "Конечный пользователь может кнопками F5..F12 вызывать первые 8 пресетов",
                              FramePRESETS);
    // The top is provisional: placeLeftColumn puts the frame right under FramePRESETS, at 7740 +
    // 915 = 8655, or at 7740 when the model has no presets. It is hidden for a model without KVM.
    FrameKVM = add<QGroupBox>(QStringLiteral("FrameKVM"), {360, 8700, 6300, 435});
    makeBorderless(FrameKVM);
    chkUSER_KVM = check("chkUSER_KVM",
                        {0, 90, 3000},
                        "Разрешить управление KVM",
                        "Разрешить конечному пользователю самостоятельно переключать режимы KVM",
                        FrameKVM);
    // Filled only when the selected model has KVM, with the hidden values NONE, AUTO and WIN1 to
    // WIN4. The stored mode is matched against those strings and not against the position in the
    // list.
    lstUSER_KVM = add<QComboBox>(QStringLiteral("lstUSER_KVM"), {3120, 60, 3060, 315}, FrameKVM);
    lstUSER_KVM->setToolTip(utf8("Принудительно выставлять данный режим KVM в приборе"));
}

void frmSETTINGS::createRightHead() {
    // The measure of the whole head row: placeRightHead takes the left edge and width of the
    // button and the status box from this label, so moving or resizing it moves them too.
    labSETUP = add<QLabel>(QStringLiteral("labSETUP"), {7440, 240, kRightHeadWidth, 255});
    labSETUP->setText(utf8("Настройка параметров прибора (при наличии связи)"));
    labSETUP->setToolTip(
        utf8("При нажатии \"Применить\" настройка сразу загружается в прибор - задайте правильные "
             "параметры связи"));
    labSETUP->setAlignment(Qt::AlignCenter);
    setBold(labSETUP);
    // Shown only for a model with more than two entries in ComBauds. placeRightHead resets it to
    // this left edge and width before widening it for its caption, by at most two thirds of the
    // label's width.
    cmdCOMMSETUP =
        add<QPushButton>(QStringLiteral("cmdCOMMSETUP"), {7440, 660, kBigButtonWidth, kBigButtonHeight});
    cmdCOMMSETUP->setText(utf8("Настроить параметры связи в приборе..."));
    cmdCOMMSETUP->setToolTip(utf8("Настроить параметры IP и com-порта в приборе"));
    // Place before the first rebuild. Afterwards the box starts 100 after the button, for example
    // at 7440 + 2160 + 100 = 9700 with a width of 6135 - 2260 = 3875, or takes the whole row when
    // the button is hidden. Either way it ends at 13575.
    txtSTATE =
        add<QPlainTextEdit>(QStringLiteral("txtSTATE"), {9720, 660, 2955 + kListWiden, kBigButtonHeight});
    makeReadOnlyText(txtSTATE, false);
    labVERSION = add<QLabel>(QStringLiteral("labVERSION"), {7440, 1470, 1695, 255});
    labVERSION->setText(utf8("Версия внтуреннего ПО:"));
    // The bottom edge, 1440 + 435 = 1875, is where RebuildForModel starts stacking the right
    // column, so a change of top or height here shifts everything below.
    txtVERSION = add<QPlainTextEdit>(QStringLiteral("txtVERSION"), {9240, 1440, 3435 + kListWiden, 435});
    makeReadOnlyText(txtVERSION, false);
}

void frmSETTINGS::createPortFrames() {
    // Makes the part that the input and output frames share: the frame and the label of its port
    // list. It returns only the frame, so the callers fetch the label by its name.
    const auto portFrame = [this](const char *frame, const char *label, const char *caption) {
        auto *box = add<QGroupBox>(QLatin1String(frame), {kRightLeft, 0, kRightWidth, kPortFrameHeight});
        makeBorderless(box);
        auto *text = add<QLabel>(QLatin1String(label), {0, 90, kLabelWidth, 255}, box);
        text->setText(utf8(caption));
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return box;
    };
    FrameINPUTS = portFrame("FrameINPUTS", "labINPUTS", "Вход прибора:");
    // The name must match the one given to portFrame exactly. On a mismatch findChild returns
    // null, and for labOUTPUTS the next statement would already dereference it.
    labINPUTS = findChild<QLabel *>(QStringLiteral("labINPUTS"));
    lstINPUTS =
        add<QComboBox>(QStringLiteral("lstINPUTS"), {kListLeft, 60, kPortListWidth, 315}, FrameINPUTS);
    labINPUT = add<QLabel>(QStringLiteral("labINPUT"), kNameLabelPlace, FrameINPUTS);
    labINPUT->setText(utf8("Условное название входа:"));
    labINPUT->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labINPUT->setWordWrap(true);
    // Its contents are the user's own name for the input, hence the tag that leaves it out of
    // translation.
    txtINPUT = add<QLineEdit>(QStringLiteral("txtINPUT"), {kListLeft, 510, kPortListWidth, 315}, FrameINPUTS);
    Forms::setTag(txtINPUT, kEmptyTag);
    // Nothing is selected yet, so there is no input to name. fillInputList puts the box back into
    // this state when the model has no inputs.
    txtINPUT->setEnabled(false);

    FrameIN_INFO = add<QGroupBox>(QStringLiteral("FrameIN_INFO"), {kRightLeft, 0, kRightWidth, 435});
    makeBorderless(FrameIN_INFO);
    labIN_INFO = add<QLabel>(QStringLiteral("labIN_INFO"), {0, 90, kLabelWidth, 255}, FrameIN_INFO);
    labIN_INFO->setText(utf8("Сигнал на входе:"));
    labIN_INFO->setToolTip(utf8("Текущее состояние входного сигнала"));
    labIN_INFO->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A label in spite of its prefix: it only displays what was read and cannot be edited or take
    // the focus by a click.
    txtIN_INFO =
        add<QLabel>(QStringLiteral("txtIN_INFO"), {kListLeft, 90, kPortListWidth, 255}, FrameIN_INFO);
    txtIN_INFO->setToolTip(utf8("Разрешение сигнала, которое вход смог определить"));
    Forms::setTag(txtIN_INFO, kEmptyTag);

    // Shown only for models with two or more outputs. fillOutputList still fills the list and
    // selects its first entry when there is a single output, so the hidden list has a valid
    // selection.
    FrameOUTPUTS = portFrame("FrameOUTPUTS", "labOUTPUTS", "Настройки выхода:");
    labOUTPUTS = findChild<QLabel *>(QStringLiteral("labOUTPUTS"));
    labOUTPUTS->setToolTip(utf8("Выберите выход, который нужно настроить"));
    lstOUTPUTS =
        add<QComboBox>(QStringLiteral("lstOUTPUTS"), {kListLeft, 60, kPortListWidth, 315}, FrameOUTPUTS);
    labOUTNAME = add<QLabel>(QStringLiteral("labOUTNAME"), kNameLabelPlace, FrameOUTPUTS);
    labOUTNAME->setText(utf8("Условное название выхода:"));
    labOUTNAME->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labOUTNAME->setWordWrap(true);
    txtOUTNAME =
        add<QLineEdit>(QStringLiteral("txtOUTNAME"), {kListLeft, 510, kPortListWidth, 315}, FrameOUTPUTS);
    Forms::setTag(txtOUTNAME, kEmptyTag);
}

frmSETTINGS::ParamFrame
frmSETTINGS::createParamFrame(const char *frame, const char *name, const char *caption, const char *tip) {
    // The five controls get their names from two arguments: with FrameHDCP and HDCP the frame is
    // FrameHDCP and its children are labHDCP, lstHDCP, cmdHDCP and txtHDCP. The name argument must
    // therefore be unique among the parameter frames.
    ParamFrame p;
    p.frame = add<QGroupBox>(QLatin1String(frame), {kRightLeft, 0, kRightWidth, kParamHeight});
    makeBorderless(p.frame);
    p.label = add<QLabel>(QStringLiteral("lab") + QLatin1String(name), {0, 90, kLabelWidth, 255}, p.frame);
    p.label->setText(utf8(caption));
    p.label->setToolTip(utf8(tip));
    p.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    p.list = add<QComboBox>(
        QStringLiteral("lst") + QLatin1String(name), {kListLeft, 60, kListWidth, 315}, p.frame);
    // A general hint; createParamFrames replaces it for the audio and resolution lists after the
    // frame has been made.
    p.list->setToolTip(utf8("Подробнее см. в руководстве по эксплуатации"));
    p.apply =
        add<QPushButton>(QStringLiteral("cmd") + QLatin1String(name), {kApplyLeft, 30, 1260, 420}, p.frame);
    p.apply->setText(utf8("Применить"));
    p.value =
        add<QLabel>(QStringLiteral("txt") + QLatin1String(name), {kListLeft, 390, kListWidth, 195}, p.frame);
    p.value->setFont(Forms::DesignedFont(QStringLiteral("Arial"), 6));
    p.value->setAlignment(Qt::AlignCenter);
    // A dash stands for a value not read yet, so it differs from an empty answer.
    p.value->setText(QStringLiteral("-"));
    // The raw value the device reported is kept for the code, out of the user's sight.
    p.value->hide();
    Forms::setTag(p.value, kEmptyTag);
    // List and Apply button start disabled, so no click can send a parameter to the device until
    // they are enabled.
    p.list->setEnabled(false);
    p.apply->setEnabled(false);
    // The result is a copy of five pointers, not of the widgets, so it can be stored in a member
    // and passed on freely.
    return p;
}

void frmSETTINGS::createParamFrames() {
    // The order here has no effect on the rows on screen; placeRightColumn sets those and hides
    // the frames of parameters the model lacks. A new parameter needs a frame here, a row there
    // and an entry in the Apply loop of connectRightHalf.
    FrameAUDIO_EMB =
        createParamFrame("FrameAUDIO_EMB",
                         "AUDIO_EMB",
                         "Тип звука на входе:",
                         "Выбранный вход будет получать звуковой сигнал от выбранного здесь источника");
    FrameAUDIO_EMB.list->setToolTip(utf8("Источник звука на входе прибора"));
    FrameAUDIO_EMB.apply->setToolTip(utf8("Применить тип звука на входе"));
    FrameRESOLUTION = createParamFrame("FrameRESOLUTION", "RESOLUTION", "Разрешение:", "Выходное разрешение");
    FrameRESOLUTION.list->setToolTip(utf8("Звездочкой * отмечено разрешение по умолчанию"));
    FrameRESOLUTION.apply->setToolTip(utf8("Применить выбранное разрешение"));

    // Built by hand because it has no value list: a visible label shows the resolution and the
    // button changes it instead of applying a choice. It reuses the columns and height of the
    // parameter frames so that the rows line up.
    FrameUSERRESO =
        add<QGroupBox>(QStringLiteral("FrameUSERRESO"), {kRightLeft, 0, kRightWidth, kParamHeight});
    makeBorderless(FrameUSERRESO);
    const QString userTip = utf8("Пользовательское выходное разрешение (для режима USER)");
    labUSERRESO = add<QLabel>(QStringLiteral("labUSERRESO"), {0, 90, kLabelWidth, 255}, FrameUSERRESO);
    labUSERRESO->setText(utf8("Особое разрешение:"));
    labUSERRESO->setToolTip(userTip);
    labUSERRESO->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtUSERRESO = add<QLabel>(QStringLiteral("txtUSERRESO"), {kListLeft, 90, kListWidth, 255}, FrameUSERRESO);
    txtUSERRESO->setToolTip(userTip);
    Forms::setTag(txtUSERRESO, kEmptyTag);
    cmdUSERRESO = add<QPushButton>(QStringLiteral("cmdUSERRESO"), {kApplyLeft, 30, 1260, 420}, FrameUSERRESO);
    cmdUSERRESO->setText(utf8("Изменить"));
    cmdUSERRESO->setToolTip(utf8("Изменить особое разрешение (для режима USER)"));

    FrameVKA = createParamFrame("FrameVKA",
                                "VKA",
                                "Нет сигнала:",
                                "Что показывает выход прибора при отсутствии сигнала на выбранном входе");
    FrameVKA.apply->setToolTip(utf8("Применить выбранный режим без сигнала"));
    FrameHDCP = createParamFrame("FrameHDCP", "HDCP", "Режим HDCP:", "Режим HDCP на выходе прибора");
    FrameHDCP.apply->setToolTip(utf8("Применить выбранный режим HDCP"));
    FrameROT = createParamFrame("FrameROT",
                                "ROT",
                                "Поворот выхода:",
                                "В полноэкранном режиме картинка на выходе может быть повёрнута");
    FrameROT.apply->setToolTip(utf8("Применить выбранный поворот"));
    FrameITC = createParamFrame("FrameITC",
                                "ITC",
                                "Режим ITC:",
                                "С признаком ITC (IT Content) дисплей не должен делать никакой обработки "
                                "(обрезка/резкость и т.д.). К сожалению, игнорируется многими дисплеями");
    FrameITC.apply->setToolTip(utf8("Применить режим ITC"));
    FrameAUTOSW = createParamFrame("FrameAUTOSW",
                                   "AUTOSW",
                                   "Автопереключение:",
                                   "Режим автопереключения входов (работает только в полноэкранном режиме)");
    FrameAUTOSW.apply->setToolTip(utf8("Применить выбранный режим автопереключения"));
    Frame4K = createParamFrame("Frame4K", "4K", "Авто 4K:", "Автоопределение поддержки 4K дисплеем");
    Frame4K.apply->setToolTip(utf8("Применить выбранный режим 4K"));
    // Shown only when the model's first output has HDBaseT equal to "L"; the other outputs are not
    // looked at.
    FrameHDBT = createParamFrame(
        "FrameHDBT",
        "HDBT",
        "Режим работы HDBT:",
        "Поддержка увеличенного расстояния передачи HDBaseT (требует совместимого приёмника)");
    FrameHDBT.apply->setToolTip(utf8("Применить выбранный режим работы HDBaseT"));
    FrameRS232 =
        createParamFrame("FrameRS232",
                         "RS232",
                         "Коммутация RS-232:",
                         "Порты RS-232 PERIFERIAL могут быть направлены на основные порты управления "
                         "(RS-232/TCP)");
    FrameRS232.apply->setToolTip(utf8("Применить метод коммутации RS-232"));
    // Second names for the lists inside the frames, pointing to the same widgets. They can be set
    // only once the frames exist, and a frame created again would leave its name here pointing to
    // the old list.
    lstAUDIO_EMB = FrameAUDIO_EMB.list;
    lstRESOLUTION = FrameRESOLUTION.list;
    lstVKA = FrameVKA.list;
    lstHDCP = FrameHDCP.list;
    lstROT = FrameROT.list;
    lstITC = FrameITC.list;
    lstAUTOSW = FrameAUTOSW.list;
    lst4K = Frame4K.list;
    lstHDBT = FrameHDBT.list;
    lstRS232 = FrameRS232.list;
}

void frmSETTINGS::createButtons() {
    // Left is the only place that differs between the buttons, since the tops depend on the model.
    // The setup buttons share the left edge 7440 and end at 9600, clear of the right-hand pair at
    // 11400, so the two groups can stand side by side in the same rows.
    const auto button = [this](const char *name, int left, const char *caption, const char *tip) {
        auto *b = add<QPushButton>(QLatin1String(name), {left, 0, kBigButtonWidth, kBigButtonHeight});
        b->setText(utf8(caption));
        b->setToolTip(utf8(tip));
        setBackColor(b);
        return b;
    };
    cmdEDID =
        button("cmdEDID", kRightButtonLeft, "Настроить EDID...", "Настроить работу входов с данными EDID");
    cmdPIP = button(
        "cmdPIP", 7440, "Настроить раскладки PIP...", "Настроить пользовательские раскладки для режима PIP");
    cmdVW =
        button("cmdVW", 7440, "Настроить видеостену...", "Настроить выходы для работы в режиме видеостены");
    cmdKVMSETUP = button("cmdKVMSETUP",
                         7440,
                         "Настроить параметры KVM/USB в приборе...",
                         "Настроить параметры KVM/портов USB в приборе");
    // RebuildForModel puts it two rows below cmdEDID, 2 * (600 + 120) = 1440 further down, or
    // under the stack if that is lower. Two stacked buttons also end at 1440 and change nothing;
    // three end at 2160 and push it down.
    cmdDONE = button("cmdDONE", kRightButtonLeft, "Готово", "Настройка окончена");
    // Cancelling discards nothing here, as the click handler only unloads the form.
    setCancelButton(cmdDONE);
}

// To be called once, after createControls. A second call would double every connection, so each
// click would be handled twice and the poll handler would run twice per tick.
void frmSETTINGS::connectSignals() {
    connectLeftHalf();
    connectRightHalf();
    connect(Timer_POLL, &QTimer::timeout, this, &frmSETTINGS::Timer_POLL_Timer);
}

// A user's choice in a list is its `activated`, a click on a box its `clicked`: what the dialog
// sets itself runs the handler by an explicit call where the dialog needs it.
void frmSETTINGS::connectLeftHalf() {
    connect(lstTONGUE, &QComboBox::activated, this, &frmSETTINGS::lstTONGUE_Click);
    connect(cmdAPPLY_TONGUE, &QPushButton::clicked, this, &frmSETTINGS::cmdAPPLY_TONGUE_Click);
    // The signal also comes when the user picks the entry that is already selected, so the list
    // handlers must cope with an unchanged choice.
    connect(lstMODEL, &QComboBox::activated, this, &frmSETTINGS::lstMODEL_Click);
    connect(lstCOMM_TYPE, &QComboBox::activated, this, &frmSETTINGS::lstCOMM_TYPE_Click);
    connect(lstCOMPORT, &QComboBox::activated, this, &frmSETTINGS::lstCOMPORT_Click);
    connect(lstBAUD, &QComboBox::activated, this, &frmSETTINGS::lstBAUD_Click);
    connect(cmdCOMDEFAULTS, &QPushButton::clicked, this, &frmSETTINGS::cmdCOMDEFAULTS_Click);
    connect(cmdIPAPPLY, &QPushButton::clicked, this, &frmSETTINGS::cmdIPAPPLY_Click);
    connect(cmdIPDEFAULTS, &QPushButton::clicked, this, &frmSETTINGS::cmdIPDEFAULTS_Click);
    connect(chkKEEPALIVE, &QCheckBox::clicked, this, &frmSETTINGS::chkKEEPALIVE_Click);
    connect(chkUSER_LAYOUTS, &QCheckBox::clicked, this, &frmSETTINGS::chkUSER_LAYOUTS_Click);
    connect(lstUSER_SHOWL, &QComboBox::activated, this, &frmSETTINGS::lstUSER_SHOWL_Click);
    connect(chkUSER_LOG, &QCheckBox::clicked, this, &frmSETTINGS::chkUSER_LOG_Click);
    connect(chkUSER_PRESETS, &QCheckBox::clicked, this, &frmSETTINGS::chkUSER_PRESETS_Click);
    connect(chkUSER_ALTERPRESETS, &QCheckBox::clicked, this, &frmSETTINGS::chkUSER_ALTERPRESETS_Click);
    connect(chkUSER_FNPRESETS, &QCheckBox::clicked, this, &frmSETTINGS::chkUSER_FNPRESETS_Click);
    connect(chkUSER_KVM, &QCheckBox::clicked, this, &frmSETTINGS::chkUSER_KVM_Click);
    connect(lstUSER_KVM, &QComboBox::activated, this, &frmSETTINGS::lstUSER_KVM_Click);
}

void frmSETTINGS::connectRightHalf() {
    connect(lstINPUTS, &QComboBox::activated, this, &frmSETTINGS::lstINPUTS_Click);
    // Only typing raises textEdited. With textChanged, the clear() in fillInputList would run the
    // handler as if the user had erased the name of an input.
    connect(txtINPUT, &QLineEdit::textEdited, this, &frmSETTINGS::txtINPUT_Change);
    connect(lstOUTPUTS, &QComboBox::activated, this, &frmSETTINGS::lstOUTPUTS_Click);
    connect(txtOUTNAME, &QLineEdit::textEdited, this, &frmSETTINGS::txtOUTNAME_Change);
    connect(cmdUSERRESO, &QPushButton::clicked, this, &frmSETTINGS::cmdUSERRESO_Click);
    connect(cmdCOMMSETUP, &QPushButton::clicked, this, &frmSETTINGS::cmdCOMMSETUP_Click);
    connect(cmdEDID, &QPushButton::clicked, this, &frmSETTINGS::cmdEDID_Click);
    connect(cmdKVMSETUP, &QPushButton::clicked, this, &frmSETTINGS::cmdKVMSETUP_Click);
    connect(cmdPIP, &QPushButton::clicked, this, &frmSETTINGS::cmdPIP_Click);
    connect(cmdVW, &QPushButton::clicked, this, &frmSETTINGS::cmdVW_Click);
    connect(cmdDONE, &QPushButton::clicked, this, &frmSETTINGS::cmdDONE_Click);
    // Connects the Apply buttons of all ten parameter frames to one handler. The lambda captures
    // param by value because the loop variable is gone when the click comes, and Frame(param) is
    // evaluated here, so the frames must already exist.
    for (const SettingsParam param : {SettingsParam::AudioEmb,
                                      SettingsParam::AutoSwitch,
                                      SettingsParam::Resolution,
                                      SettingsParam::VKA,
                                      SettingsParam::Auto4K,
                                      SettingsParam::HDCP,
                                      SettingsParam::HDBT,
                                      SettingsParam::RS232,
                                      SettingsParam::Rotation,
                                      SettingsParam::ITC})
        connect(Frame(param).apply, &QPushButton::clicked, this, [this, param] { ApplyParam(param); });
}
