#pragma once
// One device link: a transport driven by three worker threads.
//
//   receive thread   reads the transport, cuts frames out of the byte stream (ExtractFrames) and
//                    queues them for the dispatch thread;
//   send thread      sends one queued command at a time, waits for its answer or its time-out,
//                    sends again while attempts are left, and pauses between commands;
//   dispatch thread  logs each frame, lets the matcher release the send thread, and hands the
//                    frame to the user-interface thread.
//
// Everything the link tells the program (frames, the traffic log, failures) arrives on the
// user-interface thread as queued invocations, in the order the workers produced it; no callback
// ever runs on a worker.  The transport is closed only after all three threads have ended.
#include "platform/posted_calls.h"
#include "platform/transport.h"
#include "switcher/link/expected_reply.h"
#include "switcher/link/frame_codec.h"
#include "switcher/link/link_clock.h"
#include "switcher/link/link_queue.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

enum class LinkKind { Serial = 0, Network = 1, NetworkModule = 2 };

/// Sides of the traffic log (the string-debug console).
enum class TrafficSide { Received = 0, Sent = 1 };

/// A failure a worker met.  Unless noted the link is stopping itself when it is reported.
struct LinkFault {
    enum class Step {
        StartThreads,      // a worker thread could not be created
        Connect,           // connectToPeer failed (TCP client connect, TCP server accept)
        Send,              // the transport refused a write
        Receive,           // the device hung up or the port went away
        NoDeviceConnected, // a command is due while no device has connected (the link keeps running)
    };
    Step step;
    IoStatus status = IoStatus::Ok;
    int error = 0;   // the system's error code
    quint64 run = 0; // which start() of the link it belongs to
    bool stopping = true;
};

/// Where the link reaches the program; each is called on the user-interface thread.
struct LinkEvents {
    std::function<void(const QByteArray &frame)> frameReceived;
    std::function<void(TrafficSide side, const QString &hexText)> trafficLogged;
    /// A command with clear-on-failure used up its attempts; the send queue has been emptied.
    std::function<void(const QByteArray &frame)> commandGivenUp;
    /// A command's last wait ended unanswered and the queue goes on: its awaited answer never came
    /// (without clear-on-failure), or, awaiting nothing, no frame at all arrived while it waited.
    std::function<void(const QByteArray &frame)> commandUnanswered;
    /// The device answered with its error answer while this command was in flight (told just
    /// before the error answer itself is delivered): most often the command it refuses.  Its wait
    /// ends there: it is neither sent again nor reported unanswered.
    std::function<void(const QByteArray &frame)> commandRefused;
    /// The send thread finished a command and no other waits to be sent: everything queued so far
    /// has been sent and waited for.
    std::function<void()> sendQueueDrained;
    /// Reported once per run.
    std::function<void(const LinkFault &fault)> failed;
};

/// Pacing of the send thread.  Programs built on the framework may lengthen it per frame.
struct SendPacing {
    int pauseAfterMs = 50;
    /// Link milliseconds to wait before each write of frame (0: none).
    std::function<int(const QByteArray &frame)> pauseBeforeMs;
};

struct LinkStartOptions {
    /// The device connects to us (TCP server): when it has not connected kDeviceWaitMs after a
    /// command became due, the program is told (once per connection).
    bool deviceConnectsToUs = false;
};

class LinkContext {
  public:
    /// Bytes fed to the frame cutter at once.  The cutter never keeps more than one unfinished
    /// frame (at most 261 bytes), so a slice of this size can never reach its 2048-byte overflow
    /// rule, however much one read brings.
    static constexpr int kCutterSlice = 1024;
    /// How long stop() and start() wait for the threads of a stopping link.
    static constexpr int kJoinTimeoutMs = 2000;
    /// How long a command waits for the device to connect to our TCP server before the program is
    /// told that it has not.
    static constexpr int kDeviceWaitMs = 1000;

    /// Link milliseconds a write of bytes may take before it counts as a write error.
    static constexpr int WriteBudgetMs(int bytes) { return 500 * bytes + 2000; }

