#pragma once
// Small POSIX helpers the transports share: an owned descriptor, the eventfd that wakes a blocked
// call, and the poll() wait on a descriptor and that eventfd together.
#include "platform/io_status.h"

#include <QDeadlineTimer>

namespace Posix {

/// Owns one descriptor; closes it when reset or destroyed.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;
    UniqueFd(UniqueFd &&other) noexcept : m_fd(other.release()) {}
    UniqueFd &operator=(UniqueFd &&other) noexcept;
    ~UniqueFd() { reset(); }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release();
    void reset(int fd = -1);

  private:
    int m_fd = -1;
};

/// A latched wake-up: once set, every wait that watches it returns Woken until it is reset.
class WakeEvent {
  public:
    WakeEvent();
    void set();
    void reset();
    int fd() const { return m_fd.get(); }

  private:
    UniqueFd m_fd;
};

/// Waits until fd reports one of events (POLLIN, POLLOUT), the wake event is set, or the deadline
/// passes.  Ok, Woken, Timeout, Closed (hang-up or error on fd without the wanted event) or Error.
IoStatus waitFor(int fd, short events, const WakeEvent &wake, QDeadlineTimer until);

/// Status for the errno of a failed open(), connect() or bind().
IoStatus statusFromErrno(int error);

/// Makes a descriptor non-blocking; false on failure (errno set).
bool setNonBlocking(int fd);

} // namespace Posix
