/*
 * Wraps a non-blocking IPv4 datagram socket whose send and receive wait in poll together with a
 * wake event. The socket is created, then bound, then used; calls without a descriptor return
 * NotOpen. System call failures go through fail(), which stores errno for lastError() and
 * translates it to a status.
 */
#include "platform/broadcast_socket.h"

#include "platform/socket_address.h"

#include <cerrno>

#include <poll.h>
#include <sys/socket.h>

namespace {

// Errors a datagram socket may report for an earlier send; the socket itself is still fine.
bool IsTransient(int error) {
    return error == EINTR || error == EAGAIN || error == ECONNREFUSED || error == ENETUNREACH ||
           error == EHOSTUNREACH;
}

bool SetFlag(int fd, int option) {
    const int on = 1;
    return ::setsockopt(fd, SOL_SOCKET, option, &on, sizeof on) == 0;
}

} // namespace

IoStatus BroadcastSocket::fail(int error) {
    m_lastError = error;
    return Posix::statusFromErrno(error);
}

IoStatus BroadcastSocket::create() {
    close();
    // A wake stays set until here, so a socket created anew does not start out woken.
    m_wake.reset();
    m_fd.reset(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (m_fd.valid() && SetFlag(m_fd.get(), SO_BROADCAST) && SetFlag(m_fd.get(), SO_REUSEADDR))
        return IoStatus::Ok;
    // Saved first, because closing the descriptor may change errno.
    const int error = errno;
    m_fd.reset();
    return fail(error);
}

IoStatus BroadcastSocket::bind(const IpAddress &local, quint16 port) {
    if (!m_fd.valid())
        return IoStatus::NotOpen;
    const sockaddr_in address = SocketAddress::make(local, port);
    if (::bind(m_fd.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return fail(errno);
    m_local = local;
    // Read back from the socket, since binding to port 0 lets the system choose one.
    m_localPort = SocketAddress::boundPort(m_fd.get());
    return IoStatus::Ok;
}

IoStatus BroadcastSocket::sendTo(const QByteArray &bytes, const IpAddress &address, quint16 port) {
    if (!m_fd.valid())
        return IoStatus::NotOpen;
    const sockaddr_in to = SocketAddress::make(address, port);
    for (;;) {
        const ssize_t sent = ::sendto(m_fd.get(),
                                      bytes.constData(),
                                      size_t(bytes.size()),
                                      MSG_NOSIGNAL,
                                      reinterpret_cast<const sockaddr *>(&to),
                                      sizeof to);
        if (sent >= 0)
            return IoStatus::Ok;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return fail(errno);
        // A full send buffer is waited out for up to one second per attempt, then the send is
        // tried again.
        const IoStatus ready = Posix::waitFor(m_fd.get(), POLLOUT, m_wake, QDeadlineTimer(1000));
        if (ready != IoStatus::Ok)
            return ready == IoStatus::Error ? fail(errno) : ready;
    }
}

IoStatus BroadcastSocket::receive(Datagram &into, QDeadlineTimer until) {
    if (!m_fd.valid())
        return IoStatus::NotOpen;
    QByteArray buffer(kMaxDatagram, Qt::Uninitialized);
    for (;;) {
        // The deadline is a fixed point in time, so skipped errors and oversized datagrams do not
        // prolong the wait.
        const IoStatus ready = Posix::waitFor(m_fd.get(), POLLIN, m_wake, until);
        if (ready == IoStatus::Woken || ready == IoStatus::Timeout)
            return ready;
        if (ready == IoStatus::Error)
            return fail(errno);
        // Ok, or Closed: a pending socket error, which the receive below reads and clears.
        sockaddr_in from{};
        socklen_t length = sizeof from;
        // MSG_TRUNC makes the call return the datagram's full length even when it exceeds the
        // buffer, which is how the check below recognizes an oversized one.
        const ssize_t count = ::recvfrom(m_fd.get(),
                                         buffer.data(),
                                         size_t(buffer.size()),
                                         MSG_DONTWAIT | MSG_TRUNC,
                                         reinterpret_cast<sockaddr *>(&from),
                                         &length);
        if (count < 0) {
            // EAGAIN belongs here too: poll can report data that is gone by the time it is read.
            if (IsTransient(errno))
                continue;
            return fail(errno);
        }
        // A datagram of 2048 bytes is delivered; one of 2049 was cut off by the buffer and is
        // dropped.
        if (count > kMaxDatagram)
            continue;
        into.bytes = buffer.left(count);
        into.from = SocketAddress::address(from);
        into.fromPort = SocketAddress::port(from);
        return IoStatus::Ok;
    }
}
