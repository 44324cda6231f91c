// The poll of frmMAIN: one request per tick of Timer_POLL, the link light, the copying of the
// received values into the controls, and the Apply buttons that send a changed setting.
#include "extender/frm_main.h"

#include "common/bas_tongue.h"
#include "common/qvo_add.h"
#include "extender/io.h"
#include "extender/value_lists.h"
#include "platform/picture_box.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <utility>

namespace {

// Messages of the link text and of the on/off words.
constexpr qint32 kLinkUpMessage = 2;    // "Связь в норме"
constexpr qint32 kNoLinkMessage = 3;    // "Нет связи с прибором"
constexpr qint32 kLinkErrorMessage = 4; // "Ошибка связи, проверьте настройки"
constexpr qint32 kYesMessage = 23;      // "Есть"
constexpr qint32 kNoMessage = 24;       // "Нет"

// Overheat temperatures of a row "<shutdown> <warning> <re-power>", °C.
constexpr qint32 kShutdownMinimum = 57;
constexpr qint32 kShutdownMaximum = 100;
constexpr qint32 kWarningMinimum = 56;
constexpr qint32 kWarningMaximum = 99;
constexpr qint32 kRepowerMinimum = 55;
constexpr qint32 kRepowerMaximum = 98;
constexpr qint32 kVoltageMaximum = 100;

QString firstWord(const QString &value) {
    QString rest = value;
    return Qvo_add::NextToken(rest, u' ', true);
}

// The item's text as the list holds it: with the hidden token (see ValueLists).
QString itemText(const QComboBox *list, int index) {
    const QVariant full = list->itemData(index);
    return full.isValid() ? full.toString() : list->itemText(index);
}

} // namespace

void frmMAIN::Timer_POLL_Timer() {
    BuildLaterPages(); // the values it copies reach every page
    IO::State &io = IO::state();
    if (io.gAwaitingReply)
        io.gLinkState = IO::kLinkSilent;
    // A device that answered the last request will answer this one in a moment: the box shows the
    // request when the reply is in, both in one paint.  One that did not gets its request shown now.
    m_requestAwaitsReply = !io.gAwaitingReply && io.gLinkState == IO::kLinkAnswering;
    IO::PollNext();
    // A request that could not go out (the port closed under it) waits for no reply.
    if (std::exchange(m_requestAwaitsReply, false) && io.gLinkOpen != -1)
        showTraffic(io.labX.Text());
    io.gAwaitingReply = true;

    PollTick = (PollTick & 3) + 1;
    if (PollTick == 1)
        showLinkState();

    if (RefreshHold != 0) {
        --RefreshHold;
        return;
    }
    copyReceivedValues();
}

void frmMAIN::showLinkState() {
    IO::State &io = IO::state();
    switch (io.gLinkState) {
    case IO::kLinkAnswering:
        pictCOMM->setPicture((RefreshHold != 0 ? picLEDBlueBase : picLEDGreenBase)->Picture());
        txtCOMM->setText(basTONGUE::gMSG(kLinkUpMessage) + QStringLiteral("  (%1)").arg(io.gPollCycle));
        break;
    case IO::kLinkSilent:
        pictCOMM->setPicture(picLEDGrayBase->Picture());
        io.gPollCycle = 1;
        txtCOMM->setText(basTONGUE::gMSG(kNoLinkMessage));
        break;
    case IO::kLinkError:
        pictCOMM->setPicture(picLEDRedBase->Picture());
        io.gPollCycle = 1;
        txtCOMM->setText(basTONGUE::gMSG(kLinkErrorMessage));
        break;
    default:
        break;
    }
}

void frmMAIN::copyReceivedValues() {
    IO::State &io = IO::state();
    UpdatingDisplay = true;
    for (qint32 row = 1; row < io.gParamReceived.size(); ++row) {
        if (io.gParamShown[row] == io.gParamReceived[row])
            continue;
        io.gParamShown[row] = io.gParamReceived[row];
        showValue(io.gParamControl[row], io.gParamReceived[row]);
    }
    UpdatingDisplay = false;
}

// The display rule of the control that shows a row.
void frmMAIN::showValue(const QString &controlName, const QString &value) {
    const std::optional<Forms::Control> control = findControl(controlName);
    if (!control)
        return;
    QObject *object = control->object();
    if (controlName == QLatin1String("scrPROTECT_WARN_TX") ||
        controlName == QLatin1String("scrPROTECT_WARN_RX")) {
        showThresholds(controlName.right(2), value);
    } else if (controlName == QLatin1String("lstTEST_TYPE")) {
        QString rest = value;
        const QString type = Qvo_add::NextToken(rest, u' ', true);
        SelectByToken(lstTEST_TYPE, type);
        SelectByToken(lstTEST_RESOLUTION, rest);
    } else if (controlName == QLatin1String("txtTEMP_CURRENT_TX") ||
               controlName == QLatin1String("txtTEMP_CURRENT_RX")) {
        QLabel *temperature =
            controlName.endsWith(QLatin1String("TX")) ? txtTEMP_CURRENT_TX : txtTEMP_CURRENT_RX;
        temperature->setText(QString(value).replace(u'C', QStringLiteral("°C")));
    } else if (controlName == QLatin1String("txtPOWER_TX")) {
        showPower(txtPOWER_TX, txtPOWER_POC_TX, value);
    } else if (controlName == QLatin1String("txtPOWER_RX")) {
        showPower(txtPOWER_RX, txtPOWER_POC_RX, value);
    } else if (controlName == QLatin1String("txtSIGNAL_PARAMETERS")) {
        txtSIGNAL_PARAMETERS->setText(value.toLower());
    } else if (auto *bar = qobject_cast<QScrollBar *>(object)) {
        bar->setValue(Qvo_add::Clamp(bar->minimum(), bar->maximum(), Qvo_add::ValLong(firstWord(value))));
    } else if (auto *list = qobject_cast<QComboBox *>(object)) {
        SelectByToken(list, firstWord(value));
    } else if (auto *label = qobject_cast<QLabel *>(object)) {
        const QString word = firstWord(value);
        if (word == QLatin1String("ON"))
            label->setText(basTONGUE::gMSG(kYesMessage));
        else if (word == QLatin1String("OFF"))
            label->setText(basTONGUE::gMSG(kNoMessage));
        else
            label->setText(word);
    }
}

