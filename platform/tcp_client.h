#pragma once
// A TCP connection to the device (this PC is the client).  The socket is not bound; connecting is
// a separate step (connectToPeer) so that it can run on a worker thread or with a short deadline.
#include "platform/fd_transport.h"
#include "platform/ip_address.h"

struct TcpClientSettings {
    IpAddress remoteAddress;
    quint16 remotePort = 0;
};

class TcpClient final : public FdTransport {
  public:
    static constexpr int kReadChunk = 4096;

    explicit TcpClient(TcpClientSettings settings) : m_settings(std::move(settings)) {}
    ~TcpClient() override { close(); }

    IoStatus open() override;
    /// Ok, Refused, Timeout, Woken, NotFound (no route) or Error.  After a failure the next call
    /// starts over with a new socket.
    IoStatus connectToPeer(QDeadlineTimer until) override;
    void close() override;
    bool isOpen() const override { return m_fd.valid(); }
    IoStatus write(const QByteArray &bytes, QDeadlineTimer until) override;
    /// Closed when the device hung up.
    IoStatus read(QByteArray &into, QDeadlineTimer until) override;
    int handle() const override { return m_fd.get(); }
    QString peerName() const override;

    bool isConnected() const { return m_connected.load(); }

  private:
    IoStatus createSocket();

    TcpClientSettings m_settings;
    Posix::UniqueFd m_fd;
    std::atomic<bool> m_connected{false}; // read by the writing thread
    bool m_connecting = false;
};
