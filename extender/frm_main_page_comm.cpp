// The link page of frmMAIN: the choice of the serial port and how to wire it.
#include "extender/frm_main.h"

#include "extender/form_look.h"
#include "extender/tab_columns_label.h"
#include "extender/window_pictures.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>

namespace {

// One line of the wiring text: a terminal of the device and the pin of the D-sub socket.
QString wiringLine(const char *terminal, const char *pin) {
    return QStringLiteral("Прибор: конт.  ") + QString::fromLatin1(terminal) +
           QStringLiteral(" \t- Разъём DB-9F: конт. ") + QString::fromLatin1(pin) + QStringLiteral("\r\n");
}

} // namespace

void frmMAIN::createCommPage() {
    page_COMM = createPage(QStringLiteral("page_COMM"), QStringLiteral("Label6"));
    addTitle(QStringLiteral("labCOMM"),
             QStringLiteral("Подключение прибора по RS-232"),
             QStringLiteral("Подключение к любому из приборов из пары (QLXT или QLXR)"),
             600,
             page_COMM);
    // The first letter is the Cyrillic capital Es.
    addLabel(QStringLiteral("labCOMPORT"),
             QStringLiteral("Сom-порт:"),
             QStringLiteral("Выберите com-порт для связи с приборами"),
             {120, 1110, 1800, 255},
             page_COMM,
             Qt::AlignRight | Qt::AlignVCenter);
    lstCOMPORT = addList(QStringLiteral("lstCOMPORT"), QString(), {2040, 1075, 2400, 315}, page_COMM);

    auto *image =
        add<QLabel>(Forms::ControlKind::Image, QStringLiteral("Image1"), {600, 1860, 2400, 1800}, page_COMM);
    image->setPixmap(WindowPictures::Wiring(image->size()));

    // The pins of the socket stand in one column whatever the width of the device's terminals.
    auto *wiring =
        add<TabColumnsLabel>(QStringLiteral("labINSTRUCTION1"), {3240, 1920, 6600, 915}, page_COMM);
    wiring->setTextFormat(Qt::PlainText);
    wiring->setText(Forms::toQtLineBreaks(wiringLine("Tx", "2 (RxD)") + wiringLine("G", "5") +
                                          wiringLine("Rx", "3 (TxD)")));
    wiring->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QLabel *steps =
        addLabel(QStringLiteral("labINSTRUCTION2"),
                 QStringLiteral("Соединить передатчик QLXT и приёмник QLXR кабелем HDBaseT.\r\n\r\n"
                                "Включить питание."),
                 QString(),
                 {3240, 3000, 6600, 915},
                 page_COMM,
                 Qt::AlignLeft | Qt::AlignTop);
    FormLook::makeBold(wiring);
    FormLook::makeBold(steps);
    steps->setWordWrap(true);
}
