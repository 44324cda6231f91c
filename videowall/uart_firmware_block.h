#pragma once
// One block of a firmware file as a unit of the video-wall chain takes it: command 0xFE with a
// seven-byte header (the target unit, two zero bytes, the block count and the block number, each
// high byte first) and 1 to 128 bytes of the file, awaiting the echo of its header ("{{", 0xFE, 7,
// the header; a 14-byte frame) for 2000 ms, once; the rest of the upload is dropped without it.
//
// Pure builder, any thread.
#include "switcher/device_command.h"

#include <cstdint>

namespace UartFirmware {

inline constexpr int kHeaderSize = 7;

DeviceCommand UartFirmwareBlock(std::uint8_t unit, int total, int number, const QByteArray &bytes);

} // namespace UartFirmware
