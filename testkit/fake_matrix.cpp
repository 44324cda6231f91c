#include "testkit/fake_matrix.h"

namespace {

constexpr char kStart = 0x7B;
constexpr char kEnd = 0x7D;
constexpr int kOverhead = 7;
constexpr int kPieceGapMs = 5;
constexpr int kEdidSize = 256;
constexpr int kEdidBlock = 16;
constexpr int kFirmwareHeader = 6;

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (const int v : values)
        result.append(char(v));
    return result;
}

} // namespace

FakeMatrix::FakeMatrix() : m_channel([this](const QByteArray &bytes) { onBytes(bytes); }) {}

FakeMatrix::~FakeMatrix() {
    stop();
}

QString FakeMatrix::startPty() {
    return m_channel.startPty();
}

quint16 FakeMatrix::startTcpServer(const IpAddress &address, quint16 port, int ns) {
    return m_channel.startTcpServer(address, port, ns);
}

quint16 FakeMatrix::startUdp(const IpAddress &address) {
    return m_channel.startUdp(address);
}

bool FakeMatrix::connectToLink(quint16 port, const IpAddress &from) {
    return m_channel.startTcpClient(IpAddress::localHost(), port, from);
}

void FakeMatrix::stop() {
    m_channel.stop();
}

QByteArray FakeMatrix::frame(std::uint8_t command, const QByteArray &data) {
    QByteArray f;
    f.append(kStart).append(kStart).append(char(command)).append(char(data.size())).append(data);
    unsigned sum = 0;
    for (const char c : f)
        sum += std::uint8_t(c);
    sum += 2 * std::uint8_t(kEnd);
    f.append(char(sum & 0xFF)).append(kEnd).append(kEnd);
    return f;
}

void FakeMatrix::setAnswer(std::uint8_t command, const QList<QByteArray> &replies) {
    std::lock_guard lock(m_lock);
    m_answers[command] = replies;
}

void FakeMatrix::setAnswerer(Answerer answerer) {
    std::lock_guard lock(m_lock);
    m_answerer = std::move(answerer);
}

void FakeMatrix::answerNothing() {
    setAnswerer([](const QByteArray &) { return QList<QByteArray>(); });
}

void FakeMatrix::setMatrixSize(int outputs, int inputs) {
    std::lock_guard lock(m_lock);
    m_outputs = outputs;
    m_inputs = inputs;
}

void FakeMatrix::setEdid(const QByteArray &edid) {
    std::lock_guard lock(m_lock);
    m_edid = edid.leftJustified(kEdidSize, '\0', true);
}

QByteArray FakeMatrix::storedEdid(int input) const {
    std::lock_guard lock(m_lock);
    const auto found = m_storedEdid.find(input);
    return found == m_storedEdid.end() ? QByteArray(kEdidSize, '\0') : found->second;
}

// ---- receiving (channel thread) ----------------------------------------------------------------

void FakeMatrix::onBytes(const QByteArray &bytes) {
    {
        std::lock_guard lock(m_lock);
        m_receivedBytes += bytes;
    }
    m_pending += bytes;
    for (;;) {
        const qsizetype start = m_pending.indexOf("{{");
        if (start < 0) {
            m_pending = m_pending.endsWith(kStart) ? QByteArray(1, kStart) : QByteArray();
            return;
        }
        m_pending.remove(0, start);
        if (m_pending.size() < 4 || m_pending.size() < std::uint8_t(m_pending.at(3)) + kOverhead)
            return;
        const int length = std::uint8_t(m_pending.at(3)) + kOverhead;
        const QByteArray f = m_pending.left(length);
        m_pending.remove(0, length);
        if (f.endsWith("}}"))
            onFrame(f);
    }
}

void FakeMatrix::onFrame(const QByteArray &f) {
    // Everything about the answer is decided while the frame is recorded, so a test that has seen
    // the frame arrive may change the faults without touching this answer.
    QList<QByteArray> replies;
    Answerer answerer;
    ReplyFaults faults;
    {
        std::lock_guard lock(m_lock);
        m_received << f;
        m_receivedAt << elapsedMs();
        const auto scripted = m_answers.find(std::uint8_t(f.at(2)));
        if (scripted != m_answers.end())
            replies = scripted->second;
        else if (m_answerer)
            answerer = m_answerer;
        else
            replies = defaultAnswer(f);
        const bool dropThis = std::uint8_t(f.at(2)) == m_dropCommand && m_dropCountdown > 0 && --m_dropCountdown == 0;
        faults = {std::exchange(m_dropNext, false) || dropThis,
                  std::exchange(m_corruptNext, false),
                  m_delayMs,
                  std::max(1, m_pieces),
                  m_otherPeer};
    }
    m_arrived.notify_all();
    if (answerer)
        replies = answerer(f); // outside the lock: a script may call the fake
    for (QByteArray &r : replies) {
        if (std::exchange(faults.drop, false))
            continue;
        if (std::exchange(faults.corrupt, false) && r.size() >= kOverhead)
            r[r.size() - 3] = char(r.at(r.size() - 3) + 1);
        reply(r, faults);
    }
}

