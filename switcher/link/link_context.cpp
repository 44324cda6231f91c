#include "switcher/link/link_context.h"

#include "switcher/network/module_settings_report.h"

#include <QLoggingCategory>
#include <QThread>

#include <algorithm>
#include <system_error>

Q_LOGGING_CATEGORY(lcLink, "veltaro.switcher.link", QtInfoMsg)

LinkContext::LinkContext(LinkKind kind, LinkEvents events, const LinkClock &clock)
    : m_kind(kind), m_events(std::move(events)), m_clock(clock), m_ui(std::make_unique<PostedCalls>()) {}

LinkContext::~LinkContext() {
    requestStop();
    joinThreads(); // the threads end promptly: every blocking call they make is woken by the stop
    std::lock_guard lock(m_linkLock);
    if (m_transport)
        m_transport->close();
}

bool LinkContext::isRunning() const {
    std::lock_guard lock(m_linkLock);
    return m_threadCount > 0 && !m_stopRequested;
}

bool LinkContext::start(std::unique_ptr<Transport> transport, LinkStartOptions options) {
    if (isRunning())
        return true;
    if (!transport)
        return false;
    if (!waitForThreads(kJoinTimeoutMs)) {
        qCWarning(lcLink) << "the previous threads of the link did not end; not starting";
        return false;
    }
    joinThreads();

    std::lock_guard lock(m_linkLock);
    m_transport = std::move(transport);
    m_options = options;
    resetForRun();
    return spawnThreads();
}

// Link lock held, no thread running.
void LinkContext::resetForRun() {
    m_stopRequested = false;
    m_faultReported = false;
    ++m_run;
    m_send.restart();
    m_dispatch.restart();
    {
        std::lock_guard receive(m_receiveLock);
        m_cutter.clear();
    }
    std::lock_guard current(m_currentLock);
    m_current = ExpectedReply{};
    m_inFlight = m_released = m_peerConnected = m_noDeviceReported = false;
}

// Link lock held.  When a thread cannot be created, the ones that were end at once.
bool LinkContext::spawnThreads() {
    void (LinkContext::*const bodies[3])() = {
        &LinkContext::receiveThread, &LinkContext::sendThread, &LinkContext::dispatchThread};
    for (int i = 0; i < 3; ++i) {
        try {
            m_threads[i] = std::thread(bodies[i], this);
            ++m_threadCount;
        } catch (const std::system_error &e) {
            report({LinkFault::Step::StartThreads, IoStatus::Error, e.code().value(), m_run, true});
        }
    }
    if (m_threadCount == 3)
        return true;
    m_stopRequested = true;
    m_send.stop();
    m_dispatch.stop();
    m_transport->wake();
    m_currentChanged.notify_all();
    if (m_threadCount == 0) {
        m_transport->close();
        m_transport.reset();
    }
    return false;
}

bool LinkContext::stop() {
    clearSendQueue();
    requestStop();
    if (!waitForThreads(kJoinTimeoutMs)) {
        qCWarning(lcLink) << "link threads still running after" << kJoinTimeoutMs << "ms";
        return false;
    }
    joinThreads();
    return true;
}

void LinkContext::requestStop() {
    m_stopRequested = true;
    m_send.stop();
    m_dispatch.stop();
    {
        std::lock_guard lock(m_linkLock);
        if (m_transport)
            m_transport->wake();
    }
    // Taking the lock orders the flag before a waiter's next look at it.
    { std::lock_guard current(m_currentLock); }
    m_currentChanged.notify_all();
}

bool LinkContext::waitForThreads(int timeoutMs) {
    std::unique_lock lock(m_linkLock);
    return m_threadsEnded.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [this] { return m_threadCount == 0; });
}

void LinkContext::joinThreads() {
    for (auto &thread : m_threads)
        if (thread.joinable())
            thread.join();
}

// The last thread to end closes the transport: nothing can use it any more.
void LinkContext::threadEnded() {
    std::lock_guard lock(m_linkLock);
    if (--m_threadCount > 0)
        return;
    if (m_transport)
        m_transport->close();
    m_transport.reset();
    m_threadsEnded.notify_all();
}

void LinkContext::post(std::function<void()> call) {
    m_ui->post(std::move(call));
}

// Posts a fault to the program; a fault that stops the link is reported once per run.
void LinkContext::report(LinkFault fault) {
    if (fault.stopping && m_faultReported.exchange(true))
        return;
    qCWarning(lcLink) << "link fault" << int(fault.step) << describe(fault.status) << "error" << fault.error;
    if (m_events.failed)
        post([failed = m_events.failed, fault] { failed(fault); });
}

