#pragma once
// The settings of the device's serial-to-network module as the module keeps them: the 67-byte
// ModuleRecord, up to three 63-byte SocketProfiles (one per serial "Port" of the module), the
// 12-byte login the module's set-up commands carry, and the FoundDeviceRecord a page keeps for the
// device it found.  Records are held exactly as on the wire; the accessors read and write their
// fields (numbers little-endian, IPv4 addresses last octet first).  Bytes no accessor names are
// kept as received and sent back unchanged.
//
// Pure values: no sockets, no widgets.  Any thread.
#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

struct ModuleSettingsReport;

using MacAddress = std::array<std::uint8_t, 6>;

/// Wire bytes with little-endian field access, shared by the two records.
template <int Size> struct WireRecord {
    static constexpr int kSize = Size;
    std::array<std::uint8_t, Size> bytes{};

    std::uint32_t number(int offset, int width) const {
        std::uint32_t value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = value << 8 | bytes[std::size_t(offset + i)];
        return value;
    }
    void setNumber(int offset, int width, std::uint32_t value) {
        for (int i = 0; i < width; ++i, value >>= 8)
            bytes[std::size_t(offset + i)] = std::uint8_t(value);
    }
    /// The 8-bit text of a zero-padded field: up to the first zero byte, at most size bytes.
    QByteArray text(int offset, int size) const {
        const char *field = reinterpret_cast<const char *>(bytes.data()) + offset;
        return QByteArray(field, qstrnlen(field, uint(size)));
    }
    /// Writes at most size bytes of text and pads the rest of the field with zeros.
    void setText(int offset, int size, QByteArrayView text) {
        for (int i = 0; i < size; ++i)
            bytes[std::size_t(offset + i)] = i < text.size() ? std::uint8_t(text[i]) : 0;
    }

    QByteArray toByteArray() const { return QByteArray(reinterpret_cast<const char *>(bytes.data()), Size); }
    /// Copies exactly Size bytes of wire into the record; false when wire has another length.
    bool assign(QByteArrayView wire) {
        if (wire.size() != Size)
            return false;
        std::copy(wire.begin(), wire.end(), bytes.begin());
        return true;
    }

    friend bool operator==(const WireRecord &, const WireRecord &) = default;
};

/// The module's basic settings (67 bytes).
struct ModuleRecord : WireRecord<67> {
    static constexpr std::uint8_t kStaticIp = 0x80; ///< IP mode bit 7: static address, else DHCP
    static constexpr int kNameSize = 16;
    static constexpr int kLoginFieldSize = 6;

    std::uint8_t ipMode() const { return bytes[3]; }
    void setIpMode(std::uint8_t mode) { bytes[3] = mode; }
    bool isStatic() const { return ipMode() & kStaticIp; }
    std::uint16_t upnpPort() const { return std::uint16_t(number(4, 2)); }
    void setUpnpPort(std::uint16_t port) { setNumber(4, 2, port); }
    std::uint16_t httpPort() const { return std::uint16_t(number(6, 2)); }
    void setHttpPort(std::uint16_t port) { setNumber(6, 2, port); }
    /// Addresses as numbers whose most significant byte is the first octet (a.b.c.d = a << 24 ...);
    /// the record stores d, c, b, a, which is that number little-endian.
    std::uint32_t staticIp() const { return number(9, 4); }
    void setStaticIp(std::uint32_t address) { setNumber(9, 4, address); }
    std::uint32_t gateway() const { return number(13, 4); }
    void setGateway(std::uint32_t address) { setNumber(13, 4, address); }
    std::uint32_t subnetMask() const { return number(17, 4); }
    void setSubnetMask(std::uint32_t address) { setNumber(17, 4, address); }
    QByteArray deviceName() const { return text(21, kNameSize); }
    void setDeviceName(QByteArrayView name) { setText(21, kNameSize, name); }
    QByteArray loginName() const { return text(37, kLoginFieldSize); }
    QByteArray password() const { return text(43, kLoginFieldSize); }
    std::uint16_t deviceId() const { return std::uint16_t(number(50, 2)); }
    void setDeviceId(std::uint16_t id) { setNumber(50, 2, id); }
    std::uint8_t deviceIdType() const { return bytes[52]; }
    void setDeviceIdType(std::uint8_t type) { bytes[52] = type; }
    MacAddress mac() const;
    void setMac(const MacAddress &mac);
};

/// The settings of one serial port of the module and its socket (63 bytes).
struct SocketProfile : WireRecord<63> {
    static constexpr int kPcAddressSize = 30;
    static constexpr std::uint8_t kOptionModbusTcp = 0x04;
    static constexpr std::uint8_t kOptionSyncBaudRate = 0x08;

    enum WorkMode : std::uint8_t {
        Udp = 0,
        TcpClient = 1,
        UdpServer = 2,
        TcpServer = 3,
        HttpdClient = 4,
        WebToSerial = 5,
        TcpAuto = 6,
    };

