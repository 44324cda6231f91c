// The units' wall configuration replies (0x93) of the video-wall program, reassembled and applied.
// Header: byte 0 the reply rules (bit 0 the device variant, bit 1 the 0xAF layout marker), byte 1
// the number of units (1 + b % 8), byte 2 each unit's outputs (1 + b % 40).  Then records
// [unit, length, body]: bit 7 of unit is the long form, the rest the unit's index (modulo the
// units); unit 0xFF starts a new read.  A completed configuration must hold count entries of a
// wall within 32 × 32 and rebuild into a sound wall.
#include "fuzz/frame_stream.h"
#include "fuzz/wall_checks.h"

#include "videowall/wall_config_exchange.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3)
        return 0;
    const WallReplyRules rules{(data[0] & 1) != 0, (data[0] & 2) != 0, VideoWall::kWallProgramSide};
    const int units = 1 + data[1] % 8;
    const int perUnit = 1 + data[2] % 40;
    ChainTable chain;
    for (int k = 0; k < units; ++k)
        chain.units[std::size_t(k)] = {std::uint32_t(k), std::uint32_t(perUnit), std::uint32_t(k * perUnit)};
    chain.count = units;
    const int outputs = units * perUnit;

    WallConfigAssembly rx;
    FuzzFrames::ForEachRecord(data, size, 3, [&](std::uint8_t unit, const QByteArray &body) {
        if (unit == 0xFF) {
            rx.Reset();
            return;
        }
        if (rx.Feed(body, (unit & 0x80) != 0, (unit & 0x7F) % units, chain, rules) !=
            WallConfigAssembly::Outcome::Complete)
            return;
        const WallGroupTable config = rx.take();
        if (config.entries.empty() || config.entries.size() > std::size_t(WallConfigFormat::kMaxScreens) ||
            config.rows < 1 || config.rows > VideoWall::kWallProgramSide || config.columns < 1 ||
            config.columns > VideoWall::kWallProgramSide)
            std::abort();
        VideoWall wall(VideoWall::kWallProgramSide);
        wall.setOrigin({10, 40});
        if (!ApplyWallConfig(wall, config, outputs, QStringLiteral("Screen"), nullptr))
            std::abort(); // a configuration that completed always describes a wall
        if (wall.available() > std::min<int>(int(config.entries.size()), config.rows * config.columns))
            std::abort();
        FuzzWall::RequireSoundWall(wall, outputs);
    });
    return 0;
}
