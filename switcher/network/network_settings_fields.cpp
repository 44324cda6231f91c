/*
 * Converts a module's stored settings to the texts and combo indexes a user edits, and back into
 * the record. The Show functions build a field struct from a record; the Read functions write an
 * edited struct over an existing record, so a combo index of -1 leaves the old value in place.
 * Offsets and steps must agree in both directions, or a save without an edit would change the
 * settings. EndpointForProfile stands apart and turns one profile into the connection the PC
 * opens.
 */
#include "switcher/network/network_settings_fields.h"

#include "switcher/network/found_device_list.h"

#include <algorithm>
#include <limits>

namespace {

// Sizes of the combo lists, used as the upper bound in Index. A value past the end becomes -1, so
// a list that grows needs its count raised here too.
constexpr int kParities = 5;
constexpr int kDataBitChoices = 4;
constexpr int kStopBitChoices = 2;
constexpr int kFlowChoices = 3;
constexpr int kWorkModes = 7;
constexpr int kTcpCounts = 8;
constexpr int kTcpStyles = 3;

/// The leading decimal digits of text (0 without any), saturated at the largest 32-bit value.
std::uint32_t Decimal(const QString &text) {
    // Held in 64 bits because the step multiplies before it caps: 4294967295 * 10 + 9 does not fit
    // in 32 bits.
    std::uint64_t value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        value = std::min<std::uint64_t>(value * 10 + std::uint64_t(c.unicode() - u'0'),
                                        std::numeric_limits<std::uint32_t>::max());
    }
    return std::uint32_t(value);
}

/// The index of value - offset, stepping by step, when it is one of count choices; else -1.
int Index(int value, int offset, int step, int count) {
    // Flow control uses offset 1 and step 2: value 3 gives index 1, while value 2 leaves remainder
    // 1 and gives -1. The remainder test also catches value 0, where (0 - 1) / 2 truncates to
    // index 0 but the remainder is -1.
    const int index = (value - offset) / step;
    return (value - offset) % step == 0 && index >= 0 && index < count ? index : -1;
}

// Skips the setter for a negative index, so a combo without a selection leaves the record's value
// alone.
template <typename Set> void Keep(int index, Set set) {
    if (index >= 0)
        set(index);
}

QString Text(std::uint32_t value) {
    return QString::number(value);
}

QString MacText(const MacAddress &mac) {
    QStringList pairs;
    for (const std::uint8_t byte : mac)
        pairs << QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    return pairs.join(QLatin1Char(' '));
}

/// Each byte as one character, and back as the low byte of each character.
QString Widen(const QByteArray &bytes) {
    return QString::fromLatin1(bytes);
}

QByteArray Narrow(const QString &text, int maxCharacters) {
    // The text is cut before conversion, so the result has at most maxCharacters bytes; a
    // character above 0xFF loses its high byte.
    QByteArray bytes;
    for (const QChar c : text.left(maxCharacters))
        bytes.append(char(c.unicode() & 0xFF));
    return bytes;
}

} // namespace

BasicConfigFields ShowBasicConfig(const ModuleRecord &r) {
    BasicConfigFields f;
    f.upnpPort = Text(r.upnpPort());
    f.httpPort = Text(r.httpPort());
    f.deviceId = Text(r.deviceId());
    f.deviceIdType = Text(r.deviceIdType());
    f.userName = Widen(r.loginName());
    f.password = Widen(r.password());
    f.deviceName = Widen(r.deviceName());
    f.mac = MacText(r.mac());
    f.ipType = r.isStatic() ? 1 : 0;
    f.staticIp = r.staticIp();
    f.subnetMask = r.subnetMask();
    f.gateway = r.gateway();
    return f;
}

void ReadBasicConfig(const BasicConfigFields &f, ModuleRecord &r) {
    // The cast keeps the low 16 bits: "70000" is stored as 4464, and an empty text as 0.
    r.setUpnpPort(std::uint16_t(Decimal(f.upnpPort)));
    r.setHttpPort(std::uint16_t(Decimal(f.httpPort)));
    r.setDeviceId(std::uint16_t(Decimal(f.deviceId)));
    r.setDeviceIdType(Decimal(f.deviceIdType) != 0 ? 1 : 0);
    r.setDeviceName(Narrow(f.deviceName, ModuleRecord::kNameSize));
    r.setMac(ParseMacText(f.mac));
    r.setIpMode(f.ipType == 1 ? ModuleRecord::kStaticIp : 0);
    r.setStaticIp(f.staticIp);
    r.setSubnetMask(f.subnetMask);
    r.setGateway(f.gateway);
}

