/*
 * Implements descriptor ownership, a wake-up signal built on an eventfd, and a wait that watches a
 * descriptor and that signal together. A thread blocked in the wait returns as soon as another
 * sets the signal, and later waits return too until it is reset. Failures are reduced to IoStatus
 * values.
 */
#include "platform/posix_fd.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace Posix {

UniqueFd &UniqueFd::operator=(UniqueFd &&other) noexcept {
    if (this != &other)
        reset(other.release());
    return *this;
}

int UniqueFd::release() {
    // Ownership passes to the caller, who must close the descriptor.
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

void UniqueFd::reset(int fd) {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

WakeEvent::WakeEvent() : m_fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

void WakeEvent::set() {
    const std::uint64_t one = 1;
    // A full counter (impossible in practice) still leaves the event readable, which is all we need.
    [[maybe_unused]] const auto written = ::write(m_fd.get(), &one, sizeof one);
}

void WakeEvent::reset() {
    std::uint64_t value = 0;
    // One read clears the whole counter, however many times set() ran; being non-blocking, it
    // returns at once when nothing was set.
    [[maybe_unused]] const auto read = ::read(m_fd.get(), &value, sizeof value);
}

static int pollTimeout(QDeadlineTimer until) {
    // poll() takes a negative timeout as no limit.
    if (until.isForever())
        return -1;
    const qint64 left = until.remainingTime();
    return left > 0x7FFFFFFF ? 0x7FFFFFFF : int(left);
}

IoStatus waitFor(int fd, short events, const WakeEvent &wake, QDeadlineTimer until) {
    for (;;) {
        pollfd fds[2] = {{fd, events, 0}, {wake.fd(), POLLIN, 0}};
        const int ready = ::poll(fds, 2, pollTimeout(until));
        if (ready < 0) {
            // A signal interrupted the wait; the next round recomputes the time left, so the
            // deadline does not move.
            if (errno == EINTR)
                continue;
            return IoStatus::Error;
        }
        // Tested first, so a wake-up wins even when the descriptor is ready as well.
        if (fds[1].revents & POLLIN)
            return IoStatus::Woken;
        if (fds[0].revents & events)
            return IoStatus::Ok;
        // Tested after the wanted events, so data that arrived before a hang-up can still be read.
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))
            return IoStatus::Closed;
        if (ready == 0 || until.hasExpired())
            return IoStatus::Timeout;
    }
}

IoStatus statusFromErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTTY:
    case EADDRNOTAVAIL:
    case ENETUNREACH:
    case EHOSTUNREACH:
        return IoStatus::NotFound;
    case EACCES:
    case EPERM:
        return IoStatus::AccessDenied;
    case EBUSY:
    case EWOULDBLOCK:
    case EADDRINUSE:
        return IoStatus::Busy;
    case ECONNREFUSED:
        return IoStatus::Refused;
    case ETIMEDOUT:
        return IoStatus::Timeout;
    case EPIPE:
    case ECONNRESET:
    case EIO:
        return IoStatus::Closed;
    default:
        return IoStatus::Error;
    }
}

bool setNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    // Existing flags are read first because F_SETFL replaces the whole set.
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

} // namespace Posix
