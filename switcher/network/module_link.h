#pragma once
// The network-module link: the third link of the switcher programs, which finds devices on the local
// networks and sets up their network modules (module_protocol.h).  It has the device links' shape
// (a send thread with expected replies, time-outs and retries, and a dispatch thread) but sends
// every request as a broadcast to 255.255.255.255:1901 from each local interface, and takes whole
// datagrams as messages.
//
// Sockets: one per local interface address, bound to that address and the listening port, to send
// from (and to hear replies sent to that address), plus one on the any-address and the same port,
// because a socket bound to one address never hears the broadcast replies of the modules.  Each
// socket has a receive thread of its own.  The program's own broadcasts, which come back to it, and
// empty datagrams are ignored.
//
// Which replies are taken (the dispatch thread decides, before a reply may release the send thread):
// a status only while a request of its operation awaits its answer; a search reply only while a
// search runs (from its send until its wait would end); a settings reply only while a "Read Config" awaits
// its answer and only when the record's MAC is that of the module asked.  A status "E" or "P" cancels the
// request in flight and empties the queue, so a write sequence stops at the first refusal.
//
// Threads: construction, opening, closing and queueing on the user-interface thread.  Every event
// arrives on the user-interface thread.
#include "platform/ip_address.h"
#include "switcher/link/expected_reply.h"
#include "switcher/link/link_clock.h"
#include "switcher/link/link_context.h"
#include "switcher/link/link_queue.h"
#include "switcher/link/link_texts.h"
#include "switcher/network/module_protocol.h"

#include <QList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class BroadcastSocket;

/// The IPv4 addresses of the interfaces that are up, without loopback addresses (127.0.0.0/8,
/// which is where a host name like 127.0.1.1 points): the addresses to broadcast from.
QList<IpAddress> GetLocalInterfaceList();

/// Whether a reply is taken, given the request in flight (its frame, none when nothing is in flight),
/// whether its answer is still awaited, and whether a search runs (the rules above).
bool AdmitModuleReply(const ModuleProtocol::Reply &reply,
                      const std::optional<ModuleProtocol::CommandTarget> &inFlight,
                      bool awaited,
                      bool searchRuns);

struct ModuleLinkEvents {
    /// Every reply taken, in arrival order (HandleModuleReply).
    std::function<void(const QByteArray &datagram)> datagramReceived;
    /// The traffic log of the string-debug console: every request sent and every datagram received.
    std::function<void(TrafficSide side, const QString &hexText)> trafficLogged;
    /// A box about a socket that could not be made or bound.
    std::function<void(const LinkMessage &message)> messageBox;
};

/// The texts of the link's boxes, with their English defaults, named by their language keys.
struct ModuleLinkTexts {
    QString String_AppNameMatrix = QStringLiteral("Matrix Switcher");
    QString String_Error_Code = QStringLiteral("Error Code");
    QString Info_CreateSocketFailed = QStringLiteral("creating of socket failed");
    QString Info_BindFailed = QStringLiteral("binding failed");
    QString Info_MaybeInUse = QStringLiteral("May be in using");
};

class ModuleLink {
  public:
    static constexpr int kJoinTimeoutMs = 2000;

    explicit ModuleLink(ModuleLinkEvents events, const LinkClock &clock = LinkClock::steady());
    ~ModuleLink();
    ModuleLink(const ModuleLink &) = delete;
    ModuleLink &operator=(const ModuleLink &) = delete;

    /// The port the sockets listen on (LocalNetworkPort); used from the next opening on.
    void setLocalPort(quint16 port) { m_localPort = port; }
    void setTexts(const ModuleLinkTexts &texts) { m_texts = texts; }
    /// Where the interface addresses come from (GetLocalInterfaceList unless replaced).
    void setInterfaceList(std::function<QList<IpAddress>()> list) { m_interfaceList = std::move(list); }

    /// Makes and binds the sockets.  Fails at once while the link is open, without any interface
    /// address, and (after a box naming the socket error) when a socket cannot be made or bound.
    bool OpenDiscoverySocket();
    /// OpenDiscoverySocket, then the send, dispatch and receive threads.
    bool OpenModuleLink();
    /// Stops the threads and closes every socket.
    void CloseModuleLink();
    bool isOpen() const;

    /// Queues a request, opening the link first when it is closed (and closing it again when that
    /// fails).  False when the link could not be opened.
    bool QueueUdpFrame(const QByteArray &frame, const ExpectedReply &reply);
    /// Queues requests that belong together (a write and its Save Config) at once, so that a
    /// refusal of the first always finds the rest in the queue and drops them.
    bool QueueUdpFrames(const QList<ModuleProtocol::Request> &requests);
    /// Nothing queued and nothing in flight.
    bool idle() const { return m_unfinished == 0; }

    /// The addresses the sockets were opened on (empty while closed).
    QList<IpAddress> interfaceAddresses() const { return m_localAddresses; }

  private:
    bool openSocket(BroadcastSocket &socket, const IpAddress &address);
    void receiveThread(BroadcastSocket *socket);
    void sendThread();
    void dispatchThread();
    void sendOne(QueueNode &node);
    void broadcast(const QByteArray &frame, int timeoutMs);
    void waitForReply(int timeoutMs);
    void handleDatagram(const QByteArray &datagram);
    bool admitLocked(const ModuleProtocol::Reply &reply) const;
    void ClearQueueLocked();
    void dropQueued();
    bool isOwnAddress(const IpAddress &address) const;
    void requestStop();
    void joinThreads();
    void logTraffic(TrafficSide side, const QByteArray &bytes);
    void post(std::function<void()> call);

    const ModuleLinkEvents m_events;
    const LinkClock &m_clock;
    std::unique_ptr<PostedCalls> m_ui;
    ModuleLinkTexts m_texts;
    std::function<QList<IpAddress>()> m_interfaceList = GetLocalInterfaceList;
    quint16 m_localPort = ModuleProtocol::kModulePort;

    // Made and released on the user-interface thread while no worker runs.
    QList<IpAddress> m_localAddresses;
    std::vector<std::unique_ptr<BroadcastSocket>> m_sockets; // interface sockets, then the any-address one
    std::vector<std::thread> m_threads;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_stopRequested{false};

    WorkerSlot m_send;
    WorkerSlot m_dispatch;
    std::atomic<int> m_unfinished{0}; // requests queued or in flight

    // Current lock: the request in flight, its release and the search window.
    mutable std::mutex m_currentLock;
    std::condition_variable m_currentChanged;
    ExpectedReply m_current;
    QByteArray m_inFlightFrame;
    bool m_inFlight = false;
    bool m_released = false;
    qint64 m_searchRunsUntilMs = -1;
};
