/*
 * Turns each frame sent to a simulated chain of units into the frames the chain sends back.
 * answer() first applies the silences, refusals and faults a test has set, then offers the frame
 * to one handler after another until one takes it. From a handler, an empty list means the frame
 * was taken but gets no reply, while nullopt passes it on. Ports are numbered both over the whole
 * chain and within a unit, and firstOutput converts between the two for outputs. Copies share the
 * state, and one lock guards it, which the helpers of answer() expect to be held already.
 */
#include "testkit/fake_chain.h"

#include "testkit/fake_bytes.h"
#include "testkit/fake_frame.h"
#include "testkit/fake_module_report.h"

#include <QStringList>

#include <algorithm>
#include <numeric>

namespace {

using FakeBytes::byteAt;
using FakeBytes::Bytes;

constexpr int kModes = 8;
// The bit in byte 1 of a port command that marks the port as an input rather than an output.
constexpr int kInput = 0x40;
constexpr int kFirmwareHeader = 7;
constexpr int kFiberBoard = 0;
constexpr int kRead = 0x80;
constexpr std::uint8_t kStatus = 0xB7;

/// The units' error answer to a command: the unit and port it names, the command, code 1.
QByteArray UnitErrorAnswer(std::uint8_t command, const QByteArray &data) {
    // Bytes the command lacks count as 0, so even a command without data gets a complete four-byte
    // error.
    const int unit = data.isEmpty() ? 0 : byteAt(data, 0);
    const int port = data.size() > 1 ? byteAt(data, 1) : 0;
    return FakeFrame::build(0xFF, Bytes({unit, port, command, 1}));
}

} // namespace

FakeChain::FakeChain(std::vector<int> unitOutputs)
    : m_state(std::make_shared<State>()), m_ports(std::make_shared<FakeChainPorts>(unitOutputs)),
      m_osd(std::make_shared<FakeOsd>(std::accumulate(unitOutputs.begin(), unitOutputs.end(), 0),
                                      kInputsPerUnit * int(unitOutputs.size()))) {
    // Units lie end to end: counts 8 and 4 give firstOutput 0 and 8, so chain output 9 is output 1
    // of unit 1.
    int first = 0;
    for (int count : unitOutputs) {
        Unit unit;
        unit.outputs = count;
        unit.firstOutput = first;
        unit.routes.assign(std::size_t(std::max(0, count)), 0);
        m_state->units.push_back(std::move(unit));
        first += count;
    }
}

FakeMatrix::Answerer FakeChain::answerer() {
    // The captured copy shares m_state, m_ports and m_osd with this object, so a later setFault()
    // here still reaches the answerer, which may also outlive this object. A frame nobody knows
    // ends as silence.
    return [chain = *this](const QByteArray &frame) mutable {
        return chain.answer(frame).value_or(QList<QByteArray>{});
    };
}

void FakeChain::setFault(Fault fault, int command) {
    std::lock_guard lock(m_state->lock);
    m_state->fault = fault;
    // A negative command makes the fault apply to every command; see faultAnswer().
    m_state->faultCommand = command;
}

void FakeChain::leaveUnanswered(std::uint8_t command, int unit, int port) {
    std::lock_guard lock(m_state->lock);
    m_state->unanswered.insert({command, unit, port});
}

void FakeChain::refuse(std::uint8_t command, int unit, int port) {
    std::lock_guard lock(m_state->lock);
    m_state->refused.insert({command, unit, port});
}

void FakeChain::answerAll() {
    // setFault() takes the lock itself, so it has to return before the guard below takes it.
    setFault(Fault::None);
    std::lock_guard lock(m_state->lock);
    m_state->unanswered.clear();
    m_state->refused.clear();
}

bool FakeChain::setFiberOutputs(const std::set<int> &outputs) {
    std::lock_guard lock(m_state->lock);
    // All outputs are checked before the first one is changed, so a single number outside the
    // chain leaves every port as it was.
    if (std::any_of(outputs.begin(), outputs.end(), [this](int output) { return unitOfOutput(output) < 0; }))
        return false;
    for (int output : outputs) {
        const int unit = unitOfOutput(output);
        const int local = output - m_state->units[std::size_t(unit)].firstOutput;
        FakePorts::Port port = m_ports->output(unit, local);
        port.boardType = kFiberBoard;
        m_ports->setOutput(unit, local, port);
    }
    // Outputs from earlier calls stay in the set; this only adds to them.
    m_state->fiberOutputs.insert(outputs.begin(), outputs.end());
    return true;
}

