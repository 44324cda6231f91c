#include "testkit/fake_matrix_device.h"

#include "testkit/fake_bytes.h"
#include "testkit/fake_frame.h"
#include "testkit/fake_module_report.h"

#include <cmath>

namespace {

using FakeBytes::byteAt;
using FakeBytes::Bytes;

constexpr int kAllOutputs = 255;
constexpr int kLargeMatrix = 8;    ///< above this many outputs a route names the output's number
constexpr int kBoardIdFrom = 16;   ///< from this many ports on the size answer names the frame
constexpr int kOutputBitsStart = 16;
constexpr int kRead = 0x80;
constexpr int kLcmRecord = 44;
constexpr int kMaxWallSide = 16;
constexpr int kMaxWallData = 253; ///< data bytes of one frame
constexpr int kWallHeader = 3;

/// A modular matrix's boards: HDMI inputs and outputs, every signal 1920x1080p60.
const FakePorts::Port kMatrixInput{7, 6, 0};
const FakePorts::Port kMatrixOutput{7, 7, 8};

QByteArray Frame(std::uint8_t command, const QByteArray &data) {
    return FakeFrame::build(command, data);
}

/// A front-panel text line: 20 characters padded with blanks, then a zero byte.
QByteArray LcmLine(const QByteArray &text) {
    return text.left(20).leftJustified(20, ' ') + '\0';
}

} // namespace

FakeMatrixDevice::FakeMatrixDevice() {
    m_lcm = Bytes({0, 0x41}) + LcmLine("VELTARO MATRIX") + LcmLine("MODULAR SWITCHER");
    rebuild();
}

// Under the lock, or before the fake runs.
void FakeMatrixDevice::rebuild() {
    FakePorts::Port input = kMatrixInput;
    FakePorts::Port output = kMatrixOutput;
    input.boardModel = output.boardModel = m_boardModel;
    m_ports = FakePorts(m_inputs, m_outputs, input, output);
    const bool small = (m_inputs == 4 && m_outputs == 4) || (m_wallModel && m_inputs == 8 && m_outputs == 8);
    m_ports.setStatusForm(small ? FakePorts::StatusForm::SmallMatrix : FakePorts::StatusForm::Plain);
    for (int o : m_silentOutputs)
        if (o >= 0 && o < m_outputs)
            m_ports.port(false, o).silent = true;
    m_osd = std::make_shared<FakeOsd>(m_outputs, m_inputs, false);
    m_routes.assign(std::size_t(m_outputs), 0);
    for (int o = 0; o < m_outputs; ++o)
        m_routes[std::size_t(o)] = o % std::max(1, m_inputs);
    m_wall = defaultWall();
}

void FakeMatrixDevice::setSize(int outputs, int inputs) {
    std::lock_guard lock(m_lock);
    if (std::clamp(outputs, 1, 255) == m_outputs && std::clamp(inputs, 1, 255) == m_inputs)
        return; // the same device: it keeps its state
    m_outputs = std::clamp(outputs, 1, 255);
    m_inputs = std::clamp(inputs, 1, 255);
    rebuild();
}

int FakeMatrixDevice::outputs() const {
    std::lock_guard lock(m_lock);
    return m_outputs;
}

int FakeMatrixDevice::inputs() const {
    std::lock_guard lock(m_lock);
    return m_inputs;
}

void FakeMatrixDevice::setBoardModel(int model) {
    std::lock_guard lock(m_lock);
    m_boardModel = model;
    rebuild();
}

void FakeMatrixDevice::setOptionBits(std::uint32_t bits) {
    std::lock_guard lock(m_lock);
    m_optionBits = bits;
}

void FakeMatrixDevice::setSilentOutputs(const std::set<int> &outputs) {
    std::lock_guard lock(m_lock);
    m_silentOutputs = outputs;
    rebuild();
}

void FakeMatrixDevice::setWallModel(bool on) {
    std::lock_guard lock(m_lock);
    m_wallModel = on;
    rebuild();
}

