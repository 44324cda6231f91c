#include "switcher/network/module_link.h"

#include "platform/broadcast_socket.h"
#include "platform/network_interfaces.h"
#include "switcher/link/frame_codec.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcModuleLink, "veltaro.switcher.modulelink")

using namespace ModuleProtocol;

QList<IpAddress> GetLocalInterfaceList() {
    QList<IpAddress> result;
    for (const NetworkInterface &interface : NetworkInterfaces::all()) {
        if (!interface.up || interface.loopback)
            continue;
        for (const InterfaceAddress &entry : interface.addresses)
            if (!entry.ip.isLoopback() && !result.contains(entry.ip))
                result << entry.ip;
    }
    return result;
}

bool AdmitModuleReply(const Reply &reply,
                      const std::optional<CommandTarget> &inFlight,
                      bool awaited,
                      bool searchRuns) {
    switch (reply.kind) {
    case Reply::Kind::Status:
        return awaited && inFlight && inFlight->operation == reply.status.operation;
    case Reply::Kind::Search:
        return searchRuns;
    case Reply::Kind::Settings:
        return awaited && inFlight && inFlight->operation == ReadConfig &&
               inFlight->mac == reply.settings.module.mac();
    case Reply::Kind::Dropped:
        break;
    }
    return false;
}

ModuleLink::ModuleLink(ModuleLinkEvents events, const LinkClock &clock)
    : m_events(std::move(events)), m_clock(clock), m_ui(std::make_unique<PostedCalls>()) {}

ModuleLink::~ModuleLink() {
    CloseModuleLink();
}

void ModuleLink::post(std::function<void()> call) {
    m_ui->post(std::move(call));
}

void ModuleLink::logTraffic(TrafficSide side, const QByteArray &bytes) {
    // Login names and passwords never reach a log: their bytes are shown as "**".
    const QString text = LoggedHexText(bytes, side == TrafficSide::Sent);
    qCDebug(lcModuleLink).noquote() << (side == TrafficSide::Sent ? "TX" : "RX") << text.trimmed();
    if (m_events.trafficLogged)
        post([log = m_events.trafficLogged, side, text] { log(side, text); });
}

bool ModuleLink::isOpen() const {
    return m_started && !m_stopRequested;
}

// ---- opening and closing ------------------------------------------------------------------------

bool ModuleLink::openSocket(BroadcastSocket &socket, const IpAddress &address) {
    if (socket.create() != IoStatus::Ok) {
        if (m_events.messageBox)
            m_events.messageBox({LinkMessage::Icon::Error,
                                 m_texts.String_AppNameMatrix,
                                 QStringLiteral("%1 %2 %3")
                                     .arg(m_texts.Info_CreateSocketFailed, m_texts.String_Error_Code)
                                     .arg(socket.lastError())});
        return false;
    }
    if (socket.bind(address, m_localPort) != IoStatus::Ok) {
        if (m_events.messageBox)
            m_events.messageBox({LinkMessage::Icon::Error,
                                 m_texts.String_AppNameMatrix,
                                 QStringLiteral("%1 %2 %3 \n%4:%5  %6")
                                     .arg(m_texts.Info_BindFailed, m_texts.String_Error_Code)
                                     .arg(socket.lastError())
                                     .arg(address.toString())
                                     .arg(m_localPort)
                                     .arg(m_texts.Info_MaybeInUse)});
        return false;
    }
    return true;
}

bool ModuleLink::OpenDiscoverySocket() {
    if (isOpen())
        return false;
    joinThreads(); // a link that stopped itself: its threads are ending
    m_sockets.clear();
    m_localAddresses = m_interfaceList ? m_interfaceList() : QList<IpAddress>();
    if (m_localAddresses.isEmpty()) {
        qCInfo(lcModuleLink) << "no network interface to search on";
        return false;
    }
    QList<IpAddress> bindAddresses = m_localAddresses;
    bindAddresses << IpAddress::any();
    for (const IpAddress &address : bindAddresses) {
        auto socket = std::make_unique<BroadcastSocket>();
        if (!openSocket(*socket, address)) {
            m_sockets.clear();
            m_localAddresses.clear();
            return false;
        }
        m_sockets.push_back(std::move(socket));
    }
    return true;
}

bool ModuleLink::OpenModuleLink() {
    if (!OpenDiscoverySocket())
        return false;
    m_stopRequested = false;
    m_send.restart();
    m_dispatch.restart();
    m_unfinished = 0;
    {
        std::lock_guard lock(m_currentLock);
        m_current = ExpectedReply{};
        m_inFlight = m_released = false;
        m_inFlightFrame.clear();
        m_searchRunsUntilMs = -1;
    }
    try {
        m_threads.emplace_back(&ModuleLink::sendThread, this);
        m_threads.emplace_back(&ModuleLink::dispatchThread, this);
        for (const auto &socket : m_sockets)
            m_threads.emplace_back(&ModuleLink::receiveThread, this, socket.get());
    } catch (const std::system_error &e) {
        qCWarning(lcModuleLink) << "cannot start the module link's threads:" << e.what();
        CloseModuleLink();
        return false;
    }
    m_started = true;
    return true;
}

void ModuleLink::requestStop() {
    m_stopRequested = true;
    m_send.stop();
    m_dispatch.stop();
    for (const auto &socket : m_sockets)
        socket->wake();
    { std::lock_guard lock(m_currentLock); }
    m_currentChanged.notify_all();
}

void ModuleLink::joinThreads() {
    for (std::thread &thread : m_threads)
        if (thread.joinable())
            thread.join();
    m_threads.clear();
}

void ModuleLink::CloseModuleLink() {
    requestStop();
    joinThreads(); // every blocking call of the threads is woken by the stop
    m_sockets.clear();
    m_localAddresses.clear();
    m_started = false;
}