// Like a small matrix: the requests of the read-all sequence get their answers, EDID blocks and
// firmware blocks theirs, the rest an echo.  Called under the lock.
QList<QByteArray> FakeMatrix::defaultAnswer(const QByteArray &f) {
    const QByteArray data = f.mid(4, f.size() - kOverhead);
    switch (std::uint8_t(f.at(2))) {
    case 0xB8:
        return {edidAnswer(f)};
    case 0xFE:
        return {frame(0xFE, data.left(kFirmwareHeader))};
    case 0x95:
        return {frame(0x95, bytes({0x00, m_outputs, m_inputs}))};
    case 0x12: {
        QByteArray routes;
        for (int output = 0; output < m_outputs; ++output)
            routes.append(char(output % std::max(1, m_inputs)));
        return {frame(0x11, routes)};
    }
    case 0x46:
        return {frame(0x46, bytes({0x00, 0xF0, 0x00, 0x00, 0x00, 0xFF}))};
    case 0x45:
        return {frame(0x45, bytes({0x00, 0xF0}) + QByteArray(10, '\0'))};
    default:
        return {f};
    }
}

// A read (data byte 1 = 0x80) answers the block of the EDID at the offset in data byte 2; a write
// (0x40) stores its block for the input in data byte 0 and is echoed.
QByteArray FakeMatrix::edidAnswer(const QByteArray &f) {
    const QByteArray data = f.mid(4, f.size() - kOverhead);
    if (data.size() < 3)
        return f;
    const int port = std::uint8_t(data.at(0));
    const int offset = std::uint8_t(data.at(2)) / kEdidBlock * kEdidBlock;
    if ((std::uint8_t(data.at(1)) & 0xC0) == 0x80)
        return frame(0xB8, data.left(3) + m_edid.mid(offset, kEdidBlock));
    if ((std::uint8_t(data.at(1)) & 0xC0) == 0x40 && data.size() >= 3 + kEdidBlock) {
        auto stored = m_storedEdid.try_emplace(port, kEdidSize, '\0').first;
        stored->second.replace(offset, kEdidBlock, data.mid(3, kEdidBlock));
    }
    return f;
}

void FakeMatrix::reply(const QByteArray &r, const ReplyFaults &faults) {
    const qsizetype step = std::max<qsizetype>(1, (r.size() + faults.pieces - 1) / faults.pieces);
    for (qsizetype at = 0, piece = 0; at < r.size(); at += step, ++piece)
        m_channel.send(r.mid(at, step), faults.delayMs + int(piece) * kPieceGapMs, faults.otherPeer);
}

// ---- records ----------------------------------------------------------------------------------

QList<QByteArray> FakeMatrix::received() const {
    std::lock_guard lock(m_lock);
    return m_received;
}

QList<std::uint8_t> FakeMatrix::receivedCommands() const {
    std::lock_guard lock(m_lock);
    QList<std::uint8_t> commands;
    for (const QByteArray &f : m_received)
        commands << std::uint8_t(f.at(2));
    return commands;
}

QByteArray FakeMatrix::receivedBytes() const {
    std::lock_guard lock(m_lock);
    return m_receivedBytes;
}

QList<qint64> FakeMatrix::receivedAtMs() const {
    std::lock_guard lock(m_lock);
    return m_receivedAt;
}

int FakeMatrix::receivedCount() const {
    std::lock_guard lock(m_lock);
    return int(m_received.size());
}

qint64 FakeMatrix::elapsedMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start)
        .count();
}

bool FakeMatrix::waitForFrames(int count, int timeoutMs) const {
    std::unique_lock lock(m_lock);
    return m_arrived.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return m_received.size() >= count; });
}

// ---- faults -----------------------------------------------------------------------------------

void FakeMatrix::dropNextReply() {
    std::lock_guard lock(m_lock);
    m_dropNext = true;
}

void FakeMatrix::dropReply(std::uint8_t command, int n) {
    std::lock_guard lock(m_lock);
    m_dropCommand = command;
    m_dropCountdown = n;
}

void FakeMatrix::delayReplies(int ms) {
    std::lock_guard lock(m_lock);
    m_delayMs = ms;
}

void FakeMatrix::splitReplies(int pieces) {
    std::lock_guard lock(m_lock);
    m_pieces = pieces;
}

void FakeMatrix::corruptChecksum() {
    std::lock_guard lock(m_lock);
    m_corruptNext = true;
}

void FakeMatrix::replyFromOtherPeer(bool on) {
    std::lock_guard lock(m_lock);
    m_otherPeer = on;
}

void FakeMatrix::hangUp() {
    m_channel.hangUp();
}

void FakeMatrix::send(const QByteArray &bytes) {
    m_channel.send(bytes);
}
