#pragma once
// The ports of a fake chain of video-wall units: each unit has two inputs and its own number of
// outputs, every port a board type, a format and a timing, and the unit answers the port commands
// with its unit byte first:
//
//   0xB7 read [u, p, flags]      two replies: the timing form [u, p, 0x20 | side, width, height,
//                                0x80 | refresh, 0] and the status mask form [u, p, side, mask,
//                                values ...] (outputs: own type and formats; inputs: type and format)
//   0xB0 [u, p, flags, type]     a setting is kept and echoed; a read answers the type
//   0xB1 [u, p, flags, value]    a setting of the format (field bit clear) is kept and echoed; a read
//                                answers the format
//   0xB2 read                    0xB2 [u, p, flags, 50]
//
// Port 254 of unit 255 is every port of the side.  Ports outside a unit are not answered.
// Thread-safe: the fake device's thread answers while a test reads the ports.
#include <QByteArray>
#include <QList>

#include <mutex>
#include <optional>
#include <vector>

class FakeChainPorts {
  public:
    struct Port {
        int boardType = 0;
        int format = 0; ///< outputs: the chosen output format; inputs: the device format code
        int signalFormat = 9; ///< outputs: the format index of the signal (9: 1024x768p60)
        int width = 1920, height = 1080, refresh = 60;
    };

    explicit FakeChainPorts(std::vector<int> unitOutputs);

    /// The answer to a frame, or none when the frame is not a port command of this chain.
    std::optional<QList<QByteArray>> answer(const QByteArray &frame);

    Port input(int unit, int local) const;
    Port output(int unit, int local) const;
    void setInput(int unit, int local, const Port &port);
    void setOutput(int unit, int local, const Port &port);

  private:
    struct Unit {
        std::vector<Port> inputs;
        std::vector<Port> outputs;
    };
    std::vector<Port *> portsOf(int unit, int local, bool input);

    mutable std::mutex m_lock;
    std::vector<Unit> m_units;
};
