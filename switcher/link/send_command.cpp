/*
 * Builds the byte frames for request ids and turns typed hexadecimal text into raw packets.
 * RequestFrame maps an id to a command byte and its data and leaves the framing to BuildFrame and
 * its relatives; HexTextPackets adds no framing at all. Nothing here keeps state or sends.
 */
#include "switcher/link/send_command.h"
#include "switcher/toolkit/gui_utils.h"

#include "switcher/link/frame_codec.h"

namespace {

constexpr std::uint8_t kCmdFactoryReset = 0xAA;
constexpr std::uint8_t kCmdSavePreset = 0x02;
constexpr std::uint8_t kCmdRecallPreset = 0x03;
constexpr std::uint8_t kCmdChainSetting = 0x95;
constexpr int kMaxPacket = FrameCodec::kFrameBufferSize;

// Keeps the low eight bits of each value, so a parameter of 300 (0x12C) goes out as 0x2C.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (const int v : values)
        result.append(char(v & 0xFF));
    return result;
}

} // namespace

QByteArray ReadAllRequestFrame() {
    return BuildFrame(kCmdChainSetting, bytes({0x00, 0x00, 0x00}));
}

std::optional<QByteArray> RequestFrame(int id, int parameter) {
    switch (id) {
    case REQ_FACTORY_RESET:
        return BuildFrame(kCmdFactoryReset, bytes({0x01, 0x01}));
    case REQ_READ_ALL:
        if (parameter == 0)
            return ReadAllRequestFrame();
        if (parameter == 1)
            return BuildStatusQueryFrame();
        return std::nullopt;
    case REQ_C6:
        return BuildFrame(FrameCodec::kCmdChecksumPlusOne, bytes({parameter}));
    case REQ_ROUTE_TO_ALL:
        return BuildRouteFrame(bytes({parameter, FrameCodec::kRouteAllOutputs}));
    case REQ_RECALL_PRESET:
        return BuildFrame(kCmdRecallPreset, bytes({parameter}));
    case REQ_SAVE_PRESET:
        return BuildFrame(kCmdSavePreset, bytes({parameter}));
    default:
        return std::nullopt;
    }
}

// For "1A 2" followed by CR LF, 1 waits in high, A completes 0x1A, and 2 waits until CR appends it
// as 0x02. LF then finds an empty packet and adds nothing. Blanks do not end a byte: "1 A" also
// gives 0x1A.
QList<QByteArray> HexTextPackets(const QString &text) {
    QList<QByteArray> packets;
    QByteArray packet;
    int high = -1; // a digit waiting for its partner
    const auto endLine = [&] {
        if (high >= 0 && packet.size() < kMaxPacket)
            packet.append(char(high));
        high = -1;
        if (!packet.isEmpty())
            packets << packet;
        packet.clear();
    };
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n') {
            endLine();
        } else if (c == u' ' || c == u'\t') {
            continue;
        } else if (high < 0) {
            high = int(HexWCharToValue(c.unicode()));
        } else {
            // Bytes beyond the limit are dropped, but high is still reset below, so the digits
            // keep their pairing.
            if (packet.size() < kMaxPacket)
                packet.append(char(high << 4 | int(HexWCharToValue(c.unicode()))));
            high = -1;
        }
    }
    endLine(); // the end of the text ends the last line
    return packets;
}
