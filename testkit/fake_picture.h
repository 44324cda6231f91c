#pragma once
// The picture values of a fake switcher's ports: quality (command 0xB2: brightness, contrast,
// saturation, sharpness, colour temperature, three gains, three offsets) and position (0xB3:
// horizontal and vertical start and size), each kept per port and side inside the range every
// control of the programs' picture pages takes, plus the automatic configuration switch (0xB5).
// Frames are handled without the unit byte of a chain; the chain adds it.
//
// Data [port, flags, value]; flags: bit 7 read, bit 6 input side, bits 5 and 4: 10 read or set,
// 11 back to the default, 01 one step down, 00 one step up; bits 0-3 the value's index.
//
//   read                       [port, flags, value]
//   set, default, step         the value changes and is reported as a read answers it, so the
//                              page shows what the device now holds
//   0xB5                       kept and echoed
#include <QByteArray>

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>

class FakePicture {
  public:
    /// Where each value starts: inside the narrowest range a page gives its control.
    static int DefaultValue(std::uint8_t command, int index);
    /// The largest value the narrowest range allows.
    static int MaxValue(std::uint8_t command, int index);

    /// The answer to the data of a 0xB2, 0xB3 or 0xB5 frame; none for another command or a
    /// frame too short.
    std::optional<QByteArray> answer(std::uint8_t command, const QByteArray &data);

    int value(std::uint8_t command, bool input, int port, int index) const;

  private:
    using Key = std::tuple<int, bool, int, int>;
    int &slot(std::uint8_t command, bool input, int port, int index);

    std::map<Key, int> m_values;
};
