#pragma once
// The Advanced Switching page's switching loop: every checked output goes through its list of
// inputs, one step per period, until Stop or (optionally) after one pass.
//
// RunSwitchingLoop is the whole sequence as plain code: it never reads a widget or a port record
// and never sleeps by itself.  What it needs from outside (the outputs to drive, the link, the
// waits on the stop signal) comes through a LoopEnvironment, so a test drives it on a clock of its
// own.  SwitchingLoopWorker runs it on its own thread against the program's links.
#include "switcher/link/link_queue.h"

#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class LinkClock;
class SwitcherLinks;

/// An output the loop drives and its inputs in the order they are routed (0-based numbers).
struct LoopOutput {
    int output = 0;
    std::vector<int> inputs;
    friend bool operator==(const LoopOutput &, const LoopOutput &) = default;
};

/// The options taken when Start is pressed.
struct LoopSettings {
    int periodMs = 2000;      ///< gi_LoopPeriod
    bool combined = false;    ///< gb_LoopCombined: all outputs of a step in multi-route frames
    bool waitOthers = false;  ///< gb_LoopWaitOthers: a pass ends when the longest list is through
    bool once = false;        ///< gb_LoopOnce: one pass, then "One loop finished"
    bool largeMatrix = false; ///< route frames carry output numbers, not bit masks
};

/// What the loop reaches outside itself.  Called on the loop's thread.
class LoopEnvironment {
  public:
    virtual ~LoopEnvironment() = default;
    /// Pass start: the checked outputs that have inputs, in ascending order.
    virtual std::vector<LoopOutput> takeSnapshot() = 0;
    /// Hands a frame to the link that carries commands (no reply awaited, timeoutMs after it).
    virtual void send(const QByteArray &frame, int timeoutMs) = 0;
    /// Frames waiting in the send queue of the link that carries commands.
    virtual int linkBacklog() = 0;
    /// Empties the send queues of both device links.
    virtual void clearLinkQueues() = 0;
    /// Waits at most ms of loop time for Stop; true when Stop was given (at once when it was).
    virtual bool waitForStop(int ms) = 0;
};

namespace SwitchingLoop {
/// A pass that sent nothing waits at least this long for Stop (the link's pause between frames).
inline constexpr int kIdleWaitMs = 50;
/// The loop hands the link no further frame while more than this many wait in its send queue...
inline constexpr int kMaxLinkBacklog = 3;
/// ...and looks again after this long.
inline constexpr int kBacklogPollMs = 10;
} // namespace SwitchingLoop

enum class LoopEnd {
    Stopped,      ///< Stop was given
    OnceFinished, ///< the one pass of gb_LoopOnce is done
};

/// The switching loop from the first pass to its end.  queue is the loop's own queue of the separate
/// and step-by-step schemes (a frame closing a step is followed by a wait); it is empty afterwards.
LoopEnd RunSwitchingLoop(const LoopSettings &settings, LoopEnvironment &environment, WorkerSlot &queue);

/// The outputs the user-interface thread hands over to the loop: it publishes them whenever the
/// check boxes or the lists change, the loop takes a copy at each pass start.  Any thread.
class LoopSnapshotBox {
  public:
    void publish(std::vector<LoopOutput> outputs);
    std::vector<LoopOutput> take() const;

  private:
    mutable std::mutex m_lock;
    std::vector<LoopOutput> m_outputs;
};

/// The loop's thread against the program's links.  User-interface thread, except the thread itself.
class SwitchingLoopWorker {
  public:
    using ThreadStarter = std::function<std::thread(std::function<void()> body)>;
    /// How the loop's end reaches the user-interface thread.
    using EndReport = std::function<void(LoopEnd end)>;

    SwitchingLoopWorker(SwitcherLinks &links, const LinkClock &clock, ThreadStarter startThread);
    /// Stops the loop and joins its thread.
    ~SwitchingLoopWorker();
    SwitchingLoopWorker(const SwitchingLoopWorker &) = delete;
    SwitchingLoopWorker &operator=(const SwitchingLoopWorker &) = delete;

    LoopSnapshotBox &snapshot() { return m_snapshot; }
    /// Replaces how the next start() makes its thread.
    void setThreadStarter(ThreadStarter startThread) { m_startThread = std::move(startThread); }

    /// Starts the loop; an earlier run is joined first.  ended is called on the thread (post it).
    /// Throws what the thread starter throws (std::system_error); nothing runs then.
    void start(const LoopSettings &settings, EndReport ended);
    /// Sets the stop signal; the thread ends within one wait.
    void stop();
    /// stop() and waits for the thread.
    void stopAndJoin();
    bool running() const;

  private:
    SwitcherLinks &m_links;
    const LinkClock &m_clock;
    ThreadStarter m_startThread;
    LoopSnapshotBox m_snapshot;
    WorkerSlot m_slot;
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

/// The standard thread starter.
std::thread StartStdThread(std::function<void()> body);
