/*
 * Fills the page's lists from a UartPageChoice and reads them back. What passes both ways is the
 * position in each list, the port's text being the exception, so items have to keep their order
 * for a stored position to keep its meaning. Null controls are skipped in both directions.
 */
#include "videowall/uart_page_combos.h"

#include "switcher/files/language_table.h"
#include "switcher/link/com_port_list.h"
#include "switcher/link/serial_link.h"

#include <QCheckBox>
#include <QComboBox>

#include <algorithm>

namespace {

constexpr int kMaxPortName = 260;

// A position outside the items selects nothing: with three stop-bit entries, 2 selects the last
// and 3 becomes -1.
void fill(QComboBox *combo, const QStringList &items, int selected) {
    if (!combo)
        return;
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(selected >= 0 && selected < items.size() ? selected : -1);
}

template <typename Range> QStringList numbers(const Range &values) {
    QStringList items;
    for (const int v : values)
        items << QString::number(v);
    return items;
}

QStringList texts(const LanguageTable &language, std::initializer_list<const char *> keys) {
    QStringList items;
    for (const char *key : keys)
        items << language.text(QString::fromLatin1(key));
    return items;
}

} // namespace

void FillFirmwarePageCombos(const UartPageControls &c,
                            const UartPageChoice &choice,
                            int units,
                            const LanguageTable &language,
                            const QString &lastOpenedPort,
                            const QString &noPortText) {
    if (c.port)
        FillComPortList(c.port, lastOpenedPort, noPortText);
    fill(c.baudRate, numbers(kSerialBaudRates), choice.baudRate);
    fill(c.dataBits, numbers(kSerialDataBits), choice.dataBits);
    fill(c.parity,
         texts(language, {"Parity_None", "Parity_Odd", "Parity_Even", "Parity_Mark", "Parity_Space"}),
         choice.parity);
    fill(c.stopBits, {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")}, choice.stopBits);
    QStringList devices;
    // With 0 units known the list still holds number 1.
    for (int k = 1; k <= std::max(units, 1); ++k)
        devices << QStringLiteral("%1 %2").arg(language.text(u"String_FWUpgrade_Device")).arg(k);
    fill(c.device, devices, choice.device);
    fill(c.card,
         texts(language, {"Output_Card1", "Output_Card2", "Output_Card3", "Output_Card4", "Output_ALL"}),
         choice.card);
    if (c.card)
        c.card->hide();
    for (std::size_t i = 0; i < c.checks.size(); ++i)
        if (c.checks[i])
            c.checks[i]->setChecked(choice.flags[i]);
}

void ReadSerialSettingsFromUi(const UartPageControls &c, UartPageChoice &choice) {
    // A null list counts as read, so that the ones after it are still reached; only an existing
    // list without a selection gives false.
    const auto read = [](QComboBox *combo, int &value) {
        if (!combo)
            return true;
        if (combo->currentIndex() < 0)
            return false;
        value = combo->currentIndex();
        return true;
    };
    // The && chain below does the stopping: with no parity selected, baud rate and data bits are
    // taken over, while parity, stop bits, device and card keep their values. Without a port
    // selection none of them is read.
    const bool portChosen = !c.port || c.port->currentIndex() >= 0;
    if (c.port && portChosen)
        choice.port = c.port->currentText().left(kMaxPortName);
    (void)(portChosen && read(c.baudRate, choice.baudRate) && read(c.dataBits, choice.dataBits) &&
           read(c.parity, choice.parity) && read(c.stopBits, choice.stopBits) &&
           read(c.device, choice.device) && read(c.card, choice.card));
    for (std::size_t i = 0; i < c.checks.size(); ++i)
        if (c.checks[i])
            choice.flags[i] = c.checks[i]->isChecked();
}
