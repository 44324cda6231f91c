#include "matrix/switching_loop.h"

#include "switcher/device/port_commands.h"
#include "switcher/link/link_clock.h"
#include "switcher/link/switcher_links.h"

#include <algorithm>
#include <numeric>

namespace {

/// A frame of the loop's own queue; waitAfter marks the frame that closes a step.
QueueNode LoopNode(const QByteArray &frame, bool waitAfter) {
    QueueNode node;
    node.data = frame;
    node.reply.pending = waitAfter;
    return node;
}

class LoopRun {
  public:
    LoopRun(const LoopSettings &settings, LoopEnvironment &environment, WorkerSlot &queue)
        : m_settings(settings), m_env(environment), m_queue(queue) {}

    LoopEnd run() {
        m_env.clearLinkQueues();
        for (;;) {
            const std::vector<LoopOutput> outputs = m_env.takeSnapshot();
            m_sentInPass = false;
            if (m_settings.combined && !m_settings.waitOthers)
                runIndependentCycles(outputs);
            else {
                m_settings.combined ? queueSteps(outputs) : queueSeparate(outputs);
                drain();
            }
            if (!m_stopped && !m_sentInPass && !m_settings.once)
                m_stopped = m_env.waitForStop(std::max(m_settings.periodMs, SwitchingLoop::kIdleWaitMs));
            if (m_stopped || m_settings.once)
                break;
        }
        // The one pass is only finished once the link has sent it; a Stop drops what is left.
        while (!m_stopped && m_env.linkBacklog() > 0)
            m_stopped = m_env.waitForStop(SwitchingLoop::kBacklogPollMs);
        m_queue.clear();
        m_env.clearLinkQueues();
        return m_stopped ? LoopEnd::Stopped : LoopEnd::OnceFinished;
    }

  private:
    // Separate: one route frame per entry of every list, each followed by the period.
    void queueSeparate(const std::vector<LoopOutput> &outputs) {
        for (const LoopOutput &o : outputs)
            for (const int input : o.inputs) {
                const DeviceCommand route = Commands::Route(o.output, input, m_settings.largeMatrix, false);
                if (route.isValid())
                    m_queue.push(LoopNode(route.frame, true));
            }
    }

    // Combined, step by step: step k routes entry k of every list that long.
    void queueSteps(const std::vector<LoopOutput> &outputs) {
        const std::size_t steps = longestList(outputs);
        for (std::size_t k = 0; k < steps; ++k) {
            QList<Commands::RoutePair> pairs;
            for (const LoopOutput &o : outputs)
                if (k < o.inputs.size())
                    pairs.append({o.inputs[k], o.output});
            const DeviceCommands frames = Commands::MultiRoutePairs(pairs);
            for (qsizetype f = 0; f < frames.size(); ++f)
                m_queue.push(LoopNode(frames[f].frame, f + 1 == frames.size()));
        }
    }

    // Combined, independent cycles: every list wraps by itself; a pass ends when all have wrapped
    // together (with gb_LoopOnce: when the longest is through).
    void runIndependentCycles(const std::vector<LoopOutput> &outputs) {
        if (outputs.empty())
            return;
        const std::size_t longest = longestList(outputs);
        for (std::size_t t = 0;;) {
            QList<Commands::RoutePair> pairs;
            for (const LoopOutput &o : outputs) {
                if (m_settings.once && t >= o.inputs.size())
                    continue;
                pairs.append({o.inputs[t % o.inputs.size()], o.output});
            }
            for (const DeviceCommand &frame : Commands::MultiRoutePairs(pairs))
                handOver(frame.frame);
            if (!m_stopped)
                m_stopped = m_env.waitForStop(m_settings.periodMs);
            ++t;
            if (m_stopped)
                return;
            const bool wrapped = std::all_of(outputs.begin(), outputs.end(), [t](const LoopOutput &o) {
                return t % o.inputs.size() == 0;
            });
            if (m_settings.once ? t >= longest : wrapped)
                return;
        }
    }

