/*
 * Bytes from the channel gather in m_pending until a CR ends a line; the line is decoded, recorded
 * and given to answer(), and reply() sends the result back with the delays and pieces that the
 * faults ask for. The setters change m_faults under m_lock and onBytes() copies them for each
 * line, so a change holds from the next line answered. Garbage and the hang-up come from the
 * FaultSchedule's own thread instead.
 */
#include "testkit/fake_text_device.h"
#include "testkit/fault_schedule.h"

#include "platform/ansi_codepage.h"

namespace {

constexpr int kPieceGapMs = 5;

} // namespace

FakeTextDevice::FakeTextDevice() : m_channel([this](const QByteArray &bytes) { onBytes(bytes); }) {}

FakeTextDevice::~FakeTextDevice() {
    // The schedule's thread calls into m_channel, so it is joined before the channel stops. The
    // channel in turn must stop here, as onBytes() uses members that are destroyed before
    // m_channel.
    m_schedule.reset();
    stop();
}

QString FakeTextDevice::startPty() {
    return m_channel.startPty();
}

quint16 FakeTextDevice::startTcpServer(const IpAddress &address) {
    return m_channel.startTcpServer(address);
}

quint16 FakeTextDevice::startUdp(const IpAddress &address) {
    return m_channel.startUdp(address);
}

void FakeTextDevice::stop() {
    m_channel.stop();
}

void FakeTextDevice::setLineEnd(LineEnd lineEnd) {
    std::lock_guard guard(m_lock);
    m_faults.lineEnd = lineEnd;
}

void FakeTextDevice::setSilent(bool on) {
    std::lock_guard guard(m_lock);
    m_faults.silent = on;
}

void FakeTextDevice::delayReplies(int ms) {
    std::lock_guard guard(m_lock);
    m_faults.delayMs = ms;
}

void FakeTextDevice::splitReplies(int pieces) {
    std::lock_guard guard(m_lock);
    // At least 1, because reply() divides by it; FaultOptions leaves 0 when no number was given.
    m_faults.pieces = qMax(1, pieces);
}

void FakeTextDevice::replyFromOtherPeer(bool on) {
    std::lock_guard guard(m_lock);
    m_faults.otherPeer = on;
}

void FakeTextDevice::send(const QByteArray &bytes, int delayMs) {
    m_channel.send(bytes, delayMs);
}

void FakeTextDevice::applyFaults(const FaultOptions &faults) {
    setSilent(faults.silent);
    delayReplies(faults.slowMs);
    splitReplies(faults.pieces);
    // Ends the old schedule's thread before a new one starts, so two never run at once.
    m_schedule.reset();
    if (faults.garbageEverySeconds > 0 || faults.hangUpAfterSeconds > 0)
        m_schedule = std::make_unique<FaultSchedule>(
            faults,
            [this](const QByteArray &bytes) { m_channel.send(bytes); },
            [this] { m_channel.hangUp(); });
}

QStringList FakeTextDevice::received() const {
    std::lock_guard guard(m_lock);
    return m_received;
}

int FakeTextDevice::receivedCount() const {
    std::lock_guard guard(m_lock);
    return int(m_received.size());
}

QByteArray FakeTextDevice::receivedBytes() const {
    std::lock_guard guard(m_lock);
    return m_receivedBytes;
}

void FakeTextDevice::clearReceived() {
    std::lock_guard guard(m_lock);
    m_received.clear();
    m_receivedBytes.clear();
}

// ---- channel thread ------------------------------------------------------------------------------

void FakeTextDevice::onBytes(const QByteArray &bytes) {
    {
        std::lock_guard guard(m_lock);
        m_receivedBytes += bytes;
    }
    m_pending += bytes;
    qsizetype end;
    // One delivery may hold several lines or part of one: "AB\rCD\rE" answers AB and CD and keeps
    // E for the next call.
    while ((end = m_pending.indexOf('\r')) >= 0) {
        const QString line = Ansi::decode(m_pending.left(end));
        m_pending.remove(0, end + 1);
        QStringList lines;
        ReplyFaults faults;
        {
            // The lock is not recursive, so answer() must not call the setters or the record
            // readers, which take it again.
            std::lock_guard guard(m_lock);
            m_received.append(line);
            lines = answer(line);
            faults = m_faults;
        }
        reply(lines, faults);
    }
}

void FakeTextDevice::reply(const QStringList &lines, const ReplyFaults &faults) {
    if (faults.silent)
        return;
    const QByteArray end = faults.lineEnd == LineEnd::CRLF ? QByteArray("\r\n") : QByteArray("\r");
    const qint64 first = nowMs() + faults.delayMs;
    for (const QString &line : lines) {
        const QByteArray bytes = Ansi::encode(line) + end;
        // Rounded up, so 10 bytes in 3 pieces go out as 4, 4 and 2; the line end keeps bytes from
        // being empty.
        const qsizetype piece = (bytes.size() + faults.pieces - 1) / faults.pieces;
        for (qsizetype at = 0; at < bytes.size(); at += piece) {
            // Pieces go out in the order made, also those of answers to requests that came at once
            // (unless the thread is held up for longer than the gap between two pieces).
            const qint64 due = qMax(first, m_nextFreeMs);
            // send() takes a delay from now, so the due time is turned back into one, and a time
            // already past becomes 0.
            m_channel.send(bytes.mid(at, piece), int(qMax<qint64>(0, due - nowMs())), faults.otherPeer);
            m_nextFreeMs = due + (faults.pieces > 1 ? kPieceGapMs : 0);
        }
    }
}

qint64 FakeTextDevice::nowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start)
        .count();
}
