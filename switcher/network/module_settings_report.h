#pragma once
// The device's report of its network module's settings (answer 0x9A to the request 0x9A).  The data are
// text fields, each a type byte below 0x1A followed by its text (bytes of 0x1A or above) up to the next
// type byte or the end:
//   0 version; 1 MAC, 12 hex digits; 2 "DHCP"|"STATIC" "," address "," mask "," gateway;
//   3 login "," password; 4 HTTP port; 5 UPNP port; 6 mode word "," address or domain "," port;
//   7 baud "," data bits "," stop bits "," parity word "," flow word; 8 device name.
// A field text of 260 bytes or more ends the parsing; numbers are decimal text; a word that matches none
// of the listed words leaves its field at 0.  Values come out as the module record stores them.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

struct ModuleSettingsReport {
    QString version;                   ///< list row: version column
    std::array<std::uint8_t, 6> mac{}; ///< record MAC
    QString macText;                   ///< list row: "00 11 22 33 44 55 "
    std::uint8_t ipMode = 0;           ///< 0x00 DHCP, 0x80 static
    /// Addresses in the record's order: last octet first (a.b.c.d as d, c, b, a).
    std::array<std::uint8_t, 4> ipAddress{};
    std::array<std::uint8_t, 4> subnetMask{};
    std::array<std::uint8_t, 4> gateway{};
    QString ipText;       ///< list row: the field's text up to the end of the address
    QByteArray loginName; ///< at most 5 characters
    QByteArray password;  ///< at most 5 characters
    std::uint16_t httpPort = 0;
    std::uint16_t upnpPort = 0;
    int workMode = 0;             ///< "UDPC" 0, "TCPC" 1, "UDPS" 2, "TCPS" 3, "HTPC" 4
    QByteArray remoteAddress;     ///< address or domain, at most 29 characters
    std::uint16_t pcPort = 0;     ///< the port of modes 0 and 1
    std::uint16_t devicePort = 0; ///< the port of every other mode
    std::uint32_t baudRate = 0;
    int dataBits = 0;
    int stopBits = 0;
    int parity = 0;        ///< "NONE" 1, "ODD" 2, "EVEN" 3, "MARK" 4, "SPACE" 5
    int flowControl = 0;   ///< "NFC" 1, "FC" 3
    QByteArray deviceName; ///< at most 15 characters; also the list row's name column
};

ModuleSettingsReport ParseModuleSettingsReport(const QByteArray &data);

/// The hex text of a device-link frame for the logs (as BytesToHexText writes it); in a report
/// 0x9A the bytes of the login and password field are shown as "**".
QString LoggedFrameHexText(const QByteArray &frame);

/// Replaces the first comma within the first length bytes of text by a zero byte and returns the offset
/// just behind it; none when there is no comma there or length is below 1.
std::optional<int> SplitAtComma(QByteArray &text, int length);