// A worker's transport failed: the whole link stops, and the program hears of it once, with
// nothing left queued by then (as after stop()).
void LinkContext::fail(LinkFault::Step step, IoStatus status) {
    const int error = m_transport->lastError();
    clearSendQueue();
    requestStop();
    report({step, status, error, m_run, true});
}

void LinkContext::push(const QByteArray &frame,
                       const ExpectedReply *reply,
                       int timeoutMs,
                       WhileWaiting whileWaiting) {
    QueueNode node{frame, {}, whileWaiting};
    if (reply) {
        node.reply = *reply;
    } else {
        node.reply.timeoutMs = timeoutMs;
        node.reply.attempts = 0;
    }
    m_send.push(std::move(node));
}

void LinkContext::clearSendQueue() {
    m_send.clear();
}

bool LinkContext::sendIdle() const {
    return m_send.idle();
}

int LinkContext::ExtractFrames(const char *bytes, int count) {
    if (count < 1)
        return 0;
    QList<QByteArray> frames;
    {
        std::lock_guard lock(m_receiveLock);
        for (int offset = 0; offset < count; offset += kCutterSlice)
            frames += m_cutter.feed(bytes + offset, std::min(kCutterSlice, count - offset));
    }
    queueForDispatch(frames);
    return int(frames.size());
}

void LinkContext::queueForDispatch(const QList<QByteArray> &frames) {
    for (const QByteArray &frame : frames)
        m_dispatch.push({frame, {}});
}

// ---- receive thread -------------------------------------------------------------------------

bool LinkContext::connectPeer() {
    const IoStatus status = m_transport->connectToPeer(QDeadlineTimer(QDeadlineTimer::Forever));
    if (status != IoStatus::Ok) {
        if (status != IoStatus::Woken && !m_stopRequested)
            fail(LinkFault::Step::Connect, status);
        return false;
    }
    {
        std::lock_guard lock(m_currentLock);
        m_peerConnected = true;
        m_noDeviceReported = false;
    }
    m_currentChanged.notify_all();
    return true;
}

void LinkContext::receiveThread() {
    QByteArray bytes;
    bool running = connectPeer();
    while (running && !m_stopRequested) {
        const IoStatus status = m_transport->read(bytes, QDeadlineTimer(QDeadlineTimer::Forever));
        if (status == IoStatus::Ok) {
            if (m_carriesCommands)
                ExtractFrames(bytes.constData(), int(bytes.size()));
        } else if (status == IoStatus::Woken || m_stopRequested) {
            running = false;
        } else if (status == IoStatus::Closed && m_options.deviceConnectsToUs) {
            // The device hung up; its next connection replaces the old one.
            {
                std::lock_guard lock(m_currentLock);
                m_peerConnected = false;
            }
            running = connectPeer();
        } else {
            fail(LinkFault::Step::Receive, status);
            running = false;
        }
    }
    threadEnded();
}

// ---- dispatch thread ------------------------------------------------------------------------

void LinkContext::dispatchThread() {
    while (auto node = m_dispatch.next())
        HandleReceivedFrame(node->data);
    threadEnded();
}

void LinkContext::HandleReceivedFrame(const QByteArray &frame) {
    // The module's login and password, which a report 0x9A carries, never reach a log.
    const QString hexText = LoggedFrameHexText(frame);
    qCDebug(lcLink).noquote() << "RX" << hexText.trimmed();
    if (m_events.trafficLogged)
        post([log = m_events.trafficLogged, text = hexText] { log(TrafficSide::Received, text); });
    // The device refused a command: what is still queued would be refused too.
    const bool refusal = IsErrorAnswer(frame);
    if (refusal) {
        clearSendQueue();
        QByteArray inFlight;
        {
            std::lock_guard lock(m_currentLock);
            if (m_inFlight)
                inFlight = m_inFlightFrame;
        }
        if (!inFlight.isEmpty() && m_events.commandRefused)
            post([refused = m_events.commandRefused, inFlight] { refused(inFlight); });
    }
    // Handed over before the send thread is released: by the time the next command goes out, the
    // answer to the one before waits on the user-interface thread.
    if (m_events.frameReceived)
        post([received = m_events.frameReceived, frame] { received(frame); });
    {
        std::lock_guard lock(m_currentLock);
        const ReplyMatch match = MatchExpectedReply(m_current, frame);
        if (m_inFlight && match != ReplyMatch::NotTheReply)
            m_released = true;
        // The command in flight is taken as refused, even when its expected reply does not take the
        // error answer's form: it is not sent again, nor reported unanswered.
        if (m_inFlight && refusal) {
            m_current.pending = false;
            m_released = true;
        }
    }
    m_currentChanged.notify_all();
}

// ---- send thread ----------------------------------------------------------------------------