QList<QByteArray> FakeChain::fiberTypeReports() const {
    std::lock_guard lock(m_state->lock);
    QList<QByteArray> reports;
    for (int output : m_state->fiberOutputs) {
        const int unit = unitOfOutput(output);
        const int local = output - m_state->units[std::size_t(unit)].firstOutput;
        // The read goes straight to m_ports and not through answer(), so faults set by a test do
        // not affect it and the lock held here is not taken a second time.
        const QByteArray read = FakeFrame::build(kStatus, Bytes({unit, local, kRead, 0}));
        // The read brings the signal form first, then the status form with the board type.
        const QList<QByteArray> answers = m_ports->answer(read).value_or(QList<QByteArray>{});
        if (!answers.isEmpty())
            reports << answers.last();
    }
    return reports;
}

int FakeChain::route(int unit, int output) const {
    std::lock_guard lock(m_state->lock);
    const std::vector<Unit> &units = m_state->units;
    // The output is counted within its unit. -1 marks a pair outside the chain, since 0 is a real
    // value: the one every route starts with.
    if (unit < 0 || unit >= int(units.size()) || output < 0 || output >= units[std::size_t(unit)].outputs)
        return -1;
    return units[std::size_t(unit)].routes[std::size_t(output)];
}

QByteArray FakeChain::wallConfig(int unit) const {
    std::lock_guard lock(m_state->lock);
    return unit >= 0 && unit < int(m_state->units.size()) ? m_state->units[std::size_t(unit)].wallConfig
                                                          : QByteArray();
}

void FakeChain::setWallConfig(int unit, const QByteArray &body) {
    std::lock_guard lock(m_state->lock);
    if (unit >= 0 && unit < int(m_state->units.size()))
        m_state->units[std::size_t(unit)].wallConfig = body;
}

QByteArray FakeChain::inputEdid(int input) const {
    std::lock_guard lock(m_state->lock);
    const int unit = input / kInputsPerUnit;
    // The sign needs its own test: division rounds toward zero, so a small negative input could
    // otherwise pass as one of unit 0.
    if (input < 0 || unit >= int(m_state->units.size()))
        return QByteArray(FakeEdid::kSize, '\0');
    return m_state->units[std::size_t(unit)].edid.inputImage(input % kInputsPerUnit);
}

QList<QByteArray> FakeChain::unknownFrames() const {
    std::lock_guard lock(m_state->lock);
    return m_state->unknown;
}

std::vector<int> FakeChain::parseUnits(const QString &text) {
    std::vector<int> units;
    for (const QString &word : text.split(u',')) {
        bool ok = false;
        const int outputs = word.trimmed().toInt(&ok);
        // One bad word rejects the whole text, and so does an empty text, whose single empty word
        // is no number. "8, 4" gives {8, 4}; a unit with 0 outputs is allowed, and 255 is the most
        // one byte of the registration answer can carry.
        if (!ok || outputs < 0 || outputs > 255)
            return {};
        units.push_back(outputs);
    }
    return units.size() <= 100 ? units : std::vector<int>{};
}

int FakeChain::totalOutputs() const {
    const std::vector<Unit> &units = m_state->units;
    // The last unit ends the numbering, so counts 8 and 4 give 8 + 4 = 12.
    return units.empty() ? 0 : units.back().firstOutput + units.back().outputs;
}

int FakeChain::unitOfOutput(int output) const {
    const std::vector<Unit> &units = m_state->units;
    // Takes no lock, because callers such as setFiberOutputs() already hold it. A unit without
    // outputs has an empty range and never matches.
    for (int u = 0; u < int(units.size()); ++u)
        if (output >= units[std::size_t(u)].firstOutput &&
            output < units[std::size_t(u)].firstOutput + units[std::size_t(u)].outputs)
            return u;
    return -1;
}

// ---- answers (the fake's thread) ------------------------------------------------------------------

