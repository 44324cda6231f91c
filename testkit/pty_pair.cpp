/*
 * Opens a pseudo-terminal pair in raw mode and moves bytes through either end by waiting in poll()
 * and then making a non-blocking call. When the master cannot be opened or prepared, its
 * descriptor stays -1, which write() and the reading methods take as a closed side.
 */
#include "testkit/pty_pair.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

void makeRaw(int fd) {
    termios tio{};
    if (::tcgetattr(fd, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(fd, TCSANOW, &tio);
    }
}

// True only when the wanted event came: a hang-up alone gives false. The time left is worked out
// anew on each turn, so signals do not lengthen the wait, and an expired deadline still polls once
// without blocking.
bool waitFor(int fd, short events, const QDeadlineTimer &until) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&p, 1, int(until.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0 && (p.revents & events);
    }
}

} // namespace

PtyPair::PtyPair() {
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0)
        return;
    char name[128] = {};
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 ||
        ::ptsname_r(m_master, name, sizeof name) != 0) {
        closeMaster();
        return;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    makeRaw(m_master);
    if (m_slave >= 0)
        makeRaw(m_slave);
}

PtyPair::~PtyPair() {
    closeMaster();
    if (m_slave >= 0)
        ::close(m_slave);
}

// Sets the descriptor to -1, so a second call, or the destructor after it, does not close a number
// that may since belong to another file.
void PtyPair::closeMaster() {
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

bool PtyPair::write(Side side, const QByteArray &bytes, int timeoutMs) {
    const int target = fd(side);
    // One deadline covers the whole transfer. The kernel may take only part of the bytes at a
    // time, and done marks where the next piece starts.
    const QDeadlineTimer until(timeoutMs);
    qsizetype done = 0;
    while (target >= 0 && done < bytes.size()) {
        if (!waitFor(target, POLLOUT, until))
            return false;
        const ssize_t n = ::write(target, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (n > 0)
            done += n;
    }
    return target >= 0;
}

QByteArray PtyPair::read(Side side, int count, int timeoutMs) {
    const int source = fd(side);
    const QDeadlineTimer until(timeoutMs);
    QByteArray result;
    char buffer[4096];
    // Asks for no more than is still missing: with count 10 and 6 bytes read, the next call takes
    // at most 4 and leaves the rest for a later read.
    while (source >= 0 && result.size() < count && waitFor(source, POLLIN, until)) {
        const ssize_t n =
            ::read(source, buffer, std::min<size_t>(sizeof buffer, size_t(count - result.size())));
        if (n > 0)
            result.append(buffer, n);
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
            break;
    }
    return result;
}

QByteArray PtyPair::readAvailable(Side side, int timeoutMs) {
    const int source = fd(side);
    QByteArray result;
    if (source < 0 || !waitFor(source, POLLIN, QDeadlineTimer(timeoutMs)))
        return result;
    char buffer[4096];
    // Both ends are non-blocking, so the loop ends with EAGAIN once the buffer is empty instead of
    // waiting for more.
    for (;;) {
        const ssize_t n = ::read(source, buffer, sizeof buffer);
        if (n <= 0)
            break;
        result.append(buffer, n);
    }
    return result;
}
