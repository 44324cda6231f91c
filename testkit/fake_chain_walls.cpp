// The routes, the wall configuration and the layouts of a fake chain of video-wall units.
#include "testkit/fake_chain.h"

#include "testkit/fake_bytes.h"
#include "testkit/fake_frame.h"

namespace {

using FakeBytes::byteAt;
using FakeBytes::Bytes;

constexpr int kAllUnits = 255;
constexpr int kAllOutputs = 255;
constexpr int kRead = 0x80;
/// From this many outputs on, a unit names itself in its wall configuration reply.
constexpr int kLongFormOutputs = 36;
/// The wall of a unit that was never given one: one screen on a wall of one, which none of its
/// outputs shows (no entry).  The program waits for that screen from the other units and keeps its
/// own wall.
constexpr char kNoWall[] = {1, 1, 1};

} // namespace

// Builds one 0x11 frame per unit, in unit order, so the list index is the unit number. It takes no
// lock itself. Unit 1 with routes 0, 1, 1 gives the data [1, 0, 1, 1].
QList<QByteArray> FakeChain::statusReports() const {
    QList<QByteArray> reports;
    for (int u = 0; u < int(m_state->units.size()); ++u) {
        QByteArray report(1, char(u));
        for (int input : m_state->units[std::size_t(u)].routes)
            report.append(char(input));
        reports << FakeFrame::build(0x11, report);
    }
    return reports;
}

// The long form depends on the outputs of the whole chain, not of this unit. For unit 2 without a
// kept wall the data is [2, 1, 1, 1] on a short chain and [2, 0, 0x82, 1, 1, 1] from 36 outputs
// on.
QByteArray FakeChain::wallReply(int u) const {
    QByteArray reply(1, char(u));
    if (totalOutputs() >= kLongFormOutputs)
        reply.append('\0').append(char(0x80 | u));
    const QByteArray &kept = m_state->units[std::size_t(u)].wallConfig;
    // The array has no terminating zero, so its length must be passed along.
    return FakeFrame::build(0x93, reply + (kept.isEmpty() ? QByteArray(kNoWall, sizeof kNoWall) : kept));
}

QList<QByteArray> FakeChain::wallReports() const {
    QList<QByteArray> reports;
    // Units that keep no wall are left out here, whereas a direct read of such a unit gets the
    // one-screen default.
    for (int u = 0; u < int(m_state->units.size()); ++u)
        if (!m_state->units[std::size_t(u)].wallConfig.isEmpty())
            reports << wallReply(u);
    return reports;
}

void FakeChain::saveLayout(int n) {
    // The lock is taken here and not in keepLayout, because wallAnswer calls keepLayout too and
    // std::mutex must not be locked twice by one thread.
    std::lock_guard lock(m_state->lock);
    keepLayout(n);
}

// Under the lock.
void FakeChain::keepLayout(int n) {
    Layout layout;
    for (const Unit &unit : m_state->units) {
        layout.routes.push_back(unit.routes);
        layout.walls.push_back(unit.wallConfig);
    }
    // Saving to a number already in use replaces that layout.
    m_state->layouts[n] = layout;
}

