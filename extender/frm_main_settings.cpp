// The setting controls of frmMAIN: their value lists, the port list, and what a user edit does
// (mark the row as edited and hold the display, so the poll does not overwrite the choice before
// it is applied).  The overheat bars and their ordering rule are in frm_main_page_overheating.cpp.
#include "extender/frm_main.h"

#include "common/bas_tongue.h"
#include "common/com_port_detect.h"
#include "extender/bas_main.h"
#include "extender/io.h"
#include "extender/value_lists.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollBar>

namespace {

constexpr qint32 kNoMessage = 24; // "Нет": a time-out of 0 minutes
constexpr qint32 kHighestPort = 63;

} // namespace

void frmMAIN::connectSettingControls() {
    for (QComboBox *list : {lstEDID,
                            lstHDCP_IN,
                            lstHDCP_OUT,
                            lst4K,
                            lstTEST_TYPE,
                            lstVKA,
                            lstCEC_AUTOONOFF,
                            lstPOC_TX,
                            lstPOC_RX,
                            lstPROTECT_TX,
                            lstPROTECT_RX})
        connect(list, &QComboBox::activated, this, [this, list] { SettingList_Click(list); });
    connect(lstTEST_RESOLUTION, &QComboBox::activated, this, &frmMAIN::lstTEST_RESOLUTION_Click);
    connect(scrTEST, &QScrollBar::valueChanged, this, &frmMAIN::scrTEST_Change);
    connect(
        scrCEC_AUTOONOFF_TIMEOUT, &QScrollBar::valueChanged, this, &frmMAIN::scrCEC_AUTOONOFF_TIMEOUT_Change);
    for (const char *side : {"TX", "RX"}) {
        const ThresholdBars bars = thresholdBars(QString::fromLatin1(side));
        for (QScrollBar *bar : {bars.warning, bars.shutdown, bars.repower})
            connect(bar, &QScrollBar::valueChanged, this, [this, bar] { ThresholdBar_Change(bar); });
    }
    connect(
        cmdPROTECT_TEMP_DEFAULT_TX, &QPushButton::clicked, this, &frmMAIN::cmdPROTECT_TEMP_DEFAULT_TX_Click);
    connect(
        cmdPROTECT_TEMP_DEFAULT_RX, &QPushButton::clicked, this, &frmMAIN::cmdPROTECT_TEMP_DEFAULT_RX_Click);
}

void frmMAIN::FillLists() {
    for (const ValueLists::List &values : ValueLists::Lists()) {
        auto *list = qobject_cast<QComboBox *>(findControl(QString::fromLatin1(values.control))->object());
        list->clear();
        for (const ValueLists::Entry &entry : values.entries) {
            const QString visible = entry.message == 0 ? QString() : basTONGUE::gMSG(entry.message);
            const QString item = ValueLists::ItemText(visible, QString::fromLatin1(entry.token));
            // A person sees the visible text; the token behind it stays with the item.
            list->addItem(ValueLists::VisibleText(item), item);
        }
        list->setCurrentIndex(-1);
    }
    fillPortList();
}

// Ports 1..63, each with its device name when the system has such a port.
void frmMAIN::fillPortList() {
    COMPortDetect::ListComPorts();
    const QList<COMPortDetect::ComPortEntry> &present = COMPortDetect::state().gComPortList;
    lstCOMPORT->clear();
    for (qint32 number = 1; number <= kHighestPort; ++number) {
        QString item = QString::number(number);
        for (qsizetype i = 1; i < present.size(); ++i) {
            if (present[i].Number == number) {
                item += QStringLiteral(". ") + present[i].Device;
                break;
            }
        }
        lstCOMPORT->addItem(item);
    }
    lstCOMPORT->setCurrentIndex(IO::state().gComPort - 1);
}

void frmMAIN::userEdited(const QString &tag) {
    IO::MarkEdited(tag);
    RefreshHold = kRefreshHoldTicks;
}

void frmMAIN::SettingList_Click(QComboBox *list) {
    if (!UpdatingDisplay)
        userEdited(Forms::Tag(list));
}

void frmMAIN::lstTEST_RESOLUTION_Click() {
    if (!UpdatingDisplay)
        userEdited(Forms::Tag(lstTEST_TYPE));
}

void frmMAIN::scrTEST_Change() {
    const int minutes = scrTEST->value();
    txtTEST->setText(minutes == 0 ? basTONGUE::gMSG(kNoMessage) : QString::number(minutes));
    if (!UpdatingDisplay)
        userEdited(Forms::Tag(scrTEST));
}

void frmMAIN::showBarValues() {
    const bool updating = UpdatingDisplay;
    UpdatingDisplay = true; // the values are shown again, not edited
    scrTEST_Change();
    scrCEC_AUTOONOFF_TIMEOUT_Change();
    for (const char *side : {"TX", "RX"}) {
        const ThresholdBars bars = thresholdBars(QString::fromLatin1(side));
        for (QScrollBar *bar : {bars.warning, bars.shutdown, bars.repower})
            ThresholdBar_Change(bar);
    }
    UpdatingDisplay = updating;
}

void frmMAIN::scrCEC_AUTOONOFF_TIMEOUT_Change() {
    txtCEC_AUTOONOFF_TIMEOUT->setText(QString::number(scrCEC_AUTOONOFF_TIMEOUT->value()));
    if (!UpdatingDisplay)
        userEdited(Forms::Tag(scrCEC_AUTOONOFF_TIMEOUT));
}
