/*
 * Converts between the raw bytes of a ModuleRecord with its SocketProfiles and the values the
 * program works with. Settings arrive either as a datagram, which ParseSettingsReply cuts into a
 * record and profiles, or as a report, which SettingsFromReport writes field by field into the
 * same structure. For a report, CompleteReportedSettings belongs after SettingsFromReport and adds
 * fields which that step does not set. The credential functions copy whole fixed-size fields, so
 * padding travels with the text.
 */
#include "switcher/network/module_record.h"

#include "switcher/network/module_settings_report.h"

namespace {

// Offsets of the ModuleRecord fields the accessors do not cover as numbers.
constexpr int kMacOffset = 53;
// Login and password are adjacent, 37 to 42 and 43 to 48. LoggedHexText masks them as one run of
// 12 bytes from its own copy of the offset 37, so a change here must be made there too.
constexpr int kLoginOffset = 37;
constexpr int kPasswordOffset = 43;

// Bytes 4, 3, 2, 1 give 0x01020304, with the first octet on top. Each byte is widened before its
// shift because a promoted int could overflow at << 24.
std::uint32_t AddressFromRecordOrder(const std::array<std::uint8_t, 4> &recordOrder) {
    // The report gives the address as the record stores it: last octet first.
    return std::uint32_t(recordOrder[0]) | std::uint32_t(recordOrder[1]) << 8 |
           std::uint32_t(recordOrder[2]) << 16 | std::uint32_t(recordOrder[3]) << 24;
}

// Expects the first octet in the most significant byte, the order AddressFromRecordOrder produces:
// 0x01020304 is written as 1.2.3.4.
QByteArray DottedAddress(std::uint32_t address) {
    return QByteArray::number(address >> 24) + '.' + QByteArray::number((address >> 16) & 0xFF) + '.' +
           QByteArray::number((address >> 8) & 0xFF) + '.' + QByteArray::number(address & 0xFF);
}

} // namespace

MacAddress ModuleRecord::mac() const {
    MacAddress mac;
    std::copy_n(bytes.begin() + kMacOffset, mac.size(), mac.begin());
    return mac;
}

void ModuleRecord::setMac(const MacAddress &mac) {
    std::copy(mac.begin(), mac.end(), bytes.begin() + kMacOffset);
}

// Both fields go out at full size, however short the text is. That fixed length of 12 is what puts
// a command's payload at byte 21.
QByteArray ModuleCredentials::bytes() const {
    QByteArray result;
    result.append(reinterpret_cast<const char *>(login.data()), kFieldSize);
    result.append(reinterpret_cast<const char *>(password.data()), kFieldSize);
    return result;
}

// The field starts as zeros, so shorter text is zero-padded and empty text gives a field of zeros.
// Text beyond kMaxCharacters is cut silently, and a character above U+00FF keeps only its low
// byte: U+0141 is stored as 0x41.
std::array<std::uint8_t, ModuleCredentials::kFieldSize> CredentialField(QStringView text) {
    std::array<std::uint8_t, ModuleCredentials::kFieldSize> field{};
    const qsizetype count = std::min<qsizetype>(text.size(), ModuleCredentials::kMaxCharacters);
    for (qsizetype i = 0; i < count; ++i)
        field[std::size_t(i)] = std::uint8_t(text[i].unicode() & 0xFF);
    return field;
}

ModuleCredentials RecordCredentials(const ModuleRecord &record) {
    ModuleCredentials credentials;
    std::copy_n(
        record.bytes.begin() + kLoginOffset, ModuleCredentials::kFieldSize, credentials.login.begin());
    std::copy_n(
        record.bytes.begin() + kPasswordOffset, ModuleCredentials::kFieldSize, credentials.password.begin());
    return credentials;
}