std::optional<QList<QByteArray>> FakeChain::answer(const QByteArray &frame) {
    if (!FakeFrame::checksumOk(frame, FakeFrame::ChecksumRule::Plain))
        return QList<QByteArray>{}; // a unit drops a frame whose checksum is wrong
    const std::uint8_t command = FakeFrame::command(frame);
    const QByteArray data = FakeFrame::data(frame);
    std::lock_guard lock(m_state->lock);
    // The order decides when several settings match: silence wins over refusal, and both win over
    // the general fault.
    if (addressedTo(m_state->unanswered, command, data))
        return QList<QByteArray>{};
    if (addressedTo(m_state->refused, command, data))
        return QList<QByteArray>{UnitErrorAnswer(command, data)};
    if (std::optional<QList<QByteArray>> fault = faultAnswer(command, data))
        return fault;
    // Each handler is asked only while the ones before it returned nullopt, so a command that two
    // of them know belongs to the earlier one.
    std::optional<QList<QByteArray>> answered = m_ports->answer(frame);
    if (!answered)
        answered = m_osd->answer(frame);
    if (!answered)
        answered = unitAnswer(command, frame);
    if (!answered)
        answered = globalPortAnswer(command, data);
    if (!answered)
        answered = routeAnswer(command, frame);
    if (!answered)
        answered = wallAnswer(command, frame);
    if (answered)
        return answered;
    switch (command) {
    case 0x95:
        return registration(frame);
    case 0x96:
        return QList<QByteArray>{FakeFrame::build(command, char(0) + FakePorts::BoardVersion(data))};
    case 0x9A:
        return QList<QByteArray>{FakeFrame::build(command, char(0) + FakeModuleReport::Fields())};
    case 0x9B:
        return QList<QByteArray>{FakeFrame::build(command, QByteArray(1, '\0'))};
    case 0xAA:
        // Every unit goes back to route 0 and an empty wall configuration; the audio settings in
        // Unit keep their values.
        for (Unit &unit : m_state->units) {
            std::fill(unit.routes.begin(), unit.routes.end(), 0);
            unit.wallConfig.clear();
        }
        return QList<QByteArray>{frame};
    case 0x90:
    case 0x91:
    case 0x92:
    case 0xC2:
    case 0xC5:
    case 0xC6:
    case 0xD7:
    case 0xD8:
        // Echoed as an acknowledgement; nothing is stored.
        return QList<QByteArray>{frame};
    default:
        // Kept so that a test can find it through unknownFrames().
        m_state->unknown << frame;
        return std::nullopt;
    }
}

std::optional<QList<QByteArray>> FakeChain::faultAnswer(std::uint8_t command, const QByteArray &data) const {
    const State &s = *m_state;
    // nullopt lets answer() carry on as usual: no fault is set, or it is meant for another
    // command.
    if (s.fault == Fault::None || (s.faultCommand >= 0 && s.faultCommand != command))
        return std::nullopt;
    switch (s.fault) {
    case Fault::Silent:
        return QList<QByteArray>{};
    case Fault::ErrorAnswer:
        return QList<QByteArray>{UnitErrorAnswer(command, data)};
    case Fault::MatrixErrorAnswer:
        // This form names no unit. For command 0xB7 with data 1, 2 it carries 2, 0xB7, 1, where
        // UnitErrorAnswer() carries 1, 2, 0xB7, 1.
        return QList<QByteArray>{
            FakeFrame::build(0xFF, Bytes({data.size() > 1 ? byteAt(data, 1) : 0, command, 1}))};
    case Fault::Garbage:
        // Sent as raw bytes, without going through FakeFrame::build().
        return QList<QByteArray>{QByteArray::fromHex("7B7B0102FFFF007D7D7B")};
    case Fault::None:
        break;
    }
    return std::nullopt;
}

// Under the lock.
bool FakeChain::addressedTo(const std::set<std::tuple<int, int, int>> &entries,
                            std::uint8_t command,
                            const QByteArray &data) {
    // Without data no unit is named, so not even a kAnyPort entry matches.
    if (data.isEmpty())
        return false;
    const int unit = byteAt(data, 0);
    // Data of one byte can match only a kAnyPort entry, as it names no port.
    return entries.count({command, unit, kAnyPort}) ||
           (data.size() > 1 && entries.count({command, unit, byteAt(data, 1)}));
}

QList<QByteArray> FakeChain::registration(const QByteArray &frame) const {
    const QByteArray d = FakeFrame::data(frame);
    if (d.size() < 4)
        return {};
    if (byteAt(d, 1) != 0)
        return {frame}; // a setting: the units keep their numbers
    const int u = byteAt(d, 0);
    // A number past the last unit gets silence, as if nothing were connected there.
    if (u >= int(m_state->units.size()))
        return {};
    const Unit &unit = m_state->units[std::size_t(u)];
    // With counts 8 and 4, unit 1 reports 12 outputs in total, 4 of its own and 8 as its first.
    return {FakeFrame::build(
        0x95, Bytes({u, 0x80, 1, 1, totalOutputs(), kModes, 0, unit.outputs, unit.firstOutput}))};
}

