/*
 * Listens on an IPv4 port and serves one device connection at a time over non-blocking sockets.
 * open() must succeed first, then connectToPeer() accepts until the device is in, and only then do
 * read() and write() work. A hang-up seen by read() clears m_connected but leaves the listening
 * socket up, so connectToPeer() can be called again without open(). The reading thread swaps the
 * connection under an exclusive lock while writes hold a shared one.
 */
#include "platform/tcp_server.h"

#include "platform/socket_address.h"

#include <QLoggingCategory>

#include <cerrno>
#include <mutex>

#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

Q_LOGGING_CATEGORY(lcTcpServer, "veltaro.platform.tcpserver")

IoStatus TcpServer::open() {
    close();
    m_wake.reset();
    m_listen.reset(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!m_listen.valid())
        return fail(errno);
    // Lets the port be bound again while connections of an earlier run still linger in TIME_WAIT.
    const int on = 1;
    ::setsockopt(m_listen.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in local = SocketAddress::make(m_settings.localAddress, m_settings.localPort);
    if (::bind(m_listen.get(), reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0 ||
        ::listen(m_listen.get(), kBacklog) != 0) {
        // Saved first because closing the socket in reset() may overwrite errno.
        const int error = errno;
        m_listen.reset();
        return fail(error);
    }
    // With a configured port of 0 the kernel picks one, so the number is taken from the bound
    // socket.
    m_localPort = SocketAddress::boundPort(m_listen.get());
    return IoStatus::Ok;
}

IoStatus TcpServer::connectToPeer(QDeadlineTimer until) {
    if (!m_listen.valid())
        return IoStatus::NotOpen;
    // Returns Ok at once if a device is already connected; a refused host leaves m_connected
    // false, so the wait goes on under the same deadline.
    while (!m_connected) {
        const IoStatus ready = Posix::waitFor(m_listen.get(), POLLIN, m_wake, until);
        if (ready != IoStatus::Ok)
            return ready == IoStatus::Error ? fail(errno) : ready;
        // These errors mean the pending connection vanished or the call was interrupted, so
        // waiting resumes.
        if (!acceptOne() && errno != EAGAIN && errno != EINTR && errno != ECONNABORTED)
            return fail(IoStatus::Error, errno);
    }
    return IoStatus::Ok;
}

// Takes one pending connection; keeps it only when it comes from the device.
bool TcpServer::acceptOne() {
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    // On Linux an accepted socket does not inherit the listener's non-blocking mode, so the flags
    // are given again.
    Posix::UniqueFd fd(::accept4(
        m_listen.get(), reinterpret_cast<sockaddr *>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!fd.valid())
        return false;
    const IpAddress from = SocketAddress::address(peer);
    if (!SocketAddress::sameHost(from, m_settings.deviceAddress)) {
        qCWarning(lcTcpServer) << "closed a connection from"
                               << SocketAddress::text(from, SocketAddress::port(peer))
                               << "while waiting for the device at" << m_settings.deviceAddress.toString();
        ++m_refused;
        // True although nothing was kept: accept4 succeeded, so the caller must not judge by
        // errno. Leaving the scope closes fd.
        return true;
    }
    const int on = 1;
    ::setsockopt(fd.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    {
        std::unique_lock lock(m_connectionLock);
        m_connection = std::move(fd); // closes the old, shut-down connection if any
    }
    // Set after the swap, so a writer that sees true finds the new descriptor.
    m_connected = true;
    return true;
}

void TcpServer::dropConnection() {
    // Shut down, not closed: a write on the sending thread may still hold the descriptor.  The
    // next accepted connection (or close()) closes it.
    m_connected = false;
    ::shutdown(m_connection.get(), SHUT_RDWR);
}

void TcpServer::close() {
    {
        std::unique_lock lock(m_connectionLock);
        if (m_connection.valid())
            ::shutdown(m_connection.get(), SHUT_RDWR);
        m_connection.reset();
    }
    m_connected = false;
    m_listen.reset();
}

IoStatus TcpServer::write(const QByteArray &bytes, QDeadlineTimer until) {
    std::shared_lock lock(m_connectionLock);
    if (!m_connected)
        return IoStatus::NotOpen;
    return writeAll(m_connection.get(), bytes, until, true);
}

IoStatus TcpServer::read(QByteArray &into, QDeadlineTimer until) {
    if (!m_connected)
        return IoStatus::NotOpen;
    const int fd = m_connection.get(); // only this (the reading) thread replaces it
    char buffer[kReadChunk];
    for (;;) {
        const IoStatus ready = Posix::waitFor(fd, POLLIN, m_wake, until);
        // Closed still goes on to recv, which hands over bytes that arrived before the hang-up.
        if (ready != IoStatus::Ok && ready != IoStatus::Closed)
            return ready == IoStatus::Error ? fail(errno) : ready;
        const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
        if (count > 0) {
            // Replaces what into held; 10000 waiting bytes take at least three calls.
            into = QByteArray(buffer, count);
            return IoStatus::Ok;
        }
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // A count of 0 is an orderly hang-up and records no error.
        m_lastError = count < 0 ? errno : 0;
        dropConnection();
        return IoStatus::Closed;
    }
}

int TcpServer::handle() const {
    return m_connected ? m_connection.get() : m_listen.get();
}

QString TcpServer::peerName() const {
    return SocketAddress::text(m_settings.deviceAddress, m_settings.localPort);
}
