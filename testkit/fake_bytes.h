#pragma once
// Reading and writing the data bytes of the fake devices' frames, with the fakes' own code.
#include <QByteArray>

#include <cstdint>
#include <initializer_list>

namespace FakeBytes {

/// Byte i of the data as 0 to 255.
inline int byteAt(const QByteArray &d, int i) {
    return static_cast<std::uint8_t>(d.at(i));
}

/// The values as bytes (each taken modulo 256).
inline QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out += char(std::uint8_t(v));
    return out;
}

} // namespace FakeBytes
