#pragma once
// A UDP socket for finding devices by broadcast: SO_BROADCAST and SO_REUSEADDR set, bound to one
// local address (or the any-address) and a port, sending datagrams to any address and receiving
// them with their source.  Several such sockets may share a port: one per interface address to
// send from, and one on the any-address to hear broadcast replies, which a socket bound to an
// interface address never receives.
//
// Threads: create(), bind() and close() on the owning thread while no other thread uses the socket; then one
// thread may receive while another sends; wake() from any thread makes a blocked receive return
// Woken, and every later one, until the next create().
#include "platform/io_status.h"
#include "platform/ip_address.h"
#include "platform/posix_fd.h"

#include <QByteArray>
#include <QDeadlineTimer>

#include <atomic>

class BroadcastSocket {
  public:
    /// Datagrams longer than this are dropped whole.
    static constexpr int kMaxDatagram = 2048;

    struct Datagram {
        QByteArray bytes;
        IpAddress from;
        quint16 fromPort = 0;
    };

    BroadcastSocket() = default;
    BroadcastSocket(const BroadcastSocket &) = delete;
    BroadcastSocket &operator=(const BroadcastSocket &) = delete;
    ~BroadcastSocket() { close(); }

    /// Creates the socket with its options.  lastError() holds errno on failure.
    IoStatus create();
    /// Binds the created socket: Busy when the port is taken by a socket that does not share it,
    /// NotFound for an address this machine does not have.  lastError() holds errno on failure.
    IoStatus bind(const IpAddress &local, quint16 port);
    void close() { m_fd.reset(); }
    bool isOpen() const { return m_fd.valid(); }

    /// One datagram to address:port (the limited broadcast 255.255.255.255 included).
    IoStatus sendTo(const QByteArray &bytes, const IpAddress &address, quint16 port);
    /// The next datagram of at most kMaxDatagram bytes (empty ones included), or Woken, Timeout or
    /// Error.  Errors the socket reports about earlier datagrams (an ICMP answer) are skipped.
    IoStatus receive(Datagram &into, QDeadlineTimer until);
    void wake() { m_wake.set(); }

    IpAddress localAddress() const { return m_local; }
    quint16 localPort() const { return m_localPort; }
    int lastError() const { return m_lastError.load(); }

  private:
    IoStatus fail(int error);

    Posix::UniqueFd m_fd;
    Posix::WakeEvent m_wake;
    IpAddress m_local;
    quint16 m_localPort = 0;
    std::atomic<int> m_lastError{0};
};
