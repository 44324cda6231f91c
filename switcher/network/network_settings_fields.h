#pragma once
// What the Network Settings page shows of a module's settings and how it reads them back: the
// fields of the basic record (ports, device ID, login, name, MAC, DHCP or static address) and of a
// socket profile (serial parameters, ports, PC address, work mode), as texts and combo indexes, and
// the network endpoint a profile gives the device link.
//
// Pure values: the page copies these to and from its controls.  Any thread.
#include "switcher/link/network_link.h"
#include "switcher/network/module_record.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

/// The baud rates of the page's combo box, in its order.
inline constexpr std::array<std::uint32_t, 9> kModuleBaudRates{
    2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200};

struct BasicConfigFields {
    QString upnpPort;
    QString httpPort;
    QString deviceId;
    QString deviceIdType;
    QString userName; ///< shown only; read back through the module's login handling
    QString password; ///< shown only (masked); read back through the module's login handling
    QString deviceName;
    QString mac;    ///< "%02X %02X %02X %02X %02X %02X"
    int ipType = 0; ///< 0 "Auto IP (DHCP)", 1 "Static IP"
    std::uint32_t staticIp = 0;
    std::uint32_t subnetMask = 0;
    std::uint32_t gateway = 0;

    friend bool operator==(const BasicConfigFields &, const BasicConfigFields &) = default;
};

/// Combo indexes are -1 where the record holds a value the combo does not list; reading -1 back
/// keeps the record's value.
struct SocketProfileFields {
    int baudRate = -1;    ///< index into kModuleBaudRates
    int parity = -1;      ///< None, Odd, Even, Mark, Space
    int dataBits = -1;    ///< 5 to 8
    int stopBits = -1;    ///< 1, 2
    int flowControl = -1; ///< None, Hardware, RS485
    int workMode = -1;    ///< UDP, TCP Client, UDP Server, TCP Server, HTTPD Client, Web to Serial, TCP Auto
    int tcpConnectCount = -1; ///< "1" to "8"
    int tcpStyle = -1;        ///< Transparent transmission, As ID (No ID Discard), As ID (No ID Broadcast)
    int modbusTcp = 0;        ///< None, ModbusTCP
    bool syncBaudRate = false;
    QString devicePort;
    QString pcPort;
    QString pcAddress;
    QString packageTime;
    QString packageLength;

    friend bool operator==(const SocketProfileFields &, const SocketProfileFields &) = default;
};

BasicConfigFields ShowBasicConfig(const ModuleRecord &record);
/// Every basic field but the login into the record.  Numbers are read as decimal text (leading
/// digits, 0 without any) and cut to their field's width.
void ReadBasicConfig(const BasicConfigFields &fields, ModuleRecord &record);

SocketProfileFields ShowSocketProfile(const SocketProfile &profile);
void ReadSocketProfile(const SocketProfileFields &fields, SocketProfile &profile);

/// The device link's endpoint for a found device at address with this profile: the device's port
/// as remote port, the PC port as local port; work modes UDP and UDP Server give UDP, TCP Client a
/// TCP server on the PC, TCP Server a TCP client on the PC; any other work mode gives none.
std::optional<NetworkEndpoint> EndpointForProfile(std::uint32_t address, const SocketProfile &profile);
