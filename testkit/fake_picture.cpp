/*
 * Keeps picture values in one map keyed by command, side, port and index, and answers reads,
 * settings, resets and steps on them. A value takes its default when first looked up, so no list
 * of ports is needed and any port number is accepted. answer() changes the value in place through
 * slot() and then reports the result.
 */
#include "testkit/fake_picture.h"

#include "testkit/fake_bytes.h"

#include <algorithm>

namespace {

using FakeBytes::byteAt;
using FakeBytes::Bytes;

constexpr std::uint8_t kQuality = 0xB2;
constexpr std::uint8_t kPosition = 0xB3;
constexpr std::uint8_t kAutoConfig = 0xB5;
constexpr int kRead = 0x80;
constexpr int kInput = 0x40;
constexpr int kSet = 0x20;
constexpr int kDown = 0x10;
// Quality indexes: 0 brightness, 1 contrast, 2 saturation, 3 sharpness, 4 colour temperature,
// 5 to 7 gains, 8 to 10 offsets.
constexpr int kSharpness = 3;
constexpr int kColourTemperature = 4;
constexpr int kFirstGain = 5;

} // namespace

int FakePicture::DefaultValue(std::uint8_t command, int index) {
    if (command != kQuality)
        return 50;
    if (index == kSharpness)
        return 5;
    if (index == kColourTemperature)
        return 1; // "Medium"
    return index >= kFirstGain ? 128 : 50;
}

// Has to stay at or above DefaultValue() for the same index, since a reset stores the default
// without clamping it.
int FakePicture::MaxValue(std::uint8_t command, int index) {
    if (command != kQuality)
        return 100;
    if (index == kSharpness)
        return 10;
    if (index == kColourTemperature)
        return 2;
    return index >= kFirstGain ? 254 : 100;
}

// try_emplace inserts the default only when the key is absent, and std::map keeps the reference
// valid across later insertions.
int &FakePicture::slot(std::uint8_t command, bool input, int port, int index) {
    return m_values.try_emplace(Key{command, input, port, index}, DefaultValue(command, index)).first->second;
}

int FakePicture::value(std::uint8_t command, bool input, int port, int index) const {
    const auto found = m_values.find(Key{command, input, port, index});
    return found == m_values.end() ? DefaultValue(command, index) : found->second;
}

std::optional<QByteArray> FakePicture::answer(std::uint8_t command, const QByteArray &data) {
    if ((command != kQuality && command != kPosition && command != kAutoConfig) || data.size() < 3)
        return std::nullopt;
    // Returned before slot() is reached, so the switch leaves no entry in the map.
    if (command == kAutoConfig)
        return data.left(3);
    const int port = byteAt(data, 0);
    const int flags = byteAt(data, 1);
    const int index = flags & 0x0F;
    const bool input = flags & kInput;
    int &value = slot(command, input, port, index);
    if (!(flags & kRead)) {
        const int max = MaxValue(command, index);
        // Out-of-range requests stop at the limits: setting sharpness to 200 stores 10, and a step
        // down from 0 stays 0.
        switch (flags & (kSet | kDown)) {
        case kSet:
            value = std::clamp(byteAt(data, 2), 0, max);
            break;
        case kSet | kDown:
            value = DefaultValue(command, index);
            break;
        case kDown:
            value = std::max(0, value - 1);
            break;
        default:
            value = std::min(max, value + 1);
            break;
        }
    }
    // The flags are rebuilt in read form, not copied. A step up of an input's contrast (flags
    // 0x41) from 50 is reported with flags 0xE1 and value 51.
    return Bytes({port, kRead | (input ? kInput : 0) | kSet | index, value});
}
