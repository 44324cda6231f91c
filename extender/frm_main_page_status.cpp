// The status page of frmMAIN: the values the poll reads from both units, the traffic box and
// the language group.
#include "extender/frm_main.h"

#include "extender/form_look.h"
#include "extender/traffic_view.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// Builds the page that shows what the poll has read, with a traffic box below the values and a
// language group to the right. createStatusRows turns the constant table into labels and stores
// each value label in the member its row names. From then on the poll finds those labels by
// control name and writes into them, so the names in the table are as binding as the members. The
// page is created first, and the language band before the controls that lie on it.
constexpr int kFirstRowTop = 1035;
constexpr int kRowStep = 330;
// The value columns are 1800 wide, so the first ends at 5760 and leaves 120 before the second,
// which ends at 7680, short of the language band at 7920.
constexpr int kTransmitterLeft = 3960;
constexpr int kReceiverLeft = 5880;
constexpr int kValueWidth = 1800;

// A value label of the status page: its member and its name.
struct Value {
    // Tells createStatusRows which field of the form receives the new label. It is null in the
    // second value of a wide row, where the name is null too and must not be read.
    QLabel *frmMAIN::*member;
    const char *name;
};

// One row of the status page: a label and the values of the transmitter and the receiver.
struct StatusRow {
    const char *label;
    const char *caption;
    const char *toolTip;
    Value transmitter;
    Value receiver; // no member: the row has one wide value
    const char *valueToolTip;
};

// A value's name must match its member, as showValue compares names for some labels and uses the
// member directly. The PoC voltages arrive with the supply voltage: a received "24 5" for
// txtPOWER_TX puts 24 there and 5 in txtPOWER_POC_TX. Rows with {} for the receiver get a single
// wide label. The order of the entries is the order on the screen.
const StatusRow kRows[] = {
    {"labTEMP_CURRENT",
     "Текущая внутренняя температура:",
     "Текущая температура, измеренная внутри прибора",
     {&frmMAIN::txtTEMP_CURRENT_TX, "txtTEMP_CURRENT_TX"},
     {&frmMAIN::txtTEMP_CURRENT_RX, "txtTEMP_CURRENT_RX"},
     "Температура, °С"},
    {"labPOWER",
     "Питание:",
     "Напряжение, поступающее от блока питания, подключённого к прибору",
     {&frmMAIN::txtPOWER_TX, "txtPOWER_TX"},
     {&frmMAIN::txtPOWER_RX, "txtPOWER_RX"},
     "Напряжение, вольт"},
    {"labPOWER_POC",
     "Питание PoC:",
     "Напряжение, выдаваемое в линию HDBT для питания парного прибора",
     {&frmMAIN::txtPOWER_POC_TX, "txtPOWER_POC_TX"},
     {&frmMAIN::txtPOWER_POC_RX, "txtPOWER_POC_RX"},
     "Напряжение, вольт"},
    {"labQUALITY",
     "Качество связи:",
     "Оценка качества связи по линии HDBT, в условных баллах",
     {&frmMAIN::txtQUALITY_TX, "txtQUALITY_TX"},
     {&frmMAIN::txtQUALITY_RX, "txtQUALITY_RX"},
     "Качество, баллы"},
    {"labCONNECTION",
     "Наличие соединения:",
     "Наличие соединения между передатчиком и приёмником по линии HDBT",
     {&frmMAIN::txtCONNECTION_TX, "txtCONNECTION_TX"},
     {&frmMAIN::txtCONNECTION_RX, "txtCONNECTION_RX"},
     ""},
    {"labLENGTH",
     "Оценка длины кабеля:",
     "Оценка длины кабеля HDBT, соединяющего передатчик и приёмник",
     {&frmMAIN::txtLENGTH_TX, "txtLENGTH_TX"},
     {&frmMAIN::txtLENGTH_RX, "txtLENGTH_RX"},
     "Длина, метров"},
    {"labSIGNAL",
     "Наличие сигнала:",
     "Наличие сигнала HDMI",
     {&frmMAIN::txtSIGNAL_TX, "txtSIGNAL_TX"},
     {&frmMAIN::txtSIGNAL_RX, "txtSIGNAL_RX"},
     ""},
    {"labSIGNAL_PARAMETERS",
     "Параметры сигнала:",
     "Измеренные параметры сигнала HDMI на входе передатчика",
     {&frmMAIN::txtSIGNAL_PARAMETERS, "txtSIGNAL_PARAMETERS"},
     {},
     ""},
    {"labVERSION_TX",
     "Версия передатчика:",
     "Версия прошивки",
     {&frmMAIN::txtVERSION_TX, "txtVERSION_TX"},
     {},
     ""},
    {"labVERSION_RX",
     "Версия приёмника:",
     "Версия прошивки",
     {&frmMAIN::txtVERSION_RX, "txtVERSION_RX"},
     {},
     ""},
};

} // namespace

