/*
 * Decodes the settings report of the device's network module and renders link frames as hex text
 * for the logs. ParseModuleSettingsReport cuts the data into typed fields and hands each to
 * ApplyField, which picks the decoding for that type; the results collect in one report object
 * passed along by reference. Unknown words and absent parts become zero or empty instead of an
 * error, so a damaged report still gives a result. The log masking relies on the same boundary
 * between type bytes and text bytes as the parser, so the two have to change together.
 */
#include "switcher/network/module_settings_report.h"

#include "switcher/link/frame_codec.h"

#include <QList>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr std::uint8_t kFirstTextByte = 0x1A;
constexpr int kMaxFieldText = 260;
// One less than the 6-byte login and password fields of the record, which leaves room for a
// closing zero byte; the 29 and 15 below do the same for fields of 30 and 16 bytes.
constexpr int kMaxCredential = 5;
constexpr int kMaxRemoteAddress = 29;
constexpr int kMaxDeviceName = 15;

/// The comma-separated parts of a field text; the last of at most count parts keeps the rest.
QList<QByteArray> SplitFields(const QByteArray &text, int count) {
    QList<QByteArray> parts;
    QByteArray rest = text;
    while (parts.size() < count - 1) {
        const std::optional<int> behind = SplitAtComma(rest, int(rest.size()));
        if (!behind)
            break;
        parts.append(rest.left(*behind - 1));
        rest = rest.mid(*behind);
    }
    // Appended even when empty, so the list has at least one part and callers may read p[0]
    // unchecked.
    parts.append(rest);
    return parts;
}

QByteArray Part(const QList<QByteArray> &parts, int index) {
    return index < parts.size() ? parts[index] : QByteArray();
}

/// The leading decimal digits as a number (0 without any), saturated at the largest 32-bit value.
std::uint32_t Decimal(const QByteArray &text) {
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        // Clamping at each digit keeps value within 32 bits, so the next multiplication cannot
        // overflow 64 bits however long the run of digits is.
        value = std::min<std::uint64_t>(value * 10 + std::uint64_t(c - '0'),
                                        std::numeric_limits<std::uint32_t>::max());
    }
    return std::uint32_t(value);
}

/// A dotted address in the record's order (last octet first); zeros when the text is no address.
std::array<std::uint8_t, 4> RecordAddress(const QByteArray &text) {
    const QList<QByteArray> octets = text.split('.');
    std::array<std::uint8_t, 4> address{};
    if (octets.size() != 4)
        return address;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int value = octets[i].toInt(&ok);
        if (!ok || value < 0 || value > 255)
            return {};
        address[std::size_t(3 - i)] = std::uint8_t(value);
    }
    return address;
}

