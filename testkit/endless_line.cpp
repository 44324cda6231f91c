/*
 * The constructor's thread writes 64 KiB chunks and counts the bytes actually taken, until stop()
 * raises the shared flag and joins it.
 */
#include "testkit/endless_line.h"

#include <QByteArray>

#include <poll.h>
#include <unistd.h>

EndlessLine::EndlessLine(int fd)
    : m_thread([this, fd] {
          const QByteArray chunk(64 * 1024, 'x');
          while (!m_stop) {
              const ssize_t written = ::write(fd, chunk.constData(), size_t(chunk.size()));
              if (written > 0) {
                  m_sent += written;
                  continue;
              }
              pollfd room{fd, POLLOUT, 0};
              ::poll(&room, 1, 10); // a non-blocking descriptor that is full: wait a little
          }
      }) {}

void EndlessLine::stop() {
    m_stop = true;
    // The destructor calls stop() too, so a thread already joined is skipped.
    if (m_thread.joinable())
        m_thread.join();
}