// ---- queueing -----------------------------------------------------------------------------------

bool ModuleLink::QueueUdpFrame(const QByteArray &frame, const ExpectedReply &reply) {
    return QueueUdpFrames({{frame, reply}});
}

bool ModuleLink::QueueUdpFrames(const QList<Request> &requests) {
    if (!isOpen() && !OpenModuleLink()) {
        CloseModuleLink();
        return false;
    }
    // The dispatch thread handles a refusal under the current lock.
    std::lock_guard lock(m_currentLock);
    for (const Request &request : requests) {
        ++m_unfinished;
        m_send.push({request.frame, request.reply});
    }
    return true;
}

// Empties the send queue, counting what it drops.
void ModuleLink::dropQueued() {
    while (m_send.pop())
        --m_unfinished;
}

// Current lock held: empties the send queue and cancels the request in flight; it is not sent
// again, and its wait ends at its time-out.
void ModuleLink::ClearQueueLocked() {
    dropQueued();
    m_current.attempts = 0;
    m_current.pending = false;
    m_current.clearOnFailure = false;
}

// ---- receive threads ----------------------------------------------------------------------------

bool ModuleLink::isOwnAddress(const IpAddress &address) const {
    return m_localAddresses.contains(address);
}

void ModuleLink::receiveThread(BroadcastSocket *socket) {
    BroadcastSocket::Datagram datagram;
    while (!m_stopRequested) {
        const IoStatus status = socket->receive(datagram, QDeadlineTimer(QDeadlineTimer::Forever));
        if (status == IoStatus::Ok) {
            if (!datagram.bytes.isEmpty() && !isOwnAddress(datagram.from))
                m_dispatch.push({datagram.bytes, {}});
        } else if (status != IoStatus::Woken) {
            qCWarning(lcModuleLink) << "receiving on" << socket->localAddress().toString()
                                    << "failed:" << describe(status) << socket->lastError()
                                    << "- closing the module link";
            requestStop();
        }
    }
}

// ---- dispatch thread ----------------------------------------------------------------------------

void ModuleLink::dispatchThread() {
    while (auto node = m_dispatch.next())
        handleDatagram(node->data);
}

bool ModuleLink::admitLocked(const Reply &reply) const {
    const std::optional<CommandTarget> target =
        m_inFlight ? TargetOf(m_inFlightFrame) : std::optional<CommandTarget>();
    const bool searchRuns = m_clock.nowMs() <= m_searchRunsUntilMs;
    return AdmitModuleReply(reply, target, m_inFlight && m_current.pending, searchRuns);
}

void ModuleLink::handleDatagram(const QByteArray &datagram) {
    logTraffic(TrafficSide::Received, datagram);
    const Reply reply = ParseReply(datagram);
    const bool refused = reply.kind == Reply::Kind::Status && reply.status.status != 'K';
    {
        std::lock_guard lock(m_currentLock);
        if (!admitLocked(reply)) {
            qCDebug(lcModuleLink) << "reply not taken:" << int(reply.kind) << datagram.size() << "bytes";
            return;
        }
        // The queue is emptied before the refusal may release the send thread, so the next request
        // of a write sequence is never sent.
        const bool released =
            m_inFlight && MatchExpectedReply(m_current, datagram) != ReplyMatch::NotTheReply;
        if (refused)
            ClearQueueLocked();
        m_released = m_released || released;
    }
    m_currentChanged.notify_all();
    if (m_events.datagramReceived)
        post([received = m_events.datagramReceived, datagram] { received(datagram); });
}

// ---- send thread --------------------------------------------------------------------------------

void ModuleLink::sendThread() {
    while (auto node = m_send.next()) {
        sendOne(*node);
        --m_unfinished;
    }
    dropQueued();
}

void ModuleLink::sendOne(QueueNode &node) {
    {
        std::lock_guard lock(m_currentLock);
        m_current = node.reply;
        m_inFlightFrame = node.data;
        m_inFlight = true;
        m_released = false;
    }
    for (;;) {
        broadcast(node.data, node.reply.timeoutMs);
        waitForReply(node.reply.timeoutMs);
        if (m_stopRequested)
            break;
        SendStep step;
        {
            std::lock_guard lock(m_currentLock);
            step = StepAfterWait(m_current);
        }
        if (step == SendStep::SendAgain)
            continue;
        if (step == SendStep::GiveUpAndClear)
            dropQueued();
        break;
    }
    std::lock_guard lock(m_currentLock);
    m_inFlight = false;
    m_inFlightFrame.clear();
}

void ModuleLink::broadcast(const QByteArray &frame, int timeoutMs) {
    static const IpAddress everyone = IpAddress::broadcast();
    if (frame.size() == 4 && std::uint8_t(frame[2]) == Search) {
        std::lock_guard lock(m_currentLock);
        m_searchRunsUntilMs = m_clock.nowMs() + std::max(timeoutMs, 0);
    }
    // The any-address socket only listens: each interface's own socket sends on that interface.
    for (std::size_t i = 0; i + 1 < m_sockets.size(); ++i) {
        const IoStatus status = m_sockets[i]->sendTo(frame, everyone, kModulePort);
        if (status != IoStatus::Ok)
            qCWarning(lcModuleLink) << "broadcast from" << m_sockets[i]->localAddress().toString()
                                    << "failed:" << describe(status) << m_sockets[i]->lastError();
    }
    logTraffic(TrafficSide::Sent, frame);
}

void ModuleLink::waitForReply(int timeoutMs) {
    WaitForLinkTime(m_clock, m_currentLock, m_currentChanged, timeoutMs, [this] {
        return m_released || m_stopRequested;
    });
}
