// The routes, the wall and the scenarios of a fake matrix.
#include "testkit/fake_matrix_device.h"

#include "testkit/fake_bytes.h"
#include "testkit/fake_frame.h"

#include <cmath>

namespace {

using FakeBytes::byteAt;
using FakeBytes::Bytes;

// Output numbers count from 0 and a matrix has at most 255 outputs, so 255 never collides with a
// real one.
constexpr int kAllOutputs = 255;
constexpr int kLargeMatrix = 8; ///< above this many outputs a route names the output's number
constexpr int kRead = 0x80;
constexpr int kMaxWallSide = 16;
constexpr int kMaxWallData = 253; ///< data bytes of one frame
constexpr int kWallHeader = 3;
// The forms of a multi-route (0x94), by its first data byte.
constexpr int kMultiRouteOne = 0;
constexpr int kMultiRouteList = 1;
constexpr int kMultiRouteMask = 2;

} // namespace

// One byte per output, in output order, holding the input it shows.
QByteArray FakeMatrixDevice::routeReport() const {
    QByteArray report;
    for (int input : m_routes)
        report.append(char(input));
    return report;
}

QList<QByteArray> FakeMatrixDevice::answerRoute(std::uint8_t command, const QByteArray &d) {
    // Walking only the existing outputs means a number beyond the matrix changes nothing.
    const auto set = [this](int output, int input) {
        for (int o = 0; o < m_outputs; ++o)
            if (output == kAllOutputs || output == o)
                m_routes[std::size_t(o)] = input;
    };
    switch (command) {
    case 0x01: // pairs (input, output number or output mask)
        // The pair (3, 0x05) puts input 3 on outputs 0 and 2 of an 8-output matrix, but on output
        // 5 of a 16-output one. An odd last byte is ignored.
        for (int k = 0; k + 1 < d.size(); k += 2) {
            const int out = byteAt(d, k + 1);
            if (m_outputs > kLargeMatrix || out == kAllOutputs)
                set(out, byteAt(d, k));
            else
                for (int bit = 0; bit < 8; ++bit)
                    if (out & (1 << bit))
                        set(bit, byteAt(d, k));
        }
        return {FakeFrame::build(command, d)};
    // The mask form counts outputs from the high bit, unlike 0x01: [2, 3, 0x80, 0x01] puts input 3
    // on outputs 0 and 15.
    case 0x94: // one route [0, input, output]; list form [1, (input, output) ...]; mask form
               // [2, input, output bits]
        if (d.size() >= 3 && byteAt(d, 0) == kMultiRouteOne)
            set(byteAt(d, 2), byteAt(d, 1));
        else if (!d.isEmpty() && byteAt(d, 0) == kMultiRouteList)
            for (int k = 1; k + 1 < d.size(); k += 2)
                set(byteAt(d, k + 1), byteAt(d, k));
        else if (d.size() >= 2 && byteAt(d, 0) == kMultiRouteMask)
            for (int o = 0; o < m_outputs && 2 + o / 8 < d.size(); ++o)
                if (byteAt(d, 2 + o / 8) & (0x80 >> (o % 8)))
                    set(o, byteAt(d, 1));
        return {FakeFrame::build(command, d)};
    case 0x02:
        if (!d.isEmpty())
            m_presets[byteAt(d, 0)] = m_routes;
        return {FakeFrame::build(command, d)};
    // An unknown preset leaves the routes alone; the reply is the route report either way, not an
    // echo.
    case 0x03:
        if (!d.isEmpty() && m_presets.count(byteAt(d, 0)))
            m_routes = m_presets[byteAt(d, 0)];
        return {FakeFrame::build(0x11, routeReport())};
    default:
        return {FakeFrame::build(0x11, routeReport())};
    }
}

/// A wall of every output as a screen of its own, as square as one frame allows.
QByteArray FakeMatrixDevice::defaultWall() const {
    // These sizes use eight-byte entries, with four more zero bytes before the input, which stays
    // last in both forms.
    const bool full = (m_inputs == 4 && m_outputs == 4) || (m_wallModel && m_inputs == 8 && m_outputs == 8);
    const int entryBytes = full ? 8 : 5;
    const int columns = std::min(kMaxWallSide, int(std::ceil(std::sqrt(double(m_outputs)))));
    const int rows = std::min(kMaxWallSide, (m_outputs + columns - 1) / columns);
    // With 255 outputs the grid is 16 x 16, but five-byte entries leave room for (253 - 3) / 5 =
    // 50, so only the first 50 outputs are listed.
    const int count = std::min({m_outputs, rows * columns, (kMaxWallData - kWallHeader) / entryBytes});
    QByteArray wall = Bytes({count, rows, columns});
    for (int k = 0; k < count; ++k)
        wall += full ? Bytes({0, k, k, 0, 0, 0, 0, m_routes[std::size_t(k)]})
                     : Bytes({0, k, k, 0, m_routes[std::size_t(k)]});
    return wall;
}

// The highest stored number plus one, not how many are stored: scenarios 0 and 5 alone give 6.
int FakeMatrixDevice::scenarioCount() const {
    return m_scenarios.empty() ? 0 : m_scenarios.rbegin()->first + 1;
}

// An empty optional means the command is not a wall or scenario command, which differs from an
// answer without frames.
std::optional<QList<QByteArray>> FakeMatrixDevice::answerWall(std::uint8_t command, const QByteArray &frame) {
    const QByteArray d = FakeFrame::data(frame);
    switch (command) {
    case 0x93:
        if (d.size() >= 2 && (byteAt(d, 1) & kRead))
            return QList<QByteArray>{FakeFrame::build(command, m_wall)};
        // The two bytes before the wall are dropped. Data too short for a wall header is still
        // echoed but keeps the old wall.
        if (d.size() >= 2 + kWallHeader)
            m_wall = d.mid(2);
        return QList<QByteArray>{frame};
    case 0x97:
        if (!d.isEmpty())
            m_scenarios[byteAt(d, 0)] = {m_routes, m_wall};
        return QList<QByteArray>{frame};
    case 0x98: {
        // A missing number and an unknown scenario both end at end(), so both get a bare echo.
        const auto found = d.isEmpty() ? m_scenarios.end() : m_scenarios.find(byteAt(d, 0));
        if (found == m_scenarios.end())
            return QList<QByteArray>{frame};
        m_routes = found->second.routes;
        m_wall = found->second.wall;
        // Routes and wall are restored first, so the two reports after the echo carry the recalled
        // state.
        return QList<QByteArray>{
            frame, FakeFrame::build(0x11, routeReport()), FakeFrame::build(0x93, m_wall)};
    }
    case 0x99:
        return QList<QByteArray>{FakeFrame::build(command, Bytes({scenarioCount()}))};
    default:
        return std::nullopt;
    }
}
