/*
 * Puts the serial and the network link behind one interface for sending commands. m_ctrlMode, 0
 * for serial and 1 for network, names the link that carries them; sending opens that link when it
 * is closed, queues the read-all and then the caller's frame. m_openerLock keeps opening and
 * closing apart from each other, while m_settingsLock guards settings, endpoint and texts, which
 * are handed out as copies. Events of the links come back through the callbacks made in eventsFor,
 * and messages and state changes are posted to the user-interface thread through m_ui.
 */
#include "switcher/link/switcher_links.h"

#include "switcher/link/com_port_list.h"
#include "switcher/link/send_command.h"

#include <QLoggingCategory>
#include <QThread>

Q_DECLARE_LOGGING_CATEGORY(lcLink)

SwitcherLinks::SwitcherLinks(SwitcherLinkSeams seams, LinkVariant variant, const LinkClock &clock)
    : m_seams(std::move(seams)), m_variant(std::move(variant)), m_ui(std::make_unique<PostedCalls>()),
      m_serial(LinkKind::Serial, eventsFor(LinkKind::Serial), clock),
      m_network(LinkKind::Network, eventsFor(LinkKind::Network), clock) {
    m_serial.setPacing(m_variant.serialPacing);
    m_network.setPacing(m_variant.networkPacing);
    // Sets the mode to the value it already has, so that both links learn at the start whether
    // they carry commands.
    setCtrlMode(m_ctrlMode);
}

SwitcherLinks::~SwitcherLinks() = default;

// Runs while the constructor is still building the two links and reads m_seams, which therefore
// has to be initialized before them. The callbacks capture this, so they may not be called after
// this object is gone.
LinkEvents SwitcherLinks::eventsFor(LinkKind kind) {
    LinkEvents events;
    events.frameReceived = [this, kind](const QByteArray &frame) {
        if (m_seams.frameReceived)
            m_seams.frameReceived(kind, frame);
    };
    events.trafficLogged = m_seams.trafficLogged;
    events.commandGivenUp = [this, kind](const QByteArray &frame) {
        if (m_seams.commandGivenUp)
            m_seams.commandGivenUp(kind, frame);
        // Both links tell the user: a transfer dropped on the network link must not end silently.
        postMessage(LinkMessage::Icon::Warning, texts().Hint_DeviceResponseTimeout);
    };
    // This callback and the next two are set only when their seam exists, so the link gets an
    // empty one otherwise.
    if (m_seams.commandUnanswered)
        events.commandUnanswered = [this, kind](const QByteArray &frame) {
            m_seams.commandUnanswered(kind, frame);
        };
    if (m_seams.commandRefused)
        events.commandRefused = [this, kind](const QByteArray &frame) {
            m_seams.commandRefused(kind, frame);
        };
    if (m_seams.sendQueueDrained)
        events.sendQueueDrained = [this, kind] {
            // Reports only the link that carries commands: in mode 0 a drained network queue is
            // ignored. The comparison needs the values of LinkKind to equal the mode numbers.
            if (int(kind) == ctrlMode())
                m_seams.sendQueueDrained();
        };
    // onFault asserts the user-interface thread, so the link has to deliver this event there.
    events.failed = [this, kind](const LinkFault &fault) { onFault(kind, fault); };
    return events;
}

// Q_ASSERT_X is compiled out of release builds, so there this states the rule without enforcing
// it.
void SwitcherLinks::assertUiThread() const {
    Q_ASSERT_X(QThread::currentThread() == m_ui->thread(), "SwitcherLinks", "user-interface thread only");
}

void SwitcherLinks::post(std::function<void()> call) {
    m_ui->post(std::move(call));
}

// The caption is read now, on the calling thread, and takes m_settingsLock through texts(). The
// posted call holds its own copies of the message and the seam.
void SwitcherLinks::postMessage(LinkMessage::Icon icon, const QString &text) {
    const LinkMessage message{icon, texts().String_AppNameMatrix, text};
    qCInfo(lcLink).noquote() << "message:" << text;
    if (m_seams.messageBox)
        post([show = m_seams.messageBox, message] { show(message); });
}

void SwitcherLinks::postConnectedState(LinkKind kind, bool connected) {
    if (m_seams.connectedState)
        post([state = m_seams.connectedState, kind, connected] { state(kind, connected); });
}

void SwitcherLinks::postSerialOpened(const SerialLinkSettings &opened) {
    if (m_seams.serialOpened)
        post([tell = m_seams.serialOpened, name = ComPortName(opened.port), opened] { tell(name, opened); });
}

// ---- settings ---------------------------------------------------------------------------------

void SwitcherLinks::setCtrlMode(int mode) {
    // With a mode other than 0 and 1 neither link carries commands.
    m_ctrlMode = mode;
    m_serial.setCarriesCommands(mode == 0);
    m_network.setCarriesCommands(mode == 1);
}

void SwitcherLinks::setSerialSettings(const SerialLinkSettings &settings) {
    std::lock_guard lock(m_settingsLock);
    m_serialSettings = settings;
}

