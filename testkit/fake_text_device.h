#pragma once
// What the fake devices of the two text protocols (multiviewer, extender) share: the far end of a
// pseudo-terminal, a loopback TCP connection (the fake is the server) or loopback UDP, lines cut at
// CR in the ANSI code page (Windows-1251), a record of every line and byte received, and the named
// faults of their answers: CR LF line ends, late, in pieces, from another loopback address, none at
// all, garbage now and then, the line hung up.  A protocol's fake says what a line is answered with
// (answer); everything runs on the channel's own thread, so the program under test may wait on the
// fake with its event loop.
#include "platform/ip_address.h"
#include "testkit/fake_channel.h"
#include "testkit/fault_options.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <mutex>

class FaultSchedule;

class FakeTextDevice {
  public:
    enum class LineEnd { CR, CRLF };

    virtual ~FakeTextDevice();
    FakeTextDevice(const FakeTextDevice &) = delete;
    FakeTextDevice &operator=(const FakeTextDevice &) = delete;

    // ---- channels: each returns once the fake is ready; empty or 0 on failure ----
    QString startPty(); // the serial port path for the program
    quint16 startTcpServer(const IpAddress &address = IpAddress::localHost());
    quint16 startUdp(const IpAddress &address);
    void stop();

    // ---- faults ----
    void setLineEnd(LineEnd lineEnd);
    /// Records what it gets and answers nothing.
    void setSilent(bool on);
    void delayReplies(int ms);
    /// Sends each reply in pieces, a few milliseconds apart.  Ask one request at a time: under load
    /// the pieces of answers to requests that came together may interleave.
    void splitReplies(int pieces);
    /// UDP: replies come from another loopback address (127.0.0.2).
    void replyFromOtherPeer(bool on = true);
    /// Closes the line or the connection, as a device that is switched off.
    void hangUp() { m_channel.hangUp(); }
    /// Sends bytes nobody asked for, as they stand.
    void send(const QByteArray &bytes, int delayMs = 0);
    /// The faults a person chose on the fake's command line: silent, slow and in pieces from now
    /// on; the garbage and the hang-up counted from now.
    void applyFaults(const FaultOptions &faults);

    // ---- records ----
    /// Every line received, without its CR, in order.
    QStringList received() const;
    int receivedCount() const;
    /// Every byte received, as it came.
    QByteArray receivedBytes() const;
    void clearReceived();

    bool isConnected() const { return m_channel.isConnected(); }
    /// startPty(): the master side, for a test that writes into the line beside the fake.
    int ptyMaster() const { return m_channel.ptyMaster(); }
    /// TCP: connections the program's side closed so far.
    int closedByPeer() const { return m_channel.closedByPeer(); }

  protected:
    FakeTextDevice();

    /// The lines that answer one received line (without their line ends); runs on the channel's
    /// thread with lock() held.  A fake's destructor calls stop() first, so that no answer runs
    /// while its own members go away.
    virtual QStringList answer(const QString &line) = 0;
    /// Guards the state answer() reads and writes against the test's thread.
    std::mutex &lock() const { return m_lock; }

  private:
    struct ReplyFaults {
        LineEnd lineEnd = LineEnd::CR;
        bool silent = false;
        int delayMs = 0;
        int pieces = 1;
        bool otherPeer = false;
    };

    void onBytes(const QByteArray &bytes);
    void reply(const QStringList &lines, const ReplyFaults &faults);
    qint64 nowMs() const;

    FakeChannel m_channel;
    std::unique_ptr<FaultSchedule> m_schedule;
    QByteArray m_pending;    // bytes not yet ended by CR (channel thread only)
    qint64 m_nextFreeMs = 0; // when the next piece of an answer may go out (channel thread only)
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();

    mutable std::mutex m_lock;
    QStringList m_received;
    QByteArray m_receivedBytes;
    ReplyFaults m_faults;
};