std::uint32_t FakeMatrixDevice::presentBits() const {
    if (m_optionBits)
        return *m_optionBits;
    std::uint32_t bits = 0;
    for (int i = 0; i < std::min(m_inputs, 2 * kOutputBitsStart); i += 2)
        bits |= 1u << (i / 2);
    for (int o = 0; o < std::min(m_outputs, 2 * kOutputBitsStart); o += 2)
        bits |= 1u << (kOutputBitsStart + o / 2);
    return bits;
}

// ---- answers (the fake's thread) ------------------------------------------------------------------

std::optional<QList<QByteArray>> FakeMatrixDevice::answer(const QByteArray &frame) {
    const std::uint8_t command = FakeFrame::command(frame);
    const QByteArray d = FakeFrame::data(frame);
    std::shared_ptr<FakeOsd> osd;
    {
        std::lock_guard lock(m_lock);
        if (!FakeFrame::checksumOk(frame, m_checksums)) {
            m_refused << frame;
            return QList<QByteArray>{}; // a device drops a frame whose checksum is wrong
        }
        osd = m_osd;
    }
    if (std::optional<QList<QByteArray>> answers = osd->answer(frame))
        return answers;
    std::lock_guard lock(m_lock);
    if (std::optional<QList<FakePorts::Reply>> replies = m_ports.answer(command, d)) {
        QList<QByteArray> frames;
        for (const FakePorts::Reply &r : *replies)
            frames << Frame(r.command, r.data);
        return frames;
    }
    if (std::optional<QByteArray> value = m_picture.answer(command, d))
        return QList<QByteArray>{Frame(command, *value)};
    if (command == 0xB8) {
        const std::optional<QByteArray> block = m_edid.answer(d);
        return block ? QList<QByteArray>{Frame(command, *block)} : QList<QByteArray>{};
    }
    if (command == 0x01 || command == 0x94 || command == 0x02 || command == 0x03 || command == 0x12)
        return answerRoute(command, d);
    if (std::optional<QList<QByteArray>> wall = answerWall(command, frame))
        return wall;
    return answerSystem(command, frame);
}

QByteArray FakeMatrixDevice::routeReport() const {
    QByteArray report;
    for (int input : m_routes)
        report.append(char(input));
    return report;
}

QList<QByteArray> FakeMatrixDevice::answerRoute(std::uint8_t command, const QByteArray &d) {
    const auto set = [this](int output, int input) {
        for (int o = 0; o < m_outputs; ++o)
            if (output == kAllOutputs || output == o)
                m_routes[std::size_t(o)] = input;
    };
    switch (command) {
    case 0x01: // pairs (input, output number or output mask)
        for (int k = 0; k + 1 < d.size(); k += 2) {
            const int out = byteAt(d, k + 1);
            if (m_outputs > kLargeMatrix || out == kAllOutputs)
                set(out, byteAt(d, k));
            else
                for (int bit = 0; bit < 8; ++bit)
                    if (out & (1 << bit))
                        set(bit, byteAt(d, k));
        }
        return {Frame(command, d)};
    case 0x94: // list form [1, (input, output) ...]; mask form [2, input, output bits]
        if (!d.isEmpty() && byteAt(d, 0) == 1)
            for (int k = 1; k + 1 < d.size(); k += 2)
                set(byteAt(d, k + 1), byteAt(d, k));
        else if (d.size() >= 2)
            for (int o = 0; o < m_outputs && 2 + o / 8 < d.size(); ++o)
                if (byteAt(d, 2 + o / 8) & (0x80 >> (o % 8)))
                    set(o, byteAt(d, 1));
        return {Frame(command, d)};
    case 0x02:
        if (!d.isEmpty())
            m_presets[byteAt(d, 0)] = m_routes;
        return {Frame(command, d)};
    case 0x03:
        if (!d.isEmpty() && m_presets.count(byteAt(d, 0)))
            m_routes = m_presets[byteAt(d, 0)];
        return {Frame(0x11, routeReport())};
    default:
        return {Frame(0x11, routeReport())};
    }
}

