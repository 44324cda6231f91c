/*
 * Builds one upload command, taking the awaited echo from the finished frame itself, so that both
 * carry the same header.
 */
#include "videowall/uart_firmware_block.h"

#include "switcher/firmware_upload.h"

namespace UartFirmware {

DeviceCommand UartFirmwareBlock(std::uint8_t unit, int total, int number, const QByteArray &bytes) {
    // A count of 300 (0x012C) goes out as 0x01, 0x2C.
    const QByteArray data = CommandBytes::Data({unit, 0, 0, (total >> 8) & 0xFF, total & 0xFF, (number >> 8) & 0xFF,
                                                number & 0xFF}) +
                            bytes;
    const QByteArray frame = CommandBytes::FullLengthFrame(Firmware::kCmdFirmwareBlock, data);
    if (frame.isEmpty())
        return {};
    return {frame, Firmware::BlockReply(frame, kHeaderSize), Firmware::kEchoTimeoutMs};
}

} // namespace UartFirmware