// "<shutdown> <warning> <re-power>", shown as the device has it, without the ordering rule.
void frmMAIN::showThresholds(const QString &side, const QString &value) {
    const ThresholdBars bars = thresholdBars(side);
    QString rest = value;
    const QString shutdown = Qvo_add::NextToken(rest, u' ', true);
    const QString warning = Qvo_add::NextToken(rest, u' ', true);
    bars.shutdown->setValue(Qvo_add::Clamp(kShutdownMinimum, kShutdownMaximum, Qvo_add::ValLong(shutdown)));
    bars.warning->setValue(Qvo_add::Clamp(kWarningMinimum, kWarningMaximum, Qvo_add::ValLong(warning)));
    bars.repower->setValue(Qvo_add::Clamp(kRepowerMinimum, kRepowerMaximum, Qvo_add::ValLong(rest)));
}

// "<supply voltage> <PoC voltage>", volts; an empty value empties both labels.
void frmMAIN::showPower(QLabel *voltage, QLabel *powerOverCable, const QString &value) {
    if (value.isEmpty()) {
        voltage->setText(QString());
        powerOverCable->setText(QString());
        return;
    }
    QString rest = value;
    const QString supply = Qvo_add::NextToken(rest, u' ', true);
    voltage->setText(QString::number(Qvo_add::Clamp(0, kVoltageMaximum, Qvo_add::ValLong(supply))));
    powerOverCable->setText(QString::number(Qvo_add::Clamp(0, kVoltageMaximum, Qvo_add::ValLong(rest))));
}

void frmMAIN::SelectByToken(QComboBox *list, const QString &token) {
    int found = -1;
    if (!token.isEmpty()) {
        for (int i = 0; i < list->count() && found < 0; ++i) {
            if (ValueLists::TokenOf(itemText(list, i)) == token)
                found = i;
        }
    }
    list->setCurrentIndex(found);
}

QString frmMAIN::SelectedToken(const QComboBox *list) {
    const int index = list->currentIndex();
    return index < 0 ? QString() : ValueLists::TokenOf(itemText(list, index));
}

void frmMAIN::cmdAPPLY_Click(int Index) {
    RefreshHold = kRefreshHoldTicks;
    QString side = Forms::Tag(cmdAPPLY(Index));
    const QString word = Qvo_add::NextToken(side, u' ', true);
    if (side.isEmpty())
        side = QStringLiteral("TX");
    const qint32 row = IO::FindRow(word, side);
    const QString value = row > 0 ? applyValue(IO::state().gParamControl[row]) : QString();
    if (!value.isEmpty())
        IO::SendCommands(QStringLiteral("SET ") + side + u' ' + word + u' ' + value, 0);
}

// The value an Apply sends for the row shown by the control.
QString frmMAIN::applyValue(const QString &controlName) const {
    const std::optional<Forms::Control> control = findControl(controlName);
    if (!control)
        return {};
    if (controlName == QLatin1String("scrPROTECT_WARN_TX") ||
        controlName == QLatin1String("scrPROTECT_WARN_RX")) {
        const ThresholdBars bars = thresholdBars(controlName.right(2));
        return QStringLiteral("%1 %2 %3")
            .arg(bars.shutdown->value())
            .arg(bars.warning->value())
            .arg(bars.repower->value());
    }
    if (controlName == QLatin1String("lstTEST_TYPE")) {
        // Both lists make one value: with either unselected there is nothing to send.
        const QString type = SelectedToken(lstTEST_TYPE);
        const QString resolution = SelectedToken(lstTEST_RESOLUTION);
        return type.isEmpty() || resolution.isEmpty() ? QString() : type + u' ' + resolution;
    }
    if (const auto *bar = qobject_cast<const QScrollBar *>(control->object()))
        return QString::number(bar->value());
    if (const auto *list = qobject_cast<const QComboBox *>(control->object()))
        return SelectedToken(list);
    return {};
}

void frmMAIN::lstCOMPORT_Click() {
    IO::state().gComPort = Qvo_add::ValLong(lstCOMPORT->currentText());
    IO::ClosePort();
}
