#pragma once
// A fake switcher speaking the "{{" command length data checksum "}}" frame protocol at the far end
// of a pseudo-terminal, a loopback TCP connection (as server or as client) or loopback UDP.  It
// answers as a modular matrix switcher does (FakeMatrixDevice, 16 x 16 unless a test or the command
// line chooses another size) unless a script says otherwise (answers per command, or a whole other
// personality such as FakeChain's), records every frame it received, and has named faults.
// Frames are built and cut by its own code (FakeFrame), not the link's codec, so a codec bug cannot
// hide on both sides.
#include "platform/ip_address.h"
#include "testkit/fake_channel.h"
#include "testkit/fake_frame.h"

#include <QByteArray>
#include <QList>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

class FakeMatrixDevice;

class FakeMatrix {
  public:
    using Answerer = std::function<QList<QByteArray>(const QByteArray &frame)>;

    FakeMatrix();
    ~FakeMatrix();

    // ---- channels: each returns once the fake is ready ----
    QString startPty(); // the serial port path for the link
    /// Listens on address and port (0: any free port) inside the network namespace ns (a
    /// descriptor for setns, as FakeNetModule::start takes; -1: the caller's own); the port.
    quint16 startTcpServer(const IpAddress &address = IpAddress::localHost(), quint16 port = 0, int ns = -1);
    quint16 startUdp(const IpAddress &address = IpAddress::localHost());
    /// Connects, as the device, to the link's TCP server; from chooses the device's address.
    bool connectToLink(quint16 port, const IpAddress &from = IpAddress::localHost());
    void stop();

    // ---- script ----
    /// The frames sent back for a frame with this command (an empty list: no answer).
    void setAnswer(std::uint8_t command, const QList<QByteArray> &replies);
    /// Replaces the whole script.
    void setAnswerer(Answerer answerer);
    /// Answers nothing at all.
    void answerNothing();
    /// The matrix that answers unless a script does (testkit/fake_matrix_device.h).
    FakeMatrixDevice &device() { return *m_device; }
    /// The numbers of outputs and inputs of the matrix.
    void setMatrixSize(int outputs, int inputs);
    /// The 256 bytes every output's EDID read (0xB8) returns (empty: each display's own).
    void setEdid(const QByteArray &edid);
    /// The EDID an input holds after the blocks written to it (zeros where nothing was written).
    QByteArray storedEdid(int input) const;

    /// A frame built by the fake's own rule: "{{", command, length, data, low byte of the sum of
    /// all other bytes, "}}".
    static QByteArray frame(std::uint8_t command, const QByteArray &data) {
        return FakeFrame::build(command, data);
    }

    // ---- records ----
    QList<QByteArray> received() const;
    /// Every frame it sent back (after the faults) and the bytes sent unasked, in order.
    QList<QByteArray> sent() const;
    /// When each of them was handed to the line, on the clock of receivedAtMs().
    QList<qint64> sentAtMs() const;
    QList<std::uint8_t> receivedCommands() const;
    QByteArray receivedBytes() const;
    /// Arrival time of each received frame, in milliseconds since the fake was made.
    QList<qint64> receivedAtMs() const;
    int receivedCount() const;
    /// Milliseconds since the fake was made: the clock of receivedAtMs().
    qint64 elapsedMs() const;
    /// Blocks until count frames arrived in all or the time ran out.
    bool waitForFrames(int count, int timeoutMs) const;

