#pragma once
// The serial link's stored settings and how they become the port's line parameters.
#include "platform/serial_port.h"

#include <QString>

/// What config.ini keeps of the serial link: the port and four indexes into the tables below.
struct SerialLinkSettings {
    QString port; // device path of the selected port
    int g_iIndex_BaudRate = 2;
    int g_iIndex_DataBit = 4;
    int g_iIndex_Parity = 0;  // none, odd, even, mark, space
    int g_iIndex_StopBit = 0; // 1, 1.5, 2
};

inline constexpr int kSerialBaudRates[] = {2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200};
inline constexpr int kSerialDataBits[] = {4, 5, 6, 7, 8};

/// ConfigureComPort of the framework: the line parameters of the stored indexes.  An index outside
/// its table gives that table's default and a logged warning.  A program may put its own version
/// in place (LinkVariant) and change the stored indexes there.
SerialSettings ConfigureComPort(SerialLinkSettings &stored);
