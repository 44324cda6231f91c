/*
 * Plays the matrix switcher: a frame goes in, and the frames the device would send back come out,
 * drawn from state that earlier frames or a test have set. After the checksum test the OSD, ports,
 * picture, EDID, routes and wall are asked in turn, and the system commands come last. One mutex
 * guards the state, as the fake's thread answers while tests read or change it. A new size, board
 * model, silent-output set or wall model goes through rebuild(), which remakes ports, OSD, routes
 * and wall from the stored settings.
 */
#include "testkit/fake_matrix_device.h"

#include "testkit/fake_bytes.h"
#include "testkit/fake_frame.h"
#include "testkit/fake_module_report.h"

namespace {

using FakeBytes::byteAt;
using FakeBytes::Bytes;

constexpr int kBoardIdFrom = 16; ///< from this many ports on the size answer names the frame
// In the 0x46 answer inputs take bits 0 to 15 and outputs bits 16 to 31, one bit for two ports, so
// it can show at most 32 ports of each kind.
constexpr int kOutputBitsStart = 16;
// Set in the second data byte, it marks a read of a kept value; a write has it clear.
constexpr int kRead = 0x80;
// Two header bytes and two text lines of 21 bytes: 2 + 2 * 21 = 44.
constexpr int kLcmRecord = 44;

/// A modular matrix's boards: HDMI inputs and outputs, every signal 1920x1080p60.
const FakePorts::Port kMatrixInput{7, 6, 0};
const FakePorts::Port kMatrixOutput{7, 7, 8};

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
    // Route presets, scenarios, picture values, EDIDs, the input-select mask and the front-panel
    // text are not touched here, so they outlive a change of size and the 0xAA reset. Changes made
    // with setPort() are lost, because the ports are made anew.
    FakePorts::Port input = kMatrixInput;
    FakePorts::Port output = kMatrixOutput;
    input.boardModel = output.boardModel = m_boardModel;
    m_ports = FakePorts(m_inputs, m_outputs, input, output);
    const bool small = (m_inputs == 4 && m_outputs == 4) || (m_wallModel && m_inputs == 8 && m_outputs == 8);
    m_ports.setStatusForm(small ? FakePorts::StatusForm::SmallMatrix : FakePorts::StatusForm::Plain);
    // The set may name outputs beyond the present size. They are passed over here but stay in the
    // set, so they turn silent if the matrix grows.
    for (int o : m_silentOutputs)
        if (o >= 0 && o < m_outputs)
            m_ports.port(false, o).silent = true;
    m_osd = std::make_shared<FakeOsd>(m_outputs, m_inputs, false);
    m_routes.assign(std::size_t(m_outputs), 0);
    // Output o starts on the input of the same number, wrapping round when there are fewer inputs:
    // with 16 outputs and 4 inputs, output 5 shows input 1.
    for (int o = 0; o < m_outputs; ++o)
        m_routes[std::size_t(o)] = o % std::max(1, m_inputs);
    m_wall = defaultWall();
}

void FakeMatrixDevice::setSize(int outputs, int inputs) {
    std::lock_guard lock(m_lock);
    // Compared after clamping, so setSize(300, 16) on a 255 x 16 device changes nothing. The limit
    // of 255 lets each number fit its single byte in the size answer.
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

// The ports take the model when they are made, so a new one needs a rebuild, which also puts
// routes and wall back to their start.
void FakeMatrixDevice::setBoardModel(int model) {
    std::lock_guard lock(m_lock);
    m_boardModel = model;
    rebuild();
}

// Held as an optional, so 0 is a real choice (no boards) and differs from never set. The next 0x46
// answer picks it up without a rebuild.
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

// For 16 x 16 the loops set bits 0 to 7 and 16 to 23, giving 0x00FF00FF. An odd last port still
// gets its bit: 5 inputs set bits 0, 1 and 2.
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
    // A group that returns none passes the frame on to the next one; a list, even an empty one,
    // ends the search.
    const std::uint8_t command = FakeFrame::command(frame);
    const QByteArray d = FakeFrame::data(frame);
    std::shared_ptr<FakeOsd> osd;
    {
        std::lock_guard lock(m_lock);
        if (!FakeFrame::checksumOk(frame, m_checksums)) {
            m_refused << frame;
            return QList<QByteArray>{}; // a device drops a frame whose checksum is wrong
        }
        // The copy keeps this OSD alive after the lock is released, even if a test resizes the
        // device meanwhile.
        osd = m_osd;
    }
    if (std::optional<QList<QByteArray>> answers = osd->answer(frame))
        return answers;
    // Held to the end, so the answer helpers below run under it. They must read m_outputs and not
    // call outputs(): the mutex is not recursive.
    std::lock_guard lock(m_lock);
    if (std::optional<QList<FakePorts::Reply>> replies = m_ports.answer(command, d)) {
        QList<QByteArray> frames;
        // A port reply names its own command, which need not be the one asked.
        for (const FakePorts::Reply &r : *replies)
            frames << FakeFrame::build(r.command, r.data);
        return frames;
    }
    if (std::optional<QByteArray> value = m_picture.answer(command, d))
        return QList<QByteArray>{FakeFrame::build(command, *value)};
    if (command == 0xB8) {
        const std::optional<QByteArray> block = m_edid.answer(d);
        // No block means silence, but the command counts as known and is not noted in m_unknown.
        return block ? QList<QByteArray>{FakeFrame::build(command, *block)} : QList<QByteArray>{};
    }
    if (command == 0x01 || command == 0x94 || command == 0x02 || command == 0x03 || command == 0x12)
        return answerRoute(command, d);
    if (std::optional<QList<QByteArray>> wall = answerWall(command, frame))
        return wall;
    return answerSystem(command, frame);
}