// Applies a route command to the units and returns the frames to send back. An empty list means
// the command is known but gets no answer; nullopt means it is not a route command.
std::optional<QList<QByteArray>> FakeChain::routeAnswer(std::uint8_t command, const QByteArray &frame) {
    const QByteArray d = FakeFrame::data(frame);
    std::vector<Unit> &units = m_state->units;
    // Turns an output counted over the chain into a unit and its local output: if unit 1 starts at
    // output 4, output 5 is its local output 1. An output that belongs to no unit is skipped.
    const auto routeGlobal = [this, &units](int output, int input) {
        const int u = unitOfOutput(output);
        if (u >= 0)
            units[std::size_t(u)].routes[std::size_t(output - units[std::size_t(u)].firstOutput)] = input;
    };
    switch (command) {
    case 0x12: {
        if (d.isEmpty() || byteAt(d, 0) >= int(units.size()))
            return QList<QByteArray>{};
        return QList<QByteArray>{statusReports().at(byteAt(d, 0))};
    }
    case 0x01: {
        if (d.size() < 3)
            return QList<QByteArray>{};
        const int unit = byteAt(d, 0);
        const int output = byteAt(d, 2);
        // Unit and output are matched separately, so 255 in either one widens only that side: unit
        // 255 with output 2 sets output 2 of each unit that has one. The frame is echoed even if
        // nothing matched.
        for (int u = 0; u < int(units.size()); ++u)
            for (int o = 0; o < units[std::size_t(u)].outputs; ++o)
                if ((unit == kAllUnits || unit == u) && (output == kAllOutputs || output == o))
                    units[std::size_t(u)].routes[std::size_t(o)] = byteAt(d, 1);
        return QList<QByteArray>{frame};
    }
    case 0x94: {
        // [255, form, ...] with outputs counted over the chain: form 0 one route [input, output],
        // form 1 (input, output) pairs, form 2 one input to the outputs of a mask (output k at bit
        // 0x80 >> k % 8 of mask byte k / 8).
        const int form = d.size() > 1 ? byteAt(d, 1) : -1;
        if (form == 0 && d.size() >= 4) {
            routeGlobal(byteAt(d, 3), byteAt(d, 2));
        } else if (form == 2 && d.size() >= 4) {
            // The mask starts at data byte 3 with the highest bit first, so output 9 is bit 0x40
            // of byte 4. Bits past the last output of the chain change nothing.
            for (int output = 0; 3 + output / 8 < d.size(); ++output)
                if (byteAt(d, 3 + output / 8) & (0x80 >> (output % 8)))
                    routeGlobal(output, byteAt(d, 2));
        } else {
            // A leading 1 may be the form byte or the first input, and the length tells which.
            // [255, 1, 0, 5] is even, so input 0 goes to output 5; [255, 1, 5] is odd, so input 1
            // goes to output 5.
            const int first = form == 1 && d.size() % 2 == 0 ? 2 : 1;
            for (int k = first; k + 1 < d.size(); k += 2)
                routeGlobal(byteAt(d, k + 1), byteAt(d, k));
        }
        return QList<QByteArray>{frame};
    }
    case 0x02:
    case 0x03: {
        std::vector<std::vector<int>> routes;
        for (const Unit &unit : units)
            routes.push_back(unit.routes);
        const int n = d.size() > 1 ? byteAt(d, 1) : 0;
        if (command == 0x02) {
            m_state->presets[n] = routes;
            return QList<QByteArray>{frame};
        }
        // Recalling a number that was never saved leaves the routes as they are, but the current
        // ones are still reported.
        if (const auto found = m_state->presets.find(n); found != m_state->presets.end())
            for (std::size_t u = 0; u < units.size() && u < found->second.size(); ++u)
                units[u].routes = found->second[u];
        return statusReports();
    }
    default:
        return std::nullopt;
    }
}

std::optional<QList<QByteArray>> FakeChain::wallAnswer(std::uint8_t command, const QByteArray &frame) {
    const QByteArray d = FakeFrame::data(frame);
    std::vector<Unit> &units = m_state->units;
    switch (command) {
    case 0x93: {
        if (d.size() < 6 || byteAt(d, 0) >= int(units.size()))
            return QList<QByteArray>{};
        const int u = byteAt(d, 0);
        // Without the read flag the bytes after the three leading ones become the unit's wall, and
        // the write is met with silence.
        if (!(byteAt(d, 2) & kRead)) {
            units[std::size_t(u)].wallConfig = d.mid(3);
            return QList<QByteArray>{};
        }
        return QList<QByteArray>{wallReply(u)};
    }
    case 0x97:
        keepLayout(d.size() > 1 ? byteAt(d, 1) : 0);
        return QList<QByteArray>{frame};
    case 0x98: {
        const auto found = m_state->layouts.find(d.size() > 1 ? byteAt(d, 1) : 0);
        // A layout that was never saved is only echoed; no reports follow, unlike the recall of a
        // missing route preset.
        if (found == m_state->layouts.end())
            return QList<QByteArray>{frame};
        // One bound serves both lists, because keepLayout adds a route list and a wall for each
        // unit together.
        for (std::size_t u = 0; u < units.size() && u < found->second.routes.size(); ++u) {
            units[u].routes = found->second.routes[u];
            units[u].wallConfig = found->second.walls[u];
        }
        // Routes and walls are already restored at this point, so the reports after the echo show
        // the recalled state.
        return QList<QByteArray>{frame} + statusReports() + wallReports();
    }
    case 0x99: {
        // The map is ordered by number, so its last key gives the count. With only layout 4 saved
        // the answer is 5.
        const int held = m_state->layouts.empty() ? 0 : m_state->layouts.rbegin()->first + 1;
        return QList<QByteArray>{FakeFrame::build(command, Bytes({0, held}))};
    }
    default:
        return std::nullopt;
    }
}
