#pragma once
// A fake serial-to-network module speaking the module set-up protocol on UDP port 1901: it answers
// the search request with its search reply, "Read Config" with its settings record, the writes with
// a status, and keeps what was written.  It runs on a thread of its own inside a network namespace
// (NetLab::deviceNamespace()), listening on the any-address like a real module, and answers by
// broadcast to the requester's port (or, when asked, straight to the requester).
//
// Every datagram is built and checked by the fake's own code below, not by the program's builders,
// so a codec fault cannot hide on both sides.  It records the commands it received, whole.
#include <QByteArray>
#include <QList>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

class FakeNetModule {
  public:
    using Mac = std::array<std::uint8_t, 6>;
    static constexpr int kRecordSize = 67;
    static constexpr int kProfileSize = 63;

    FakeNetModule();
    ~FakeNetModule();
    FakeNetModule(const FakeNetModule &) = delete;
    FakeNetModule &operator=(const FakeNetModule &) = delete;

    /// Starts listening inside the namespace ns (a descriptor for setns; -1: the caller's own).
    /// Returns once the module listens; false when it cannot.
    bool start(int ns, quint16 port = 1901);
    void stop();

    // ---- identity and settings (set before start) ----
    /// Address reported in the search reply, first octet in the most significant byte.
    void setIdentity(std::uint32_t ip, const Mac &mac, std::uint16_t version, const QByteArray &name);
    /// The login it accepts (each up to 5 characters); by default "qorvu" and "qorvu".
    void setLogin(const QByteArray &login, const QByteArray &password);
    /// Number of socket profiles it holds (1 to 3; 2 by default, a 193-byte settings reply).
    void setProfileCount(int count);
    /// The device port of profile k (5000 + 256 k by default).
    void setDevicePort(int k, quint16 port);
    QByteArray record() const;          ///< its current 67-byte record (its MAC at offset 53)
    QList<QByteArray> profiles() const; ///< its current profiles
    void setRecord(const QByteArray &record);

    // ---- faults ----
    /// Settings replies carry this MAC instead of the module's own.
    void answerReadConfigWithMac(const Mac &mac);
    /// The next search replies carry a wrong checksum.
    void corruptSearchChecksum(bool on = true);
    /// Answers an operation with this status letter ('E', 'P') instead of its normal answer.
    void answerWithStatus(std::uint8_t operation, char status);
    /// Sends answers to the requester's address instead of broadcasting them.
    void replyByUnicast(bool on = true);
    /// Ignores everything.
    void answerNothing(bool on = true);

    // ---- records ----
    /// Every well-formed command it received (search requests included), in order.  Datagrams
    /// with a wrong length byte or checksum are not commands and are ignored.
    QList<QByteArray> received() const;
    /// When each of them arrived, in milliseconds of the steady clock.
    QList<qint64> receivedAtMs() const;
    /// Blocks until count commands arrived in all or the time ran out.
    bool waitForCommands(int count, int timeoutMs) const;

    // ---- the fake's own encoding, shared with tests as fixtures ----
    static std::uint8_t commandChecksum(const QByteArray &data);
    QByteArray searchReply() const;

  private:
    void run(int ns, quint16 port);
    void onDatagram(const QByteArray &datagram, std::uint32_t fromIp, quint16 fromPort);
    QList<QByteArray> answer(const QByteArray &data);
    QByteArray status(std::uint8_t operation, char letter) const;
    QByteArray settingsReply() const;
    void send(const QByteArray &bytes, std::uint32_t toIp, quint16 toPort);

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::thread m_thread;
    int m_socket = -1;
    int m_wake = -1;
    bool m_ready = false;
    bool m_failed = false;

    std::uint32_t m_ip = 0;
    Mac m_mac{};
    std::uint16_t m_version = 0;
    QByteArray m_name;
    QByteArray m_login = "qorvu";
    QByteArray m_password = "qorvu";
    QByteArray m_record;
    QList<QByteArray> m_profiles;

    std::optional<Mac> m_replyMac;
    bool m_corruptSearch = false;
    std::map<std::uint8_t, char> m_statusFor;
    bool m_unicast = false;
    bool m_silent = false;

    QList<QByteArray> m_received;
    QList<qint64> m_receivedAt;
};
