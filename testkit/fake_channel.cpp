/*
 * Plays the far end of a link on one thread that polls a wake-up descriptor, a listening socket
 * and the data descriptor. Each start method stores its descriptor under the lock and then
 * launches or wakes that thread. Sending and hanging up only leave a request under the lock and
 * wake the thread, which does the reading, writing and closing. Arriving bytes go to the handler
 * on that thread. Stopping joins the thread before the remaining descriptors are closed.
 */
#include "testkit/fake_channel.h"

#include "platform/socket_address.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const IpAddress kOtherPeer = IpAddress::parse(u"127.0.0.2");

int boundSocket(int type, const IpAddress &host, quint16 port) {
    // Non-blocking, so that an accept or read with nothing waiting returns at once and can't stall
    // the channel's thread.
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in a = SocketAddress::make(host, port);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

quint16 portOf(int fd) {
    sockaddr_in a{};
    socklen_t length = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &length);
    // Bytes come in network order; this is how a caller that asked for port 0 learns which port
    // the system picked.
    return ntohs(a.sin_port);
}

void closeFd(int &fd) {
    if (fd >= 0)
        ::close(fd);
    // Resetting to -1 makes a second close harmless, as when the destructor stops a channel that
    // was stopped before.
    fd = -1;
}

} // namespace

FakeChannel::FakeChannel(BytesHandler onBytes)
    : m_onBytes(std::move(onBytes)), m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

FakeChannel::~FakeChannel() {
    stop();
    closeFd(m_wake);
}

qint64 FakeChannel::nowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start)
        .count();
}

void FakeChannel::launch() {
    // A later start, such as a reconnect after a hang-up, finds the thread running and only wakes
    // it, so that its next poll includes the new descriptor.
    if (!m_thread.joinable())
        m_thread = std::thread(&FakeChannel::run, this);
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(m_wake, &one, sizeof one);
}

QString FakeChannel::startPty() {
    m_pty = std::make_unique<PtyPair>();
    if (!m_pty->isOpen())
        return {};
    {
        std::lock_guard lock(m_lock);
        m_data = m_pty->fd(PtyPair::Side::Master);
        m_connected = true;
    }
    launch();
    return m_pty->slavePath();
}

quint16 FakeChannel::startTcpServer(const IpAddress &address, quint16 port, int ns) {
    // A socket belongs to the namespace it was made in; a short thread enters ns to make it, so
    // neither the caller nor the channel's thread changes namespace.
    int fd = -1;
    std::thread([&] {
        if (ns < 0 || ::setns(ns, CLONE_NEWNET) == 0)
            fd = boundSocket(SOCK_STREAM, address, port);
    }).join();
    if (fd < 0 || ::listen(fd, 4) != 0) {
        closeFd(fd);
        return 0;
    }
    {
        std::lock_guard lock(m_lock);
        m_listen = fd;
    }
    launch();
    return portOf(fd);
}

quint16 FakeChannel::startUdp(const IpAddress &address) {
    const int fd = boundSocket(SOCK_DGRAM, address, 0);
    m_other = boundSocket(SOCK_DGRAM, kOtherPeer, 0);
    if (fd < 0)
        return 0;
    {
        std::lock_guard lock(m_lock);
        m_data = fd;
        m_udp = true;
        m_connected = true;
    }
    launch();
    return portOf(fd);
}

bool FakeChannel::startTcpClient(const IpAddress &server,
                                 quint16 port,
                                 const IpAddress &from,
                                 int timeoutMs) {
    const QDeadlineTimer until(timeoutMs);
    const sockaddr_in to = SocketAddress::make(server, port);
    do {
        // Each attempt uses a fresh socket, since one whose connect failed can't be relied on for
        // another try. The connect returns at once and is completed in the poll below.
        const int fd = boundSocket(SOCK_STREAM, from, 0);
        ::connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to);
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded or
        // was refused.
        if (::poll(&p, 1, 200) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
            error == 0) {
            {
                std::lock_guard lock(m_lock);
                m_data = fd;
                m_connected = true;
            }
            launch();
            return true;
        }
        ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(10)); // the link's server is not up yet
    } while (!until.hasExpired());
    return false;
}

void FakeChannel::stop() {
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    // Wakes a thread waiting in poll. If none is running, one is started, sees m_stop and ends at
    // once, so the join works either way. m_stop stays set, so a stopped channel can't be started
    // again.
    launch();
    if (m_thread.joinable())
        m_thread.join();
    // From here on no thread uses the descriptors. The connection is closed before the pty is
    // released, because closing it asks m_pty whether it owns m_data.
    closeConnection(false);
    closeFd(m_listen);
    closeFd(m_other);
    m_pty.reset();
}

