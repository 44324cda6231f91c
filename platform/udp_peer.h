#pragma once
// UDP datagrams to and from one device.  Only datagrams whose source is the device's address are
// taken; their source port becomes the destination of later datagrams.  Datagrams from any other
// host and empty datagrams are dropped without a trace beyond a counter: they neither reach the
// reader nor change where the link sends.
#include "platform/fd_transport.h"
#include "platform/ip_address.h"

struct UdpPeerSettings {
    IpAddress localAddress; // null: any local address
    quint16 localPort = 0;  // 0: a free port (see localPort())
    IpAddress remoteAddress;
    quint16 remotePort = 0;
};

class UdpPeer final : public FdTransport {
  public:
    static constexpr int kMaxDatagram = 65536;

    explicit UdpPeer(UdpPeerSettings settings)
        : m_settings(std::move(settings)), m_destinationPort(m_settings.remotePort) {}
    ~UdpPeer() override { close(); }

    /// Creates and binds the socket: Busy when the port is in use, NotFound for a foreign address.
    IoStatus open() override;
    IoStatus connectToPeer(QDeadlineTimer) override { return isOpen() ? IoStatus::Ok : IoStatus::NotOpen; }
    void close() override { m_fd.reset(); }
    bool isOpen() const override { return m_fd.valid(); }
    IoStatus write(const QByteArray &bytes, QDeadlineTimer until) override;
    /// One datagram from the device per call.
    IoStatus read(QByteArray &into, QDeadlineTimer until) override;
    int handle() const override { return m_fd.get(); }
    QString peerName() const override;

    quint16 localPort() const { return m_localPort; }
    quint16 destinationPort() const { return m_destinationPort.load(); }
    /// Datagrams dropped so far because they came from another host or were empty.
    int ignoredDatagrams() const { return m_ignored.load(); }

  private:
    UdpPeerSettings m_settings;
    Posix::UniqueFd m_fd;
    std::atomic<quint16> m_destinationPort;
    std::atomic<int> m_ignored{0};
    quint16 m_localPort = 0;
};