    // ---- faults ----
    void dropNextReply();
    /// Drops the n-th answer (1 = the next) to frames with this command; other answers go out.
    void dropReply(std::uint8_t command, int n);
    void delayReplies(int ms);
    /// Sends each reply in pieces, a few milliseconds apart.
    void splitReplies(int pieces);
    /// Answers to frames with any command, for pauseInsideReplies.
    static constexpr int kAnyCommand = -1;
    /// Sends every `every`-th answer to a frame with `command` in two parts, the second `pauseMs`
    /// after the first, as a network module sends what it holds when its package time runs out and
    /// the rest later: cut after `cutAfter` bytes (-1: in its middle).  The answers after it wait for
    /// the line, as they do behind a device's serial port.  A pause of 0 ends the fault.
    void pauseInsideReplies(int pauseMs, int command = kAnyCommand, int every = 1, int cutAfter = -1);
    /// The `nth` answer from now on to a frame with `command` goes out only in part, its first
    /// half; its rest, and every answer after it, waits on the line until the test calls
    /// releaseHeldReply(), as a device that writes late.  What waits is recorded as sent when it
    /// is released.
    void holdInsideReply(int command = kAnyCommand, int nth = 1);
    /// An answer is held now (its first half is on the line).
    bool holdingReply() const;
    /// Sends what was held, in order, up to an answer that a hold armed meanwhile takes; the
    /// answers after that one wait on.
    void releaseHeldReply();
    /// The next reply carries a wrong checksum.
    void corruptChecksum();
    /// UDP: replies come from another loopback address.
    void replyFromOtherPeer(bool on = true);
    /// Closes the line or the connection, as a device that is switched off.
    void hangUp();
    /// Sends bytes nobody asked for.
    void send(const QByteArray &bytes);
    /// Sends frames nobody asked for, perSecond of them a second, the first now: the fake's own
    /// thread hands each to the line when it is due, whatever the link does meanwhile.  Each is
    /// recorded as sent at its time.
    void sendSpaced(const QList<QByteArray> &frames, int perSecond);

    bool isConnected() const { return m_channel.isConnected(); }
    /// TCP: connections closed by the link's side (a refused peer, a closed link).
    int closedByPeer() const { return m_channel.closedByPeer(); }

  private:
    struct ReplyFaults {
        bool drop = false;
        bool corrupt = false;
        int delayMs = 0;
        int pieces = 1;
        bool otherPeer = false;
        int pauseMs = 0;   ///< inside the frame, between its two parts
        int cutAfter = -1; ///< the first part's length (-1: half)
    };
    /// The answers to one frame: its command, and whether a hold may take them.
    struct Answers {
        int command = kAnyCommand;
        QList<QByteArray> replies;
        bool holdable = true;
    };
    /// A hold of holdInsideReply: armed for a command, then holding the line.
    struct Hold {
        bool armed = false;
        bool holding = false;
        int command = kAnyCommand;
        int nth = 1;
        int seen = 0;          ///< answers to frames with the command since it was armed
        QByteArray frame;      ///< the answer cut, whose first half went out
        QList<Answers> behind; ///< what came after it
    };
    struct MidFramePause {
        int pauseMs = 0;
        int command = kAnyCommand;
        int every = 1;
        int cutAfter = -1;
        int seen = 0; ///< answers of the command so far
    };

    void onBytes(const QByteArray &bytes);
    void onFrame(const QByteArray &frame);
    /// Sends one reply with the faults; returns how long after its delay its last byte is sent.
    int reply(const QByteArray &bytes, const ReplyFaults &faults);
    /// Under the lock: keeps the answers back when a hold takes them or holds the line; true when
    /// it did.
    bool holdBack(const Answers &answers);
    /// Under the lock: whether the armed hold takes these answers.
    bool takesHold(const Answers &answers);
    /// Under the lock: sends the first half of the first reply and holds the line.
    void startHolding(const Answers &answers);
    /// Under the lock: hands a reply to the line at once and records it.
    void sendNow(const QByteArray &reply);

    FakeChannel m_channel;
    QByteArray m_pending; // bytes not yet cut into frames (channel thread only)

    mutable std::mutex m_lock;
    mutable std::condition_variable m_arrived;
    QList<QByteArray> m_received;
    QList<qint64> m_receivedAt;
    QList<QByteArray> m_sent;
    QList<qint64> m_sentAt;
    QByteArray m_receivedBytes;
    std::map<std::uint8_t, QList<QByteArray>> m_answers;
    Answerer m_answerer;
    std::unique_ptr<FakeMatrixDevice> m_device;
    bool m_dropNext = false;
    int m_dropCommand = -1;
    int m_dropCountdown = 0;
    bool m_corruptNext = false;
    int m_delayMs = 0;
    int m_pieces = 1;
    bool m_otherPeer = false;
    MidFramePause m_pause;
    Hold m_hold;
    qint64 m_lineFreeAtMs = 0; ///< when the last part of a paused answer goes out
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};
