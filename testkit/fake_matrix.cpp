/*
 * Plays the device end of a link. Bytes from the channel are cut into frames; each frame is
 * recorded, answered from a script or by the device model, and its replies pass through the faults
 * set by a test before they go back to the channel. Records, scripts, faults and the hold state
 * are shared with the test's thread under m_lock. A held reply blocks the answers to later frames,
 * which queue behind it until it is released.
 */
#include "testkit/fake_matrix.h"

#include "testkit/fake_matrix_device.h"

#include <algorithm>

namespace {

constexpr int kPieceGapMs = 5;

} // namespace

FakeMatrix::FakeMatrix()
    : m_channel([this](const QByteArray &bytes) { onBytes(bytes); }),
      m_device(std::make_unique<FakeMatrixDevice>()) {}

FakeMatrix::~FakeMatrix() {
    // The channel's callback calls into this object, so the channel is stopped before any member
    // is destroyed.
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

void FakeMatrix::setAnswer(std::uint8_t command, const QList<QByteArray> &replies) {
    std::lock_guard lock(m_lock);
    // Scripted replies come before the answerer and the device model. An empty list keeps the
    // device silent for that command.
    m_answers[command] = replies;
}

void FakeMatrix::setAnswerer(Answerer answerer) {
    std::lock_guard lock(m_lock);
    m_answerer = std::move(answerer);
}

void FakeMatrix::setMatrixSize(int outputs, int inputs) {
    m_device->setSize(outputs, inputs);
}

void FakeMatrix::setEdid(const QByteArray &edid) {
    m_device->setOutputEdid(edid);
}

QByteArray FakeMatrix::storedEdid(int input) const {
    return m_device->inputEdid(input);
}

void FakeMatrix::answerNothing() {
    // Commands given to setAnswer() are still answered, because onFrame() looks at those first.
    setAnswerer([](const QByteArray &) { return QList<QByteArray>(); });
}

// ---- receiving (channel thread) ----------------------------------------------------------------

void FakeMatrix::onBytes(const QByteArray &bytes) {
    {
        std::lock_guard lock(m_lock);
        // Recorded before cutting, so bytes that never become a frame show up here too.
        m_receivedBytes += bytes;
    }
    m_pending += bytes;
    for (const QByteArray &f : FakeFrame::cut(m_pending))
        onFrame(f);
}

void FakeMatrix::onFrame(const QByteArray &f) {
    // Everything about the answer is decided while the frame is recorded, so a test that has seen
    // the frame arrive may change the faults without touching this answer.
    QList<QByteArray> replies;
    // A copy, so setAnswerer() can replace the member while this frame's script is running.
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
            replies = m_device->answer(f).value_or(QList<QByteArray>{});
        // Only frames of the chosen command lower the countdown. With n = 2 the first takes it to
        // 1 and the second to 0, which drops that answer; at 0 it stays off.
        const bool dropThis =
            std::uint8_t(f.at(2)) == m_dropCommand && m_dropCountdown > 0 && --m_dropCountdown == 0;
        // Drop and corrupt apply once: the exchange uses them up on this frame, even if it has no
        // reply to spoil.
        faults = {std::exchange(m_dropNext, false) || dropThis,
                  std::exchange(m_corruptNext, false),
                  m_delayMs,
                  std::max(1, m_pieces),
                  m_otherPeer};
        // The count is raised only for frames of the matching command. With every = 3 the answers
        // to the 3rd, 6th and 9th of them are paused.
        if (m_pause.pauseMs > 0 &&
            (m_pause.command == kAnyCommand || m_pause.command == std::uint8_t(f.at(2))) &&
            ++m_pause.seen % m_pause.every == 0) {
            faults.pauseMs = m_pause.pauseMs;
            faults.cutAfter = m_pause.cutAfter;
        }
        // Nothing overtakes the tail of a paused answer.
        faults.delayMs = int(std::max<qint64>(faults.delayMs, m_lineFreeAtMs - m_receivedAt.last()));
    }
    m_arrived.notify_all();
    if (answerer)
        replies = answerer(f); // outside the lock: a script may call the fake
    QList<QByteArray> answers;
    for (QByteArray &r : replies) {
        // Only the first reply of the answer is dropped. If corrupt is set as well, it then hits
        // the second one.
        if (std::exchange(faults.drop, false))
            continue;
        if (std::exchange(faults.corrupt, false) && r.size() >= FakeFrame::kOverhead)
            r[r.size() - 3] = char(r.at(r.size() - 3) + 1);
        answers << r;
    }
    {
        std::lock_guard lock(m_lock);
        // Answers queued here leave later through sendNow(), without the delay, split or pause
        // chosen above.
        if (holdBack({std::uint8_t(f.at(2)), answers}))
            return;
    }
    for (const QByteArray &r : answers) {
        {
            std::lock_guard lock(m_lock);
            m_sent << r;
            // The time the reply is due, which lies ahead of now when it is delayed.
            m_sentAt << elapsedMs() + faults.delayMs;
        }
        const int lasting = reply(r, faults);
        if (faults.pauseMs > 0) {
            // Counted from now, when the parts are handed to the line, not from the frame's arrival:
            // on a busy machine they go out later than that, and an answer to the next frame would
            // overtake the tail.  The line counts whole milliseconds of a clock of its own, which
            // may be one ahead of this one's.
            std::lock_guard lock(m_lock);
            // Handed over at 1000 with no delay and a pause of 200, the line is free at 1201; a
            // frame arriving at 1050 then has its answer delayed by at least 151 ms.
            m_lineFreeAtMs = std::max(m_lineFreeAtMs, elapsedMs() + faults.delayMs + lasting + 1);
        }
        // The next answer's pieces follow this one's, never between them.
        if (faults.pieces > 1 || faults.pauseMs > 0)
            faults.delayMs += lasting + kPieceGapMs;
    }
}

