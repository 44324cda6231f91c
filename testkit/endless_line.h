#pragma once
// A device that sends characters without end and never a line end: from a thread of its own it
// writes 'x' into a descriptor (the master side of a PtyPair, a socket) as fast as the descriptor
// takes them, so that the line is full whenever the program reads it, until stopped.
#include <QtGlobal>

#include <atomic>
#include <thread>

class EndlessLine {
  public:
    explicit EndlessLine(int fd);
    ~EndlessLine() { stop(); }
    EndlessLine(const EndlessLine &) = delete;
    EndlessLine &operator=(const EndlessLine &) = delete;

    void stop();
    /// The bytes written so far.
    qint64 sent() const { return m_sent; }

  private:
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_sent{0};
    std::thread m_thread;
};