SerialLinkSettings SwitcherLinks::serialSettings() const {
    std::lock_guard lock(m_settingsLock);
    return m_serialSettings;
}

void SwitcherLinks::setLastOpenedPort(const QString &port) {
    std::lock_guard lock(m_settingsLock);
    m_lastOpenedPort = port;
}

QString SwitcherLinks::lastOpenedPort() const {
    std::lock_guard lock(m_settingsLock);
    return m_lastOpenedPort;
}

void SwitcherLinks::setNetworkEndpoint(const NetworkEndpoint &endpoint) {
    std::lock_guard lock(m_settingsLock);
    m_endpoint = endpoint;
}

NetworkEndpoint SwitcherLinks::networkEndpoint() const {
    std::lock_guard lock(m_settingsLock);
    return m_endpoint;
}

void SwitcherLinks::setTexts(const LinkTexts &texts) {
    std::lock_guard lock(m_settingsLock);
    m_texts = texts;
}

LinkTexts SwitcherLinks::texts() const {
    std::lock_guard lock(m_settingsLock);
    return m_texts;
}

// ---- sending ----------------------------------------------------------------------------------

bool SwitcherLinks::commandLinkIdle() const {
    // An unknown mode has no queue to wait for and so counts as idle, while isCommandLinkOpen
    // reports it as closed.
    switch (m_ctrlMode.load()) {
    case 0:
        return m_serial.sendIdle();
    case 1:
        return m_network.sendIdle();
    default:
        return true;
    }
}

bool SwitcherLinks::isCommandLinkOpen() const {
    switch (m_ctrlMode.load()) {
    case 0:
        return isSerialOpen();
    case 1:
        return isNetworkOpen();
    default:
        return false;
    }
}

bool SwitcherLinks::SendCommand(const QByteArray &frame, const ExpectedReply *reply, int timeoutMs) {
    return queue(frame, reply, timeoutMs, WhileWaiting::Queue);
}

// The opener lock covers finding and, if need be, opening the link, and is released before the
// push. False means that no link was available and the frame was not queued.
bool SwitcherLinks::queue(const QByteArray &frame,
                          const ExpectedReply *reply,
                          int timeoutMs,
                          WhileWaiting whileWaiting) {
    LinkContext *target = nullptr;
    {
        std::lock_guard opener(m_openerLock);
        target = commandLinkLocked();
    }
    if (!target)
        return false;
    target->push(frame, reply, timeoutMs, whileWaiting);
    return true;
}

// The link that carries commands, opened (with the read-all request queued first) when closed.
LinkContext *SwitcherLinks::commandLinkLocked() {
    switch (m_ctrlMode.load()) {
    case 0:
        if (!m_serial.isRunning()) {
            // After one failed attempt, later commands return here without another try or message,
            // until a command finds the port running and clears the flag. The network branch has
            // no such flag, so each command to a closed network link tries again.
            if (m_serialOpenFailed)
                return nullptr; // the user was told once; the Switch page opens the port again
            if (!openSerialLocked()) {
                m_serialOpenFailed = true;
                return nullptr;
            }
            queueReadAll(m_serial);
        }
        m_serialOpenFailed = false;
        return &m_serial;
    case 1:
        if (!m_network.isRunning()) {
            if (!openNetworkLocked())
                return nullptr;
            queueReadAll(m_network);
        }
        return &m_network;
    default:
        return nullptr;
    }
}

bool SwitcherLinks::SendCommand(const DeviceCommand &command) {
    // An absent reply is passed as a null pointer; otherwise the pointer refers into command,
    // which has to outlive the call.
    return queue(
        command.frame, command.reply ? &*command.reply : nullptr, command.timeoutMs, command.whileWaiting);
}

DeviceCommand SwitcherLinks::readAllCommand() const {
    if (m_variant.readAll)
        return *m_variant.readAll;
    return {ReadAllRequestFrame(), std::nullopt, kReadAllTimeoutMs};
}

// Counted until the user-interface thread takes it: a read-all asked for meanwhile would be a
// second one.
void SwitcherLinks::postReadAllStarted() {
    if (!m_seams.readAllStarted)
        return;
    // Counted before posting, so the posted call cannot lower the counter first. That call lowers
    // it before it invokes the seam, so the seam no longer sees its own read-all as pending.
    ++m_readAllsPosted;
    post([this] {
        --m_readAllsPosted;
        m_seams.readAllStarted();
    });
}

// Pushes straight to the link because its callers already hold m_openerLock, which SendCommand
// would take again. The start is posted before the push, and so before the device can answer.
void SwitcherLinks::queueReadAll(LinkContext &link) {
    postReadAllStarted();
    const DeviceCommand command = readAllCommand();
    link.push(command.frame, command.reply ? &*command.reply : nullptr, command.timeoutMs);
}