void FakeChannel::send(const QByteArray &bytes, int delayMs, bool fromOtherPeer) {
    {
        std::lock_guard lock(m_lock);
        // Queued with an absolute due time; the wake-up below makes the thread work out its poll
        // timeout again, since this entry may be due before the others.
        m_outgoing.push_back({nowMs() + delayMs, bytes, fromOtherPeer});
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(m_wake, &one, sizeof one);
}

void FakeChannel::hangUp() {
    {
        std::lock_guard lock(m_lock);
        // Only a request: the thread may be using m_data without the lock, so it must do the
        // closing itself.
        m_hangUp = true;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(m_wake, &one, sizeof one);
}

bool FakeChannel::isConnected() const {
    std::lock_guard lock(m_lock);
    return m_connected;
}

int FakeChannel::closedByPeer() const {
    std::lock_guard lock(m_lock);
    return m_closedByPeer;
}

// Channel thread, or after it ended.
void FakeChannel::closeConnection(bool byPeer) {
    std::lock_guard lock(m_lock);
    // The master descriptor belongs to the PtyPair and is closed through it; m_data only borrows
    // the number.
    if (m_pty && m_data == m_pty->fd(PtyPair::Side::Master)) {
        m_pty->closeMaster();
        m_data = -1;
    } else {
        closeFd(m_data);
    }
    m_connected = false;
    m_closedByPeer += byPeer ? 1 : 0;
}

int FakeChannel::pollTimeout() const {
    std::lock_guard lock(m_lock);
    qint64 next = -1;
    for (const auto &out : m_outgoing)
        next = next < 0 ? out.dueMs : std::min(next, out.dueMs);
    // Milliseconds until the earliest entry: with the clock at 1000 and entries due at 1500 and
    // 1200 it is 200. An overdue entry gives 0, an empty queue -1, which waits without limit.
    return next < 0 ? -1 : int(std::max<qint64>(0, next - nowMs()));
}

void FakeChannel::run() {
    for (;;) {
        // poll skips negative descriptors and reports no events for them, so each role keeps its
        // fixed place even when unused.
        pollfd fds[3] = {{m_wake, POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLIN, 0}};
        {
            std::lock_guard lock(m_lock);
            if (m_stop)
                return;
            fds[1].fd = m_listen;
            fds[2].fd = m_data;
        }
        ::poll(fds, 3, pollTimeout());
        // One read clears the counter however many wake-ups came in. Without it the descriptor
        // would stay readable and the loop would spin.
        std::uint64_t drained = 0;
        [[maybe_unused]] auto n = ::read(m_wake, &drained, sizeof drained);
        serviceEvents(fds[1].revents, fds[2].revents);
        flushDue();
    }
}

void FakeChannel::serviceEvents(short listenEvents, short dataEvents) {
    bool hangUp = false;
    {
        std::lock_guard lock(m_lock);
        // Takes and clears the request in one step, so each hang-up is carried out once.
        std::swap(hangUp, m_hangUp);
    }
    if (hangUp)
        closeConnection(false);
    if (listenEvents & POLLIN) {
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            // Must come before the lock below, because closeConnection takes the same lock.
            closeConnection(false); // one device connection at a time: the newest wins
            std::lock_guard lock(m_lock);
            m_data = fd;
            m_connected = true;
        }
    }
    // After a hang-up the events belong to the descriptor just closed, so they are ignored.
    if (!hangUp && (dataEvents & (POLLIN | POLLHUP | POLLERR)) && !readData())
        closeConnection(true);
}

// False when the other side closed the connection.
bool FakeChannel::readData() {
    char buffer[65536];
    if (m_udp) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n =
            ::recvfrom(m_data, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &length);
        if (n > 0) {
            {
                std::lock_guard lock(m_lock);
                // Answers go to whoever sent the latest datagram, so the address is renewed with
                // each one.
                m_udpPeer = QByteArray(reinterpret_cast<const char *>(&from), sizeof from);
            }
            m_onBytes(QByteArray(buffer, n));
        }
        return true;
    }
    const ssize_t n = ::read(m_data, buffer, sizeof buffer);
    if (n > 0) {
        // Called without the lock held, so the handler may itself call send.
        m_onBytes(QByteArray(buffer, n));
        return true;
    }
    // Zero bytes mean the other side closed. EAGAIN and EINTR only mean nothing was read this
    // time; other errors count as a close.
    return n < 0 && (errno == EAGAIN || errno == EINTR);
}

void FakeChannel::flushDue() {
    std::vector<Outgoing> due;
    int data = -1;
    bool socket = true;
    QByteArray udpPeer;
    {
        std::lock_guard lock(m_lock);
        const qint64 now = nowMs();
        // Splits off what is due while keeping the queue order on both sides. Entries that are due
        // in the same pass go out in the order they were queued, not by due time.
        const auto later = std::stable_partition(
            m_outgoing.begin(), m_outgoing.end(), [now](const Outgoing &o) { return o.dueMs <= now; });
        // Due entries are moved out so that the slow writing below happens without the lock and
        // other threads can go on queueing.
        due.assign(m_outgoing.begin(), later);
        m_outgoing.erase(m_outgoing.begin(), later);
        data = m_data;
        socket = !(m_pty && data == m_pty->fd(PtyPair::Side::Master));
        udpPeer = m_udpPeer;
    }
    for (const Outgoing &out : due) {
        if (!m_udp) {
            // With no connection the descriptor is -1 and the bytes are dropped. UDP likewise
            // drops them until a first datagram has shown where to send.
            writeAll(data, out.bytes, socket);
        } else if (!udpPeer.isEmpty()) {
            ::sendto(out.fromOtherPeer ? m_other : data,
                     out.bytes.constData(),
                     size_t(out.bytes.size()),
                     0,
                     reinterpret_cast<const sockaddr *>(udpPeer.constData()),
                     sizeof(sockaddr_in));
        }
    }
}

void FakeChannel::writeAll(int fd, const QByteArray &bytes, bool socket) {
    qsizetype done = 0;
    while (fd >= 0 && done < bytes.size()) {
        const char *from = bytes.constData() + done;
        const size_t count = size_t(bytes.size() - done);
        // send works only on sockets, so the pty needs write. MSG_NOSIGNAL turns a closed
        // connection into an error instead of a SIGPIPE that would end the process.
        const ssize_t n = socket ? ::send(fd, from, count, MSG_NOSIGNAL) : ::write(fd, from, count);
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EAGAIN) {
            // The buffer is full: wait up to 100 ms for room, then try again with the bytes that
            // are left.
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else if (errno != EINTR) {
            return; // the link hung up; what it does about it is the test's business
        }
    }
}
