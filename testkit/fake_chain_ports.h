#pragma once
// The ports of a fake chain of video-wall units: each unit has two inputs and its own number of
// outputs (FakePorts, one per unit) and answers the port commands with its unit byte first:
//
//   [u, p, flags, ...]   the answers of FakePorts for unit u's local port p, each with u first
//
// Unit 255 is every unit; port 254 every port of the side.  Ports outside a unit are not
// answered.  Thread-safe: the fake device's thread answers while a test reads the ports.
#include "testkit/fake_ports.h"

#include <QByteArray>
#include <QList>

#include <mutex>
#include <optional>
#include <vector>

class FakeChainPorts {
  public:
    using Port = FakePorts::Port;

    explicit FakeChainPorts(std::vector<int> unitOutputs);

    /// The answer to a frame, or none when the frame is not a port command of this chain.
    std::optional<QList<QByteArray>> answer(const QByteArray &frame);
    /// Unit u's answers to a port command given without the unit byte (none: no port command).
    std::optional<QList<FakePorts::Reply>> answerFor(int unit, std::uint8_t command, const QByteArray &data);

    Port input(int unit, int local) const;
    Port output(int unit, int local) const;
    void setInput(int unit, int local, const Port &port);
    void setOutput(int unit, int local, const Port &port);

  private:
    mutable std::mutex m_lock;
    std::vector<FakePorts> m_units;
};
