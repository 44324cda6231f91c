#pragma once
// What the four POSIX transports share: the wake event, the last error code, and writing a whole
// buffer to a non-blocking descriptor.
#include "platform/posix_fd.h"
#include "platform/transport.h"

#include <atomic>

class FdTransport : public Transport {
  public:
    void wake() override { m_wake.set(); }
    int lastError() const override { return m_lastError.load(); }

  protected:
    /// Writes all of bytes to fd, waiting for room with poll; sockets are written without SIGPIPE.
    IoStatus writeAll(int fd, const QByteArray &bytes, QDeadlineTimer until, bool socket);

    /// Records errno of a failed call and returns its status.
    IoStatus fail(int error);
    IoStatus fail(IoStatus status, int error);

    Posix::WakeEvent m_wake;
    std::atomic<int> m_lastError{0};
};
