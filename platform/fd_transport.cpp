/*
 * Writes a whole buffer through as many partial writes as it takes, under one deadline, and keeps
 * the errno of a failed call beside the status returned.
 */
#include "platform/fd_transport.h"

#include <cerrno>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

IoStatus FdTransport::fail(int error) {
    return fail(Posix::statusFromErrno(error), error);
}

IoStatus FdTransport::fail(IoStatus status, int error) {
    m_lastError = error;
    return status;
}

IoStatus FdTransport::writeAll(int fd, const QByteArray &bytes, QDeadlineTimer until, bool socket) {
    if (fd < 0)
        return IoStatus::NotOpen;
    qsizetype done = 0;
    while (done < bytes.size()) {
        // On a timeout part of the bytes may already be out; the caller learns only the status,
        // and m_lastError keeps its earlier value.
        const IoStatus ready = Posix::waitFor(fd, POLLOUT, m_wake, until);
        if (ready != IoStatus::Ok)
            return ready == IoStatus::Error ? fail(errno) : ready;
        const char *from = bytes.constData() + done;
        const size_t count = size_t(bytes.size() - done);
        const ssize_t written = socket ? ::send(fd, from, count, MSG_NOSIGNAL) : ::write(fd, from, count);
        if (written < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return fail(errno);
        }
        // If 600 of 1000 bytes were taken, the next round offers the remaining 400.
        done += written;
    }
    return IoStatus::Ok;
}