void LinkContext::sendThread() {
    while (auto node = m_send.next()) {
        sendOne(*node);
        const bool goOn = pause(m_pacing.pauseAfterMs);
        const bool drained = m_send.finish();
        if (!goOn)
            break;
        if (drained && m_events.sendQueueDrained)
            post(m_events.sendQueueDrained);
    }
    m_send.clear();
    threadEnded();
}

void LinkContext::installCurrent(const QueueNode &node) {
    std::lock_guard lock(m_currentLock);
    m_current = node.reply;
    m_inFlightFrame = node.data;
    m_inFlight = true;
    m_released = false;
}

void LinkContext::sendOne(QueueNode &node) {
    installCurrent(node);
    bool sending = !node.data.isEmpty(); // an empty node is neither sent nor waited for
    while (sending) {
        if (m_pacing.pauseBeforeMs && !pause(m_pacing.pauseBeforeMs(node.data)))
            break;
        if (!writeFrame(node.data))
            break;
        waitForReply(node.reply.timeoutMs);
        if (m_stopRequested)
            break;
        SendStep step;
        bool heard = false; // a frame ended the wait
        {
            std::lock_guard lock(m_currentLock);
            step = StepAfterWait(m_current);
            heard = m_released;
        }
        sending = step == SendStep::SendAgain;
        if (step == SendStep::GiveUpAndClear) {
            clearSendQueue();
            if (m_events.commandGivenUp)
                post([givenUp = m_events.commandGivenUp, frame = node.data] { givenUp(frame); });
        } else if (step == SendStep::GiveUp ||
                   (step == SendStep::Done && !node.reply.pending && node.reply.timeoutMs > 0 && !heard)) {
            if (m_events.commandUnanswered)
                post([unanswered = m_events.commandUnanswered, frame = node.data] { unanswered(frame); });
        }
    }
    std::lock_guard lock(m_currentLock);
    m_inFlight = false;
}

// False when the link is stopping.  The frame is logged before it is written, so that the log
// shows it ahead of its answer.  A write still unfinished after WriteBudgetMs is a write error
// that stops the link: a peer that never reads must not hold the send thread for ever.  Other
// serial write errors are only logged: the port's loss is noticed by the receive thread, and the
// command still waits for its time-out.
bool LinkContext::writeFrame(const QByteArray &frame) {
    if (!waitForDevice())
        return false;
    qCDebug(lcLink).noquote() << "TX" << BytesToHexText(frame).trimmed();
    if (m_events.trafficLogged)
        post([log = m_events.trafficLogged, text = BytesToHexText(frame)] { log(TrafficSide::Sent, text); });
    const auto budget = std::chrono::duration_cast<std::chrono::milliseconds>(
        m_clock.realSpan(WriteBudgetMs(int(frame.size()))));
    const IoStatus status = m_transport->write(frame, QDeadlineTimer(budget));
    if (status == IoStatus::Woken || m_stopRequested)
        return false;
    if (status != IoStatus::Ok && status != IoStatus::NotOpen) {
        if (m_kind != LinkKind::Serial || status == IoStatus::Timeout) {
            fail(LinkFault::Step::Send, status);
            return false;
        }
        qCWarning(lcLink) << "serial write failed:" << describe(status) << m_transport->lastError();
    }
    return true;
}

// Waits until the peer is connected (a TCP client's connect has succeeded, or the device has
// connected to our TCP server); false when the link is stopping.  A device that has not connected
// within kDeviceWaitMs is reported once per connection; the commands then wait for it, in order,
// rather than being lost.
bool LinkContext::waitForDevice() {
    std::unique_lock lock(m_currentLock);
    const auto ready = [this] { return m_peerConnected || m_stopRequested; };
    if (m_options.deviceConnectsToUs &&
        !m_currentChanged.wait_for(lock, m_clock.realSpan(kDeviceWaitMs), ready) && !m_noDeviceReported) {
        m_noDeviceReported = true;
        report({LinkFault::Step::NoDeviceConnected, IoStatus::NotOpen, 0, m_run, false});
    }
    m_currentChanged.wait(lock, ready);
    return !m_stopRequested;
}

void LinkContext::waitForReply(int timeoutMs) {
    WaitForLinkTime(m_clock, m_currentLock, m_currentChanged, timeoutMs, [this] {
        return m_released || m_stopRequested;
    });
}

// False when the link is stopping.
bool LinkContext::pause(int ms) {
    const qint64 deadline = m_clock.nowMs() + std::max(ms, 0);
    std::unique_lock lock(m_currentLock);
    while (!m_stopRequested) {
        const qint64 left = deadline - m_clock.nowMs();
        if (left <= 0)
            return true;
        m_currentChanged.wait_for(lock, m_clock.realSpan(left));
    }
    return false;
}
