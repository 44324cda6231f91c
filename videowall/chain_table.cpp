/*
 * Builds the table one record at a time as units register, and translates port numbers by scanning
 * its filled part. RegisterUnit appends at position count, so ClearChainTable has to run before a
 * chain is walked again, or the same units are appended a second time. Most loops stop at both
 * count and kMaxUnits because count is a public field and may not match the array.
 */
#include "videowall/chain_table.h"

namespace {

constexpr int kRegistrationBytes = 8;

std::uint8_t at(const QByteArray &data, int i) {
    return static_cast<std::uint8_t>(data.at(i));
}

} // namespace

// portCount stays as it was, so counts() keeps reporting the earlier value until unit 0 registers
// again.
void ChainTable::ClearChainTable() {
    units.fill({});
    count = 0;
    detected = false;
}

std::optional<ChainPort> ChainTable::ResolveChainPort(std::uint8_t port) const {
    if (port == kAllPorts)
        return ChainPort{kAllUnits, port};
    for (int k = 0; k < count && k < kMaxUnits; ++k) {
        const ChainDeviceRecord &r = units[std::size_t(k)];
        // A unit with first output 4 and 4 outputs owns 4 to 7, so port 6 becomes its local port
        // 2. If ranges overlap, the earlier record wins; a unit with no outputs owns nothing.
        if (r.firstOutput <= port && port < r.firstOutput + r.outputCount)
            return ChainPort{std::uint8_t(r.unitId), std::uint8_t(port - r.firstOutput)};
    }
    return std::nullopt;
}

ChainPort ChainTable::ResolveOrUnitZero(std::uint8_t port) const {
    return ResolveChainPort(port).value_or(ChainPort{0, port});
}

ChainPort ChainTable::ResolveInput(int input) const {
    if (input == kAllPorts)
        return ChainPort{kAllUnits, kAllPorts};
    const int k = input / 2;
    // The sign needs its own test: -1 / 2 is 0 in C++, so k alone would accept input -1.
    if (input < 0 || k >= count || k >= kMaxUnits)
        return ChainPort{0, std::uint8_t(input)};
    return ChainPort{unitIdOf(k), std::uint8_t(input % 2)};
}

ChainPort ChainTable::ResolvePort(std::uint8_t port, bool input) const {
    return input ? ResolveInput(port) : ResolveOrUnitZero(port);
}

std::optional<int> ChainTable::ToGlobalPortIndex(bool isInput, int port, int unit) const {
    if (unit < 0 || unit >= kMaxUnits)
        return std::nullopt;
    if (isInput)
        return port + unit * 2;
    return port + int(units[std::size_t(unit)].firstOutput);
}

int ChainTable::firstOutput(int unit) const {
    return unit >= 0 && unit < kMaxUnits ? int(units[std::size_t(unit)].firstOutput) : 0;
}

std::uint8_t ChainTable::unitIdOf(int k) const {
    return k >= 0 && k < kMaxUnits ? std::uint8_t(units[std::size_t(k)].unitId) : 0;
}

std::optional<ChainRegistration> ChainTable::RegisterUnit(int unit, const QByteArray &data) {
    // The size test comes first because the reads here and below reach byte 7.
    if (data.size() < kRegistrationBytes || (at(data, 0) & 0x01) != 0 || at(data, 1) == 0 || at(data, 2) == 0)
        return std::nullopt;
    if (count < 0 || count >= kMaxUnits)
        return std::nullopt;
    ChainRegistration r;
    r.pictureOnly = (at(data, 0) & 0x80) != 0;
    r.firstUnit = unit == 0;
    if (r.firstUnit) {
        r.uhdFormatList = r.pictureOnly && at(data, 5) == 0xAF;
        r.modeCount = at(data, 4);
        r.portCount = at(data, 3);
        portCount = r.portCount;
    }
    ChainDeviceRecord &record = units[std::size_t(count)];
    record = {};
    record.unitId = std::uint32_t(unit);
    record.outputCount = at(data, 6);
    record.firstOutput = at(data, 7);
    ++count;
    detected = true;
    r.nextUnit = std::uint8_t(count);
    return r;
}

ChainCounts ChainTable::counts() const {
    ChainCounts c;
    c.detected = detected;
    for (int k = 0; k < count && k < kMaxUnits; ++k)
        c.unitOutputs.push_back(int(units[std::size_t(k)].outputCount));
    c.portCount = portCount;
    return c;
}

int ChainTable::outputCount() const {
    int sum = 0;
    for (int k = 0; k < count && k < kMaxUnits; ++k)
        sum += int(units[std::size_t(k)].outputCount);
    return sum;
}
