/*
 * Fills in the LinkVariant through which the shared link code gets this program's socket opening,
 * baud rate, serial pacing and request frames. A separate classifier turns a command that ran out
 * of attempts into something a page can report.
 */
#include "videowall/videowall_link_variant.h"

#include "videowall/videowall_commands.h"

#include "switcher/link/frame_codec.h"

namespace {

constexpr int kWallConfigShortForm = 6;
constexpr int kRequiredBaudIndex = 7;

IpAddress AnyAddress() {
    return IpAddress::any();
}

} // namespace

int VideoWallSerialPauseBeforeMs(const QByteArray &frame) {
    const bool wallConfig = frame.size() >= 4 && frame.startsWith("{{") &&
                            FrameCommand(frame) == VideoWallCommands::kCmdWallConfig;
    // The size test above keeps at(3) in range. A wall configuration with 6 in byte 3 goes out at
    // once; one with 12 there waits 500 ms.
    return wallConfig && std::uint8_t(frame.at(3)) != kWallConfigShortForm ? kLongWallConfigPauseMs : 0;
}

SerialSettings VideoWallConfigureComPort(SerialLinkSettings &stored) {
    // Written into the caller's settings, so the stored baud choice changes too.
    stored.g_iIndex_BaudRate = kRequiredBaudIndex;
    return ConfigureComPort(stored);
}

LinkVariant VideoWallLinkVariant() {
    LinkVariant variant;
    variant.openNetworkSocket = [](SwitcherLinks &links, LinkStartOptions &options) {
        return links.OpenNetworkSocket(options, AnyAddress);
    };
    variant.configureComPort = VideoWallConfigureComPort;
    variant.serialPacing.pauseBeforeMs = VideoWallSerialPauseBeforeMs;
    variant.readAll = VideoWallCommands::ReadAll();
    variant.requestFrame = VideoWallCommands::Request;
    return variant;
}

GivenUpCommand ClassifyGivenUpCommand(const QByteArray &frame) {
    if (frame.size() < FrameCodec::kOverhead)
        return {};
    const std::uint8_t command = FrameCommand(frame);
    if (command == Firmware::kCmdFirmwareBlock)
        return {GivenUpCommand::Kind::FirmwareBlock, 0};
    // Seven bytes are needed because bytes 5 and 6 are read below.
    if (command != Commands::kCmdEdidBlock || frame.size() < 7)
        return {};
    const bool read = (std::uint8_t(frame.at(6)) & 0x80) != 0;
    return {read ? GivenUpCommand::Kind::EdidRead : GivenUpCommand::Kind::EdidWrite,
            std::uint8_t(frame.at(5))};
}
