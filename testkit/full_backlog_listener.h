#pragma once
// A TCP listener on 127.0.0.1 that accepts nobody: its backlog is taken by one connection it never
// accepts, so the kernel drops every further connection request, and a client keeps waiting until
// it retries the request (about a second later) and finds room.  Stands for a device that does
// not accept within the program's wait, without leaving this machine.
#include <QtGlobal>

class FullBacklogListener {
  public:
    FullBacklogListener();
    ~FullBacklogListener();
    FullBacklogListener(const FullBacklogListener &) = delete;
    FullBacklogListener &operator=(const FullBacklogListener &) = delete;

    /// Waits (up to timeoutMs) until the backlog is full; the port, or 0 when it never was.
    quint16 port(int timeoutMs = 5000) const;

    /// Accepts the connection at the head of the queue (the first time: the filler), which makes
    /// room for one more; the connection's descriptor (the caller closes it), or -1.
    int accept() const;

  private:
    int m_listen = -1;
    int m_filler = -1;
    quint16 m_port = 0;
};
