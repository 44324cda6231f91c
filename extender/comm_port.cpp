/*
 * Opens the serial port with fixed line settings and passes arriving data on as OnComm.
 */
#include "extender/comm_port.h"

#include "platform/serial_port.h"

#include <memory>

CommPort::CommPort() {
    connect(&m_port, &EventTransport::received, this, [this] { emit OnComm(comEvReceive); });
}

bool CommPort::Open(const QString &path) {
    SerialSettings settings;
    settings.path = path;
    settings.baudRate = 57600;
    settings.dataBits = 8;
    settings.parity = SerialParity::None;
    settings.stopBits = SerialStopBits::One;
    // The transport takes over the new port object.
    return m_port.open(std::make_unique<SerialPort>(settings)) == IoStatus::Ok;
}