    // Hands the queued frames to the link; after a frame closing a step, the period.  After Stop
    // the rest is still handed over, without waits.
    void drain() {
        while (std::optional<QueueNode> node = m_queue.pop()) {
            handOver(node->data);
            if (node->reply.pending && !m_stopped)
                m_stopped = m_env.waitForStop(m_settings.periodMs);
        }
    }

    // One frame to the link, once the link has room for it: with period 0 the loop goes as fast as
    // the link sends, not faster.
    void handOver(const QByteArray &frame) {
        while (!m_stopped && m_env.linkBacklog() > SwitchingLoop::kMaxLinkBacklog)
            m_stopped = m_env.waitForStop(SwitchingLoop::kBacklogPollMs);
        m_env.send(frame, m_settings.periodMs);
        m_sentInPass = true;
    }

    static std::size_t longestList(const std::vector<LoopOutput> &outputs) {
        std::size_t longest = 0;
        for (const LoopOutput &o : outputs)
            longest = std::max(longest, o.inputs.size());
        return longest;
    }

    const LoopSettings m_settings;
    LoopEnvironment &m_env;
    WorkerSlot &m_queue;
    bool m_stopped = false;
    bool m_sentInPass = false;
};

/// The program's environment: the links and the worker's stop signal on a link clock.
class LinkLoopEnvironment final : public LoopEnvironment {
  public:
    LinkLoopEnvironment(SwitcherLinks &links,
                        const LinkClock &clock,
                        WorkerSlot &slot,
                        const LoopSnapshotBox &box)
        : m_links(links), m_clock(clock), m_slot(slot), m_box(box) {}

    std::vector<LoopOutput> takeSnapshot() override { return m_box.take(); }
    void send(const QByteArray &frame, int timeoutMs) override {
        m_links.SendCommand(frame, nullptr, timeoutMs);
    }
    int linkBacklog() override {
        switch (m_links.ctrlMode()) {
        case 0:
            return m_links.serialLink().queuedCommands();
        case 1:
            return m_links.networkLink().queuedCommands();
        default:
            return 0;
        }
    }
    void clearLinkQueues() override {
        m_links.ClearSerialTxQueue();
        m_links.ClearNetworkTxQueue();
    }
    bool waitForStop(int ms) override { return m_slot.waitForStop(m_clock.realSpan(std::max(ms, 0))); }

  private:
    SwitcherLinks &m_links;
    const LinkClock &m_clock;
    WorkerSlot &m_slot;
    const LoopSnapshotBox &m_box;
};

} // namespace

LoopEnd RunSwitchingLoop(const LoopSettings &settings, LoopEnvironment &environment, WorkerSlot &queue) {
    return LoopRun(settings, environment, queue).run();
}

void LoopSnapshotBox::publish(std::vector<LoopOutput> outputs) {
    std::lock_guard lock(m_lock);
    m_outputs = std::move(outputs);
}

std::vector<LoopOutput> LoopSnapshotBox::take() const {
    std::lock_guard lock(m_lock);
    return m_outputs;
}

std::thread StartStdThread(std::function<void()> body) {
    return std::thread(std::move(body));
}

SwitchingLoopWorker::SwitchingLoopWorker(SwitcherLinks &links,
                                         const LinkClock &clock,
                                         ThreadStarter startThread)
    : m_links(links), m_clock(clock), m_startThread(std::move(startThread)) {}

SwitchingLoopWorker::~SwitchingLoopWorker() {
    stopAndJoin();
}

void SwitchingLoopWorker::start(const LoopSettings &settings, EndReport ended) {
    stopAndJoin();
    m_slot.restart();
    m_running = true;
    try {
        m_thread = m_startThread([this, settings, ended = std::move(ended)] {
            LinkLoopEnvironment environment(m_links, m_clock, m_slot, m_snapshot);
            const LoopEnd end = RunSwitchingLoop(settings, environment, m_slot);
            m_running = false;
            if (ended)
                ended(end);
        });
    } catch (...) {
        m_running = false;
        m_slot.stop();
        throw;
    }
}

void SwitchingLoopWorker::stop() {
    m_slot.stop();
}

void SwitchingLoopWorker::stopAndJoin() {
    stop();
    if (m_thread.joinable())
        m_thread.join();
}

bool SwitchingLoopWorker::running() const {
    return m_running;
}
