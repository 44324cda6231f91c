/*
 * Turns the stored serial settings into line parameters and opens or closes the serial link with
 * them. OpenSerialLink and CloseSerialLink take m_openerLock for the Locked methods, which do the
 * work and expect it to be held. Opening works on a copy of the settings, writes it back once the
 * line is configured, opens the port and passes it to m_serial. Each way out before that posts a
 * closed state, and a failure also posts a message.
 */
#include "switcher/link/serial_link.h"

#include "switcher/link/com_port_list.h"

#include "switcher/link/switcher_links.h"

#include <QLoggingCategory>

#include <iterator>

Q_DECLARE_LOGGING_CATEGORY(lcLink)

namespace {

// The table entry at index, or the entry at fallback (with a warning) when index is outside it.
template <typename T, std::size_t N>
T entryOf(const T (&table)[N], int index, int fallback, const char *key) {
    // The bound comes from the array itself, so it follows the table when entries are added. The
    // fallback is not checked and must lie inside the table. A stored baud rate index of 9 is one
    // past the nine entries and gives index 2, which is 9600.
    if (index >= 0 && index < int(N))
        return table[index];
    qCWarning(lcLink) << key << "holds" << index << "- using index" << fallback;
    return table[fallback];
}

} // namespace

SerialSettings ConfigureComPort(SerialLinkSettings &stored) {
    // The stored indexes count in the order of these two arrays, so reordering them would change
    // the meaning of settings already saved.
    static constexpr SerialParity parities[] = {
        SerialParity::None, SerialParity::Odd, SerialParity::Even, SerialParity::Mark, SerialParity::Space};
    static constexpr SerialStopBits stopBits[] = {
        SerialStopBits::One, SerialStopBits::OneAndHalf, SerialStopBits::Two};
    const SerialLinkSettings defaults;
    SerialSettings line;
    line.path = stored.port;
    line.baudRate =
        entryOf(kSerialBaudRates, stored.g_iIndex_BaudRate, defaults.g_iIndex_BaudRate, "g_iIndex_BaudRate");
    line.dataBits =
        entryOf(kSerialDataBits, stored.g_iIndex_DataBit, defaults.g_iIndex_DataBit, "g_iIndex_DataBit");
    line.parity = entryOf(parities, stored.g_iIndex_Parity, defaults.g_iIndex_Parity, "g_iIndex_Parity");
    line.stopBits = entryOf(stopBits, stored.g_iIndex_StopBit, defaults.g_iIndex_StopBit, "g_iIndex_StopBit");
    return line;
}

bool SwitcherLinks::OpenSerialLink() {
    assertUiThread();
    std::lock_guard opener(m_openerLock);
    return openSerialLocked();
}

bool SwitcherLinks::CloseSerialLink() {
    assertUiThread();
    std::lock_guard opener(m_openerLock);
    return closeSerialLocked();
}

// Works as a toggle for the port that is open: asking for it again closes it and returns false.
// With another port selected, the running link is closed first and the new port is then opened.
bool SwitcherLinks::openSerialLocked() {
    SerialLinkSettings stored = serialSettings();
    if (m_serial.isRunning()) {
        closeSerialLocked();
        if (stored.port == lastOpenedPort())
            return false; // opening the open port again closes it
    }
    // No port selected yet (a command before the first connect): the port the list would choose.
    if (stored.port.isEmpty())
        stored.port = ChosenPortPath(lastOpenedPort());
    if (stored.port.isEmpty()) {
        postConnectedState(LinkKind::Serial, false);
        postMessage(LinkMessage::Icon::Information, texts().Hint_PleaseSelectPort);
        return false;
    }
    const SerialSettings line =
        m_variant.configureComPort ? m_variant.configureComPort(stored) : ConfigureComPort(stored);
    // Stored before the port is opened, so a port chosen here and indexes changed by the variant
    // are kept even when opening fails.
    setSerialSettings(stored);
    auto port = std::make_unique<SerialPort>(line);
    const IoStatus status = port->open();
    if (status != IoStatus::Ok) {
        // A port that is busy gets the same text as one that refuses access; every other failure
        // is shown as not detected.
        const bool denied = status == IoStatus::AccessDenied || status == IoStatus::Busy;
        const LinkTexts t = texts();
        postConnectedState(LinkKind::Serial, false);
        postMessage(
            LinkMessage::Icon::Information,
            QStringLiteral("%1 %2").arg(stored.port, denied ? t.PortAccessDenied : t.PortNotDetected));
        return false;
    }
    // Settings the port does not support lead to a warning and not to a failure: the link still
    // opens. They have to be read before the port is moved into start().
    if (!port->unsupportedSettings().isEmpty())
        postMessage(
            LinkMessage::Icon::Warning,
            QStringLiteral("%1 %2 %3")
                .arg(stored.port, texts().SettingNotSupported, port->unsupportedSettings().join(", ")));
    port->purge();
    setLastOpenedPort(stored.port);
    if (!m_serial.start(std::move(port)))
        return false;
    postSerialOpened(stored);
    postConnectedState(LinkKind::Serial, true);
    return true;
}

// The closed state is posted even when nothing was open; the result tells whether there was a link
// to close.
bool SwitcherLinks::closeSerialLocked() {
    const bool wasOpen = m_serial.isRunning();
    if (wasOpen)
        m_serial.stop(); // empties the send queue; the port is closed once the threads have ended
    postConnectedState(LinkKind::Serial, false);
    return wasOpen;
}