// The match is exact, including case. The 0 for an unknown word is also the code of "DHCP" and
// "UDPC", so callers cannot tell these apart.
int WordCode(const QByteArray &word, std::initializer_list<std::pair<const char *, int>> words) {
    for (const auto &[text, code] : words)
        if (word == text)
            return code;
    return 0;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

void ParseMac(const QByteArray &text, ModuleSettingsReport &r) {
    // Stops after six bytes or at a digit without a partner. "0A1B" gives 0x0A and 0x1B, and the
    // text "0A 1B " with its digits as received.
    for (int i = 0; i < int(r.mac.size()) && 2 * i + 1 < text.size(); ++i) {
        r.mac[std::size_t(i)] = std::uint8_t(HexDigit(text[2 * i]) * 16 + HexDigit(text[2 * i + 1]));
        r.macText += QString::fromLatin1(text.mid(2 * i, 2)) + QLatin1Char(' ');
    }
}

void ParseIp(const QByteArray &text, ModuleSettingsReport &r) {
    const QList<QByteArray> p = SplitFields(text, 4);
    r.ipMode = std::uint8_t(WordCode(p[0], {{"DHCP", 0x00}, {"STATIC", 0x80}}));
    r.ipAddress = RecordAddress(Part(p, 1));
    r.subnetMask = RecordAddress(Part(p, 2));
    r.gateway = RecordAddress(Part(p, 3));
    const int shown = p.size() > 1 ? int(p[0].size() + 1 + p[1].size()) : int(text.size());
    r.ipText = QString::fromLatin1(text.left(shown));
}

void ParseSocket(const QByteArray &text, ModuleSettingsReport &r) {
    const QList<QByteArray> p = SplitFields(text, 3);
    r.workMode = WordCode(p[0], {{"UDPC", 0}, {"TCPC", 1}, {"UDPS", 2}, {"TCPS", 3}, {"HTPC", 4}});
    r.remoteAddress = Part(p, 1).left(kMaxRemoteAddress);
    const auto port = std::uint16_t(Decimal(Part(p, 2)));
    // Client modes connect to the PC's port; the others listen on the device's.
    if (r.workMode == 0 || r.workMode == 1)
        r.pcPort = port;
    else
        r.devicePort = port;
}

void ParseSerial(const QByteArray &text, ModuleSettingsReport &r) {
    const QList<QByteArray> p = SplitFields(text, 5);
    r.baudRate = Decimal(p[0]);
    // The mask keeps the value within the single byte SocketProfile has for it.
    r.dataBits = int(Decimal(Part(p, 1)) & 0xFF);
    r.stopBits = int(Decimal(Part(p, 2)) & 0xFF);
    r.parity = WordCode(Part(p, 3), {{"NONE", 1}, {"ODD", 2}, {"EVEN", 3}, {"MARK", 4}, {"SPACE", 5}});
    r.flowControl = WordCode(Part(p, 4), {{"NFC", 1}, {"FC", 3}});
}

void ApplyField(int type, const QByteArray &text, ModuleSettingsReport &r) {
    switch (type) {
    case 0:
        r.version = QString::fromLatin1(text);
        break;
    case 1:
        ParseMac(text, r);
        break;
    case 2:
        ParseIp(text, r);
        break;
    case 3: {
        // Two parts at most, so a comma inside the password stays in it: "user,a,b" gives "user"
        // and "a,b".
        const QList<QByteArray> p = SplitFields(text, 2);
        r.loginName = p[0].left(kMaxCredential);
        r.password = Part(p, 1).left(kMaxCredential);
        break;
    }
    case 4:
        r.httpPort = std::uint16_t(Decimal(text));
        break;
    case 5:
        r.upnpPort = std::uint16_t(Decimal(text));
        break;
    case 6:
        ParseSocket(text, r);
        break;
    case 7:
        ParseSerial(text, r);
        break;
    case 8:
        r.deviceName = text.left(kMaxDeviceName);
        break;
    default:
        break;
    }
}

} // namespace

std::optional<int> SplitAtComma(QByteArray &text, int length) {
    if (length < 1)
        return std::nullopt;
    const int comma = int(text.left(length).indexOf(','));
    if (comma < 0)
        return std::nullopt;
    // Writing through text detaches a shared QByteArray, so other copies of it keep their comma.
    // The size does not change.
    text[comma] = '\0';
    return comma + 1;
}

ModuleSettingsReport ParseModuleSettingsReport(const QByteArray &data) {
    ModuleSettingsReport report;
    int i = 0;
    while (i < data.size()) {
        // The cast matters where char is signed: a byte of 0x80 or above would be negative and
        // pass for a type byte.
        const auto type = std::uint8_t(data[i++]);
        if (type >= kFirstTextByte)
            continue; // text before the first type byte belongs to no field
        int end = i;
        while (end < data.size() && std::uint8_t(data[end]) >= kFirstTextByte)
            ++end;
        // Fields applied before this one stay in the report; a text of 259 bytes is still
        // accepted.
        if (end - i >= kMaxFieldText)
            break;
        // For 04 '8' '0' 05, i is 1 and end is 3: the HTTP port becomes 80 and the loop goes on at
        // the byte 05. An empty text is applied too and sets a number to 0.
        ApplyField(type, data.mid(i, end - i), report);
        i = end;
    }
    return report;
}

QString LoggedFrameHexText(const QByteArray &frame) {
    constexpr int kCommandOffset = 2;
    constexpr int kDataOffset = 4;
    constexpr std::uint8_t kModuleSettingsReport = 0x9A;
    constexpr std::uint8_t kCredentialsField = 3;
    QString text = BytesToHexText(frame);
    if (frame.size() <= kDataOffset || std::uint8_t(frame[kCommandOffset]) != kModuleSettingsReport)
        return text;
    // Every byte of a credentials field: its text runs from the type byte to the next one.  The
    // checksum and end marker may be taken too; a log loses nothing by that.
    bool inCredentials = false;
    // Starts behind the header, where a byte below 0x1A would be mistaken for a type byte.
    for (qsizetype i = kDataOffset; i < frame.size(); ++i) {
        const auto byte = std::uint8_t(frame[i]);
        if (byte < kFirstTextByte) {
            inCredentials = byte == kCredentialsField;
        } else if (inCredentials) {
            // The hex text has three characters per byte, two digits and a separator, so byte 6
            // stands at 18 and 19. The type byte itself stays readable.
            text[3 * i] = u'*';
            text[3 * i + 1] = u'*';
        }
    }
    return text;
}