// True means the answer was taken over and the caller must not send it. Needs m_lock held, like
// the three functions after it.
bool FakeMatrix::holdBack(const Answers &answers) {
    if (m_hold.holding) {
        m_hold.behind << answers;
        return true;
    }
    if (!takesHold(answers))
        return false;
    startHolding(answers);
    return true;
}

// Counts as it checks, so it must be asked once per answer. With nth = 2 the first match brings
// seen to 1 and is let through, the second is held. Empty answers do not count.
bool FakeMatrix::takesHold(const Answers &answers) {
    if (!m_hold.armed || !answers.holdable || answers.replies.isEmpty() ||
        (m_hold.command != kAnyCommand && m_hold.command != answers.command))
        return false;
    return ++m_hold.seen >= m_hold.nth;
}

// Sends the first half of the first reply, 4 bytes of 9, and keeps the whole frame for the
// release. Further replies of the same answer wait behind it, marked as not holdable so that a
// newly armed hold does not count them as another answer.
void FakeMatrix::startHolding(const Answers &answers) {
    m_hold.armed = false;
    m_hold.holding = true;
    m_hold.frame = answers.replies.first();
    m_hold.behind.clear();
    if (answers.replies.size() > 1)
        m_hold.behind << Answers{answers.command, answers.replies.mid(1), false};
    m_channel.send(m_hold.frame.left(m_hold.frame.size() / 2));
}

void FakeMatrix::sendNow(const QByteArray &reply) {
    m_channel.send(reply);
    m_sent << reply;
    m_sentAt << elapsedMs();
}