SocketProfileFields ShowSocketProfile(const SocketProfile &p) {
    SocketProfileFields f;
    const auto baud = std::find(kModuleBaudRates.begin(), kModuleBaudRates.end(), p.baudRate());
    f.baudRate = baud == kModuleBaudRates.end() ? -1 : int(baud - kModuleBaudRates.begin());
    f.parity = Index(p.parity(), 1, 1, kParities);
    f.dataBits = Index(p.dataBits(), 5, 1, kDataBitChoices);
    f.stopBits = Index(p.stopBits(), 1, 1, kStopBitChoices);
    f.flowControl = Index(p.flowControl(), 1, 2, kFlowChoices);
    f.workMode = Index(p.workMode(), 0, 1, kWorkModes);
    // One byte carries two numbers: 0x42 has count 4 in its high half, shown as index 3, and style
    // 2 in its low half, shown as index 1.
    f.tcpConnectCount = Index(p.tcpServer() >> 4, 1, 1, kTcpCounts);
    f.tcpStyle = Index(p.tcpServer() & 0x0F, 1, 1, kTcpStyles);
    f.modbusTcp = (p.options() & SocketProfile::kOptionModbusTcp) ? 1 : 0;
    f.syncBaudRate = p.options() & SocketProfile::kOptionSyncBaudRate;
    f.devicePort = Text(p.devicePort());
    f.pcPort = Text(p.pcPort());
    f.pcAddress = Widen(p.pcAddress());
    f.packageTime = Text(p.packageTime());
    f.packageLength = Text(p.packageLength());
    return f;
}

void ReadSocketProfile(const SocketProfileFields &f, SocketProfile &p) {
    if (f.baudRate >= 0 && f.baudRate < int(kModuleBaudRates.size()))
        p.setBaudRate(kModuleBaudRates[std::size_t(f.baudRate)]);
    Keep(f.parity, [&](int i) { p.setParity(std::uint8_t(i + 1)); });
    Keep(f.dataBits, [&](int i) { p.setDataBits(std::uint8_t(i + 5)); });
    Keep(f.stopBits, [&](int i) { p.setStopBits(std::uint8_t(i + 1)); });
    Keep(f.flowControl, [&](int i) { p.setFlowControl(std::uint8_t(i * 2 + 1)); });
    Keep(f.workMode, [&](int i) { p.setWorkMode(std::uint8_t(i)); });
    // Each half falls back to the record's own when its combo has no selection. Indexes 7 and 2
    // give 8 << 4 | 3 = 0x83.
    const int count = f.tcpConnectCount >= 0 ? f.tcpConnectCount + 1 : p.tcpServer() >> 4;
    const int style = f.tcpStyle >= 0 ? f.tcpStyle + 1 : p.tcpServer() & 0x0F;
    p.setTcpServer(std::uint8_t(count << 4 | style));
    p.setOptions(std::uint8_t((f.modbusTcp == 1 ? SocketProfile::kOptionModbusTcp : 0) |
                              (f.syncBaudRate ? SocketProfile::kOptionSyncBaudRate : 0)));
    p.setDevicePort(std::uint16_t(Decimal(f.devicePort)));
    p.setPcPort(std::uint16_t(Decimal(f.pcPort)));
    p.setPcAddress(Narrow(f.pcAddress, SocketProfile::kPcAddressSize));
    p.setPackageTime(std::uint8_t(Decimal(f.packageTime)));
    p.setPackageLength(Decimal(f.packageLength));
}

std::optional<NetworkEndpoint> EndpointForProfile(std::uint32_t address, const SocketProfile &profile) {
    NetworkEndpoint endpoint;
    endpoint.remoteAddress = IpAddress(address);
    // The profile is turned round to the PC's view: the module's own port is the remote one, and
    // the PC port is the local one.
    endpoint.remotePort = profile.devicePort();
    endpoint.localPort = profile.pcPort();
    switch (profile.workMode()) {
    case SocketProfile::Udp:
    case SocketProfile::UdpServer:
        endpoint.tcp = false;
        return endpoint;
    case SocketProfile::TcpClient:
        endpoint.tcp = true;
        endpoint.server = true; // the module connects to the PC
        return endpoint;
    case SocketProfile::TcpServer:
        endpoint.tcp = true;
        endpoint.server = false;
        return endpoint;
    default:
        return std::nullopt;
    }
}