    /// User-interface thread (the events are delivered to the thread that creates the link).
    LinkContext(LinkKind kind, LinkEvents events, const LinkClock &clock = LinkClock::steady());
    ~LinkContext();
    LinkContext(const LinkContext &) = delete;
    LinkContext &operator=(const LinkContext &) = delete;

    LinkKind kind() const { return m_kind; }

    /// Any thread but the link's own workers.  Starts the three threads on an opened transport.  A
    /// running link is left as it is (true, the transport is dropped); a stopping link is waited
    /// for (at most kJoinTimeoutMs, else false).
    bool start(std::unique_ptr<Transport> transport, LinkStartOptions options = {});

    /// Any thread but the link's own workers.  Empties the send queue, asks the threads to end and
    /// waits for them at most kJoinTimeoutMs; true when they ended (the transport is closed then).
    /// Otherwise the last thread to end closes it.
    bool stop();

    /// Started and not asked to stop.
    bool isRunning() const;
    /// Counts start() calls; a LinkFault carries the run it belongs to.
    quint64 run() const { return m_run.load(); }

    /// Any thread: queues a command (QueuePush).  With reply, its own time-out applies; without,
    /// the command awaits nothing, is sent once and waits timeoutMs or until any frame arrives (a
    /// time-out of 0: it is sent without waiting, and is never reported unanswered).
    /// whileWaiting: what becomes of it while a command of its kind still waits to be sent.
    void push(const QByteArray &frame,
              const ExpectedReply *reply,
              int timeoutMs,
              WhileWaiting whileWaiting = WhileWaiting::Queue);
    /// Any thread: drops every queued command.
    void clearSendQueue();
    int queuedCommands() const { return m_send.size(); }
    /// Any thread: nothing waits to be sent and no command is in flight.
    bool sendIdle() const;

    /// Any thread: whether received bytes go to the frame cutter (only the link that carries
    /// commands passes them on; the other drops them).
    void setCarriesCommands(bool carries) { m_carriesCommands = carries; }

    /// Before start(): how the send thread paces commands.
    void setPacing(SendPacing pacing) { m_pacing = std::move(pacing); }

    /// Receive side: feeds count bytes to the frame cutter and queues every complete frame for
    /// dispatch; returns the number queued.
    int ExtractFrames(const char *bytes, int count);

  private:
    void resetForRun();
    bool spawnThreads();
    void receiveThread();
    void queueForDispatch(const QList<QByteArray> &frames);
    void sendThread();
    void dispatchThread();
    bool connectPeer();
    void sendOne(QueueNode &node);
    bool writeFrame(const QByteArray &frame);
    bool waitForDevice();
    void waitForReply(int timeoutMs);
    bool pause(int ms);
    void installCurrent(const QueueNode &node);
    void HandleReceivedFrame(const QByteArray &frame);
    void requestStop();
    void threadEnded();
    bool waitForThreads(int timeoutMs);
    void joinThreads();
    void report(LinkFault fault);
    void fail(LinkFault::Step step, IoStatus status);
    void post(std::function<void()> call);

    const LinkKind m_kind;
    const LinkEvents m_events;
    const LinkClock &m_clock;
    SendPacing m_pacing;
    LinkStartOptions m_options;
    std::unique_ptr<PostedCalls> m_ui; // lives on the user-interface thread; queued calls go to it

    // Link lock: thread count, transport ownership, the threads themselves.
    mutable std::mutex m_linkLock;
    std::condition_variable m_threadsEnded;
    std::unique_ptr<Transport> m_transport;
    std::thread m_threads[3];
    int m_threadCount = 0;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_faultReported{false};
    std::atomic<quint64> m_run{0};
    std::atomic<bool> m_carriesCommands{true};

    WorkerSlot m_send;
    WorkerSlot m_dispatch;

    // Receive slot lock: the frame cutter (the receive accumulator).
    std::mutex m_receiveLock;
    FrameCutter m_cutter;

    // Current lock: the command in flight, its release and the peer's connection state.
    std::mutex m_currentLock;
    std::condition_variable m_currentChanged;
    ExpectedReply m_current;
    QByteArray m_inFlightFrame;
    bool m_inFlight = false;
    bool m_released = false;
    bool m_peerConnected = false;
    bool m_noDeviceReported = false;
};