void SetRecordCredentials(ModuleRecord &record, const ModuleCredentials &credentials) {
    std::copy(credentials.login.begin(), credentials.login.end(), record.bytes.begin() + kLoginOffset);
    std::copy(
        credentials.password.begin(), credentials.password.end(), record.bytes.begin() + kPasswordOffset);
}

// A bare record of 67 bytes is refused, so an accepted reply has at least one profile and the
// division in ParseSettingsReply leaves no remainder.
bool IsSettingsReplyLength(qsizetype length) {
    return length == ModuleRecord::kSize + SocketProfile::kSize ||
           length == ModuleRecord::kSize + 2 * SocketProfile::kSize ||
           length == ModuleRecord::kSize + 3 * SocketProfile::kSize;
}

std::optional<ModuleSettings> ParseSettingsReply(QByteArrayView datagram) {
    if (!IsSettingsReplyLength(datagram.size()))
        return std::nullopt;
    ModuleSettings settings;
    settings.module.assign(datagram.first(ModuleRecord::kSize));
    // For 193 bytes this is (193 - 67) / 63 = 2, and the second profile starts at 67 + 63 = 130.
    // Profiles past the count are left as constructed, so readers must go by profileCount.
    settings.profileCount = int((datagram.size() - ModuleRecord::kSize) / SocketProfile::kSize);
    for (int k = 0; k < settings.profileCount; ++k)
        settings.profiles[std::size_t(k)].assign(
            datagram.sliced(ModuleRecord::kSize + k * SocketProfile::kSize, SocketProfile::kSize));
    return settings;
}

ModuleSettings SettingsFromReport(const ModuleSettingsReport &report) {
    ModuleSettings settings;
    settings.profileCount = 1;
    ModuleRecord &m = settings.module;
    m.setMac(report.mac);
    m.setIpMode(report.ipMode);
    m.setStaticIp(AddressFromRecordOrder(report.ipAddress));
    m.setSubnetMask(AddressFromRecordOrder(report.subnetMask));
    m.setGateway(AddressFromRecordOrder(report.gateway));
    ModuleCredentials credentials;
    // Latin-1 maps each byte to the code unit of the same value, so CredentialField, which keeps
    // the low byte, gets back exactly the reported bytes.
    credentials.login = CredentialField(QString::fromLatin1(report.loginName));
    credentials.password = CredentialField(QString::fromLatin1(report.password));
    SetRecordCredentials(m, credentials);
    m.setHttpPort(report.httpPort);
    m.setUpnpPort(report.upnpPort);
    m.setDeviceName(report.deviceName);

    SocketProfile &p = settings.profiles[0];
    p.setWorkMode(std::uint8_t(report.workMode));
    p.setPcAddress(report.remoteAddress);
    p.setPcPort(report.pcPort);
    p.setDevicePort(report.devicePort);
    p.setBaudRate(report.baudRate);
    p.setDataBits(std::uint8_t(report.dataBits));
    p.setStopBits(std::uint8_t(report.stopBits));
    p.setParity(std::uint8_t(report.parity));
    p.setFlowControl(std::uint8_t(report.flowControl));
    return settings;
}

// Writes constants, whatever the settings held before. Only profile 0 is touched, which matches
// the profile count of 1 that SettingsFromReport sets.
void CompleteReportedSettings(ModuleSettings &settings) {
    settings.module.setDeviceId(1);
    settings.profiles[0].setTcpServer(0x81);
    settings.profiles[0].setOptions(SocketProfile::kOptionSyncBaudRate);
}

// The three addresses follow the mode word for DHCP as well as for STATIC, so the command has the
// same number of fields either way. It ends in a carriage return without a line feed.
QByteArray BuildWannAtCommand(const ModuleRecord &record) {
    return "AT+WANN=" + QByteArray(record.isStatic() ? "STATIC" : "DHCP") + ',' +
           DottedAddress(record.staticIp()) + ',' + DottedAddress(record.subnetMask()) + ',' +
           DottedAddress(record.gateway()) + '\r';
}
