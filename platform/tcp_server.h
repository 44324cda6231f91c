#pragma once
// This PC as the TCP server the device connects to.  Only the configured device address is taken:
// a connection from any other host is closed at once and the server keeps listening.  When the
// device hangs up, connectToPeer() waits for its next connection, which replaces the old one.
#include "platform/fd_transport.h"
#include "platform/ip_address.h"

#include <shared_mutex>

struct TcpServerSettings {
    IpAddress localAddress; // null: any local address
    quint16 localPort = 0;  // 0: a free port (see localPort())
    IpAddress deviceAddress;
};

class TcpServer final : public FdTransport {
  public:
    static constexpr int kReadChunk = 4096;
    static constexpr int kBacklog = 10;

    explicit TcpServer(TcpServerSettings settings) : m_settings(std::move(settings)) {}
    ~TcpServer() override { close(); }

    /// Creates, binds and listens: Busy when the port is in use, NotFound for a foreign address.
    IoStatus open() override;
    /// Waits for the device: Ok, Timeout, Woken or Error.
    IoStatus connectToPeer(QDeadlineTimer until) override;
    void close() override;
    bool isOpen() const override { return m_listen.valid(); }
    /// NotOpen while no device is connected.
    IoStatus write(const QByteArray &bytes, QDeadlineTimer until) override;
    /// Closed when the device hung up; connectToPeer() then waits for it again.
    IoStatus read(QByteArray &into, QDeadlineTimer until) override;
    int handle() const override;
    QString peerName() const override;

    bool isConnected() const { return m_connected.load(); }
    quint16 localPort() const { return m_localPort; }
    /// Connections from other hosts closed so far.
    int refusedPeers() const { return m_refused.load(); }

  private:
    void dropConnection();
    bool acceptOne();

    TcpServerSettings m_settings;
    Posix::UniqueFd m_listen;
    // The device connection: swapped by the reading thread, written under a shared lock by the
    // writing thread, so a descriptor is never closed while a write uses it.
    std::shared_mutex m_connectionLock;
    Posix::UniqueFd m_connection;
    std::atomic<bool> m_connected{false};
    std::atomic<int> m_refused{0};
    quint16 m_localPort = 0;
};
