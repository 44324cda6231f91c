/*
 * A locked queue hands nodes from pushing threads to a worker that sleeps until there is work or a
 * stop. The worker loops on next(); finish() must follow each node if idle() is to become true
 * again. stop() ends that loop even with nodes left, and restart() empties the queue for another
 * run.
 */
#include "switcher/link/link_queue.h"

#include "switcher/link/frame_codec.h"

#include <algorithm>
#include <utility>

bool WorkerSlot::push(QueueNode node) {
    {
        std::lock_guard lock(m_lock);
        switch (node.whileWaiting) {
        case WhileWaiting::Queue:
            break;
        // With A, B waiting, a new A is dropped: the waiting one keeps its place.
        case WhileWaiting::Merge: {
            const auto same = [&node](const QueueNode &waiting) { return waiting.data == node.data; };
            if (std::any_of(m_queue.begin(), m_queue.end(), same))
                return false;
            break;
        }
        case WhileWaiting::Replace: {
            const auto older = [&node](const QueueNode &waiting) {
                return waiting.whileWaiting == WhileWaiting::Replace && SameSetting(waiting.data, node.data);
            };
            // The newer node joins the back rather than taking over the older one's place.
            std::erase_if(m_queue, older);
            break;
        }
        }
        m_queue.push_back(std::move(node));
    }
    m_work.notify_all();
    return true;
}

std::optional<QueueNode> WorkerSlot::pop() {
    std::lock_guard lock(m_lock);
    if (m_queue.empty())
        return std::nullopt;
    QueueNode node = std::move(m_queue.front());
    m_queue.pop_front();
    return node;
}

void WorkerSlot::clear() {
    // Swapped out so that the nodes are destroyed after the lock is released.
    std::deque<QueueNode> dropped;
    {
        std::lock_guard lock(m_lock);
        dropped.swap(m_queue);
    }
}

int WorkerSlot::size() const {
    std::lock_guard lock(m_lock);
    return int(m_queue.size());
}

std::optional<QueueNode> WorkerSlot::next() {
    std::unique_lock lock(m_lock);
    m_work.wait(lock, [this] { return m_stopped || !m_queue.empty(); });
    if (m_stopped)
        return std::nullopt;
    QueueNode node = std::move(m_queue.front());
    m_queue.pop_front();
    // Set under the lock that removes the node, so idle() cannot report true between the two.
    m_working = true;
    return node;
}

bool WorkerSlot::finish() {
    std::lock_guard lock(m_lock);
    m_working = false;
    return m_queue.empty();
}

bool WorkerSlot::idle() const {
    std::lock_guard lock(m_lock);
    return !m_working && m_queue.empty();
}

void WorkerSlot::stop() {
    {
        std::lock_guard lock(m_lock);
        m_stopped = true;
    }
    m_work.notify_all();
}

bool WorkerSlot::waitForStop(std::chrono::nanoseconds span) {
    std::unique_lock lock(m_lock);
    // A push wakes this wait too; the predicate sends it back to sleep for the rest of span.
    return m_work.wait_for(lock, span, [this] { return m_stopped; });
}

bool WorkerSlot::stopped() const {
    std::lock_guard lock(m_lock);
    return m_stopped;
}

void WorkerSlot::restart() {
    std::lock_guard lock(m_lock);
    m_stopped = false;
    m_working = false;
    m_queue.clear();
}
