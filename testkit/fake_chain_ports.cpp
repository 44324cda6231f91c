#include "testkit/fake_chain_ports.h"

#include "testkit/fake_bytes.h"
#include "testkit/fake_matrix.h"

namespace {

constexpr int kRead = 0x80;
constexpr int kInput = 0x40;
constexpr int kField = 0x20;
constexpr int kAllUnits = 255;
constexpr int kAllPorts = 254;
constexpr int kPictureValue = 50;

using FakeBytes::byteAt;
using FakeBytes::Bytes;

} // namespace

FakeChainPorts::FakeChainPorts(std::vector<int> unitOutputs) {
    for (int count : unitOutputs) {
        Unit unit;
        unit.inputs.assign(2, Port{3, 6});
        unit.outputs.assign(std::size_t(std::max(0, count)), Port{7, 7});
        m_units.push_back(std::move(unit));
    }
}

std::vector<FakeChainPorts::Port *> FakeChainPorts::portsOf(int unit, int local, bool input) {
    std::vector<Port *> ports;
    for (int u = 0; u < int(m_units.size()); ++u) {
        if (unit != kAllUnits && unit != u)
            continue;
        std::vector<Port> &side = input ? m_units[std::size_t(u)].inputs : m_units[std::size_t(u)].outputs;
        for (int p = 0; p < int(side.size()); ++p)
            if (local == kAllPorts || local == p)
                ports.push_back(&side[std::size_t(p)]);
    }
    return ports;
}

std::optional<QList<QByteArray>> FakeChainPorts::answer(const QByteArray &frame) {
    const std::uint8_t command = std::uint8_t(frame.at(2));
    const QByteArray d = frame.mid(4, byteAt(frame, 3));
    if (d.size() < 4 || (command != 0xB7 && command != 0xB0 && command != 0xB1 && command != 0xB2))
        return std::nullopt;
    std::lock_guard lock(m_lock);
    const int unit = byteAt(d, 0);
    const int local = byteAt(d, 1);
    const int flags = byteAt(d, 2);
    const bool input = flags & kInput;
    const bool read = flags & kRead;
    const std::vector<Port *> ports = portsOf(unit, local, input);
    if (ports.empty())
        return QList<QByteArray>{};
    const Port &p = *ports.front();
    const int side = input ? kInput : 0;
    switch (command) {
    case 0xB7: {
        const QByteArray timing = Bytes({unit, local, kField | side, p.width >> 8, p.width & 0xFF, p.height >> 8,
                                         p.height & 0xFF, 0x80 | (p.refresh & 0x7F), 0});
        const QByteArray status = input ? Bytes({unit, local, side, 0x09, p.boardType, 0, 0, p.format, 0})
                                        : Bytes({unit, local, side, 0x0F, 0, p.boardType, p.signalFormat, p.format, 0});
        return QList<QByteArray>{FakeMatrix::frame(0xB7, timing), FakeMatrix::frame(0xB7, status)};
    }
    case 0xB0:
        if (read)
            return QList<QByteArray>{FakeMatrix::frame(0xB0, Bytes({unit, local, flags, p.boardType}))};
        if ((flags & kField) == (input ? kField : 0))
            for (Port *port : ports)
                port->boardType = byteAt(d, 3);
        return QList<QByteArray>{frame};
    case 0xB1:
        if (read)
            return QList<QByteArray>{FakeMatrix::frame(0xB1, Bytes({unit, local, flags, p.format}))};
        if ((flags & kField) == 0)
            for (Port *port : ports)
                port->format = byteAt(d, 3);
        return QList<QByteArray>{frame};
    default:
        if (!read)
            return QList<QByteArray>{frame};
        return QList<QByteArray>{FakeMatrix::frame(0xB2, Bytes({unit, local, flags, kPictureValue}))};
    }
}

FakeChainPorts::Port FakeChainPorts::input(int unit, int local) const {
    std::lock_guard lock(m_lock);
    return m_units.at(std::size_t(unit)).inputs.at(std::size_t(local));
}

FakeChainPorts::Port FakeChainPorts::output(int unit, int local) const {
    std::lock_guard lock(m_lock);
    return m_units.at(std::size_t(unit)).outputs.at(std::size_t(local));
}

void FakeChainPorts::setInput(int unit, int local, const Port &port) {
    std::lock_guard lock(m_lock);
    m_units.at(std::size_t(unit)).inputs.at(std::size_t(local)) = port;
}

void FakeChainPorts::setOutput(int unit, int local, const Port &port) {
    std::lock_guard lock(m_lock);
    m_units.at(std::size_t(unit)).outputs.at(std::size_t(local)) = port;
}
