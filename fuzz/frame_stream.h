#pragma once
// The input of the reply-dispatcher fuzz targets after their header: a stream of records
// [command, length, bytes...], the length cut to what the input holds.  Command 0 hands the bytes
// on as they are (any frame, broken ones too); any other is built into a frame of those data bytes.
#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace FuzzFrames {

template <typename Handle>
void ForEachRecord(const std::uint8_t *data, std::size_t size, std::size_t start, Handle handle) {
    std::size_t i = start;
    while (i + 2 <= size) {
        const std::uint8_t command = data[i];
        const std::size_t length = std::min<std::size_t>(data[i + 1], size - i - 2);
        const QByteArray bytes(reinterpret_cast<const char *>(data + i + 2), qsizetype(length));
        i += 2 + length;
        handle(command, bytes);
    }
}

} // namespace FuzzFrames
