#pragma once
// A fake multiviewer speaking the text protocol at the far end of a pseudo-terminal, a loopback
// TCP connection (the fake is the server) or loopback UDP, recording every line it received.
//
//   "GET OUT2 RESOLUTION" CR     -> "OUT2 RESOLUTION 1920x1080p60" CR  (nothing for a parameter
//                                   it lacks)
//   "SET OUT2 WINDOW3 IN HDMI1" CR -> stores HDMI1 under the longest parameter it knows that the
//                                   words begin with, and echoes "OUT2 WINDOW3 IN HDMI1" CR
//   "SET IN2 EDID-USER 00 FF ..." CR  -> "IN2 EDID-USER OK" CR for an image of 256 byte values
//
// Lines are cut at CR; texts are in the ANSI code page (Windows-1251).  A request can be given a
// script of its own (setReply), and the answers have named faults: CR LF line ends, late,
// in pieces, from another loopback address, none at all.  It runs on a thread of its own, so the
// program under test may wait on it with its event loop.
#include "platform/ip_address.h"
#include "testkit/fake_channel.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <chrono>
#include <mutex>

class FakeMultiviewer {
  public:
    enum class LineEnd { CR, CRLF };

    /// Where the UDP device listens by default: a loopback address of its own, so that the program
    /// can bind the device's port number on 127.0.0.1 (datagrams from 127.0.0.2 come from a
    /// stranger, see replyFromOtherPeer).
    static inline const IpAddress kUdpDevice = IpAddress::parse(u"127.0.0.3");

    FakeMultiviewer();
    ~FakeMultiviewer();
    FakeMultiviewer(const FakeMultiviewer &) = delete;
    FakeMultiviewer &operator=(const FakeMultiviewer &) = delete;

    // ---- channels: each returns once the fake is ready ----
    QString startPty(); // the serial port path for the program
    quint16 startTcpServer(const IpAddress &address = IpAddress::localHost());
    quint16 startUdp(const IpAddress &address = kUdpDevice);
    void stop();

    // ---- script ----
    /// The device's value of a parameter ("OUT2 RESOLUTION"); "" when it lacks it.
    QString value(const QString &parameter) const;
    void setValue(const QString &parameter, const QString &value);
    /// The lines answered to exactly this request line (in place of the table); an empty list
    /// answers it with nothing.
    void setReply(const QString &request, const QStringList &replyLines);
    /// The starting values, a four-output device.
    static QMap<QString, QString> defaultValues();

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

    // ---- records ----
    /// Every line received, without its CR, in order.
    QStringList received() const;
    int receivedCount() const;
    /// Every byte received, as it came.
    QByteArray receivedBytes() const;
    void clearReceived();
    /// The byte values of the last user EDID confirmed, as received ("00 FF ...").
    QString userEDID() const;

    bool isConnected() const { return m_channel.isConnected(); }
    /// TCP: connections the program's side closed so far.
    int closedByPeer() const { return m_channel.closedByPeer(); }

  private:
    static constexpr int kUserEDIDBytes = 256;

    struct ReplyFaults {
        LineEnd lineEnd = LineEnd::CR;
        bool silent = false;
        int delayMs = 0;
        int pieces = 1;
        bool otherPeer = false;
    };

    void onBytes(const QByteArray &bytes);
    QStringList answer(const QString &line);
    QStringList answerSet(QString rest);
    QStringList answerUpload(const QString &rest);
    QString longestKnownParameter(const QString &words) const;
    void reply(const QStringList &lines, const ReplyFaults &faults);
    qint64 nowMs() const;

    FakeChannel m_channel;
    QByteArray m_pending;    // bytes not yet ended by CR (channel thread only)
    qint64 m_nextFreeMs = 0; // when the next piece of an answer may go out (channel thread only)
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();

    mutable std::mutex m_lock;
    QMap<QString, QString> m_values;
    QMap<QString, QStringList> m_replies;
    QStringList m_received;
    QString m_userEDID;
    QByteArray m_receivedBytes;
    ReplyFaults m_faults;
};
