#include "platform/udp_peer.h"

#include "platform/socket_address.h"

#include <QLoggingCategory>

#include <cerrno>
#include <vector>

#include <poll.h>
#include <sys/socket.h>

Q_LOGGING_CATEGORY(lcUdp, "veltaro.platform.udp", QtInfoMsg)

IoStatus UdpPeer::open() {
    close();
    m_wake.reset();
    m_destinationPort = m_settings.remotePort;
    m_fd.reset(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!m_fd.valid())
        return fail(errno);
    const sockaddr_in local = SocketAddress::make(m_settings.localAddress, m_settings.localPort);
    if (::bind(m_fd.get(), reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0) {
        const int error = errno;
        m_fd.reset();
        return fail(error);
    }
    m_localPort = SocketAddress::boundPort(m_fd.get());
    return IoStatus::Ok;
}

IoStatus UdpPeer::write(const QByteArray &bytes, QDeadlineTimer until) {
    if (!m_fd.valid())
        return IoStatus::NotOpen;
    const sockaddr_in remote = SocketAddress::make(m_settings.remoteAddress, m_destinationPort);
    for (;;) {
        const IoStatus ready = Posix::waitFor(m_fd.get(), POLLOUT, m_wake, until);
        if (ready != IoStatus::Ok)
            return ready == IoStatus::Error ? fail(errno) : ready;
        const ssize_t sent = ::sendto(m_fd.get(),
                                      bytes.constData(),
                                      size_t(bytes.size()),
                                      MSG_NOSIGNAL,
                                      reinterpret_cast<const sockaddr *>(&remote),
                                      sizeof remote);
        if (sent >= 0)
            return IoStatus::Ok;
        if (errno != EINTR && errno != EAGAIN)
            return fail(errno);
    }
}

IoStatus UdpPeer::read(QByteArray &into, QDeadlineTimer until) {
    if (!m_fd.valid())
        return IoStatus::NotOpen;
    std::vector<char> buffer(kMaxDatagram);
    for (;;) {
        const IoStatus ready = Posix::waitFor(m_fd.get(), POLLIN, m_wake, until);
        if (ready != IoStatus::Ok)
            return ready == IoStatus::Error ? fail(errno) : ready;
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t count = ::recvfrom(
            m_fd.get(), buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr *>(&from), &length);
        if (count < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == ECONNREFUSED)
                continue;
            return fail(errno);
        }
        // The source is checked before anything else: a stray host may neither feed the frame
        // cutter nor, with an empty datagram, make the link believe the device went away.
        if (!SocketAddress::sameHost(SocketAddress::address(from), m_settings.remoteAddress) || count == 0) {
            ++m_ignored;
            qCDebug(lcUdp) << "ignored a datagram of" << count << "bytes from"
                           << SocketAddress::text(SocketAddress::address(from), SocketAddress::port(from));
            continue;
        }
        m_destinationPort = SocketAddress::port(from);
        into = QByteArray(buffer.data(), count);
        return IoStatus::Ok;
    }
}

QString UdpPeer::peerName() const {
    return SocketAddress::text(m_settings.remoteAddress, m_destinationPort);
}
