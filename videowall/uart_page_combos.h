#pragma once
// The serial settings and unit choice of the UART page: its seven lists (port, baud rate, data
// bits, parity, stop bits, device, card) and three check boxes, filled from the stored choice and
// read back into it.  User-interface thread only.
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class LanguageTable;

/// What the page keeps of its lists.
struct UartPageChoice {
    QString port; ///< the port list's text
    int baudRate = 7;
    int dataBits = 4;
    int parity = 0;
    int stopBits = 0;
    int device = 0;
    int card = 0;
    std::array<bool, 3> flags{false, true, false};
};

/// The page's controls; any of them may be null (that list is skipped).
struct UartPageControls {
    QComboBox *port = nullptr;
    QComboBox *baudRate = nullptr;
    QComboBox *dataBits = nullptr;
    QComboBox *parity = nullptr;
    QComboBox *stopBits = nullptr;
    QComboBox *device = nullptr;
    QComboBox *card = nullptr;
    std::array<QCheckBox *, 3> checks{};
};

/// Fills the lists in order and ticks the boxes: the serial ports (FillComPortList), the baud
/// rates 2400 … 115200, data bits 4 … 8, parity, stop bits, "Device n" (in the language) for
/// 1 … max(units, 1) and
/// the cards (then hidden).
void FillFirmwarePageCombos(const UartPageControls &controls,
                            const UartPageChoice &choice,
                            int units,
                            const LanguageTable &language,
                            const QString &lastOpenedPort,
                            const QString &noPortText);

/// Reads the lists back in the same order, stopping at the first list without a selection (the
/// choice keeps its values from there on), then the check boxes.
void ReadSerialSettingsFromUi(const UartPageControls &controls, UartPageChoice &choice);
