/*
 * Keeps a loopback TCP port whose accept queue is filled by one connection of its own, so a
 * further client's connect stays pending until accept() makes room.
 */
#include "testkit/full_backlog_listener.h"

#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

FullBacklogListener::FullBacklogListener() {
    // The port stays 0, so bind picks a free one; getsockname writes it back here for the filler
    // to connect to.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A backlog of 0 leaves room for one connection waiting to be accepted.
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(m_listen, 0) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return;
    m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(m_filler, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
        m_port = ntohs(address.sin_port);
}

FullBacklogListener::~FullBacklogListener() {
    if (m_filler >= 0)
        ::close(m_filler);
    if (m_listen >= 0)
        ::close(m_listen);
}

// Returns 0 when the setup failed or the wait ran out. The filler's connect can return before its
// connection is queued, hence the wait.
quint16 FullBacklogListener::port(int timeoutMs) const {
    if (m_port == 0)
        return 0;
    const bool full = QTest::qWaitFor(
        [this] {
            tcp_info info{};
            socklen_t length = sizeof info;
            // For a listening socket the kernel reports the length of its accept queue here.
            return ::getsockopt(m_listen, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 &&
                   info.tcpi_unacked >= 1;
        },
        timeoutMs);
    return full ? m_port : 0;
}

// The first call takes the filler's connection; the caller must close the descriptor.
int FullBacklogListener::accept() const {
    return ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
}
