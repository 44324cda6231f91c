#pragma once
// The queue of one worker thread of a link: frames waiting to be sent (send thread) or to be
// dispatched (dispatch thread).  First in, first out, no length limit; a push may merge with or
// replace a node still waiting, as the node's rule says (while_waiting.h).  Any thread may push or
// clear; only the owning worker takes nodes.  The lock is held only to link or unlink nodes.
#include "switcher/link/expected_reply.h"
#include "switcher/link/while_waiting.h"

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

struct QueueNode {
    QByteArray data;
    /// The caller's block, or (without one) nothing pending and the caller's time-out.
    ExpectedReply reply;
    WhileWaiting whileWaiting = WhileWaiting::Queue;
};

class WorkerSlot {
  public:
    /// Any thread: appends a node and wakes the worker (QueuePush and the work event), after what
    /// the node's whileWaiting asks of the nodes still waiting; false when a waiting node stands
    /// for it and nothing was appended.
    bool push(QueueNode node);
    /// Any thread: the oldest node, or none when the queue is empty (QueuePop).
    std::optional<QueueNode> pop();
    /// Any thread: drops every queued node (QueueClear).
    void clear();
    int size() const;

    /// Owning worker: the oldest node, waiting for one; none once stop() was called.
    std::optional<QueueNode> next();
    /// Owning worker: done with the node next() gave it; true when no other waits.
    bool finish();
    /// Any thread: nothing waits and the worker holds no node it took with next().
    bool idle() const;

    /// Any thread: makes next() return none from now on (the stop event).
    void stop();
    /// Waits at most span for stop(); true when it was called (at once when it already was).
    bool waitForStop(std::chrono::nanoseconds span);
    bool stopped() const;
    /// Before the worker starts again.
    void restart();

  private:
    mutable std::mutex m_lock;
    std::condition_variable m_work;
    std::deque<QueueNode> m_queue;
    bool m_stopped = false;
    bool m_working = false; ///< the worker holds a node from next()
};