    std::uint32_t baudRate() const { return number(0, 4); }
    void setBaudRate(std::uint32_t baud) { setNumber(0, 4, baud); }
    std::uint8_t dataBits() const { return bytes[4]; } ///< 5 to 8
    void setDataBits(std::uint8_t bits) { bytes[4] = bits; }
    std::uint8_t parity() const { return bytes[5]; } ///< 1 None, 2 Odd, 3 Even, 4 Mark, 5 Space
    void setParity(std::uint8_t parity) { bytes[5] = parity; }
    std::uint8_t stopBits() const { return bytes[6]; } ///< 1 or 2
    void setStopBits(std::uint8_t bits) { bytes[6] = bits; }
    std::uint8_t flowControl() const { return bytes[7]; } ///< 1 None, 3 Hardware, 5 RS485
    void setFlowControl(std::uint8_t flow) { bytes[7] = flow; }
    std::uint16_t devicePort() const { return std::uint16_t(number(12, 2)); }
    void setDevicePort(std::uint16_t port) { setNumber(12, 2, port); }
    std::uint16_t pcPort() const { return std::uint16_t(number(14, 2)); }
    void setPcPort(std::uint16_t port) { setNumber(14, 2, port); }
    QByteArray pcAddress() const { return text(16, kPcAddressSize); } ///< PC address or domain name
    void setPcAddress(QByteArrayView address) { setText(16, kPcAddressSize, address); }
    std::uint8_t options() const { return bytes[50]; }
    void setOptions(std::uint8_t options) { bytes[50] = options; }
    std::uint8_t workMode() const { return bytes[51]; }
    void setWorkMode(std::uint8_t mode) { bytes[51] = mode; }
    std::uint32_t packageLength() const { return number(52, 4); }
    void setPackageLength(std::uint32_t length) { setNumber(52, 4, length); }
    std::uint8_t packageTime() const { return bytes[56]; } ///< milliseconds
    void setPackageTime(std::uint8_t ms) { bytes[56] = ms; }
    /// TCP server settings: high nibble = connect count 1 to 8, low nibble = style 1 to 3.
    std::uint8_t tcpServer() const { return bytes[58]; }
    void setTcpServer(std::uint8_t value) { bytes[58] = value; }
};

/// The login the module checks on every set-up command: login name then password, each up to 5
/// characters and zero-padded to 6 bytes.
struct ModuleCredentials {
    static constexpr int kFieldSize = 6;
    static constexpr int kMaxCharacters = 5;
    std::array<std::uint8_t, kFieldSize> login{};
    std::array<std::uint8_t, kFieldSize> password{};

    /// The 12 bytes as a command carries them.
    QByteArray bytes() const;
    friend bool operator==(const ModuleCredentials &, const ModuleCredentials &) = default;
};

/// One credential field from typed text: the low byte of each of its first 5 UTF-16 units, zero-padded.
std::array<std::uint8_t, ModuleCredentials::kFieldSize> CredentialField(QStringView text);

/// The credentials a record holds (those the module reported).
ModuleCredentials RecordCredentials(const ModuleRecord &record);
void SetRecordCredentials(ModuleRecord &record, const ModuleCredentials &credentials);

/// What a page knows of the device it found on the network and of its module.
struct FoundDeviceRecord {
    static constexpr int kMaxProfiles = 3;
    bool found = false;       ///< a search reply or a settings report arrived for this page
    bool recordValid = false; ///< module and profiles hold a device's settings
    int selectedRow = 0;      ///< 1-based row of the selected device in the page's list; 0 none
    int profileCount = 0;     ///< profiles held, 1 to 3
    ModuleRecord module;
    std::array<SocketProfile, kMaxProfiles> profiles{};
};

/// The module's answer to "Read Config": a ModuleRecord and 1 to 3 profiles.
struct ModuleSettings {
    ModuleRecord module;
    std::array<SocketProfile, FoundDeviceRecord::kMaxProfiles> profiles{};
    int profileCount = 0;
};

/// Whether a datagram of this length is a settings reply (130, 193 or 256 bytes).
bool IsSettingsReplyLength(qsizetype length);

/// The settings a 130-, 193- or 256-byte reply holds; none for any other length.
std::optional<ModuleSettings> ParseSettingsReply(QByteArrayView datagram);

/// The device's settings report (answer 0x9A of the device link) as a record: module and first
/// profile cleared, then filled with the report's values; one profile.
ModuleSettings SettingsFromReport(const ModuleSettingsReport &report);

/// What the Network Settings page adds to a reported record: device ID 1, and on the first profile
/// TCP server settings 0x81 (8 connections, transparent) and the sync-baud-rate option.
void CompleteReportedSettings(ModuleSettings &settings);

/// The text command that sets the module's address through the device (inside command 0x9B):
/// "AT+WANN=" "DHCP" or "STATIC", then "," address "," mask "," gateway in dotted decimal, then CR.
QByteArray BuildWannAtCommand(const ModuleRecord &record);