std::optional<QList<QByteArray>> FakeMatrixDevice::answerSystem(std::uint8_t command,
                                                                const QByteArray &frame) {
    const QByteArray d = FakeFrame::data(frame);
    switch (command) {
    case 0x95: {
        if (!d.isEmpty() && (byteAt(d, 0) & 0x01))
            return QList<QByteArray>{frame}; // a setting: the device keeps its size
        // A 16 x 16 matrix gives [0, 16, 16, 16]; one of 8 outputs and 4 inputs gives [0, 8, 4],
        // without the fourth byte.
        QByteArray size = Bytes({m_wallModel ? 0x80 : 0, m_outputs, m_inputs});
        if (std::max(m_inputs, m_outputs) >= kBoardIdFrom)
            size.append(char(std::max(m_inputs, m_outputs)));
        return QList<QByteArray>{FakeFrame::build(command, size)};
    }
    case 0x46: {
        const std::uint32_t bits = presentBits();
        // Highest byte first: 0x00FF00FF goes out as 00 FF 00 FF after the two leading bytes.
        return QList<QByteArray>{FakeFrame::build(command,
                                                  Bytes({0,
                                                         0xF0,
                                                         int(bits >> 24),
                                                         int(bits >> 16) & 0xFF,
                                                         int(bits >> 8) & 0xFF,
                                                         int(bits) & 0xFF}))};
    }
    case 0x45:
        // A write needs two leading bytes and all ten mask bytes; a shorter one changes nothing.
        // Read or write, the answer is the mask now held.
        if (d.size() >= 12 && !(byteAt(d, 1) & kRead))
            for (int k = 0; k < 10; ++k)
                m_inputSelect[std::size_t(k)] = std::uint8_t(byteAt(d, 2 + k));
        return QList<QByteArray>{FakeFrame::build(
            command,
            Bytes({0, 0xF0}) + QByteArray(reinterpret_cast<const char *>(m_inputSelect.data()), 10))};
    case 0x44:
        if (d.size() >= 2 && (byteAt(d, 1) & kRead))
            return QList<QByteArray>{
                FakeFrame::build(command, m_lcm.left(1) + char(0x80 | byteAt(m_lcm, 1)) + m_lcm.mid(2))};
        // A shorter write is echoed but not kept, so m_lcm stays 44 bytes long and the read above
        // can rely on its second byte, which it answers as 0xC1 when 0x41 is kept.
        if (d.size() >= kLcmRecord)
            m_lcm = d.left(kLcmRecord);
        return QList<QByteArray>{frame};
    case 0x96:
        return QList<QByteArray>{FakeFrame::build(command, FakePorts::BoardVersion(d))};
    case 0x9A:
        return QList<QByteArray>{FakeFrame::build(command, FakeModuleReport::Fields())};
    case 0xC2:
        if (d.size() < 3)
            return QList<QByteArray>{};
        // After mode 2 was written to input 3, the read [3, 0xC0, 0] answers [3, 0xC0, 2]. An
        // input not yet written answers 0, the value the map creates.
        if (byteAt(d, 1) & kRead)
            return QList<QByteArray>{
                FakeFrame::build(command, d.left(2) + char(m_edidPresets[byteAt(d, 0)]))};
        m_edidPresets[byteAt(d, 0)] = byteAt(d, 2);
        return QList<QByteArray>{frame};
    case 0xD6:
        m_autoPowerOn = !d.isEmpty() && byteAt(d, 0) != 0;
        // Seven bytes: the first four of the route report, zeros up to six, then the switch. Empty
        // data counts as off.
        return QList<QByteArray>{FakeFrame::build(
            0xD4, routeReport().left(4).leftJustified(6, '\0') + char(m_autoPowerOn ? 1 : 0))};
    case 0xFE:
        return d.size() > 6 ? QList<QByteArray>{FakeFrame::build(command, d.left(6))} : QList<QByteArray>{};
    case 0xAA:
        // answer() already holds the lock that rebuild() needs.
        rebuild();
        return QList<QByteArray>{frame};
    case 0xC6: // taken with the checksum one above, answered with the plain one as every reply
        return QList<QByteArray>{FakeFrame::build(command, d)};
    case 0x90:
    case 0x91:
    case 0x92:
    case 0x9B:
    case 0xBE:
    case 0xD3:
    case 0xD5:
    case 0xD7:
        return QList<QByteArray>{frame};
    default:
        m_unknown << frame;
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
    // Replaces the whole port; the change lasts until the next rebuild.
    std::lock_guard lock(m_lock);
    m_ports.port(input, p) = port;
}

int FakeMatrixDevice::pictureValue(std::uint8_t command, bool input, int port, int index) const {
    std::lock_guard lock(m_lock);
    return m_picture.value(command, input, port, index);
}

std::shared_ptr<FakeOsd> FakeMatrixDevice::osd() const {
    // After a rebuild a pointer handed out earlier still works but belongs to the former OSD, so a
    // test has to ask again.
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
