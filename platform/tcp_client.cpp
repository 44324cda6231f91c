/*
 * Runs a TCP client on a non-blocking socket. Opening only makes the socket; connectToPeer does
 * the connecting and may take several calls, with m_connecting remembering that an attempt is
 * under way. Reading and writing return NotOpen until m_connected is set. A failed attempt
 * discards the socket, and the next connectToPeer makes a new one.
 */
#include "platform/tcp_client.h"

#include "platform/socket_address.h"

#include <cerrno>

#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

IoStatus TcpClient::open() {
    close();
    m_wake.reset();
    return createSocket();
}

IoStatus TcpClient::createSocket() {
    m_fd.reset(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    m_connected = false;
    m_connecting = false;
    if (!m_fd.valid())
        return fail(errno);
    // Frames are small and each waits for its answer: send them at once.
    const int on = 1;
    ::setsockopt(m_fd.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return IoStatus::Ok;
}

IoStatus TcpClient::connectToPeer(QDeadlineTimer until) {
    if (m_connected)
        return IoStatus::Ok;
    if (!m_fd.valid() && createSocket() != IoStatus::Ok)
        return IoStatus::Error;
    if (!m_connecting) {
        const sockaddr_in remote = SocketAddress::make(m_settings.remoteAddress, m_settings.remotePort);
        if (::connect(m_fd.get(), reinterpret_cast<const sockaddr *>(&remote), sizeof remote) == 0) {
            m_connected = true;
            return IoStatus::Ok;
        }
        if (errno != EINPROGRESS) {
            // Saved because closing the descriptor may change errno.
            const int error = errno;
            m_fd.reset();
            return fail(error);
        }
        m_connecting = true;
    }
    const IoStatus ready = Posix::waitFor(m_fd.get(), POLLOUT, m_wake, until);
    if (ready == IoStatus::Timeout || ready == IoStatus::Woken)
        return ready; // still connecting: a later call goes on waiting
    int error = 0;
    socklen_t length = sizeof error;
    // Writable only means the attempt has ended; SO_ERROR tells how, for instance ECONNREFUSED.
    // Error and Closed from the wait also come here to get the cause.
    if (::getsockopt(m_fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        error = errno;
    m_connecting = false;
    if (error != 0) {
        m_fd.reset();
        return fail(error);
    }
    m_connected = true;
    return IoStatus::Ok;
}

void TcpClient::close() {
    if (m_fd.valid())
        ::shutdown(m_fd.get(), SHUT_RDWR);
    m_fd.reset();
    m_connected = false;
    m_connecting = false;
}

IoStatus TcpClient::write(const QByteArray &bytes, QDeadlineTimer until) {
    if (!m_connected)
        return IoStatus::NotOpen;
    return writeAll(m_fd.get(), bytes, until, true);
}

IoStatus TcpClient::read(QByteArray &into, QDeadlineTimer until) {
    if (!m_connected)
        return IoStatus::NotOpen;
    char buffer[kReadChunk];
    for (;;) {
        const IoStatus ready = Posix::waitFor(m_fd.get(), POLLIN, m_wake, until);
        // Closed goes on to recv, since bytes that arrived before the peer hung up may still be
        // queued; recv returns 0 once they are used up.
        if (ready != IoStatus::Ok && ready != IoStatus::Closed)
            return ready == IoStatus::Error ? fail(errno) : ready;
        const ssize_t count = ::recv(m_fd.get(), buffer, sizeof buffer, 0);
        if (count > 0) {
            // One chunk of the stream, which need not match one write of the peer.
            into = QByteArray(buffer, count);
            return IoStatus::Ok;
        }
        if (count == 0)
            return fail(IoStatus::Closed, 0);
        // The wait starts again with the same deadline, so retries do not extend it.
        if (errno == EINTR || errno == EAGAIN)
            continue;
        return fail(errno);
    }
}

QString TcpClient::peerName() const {
    return SocketAddress::text(m_settings.remoteAddress, m_settings.remotePort);
}
