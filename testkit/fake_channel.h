#pragma once
// The far end of a device link, for fake devices: a pseudo-terminal master, a loopback TCP server
// or client, or a loopback UDP socket, served by one thread of its own.  The fake device sees the
// bytes that arrive (on that thread) and queues what it sends, optionally late or from another
// address.  Written on plain POSIX calls, apart from the transports under test.
#include "platform/ip_address.h"
#include "testkit/pty_pair.h"

#include <QByteArray>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class FakeChannel {
  public:
    using BytesHandler = std::function<void(const QByteArray &bytes)>;

    /// onBytes runs on the channel's thread for every chunk that arrives.
    explicit FakeChannel(BytesHandler onBytes);
    ~FakeChannel();
    FakeChannel(const FakeChannel &) = delete;
    FakeChannel &operator=(const FakeChannel &) = delete;

    /// Each start returns once the channel is ready; empty or 0 on failure.
    QString startPty(); // the path the link opens as its port
    /// The port the link connects to: a listening socket on address and port (0: any free port),
    /// made inside the network namespace ns (a descriptor for setns; -1: the caller's own).
    quint16 startTcpServer(const IpAddress &address, quint16 port = 0, int ns = -1);
    quint16 startUdp(const IpAddress &address); // the port the link sends to
    /// Connects to the link's TCP server from the given local address (retrying until the server
    /// listens or the time runs out).  May be called again after a hang-up.
    bool startTcpClient(const IpAddress &server, quint16 port, const IpAddress &from, int timeoutMs = 3000);
    void stop();

    /// Any thread: sends bytes after delayMs; fromOtherPeer sends a UDP datagram from another
    /// loopback address (127.0.0.2) instead of the device's.
    void send(const QByteArray &bytes, int delayMs = 0, bool fromOtherPeer = false);
    /// Any thread: closes the connection (TCP) or the master side (pty) as a device that goes away.
    void hangUp();

    /// The pty's master side, for a test that writes into the link beside the device; -1 without
    /// a pty.
    int ptyMaster() const { return m_pty ? m_pty->fd(PtyPair::Side::Master) : -1; }
    /// TCP: a connection is up.
    bool isConnected() const;
    /// TCP: connections the link's side closed so far.
    int closedByPeer() const;

  private:
    struct Outgoing {
        qint64 dueMs;
        QByteArray bytes;
        bool fromOtherPeer;
    };
    void run();
    void serviceEvents(short listenEvents, short dataEvents);
    static void writeAll(int fd, const QByteArray &bytes, bool socket);
    bool readData();
    void flushDue();
    int pollTimeout() const;
    void closeConnection(bool byPeer);
    void launch();
    qint64 nowMs() const;

    BytesHandler m_onBytes;
    std::unique_ptr<PtyPair> m_pty;
    int m_listen = -1;
    int m_data = -1;  // pty master, TCP connection or UDP socket
    int m_other = -1; // UDP socket on 127.0.0.2 (replyFromOtherPeer)
    bool m_udp = false;
    int m_wake = -1;
    std::thread m_thread;

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Outgoing> m_outgoing;
    bool m_stop = false;
    bool m_hangUp = false;
    bool m_connected = false;
    int m_closedByPeer = 0;
    QByteArray m_udpPeer; // sockaddr of the last datagram's source
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};