std::optional<QList<QByteArray>> FakeMatrixDevice::answerSystem(std::uint8_t command, const QByteArray &frame) {
    const QByteArray d = FakeFrame::data(frame);
    switch (command) {
    case 0x95: {
        if (!d.isEmpty() && (byteAt(d, 0) & 0x01))
            return QList<QByteArray>{frame}; // a setting: the device keeps its size
        QByteArray size = Bytes({m_wallModel ? 0x80 : 0, m_outputs, m_inputs});
        if (std::max(m_inputs, m_outputs) >= kBoardIdFrom)
            size.append(char(std::max(m_inputs, m_outputs)));
        return QList<QByteArray>{Frame(command, size)};
    }
    case 0x46: {
        const std::uint32_t bits = presentBits();
        return QList<QByteArray>{Frame(command, Bytes({0, 0xF0, int(bits >> 24), int(bits >> 16) & 0xFF,
                                                     int(bits >> 8) & 0xFF, int(bits) & 0xFF}))};
    }
    case 0x45:
        if (d.size() >= 12 && !(byteAt(d, 1) & kRead))
            for (int k = 0; k < 10; ++k)
                m_inputSelect[std::size_t(k)] = std::uint8_t(byteAt(d, 2 + k));
        return QList<QByteArray>{Frame(command, Bytes({0, 0xF0}) + QByteArray(reinterpret_cast<const char *>(m_inputSelect.data()), 10))};
    case 0x44:
        if (d.size() >= 2 && (byteAt(d, 1) & kRead))
            return QList<QByteArray>{Frame(command, m_lcm.left(1) + char(0x80 | byteAt(m_lcm, 1)) + m_lcm.mid(2))};
        if (d.size() >= kLcmRecord)
            m_lcm = d.left(kLcmRecord);
        return QList<QByteArray>{frame};
    case 0x96:
        if (d.size() < 2)
            return QList<QByteArray>{};
        return QList<QByteArray>{Frame(command, d.left(2) + Bytes({0x20, 0x24, 0x06, 0x15, 0x09, 0x30, 0x45}))};
    case 0x9A:
        return QList<QByteArray>{Frame(command, FakeModuleReport::Fields())};
    case 0xC2:
        if (d.size() < 3)
            return QList<QByteArray>{};
        if (byteAt(d, 1) & kRead)
            return QList<QByteArray>{Frame(command, d.left(2) + char(m_edidPresets[byteAt(d, 0)]))};
        m_edidPresets[byteAt(d, 0)] = byteAt(d, 2);
        return QList<QByteArray>{frame};
    case 0xD6:
        m_autoPowerOn = !d.isEmpty() && byteAt(d, 0) != 0;
        return QList<QByteArray>{Frame(0xD4, routeReport().left(4).leftJustified(6, '\0') + char(m_autoPowerOn ? 1 : 0))};
    case 0xFE:
        return d.size() > 6 ? QList<QByteArray>{Frame(command, d.left(6))} : QList<QByteArray>{};
    case 0xAA:
        rebuild();
        return QList<QByteArray>{frame};
    case 0x90: case 0x91: case 0x92: case 0x9B: case 0xBE: case 0xC6: case 0xD3: case 0xD5: case 0xD7:
        return QList<QByteArray>{frame};
    default:
        m_unknown << frame;
        return std::nullopt;
    }
}

// ---- wall and scenarios -------------------------------------------------------------------------

/// A wall of every output as a screen of its own, as square as one frame allows.
QByteArray FakeMatrixDevice::defaultWall() const {
    const bool full = (m_inputs == 4 && m_outputs == 4) || (m_wallModel && m_inputs == 8 && m_outputs == 8);
    const int entryBytes = full ? 8 : 5;
    const int columns = std::min(kMaxWallSide, int(std::ceil(std::sqrt(double(m_outputs)))));
    const int rows = std::min(kMaxWallSide, (m_outputs + columns - 1) / columns);
    const int count = std::min({m_outputs, rows * columns, (kMaxWallData - kWallHeader) / entryBytes});
    QByteArray wall = Bytes({count, rows, columns});
    for (int k = 0; k < count; ++k)
        wall += full ? Bytes({0, k, k, 0, 0, 0, 0, m_routes[std::size_t(k)]}) : Bytes({0, k, k, 0, m_routes[std::size_t(k)]});
    return wall;
}