int FakeMatrix::reply(const QByteArray &r, const ReplyFaults &faults) {
    if (faults.pauseMs > 0 && r.size() > 1) {
        // A cut outside the reply falls back to the middle, so both parts have at least one byte.
        const qsizetype cut =
            faults.cutAfter > 0 && faults.cutAfter < r.size() ? faults.cutAfter : r.size() / 2;
        m_channel.send(r.left(cut), faults.delayMs, faults.otherPeer);
        m_channel.send(r.mid(cut), faults.delayMs + faults.pauseMs, faults.otherPeer);
        return faults.pauseMs;
    }
    // Rounded up, so pieces is an upper limit: 10 bytes in 3 pieces go out as 4, 4 and 2 at 0, 5
    // and 10 ms, and 10 is returned; 5 bytes in 4 pieces make only three. The minimum of 1 keeps
    // the loop moving.
    const qsizetype step = std::max<qsizetype>(1, (r.size() + faults.pieces - 1) / faults.pieces);
    int piece = 0;
    for (qsizetype at = 0; at < r.size(); at += step, ++piece)
        m_channel.send(r.mid(at, step), faults.delayMs + piece * kPieceGapMs, faults.otherPeer);
    return std::max(0, piece - 1) * kPieceGapMs;
}

// ---- records ----------------------------------------------------------------------------------

QList<QByteArray> FakeMatrix::received() const {
    std::lock_guard lock(m_lock);
    return m_received;
}

QList<QByteArray> FakeMatrix::sent() const {
    std::lock_guard lock(m_lock);
    return m_sent;
}

QList<qint64> FakeMatrix::sentAtMs() const {
    std::lock_guard lock(m_lock);
    return m_sentAt;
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
    // The wait gives up the lock while it sleeps, so onFrame() can record. The count covers all
    // frames since the start, not just new ones, and true does not mean that the answer has gone
    // out yet.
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

void FakeMatrix::pauseInsideReplies(int pauseMs, int command, int every, int cutAfter) {
    std::lock_guard lock(m_lock);
    // A pause of 0 turns the fault off, every is kept at 1 or more because it is a divisor, and
    // the last 0 restarts the count.
    m_pause = {std::max(0, pauseMs), command, std::max(1, every), cutAfter, 0};
}

void FakeMatrix::holdInsideReply(int command, int nth) {
    std::lock_guard lock(m_lock);
    // Leaves a reply that is already held alone; the new hold is tried on the answers queued
    // behind it when that one is released.
    m_hold.armed = true;
    m_hold.command = command;
    m_hold.nth = std::max(1, nth);
    m_hold.seen = 0;
}

bool FakeMatrix::holdingReply() const {
    std::lock_guard lock(m_lock);
    return m_hold.holding;
}

// Sent under the lock, so that no answer handled meanwhile overtakes what was held.
void FakeMatrix::releaseHeldReply() {
    std::lock_guard lock(m_lock);
    if (!std::exchange(m_hold.holding, false))
        return;
    m_channel.send(m_hold.frame.mid(m_hold.frame.size() / 2));
    m_sent << m_hold.frame;
    m_sentAt << elapsedMs();
    // The queue is moved out first because startHolding() clears and refills m_hold.behind during
    // the loop. Once a queued answer starts a new hold, the ones after it queue up again in their
    // order.
    for (const Answers &answers : std::exchange(m_hold.behind, {})) {
        if (m_hold.holding) {
            m_hold.behind << answers;
        } else if (takesHold(answers)) {
            startHolding(answers);
        } else {
            for (const QByteArray &r : answers.replies)
                sendNow(r);
        }
    }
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
    {
        std::lock_guard lock(m_lock);
        m_sent << bytes;
        m_sentAt << elapsedMs();
    }
    m_channel.send(bytes);
}

void FakeMatrix::sendSpaced(const QList<QByteArray> &frames, int perSecond) {
    const qint64 start = elapsedMs();
    for (qsizetype i = 0; i < frames.size(); ++i) {
        // Multiplied before dividing, so rounding does not add up: at 300 per second the frames
        // are due at 0, 3, 6 and 10 ms.
        const int delayMs = int(i * 1000 / std::max(1, perSecond));
        {
            std::lock_guard lock(m_lock);
            m_sent << frames.at(i);
            m_sentAt << start + delayMs;
        }
        m_channel.send(frames.at(i), delayMs);
    }
}