void frmMAIN::createStatusPage() {
    page_STATUS = createPage(QStringLiteral("page_STATUS"), QStringLiteral("Label2"));
    addTitle(QStringLiteral("labSTATUS"),
             QStringLiteral("Состояние приборов"),
             QStringLiteral("Текущее состояние, считанное из приборов командами протокола управления"),
             600,
             page_STATUS);
    // The headings are aligned to the bottom of a box 615 high that ends at 855, above the first
    // row at 1035.
    const Qt::Alignment head = Qt::AlignHCenter | Qt::AlignBottom;
    QLabel *transmitter = addLabel(QStringLiteral("labTRANSMITTER"),
                                   QStringLiteral("\r\nПередатчик"),
                                   QString(),
                                   {kTransmitterLeft, 240, kValueWidth, 615},
                                   page_STATUS,
                                   head);
    QLabel *receiver = addLabel(QStringLiteral("labRECEIVER"),
                                QStringLiteral("\r\nПриёмник"),
                                QString(),
                                {kReceiverLeft, 240, kValueWidth, 615},
                                page_STATUS,
                                head);
    // Both headings get the same band colour and bold type in one place, so they cannot drift
    // apart.
    for (QLabel *columnHead : {transmitter, receiver}) {
        FormLook::setBackColor(columnHead, kBandColour);
        FormLook::makeBold(columnHead);
    }
    createStatusRows();
    createLanguageGroup();
}

// Places the table's rows 330 apart and then uses the same running position for the traffic box.
// With ten entries the box starts at 1035 + 10 * 330 = 4335; each further entry moves it down by
// 330.
void frmMAIN::createStatusRows() {
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    int top = kFirstRowTop;
    for (const StatusRow &row : kRows) {
        addLabel(QString::fromLatin1(row.label),
                 QString::fromUtf8(row.caption),
                 QString::fromUtf8(row.toolTip),
                 {120, top, 3720, 255},
                 page_STATUS,
                 right);
        const QString toolTip = QString::fromUtf8(row.valueToolTip);
        // An entry initialised with {} has a null member pointer, and that alone marks a wide row.
        const bool wide = row.receiver.member == nullptr;
        // A wide value covers both columns and the gap between them: 5880 + 1800 - 3960 = 3720.
        const int width = wide ? kReceiverLeft + kValueWidth - kTransmitterLeft : kValueWidth;
        // The label is stored through the member pointer, which is how showPower and the other
        // display rules reach it later without a search by name.
        this->*row.transmitter.member =
            addStatusValue(row.transmitter.name, toolTip, {kTransmitterLeft, top, width, 255});
        // Without this guard a wide row would write through a null member pointer. Only paired
        // values are centred under their headings; a wide one keeps the alignment that
        // addValueLabel gives it.
        if (!wide) {
            this->*row.receiver.member =
                addStatusValue(row.receiver.name, toolTip, {kReceiverLeft, top, kValueWidth, 255});
            (this->*row.transmitter.member)->setAlignment(Qt::AlignCenter);
            (this->*row.receiver.member)->setAlignment(Qt::AlignCenter);
        }
        top += kRowStep;
    }
    addLabel(QStringLiteral("labXX"),
             QStringLiteral("Обмен командами:"),
             QStringLiteral("Команды, высланные в приборы и ответы, полученные от приборов"),
             {120, top, 3720, 255},
             page_STATUS,
             right);
    // The box is 6375 wide, so its right edge at 10335 lines up with that of the language band,
    // 7920 + 2415.
    labX = add<TrafficView>(QStringLiteral("labX"), {kTransmitterLeft, top, 6375, 1140}, page_STATUS);
    labX->setFrameShape(QFrame::NoFrame);
    labX->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A dash stands in the box until the first exchange is shown.
    labX->showTraffic(QStringLiteral("-"));
    // The palette is changed in a copy and has to be set back to take effect. Base is the role
    // Qt's text views paint their background with, so the box blends into the window.
    QPalette palette = labX->palette();
    palette.setColor(QPalette::Base, kWindowColour);
    labX->setPalette(palette);
    FormLook::makeSmall(labX);
}

// The values of the status page stay out of the language template.
QLabel *frmMAIN::addStatusValue(const char *name, const QString &toolTip, const Forms::TwipsRect &where) {
    // The name given here is the one findControl looks up when the poll has a new value for the
    // label, so renaming a label cuts it off from its row.
    QLabel *value = addValueLabel(QString::fromLatin1(name), toolTip, where, page_STATUS);
    Forms::setTag(value, QStringLiteral("empty"));
    return value;
}

// The list and the button are 1935 wide and start at 8160, inside the band that runs from 7920 to
// 10335.
void frmMAIN::createLanguageGroup() {
    // The band is made before the other controls of the group: Qt stacks later siblings above
    // earlier ones, so a band created last would cover them.
    QLabel *band = add<QLabel>(QStringLiteral("Label7"), {7920, 1035, 2415, 1500}, page_STATUS);
    FormLook::setBackColor(band, kBandColour);
    Forms::setTag(band, QStringLiteral("empty"));
    addLabel(QStringLiteral("labTONGUE"),
             QStringLiteral("Язык интерфейса"),
             QString(),
             {8040, 1155, 2175, 255},
             page_STATUS,
             Qt::AlignCenter);
    // The Tag is empty because the language is a matter of the window, not a command word for a
    // unit.
    lstTONGUE = addList(QStringLiteral("lstTONGUE"), QString(), {8160, 1500, 1935, 315}, page_STATUS);
    cmdAPPLY_TONGUE = addButton(QStringLiteral("cmdAPPLY_TONGUE"),
                                QStringLiteral("Применить"),
                                QStringLiteral("Применить выбранный язык"),
                                {8160, 1920, 1935, 375},
                                page_STATUS);
    // The button is created hidden, so at first the group shows only its caption and the list.
    cmdAPPLY_TONGUE->setVisible(false);
}
