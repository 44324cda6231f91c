#include "testkit/fake_chain.h"

#include <QStringList>

#include <numeric>

namespace {

constexpr std::uint8_t kAllUnits = 255;
constexpr int kModes = 8;
/// From this many outputs on, a unit names itself in its wall configuration reply.
constexpr int kLongFormOutputs = 36;

int byteAt(const QByteArray &d, int i) {
    return static_cast<std::uint8_t>(d.at(i));
}

} // namespace

FakeChain::FakeChain(std::vector<int> unitOutputs)
    : m_state(std::make_shared<State>()), m_ports(std::make_shared<FakeChainPorts>(unitOutputs)) {
    m_state->outputs = std::move(unitOutputs);
    for (int count : m_state->outputs)
        m_state->routes.emplace_back(std::size_t(count), 0);
    m_state->wallConfigs.resize(m_state->outputs.size());
}

FakeMatrix::Answerer FakeChain::answerer() {
    return [chain = *this](const QByteArray &frame) mutable { return chain.answer(frame); };
}

void FakeChain::setFault(Fault fault, int command) {
    std::lock_guard lock(m_state->lock);
    m_state->fault = fault;
    m_state->faultCommand = command;
}

int FakeChain::route(int unit, int output) const {
    std::lock_guard lock(m_state->lock);
    if (unit < 0 || unit >= int(m_state->routes.size()) || output < 0 || output >= int(m_state->routes[std::size_t(unit)].size()))
        return -1;
    return m_state->routes[std::size_t(unit)][std::size_t(output)];
}

QByteArray FakeChain::wallConfig(int unit) const {
    std::lock_guard lock(m_state->lock);
    return unit >= 0 && unit < int(m_state->wallConfigs.size()) ? m_state->wallConfigs[std::size_t(unit)] : QByteArray();
}

void FakeChain::setWallConfig(int unit, const QByteArray &body) {
    std::lock_guard lock(m_state->lock);
    if (unit >= 0 && unit < int(m_state->wallConfigs.size()))
        m_state->wallConfigs[std::size_t(unit)] = body;
}

std::vector<int> FakeChain::parseUnits(const QString &text) {
    std::vector<int> units;
    for (const QString &word : text.split(u',')) {
        bool ok = false;
        const int outputs = word.trimmed().toInt(&ok);
        if (!ok || outputs < 0 || outputs > 255)
            return {};
        units.push_back(outputs);
    }
    return units.size() <= 100 ? units : std::vector<int>{};
}

QList<QByteArray> FakeChain::answer(const QByteArray &frame) {
    std::lock_guard lock(m_state->lock);
    State &s = *m_state;
    const std::uint8_t command = std::uint8_t(frame.at(2));
    const QByteArray data = frame.mid(4, byteAt(frame, 3));
    if (s.fault != Fault::None && (s.faultCommand < 0 || s.faultCommand == command)) {
        switch (s.fault) {
        case Fault::Silent:
            return {};
        case Fault::ErrorAnswer: {
            const int unit = data.isEmpty() ? 0 : byteAt(data, 0);
            const int port = data.size() > 1 ? byteAt(data, 1) : 0;
            const char error[] = {char(unit), char(port), char(command), 1};
            return {FakeMatrix::frame(0xFF, QByteArray(error, sizeof error))};
        }
        case Fault::Garbage:
            return {QByteArray::fromHex("7B7B0102FFFF007D7D7B")};
        case Fault::None:
            break;
        }
    }
    if (std::optional<QList<QByteArray>> ports = m_ports->answer(frame))
        return *ports;
    const int units = int(s.outputs.size());
    switch (command) {
    case 0x95: {
        if (data.size() < 4 || byteAt(data, 1) != 0)
            return {}; // the setting form changes nothing here
        const int u = byteAt(data, 0);
        if (u >= units)
            return {};
        const int total = std::accumulate(s.outputs.begin(), s.outputs.end(), 0);
        const int first = std::accumulate(s.outputs.begin(), s.outputs.begin() + u, 0);
        const char reply[] = {char(u), char(0x80), 1, 1, char(total), char(kModes), 0, char(s.outputs[std::size_t(u)]), char(first)};
        return {FakeMatrix::frame(0x95, QByteArray(reply, sizeof reply))};
    }
    case 0x12: {
        if (data.isEmpty() || byteAt(data, 0) >= units)
            return {};
        const int k = byteAt(data, 0);
        QByteArray report(1, char(k));
        for (int input : s.routes[std::size_t(k)])
            report.append(char(input));
        return {FakeMatrix::frame(0x11, report)};
    }
    case 0x01: {
        if (data.size() < 3)
            return {};
        const int unit = byteAt(data, 0);
        const int input = byteAt(data, 1);
        const int output = byteAt(data, 2);
        for (int u = 0; u < units; ++u)
            for (int o = 0; o < s.outputs[std::size_t(u)]; ++o)
                if ((unit == kAllUnits || unit == u) && (output == 255 || output == o))
                    s.routes[std::size_t(u)][std::size_t(o)] = input;
        return {frame};
    }
    case 0x93: {
        if (data.size() < 6 || byteAt(data, 0) >= units)
            return {};
        const int u = byteAt(data, 0);
        QByteArray &kept = s.wallConfigs[std::size_t(u)];
        if ((byteAt(data, 2) & 0x80) == 0) {
            kept = data.mid(3);
            return {};
        }
        if (kept.isEmpty())
            return {frame};
        QByteArray reply(1, char(u));
        if (std::accumulate(s.outputs.begin(), s.outputs.end(), 0) >= kLongFormOutputs)
            reply.append('\0').append(char(0x80 | u));
        return {FakeMatrix::frame(0x93, reply + kept)};
    }
    default:
        return {frame};
    }
}