SwitcherLinks::Opening SwitcherLinks::OpenCommandLink() {
    assertUiThread();
    std::lock_guard opener(m_openerLock);
    const int mode = m_ctrlMode.load();
    // Has to be read before commandLinkLocked, which sets the same flag when it fails. The first
    // failure of a serial port thus gives Failed, and the next call, finding the flag set, gives
    // NotTried. A mode such as 2 also gives NotTried.
    const bool latched = mode == 0 && !m_serial.isRunning() && m_serialOpenFailed;
    if (commandLinkLocked())
        return Opening::Open;
    return latched || (mode != 0 && mode != 1) ? Opening::NotTried : Opening::Failed;
}

bool SwitcherLinks::SendRequest(int id, int parameter) {
    if (id == REQ_READ_ALL && parameter == 0) {
        // A closed link queues the read-all as it opens: once.
        std::lock_guard opener(m_openerLock);
        // Both steps happen under one lock, so no other opener can change the link between them.
        // If it was closed, commandLinkLocked has queued the read-all already; if it was open, it
        // is queued here.
        const bool wasOpen = isCommandLinkOpen();
        LinkContext *target = commandLinkLocked();
        if (target && wasOpen)
            queueReadAll(*target);
        return target != nullptr;
    }
    // A variant's frames replace the built-in ones entirely: when it gives no command or an
    // invalid one, the request fails and RequestFrame is not tried.
    if (m_variant.requestFrame) {
        const std::optional<DeviceCommand> command = m_variant.requestFrame(id, parameter);
        return command && command->isValid() && SendCommand(*command);
    }
    const std::optional<QByteArray> frame = RequestFrame(id, parameter);
    return frame && SendCommand(*frame);
}

// Stops at the first packet that cannot be queued, leaving the earlier ones queued. Text without
// digits yields no packets and returns true.
bool SwitcherLinks::SendHexFromEdit(const QString &text) {
    for (const QByteArray &packet : HexTextPackets(text))
        if (!SendCommand(packet))
            return false;
    return true;
}

void SwitcherLinks::ClearSerialTxQueue() {
    m_serial.clearSendQueue();
}

void SwitcherLinks::ClearNetworkTxQueue() {
    m_network.clearSendQueue();
}

// Clears the queue of the link that does not carry commands; in any other mode both queues are
// left alone.
void SwitcherLinks::ClearInactiveTxQueue() {
    if (m_ctrlMode == 0)
        ClearNetworkTxQueue();
    else if (m_ctrlMode == 1)
        ClearSerialTxQueue();
}

// ---- failures of a running link (user-interface thread) ------------------------------------------

void SwitcherLinks::onFault(LinkKind kind, const LinkFault &fault) {
    assertUiThread();
    LinkContext &link = kind == LinkKind::Serial ? m_serial : m_network;
    // The run number ties a fault to one start of the link, so a late report from an earlier run
    // is dropped.
    if (fault.run != link.run())
        return; // the link has been closed and opened again since
    // A fault that does not stop the link is only reported, and the link goes on running.
    if (!fault.stopping) {
        postMessage(LinkMessage::Icon::Error, texts().Info_No_TCPConnection_from_Device);
        return;
    }
    {
        std::lock_guard opener(m_openerLock);
        // Checked again under the lock, because a command from another thread may have started a
        // new run since the first check, and stop() would end that one. The messages follow after
        // the lock is released.
        if (link.run() != fault.run)
            return;
        link.stop();
    }
    postConnectedState(kind, false);
    if (fault.step == LinkFault::Step::StartThreads) {
        postMessage(LinkMessage::Icon::Error,
                    QStringLiteral("%1:%2").arg(texts().CreateThreadError).arg(fault.error));
        return;
    }
    // A lost serial port only closes the link; the Switch page shows it closed.
    if (kind == LinkKind::Network)
        postMessage(fault.step == LinkFault::Step::Receive ? LinkMessage::Icon::Information
                                                           : LinkMessage::Icon::Error,
                    networkFaultText(fault));
}

// The wording follows the endpoint set at this moment. The same Connect step means accepting a
// device when this PC is the server and connecting to it otherwise; steps other than Connect and
// Send get the text for a closed connection, without an error number.
QString SwitcherLinks::networkFaultText(const LinkFault &fault) const {
    const LinkTexts t = texts();
    const NetworkEndpoint endpoint = networkEndpoint();
    switch (fault.step) {
    case LinkFault::Step::Connect:
        if (endpoint.server)
            return QStringLiteral("%1 %2 %3")
                .arg(t.Info_TCPServer_AcceptFailed, t.String_Error_Code)
                .arg(fault.error);
        return QStringLiteral("%1 %2: %3")
            .arg(t.Info_TCPClient_ConnectionFailed, t.String_Error_Code)
            .arg(fault.error);
    case LinkFault::Step::Send:
        return QStringLiteral(" %1 %2 %3 %4")
            .arg(endpoint.tcp ? t.Info_Send : t.Info_Sendto, t.Info_Network_failed, t.String_Error_Code)
            .arg(fault.error);
    default:
        return t.NetworkConnectionClosed;
    }
}
