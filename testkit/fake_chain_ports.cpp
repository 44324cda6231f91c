/*
 * Answers port commands for a chain of units by handing each frame, less its unit byte, to that
 * unit's own port set and putting the byte back in front of each reply. One entry point takes
 * whole frames, the other takes data already stripped for a known unit. The remaining methods read
 * or replace a single port directly. Each of these methods holds the same lock, so a reply can't
 * see a port half replaced.
 */
#include "testkit/fake_chain_ports.h"

#include "testkit/fake_bytes.h"
#include "testkit/fake_frame.h"

namespace {

constexpr int kAllUnits = 255;
constexpr int kInputsPerUnit = 2;
constexpr int kRead = 0x80;

/// The port commands whose frames name the unit in their first byte.
bool IsUnitPortCommand(std::uint8_t command) {
    return command == 0xB0 || command == 0xB1 || command == 0xB6 || command == 0xB7 || command == 0xBA ||
           command == 0xD8;
}

/// A chained unit's boards: DVI inputs at 1920x1080p60, HDMI outputs.
const FakePorts::Port kUnitInput{3, 6};
const FakePorts::Port kUnitOutput{7, 7, 9};

} // namespace

FakeChainPorts::FakeChainPorts(std::vector<int> unitOutputs) {
    for (int count : unitOutputs)
        m_units.emplace_back(kInputsPerUnit, count, kUnitInput, kUnitOutput);
}

std::optional<QList<QByteArray>> FakeChainPorts::answer(const QByteArray &frame) {
    const std::uint8_t command = FakeFrame::command(frame);
    const QByteArray d = FakeFrame::data(frame);
    // nullopt leaves the frame to the caller, while a list, even an empty one, claims it. A 0xD8
    // frame with only two data bytes is therefore left alone here.
    if (!IsUnitPortCommand(command) || d.size() < 4)
        return std::nullopt;
    std::lock_guard lock(m_lock);
    const int unit = FakeBytes::byteAt(d, 0);
    if (unit == kAllUnits) {
        for (FakePorts &each : m_units) // a setting for every unit; none answers a read
            each.answer(command, d.mid(1));
        // A read of all units ends in an empty list, which means silence; a setting is echoed once
        // as it came, not once per unit.
        return (FakeBytes::byteAt(d, 2) & kRead) ? QList<QByteArray>{} : QList<QByteArray>{frame};
    }
    QList<QByteArray> answers;
    // A unit number past the chain, such as 3 in a chain of three, gives silence too, not nullopt.
    if (unit < int(m_units.size()))
        for (const FakePorts::Reply &r :
             m_units[std::size_t(unit)].answer(command, d.mid(1)).value_or(QList<FakePorts::Reply>{}))
            answers << FakeFrame::build(r.command, char(unit) + r.data);
    return answers;
}

std::optional<QList<FakePorts::Reply>>
FakeChainPorts::answerFor(int unit, std::uint8_t command, const QByteArray &data) {
    std::lock_guard lock(m_lock);
    if (unit < 0 || unit >= int(m_units.size()))
        return QList<FakePorts::Reply>{};
    return m_units[std::size_t(unit)].answer(command, data);
}

FakeChainPorts::Port FakeChainPorts::input(int unit, int local) const {
    std::lock_guard lock(m_lock);
    // at() throws std::out_of_range for a unit outside the chain, where answerFor returns an empty
    // list.
    return m_units.at(std::size_t(unit)).port(true, local);
}

FakeChainPorts::Port FakeChainPorts::output(int unit, int local) const {
    std::lock_guard lock(m_lock);
    return m_units.at(std::size_t(unit)).port(false, local);
}

void FakeChainPorts::setInput(int unit, int local, const Port &port) {
    std::lock_guard lock(m_lock);
    m_units.at(std::size_t(unit)).port(true, local) = port;
}

void FakeChainPorts::setOutput(int unit, int local, const Port &port) {
    std::lock_guard lock(m_lock);
    m_units.at(std::size_t(unit)).port(false, local) = port;
}
