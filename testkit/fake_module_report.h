#pragma once
// The settings report of a fake switcher's network module, as the device relays it in its answer
// to command 0x9A: text fields, each a type byte below 0x1A followed by its text.  The values are
// those FakeNetModule starts with: version 263, MAC 00 1C C2 10 20 30, static address 10.77.0.2
// (mask 255.255.255.0, gateway 10.77.0.254), the module's login, HTTP port 80, UPNP port 1900, a
// TCP server on port 5000 for PC 10.77.0.1, 115200 baud 8N1 without flow control, and the name
// "MATRIX-NET".
#include <QByteArray>

namespace FakeModuleReport {

/// The data of the 0x9A answer (without a chain's unit byte).
QByteArray Fields();

} // namespace FakeModuleReport