int FakeMatrixDevice::scenarioCount() const {
    return m_scenarios.empty() ? 0 : m_scenarios.rbegin()->first + 1;
}

std::optional<QList<QByteArray>> FakeMatrixDevice::answerWall(std::uint8_t command, const QByteArray &frame) {
    const QByteArray d = FakeFrame::data(frame);
    switch (command) {
    case 0x93:
        if (d.size() >= 2 && (byteAt(d, 1) & kRead))
            return QList<QByteArray>{Frame(command, m_wall)};
        if (d.size() >= 2 + kWallHeader)
            m_wall = d.mid(2);
        return QList<QByteArray>{frame};
    case 0x97:
        if (!d.isEmpty())
            m_scenarios[byteAt(d, 0)] = {m_routes, m_wall};
        return QList<QByteArray>{frame};
    case 0x98: {
        const auto found = d.isEmpty() ? m_scenarios.end() : m_scenarios.find(byteAt(d, 0));
        if (found == m_scenarios.end())
            return QList<QByteArray>{frame};
        m_routes = found->second.routes;
        m_wall = found->second.wall;
        return QList<QByteArray>{frame, Frame(0x11, routeReport()), Frame(0x93, m_wall)};
    }
    case 0x99:
        return QList<QByteArray>{Frame(command, Bytes({scenarioCount()}))};
    default:
        return std::nullopt;
    }
}

// ---- state for tests ------------------------------------------------------------------------------

int FakeMatrixDevice::route(int output) const {
    std::lock_guard lock(m_lock);
    return output >= 0 && output < int(m_routes.size()) ? m_routes[std::size_t(output)] : -1;
}

QByteArray FakeMatrixDevice::wallBody() const {
    std::lock_guard lock(m_lock);
    return m_wall;
}

void FakeMatrixDevice::setOutputEdid(const QByteArray &image) {
    std::lock_guard lock(m_lock);
    m_edid.setOutputImage(image);
}

QByteArray FakeMatrixDevice::outputEdid(int output) const {
    std::lock_guard lock(m_lock);
    return m_edid.outputImage(output);
}

QByteArray FakeMatrixDevice::inputEdid(int input) const {
    std::lock_guard lock(m_lock);
    return m_edid.inputImage(input);
}

FakePorts::Port FakeMatrixDevice::port(bool input, int p) const {
    std::lock_guard lock(m_lock);
    return m_ports.port(input, p);
}

void FakeMatrixDevice::setPort(bool input, int p, const FakePorts::Port &port) {
    std::lock_guard lock(m_lock);
    m_ports.port(input, p) = port;
}

int FakeMatrixDevice::pictureValue(std::uint8_t command, bool input, int port, int index) const {
    std::lock_guard lock(m_lock);
    return m_picture.value(command, input, port, index);
}

std::shared_ptr<FakeOsd> FakeMatrixDevice::osd() const {
    std::lock_guard lock(m_lock);
    return m_osd;
}

void FakeMatrixDevice::setChecksumRule(FakeFrame::ChecksumRule rule) {
    std::lock_guard lock(m_lock);
    m_checksums = rule;
}

QList<QByteArray> FakeMatrixDevice::refusedFrames() const {
    std::lock_guard lock(m_lock);
    return m_refused;
}

QList<QByteArray> FakeMatrixDevice::unknownFrames() const {
    std::lock_guard lock(m_lock);
    return m_unknown;
}

bool FakeMatrixDevice::autoPowerOn() const {
    std::lock_guard lock(m_lock);
    return m_autoPowerOn;
}