// Commands that name their unit in byte 0 and whose answers come from that unit's own parts.
std::optional<QList<QByteArray>> FakeChain::unitAnswer(std::uint8_t command, const QByteArray &frame) {
    if (command != 0xB2 && command != 0xB8 && command != 0xFE && command != 0xD3 && command != 0xD9)
        return std::nullopt;
    const QByteArray d = FakeFrame::data(frame);
    const int u = d.isEmpty() ? -1 : byteAt(d, 0);
    // An absent unit returns an empty list and not nullopt, so the frame is not recorded as
    // unknown.
    if (u < 0 || u >= int(m_state->units.size()))
        return QList<QByteArray>{};
    Unit &unit = m_state->units[std::size_t(u)];
    std::optional<QByteArray> reply;
    switch (command) {
    case 0xB2:
        // The unit's own parts know nothing of the chain: the unit number is cut off here and put
        // back in front of the reply at the end.
        reply = unit.picture.answer(command, d.mid(1));
        break;
    case 0xB8:
        reply = unit.edid.answer(d.mid(1));
        break;
    case 0xFE:
        // The header alone is echoed, and only when something follows it: 7 data bytes get
        // silence, 8 get the first 7 back.
        return d.size() > kFirmwareHeader
                   ? QList<QByteArray>{FakeFrame::build(command, d.left(kFirmwareHeader))}
                   : QList<QByteArray>{};
    case 0xD3:
        // The answer goes out under 0xD4, not under the command asked, and also carries the
        // loopOut value last set by 0xD9.
        unit.audioSource = d.size() > 1 ? byteAt(d, 1) : 0;
        return QList<QByteArray>{FakeFrame::build(0xD4, Bytes({u, unit.audioSource, 0, 0, 0, unit.loopOut}))};
    default:
        unit.loopOut = d.size() > 1 ? byteAt(d, 1) : 0;
        return QList<QByteArray>{frame};
    }
    // A part that gives no reply leaves the command unanswered.
    return reply ? QList<QByteArray>{FakeFrame::build(command, char(u) + *reply)} : QList<QByteArray>{};
}

// Commands of the framework's own senders, which name a port counted over the chain and no unit:
// the unit that holds the port answers, naming the port as it was named.
std::optional<QList<QByteArray>> FakeChain::globalPortAnswer(std::uint8_t command, const QByteArray &d) {
    if (command != 0xB3 && command != 0xB5 && command != 0xB9 && command != 0xC4)
        return std::nullopt;
    if (d.size() < 3)
        return QList<QByteArray>{};
    const int port = byteAt(d, 0);
    // 0xC4 concerns inputs whatever byte 1 says; the other commands tell by the kInput bit.
    const bool input = command == 0xC4 || (byteAt(d, 1) & kInput);
    const int u = input ? port / kInputsPerUnit : unitOfOutput(port);
    if (u < 0 || u >= int(m_state->units.size()))
        return QList<QByteArray>{};
    // With counts 8 and 4, output port 9 becomes port 1 of unit 1; an input is split by
    // kInputsPerUnit instead.
    const int local = input ? port % kInputsPerUnit : port - m_state->units[std::size_t(u)].firstOutput;
    const QByteArray localData = char(local) + d.mid(1);
    QList<QByteArray> answers;
    if (command == 0xB3 || command == 0xB5) {
        // The reply begins with the local port, which mid(1) drops in favour of the unit and the
        // port as the sender numbered it: local port 1 goes out as 1, 9.
        if (const std::optional<QByteArray> reply =
                m_state->units[std::size_t(u)].picture.answer(command, localData))
            answers << FakeFrame::build(command, Bytes({u, port}) + reply->mid(1));
        return answers;
    }
    // The ports may give several replies, each under a command of its own, so r.command is used
    // and not the one asked. No reply at all leaves the list empty.
    for (const FakePorts::Reply &r :
         m_ports->answerFor(u, command, localData).value_or(QList<FakePorts::Reply>{}))
        answers << FakeFrame::build(r.command, Bytes({u, port}) + r.data.mid(1));
    return answers;
}
